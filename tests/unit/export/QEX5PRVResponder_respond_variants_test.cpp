// The responder as the host drives it: which services do work, the guard
// and the collector around every path out of the work, and the settings
// its construction loads.
#include <gtest/gtest.h>

#include "AcquireWaitCursor.h"
#include "BossUtils.h"
#include "IResponder.h"
#include "ISignalMgr.h"
#include "core/DataBase.h"
#include "document/DocumentService.h"
#include "export/CreatePagesPreview.h"
#include "export/QEX5PRVPreferencesAccess.h"
#include "export/QEX5PRVResponder.h"
#include "model/SnpInspectLayoutModel.h"
#include "shell/QEX5PRVActionComponent.h"
#include "testing/DocumentBuilder.h"
#include "testing/FaultSwitch.h"
#include "unit/PluginTestHost.h"

namespace {

using pagelume_test::PluginTestHost;

// The signal manager of one delivery, carrying a document (or none).
class TestSignal final : public ISignalMgr, public IDocumentSignalData {
public:
    // Holds the service ID and the document of one delivery; neither changes after construction.
    TestSignal(ServiceID service, UIDRef document) : fService(service), fDocument(document) {}
    // Answers only the two interfaces the responder asks for. A null document reference hides the
    // document data interface, as a signal without a document would.
    IPMUnknown* QueryInterface(PMIID iid) const override {
        auto* self = const_cast<TestSignal*>(this);
        if (iid == IID_ISIGNALMGR)
            return static_cast<ISignalMgr*>(self);
        if (iid == IID_IDOCUMENTSIGNALDATA && fDocument != UIDRef::gNull)
            return static_cast<IDocumentSignalData*>(self);
        return nullptr;
    }
    // The signal lives on the test's stack and owns nothing, so reference counting does nothing.
    void AddRef() const override {}
    void Release() const override {}
    ServiceID GetServiceID() const override { return fService; }
    UIDRef GetDocument() const override { return fDocument; }
    PMString GetFilePath() const override { return PMString(); }

private:
    ServiceID fService;
    UIDRef fDocument;
};

class Respond : public ::testing::Test {
protected:
    // Each test gets a plugin host built with the shell and the responder parts.
    Respond() : test(pagelume_test::PluginParts::kShellWithResponder) {}

    // A responder as the host makes one for a delivered signal.
    InterfacePtr<IResponder> NewResponder() {
        // Made as a free boss of the responder's class, tied to no document; the IResponder is
        // queried from it.
        InterfacePtr<IPMUnknown> boss(
            pagehost::ObjectModel::Instance().CreateFreeBoss(kQEX5PRVPrefix + 6));
        return InterfacePtr<IResponder>(boss, IID_IRESPONDER);
    }
    // Assumes the IResponder is the QEX5PRVResponder itself, so the tests can reach its members.
    static QEX5PRVResponder* Of(IResponder* responder) {
        return static_cast<QEX5PRVResponder*>(responder);
    }
    static bool HasDescription(pagehost::OpenDocument& doc) {
        // A stored description is found by this name in the document's XMP packet.
        return doc.Metadata().XmpPacket().find("lumaInfo1") != std::string::npos;
    }
    // The guard is set exactly when a wait with no time to spare passes.
    static bool GuardIsSet(QEX5PRVResponder* responder) { return responder->m_event.wait(0); }

