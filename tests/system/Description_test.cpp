// The stored description end to end: `pagehost save` with the plug-in stores
// it in the document's XMP; `pagehost describe` reads it back; `pagehost xmp`
// exports the packet, whose pieces exiftool reads and joins to the same
// bytes. The fixture's text and metadata are hostile to XML.
#include <expat.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/JpegProbe.h"
#include "support/PdfProbe.h"
#include "support/Process.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;
using pagelume::test::DecodeJpeg;
using pagelume::test::ProbePdf;
using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;
using pagelume::test::RunProcess;
using pagelume::test::WriteFile;

namespace {

std::string Plugin(const std::string& deliverable) {
    return std::string(PAGELUME_PLUGIN_DIR) + "/lib" + deliverable + ".so";
}

// Empty when `xml` is well-formed, else expat's complaint.
std::string XmlError(const std::string& xml) {
    // XML_Parse is given the whole text with the final-buffer flag set to 1, so a document that
    // stops early, such as one missing its closing tag, counts as an error instead of waiting for
    // more input.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    std::string error;
    if (XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR) {
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    }
    // The parser is freed on both the success and the error path, after the error text and line
    // number have been read from it.
    XML_ParserFree(parser);
    return error;
}

// The summary lines of `pagehost describe` as name -> value.
std::map<std::string, std::string> Summary(const std::string& out) {
    // Only lines holding ": " are kept. Each is split at the first ": ", so a value may contain
    // further colons, and a repeated name keeps its last value; for example "pages: 3\nimages: 3"
    // gives {images: 3, pages: 3}.
    std::map<std::string, std::string> lines;
    size_t pos = 0;
    while (pos < out.size()) {
        const size_t end = out.find('\n', pos);
        const std::string line = out.substr(pos, end - pos);
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            lines[line.substr(0, colon)] = line.substr(colon + 2);
        // A final line without a newline leaves end at npos: substr then takes the rest of the
        // output, and pos jumps to the end so the loop stops.
        pos = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
}

// Each parameter is a deliverable name, and each test gets a fresh home holding copies of the
// hostile fixture and its three linked images, so saves write into the copy and never into the
// fixtures.
class Description : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        for (const char* name : {"hostile_text.json", "every_kind-photo.jpg", "every_kind-logo.png",
                                 "every_kind-badge.eps"}) {
            fs::copy_file(fs::path(PAGELUME_FIXTURES) / name, home.Path() / name);
        }
        doc = (home.Path() / "hostile_text.json").string();
    }
    std::string Home() const { return home.Path().string(); }
    std::string In(const std::string& name) const { return (home.Path() / name).string(); }

    // The same home is passed to every pagehost run of a test, so an option set through the dialog
    // in one run still holds for the later saves.
    pagehost::testing::TempDir home;
    std::string doc;
};

TEST_P(Description, ASavedDocumentCarriesADescriptionThatExiftoolReadsToo) {
    auto saved = RunPagehost(Home(), {"--plugin", Plugin(GetParam()), "save", doc});
    ASSERT_EQ(saved.status, 0) << saved.err;

    auto described = RunPagehost(
        Home(), {"describe", doc, "--xml", In("description.xml"), "--previews", In("previews")});
    ASSERT_EQ(described.status, 0) << described.err;
    const std::string xml = ReadFile(In("description.xml"));
    EXPECT_EQ(XmlError(xml), "");
    // The description starts with "<lumaInfo>\n" and ends with "</lumaInfo>" with no newline after
    // it; each is 11 characters, hence both substr lengths.
    EXPECT_EQ(xml.substr(0, 11), "<lumaInfo>\n");
    EXPECT_EQ(xml.substr(xml.size() - 11), "</lumaInfo>");

    auto summary = Summary(described.out);
    EXPECT_EQ(summary["bytes"], std::to_string(xml.size()));
    // The declared count is exactly one more than the size of the XML that describe writes out.
    EXPECT_EQ(summary["declared bytes"], std::to_string(xml.size() + 1));
    // Pieces hold at most 30000 bytes each, so there must be at least the rounded-up quotient; a
    // 65000-byte description gives (65000 + 29999) / 30000 = 3. More pieces still pass.
    EXPECT_GE(std::stoul(summary["pieces"]), (xml.size() + 29999) / 30000);
    // The fixture's counts: three pages, three images (photo, logo, badge) and two text frames.
    EXPECT_EQ(summary["pages"], "3");
    EXPECT_EQ(summary["images"], "3");
    EXPECT_EQ(summary["text frames"], "2");
    EXPECT_EQ(summary["pdf"], "no") << "the PDF rendition is off by default";
    // Describe writes one preview per page as page-1.jpg, page-2.jpg and so on, and each of them
    // must decode.
    for (int page = 1; page <= 3; ++page) {
        const auto jpeg =
            DecodeJpeg(ReadFile(In("previews/page-" + std::to_string(page) + ".jpg")));
        EXPECT_TRUE(jpeg.ok) << "page " << page;
    }

    // The packet as a sidecar file, read by exiftool.
    auto packet = RunPagehost(Home(), {"xmp", doc});
    ASSERT_EQ(packet.status, 0) << packet.err;
    WriteFile(In("document.xmp"), packet.out);
    // With -j, exiftool prints a JSON array holding one object per file read, which is why only
    // element 0 is taken. -b gives binary values in full, and -XMP-vyk:all limits the output to
    // that group's tags.
    auto exif = RunProcess({"/usr/bin/exiftool", "-j", "-b", "-XMP-vyk:all", In("document.xmp")});
    ASSERT_EQ(exif.status, 0) << exif.err;
    const auto tags = nlohmann::json::parse(exif.out).at(0);
    std::string joined;
    int pieces = 0;
    // Pieces are named LumaInfo1, LumaInfo2 and so on. The loop stops at the first missing number,
    // so only an unbroken run from 1 is counted and joined.
    while (tags.contains("LumaInfo" + std::to_string(pieces + 1))) {
        ++pieces;
        joined += tags.at("LumaInfo" + std::to_string(pieces)).get<std::string>();
    }
    EXPECT_EQ(std::to_string(pieces), summary["pieces"]);
    // The comparison uses == inside EXPECT_TRUE, so a failure prints only the message and not both
    // descriptions.
    EXPECT_TRUE(joined == xml) << "exiftool's pieces join to the description byte for byte";
}

