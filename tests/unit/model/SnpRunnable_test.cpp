// Preparing a document that fits a snippet's context kind.
#include "model/SnpRunnable.h"

#include <gtest/gtest.h>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ISession.h"
#include "ITextSelectionSuite.h"
#include "InterfacePtr.h"
#include "document/DocumentService.h"
#include "document/OpenDocument.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"

namespace {

// Reports a fixed context kind and always answers kTrue from CanRun and kSuccess from Run, so a
// test sees only what SetupContext does with that kind. The base is given a null argument.
class KindSnippet : public SnpRunnable {
public:
    explicit KindSnippet(int32 kind) : SnpRunnable(nullptr), fKind(kind) {}
    bool16 CanRun(ISnpRunnableContext*) override { return kTrue; }
    ErrorCode Run(ISnpRunnableContext*) override { return kSuccess; }
    // SetupContext reads this value to decide whether the context already fits or a document must
    // be made.
    int32 GetContext() override { return fKind; }

private:
    int32 fKind;
};

// A snippet-runner context that offers one interface (or none).
class Context : public ISnpRunnableContext {
public:
    explicit Context(PMIID offered) : fOffered(offered) {}
    // Answers only for the single ID given at construction and returns itself with no separate
    // object. AddRef is called before returning, as a query expects, but AddRef and Release do
    // nothing because each context lives on the test's stack.
    IPMUnknown* QueryInterface(PMIID iid) const override {
        if (iid != fOffered)
            return nullptr;
        AddRef();
        return const_cast<Context*>(this);
    }
    void AddRef() const override {}
    void Release() const override {}

private:
    PMIID fOffered;
};

// Counts the documents the host's document service holds, so a test can see whether SetupContext
// opened one.
size_t DocumentCount(pagehost::Host& host) {
    return pagehost::DocumentService::Of(host).Documents().size();
}

// Each case pairs a kind with the one interface the context offers and the expected result. Kinds
// 0 and 1 succeed with nothing offered, kinds 3 to 6 succeed when their interface is offered, and
// 7 and -1 fail. No case, failing or not, may open a document.
TEST(SetupContext, KindsThatFitOrNeedNothingMakeNoDocument) {
    pagehost::testing::TestHost test;
    static const struct {
        int32 kind;
        PMIID offered;
        ErrorCode result;
    } cases[] = {
        {0, kInvalidInterfaceID, kSuccess},
        {1, kInvalidInterfaceID, kSuccess},
        {3, 0x17F, kSuccess},
        {4, 0x27E, kSuccess},
        {5, 0x27E, kSuccess},
        {6, 0xB617, kSuccess},
        {7, kInvalidInterfaceID, kFailure},
        {-1, kInvalidInterfaceID, kFailure},
    };
    // The host is shared by every case, so the zero count also shows that no earlier case left a
    // document behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        KindSnippet snippet(c.kind);
        Context context(c.offered);
        EXPECT_EQ(snippet.SetupContext(&context), c.result);
        EXPECT_EQ(DocumentCount(test.host()), 0u);
    }
}

TEST(SetupContext, ADocumentKindMakesALetterDocumentUnlessOneIsInFront) {
    pagehost::testing::TestHost test;
    KindSnippet snippet(SnpRunnable::kContextDocument);
    // A null context is passed, and the document kind must still succeed by making the document
    // itself.
    EXPECT_EQ(snippet.SetupContext(nullptr), kSuccess);
    ASSERT_EQ(DocumentCount(test.host()), 1u);
    const auto& model = pagehost::DocumentService::Of(test.host()).Front()->Model();
    ASSERT_EQ(model.spreads.size(), 1u);
    ASSERT_EQ(model.spreads[0].pages.size(), 1u);
    // The page is 612 by 792 points, which at 72 points to the inch is 8.5 by 11 inches, the
    // letter size the test name speaks of.
    EXPECT_EQ(model.spreads[0].pages[0].width, 612);
    EXPECT_EQ(model.spreads[0].pages[0].height, 792);

    // Now a document is in front: the context fits.
    EXPECT_EQ(snippet.SetupContext(nullptr), kSuccess);
    // The count stays at 1: the second call found the front document and made no other.
    EXPECT_EQ(DocumentCount(test.host()), 1u);
}

// Each frame kind must give one item on the first spread, 100 by 100. The layout kind gets an
// empty frame and no story. Each text kind gets a text frame with one story holding words. Only
// the selection kind leaves that text selected.
TEST(SetupContext, FrameKindsMakeALetterDocumentWithTheirFrame) {
    static const struct {
        int32 kind;
        bool textFrame;  // else an empty frame
        bool words;      // the story holds text
        bool selected;   // that text is selected
    } cases[] = {
        {SnpRunnable::kContextLayout, false, false, false},
        {SnpRunnable::kContextText, true, true, false},
        {SnpRunnable::kContextTextSelection, true, true, true},
        // The stand-in host has no tables: the frame and its words stay.
        {SnpRunnable::kContextTable, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh host for each case means each SetupContext starts with no document, so the count
        // of 1 belongs to that case alone.
        pagehost::testing::TestHost test;
        KindSnippet snippet(c.kind);
        ASSERT_EQ(snippet.SetupContext(nullptr), kSuccess);
        ASSERT_EQ(DocumentCount(test.host()), 1u);
        pagehost::OpenDocument& doc = *pagehost::DocumentService::Of(test.host()).Front();
        const auto& items = doc.Model().spreads.at(0).items;
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].type == pagehost::ItemType::TextFrame, c.textFrame);
        EXPECT_DOUBLE_EQ(items[0].bounds.Width(), 100);
        EXPECT_DOUBLE_EQ(items[0].bounds.Height(), 100);
        if (!c.textFrame) {
            EXPECT_TRUE(doc.Model().stories.empty());
            continue;
        }
        ASSERT_EQ(doc.Model().stories.size(), 1u);
        EXPECT_EQ(!doc.Model().stories[0].text.empty(), c.words);
        // The selection is read through the session's text selection suite; a null UIDRef from it
        // means nothing is selected.
        InterfacePtr<ITextSelectionSuite> textSelection(GetExecutionContextSession(),
                                                        UseDefaultIID());
        ASSERT_TRUE(textSelection);
        RangeData range;
        const UIDRef selected = textSelection->GetTextSelection(&range);
        EXPECT_EQ(selected != UIDRef::gNull, c.selected);
        if (c.selected) {
            // A selection must lie in the document's first story and cover at least one character.
            EXPECT_EQ(selected, UIDRef(&doc.DB(), doc.Nodes().stories[0]));
            EXPECT_GT(range.Length(), 0);
        }
    }
}

}  // namespace
