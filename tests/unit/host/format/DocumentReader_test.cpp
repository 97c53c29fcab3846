/*
 * Tests ParseDocument, which reads JSON text into a Document, and ReadDocumentFile, which reads it
 * from a path and resolves image links, and both report faults as a DocumentError. Field faults
 * are named by the path of the field, as in spreads[1].items[0].bounds, and most cases reach them
 * by changing one field of kValid through a JSON pointer and comparing the message exactly. Other
 * tests feed text that is no JSON object, nesting deep enough to run a recursive reader out of
 * stack, symbolic links and special files, and the last part loads a fixture with every item kind.
 */
#include "format/DocumentReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/SpecialFile.h"
#include "testing/TestHost.h"
#include "unit/host/FileHelpers.h"

namespace pagehost {
namespace {

using json = nlohmann::ordered_json;
using pagehost::testing::TempDir;

// A small valid document that the table below breaks one field at a time.
const char* const kValid = R"({
  "format": "pagehost-document/1",
  "layers": [ { "name": "Layer 1" }, { "name": "Layer 2" } ],
  "stories": [
    { "text": "Hello \ud834\udd1e world" },
    { "text": "ab\ufffccd",
      "inlines": [ { "id": 7, "anchor": 2,
                     "item": { "id": 8, "type": "image", "bounds": [0, 0, 1, 1] } } ] }
  ],
  "masterSpreads": [
    { "name": "A-Master", "pages": [ { "width": 612, "height": 792 } ] }
  ],
  "spreads": [
    { "pages": [ { "width": 612, "height": 792, "master": "A-Master" } ],
      "items": [
        { "id": 1, "type": "text", "page": 0, "bounds": [0, 0, 100, 100], "story": 0 }
      ] },
    { "pages": [ { "width": 612, "height": 792 }, { "width": 612, "height": 792 } ],
      "items": [
        { "id": 2, "type": "image", "page": 1, "bounds": [0, 0, 10, 10], "links": ["/tmp/a.png"] },
        { "id": 3, "type": "group", "items": [ { "id": 4, "type": "image", "bounds": [0, 0, 5, 5] } ] },
        { "id": 5, "type": "guide", "orientation": "horizontal", "position": 10 },
        { "id": 6, "type": "text", "bounds": [0, 0, 10, 10], "story": 1, "span": 2 }
      ] }
  ]
})";

TEST(DocumentReader, ReadsTheValidBase) {
    // kValid must parse with no error thrown; its counts and story length are the base the fault
    // table departs from.
    const Document document = ParseDocument(kValid);
    EXPECT_EQ(document.layers.size(), 2u);
    EXPECT_EQ(document.spreads.size(), 2u);
    EXPECT_EQ(document.stories[0].Length(), 15);  // 12 units, a pair, the final return
}

