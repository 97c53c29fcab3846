// QEX5PRVDialogObserver: the options dialog's observer. It adds nothing to
// the host's dialog observer, which answers the OK and Cancel buttons.
#pragma once

#include "CDialogObserver.h"

class QEX5PRVDialogObserver : public CDialogObserver {
public:
    explicit QEX5PRVDialogObserver(IPMUnknown* boss);
    virtual ~QEX5PRVDialogObserver();

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol,
                void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
};
