// The provider's answers, which decide what signals reach the responder.
#include <gtest/gtest.h>

#include "shell/QEX5PRVServiceProvider.h"

namespace {

// A null boss is enough for these queries. GetServiceID must return 0xE0F, the first of the list.
// GetServiceIDs appends its nine IDs after whatever the vector already holds, so the prefilled
// 0x1234 stays first, giving ten entries.
TEST(QEX5PRVServiceProvider, NamesItsNineServicesInRegistrationOrder) {
    QEX5PRVServiceProvider provider(nullptr);
    PMString name;
    provider.GetName(&name);
    EXPECT_EQ(name, PMString("DivIzuzo Responder Service"));
    EXPECT_EQ(provider.GetServiceID(), ServiceID(0xE0F))
        << "the first registered, not an after-save";
    EXPECT_FALSE(provider.IsDefaultServiceProvider());
    EXPECT_EQ(provider.GetInstantiationPolicy(), 0);
    EXPECT_TRUE(provider.HasMultipleIDs());

    K2Vector<ServiceID> ids{ServiceID(0x1234)};
    provider.GetServiceIDs(ids);
    const K2Vector<ServiceID> expected{0x1234, 0xE0F, 0xE10, 0xE14, 0xE12,
                                       0xE11,  0xE13, 0xE16, 0xE19, 0xE1A};
    EXPECT_EQ(ids, expected) << "what the caller held stays in front";
}

}  // namespace