// Each case changes (or, with a null value, removes) one field of the valid
// document and names the message that reading must give.
TEST(DocumentReader, NamesTheFirstFaultByItsPath) {
    // Each case names a JSON pointer into kValid, the new value as JSON text, or null to remove
    // the field, and the exact message. Span cases count UTF-16 units: in story 0, "Hello " is six
    // units, so a span of 7 from 0 stops between the two units of the pair that follows, and the
    // 15-unit story refuses 16. Story 1, "ab", the anchor, "cd" and the final return, is 6 long,
    // so a span of 7 runs past it.
    static const struct {
        const char* pointer;
        const char* value;
        // Compared whole, so the path prefix and the wording both count.
        const char* message;
    } cases[] = {
        {"/format", R"("pagehost-document/2")", R"(format: expected "pagehost-document/1")"},
        {"/format", nullptr, "format: missing"},
        {"/colour", "1", "colour: unknown field"},
        {"/spreads", "{}", "spreads: expected an array"},
        {"/spreads/0", "[]", "spreads[0]: expected an object"},
        {"/layers", "[]", "layers: expected at least one layer"},
        {"/layers/1/name", R"("Layer 1")", R"(layers[1].name: "Layer 1" already names layers[0])"},
        {"/layers/1/visible", "1", "layers[1].visible: expected true or false"},
        {"/stories/0/text", "5", "stories[0].text: expected a string"},
        {"/stories/0/pointSize", "0", "stories[0].pointSize: expected a number from 0.1 to 1296"},
        {"/stories/1/inlines/0/anchor", "1",
         "stories[1].inlines[0].anchor: expected the index of an anchor character (U+FFFC) in "
         "the text"},
        {"/stories/1/inlines/0/anchor", "5",
         "stories[1].inlines[0].anchor: expected the index of an anchor character (U+FFFC) in "
         "the text"},
        {"/stories/1/inlines/0/item/type", R"("group")",
         R"(stories[1].inlines[0].item.type: expected "image" or "text": an inline frame holds an image or a text frame)"},
        {"/stories/1/inlines/0/item/id", "7",
         "stories[1].inlines[0].item.id: 7 is already the id of stories[1].inlines[0]"},
        {"/stories/1/inlines/0/item/layer", "0", "stories[1].inlines[0].item.layer: unknown field"},
        {"/masterSpreads/0/name", R"("")", "masterSpreads[0].name: expected a non-empty string"},
        {"/masterSpreads/0/pages/0/master", R"("A-Master")",
         "masterSpreads[0].pages[0].master: unknown field"},
        {"/spreads/0/pages", "[]", "spreads[0].pages: expected at least one page"},
        {"/spreads/0/pages/0/width", "0",
         "spreads[0].pages[0].width: expected a number from 1 to 15552"},
        {"/spreads/0/pages/0/height", "true", "spreads[0].pages[0].height: expected a number"},
        {"/spreads/0/pages/0/master", R"("B-Master")",
         R"(spreads[0].pages[0].master: no master spread is named "B-Master")"},
        {"/spreads/0/items/0/story", nullptr, "spreads[0].items[0].story: missing"},
        {"/spreads/0/items/0/story", "2",
         "spreads[0].items[0].story: expected the index of a story (0 to 1)"},
        {"/spreads/0/items/0/story", "-1",
         "spreads[0].items[0].story: expected the index of a story (0 to 1)"},
        {"/spreads/0/items/0/story", "0.5",
         "spreads[0].items[0].story: expected the index of a story (0 to 1)"},
        {"/spreads/0/items/0/id", "4294967296",
         "spreads[0].items[0].id: expected an integer from 1 to 2147483647"},
        {"/spreads/0/items/0/id", "1e30", "spreads[0].items[0].id: expected an integer"},
        {"/spreads/0/items/0/id", "0",
         "spreads[0].items[0].id: expected an integer from 1 to 2147483647"},
        {"/spreads/0/items/0/columns", "0",
         "spreads[0].items[0].columns: expected an integer from 1 to 40"},
        {"/spreads/0/items/0/outOfDate", R"("yes")",
         "spreads[0].items[0].outOfDate: expected true or false"},
        {"/spreads/0/items/0/span", "7",
         "spreads[0].items[0].span: a span of 7 from 0 ends inside a surrogate pair"},
        {"/spreads/0/items/0/span", "16",
         "spreads[0].items[0].span: a span of 16 from 0 runs past the story's end (15)"},
        {"/spreads/1/items/0/bounds", "[0, 0, 10]",
         "spreads[1].items[0].bounds: expected 4 numbers"},
        {"/spreads/1/items/0/bounds", R"([0, 0, "10", 10])",
         "spreads[1].items[0].bounds: expected 4 numbers"},
        {"/spreads/1/items/0/bounds", "[10, 0, 0, 10]",
         "spreads[1].items[0].bounds: expected left, top, right, bottom with left <= right and "
         "top <= bottom"},
        {"/spreads/1/items/0/bounds", "[0, 0, 1e300, 10]",
         "spreads[1].items[0].bounds[2]: expected a number from -100000000 to 100000000"},
        {"/spreads/1/items/0/bounds", nullptr, "spreads[1].items[0].bounds: missing"},
        {"/spreads/1/items/0/rotation", "400",
         "spreads[1].items[0].rotation: expected a number from -360 to 360"},
        {"/spreads/1/items/0/type", R"("circle")",
         R"(spreads[1].items[0].type: unknown item type "circle")"},
        {"/spreads/1/items/0/type", "3", "spreads[1].items[0].type: expected a string"},
        {"/spreads/1/items/0/kind", R"("tiff")",
         R"(spreads[1].items[0].kind: unknown image kind "tiff")"},
        {"/spreads/1/items/0/id", "1",
         "spreads[1].items[0].id: 1 is already the id of spreads[0].items[0]"},
        {"/spreads/1/items/3/id", "8",
         "spreads[1].items[3].id: 8 is already the id of stories[1].inlines[0].item"},
        {"/spreads/1/items/0/page", "2",
         "spreads[1].items[0].page: expected the index of a page of this spread (0 to 1)"},
        {"/spreads/1/items/0/layer", "2",
         "spreads[1].items[0].layer: expected the index of a layer (0 to 1)"},
        {"/spreads/1/items/0/links", R"("/tmp/a.png")",
         "spreads[1].items[0].links: expected an array"},
        {"/spreads/1/items/0/links/0", R"("relative.png")",
         "spreads[1].items[0].links[0]: expected a full path"},
        {"/spreads/1/items/0/links/0", R"("")",
         "spreads[1].items[0].links[0]: expected a file path"},
        {"/spreads/1/items/0/links/0", R"("/tmp/a\u0000b.png")",
         "spreads[1].items[0].links[0]: expected a file path"},
        {"/spreads/1/items/0/story", "0", "spreads[1].items[0].story: unknown field"},
        {"/spreads/1/items/1/items", "[]", "spreads[1].items[1].items: expected at least one item"},
        {"/spreads/1/items/1/bounds", "[0, 0, 1, 1]", "spreads[1].items[1].bounds: unknown field"},
        {"/spreads/1/items/1/items/0/layer", "0",
         "spreads[1].items[1].items[0].layer: unknown field"},
        {"/spreads/1/items/1/items/0",
         R"({"id": 9, "type": "guide", "orientation": "vertical", "position": 1})",
         "spreads[1].items[1].items[0].type: a group cannot hold a guide"},
        {"/spreads/1/items/2/orientation", R"("diagonal")",
         R"(spreads[1].items[2].orientation: expected "horizontal" or "vertical")"},
        {"/spreads/1/items/2/rotation", "5", "spreads[1].items[2].rotation: unknown field"},
        {"/spreads/1/items/3/thread", "1",
         "spreads[1].items[3].thread: position 1 does not fit a thread of 1 frame"},
        {"/spreads/1/items/3/story", "0",
         "spreads[1].items[3].thread: position 0 is already taken by spreads[0].items[0]"},
        {"/spreads/1/items/3/span", "7",
         "spreads[1].items[3].span: a span of 7 from 0 runs past the story's end (6)"},
        {"/xmp", "3", "xmp: expected a string"},
        {"/xmp", R"("<x:xmpmeta")", "xmp: expected an XMP packet that the XMP toolkit can parse"},
    };
    // Among the cases, moving spreads[1].items[3] onto story 0 gives that story a second frame
    // with no thread field; both then stand at position 0, and the message names the one read
    // first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy per case keeps earlier changes out, so each message comes from one change
        // alone.
        json document = json::parse(kValid);
        const json::json_pointer pointer(c.pointer);
        if (c.value == nullptr) {
            // parent_pointer and back split a pointer such as /format into the root and the key
            // "format", so erase removes that key from its parent object.
            document[pointer.parent_pointer()].erase(pointer.back());
        } else {
            // operator[] with a pointer creates the path when it is absent, which is how unknown
            // fields such as /colour and optional ones such as /xmp get added.
            document[pointer] = json::parse(c.value);
        }
        try {
            // The document is written back to text because ParseDocument reads text; reaching the
            // next line means it was accepted.
            ParseDocument(document.dump());
            ADD_FAILURE() << "read without error";
        } catch (const DocumentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(DocumentReader, ChecksThreadSpansInThreadOrder) {
    // Frames listed out of thread order: the frame at position 0 (second in
    // the file) starts the story, so the first-listed frame starts at 4.
    const std::string text = R"({
      "format": "pagehost-document/1",
      "layers": [ { "name": "L" } ],
      "stories": [ { "text": "abcdefgh" } ],
      "spreads": [ { "pages": [ { "width": 100, "height": 100 } ], "items": [
        { "id": 1, "type": "text", "bounds": [0, 0, 1, 1], "story": 0, "thread": 1, "span": SPAN },
        { "id": 2, "type": "text", "bounds": [0, 0, 1, 1], "story": 0, "thread": 0, "span": 4 }
      ] } ]
    })";
    // Puts the span of the first-listed frame in place of the SPAN placeholder, so one template
    // serves both runs.
    auto with = [&](const char* span) {
        std::string out = text;
        out.replace(out.find("SPAN"), 4, span);
        return out;
    };
    EXPECT_NO_THROW(ParseDocument(with("5")));  // 4 + 5 = 9, the whole story
    try {
        ParseDocument(with("6"));
        ADD_FAILURE() << "read without error";
    } catch (const DocumentError& e) {
        // The story is eight letters and the final return, 9 units; the frame at position 0 covers
        // 4, so a span of 6 from 4 would end at 10.
        EXPECT_STREQ(e.what(),
                     "spreads[0].items[0].span: a span of 6 from 4 runs past the story's "
                     "end (9)");
    }
}

