// IK2ServiceRegistry: the session's registry of service providers, on the
// session boss. It counts the providers of a service and hands out the i-th
// one, in the registry's order.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"

class IK2ServiceProvider;

class IK2ServiceRegistry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IK2SERVICEREGISTRY;

    virtual int32 GetServiceProviderCount(ServiceID service) const = 0;
    // A new instance of the `index`-th provider of `service` (from 0), with
    // one reference for the caller; null when there is no such provider.
    virtual IK2ServiceProvider* QueryNthServiceProvider(ServiceID service, int32 index) const = 0;
};
