// The six factory records through which the host finds the plug-in's
// implementations, and DontDeadStrip, which only keeps them linked.
#include <gtest/gtest.h>

#include <memory>

#include "export/QEX5PRVPreferences.h"
#include "export/QEX5PRVResponder.h"
#include "shell/QEX5PRVActionComponent.h"
#include "shell/QEX5PRVDialogController.h"
#include "shell/QEX5PRVDialogObserver.h"
#include "shell/QEX5PRVFactoryList.h"
#include "shell/QEX5PRVID.h"
#include "shell/QEX5PRVServiceProvider.h"

namespace {

// One row per factory record. Each row gives the getter that returns the record, the
// implementation ID, the object size and whether the object is persistent.
const struct {
    const char* name;
    const InterfaceFactory* (*record)();
    ImplementationID id;
    std::size_t size;
    bool persistent;
} kRecords[] = {
    {"action component", GetkQEX5PRVActionComponentImpl_InterfaceFactory,
     kQEX5PRVActionComponentImpl, sizeof(QEX5PRVActionComponent), false},
    {"dialog controller", GetkQEX5PRVDialogControllerImpl_InterfaceFactory,
     kQEX5PRVDialogControllerImpl, sizeof(QEX5PRVDialogController), false},
    {"dialog observer", GetkQEX5PRVDialogObserverImpl_InterfaceFactory, kQEX5PRVDialogObserverImpl,
     sizeof(QEX5PRVDialogObserver), false},
    {"responder", GetkQEX5PRVResponderImpl_InterfaceFactory, kQEX5PRVResponderImpl,
     sizeof(QEX5PRVResponder), false},
    {"service provider", GetkQEX5PRVServiceProviderImpl_InterfaceFactory,
     kQEX5PRVServiceProviderImpl, sizeof(QEX5PRVServiceProvider), false},
    {"preferences", GetkQEX5PRVPreferencesImpl_InterfaceFactory, kQEX5PRVPreferencesImpl,
     sizeof(QEX5PRVPreferences), true},
};

TEST(QEX5PRVFactoryList, SixRecordsOnTheLibrarysListEachWithItsFunctions) {
    for (const auto& r : kRecords) {
        SCOPED_TRACE(r.name);
        const InterfaceFactory* record = r.record();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetImplementationID(), r.id);
        EXPECT_EQ(record->GetSizeFunc()(), r.size);
        EXPECT_EQ(record->IsPersistent(), r.persistent) << "only the preferences are streamed";
        // A create call given no memory must return null rather than allocate.
        EXPECT_EQ(record->GetCreateFunc()(nullptr, nullptr), nullptr) << "no memory, no object";
        bool listed = false;
        // Walks the library's linked list of records from its head. The record counts as listed if
        // any node is the same object.
        for (const InterfaceFactory* f = InterfaceFactory::GetFirst(); f; f = f->GetNext())
            listed = listed || f == record;
        EXPECT_TRUE(listed) << "LoadFactories hands the host every record of the list";
    }
}

TEST(QEX5PRVFactoryList, CreateBuildsInTheGivenMemoryAndDestroyLeavesItToTheHost) {
    for (const auto& r : kRecords) {
        SCOPED_TRACE(r.name);
        const InterfaceFactory* record = r.record();
        const std::size_t size = record->GetSizeFunc()();
        // Allocates in max_align_t units, rounded up so the object fits and is suitably aligned.
        // For example, a size of 40 with a 16-byte max_align_t gives 40 / 16 + 1 = 3 units, or 48
        // bytes.
        auto memory = std::make_unique<std::max_align_t[]>(size / sizeof(std::max_align_t) + 1);
        IPMUnknown* object = record->GetCreateFunc()(memory.get(), nullptr);
        // Create must construct the object at the start of the given memory.
        EXPECT_EQ(static_cast<void*>(object), static_cast<void*>(memory.get()));
        // Destroy runs only the destructor. The unique_ptr frees the memory afterwards.
        record->GetDestroyFunc()(object);
    }
}

TEST(QEX5PRVFactoryList, DontDeadStripDoesNothing) {
    // Calling DontDeadStrip must neither change gFalse nor add to or reorder the record list.
    const InterfaceFactory* head = InterfaceFactory::GetFirst();
    DontDeadStrip();
    EXPECT_FALSE(gFalse);
    EXPECT_EQ(InterfaceFactory::GetFirst(), head);
}

}  // namespace
