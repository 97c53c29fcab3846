/*
 * Checks how an image item reads its GUID from the XMP packet of a placed file and writes it as a
 * QEX5_Layout_GUID line. Files are written as JPEG, TIFF, PNG or PDF with packets built by the
 * XmpFixtures helpers. Lookup then calls get_guid_string and checks that the toolkit's
 * initialisation count and the collector's static XMP state come back unchanged. The cases cover
 * three property forms and which one wins, values that are not plain text, files with no readable
 * packet, paths with no UTF-8 form, and re-reading a changed file. Every line produced must also
 * parse under a namespace-aware XML reader.
 */
#include <expat.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "model/QEX5PRVImageItem.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "unit/model/XmpFixtures.h"

namespace {

using namespace xmpfixtures;

// The line the lookup returns; Line("") is what a file without a usable GUID gives.
std::string Line(const std::string& guid) {
    return "<QEX5_Layout_GUID>" + guid + "</QEX5_Layout_GUID>\n";
}

const std::string kNoGuid = Line("");

// Whether `xml` is well-formed for a namespace-aware reader (expat with
// namespace processing, which refuses undeclared prefixes); "" when it is,
// else expat's reason.
std::string NamespaceAwareError(const std::string& xml) {
    // Creating the parser with a namespace separator turns namespace processing on, so an element
    // with an undeclared prefix such as rdf: fails to parse.
    XML_Parser parser = XML_ParserCreateNS("UTF-8", ' ');
    std::string error;
    // The final flag is 1, so text that leaves an element open also counts as an error.
    if (XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR)
        error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return error;
}

// A fixture on XmpToolkitTest, which already holds the toolkit initialised. fDir gives each test
// its own temporary directory.
class ImageGuid : public XmpToolkitTest {
protected:
    // The GUID line of an image placed from `path`; checks that the lookup
    // leaves the toolkit's count and the collector's statics as it found them.
    std::string Lookup(const PMString& path) {
        // The toolkit is expected to be initialised already. The count is compared after the
        // lookup so a lookup that initialises or shuts down the toolkit is caught.
        const int before = ToolkitInitCount();
        EXPECT_GE(before, 1);
        QEX5PRVImageItem item;
        item.m_path = path;
        const PMString line = item.get_guid_string();
        EXPECT_EQ(ToolkitInitCount(), before) << "the toolkit's initialisation count changed";
        // The collector's statics must be cleared both before and after, so a lookup may not leave
        // XMP objects behind.
        EXPECT_FALSE(QEX5PRVPageItemCollector::m_xmp_init);
        EXPECT_EQ(QEX5PRVPageItemCollector::m_xmp_meta, nullptr);
        EXPECT_EQ(QEX5PRVPageItemCollector::m_xmp_file, nullptr);
        return line.GetPlatformString();
    }
    std::string Lookup(const std::string& path) { return Lookup(PMString(path.c_str())); }

