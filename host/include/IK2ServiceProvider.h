// Service providers tell the host which services their boss serves.
#pragma once

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "K2Vector.h"
#include "PMString.h"

// The interface a service provider implements; the session's IK2ServiceRegistry counts and hands
// out providers by ServiceID.
class IK2ServiceProvider : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IK2SERVICEPROVIDER;
    enum InstancePerX { kInstancePerUse = 0, kInstancePerSession = 1 };
    enum ThreadingPolicy { kMainThreadOnly = 0 };

    virtual void GetName(PMString* name) = 0;
    virtual ServiceID GetServiceID() = 0;
    virtual bool16 IsDefaultServiceProvider() = 0;
    virtual InstancePerX GetInstantiationPolicy() = 0;
    virtual bool16 HasMultipleIDs() const = 0;
    virtual void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) = 0;
    virtual ThreadingPolicy GetThreadingPolicy() const = 0;
};

// A base for providers that answers kMainThreadOnly for every subclass; the service-specific
// members stay pure virtual.
class CServiceProvider : public CPMUnknown<IK2ServiceProvider> {
public:
    // The boss keeps the single reference count shared by all its interfaces.
    explicit CServiceProvider(IPMUnknown* boss) : CPMUnknown<IK2ServiceProvider>(boss) {}
    ThreadingPolicy GetThreadingPolicy() const override { return kMainThreadOnly; }
};