TEST(DocumentReader, RefusesTextThatIsNoDocumentWithoutCrashing) {
    static const struct {
        const char* name;
        std::string text;
        const char* message;  // exact, or the start of the message when it ends in "..."
    } cases[] = {
        {"empty", "", "the document is empty"},
        {"blank", " \n\t ", "the document is empty"},
        {"cut short", "{\"format\": ", "not a JSON document: parse error at line 1, column 12..."},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a JSON document: ..."},
        {"bad UTF-8", "{\"format\": \"\xff\"}", "not a JSON document: ..."},
        {"number overflow", "{\"format\": 1e400}", "not a JSON document: number overflow..."},
        {"lone surrogate", R"({"format": "\ud800"})", "not a JSON document: ..."},
        {"array at the top", "[]", "expected a JSON object at the top level"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'),
         "expected a JSON object at the top level"},
        {"repeated field", R"({"format": "pagehost-document/1", "format": "x"})",
         "format: the field appears twice"},
        {"repeated nested field", R"({"layers": [{"name": "a"}, {"name": "b", "name": "c"}]})",
         "layers[1].name: the field appears twice"},
        // (Under fields whose values parsing leaves to the reader: an unknown
        // field would be refused at its key, before the repetition.)
        {"repeated field after arrays",
         R"({"format": [[1, 2], {"x": 1}, 3], "xmp": {"c": [0, {"d": 1, "d": 2}]}})",
         "xmp.c[1].d: the field appears twice"},
    };
    // Among the inputs, 100000 nested arrays must be refused with the top-level message rather
    // than by running out of stack.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseDocument(c.text);
            ADD_FAILURE() << "read without error";
        } catch (const DocumentError& e) {
            std::string expected = c.message;
            std::string actual = e.what();
            // A message ending in "..." is a prefix: it is cut to the part before the dots, and
            // the actual message to the same length, so the parser's detail after the prefix may
            // vary.
            if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
                expected.resize(expected.size() - 3);
                // substr keeps a shorter actual message whole, so it then fails the comparison.
                actual = actual.substr(0, expected.size());
            }
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(DocumentReader, RefusesGroupsNestedTooDeeply) {
    // The innermost item is an image with id 1000; 40 groups with ids 100 to 139 wrap it, so no id
    // repeats one of kValid's 1 to 8 and only the depth is at fault.
    json item = {{"id", 1000}, {"type", "image"}, {"bounds", {0, 0, 1, 1}}};
    for (int depth = 0; depth < 40; ++depth) {
        item = json{{"id", depth + 100}, {"type", "group"}, {"items", json::array({item})}};
    }
    json document = json::parse(kValid);
    // The nest goes on the first spread as one more top-level item.
    document["spreads"][0]["items"].push_back(item);
    try {
        ParseDocument(document.dump());
        ADD_FAILURE() << "read without error";
    } catch (const DocumentError& e) {
        // Matched as a substring, since the path that comes before the wording is not pinned here.
        EXPECT_NE(std::string(e.what()).find("groups nest deeper than 32 levels"),
                  std::string::npos)
            << e.what();
    }
}

