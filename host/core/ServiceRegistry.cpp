/*
 * Builds a map from service ID to providing classes. For each class the object model lists with a
 * service-provider interface, it creates one free boss and asks it for its IDs. Each Rebuild
 * clears the map and refills it. CurrentProviders copies one service's list and passes the copy
 * through that service's view filter, so the stored list is never changed.
 */
#include "core/ServiceRegistry.h"

#include "IK2ServiceProvider.h"
#include "InterfacePtr.h"
#include "core/Boss.h"
#include "core/Diagnostics.h"

namespace pagehost {

void ServiceRegistry::Rebuild() {
    fProviders.clear();
    auto& model = ObjectModel::Instance();
    for (ClassID cls : model.ClassesWithInterface(IID_IK2SERVICEPROVIDER)) {
        // The boss is released when the InterfacePtrs leave scope at the end of each pass. A class
        // whose boss does not answer the interface is skipped.
        InterfacePtr<IPMUnknown> boss(model.CreateFreeBoss(cls));
        InterfacePtr<IK2ServiceProvider> provider(boss, IID_IK2SERVICEPROVIDER);
        if (!provider)
            continue;
        ServiceProviderInfo info{cls, {}, provider->GetInstantiationPolicy()};
        provider->GetName(&info.name);
        K2Vector<ServiceID> ids;
        if (provider->HasMultipleIDs()) {
            provider->GetServiceIDs(ids);
        } else {
            ids.push_back(provider->GetServiceID());
        }
        // A provider that has several IDs is listed under each one.
        for (ServiceID id : ids)
            fProviders[id].push_back(info);
    }
}

const std::vector<ServiceProviderInfo>& ServiceRegistry::Providers(ServiceID service) const {
    // An unknown service gets a static empty list, so the returned reference stays valid.
    static const std::vector<ServiceProviderInfo> none;
    auto it = fProviders.find(service);
    return it == fProviders.end() ? none : it->second;
}

namespace {
// A function-local static, so FilterRegistrar objects built during other files' static
// initialisation find the map ready.
std::map<ServiceID, ServiceRegistry::ViewFilter>& ViewFilters() {
    static std::map<ServiceID, ServiceRegistry::ViewFilter> filters;
    return filters;
}
}  // namespace

ServiceRegistry::FilterRegistrar::FilterRegistrar(ServiceID service, ViewFilter filter) {
    // A later registration for the same service replaces the earlier filter.
    ViewFilters()[service] = filter;
}

std::vector<ServiceProviderInfo> ServiceRegistry::CurrentProviders(ServiceID service) const {
    std::vector<ServiceProviderInfo> providers = Providers(service);
    auto it = ViewFilters().find(service);
    if (it != ViewFilters().end())
        it->second(providers);
    return providers;
}

}  // namespace pagehost
