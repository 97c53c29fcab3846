// The session's service registry: which boss classes provide which services,
// learnt by asking every class that carries a service provider for its IDs.
#pragma once

#include <map>
#include <vector>

#include "IDType.h"
#include "PMString.h"

namespace pagehost {

struct ServiceProviderInfo {
    ClassID cls;
    PMString name;
    int32 instantiationPolicy = 0;
};

class ServiceRegistry {
public:
    // Asks every provider class of the object model for its services.
    void Rebuild();

    // Providers of one service, in the order the classes were registered.
    const std::vector<ServiceProviderInfo>& Providers(ServiceID service) const;

    // Providers of one service as callers of the session's registry see them
    // now: Providers() passed through the service's view filter, if any.
    std::vector<ServiceProviderInfo> CurrentProviders(ServiceID service) const;

    // A view filter rearranges the providers of one service at query time
    // (the fault switches of tests). Registered during static initialisation,
    // one per service.
    using ViewFilter = void (*)(std::vector<ServiceProviderInfo>& providers);
    class FilterRegistrar {
    public:
        FilterRegistrar(ServiceID service, ViewFilter filter);
    };

private:
    std::map<ServiceID, std::vector<ServiceProviderInfo>> fProviders;
};

}  // namespace pagehost