// The toolkit would read a packet nested this deep recursively, and run
// the stack out. The story makes the file large enough that the packet's
// memory is no fault.
TEST(DocumentReader, RefusesAPacketNestedTooDeeplyWithoutCrashing) {
    // One hundred thousand nested v:a elements, far past the 512 levels the reader allows.
    std::string body;
    for (int i = 0; i < 100000; ++i)
        body += "<v:a>";
    for (int i = 0; i < 100000; ++i)
        body += "</v:a>";
    json document = json::parse(kValid);
    // 12u << 20 is 12,582,912 characters, against about 1.1 million in the packet's 100000 opening
    // and 100000 closing tags.
    document["stories"][0]["text"] = std::string(12u << 20, 't');
    // The nested elements sit inside an rdf:Description of an otherwise ordinary packet, so the
    // depth is the one thing the reader can refuse it for.
    document["xmp"] =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
        "rdf:about=\"\" xmlns:v=\"http://example.com/v/\">" +
        body + "</rdf:Description></rdf:RDF></x:xmpmeta>";
    try {
        ParseDocument(document.dump());
        ADD_FAILURE() << "read without error";
    } catch (const DocumentError& e) {
        // The depth limit is reported under the xmp field with its own wording, not as a packet
        // the toolkit cannot parse.
        EXPECT_STREQ(e.what(), "xmp: the XMP packet nests elements deeper than 512 levels");
    }
}

