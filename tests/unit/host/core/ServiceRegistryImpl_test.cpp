// The session's service registry as plug-ins see it: the export service's
// providers, and how the export fault switches rearrange them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HostIDs.h"
#include "IExportProvider.h"
#include "IK2ServiceProvider.h"
#include "IK2ServiceRegistry.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "core/Boss.h"
#include "core/FaultSwitches.h"
#include "testing/FaultSwitch.h"
#include "testing/TestHost.h"

namespace {

using pagehost::testing::ScopedFault;

// Lists the boss class of each provider that the execution-context session's service registry
// holds for the export service, in the registry's own order, and checks that each provider also
// answers for the export-provider interface. Without a registry it gives an empty list, which no
// case below expects. The tests compare these lists with the host's lone PDF provider, and with
// what each setting of the export fault switches gives. Each ScopedFault lives only for its case.
std::vector<ClassID> ExportProviderClasses() {
    InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
    std::vector<ClassID> classes;
    if (!registry)
        return classes;
    const int32 count = registry->GetServiceProviderCount(kExportProviderService);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<IK2ServiceProvider> provider(
            registry->QueryNthServiceProvider(kExportProviderService, i));
        EXPECT_TRUE(provider);
        InterfacePtr<IExportProvider> exporter(provider, UseDefaultIID());
        EXPECT_TRUE(exporter);
        classes.push_back(pagehost::Boss::From(provider.get())->GetClass());
    }
    return classes;
}

TEST(ServiceRegistry, TheSessionListsTheHostsPdfExportProvider) {
    pagehost::testing::TestHost test;
    InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
    ASSERT_TRUE(registry);
    EXPECT_EQ(ExportProviderClasses(), std::vector<ClassID>{kPDFExportProviderBoss});
    // With one provider the only valid index is 0, so index 1, equal to the count, gives no
    // provider, and so does a negative index.
    EXPECT_FALSE(registry->QueryNthServiceProvider(kExportProviderService, 1));
    EXPECT_FALSE(registry->QueryNthServiceProvider(kExportProviderService, -1));
    // A service ID that nothing provides reports a count of 0 rather than failing.
    EXPECT_EQ(registry->GetServiceProviderCount(0x7E57), 0);
}

TEST(ServiceRegistry, ExportFaultSwitchesPutStandInsFirstAndCanDropTheHostsProvider) {
    pagehost::testing::TestHost test;
    static const struct {
        bool refuses;
        bool throws;
        bool noProvider;
        std::vector<ClassID> expected;
    } cases[] = {
        {false, false, true, {}},
        {true, false, false, {kRefusingExportProviderBoss, kPDFExportProviderBoss}},
        {false, true, false, {kThrowingExportProviderBoss, kPDFExportProviderBoss}},
        {true, true, true, {kRefusingExportProviderBoss, kThrowingExportProviderBoss}},
    };
    for (const auto& c : cases) {
        // Streams the three switches as digits, e.g. 110 for refusing and throwing with the host's
        // provider kept.
        SCOPED_TRACE(testing::Message() << c.refuses << c.throws << c.noProvider);
        // The vector is destroyed at the end of each pass, and the check after the loop expects
        // that to switch every fault back off.
        std::vector<std::unique_ptr<ScopedFault>> faults;
        if (c.refuses)
            faults.push_back(
                std::make_unique<ScopedFault>(pagehost::faults::kExportProviderRefuses));
        if (c.throws)
            faults.push_back(
                std::make_unique<ScopedFault>(pagehost::faults::kExportProviderThrows));
        if (c.noProvider)
            faults.push_back(std::make_unique<ScopedFault>(pagehost::faults::kNoExportProvider));
        EXPECT_EQ(ExportProviderClasses(), c.expected);
    }
    EXPECT_EQ(ExportProviderClasses(), std::vector<ClassID>{kPDFExportProviderBoss});
}

}  // namespace