    TempDir fDir;
};

// Form 1 is the element property; it wins over forms 2 and 3 wherever it is written in the packet.
const char kForm1[] = "<QEX5_Layout_Tag:guid>G-1</QEX5_Layout_Tag:guid>";
// Form 2 wins over form 3 only.
const char kForm2[] = "<mtQEX5:metatag.guid>G-2</mtQEX5:metatag.guid>";
// The attribute form, as the text of another property.
const char kForm3[] = "<mtQEX5:note>mtQEX5:metatag.guid=\"G-3\" and more</mtQEX5:note>";
// Empty forms 1 and 2 do not stop the search; it falls through to the next form.
const char kEmpty1[] = "<QEX5_Layout_Tag:guid></QEX5_Layout_Tag:guid>";
const char kEmpty2[] = "<mtQEX5:metatag.guid></mtQEX5:metatag.guid>";

// GUID properties that a file stores as something else than simple text.
const char kArray1[] =
    "<QEX5_Layout_Tag:guid><rdf:Bag><rdf:li>A</rdf:li><rdf:li>B</rdf:li></rdf:Bag>"
    "</QEX5_Layout_Tag:guid>";
// A language alternative, which also counts as no GUID.
const char kAlt1[] =
    "<QEX5_Layout_Tag:guid><rdf:Alt><rdf:li xml:lang='x-default'>Z</rdf:li></rdf:Alt>"
    "</QEX5_Layout_Tag:guid>";
// An array of structures under form 2.
const char kStructs2[] =
    "<mtQEX5:metatag.guid><rdf:Seq><rdf:li rdf:parseType='Resource'><mtQEX5:id>S</mtQEX5:id>"
    "</rdf:li></rdf:Seq></mtQEX5:metatag.guid>";
// Form 1 nested as a field of a structure, holding an array.
const char kStruct1[] =
    "<mtQEX5:info rdf:parseType='Resource'><QEX5_Layout_Tag:guid><rdf:Bag><rdf:li>F</rdf:li>"
    "</rdf:Bag></QEX5_Layout_Tag:guid></mtQEX5:info>";

// Each of the 18 cases is written into each of the three formats. With `n` counting up, the file
// names run image1 to image54, so no case reads another's file.
TEST_F(ImageGuid, FindsTheFormsInTheirOrderInJpegTiffAndPng) {
    static const struct {
        const char* name;
        std::string properties;
        std::string attributes;
        std::string guid;
    } cases[] = {
        {"form 1", kForm1, "", "G-1"},
        {"form 2", kForm2, "", "G-2"},
        {"form 3", kForm3, "", "G-3"},
        {"form 1 wins over forms 2 and 3 written before it", std::string(kForm3) + kForm2 + kForm1,
         "", "G-1"},
        {"form 2 wins over form 3 written before it", std::string(kForm3) + kForm2, "", "G-2"},
        {"an empty form 1 falls through to form 2", std::string(kEmpty1) + kForm2, "", "G-2"},
        {"empty forms 1 and 2 fall through to form 3", std::string(kEmpty1) + kEmpty2 + kForm3, "",
         "G-3"},
        {"blanks around the GUID stay", "<QEX5_Layout_Tag:guid>  7A3F 0C  </QEX5_Layout_Tag:guid>",
         "", "  7A3F 0C  "},
        {"entities of the packet stay entities",
         "<QEX5_Layout_Tag:guid>A&amp;B&lt;C&gt;</QEX5_Layout_Tag:guid>", "", "A&amp;B&lt;C&gt;"},
        {"non-ASCII text",
         "<QEX5_Layout_Tag:guid>Gr\xC3\xB6\xC3\x9F"
         "e</QEX5_Layout_Tag:guid>",
         "",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"an attribute in the file comes out as form 2", "", " mtQEX5:metatag.guid='G-A'", "G-A"},
        {"a packet without a GUID", "<mtQEX5:note>nothing here</mtQEX5:note>", "", ""},
        // Values that are no plain text count as none, and the search goes on.
        {"an array GUID", kArray1, "", ""},
        {"an array form 1 falls through to form 2", std::string(kArray1) + kForm2, "", "G-2"},
        {"a language alternative", kAlt1, "", ""},
        {"an array of structures", kStructs2, "", ""},
        {"a structure whose field is an array", kStruct1, "", ""},
        {"an attribute form that runs into markup",
         "<mtQEX5:note>mtQEX5:metatag.guid=\"G</mtQEX5:note>", "", ""},
    };
    static const struct {
        const char* extension;
        // Writes an empty image of its format at the given path, for PutXmp to add a packet to.
        void (*write)(const std::string&);
    } formats[] = {{"jpg", WriteJpeg}, {"tif", WriteTiff}, {"png", WritePng}};

    int n = 0;
    for (const auto& format : formats) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(format.extension) + ": " + c.name);
            const std::string path =
                fDir.Path("image" + std::to_string(++n) + "." + format.extension);
            format.write(path);
            // Packet places `properties` as child elements and `attributes` on the description,
            // which is how the attribute case stores form 2.
            PutXmp(path, Packet(c.properties, c.attributes));
            // The bytes are read before the lookup, so the check after it proves the lookup only
            // reads the file.
            const std::string bytes = ReadBytes(path);
            const std::string line = Lookup(path);
            EXPECT_EQ(line, Line(c.guid));
            // The GUID goes into the line as the packet holds it, so entities stay escaped and the
            // line still parses.
            EXPECT_EQ(NamespaceAwareError(line), "") << line;
            EXPECT_EQ(ReadBytes(path), bytes) << "the placed file was changed";
        }
    }
}

// The whole Image element of a file whose GUID is an array: before, the
// array's rdf: markup made it unreadable to a namespace-aware reader.
TEST_F(ImageGuid, TheImageElementStaysWellFormedWithNamespaces) {
    // An array form 1 and an array-of-structures form 2 both count as no GUID, so the element
    // holds the empty GUID line.
    const std::string path = fDir.Path("array.jpg");
    WriteJpeg(path);
    PutXmp(path, Packet(std::string(kArray1) + kStructs2));
    QEX5PRVImageItem item;
    item.m_name = PMString("array.jpg");
    item.m_path = PMString(path.c_str());
    const std::string xml = item.get_xml_string().GetPlatformString();
    EXPECT_NE(xml.find(kNoGuid), std::string::npos) << xml;
    // The Images wrapper gives the element a root, as in the page XML, before the namespace-aware
    // parse.
    EXPECT_EQ(NamespaceAwareError("<Images>" + xml + "</Images>"), "") << xml;
}

