// The object model's reference counting, lazy construction and teardown,
// with little implementations that count what happens to them.
#include <gtest/gtest.h>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/Boss.h"
#include "core/DataBase.h"

namespace {

// The interface and implementation IDs are defined only in this test file. CountedClass binds both
// interface IDs to the one implementation, kCountedImpl.
constexpr PMIID IID_ICOUNTED = 0xFA001;
constexpr PMIID IID_IOTHER = 0xFA002;
constexpr ImplementationID kCountedImpl = 0xFA101;

// One global tally for the whole process. Each test resets it first, because a test reads it after
// the boss it built has been destroyed.
struct Counts {
    int constructed = 0;
    int destroyed = 0;
} gCounts;

class ICounted : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOUNTED;
    virtual int Value() const = 0;
};

class Counted : public CPMUnknown<ICounted> {
public:
    // Counting in the constructor lets a test see when the boss actually builds this
    // implementation, rather than when the boss itself is created.
    explicit Counted(IPMUnknown* boss) : CPMUnknown<ICounted>(boss) { ++gCounts.constructed; }
    ~Counted() override { ++gCounts.destroyed; }
    int Value() const override { return 42; }
};

}  // namespace

CREATE_PMINTERFACE(Counted, kCountedImpl)

namespace {

using pagehost::ClassDef;

ClassDef CountedClass() {
    // IID_IOTHER has no implementation of its own. Both entries name 0xFA101, so a single Counted
    // object answers queries for either ID.
    return ClassDef{
        ClassID(0xFA200), "kCountedBoss", {{IID_ICOUNTED, 0xFA101}, {IID_IOTHER, 0xFA101}}};
}

// Registers the counting class once per process (each test may run alone).
void RegisterCounted() {
    auto& model = pagehost::ObjectModel::Instance();
    // The model is a process-wide instance, so a test that runs after another one in the same
    // process finds the class already committed and returns here.
    if (model.FindImplementation(kCountedImpl))
        return;
    pagehost::ObjectModel::Staging staging;
    staging.plugin = 0xFA000;
    staging.implementations.push_back({GetkCountedImpl_InterfaceFactory(), PluginID(0xFA000)});
    staging.classes.push_back(CountedClass());
    // Check gives an empty string for an acceptable staging. A failing ASSERT in this void helper
    // leaves only RegisterCounted, not the calling test.
    ASSERT_EQ(model.Check(staging), "");
    model.Commit(staging);
}

TEST(Boss, ConstructsOnFirstQueryAndSharesOneCount) {
    gCounts = {};
    RegisterCounted();
    auto& model = pagehost::ObjectModel::Instance();
    {
        InterfacePtr<IPMUnknown> boss(model.CreateFreeBoss(0xFA200));
        ASSERT_TRUE(boss);
        EXPECT_EQ(gCounts.constructed, 0) << "nothing is built before it is asked for";
        InterfacePtr<ICounted> a(boss, UseDefaultIID());
        InterfacePtr<IPMUnknown> b(boss, IID_IOTHER);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Value(), 42);
        EXPECT_EQ(static_cast<IPMUnknown*>(a.get()), b.get())
            << "one implementation serves both IDs";
        EXPECT_EQ(gCounts.constructed, 1);
        // Three references are held on the same boss: one by boss, one by a and one by b.
        EXPECT_EQ(pagehost::Boss::From(a)->RefCount(), 3);
        // An interface ID that the class does not list gives a null pointer, and nothing is built
        // for it.
        EXPECT_FALSE(InterfacePtr<IPMUnknown>(boss, PMIID(0xFA0FF)));
    }
    // All three pointers have left scope, so the last release has run the single Counted
    // destructor.
    EXPECT_EQ(gCounts.destroyed, 1) << "the last release destroys the boss and its parts";
}

TEST(Boss, DatabaseOwnsItsBossesAndCountsTransactions) {
    gCounts = {};
    RegisterCounted();
    {
        pagehost::DataBase db("test");
        const UID uid = db.NewObject(0xFA200);
        ASSERT_NE(uid, kInvalidUID);
        EXPECT_EQ(db.GetClass(uid), ClassID(0xFA200));
        EXPECT_EQ(db.GetClass(UID(999)), kInvalidClass);
        {
            InterfacePtr<ICounted> counted(&db, uid, UseDefaultIID());
            ASSERT_TRUE(counted);
            EXPECT_EQ(::GetUIDRef(counted), UIDRef(&db, uid));
        }
        EXPECT_EQ(gCounts.destroyed, 0) << "a database keeps its objects";
        EXPECT_TRUE(db.BeginTransaction());
        EXPECT_TRUE(db.BeginTransaction());
        EXPECT_EQ(db.GetTransactionDepth(), 2);
        db.EndTransaction();
        db.EndTransaction();
        EXPECT_EQ(db.GetTransactionDepth(), 0);
        // After the two begins are matched by two ends, the depth is zero, so a third end returns
        // false and leaves the depth unchanged.
        EXPECT_FALSE(db.EndTransaction()) << "ending more than began is refused";
    }
    EXPECT_EQ(gCounts.destroyed, 1);
}

}  // namespace
