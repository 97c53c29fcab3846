// CDialogObserver: base of dialog observers. It attaches to the dialog that
// owns its boss and answers its buttons: OK has the dialog's controller
// validate and apply the fields and closes the dialog (a refused field keeps
// it open); Cancel closes it.
#pragma once

#include "CPMUnknown.h"
#include "IObserver.h"

class PAGEHOST_EXPORT CDialogObserver : public CPMUnknown<IObserver> {
public:
    explicit CDialogObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    virtual ~CDialogObserver();

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol,
                void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
};
