// The session's IK2ServiceRegistry: the plug-ins' view of the host's service
// registry. Each query makes a new instance of the provider's class.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IK2ServiceProvider.h"
#include "IK2ServiceRegistry.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/Boss.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "core/ObjectModel.h"

namespace {

// Every query reads the current host's provider list again, so a count taken earlier and an index
// used later agree only while that list does not change in between.
class HostServiceRegistry : public CPMUnknown<IK2ServiceRegistry> {
public:
    explicit HostServiceRegistry(IPMUnknown* boss) : CPMUnknown<IK2ServiceRegistry>(boss) {}

    int32 GetServiceProviderCount(ServiceID service) const override {
        auto* host = pagehost::Host::Current();
        // With no current host there are no providers, and the count is 0.
        return host ? static_cast<int32>(host->Services().CurrentProviders(service).size()) : 0;
    }

    IK2ServiceProvider* QueryNthServiceProvider(ServiceID service, int32 index) const override {
        auto* host = pagehost::Host::Current();
        // A negative index or a missing host gives null, so providers is never read out of range.
        if (!host || index < 0)
            return nullptr;
        const auto providers = host->Services().CurrentProviders(service);
        if (static_cast<size_t>(index) >= providers.size())
            return nullptr;
        InterfacePtr<IPMUnknown> boss(
            pagehost::ObjectModel::Instance().CreateFreeBoss(providers[index].cls));
        // If the new boss has no IK2ServiceProvider, provider is null and null is returned;
        // otherwise forget hands the query's reference to the caller, who must release it.
        InterfacePtr<IK2ServiceProvider> provider(boss, IID_IK2SERVICEPROVIDER);
        return provider.forget();
    }
};

}  // namespace

CREATE_PMINTERFACE(HostServiceRegistry, kHostServiceRegistryImpl)
