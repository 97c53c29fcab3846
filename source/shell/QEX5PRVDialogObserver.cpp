/*
 * Options-dialog observer whose three overrides only forward to CDialogObserver, so the base class
 * handles all button and attach behaviour. The factory record lets the host create it with the
 * dialog.
 */
#include "shell/QEX5PRVDialogObserver.h"

#include <new>

#include "InterfaceFactory.h"
#include "shell/QEX5PRVID.h"

QEX5PRVDialogObserver::QEX5PRVDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

QEX5PRVDialogObserver::~QEX5PRVDialogObserver() {}

void QEX5PRVDialogObserver::Update(const ClassID& theChange, ISubject* theSubject,
                                   const PMIID& protocol, void* changedBy) {
    CDialogObserver::Update(theChange, theSubject, protocol, changedBy);
}

void QEX5PRVDialogObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
}

void QEX5PRVDialogObserver::AutoDetach() {
    CDialogObserver::AutoDetach();
}

// ---- Factory record -----------------------------------------------------------

CREATE_PMINTERFACE(QEX5PRVDialogObserver, kQEX5PRVDialogObserverImpl)
