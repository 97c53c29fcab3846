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

IPMUnknown* CreatekQEX5PRVDialogObserverImpl_(void* memory, IPMUnknown* boss) {
    return memory ? new (memory) QEX5PRVDialogObserver(boss) : nullptr;
}

void DestroykQEX5PRVDialogObserverImpl_(IPMUnknown* object) {
    static_cast<QEX5PRVDialogObserver*>(object)->~QEX5PRVDialogObserver();
}

std::size_t SizeOfkQEX5PRVDialogObserverImpl_() {
    return sizeof(QEX5PRVDialogObserver);
}

static InterfaceFactory gkQEX5PRVDialogObserverImpl_Factory(kQEX5PRVDialogObserverImpl,
                                                            CreatekQEX5PRVDialogObserverImpl_,
                                                            DestroykQEX5PRVDialogObserverImpl_,
                                                            SizeOfkQEX5PRVDialogObserverImpl_,
                                                            nullptr, 0, 0);

const InterfaceFactory* GetkQEX5PRVDialogObserverImpl_InterfaceFactory() {
    return &gkQEX5PRVDialogObserverImpl_Factory;
}