TEST_P(Description, SavingAgainReplacesTheDescription) {
    ASSERT_EQ(RunPagehost(Home(), {"--plugin", Plugin(GetParam()), "save", doc}).status, 0);
    auto first = RunPagehost(Home(), {"describe", doc, "--xml", In("first.xml")});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(RunPagehost(Home(), {"--plugin", Plugin(GetParam()), "save", doc}).status, 0);
    auto second = RunPagehost(Home(), {"describe", doc, "--xml", In("second.xml")});
    ASSERT_EQ(second.status, 0) << second.err;
    // If the second save appended a second description, or the output varied from save to save,
    // the two files would differ.
    EXPECT_TRUE(ReadFile(In("first.xml")) == ReadFile(In("second.xml")))
        << "the same document gives the same description, stored once";
}

TEST_P(Description, TheOptionsAndSaveWithoutPreviewDecideWhatIsStored) {
    const std::string plugin = Plugin(GetParam());
    // Pagelume4 has no PDF rendition, so for it the dialog step is skipped and the PDF
    // expectations below are reversed.
    const bool withPdf = std::string(GetParam()) != "Pagelume4";
    if (withPdf) {
        auto dialog =
            RunPagehost(Home(), {"--plugin", plugin, "dialog", "--set", "generate-pdf=on", "--ok"});
        ASSERT_EQ(dialog.status, 0) << dialog.err;
    }
    ASSERT_EQ(RunPagehost(Home(), {"--plugin", plugin, "save", doc}).status, 0);
    auto described = RunPagehost(Home(), {"describe", doc, "--pdf", In("rendition.pdf")});
    if (withPdf) {
        ASSERT_EQ(described.status, 0) << described.err;
        EXPECT_EQ(Summary(described.out)["pdf"], "yes");
        const auto pdf = ProbePdf(In("rendition.pdf"));
        EXPECT_TRUE(pdf.ok) << pdf.error;
        // Three pages, matching the page count the summary reports for this fixture.
        EXPECT_EQ(pdf.pages, 3);
    } else {
        // Describe with --pdf exits with 1 when the stored description has no PDF element.
        EXPECT_EQ(described.status, 1) << "this deliverable has no PDF rendition";
        EXPECT_NE(described.err.find("holds no PDF"), std::string::npos) << described.err;
    }

    // Saving without preview removes what the last save stored.
    auto menu =
        RunPagehost(Home(), {"--plugin", plugin, "menu", "run", "File:Save Without Preview", doc});
    ASSERT_EQ(menu.status, 0) << menu.err;
    auto gone = RunPagehost(Home(), {"describe", doc});
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.err.find("holds no description"), std::string::npos) << gone.err;
    // The exported packet must no longer contain the element's name at all.
    EXPECT_EQ(RunPagehost(Home(), {"xmp", doc}).out.find("lumaInfo"), std::string::npos);

    // So does a save with the XML description switched off.
    ASSERT_EQ(RunPagehost(Home(), {"--plugin", plugin, "save", doc}).status, 0);
    // This save stores the description again, so the removal checked next comes from the save-xml
    // option alone.
    ASSERT_EQ(RunPagehost(Home(), {"describe", doc}).status, 0);
    auto off = RunPagehost(Home(), {"--plugin", plugin, "dialog", "--set", "save-xml=off", "--ok"});
    ASSERT_EQ(off.status, 0) << off.err;
    ASSERT_EQ(RunPagehost(Home(), {"--plugin", plugin, "save", doc}).status, 0);
    // The option set through the dialog persists in the home, so this save runs with the
    // description off and removes the one stored before.
    EXPECT_EQ(RunPagehost(Home(), {"describe", doc}).status, 1);
}