TEST(DocumentReader, SharesTheGroupsLayerAndPageWithItsChildren) {
    json document = json::parse(kValid);
    // Layer and page are set on the group only; a child cannot carry its own layer (the table
    // refuses it as an unknown field), so the values read onto it must come from the group.
    document["spreads"][1]["items"][1]["layer"] = 1;
    document["spreads"][1]["items"][1]["page"] = 1;
    const Document read = ParseDocument(document.dump());
    const PageItem& child = read.spreads[1].items[1].children[0];
    EXPECT_EQ(child.layer, 1);
    EXPECT_EQ(child.page, 1);
}

TEST(DocumentReader, ReadsFilesAndTakesRelativeLinksFromTheirFolder) {
    TempDir dir;
    json document = json::parse(kValid);
    document["spreads"][1]["items"][0]["links"] = {"pictures/../a.png", "/abs/b.png"};
    pagehost_test::writeFile(dir.Path() / "doc.json", document.dump());

    const Document read = ReadDocumentFile(dir.Path() / "doc.json");
    const auto& links = read.spreads[1].items[0].image.links;
    ASSERT_EQ(links.size(), 2u);
    // The relative link is taken from the document's folder and normalised: pictures/../a.png
    // becomes a.png beside doc.json, while the absolute one is kept as written.
    EXPECT_EQ(links[0], (dir.Path() / "a.png").string());
    EXPECT_EQ(links[1], "/abs/b.png");
}

