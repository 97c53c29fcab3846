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

private:
    std::map<ServiceID, std::vector<ServiceProviderInfo>> fProviders;
};

}  // namespace pagehost
