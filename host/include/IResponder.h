// Responders receive the signals of the services their provider names.
#pragma once

#include "CPMUnknown.h"
#include "HostIDs.h"

// Responders implement IResponder: a service ID plus two callbacks that each receive the delivered
// signal's manager. CResponder gives every call a do-nothing default.
class ISignalMgr;

class IResponder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESPONDER;
    virtual ServiceID GetResponderService() const = 0;
    virtual void Respond(ISignalMgr* signalMgr) = 0;
    virtual void SignalFailed(ISignalMgr* signalMgr) = 0;
};

class CResponder : public CPMUnknown<IResponder> {
public:
    explicit CResponder(IPMUnknown* boss) : CPMUnknown<IResponder>(boss) {}
    // ServiceID(0) is only the default answer, so a subclass that responds to a real service must
    // override this.
    ServiceID GetResponderService() const override { return ServiceID(0); }
    void Respond(ISignalMgr*) override {}
    void SignalFailed(ISignalMgr*) override {}
};