// A document reached through symbolic links is the file they name, read
// and saved there: its relative links are taken from that file's folder,
// never from the folder of a link.
TEST(DocumentReader, TakesRelativeLinksFromTheFolderOfTheFileALinkNames) {
    TempDir dir;
    json document = json::parse(kValid);
    document["spreads"][1]["items"][0]["links"] = {"a.png", "pictures/b.png", "../c.png"};
    std::filesystem::create_directories(dir.Path() / "real");
    std::filesystem::create_directories(dir.Path() / "links" / "deeper");
    pagehost_test::writeFile(dir.Path() / "real" / "doc.json", document.dump());
    // A relative link target, resolved from links/, names real/doc.json.
    std::filesystem::create_symlink("../real/doc.json", dir.Path() / "links" / "rel.json");
    std::filesystem::create_symlink(dir.Path() / "real" / "doc.json",
                                    dir.Path() / "links" / "abs.json");
    // chain.json points at links/rel.json, so reading it follows two links to the same file.
    std::filesystem::create_symlink("../rel.json", dir.Path() / "links" / "deeper" / "chain.json");

    // All four names must give the same links, from real/: ../c.png climbs out of real to the
    // temporary folder itself.
    const std::vector<std::string> expected = {
        (dir.Path() / "real" / "a.png").string(),
        (dir.Path() / "real" / "pictures" / "b.png").string(), (dir.Path() / "c.png").string()};
    for (const char* name :
         {"real/doc.json", "links/rel.json", "links/abs.json", "links/deeper/chain.json"}) {
        SCOPED_TRACE(name);
        const Document read = ReadDocumentFile(dir.Path() / name);
        EXPECT_EQ(read.spreads[1].items[0].image.links, expected);
    }
}

TEST(DocumentReader, ReportsFilesItCannotRead) {
    TempDir dir;
    static const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"missing.json", "no such file"},
        {".", "not a regular file"},
        {"pipe.json", "not a regular file"},  // never opened: it would wait for a writer
    };
    // mkfifo makes a named pipe; reading must refuse it by name, since opening it would block
    // until a writer came.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.json").c_str(), 0644), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadDocumentFile(dir.Path() / c.name);
            ADD_FAILURE() << "read without error";
        } catch (const DocumentError& e) {
            // For these faults Path() is empty and the file's name is part of the message, as the
            // special-file test below checks in full.
            EXPECT_EQ(e.Path(), "");
            // Only the reason is matched, as the message also carries the full temporary path.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A name that stands for no regular file is refused by its name, before it
// is opened: opening a pipe would let a writer waiting on it go on, and a
// socket does not open at all (the fault would then be told otherwise).
TEST(DocumentReader, RefusesASpecialFileWithoutOpeningIt) {
    // Each kind of special file gets its own folder and is made at the name doc.json.
    for (const auto kind : pagelume::test::AllSpecialKinds()) {
        TempDir dir;
        const std::filesystem::path file = dir.Path() / "doc.json";
        const pagelume::test::SpecialFile special(kind, file);
        SCOPED_TRACE(special.Name());
        try {
            ReadDocumentFile(file);
            ADD_FAILURE() << "read without error";
        } catch (const DocumentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot read " + file.string() + ": not a regular file");
        }
        // Reading must leave the special file unopened and as it was made.
        EXPECT_FALSE(special.Opened()) << "the pipe was opened";
        EXPECT_TRUE(special.AsMade());
    }
}

}  // namespace
}  // namespace pagehost