// An export that failed leaves the PDF element empty: the save's line and
// describe say so, and there is no PDF to write out. Pagelume4, which has no
// PDF rendition, stores no element at all.
TEST_P(Description, AFailedPdfExportIsToldAsAnEmptyPdf) {
    const std::string deliverable = GetParam();
    const std::string plugin = Plugin(deliverable);
    const bool withPdf = deliverable != "Pagelume4";
    if (withPdf) {
        auto dialog =
            RunPagehost(Home(), {"--plugin", plugin, "dialog", "--set", "generate-pdf=on", "--ok"});
        ASSERT_EQ(dialog.status, 0) << dialog.err;
    }
    // The export cannot write the temporary file: a file stands where
    // Pagelume6's folder for it should be, a folder where Pagelume55's file
    // should be.
    fs::create_directories(home.Path() / "Library");
    // Both obstacles are put in place for every deliverable. The file at Library/Caches stops the
    // cache folder from being created, and the folder below stops a file from being written under
    // that name at the home's root.
    WriteFile(In("Library/Caches"), "a file where a folder should be");
    fs::create_directories(home.Path() / "KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf");

    // A failed export does not fail the save: it still exits with 0 and only reports the empty
    // PDF.
    auto saved = RunPagehost(Home(), {"--plugin", plugin, "save", doc});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.out.find(withPdf ? ", with an empty PDF\n" : ", no PDF\n"), std::string::npos)
        << saved.out;
    EXPECT_EQ(saved.err.find("failed to export the document to the pdf") != std::string::npos,
              withPdf)
        << saved.err;
    auto described = RunPagehost(Home(), {"describe", doc});
    ASSERT_EQ(described.status, 0) << described.err;
    // The summary's pdf line has three states: "yes" for a stored PDF, "empty" for a failed
    // export, and "no" when there is no element.
    EXPECT_EQ(Summary(described.out)["pdf"], withPdf ? "empty" : "no");
    auto extracted = RunPagehost(Home(), {"describe", doc, "--pdf", In("rendition.pdf")});
    EXPECT_EQ(extracted.status, 1);
    EXPECT_NE(extracted.err.find(withPdf ? "the description's PDF is empty" : "holds no PDF"),
              std::string::npos)
        << extracted.err;
    // Refusing to extract leaves no output file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(In("rendition.pdf")));
}

// Each TEST_P above runs three times, once for each name, which Plugin turns into a library path
// such as libPagelume6.so.
INSTANTIATE_TEST_SUITE_P(Deliverables, Description,
                         ::testing::Values("Pagelume6", "Pagelume55", "Pagelume4"));

TEST(DescribeCommand, RefusesWhatItCannotDo) {
    pagehost::testing::TempDir home;
    fs::copy_file(fs::path(PAGELUME_FIXTURES) / "three_pages.json",
                  home.Path() / "three_pages.json");
    // This document has never been saved with a plug-in, so it carries no description yet.
    const std::string doc = (home.Path() / "three_pages.json").string();
    auto none = RunPagehost(home.Path().string(), {"describe", doc});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("holds no description"), std::string::npos) << none.err;

    // The home is fresh, so generate-pdf keeps its default of off. The save stores a description
    // with no PDF, and the --pdf request below is refused without writing out.pdf.
    auto saved = RunPagehost(home.Path().string(), {"--plugin", Plugin("Pagelume6"), "save", doc});
    ASSERT_EQ(saved.status, 0) << saved.err;
    auto noPdf = RunPagehost(home.Path().string(),
                             {"describe", doc, "--pdf", (home.Path() / "out.pdf").string()});
    EXPECT_EQ(noPdf.status, 1);
    EXPECT_NE(noPdf.err.find("holds no PDF"), std::string::npos) << noPdf.err;
    EXPECT_FALSE(fs::exists(home.Path() / "out.pdf"));
}

}  // namespace
