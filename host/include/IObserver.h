// IObserver: is told of changes to what it watches. A dialog's observer is
// attached when the dialog opens and detached when it closes; the dialog
// tells it of a pressed button with
//   theChange  kTrueStateMessage
//   theSubject null (the stand-in's buttons are not objects of their own)
//   protocol   IID_IDIALOG
//   changedBy  the address of the button's WidgetID (kOKButtonWidgetID or
//              kCancelButton_WidgetID)
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class ISubject;

class IObserver : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOBSERVER;

    virtual void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol,
                        void* changedBy) = 0;
    virtual void AutoAttach() = 0;
    virtual void AutoDetach() = 0;
};
