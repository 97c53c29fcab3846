// The PDF step with the host's own PDF export, per deliverable: the
// temporary file's place, the PDF in it (read back with poppler), and the
// Base64 text that Work answers. Pagelume4 has no PDF step.
#include <gtest/gtest.h>

#include <string>

#if PAGELUME_WITH_PDF

#include "export/Base64.h"
#include "export/_SnpRunnerExportDocAsPDF.h"
#include "support/PdfProbe.h"
#include "support/Process.h"
#include "unit/export/PdfStepFixture.h"

namespace pagelume_test {
namespace {

// Where the deliverable's temporary file lands under the host's home.
fs::path ExpectedTempPdf(const fs::path& home) {
    const fs::path name = "KDF_PREVIEW_PDF_TEMPORARY_FILE.pdf";
#if PAGELUME_ID_PREFIX == 0x193000
    return home / "Library" / "Caches" / name;
#else
    return home / name;
#endif
}

TEST_F(PdfStepTest, WorkAnswersTheBase64OfTheTemporaryPdfWhichStaysOnDisk) {
    IDocument* document = Open(pagehost::DocumentBuilder()
                                   .Story("Rendition")
                                   .Spread(1, 612, 792)
                                   .TextFrame({36, 36, 300, 100}, 0)
                                   .Spread(2, 300, 400)
                                   .Spread(1, 842, 595));
    _SnpRunnerExportDocAsPDF step;
    const PdfData pdf = step.Work(document);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(pdf.m_reserved1, 0);
    EXPECT_EQ(pdf.m_reserved2, 0);

    const fs::path file = ExpectedTempPdf(Home());
    ASSERT_TRUE(fs::exists(file));
    const std::string bytes = pagelume::test::ReadFile(file.string());
    std::string expected;
    base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<unsigned int>(bytes.size()), expected);
    EXPECT_EQ(pdf.m_base64, expected);

    const auto info = pagelume::test::ProbePdf(file.string());
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.pages, 4);
    ASSERT_EQ(info.sizes.size(), 4u);
    const double sizes[4][2] = {{612, 792}, {300, 400}, {300, 400}, {842, 595}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(info.sizes[i].width, sizes[i][0]) << "page " << i + 1;
        EXPECT_DOUBLE_EQ(info.sizes[i].height, sizes[i][1]) << "page " << i + 1;
    }
    EXPECT_EQ(info.version, "1.4");

    // The next save overwrites the same file.
    const PdfData again = step.Work(Open(pagehost::DocumentBuilder().Spread(1, 100, 100)));
    EXPECT_EQ(pagelume::test::ProbePdf(file.string()).pages, 1);
    EXPECT_EQ(base64_decode(again.m_base64), pagelume::test::ReadFile(file.string()));
}

}  // namespace
}  // namespace pagelume_test

#else

TEST(PdfStep, Pagelume4HasNoTemporaryPdf) {
    EXPECT_STREQ(PAGELUME_TEMP_PDF_PATH, "");
}

#endif  // PAGELUME_WITH_PDF