namespace pagehost {
namespace {

// The fixtures folder comes from PAGELUME_FIXTURES, set outside this file.
const std::filesystem::path kFixtures(PAGELUME_FIXTURES);

// Finds an item by id among one list's top-level entries, not inside groups, and throws when none
// matches so the test fails rather than reading past the list.
const PageItem& itemWithId(const std::vector<PageItem>& items, ItemId id) {
    for (const PageItem& item : items) {
        if (item.id == id) {
            return item;
        }
    }
    throw std::runtime_error("no item " + std::to_string(id));
}

TEST(DocumentReader, LoadsTheFixtureWithEveryKindOfItem) {
    // Loading by path also resolves the fixture's links against the fixtures folder.
    const Document doc = ReadDocumentFile(kFixtures / "every_kind.json");

    ASSERT_EQ(doc.layers.size(), 3u);
    EXPECT_FALSE(doc.layers[2].visible);
    ASSERT_EQ(doc.spreads.size(), 2u);
    EXPECT_EQ(doc.spreads[0].pages.size(), 1u);
    EXPECT_EQ(doc.spreads[1].pages.size(), 2u);
    // PageList gives spread and page index pairs in document order, across both spreads.
    EXPECT_EQ(doc.PageList(), (std::vector<PageRef>{{0, 0}, {1, 0}, {1, 1}}));
    ASSERT_EQ(doc.masterSpreads.size(), 1u);
    EXPECT_EQ(doc.masterSpreads[0].name, "A-Master");
    EXPECT_EQ(doc.spreads[1].pages[1].master, "A-Master");

    // The thread: a fixed first frame, then a composed one, out of date.
    const PageItem& first = itemWithId(doc.spreads[0].items, 3);
    const PageItem& second = itemWithId(doc.spreads[1].items, 10);
    EXPECT_EQ(first.text.span, 16);
    EXPECT_EQ(second.text.thread, 1);
    EXPECT_FALSE(second.text.span.has_value());
    EXPECT_TRUE(second.text.outOfDate);
    EXPECT_EQ(second.text.columns, 2);

    // The overset story shows 20 of its characters.
    EXPECT_LT(*itemWithId(doc.spreads[1].items, 11).text.span, doc.stories[1].Length());

    // A character outside the BMP is two units, and the inline sits on its
    // anchor character.
    const Story& clef = doc.stories[2];
    // Units 5 and 6 of story 2 together make one character outside the BMP, so a UTF-16 index
    // counts it twice.
    EXPECT_EQ(clef.text.substr(5, 2), u"\U0001D11E");
    ASSERT_EQ(clef.inlines.size(), 1u);
    EXPECT_EQ(clef.text[clef.inlines[0].anchor], kAnchorCharacter);
    // An inline item has no layer of its own and reads as kNoLayer, which matches the table
    // refusing item.layer on inlines.
    EXPECT_EQ(clef.inlines[0].item.layer, kNoLayer);

    // Links are full paths beside the fixture; an image may have none.
    const PageItem& photo = itemWithId(doc.spreads[0].items, 4);
    ASSERT_EQ(photo.image.links.size(), 1u);
    // The link is compared after lexically_normal, so the reader must hand it out as a full path
    // without "." or ".." steps.
    EXPECT_EQ(photo.image.links[0],
              (kFixtures / "every_kind-photo.jpg").lexically_normal().string());
    EXPECT_TRUE(std::filesystem::exists(photo.image.links[0]));
    EXPECT_TRUE(itemWithId(doc.spreads[0].items, 5).image.links.empty());

    // Ids of items on the second spread, each with the image kind it must be read as.
    static const struct {
        ItemId id;
        ImageKind kind;
    } kinds[] = {{12, ImageKind::Pdf},  {13, ImageKind::Eps}, {14, ImageKind::Dcs},
                 {15, ImageKind::Pict}, {16, ImageKind::Wmf}, {20, ImageKind::Image}};
    for (const auto& k : kinds) {
        EXPECT_EQ(itemWithId(doc.spreads[1].items, k.id).image.kind, k.kind) << k.id;
    }

    // Group 17 holds an image with two links and a text frame.
    const PageItem& group = itemWithId(doc.spreads[1].items, 17);
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0].image.links.size(), 2u);
    EXPECT_EQ(group.children[1].type, ItemType::TextFrame);

    EXPECT_EQ(itemWithId(doc.spreads[0].items, 8).page, kNoPage);
    EXPECT_EQ(itemWithId(doc.spreads[0].items, 6).rotation, 30);
    EXPECT_EQ(itemWithId(doc.spreads[0].items, 9).type, ItemType::Guide);
    // The packet's text is kept as read, so a phrase in it can be found.
    EXPECT_NE(doc.xmp.find("Every kind"), std::string::npos);
}

}  // namespace
}  // namespace pagehost
