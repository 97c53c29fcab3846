// What the host opens it can save, and open again: a document whose packet
// stands as another writer wrote it is saved as it is, and with a
// description that a plug-in stored, which has the XMP toolkit write the
// packet its own way (each element on a line of its own, properties as
// elements, every description merged into one). A packet that would not be
// read again once saved so is refused when the document is opened, never
// when it is saved, unless the document has since shrunk below what the
// packet needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "IMetaDataAccess.h"
#include "document/DocumentService.h"
#include "edit/DocumentEdits.h"
#include "edit/EditCommand.h"
#include "format/DocumentReader.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"
#include "unit/host/document/OpenTestDocument.h"
#include "unit/host/format/LongText.h"

namespace pagehost {
namespace {

namespace fs = std::filesystem;
using testing::OpenTestDocuments;

constexpr const char* kOurs = "http://ns.pagelume.invalid/test/";

std::string Packet(const std::string& descriptions) {
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" +
           descriptions + "</rdf:RDF></x:xmpmeta>";
}

// `count` subjects of `length` characters, on one line or each on a line.
std::string Bag(int count, int length, bool lines) {
    std::string items;
    const std::string item = (lines ? "\n     <rdf:li>" : "<rdf:li>") +
                             std::string(static_cast<std::size_t>(length), 'k') + "</rdf:li>";
    for (int i = 0; i < count; ++i)
        items += item;
    return Packet(
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:subject><rdf:Bag>" +
        items + "</rdf:Bag></dc:subject></rdf:Description>");
}

// `count` properties written as attributes, five to a description: the
// toolkit gathers them into one element.
std::string Attributes(int count) {
    std::string descriptions;
    for (int i = 0; i < count; i += 5) {
        descriptions += "<rdf:Description rdf:about=\"\" xmlns:p=\"http://example.com/p/\"";
        for (int j = i; j < i + 5; ++j)
            descriptions += " p:a" + std::to_string(j) + "=\"v\"";
        descriptions += "/>";
    }
    return Packet(descriptions);
}

// A document that holds `packet`, spelt compactly, with `padding` blanks.
std::string DocumentText(const std::string& packet, std::size_t padding = 0) {
    nlohmann::ordered_json doc = {{"format", "pagehost-document/1"},
                                  {"layers", {{{"name", "Layer 1"}}}},
                                  {"spreads", {{{"pages", {{{"width", 612}, {"height", 792}}}}}}},
                                  {"xmp", packet}};
    return "{" + std::string(padding, ' ') + doc.dump().substr(1);
}

TEST(SavedPackets, WhatOpensIsSavedAsItIsOrDescribedAndOpensAgain) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a bag of 20,000 short items", DocumentText(Bag(20000, 1, false))},
        {"a bag of 30,000 short items", DocumentText(Bag(30000, 1, false))},
        {"a bag of 34,000 short items", DocumentText(Bag(34000, 1, false))},
        {"a bag of 37,000 short items", DocumentText(Bag(37000, 1, false))},
        {"a bag of 40,000 short items", DocumentText(Bag(40000, 1, false))},
        {"a bag of 34,000 short items on lines", DocumentText(Bag(34000, 1, true))},
        {"a bag of 37,000 short items on lines", DocumentText(Bag(37000, 1, true))},
        {"6,000 properties as attributes", DocumentText(Attributes(6000))},
        {"12,000 properties as attributes", DocumentText(Attributes(12000))},
        {"a bag of 60,000 short items among 6 MB of blanks",
         DocumentText(Bag(60000, 1, false), 6 << 20)},
    };
    testing::TempDir dir;
    OpenTestDocuments docs;
    auto& documents = DocumentService::Of(docs.host());
    int opened = 0;
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.Path() / "doc.json";
        const fs::path copy = dir.Path() / "copy.json";
        pagehost_test::writeFile(file, c.text);
        OpenDocument* doc = nullptr;
        try {
            doc = &docs.OpenFile(file);
        } catch (const DocumentError& e) {
            EXPECT_EQ(e.Path(), "xmp") << e.what();
            ++refused;
            continue;
        }
        ++opened;
        EXPECT_NO_THROW(documents.Save(*doc, SaveMode::SaveACopy, copy));
        EXPECT_NO_THROW(ReadDocumentFile(copy)) << "saved as it is";
        {
            InterfacePtr<IMetaDataAccess> meta(doc->DocumentRef(), UseDefaultIID());
            PMString prefix("pltest");
            ASSERT_TRUE(meta->RegisterNamespace(kOurs, prefix, prefix));
            ASSERT_TRUE(meta->SetProperty(kOurs, "lumaInfo1",
                                          testing::Long("&lt;Page ID=\"1\"/&gt;\n", 30000), 0));
        }
        EXPECT_NO_THROW(documents.Save(*doc));
        EXPECT_NO_THROW(ReadDocumentFile(file)) << "saved with a description";
        documents.Close(*doc, false);
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0) << "the cases reach past what the host reads";
}

// What the reader found a packet to need holds for the document saved with
// that packet unchanged: a save that has shrunk the document below it is
// refused, though the packet as it stands would still be read there, since
// the file's next save with changed metadata could not be opened again.
TEST(SavedPackets, AnUnchangedPacketIsNotSavedInADocumentSmallerThanItNeeds) {
    // The toolkit writes each of the bag's items on a line of its own: that
    // packet needs a document of about 700 KB, which the links of the first
    // frame make up.
    const std::vector<std::string> links(1000, "/pictures/" + std::string(90, 'p') + ".png");
    DocumentBuilder builder;
    builder.Spread().OnPage(0).ImageFrame({0, 0, 10, 10}, links);
    const ItemId linked = builder.LastId();
    builder.ImageFrame({20, 20, 30, 30}).Xmp(Bag(36000, 1, false));
    testing::TempDir dir;
    const fs::path file = dir.Path() / "doc.json";
    const std::string text = builder.Json();
    pagehost_test::writeFile(file, text);
    OpenTestDocuments docs;
    OpenDocument& doc = docs.OpenFile(file);
    ASSERT_EQ(ApplyEdit(doc, [&](Document& model) { return DeleteItems(model, {linked}); }),
              kSuccess);
    try {
        DocumentService::Of(docs.host()).Save(doc);
        ADD_FAILURE() << "saved";
    } catch (const DocumentError& e) {
        EXPECT_EQ(e.Path(), "xmp") << e.what();
    }
    EXPECT_EQ(pagehost_test::readFile(file), text) << "the old file stays whole";
}

}  // namespace
}  // namespace pagehost
