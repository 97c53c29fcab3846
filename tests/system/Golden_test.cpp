// The example document saved with each deliverable gives the description
// kept under tests/golden. The Base64 payloads (previews and PDF) and the
// byte counts that depend on them vary with the renderer's fonts and the
// PDF's creation time, so they are masked in the comparison and checked by
// decoding instead. Set PAGELUME_UPDATE_GOLDEN=1 to write the golden files.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <string>

#include "support/JpegProbe.h"
#include "support/PdfProbe.h"
#include "support/Process.h"
#include "testing/TestHost.h"

namespace fs = std::filesystem;
using pagelume::test::JpegSize;
using pagelume::test::ProbePdf;
using pagelume::test::ReadFile;
using pagelume::test::RunPagehost;
using pagelume::test::WriteFile;

namespace {

const fs::path kExamples = fs::path(PAGELUME_FIXTURES).parent_path().parent_path() / "examples";

struct Payload {
    std::string element;  // JPEG or PDF
    std::string bytes;    // the bytes attribute
};

// The number of Base64 characters of `size` bytes, padding included.
std::string Base64Length(size_t size) { return std::to_string((size + 2) / 3 * 4); }

// The value of `attribute` in the tag that starts at `tag`.
std::string AttributeAt(const std::string& xml, size_t tag, const std::string& attribute) {
    const size_t at = xml.find(attribute + "=\"", tag);
    if (at == std::string::npos)
        return "";
    const size_t begin = at + attribute.size() + 2;
    return xml.substr(begin, xml.find('"', begin) - begin);
}

// The description with its payloads and payload-dependent counts masked, and
// the folder of the saved copy written as $DIR. (std::regex recurses per
// character and would overflow the stack on a payload of some megabytes.)
std::string Masked(const std::string& xml, const std::string& dir, std::vector<Payload>& payloads) {
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t jpeg = xml.find("<JPEG bytes=\"", pos);
        const size_t pdf = xml.find("<PDF bytes=\"", pos);
        const size_t tag = std::min(jpeg, pdf);
        if (tag == std::string::npos)
            break;
        const std::string element = tag == jpeg ? "JPEG" : "PDF";
        const std::string bytes = AttributeAt(xml, tag, "bytes");
        payloads.push_back({element, bytes});
        const size_t data = xml.find("<Data>", tag);
        const size_t dataEnd = xml.find("</Data>", data);
        std::string head = xml.substr(tag, data - tag);
        head.replace(head.find(bytes), bytes.size(), "…");
        out += xml.substr(pos, tag - pos) + head + "<Data>…</Data>";
        pos = dataEnd + 7;
    }
    out += xml.substr(pos);
    const size_t count = out.find("<LIContent bytes=\"");
    if (count != std::string::npos) {
        const std::string value = AttributeAt(out, count, "bytes");
        out.replace(out.find(value, count), value.size(), "…");
    }
    for (size_t at = out.find(dir); at != std::string::npos; at = out.find(dir, at)) {
        out.replace(at, dir.size(), "$DIR");
    }
    return out;
}

class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, TheExampleGivesTheStoredDescription) {
    const std::string deliverable = GetParam();
    const bool withPdf = deliverable != "Pagelume4";
    pagehost::testing::TempDir dir;
    for (const auto& entry : fs::directory_iterator(kExamples)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".json" || ext == ".png" || ext == ".jpg") {
            fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
        }
    }
    const std::string home = dir.Path().string();
    const std::string doc = (dir.Path() / "brochure.json").string();
    const std::string plugin = std::string(PAGELUME_PLUGIN_DIR) + "/lib" + deliverable + ".so";
    if (withPdf) {
        auto dialog =
            RunPagehost(home, {"--plugin", plugin, "dialog", "--set", "generate-pdf=on", "--ok"});
        ASSERT_EQ(dialog.status, 0) << dialog.err;
    }
    auto saved = RunPagehost(home, {"--plugin", plugin, "save", doc});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string xmlFile = home + "/description.xml";
    auto described = RunPagehost(home, {"describe", doc, "--xml", xmlFile, "--previews",
                                        home + "/previews", "--pdf", home + "/rendition.pdf"});
    ASSERT_EQ(described.status, withPdf ? 0 : 1) << described.err;

    const std::string xml = ReadFile(xmlFile);
    std::vector<Payload> payloads;
    const std::string masked = Masked(xml, home, payloads);
    const fs::path golden = fs::path(PAGELUME_GOLDEN) / ("brochure." + deliverable + ".xml");
    if (std::getenv("PAGELUME_UPDATE_GOLDEN"))
        WriteFile(golden.string(), masked);
    EXPECT_TRUE(masked == ReadFile(golden.string()))
        << "the description differs from " << golden << "; the masked text is:\n"
        << masked;

    // The masked parts, checked by what they decode to.
    const std::string declared = AttributeAt(xml, xml.find("<LIContent"), "bytes");
    EXPECT_EQ(declared, std::to_string(xml.size() + 1)) << "the envelope counts itself";
    int page = 0;
    for (const Payload& p : payloads) {
        if (p.element == "PDF") {
            const std::string pdf = ReadFile(home + "/rendition.pdf");
            EXPECT_EQ(p.bytes, Base64Length(pdf.size())) << "the count of Base64 characters";
            const auto probe = ProbePdf(home + "/rendition.pdf");
            EXPECT_TRUE(probe.ok) << probe.error;
            EXPECT_EQ(probe.pages, 4);
            continue;
        }
        ++page;
        const std::string jpeg = ReadFile(home + "/previews/page-" + std::to_string(page) + ".jpg");
        EXPECT_EQ(p.bytes, Base64Length(jpeg.size())) << "page " << page;
        int width = 0, height = 0;
        ASSERT_TRUE(JpegSize(jpeg, width, height)) << "page " << page;
        EXPECT_EQ(width, 595) << "page " << page;
        EXPECT_EQ(height, 842) << "page " << page;
    }
    EXPECT_EQ(page, 4) << "one preview a page";
    EXPECT_EQ(payloads.size(), withPdf ? 5u : 4u);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Golden,
                         ::testing::Values("Pagelume6", "Pagelume55", "Pagelume4"));

}  // namespace
