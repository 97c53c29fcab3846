// Preparing a document that fits a snippet's context kind.
#include "model/SnpRunnable.h"

#include <gtest/gtest.h>

#include "CPMUnknown.h"
#include "document/DocumentService.h"
#include "document/OpenDocument.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"

namespace {

class KindSnippet : public SnpRunnable {
public:
    explicit KindSnippet(int32 kind) : SnpRunnable(nullptr), fKind(kind) {}
    bool16 CanRun(ISnpRunnableContext*) override { return kTrue; }
    ErrorCode Run(ISnpRunnableContext*) override { return kSuccess; }
    int32 GetContext() override { return fKind; }

private:
    int32 fKind;
};

// A snippet-runner context that offers one interface (or none).
class Context : public ISnpRunnableContext {
public:
    explicit Context(PMIID offered) : fOffered(offered) {}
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

size_t DocumentCount(pagehost::Host& host) {
    return pagehost::DocumentService::Of(host).Documents().size();
}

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
    EXPECT_EQ(snippet.SetupContext(nullptr), kSuccess);
    ASSERT_EQ(DocumentCount(test.host()), 1u);
    const auto& model = pagehost::DocumentService::Of(test.host()).Front()->Model();
    ASSERT_EQ(model.spreads.size(), 1u);
    ASSERT_EQ(model.spreads[0].pages.size(), 1u);
    EXPECT_EQ(model.spreads[0].pages[0].width, 612);
    EXPECT_EQ(model.spreads[0].pages[0].height, 792);

    // Now a document is in front: the context fits.
    EXPECT_EQ(snippet.SetupContext(nullptr), kSuccess);
    EXPECT_EQ(DocumentCount(test.host()), 1u);
}

TEST(SetupContext, FrameKindsPlaceAFrameOnANewDocument) {
    pagehost::testing::TestHost test;
    for (int32 kind : {3, 4, 5, 6}) {
        SCOPED_TRACE(kind);
        KindSnippet snippet(kind);
        EXPECT_EQ(snippet.SetupContext(nullptr), kSuccess);
    }
    ASSERT_EQ(DocumentCount(test.host()), 4u);
    const auto& docs = pagehost::DocumentService::Of(test.host()).Documents();
    for (std::size_t i = 0; i < docs.size(); ++i) {
        const pagehost::Document& model = docs[i]->Model();
        ASSERT_EQ(model.spreads[0].items.size(), 1u);
        EXPECT_EQ(model.spreads[0].items[0].type,
                  i == 0 ? pagehost::ItemType::Rectangle : pagehost::ItemType::TextFrame);
    }
}

}  // namespace