    PluginTestHost test;
};

TEST_F(Respond, OnlyTheAfterSaveServicesBuildAndStore) {
    static const struct {
        // Only three services store a description, and every service but the first shows a wait
        // cursor, the unknown one too.
        uint32 service;
        bool cursor;
        bool stores;
    } cases[] = {
        {0xE0F, false, false}, {0xE11, true, false}, {0xE13, true, false},  {0xE16, true, false},
        {0xE19, true, false},  {0xE1A, true, false}, {0x1234, true, false}, {0xE10, true, true},
        {0xE12, true, true},   {0xE14, true, true},
    };
    for (const auto& c : cases) {
        // Each case opens the fixture anew and closes it at the end, so a description stored for
        // one service is never seen by the next.
        pagehost::OpenDocument& doc = test.OpenFixture("three_pages");
        InterfacePtr<IResponder> responder = NewResponder();
        ASSERT_TRUE(responder);
        // ShownInAll only grows, so its difference over one Respond is the number of wait cursors
        // that call showed.
        const int32 cursors = AcquireWaitCursor::ShownInAll();
        TestSignal signal(c.service, doc.DocumentRef());
        responder->Respond(&signal);
        EXPECT_EQ(AcquireWaitCursor::ShownInAll() - cursors, c.cursor ? 1 : 0)
            << std::hex << c.service;
        EXPECT_EQ(AcquireWaitCursor::ShownNow(), 0) << "the cursor ends with the work";
        // Whatever the service, the guard ends set, the collector pointer is cleared and no
        // transaction is left open.
        EXPECT_TRUE(GuardIsSet(Of(responder))) << std::hex << c.service;
        EXPECT_EQ(SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector, nullptr);
        EXPECT_EQ(doc.DB().GetTransactionDepth(), 0);
        EXPECT_EQ(HasDescription(doc), c.stores) << std::hex << c.service;
        pagehost::DocumentService::Of(test.host()).Close(doc, false);
    }
}

TEST_F(Respond, AThrowingHostCallLeavesEverythingAsBetweenSaves) {
    pagehost::OpenDocument& doc = test.OpenFixture("three_pages");
    InterfacePtr<IResponder> responder = NewResponder();
    TestSignal signal(kAfterSaveDocSignalResponderService, doc.DocumentRef());
    {
        // Makes a host call throw inside the work. The fault ends with the braces, so the second
        // Respond runs without it.
        pagehost::testing::ScopedFault fault(pagehost::faults::kHostCallThrows);
        responder->Respond(&signal);  // returns normally
    }
    EXPECT_EQ(doc.DB().GetTransactionDepth(), 0) << "every transaction begun was ended";
    EXPECT_EQ(SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector, nullptr);
    EXPECT_TRUE(GuardIsSet(Of(responder)));
    EXPECT_EQ(AcquireWaitCursor::ShownNow(), 0);
    EXPECT_FALSE(HasDescription(doc));

    // The same responder works again after the throw, because the guard was set back.
    responder->Respond(&signal);
    EXPECT_TRUE(HasDescription(doc)) << "the next save works";
    EXPECT_TRUE(GuardIsSet(Of(responder)));
}

TEST_F(Respond, WithoutTextTheStorageStepStillRemovesTheLastDescription) {
    pagehost::OpenDocument& doc = test.OpenFixture("three_pages");
    InterfacePtr<IResponder> responder = NewResponder();
    TestSignal signal(kAfterSaveDocSignalResponderService, doc.DocumentRef());
    responder->Respond(&signal);
    ASSERT_TRUE(HasDescription(doc));

    // These static switches are set back by hand right after the call, so the rest of the test and
    // later tests run as before.
    CreatePagesPreview::doSaveXML_m = kFalse;
    responder->Respond(&signal);
    EXPECT_FALSE(HasDescription(doc)) << "the XML switch off removes it";
    CreatePagesPreview::doSaveXML_m = kTrue;

    responder->Respond(&signal);
    ASSERT_TRUE(HasDescription(doc));
    QEX5PRVActionComponent::m_save_wo_preview = true;
    responder->Respond(&signal);
    QEX5PRVActionComponent::m_save_wo_preview = false;
    EXPECT_FALSE(HasDescription(doc)) << "so does a save without preview";
}

TEST_F(Respond, ASignalWithoutDocumentBuildsNothing) {
    InterfacePtr<IResponder> responder = NewResponder();
    TestSignal signal(kAfterSaveDocSignalResponderService, UIDRef::gNull);
    responder->Respond(&signal);
    EXPECT_TRUE(Of(responder)->m_xmlData.empty());
    EXPECT_EQ(SnpInspectLayoutModel::m_pQEX5PRVPageItemCollector, nullptr);
    EXPECT_TRUE(GuardIsSet(Of(responder)));
}

TEST_F(Respond, ADocumentWithoutSpreadsEndsItsTransactionAndStoresNothing) {
    // A document model with no spreads, adopted by the document service under a file in the test's
    // home folder.
    pagehost::Document model = pagehost::DocumentBuilder().Build();
    auto& doc =
        pagehost::DocumentService::Of(test.host())
            .Adopt(pagehost::OpenDocument::FromModel(model, test.Home() / "empty.json"), false);
    InterfacePtr<IResponder> responder = NewResponder();
    TestSignal signal(kAfterSaveDocSignalResponderService, doc.DocumentRef());
    responder->Respond(&signal);
    EXPECT_TRUE(Of(responder)->m_xmlData.empty());
    EXPECT_EQ(doc.DB().GetTransactionDepth(), 0);
    EXPECT_FALSE(HasDescription(doc));
}

TEST_F(Respond, ABuildWhoseTransactionCannotBeginLeavesTheCallersOneOpen) {
    pagehost::OpenDocument& doc = test.OpenFixture("three_pages");
    InterfacePtr<IResponder> responder = NewResponder();
    // The caller's own transaction, open before the build starts.
    doc.DB().BeginTransaction();
    {
        pagehost::testing::ScopedFault refuse(pagehost::faults::kTransactionBeginFails);
        // PrepareDataInMemBytes is called directly, bypassing Respond, while the nested
        // transaction is refused.
        Of(responder)->PrepareDataInMemBytes(doc.DocumentRef());
    }
    EXPECT_TRUE(Of(responder)->m_xmlData.empty());
    EXPECT_EQ(doc.DB().GetTransactionDepth(), 1) << "only what was begun is ended";
    doc.DB().EndTransaction();
}

TEST_F(Respond, ConstructionLoadsTheSettingsOfItsDeliverable) {
    // The option list lives in the workspace preferences and is empty before any responder exists.
    InterfacePtr<IQEX5PRVPreferences> prefs(query_workspace_preferences());
    ASSERT_TRUE(prefs);
    K2Vector<PMString> before;
    prefs->GetOptionListCopy(before);
    EXPECT_TRUE(before.empty()) << "a fresh workspace";
    // Making the responder is the only step that fills the list.
    InterfacePtr<IResponder> responder = NewResponder();
    K2Vector<PMString> after;
    prefs->GetOptionListCopy(after);
#if PAGELUME_WITH_PDF
    // The deliverable with PDF adds a third option to the two that every deliverable loads.
    EXPECT_EQ(after, (K2Vector<PMString>{"72", "true", "false"}));
#else
    EXPECT_EQ(after, (K2Vector<PMString>{"72", "true"})) << "no PDF settings in this deliverable";
#endif
}

}  // namespace
