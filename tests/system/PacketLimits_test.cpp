// `pagehost` with documents whose XMP packet is at the edge of what it
// reads, as another writer spelt it: what opens, `save` with the plug-in
// writes (the toolkit then lays the packet out its own way, beside the
// description) and opens again; what could not be opened again once saved
// is refused at the opening, with one line.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "testing/TestHost.h"

using pagelume::test::RunPagehost;
using pagelume::test::WriteFile;

namespace {

const std::string kPlugin = std::string(PAGELUME_PLUGIN_DIR) + "/libPagelume6.so";

// A page and a bag of `count` one-letter subjects on one line.
std::string DocumentWithBag(int count) {
    std::string items;
    for (int i = 0; i < count; ++i)
        items += "<rdf:li>k</rdf:li>";
    const std::string packet =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:subject><rdf:Bag>" +
        items + "</rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>";
    const nlohmann::ordered_json doc = {
        {"format", "pagehost-document/1"},
        {"layers", {{{"name", "Layer 1"}}}},
        {"spreads", {{{"pages", {{{"width", 612}, {"height", 792}}}}}}},
        {"xmp", packet}};
    return doc.dump();
}

TEST(PacketLimits, ADocumentThatOpensIsSavedWithItsDescriptionAndOpensAgain) {
    pagehost::testing::TempDir home;
    int opened = 0;
    int refused = 0;
    for (int count : {30000, 34000, 40000}) {
        SCOPED_TRACE(count);
        const std::string doc = (home.Path() / ("bag" + std::to_string(count) + ".json")).string();
        WriteFile(doc, DocumentWithBag(count));
        const auto read = RunPagehost(home.Path().string(), {"xmp", doc});
        if (read.status != 0) {
            ++refused;
            EXPECT_EQ(read.status, 1);
            EXPECT_EQ(read.err.rfind("pagehost: " + doc + ": xmp: the XMP packet would take", 0),
                      0u)
                << read.err;
            EXPECT_EQ(read.err.find('\n'), read.err.size() - 1) << "one line";
            continue;
        }
        ++opened;
        const auto saved = RunPagehost(home.Path().string(), {"--plugin", kPlugin, "save", doc});
        EXPECT_EQ(saved.status, 0) << saved.err;
        const auto described = RunPagehost(home.Path().string(), {"describe", doc});
        EXPECT_EQ(described.status, 0) << described.err;
        const auto again = RunPagehost(home.Path().string(), {"--plugin", kPlugin, "save", doc});
        EXPECT_EQ(again.status, 0) << again.err;
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0) << "the cases reach past what the host reads";
}

}  // namespace
