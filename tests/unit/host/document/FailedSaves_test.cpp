// A save whose second write fails: a responder of the after-save signals
// stores a long value in the document's metadata, and a file size limit
// between the sizes of the document without and with it (a full disk, as
// the system tells it) fails the write that follows. A save as or a save a
// copy then leaves its file as it was before the save (gone, or its old
// contents) and the document keeps its own file; a plain save leaves its
// first write, a whole document. Each save runs in a child process, so that
// the limit stays there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exempi/xmp.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "HostIDs.h"
#include "IK2ServiceProvider.h"
#include "IResponder.h"
#include "ISignalMgr.h"
#include "InterfacePtr.h"
#include "core/ObjectModel.h"
#include "document/DocumentService.h"
#include "format/DocumentReader.h"
#include "format/DocumentWriter.h"
#include "support/StandInRecord.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

namespace fs = std::filesystem;
using pagehost::testing::TempDir;
using pagehost::testing::TestHost;

constexpr PluginID kPlugin = 0x7D800;
constexpr ClassID kResponderBoss = 0x7D800;
constexpr ImplementationID kProviderImpl = 0x7D801;
constexpr ImplementationID kResponderImpl = 0x7D802;

constexpr long kFileSizeLimit = 40000;
const char* const kSchema = "http://purl.org/dc/elements/1.1/";

class AfterSaveProvider : public CServiceProvider {
public:
    explicit AfterSaveProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) override { *name = PMString("after-save metadata"); }
    ServiceID GetServiceID() override { return kAfterSaveDocSignalResponderService; }
    bool16 IsDefaultServiceProvider() override { return kFalse; }
    InstancePerX GetInstantiationPolicy() override { return kInstancePerUse; }
    bool16 HasMultipleIDs() const override { return kTrue; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) override {
        for (ServiceID id :
             {kAfterSaveDocSignalResponderService, kAfterSaveAsDocSignalResponderService,
              kAfterSaveACopyDocSignalResponderService})
            ids.push_back(id);
    }
};

// Stores a value longer than the file size limit, as a description would.
class AfterSaveResponder : public CResponder {
public:
    explicit AfterSaveResponder(IPMUnknown* boss) : CResponder(boss) {}
    void Respond(ISignalMgr* signalMgr) override {
        InterfacePtr<IDocumentSignalData> data(signalMgr, UseDefaultIID());
        OpenDocument* doc =
            data ? OpenDocument::FromDataBase(data->GetDocument().GetDataBase()) : nullptr;
        if (!doc)
            return;
        const std::string value(2 * kFileSizeLimit, 'd');
        xmp_set_property(doc->Metadata().Xmp(), kSchema, "description", value.c_str(), 0);
        doc->Metadata().MarkXmpChanged();
    }
};

// A host with the responder registered, in a home of the test's folder.
class ResponderHost {
public:
    explicit ResponderHost(const fs::path& home) : fTest({}, home, /*start=*/false) {
        using pagelume::test::StandInRecord;
        ObjectModel::Staging staging;
        staging.plugin = kPlugin;
        staging.implementations = {{StandInRecord<AfterSaveProvider>(kProviderImpl), kPlugin},
                                   {StandInRecord<AfterSaveResponder>(kResponderImpl), kPlugin}};
        staging.classes = {
            {kResponderBoss,
             "kAfterSaveMetadataBoss",
             {{IID_IK2SERVICEPROVIDER, kProviderImpl}, {IID_IRESPONDER, kResponderImpl}}}};
        auto& model = ObjectModel::Instance();
        if (const std::string fault = model.Check(staging); !fault.empty())
            throw std::runtime_error("cannot register the responder: " + fault);
        model.Commit(std::move(staging));
        fTest.host().Start();
    }
    ~ResponderHost() {
        fTest.Shutdown();
        ObjectModel::Instance().RemovePlugin(kPlugin);
    }
    DocumentService& Documents() { return DocumentService::Of(fTest.host()); }

private:
    TestHost fTest;
};

// Runs `save` in a child process under the file size limit; answers its
// exit status (0 when it did what the test expects), or -1.
template <typename Save>
int InChildUnderTheLimit(Save save) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(kFileSizeLimit),
                           static_cast<rlim_t>(kFileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int status = 9;
        try {
            status = save();
        } catch (...) {
            status = 8;
        }
        ::_exit(status);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(FailedSaves, ASaveAsOrACopyWhoseSecondWriteFailsLeavesItsFileAsItWas) {
    const struct {
        const char* what;
        SaveMode mode;
        bool existed;
    } cases[] = {
        {"save as, a new file", SaveMode::SaveAs, false},
        {"save as, over a file", SaveMode::SaveAs, true},
        {"save a copy, a new file", SaveMode::SaveACopy, false},
        {"save a copy, over a file", SaveMode::SaveACopy, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directory(dir.Path() / "home");
        const fs::path file = dir.Path() / "doc.json";
        const fs::path target = dir.Path() / "new.json";
        DocumentBuilder builder;
        builder.Story("Text").Spread(1).TextFrame({36, 36, 300, 200}, 0);
        WriteDocumentFile(builder.Build(), file);
        const std::string document = pagehost_test::readFile(file);
        if (c.existed)
            pagehost_test::writeFile(target, "the old file");
        struct stat before {};
        ::stat(target.c_str(), &before);

        const int status = InChildUnderTheLimit([&] {
            ResponderHost host(dir.Path() / "home");
            OpenDocument& doc = host.Documents().Open(file);
            try {
                host.Documents().Save(doc, c.mode, target);
                return 1;  // saved beyond the limit
            } catch (const std::system_error& e) {
                if (std::string(e.what()).rfind("cannot write " + target.string(), 0) != 0)
                    return 2;
            }
            if (doc.File() != file)
                return 3;  // the document took a file that is not its own
            return 0;
        });
        EXPECT_EQ(status, 0);
        if (c.existed) {
            EXPECT_EQ(pagehost_test::readFile(target), "the old file");
            struct stat after {};
            ::stat(target.c_str(), &after);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file is back";
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
        EXPECT_EQ(pagehost_test::readFile(file), document);
        EXPECT_EQ(pagehost_test::entries(dir.Path()),
                  (c.existed ? std::vector<std::string>{"doc.json", "home", "new.json"}
                             : std::vector<std::string>{"doc.json", "home"}));
    }
}

// A plain save keeps its first write: the document as it stands, whole,
// which opens again; the save is reported as failed.
TEST(FailedSaves, APlainSaveWhoseSecondWriteFailsLeavesItsFirstWrite) {
    TempDir dir;
    fs::create_directory(dir.Path() / "home");
    const fs::path file = dir.Path() / "doc.json";
    DocumentBuilder builder;
    builder.Story("Text").Spread(1).TextFrame({36, 36, 300, 200}, 0);
    const Document model = builder.Build();
    // Spelt otherwise than the writer writes it, so the first write shows.
    pagehost_test::writeFile(file, FormatDocument(model) + "\n\n");

    const int status = InChildUnderTheLimit([&] {
        ResponderHost host(dir.Path() / "home");
        OpenDocument& doc = host.Documents().Open(file);
        try {
            host.Documents().Save(doc);
            return 1;
        } catch (const std::system_error&) {
            return 0;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pagehost_test::readFile(file), FormatDocument(model));
    EXPECT_EQ(ReadDocumentFile(file), model);
    EXPECT_EQ(pagehost_test::entries(dir.Path()), (std::vector<std::string>{"doc.json", "home"}));
}

}  // namespace
}  // namespace pagehost