// Form 1 wins in a PDF's uncompressed metadata stream too, even though form 2 comes first.
TEST_F(ImageGuid, ReadsTheUncompressedPacketOfAPdf) {
    const std::string path = fDir.Path("placed.pdf");
    WriteBytes(path, Pdf(WrappedPacket(std::string(kForm2) + kForm1)));
    EXPECT_EQ(Lookup(path), Line("G-1"));
}

// Each maker gets the temporary directory and a packet holding form 1, and returns the path to
// look up. Every path must give the empty line.
TEST_F(ImageGuid, FileWithoutPacketGivesTheEmptyLine) {
    const std::string guidPacket = Packet(kForm1);
    static const struct {
        const char* name;
        std::function<std::string(const TempDir&, const std::string&)> make;
    } cases[] = {
        {"missing file", [](const TempDir& d, const std::string&) { return d.Path("gone.jpg"); }},
        {"directory",
         [](const TempDir& d, const std::string&) {
             const std::string p = d.Path("folder.jpg");
             ::mkdir(p.c_str(), 0755);
             return p;
         }},
        {"pipe",  // would block whoever opens it for reading
         [](const TempDir& d, const std::string&) {
             const std::string p = d.Path("pipe.jpg");
             ::mkfifo(p.c_str(), 0644);
             return p;
         }},
        {"empty file",
         [](const TempDir& d, const std::string&) {
             const std::string p = d.Path("empty.jpg");
             WriteBytes(p, "");
             return p;
         }},
        {"truncated JPEG whose packet is whole",
         [](const TempDir& d, const std::string& packet) {
             const std::string p = d.Path("cut.jpg");
             WriteJpeg(p);
             PutXmp(p, packet);
             const std::string bytes = ReadBytes(p);
             EXPECT_NE(bytes.find("G-1"), std::string::npos);
             // The check above proves the packet went into the file. The half that remains must
             // still give the empty line.
             WriteBytes(p, bytes.substr(0, bytes.size() / 2));
             return p;
         }},
        {"JPEG without XMP",
         [](const TempDir& d, const std::string&) {
             const std::string p = d.Path("bare.jpg");
             WriteJpeg(p);
             return p;
         }},
        {"text file",
         [](const TempDir& d, const std::string&) {
             const std::string p = d.Path("notes.txt");
             WriteBytes(p, "no metadata in here\n");
             return p;
         }},
        {"PDF with a compressed metadata stream",
         [](const TempDir& d, const std::string&) {
             const std::string p = d.Path("packed.pdf");
             // A fixed byte string with an explicit length of 8, so every byte is kept. The lookup
             // reads no GUID from it.
             WriteBytes(p, Pdf(std::string("x\x9C\x8B\x0E\x71\x75\x0D\xF1", 8)));
             return p;
         }},
        {"empty path", [](const TempDir&, const std::string&) { return std::string(); }},
        {"missing file whose path holds a GUID form",
         [](const TempDir& d, const std::string&) {
             // The path text itself holds form 1, so a result of G-P would mean the path was
             // searched instead of the file.
             return d.Path("<QEX5_Layout_Tag:guid>G-P</QEX5_Layout_Tag:guid>");
         }},
        {"missing file whose path holds the attribute form",
         [](const TempDir& d, const std::string&) {
             // Likewise for the attribute form, in a file name that exists nowhere.
             return d.Path("mtQEX5:metatag.guid=\"G-P\".jpg");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.make(fDir, guidPacket);
        EXPECT_EQ(Lookup(path), kNoGuid);
    }
}

TEST_F(ImageGuid, PathWithoutAUtf8FormOpensNoOtherFile) {
    // Cut at its U+0000 or at its lone surrogate, the path would name a file
    // that holds a GUID.
    const std::string path = fDir.Path("tagged.jpg");
    WriteJpeg(path);
    PutXmp(path, Packet(kForm1));
    ASSERT_EQ(Lookup(path), Line("G-1"));

    // The same path as UTF-16 units, to extend with units that have no UTF-8 form.
    const std::u16string units = PMString(path.c_str()).Units();
    // The length 5 keeps the U+0000, which a plain literal would end at. U+D800 is a high
    // surrogate with no low one after it.
    const std::u16string cut[] = {units + std::u16string(u"\0.old", 5), units + u"\xD800.old"};
    for (const std::u16string& u : cut) {
        EXPECT_EQ(Lookup(PMString(u)), kNoGuid);
    }
}

// The packet is replaced between lookups and the second lookup must see G-1b, so the reader keeps
// nothing from one lookup to the next.
TEST_F(ImageGuid, ReadsTheFileAgainForEveryLookup) {
    const std::string path = fDir.Path("shared.png");
    WritePng(path);
    PutXmp(path, Packet(kForm1));
    EXPECT_EQ(Lookup(path), Line("G-1"));
    PutXmp(path, Packet("<QEX5_Layout_Tag:guid>G-1b</QEX5_Layout_Tag:guid>"));
    EXPECT_EQ(Lookup(path), Line("G-1b"));
}

}  // namespace
