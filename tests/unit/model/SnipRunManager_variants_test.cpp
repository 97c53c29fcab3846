// The snippet registry: what the library registers while it loads, which
// registration of a name wins, and when the registry itself goes. Only the
// deliverables with the PDF rendition have snippets; Pagelume4 keeps just the
// log's startup text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/SnipRunLog.h"

#if PAGELUME_WITH_PDF

#include "export/_SnpRunnerExportDocAsPDF.h"
#include "model/SnipRunManager.h"
#include "model/SnpRunnable.h"

namespace {

class NamedSnippet : public SnpRunnable {
public:
    explicit NamedSnippet(const char* name) : SnpRunnable(name) {}
    bool16 CanRun(ISnpRunnableContext*) override { return kTrue; }
    ErrorCode Run(ISnpRunnableContext*) override { return kSuccess; }
    int32 GetContext() override { return kContextNone; }
};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    if (SnipRunManager::gSnipRunManager) {
        for (const auto& entry : SnipRunManager::gSnipRunManager->GetSnippets())
            names.push_back(entry.Key().GetPlatformString());
    }
    return names;
}

// Every test leaves the registry as the library's load left it: one entry,
// the static PDF snippet.
class SnippetRegistry : public ::testing::Test {
protected:
    void TearDown() override {
        SnipRunManager::DeleteInstance();
        SnipRunManager::Instance()->AddSnippet(&instance_SnpRunnerExportDocAsPDF);
    }
};

TEST_F(SnippetRegistry, HoldsThePdfSnippetAfterLoad) {
    ASSERT_NE(SnipRunManager::gSnipRunManager, nullptr);
    const auto& entries = SnipRunManager::gSnipRunManager->GetSnippets();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Key().GetPlatformString(), "ExportDocAsPDF");
    EXPECT_EQ(entries[0].Key().GetTranslatable(), kFalse);
    EXPECT_EQ(entries[0].Value(), &instance_SnpRunnerExportDocAsPDF);
    EXPECT_STREQ(instance_SnpRunnerExportDocAsPDF.GetDescription(), "Exports a document to PDF");
    EXPECT_STREQ(instance_SnpRunnerExportDocAsPDF.GetPreconditions(),
                 "At least one document must be open");
    EXPECT_STREQ(instance_SnpRunnerExportDocAsPDF.GetCategories(), "sdk_snippet, sdk_architecture");

    // The instance a save makes adds nothing, and its end removes nothing.
    { _SnpRunnerExportDocAsPDF forOneSave; }
    ReferenceSnp_SnpRunnerExportDocAsPDF();
    EXPECT_EQ(Names(), std::vector<std::string>{"ExportDocAsPDF"});
    EXPECT_EQ(SnipRunManager::gSnipRunManager->GetSnippets()[0].Value(),
              &instance_SnpRunnerExportDocAsPDF);
}

TEST_F(SnippetRegistry, TheFirstRegistrationOfANameWins) {
    NamedSnippet first("Twin");
    NamedSnippet second("Twin");
    NamedSnippet empty("");
    NamedSnippet other("Alpha");
    EXPECT_EQ(Names(), (std::vector<std::string>{"ExportDocAsPDF", "Twin", "Alpha"}));
    EXPECT_EQ(SnipRunManager::gSnipRunManager->GetSnippets()[1].Value(), &first);

    // Removing a name erases its first entry, whichever snippet holds it.
    SnipRunManager::gSnipRunManager->RemoveSnippet(&second);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ExportDocAsPDF", "Alpha"}));
    SnipRunManager::gSnipRunManager->AddSnippet(&second);
    SnipRunManager::gSnipRunManager->SortSnippets();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "ExportDocAsPDF", "Twin"}));
}

TEST_F(SnippetRegistry, ANullNameCreatesNoRegistryAndTheLastSnippetGoneDeletesAnEmptyOne) {
    SnipRunManager::DeleteInstance();
    ASSERT_EQ(SnipRunManager::gSnipRunManager, nullptr);
    {
        NamedSnippet unnamed(nullptr);
        EXPECT_EQ(SnipRunManager::gSnipRunManager, nullptr);
    }
    // Its destructor made an empty registry and deleted it again.
    EXPECT_EQ(SnipRunManager::gSnipRunManager, nullptr);

    {
        NamedSnippet named("Once");
        EXPECT_EQ(Names(), std::vector<std::string>{"Once"});
    }
    // A registered snippet's entry outlives it, and so does the registry.
    EXPECT_EQ(Names(), std::vector<std::string>{"Once"});
}

TEST_F(SnippetRegistry, DeletingTheRegistryDeletesTheLog) {
    SnipRunLog::Instance();
    ASSERT_NE(SnipRunLog::fSnipRunLog, nullptr);
    SnipRunManager::DeleteInstance();
    EXPECT_EQ(SnipRunLog::fSnipRunLog, nullptr);
}

}  // namespace

#endif  // PAGELUME_WITH_PDF

TEST(SnipRunLogStartup, TheStartupTextIsThere) {
    EXPECT_EQ(kSnipRunLogStartupMessage.GetPlatformString(), "SnippetRunner log started");
}
