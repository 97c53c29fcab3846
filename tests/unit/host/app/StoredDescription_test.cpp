// The host tool's reading of a stored description: joining the pieces,
// summarising the XML, and the tool's own Base64 decoder.
#include "app/StoredDescription.h"

#include <gtest/gtest.h>

#include <string>

#include "app/LumaInfoFormat.h"
#include "testing/TestHost.h"

namespace pagehost::app {
namespace {

// Each case pairs an input with its expected bytes. The inputs cover one and two padding
// characters, the two non-alphanumeric alphabet characters, and refusals for missing padding,
// padding inside the text, whitespace, characters outside the alphabet and '-'.
TEST(StoredDescription, DecodesStandardBase64AndRefusesEverythingElse) {
    static const struct {
        const char* text;
        const char* bytes;  // null: refused
    } cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"+/+/", "\xFB\xFF\xBF"},
        {"Zg=", nullptr},
        {"Zg", nullptr},
        {"Z===", nullptr},
        {"Zg==Zg==", nullptr},
        {"Zm9v\n", nullptr},
        {"Zm 9", nullptr},
        {"Zm9*", nullptr},
        {"=Zg=", nullptr},
        {"Zm=v", nullptr},
        {"Zm9-", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = DecodeBase64(c.text);
        if (c.bytes == nullptr) {
            // A null `bytes` entry means DecodeBase64 must give an empty result, which tests
            // false.
            EXPECT_FALSE(decoded);
        } else {
            ASSERT_TRUE(decoded);
            // The expected side is a C string, so the comparison would stop at its first zero
            // byte. These cases therefore hold no zero byte, and the 256-byte text below covers
            // that value.
            EXPECT_EQ(*decoded, c.bytes);
        }
    }
    // Every byte value survives.
    const std::string all =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BB"
        "QkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKD"
        "hIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TF"
        "xsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
    // The long text is checked by position: byte i must equal i for every value from 0 to 255. The
    // size is asserted first so that the indexing below stays in range.
    const auto bytes = DecodeBase64(all);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 256u);
    // The cast is needed because char may be signed, and bytes above 127 would otherwise compare
    // as negative numbers.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(static_cast<unsigned char>((*bytes)[i]), i);
}

// The sample declares bytes="1234" and has two pages. Only page 1 has a JPEG preview, two Image
// elements and one Story, and the PDF element carries an eight-character Data payload. Entity
// references appear in the title and in the story text.
const char* const kDescription = R"(<lumaInfo>
<LIContent bytes="1234" ID="#ZBQX_UID_12345#" Version="INDD 1.0" >
<Asset SchemaName="LIDocument" Version="1.0" >
<LIDocument>
<Title>
A &amp; B
</Title>
<DocumentWidth>612</DocumentWidth>
<PDF bytes="8" height="792" width="612">
<Data>JVBERi0=</Data>
</PDF>
<Spreads Count="1">
<Spread>
<Pages Count="2">
<Page ID="1">
<Preview>
<JPEG bytes="4" height="1" width="1">
<Data>/9g=</Data>
</JPEG>
</Preview>
<Images Count="2">
<Image></Image>
<Image></Image>
</Images>
<Text Count="1">
<Story bytes="3">
<Data>a&lt;b</Data>
</Story>
</Text>
</Page>
<Page ID="2">
<Preview>
</Preview>
</Page>
</Pages>
</Spread>
</Spreads>
</LIDocument>
</Asset>
</LIContent>
</lumaInfo>)";

TEST(StoredDescription, SummarisesPagesItemsAndPayloads) {
    // Passing false asks for counts only, so the payload fields must stay empty. pdfCharacters is
    // 8, which matches the length of the PDF's Data text.
    const DescriptionSummary counts = SummariseDescription(kDescription, false);
    EXPECT_EQ(counts.declaredBytes, 1234);
    EXPECT_EQ(counts.pages, 2);
    EXPECT_EQ(counts.images, 2);
    EXPECT_EQ(counts.textFrames, 1);
    EXPECT_TRUE(counts.hasPdf);
    EXPECT_EQ(counts.pdfCharacters, 8);
    EXPECT_TRUE(counts.previews.empty()) << "payloads only when asked for";
    EXPECT_TRUE(counts.pdfBase64.empty());

    // Passing true lists a preview only for a page whose Preview holds a JPEG, so page 2's empty
    // Preview adds nothing.
    const DescriptionSummary full = SummariseDescription(kDescription, true);
    ASSERT_EQ(full.previews.size(), 1u) << "page 2 has no preview";
    EXPECT_EQ(full.previews[0].page, 1);
    EXPECT_EQ(full.previews[0].base64, "/9g=");
    EXPECT_EQ(full.pdfBase64, "JVBERi0=");
}

// A PDF element whose payload is empty is what a failed export leaves: it is
// told apart from a PDF and from no element at all.
TEST(StoredDescription, APdfElementWithoutAPayloadIsAnEmptyPdf) {
    // The element string must match the sample byte for byte, newlines included. `at` marks its
    // start, and `with` rebuilds the text around a replacement, so each case changes only the PDF
    // element.
    const std::string whole = kDescription;
    const std::string element =
        "<PDF bytes=\"8\" height=\"792\" width=\"612\">\n"
        "<Data>JVBERi0=</Data>\n</PDF>\n";
    const auto at = whole.find(element);
    ASSERT_NE(at, std::string::npos);
    auto with = [&](const std::string& pdf) {
        return whole.substr(0, at) + pdf + whole.substr(at + element.size());
    };
    // A Data payload gives Present. bytes="0" with an empty Data gives Empty. Removing the element
    // entirely, with the empty string, gives None.
    static const struct {
        const char* element;
        StoredPdf pdf;
    } cases[] = {
        {"<PDF bytes=\"8\" height=\"792\" width=\"612\">\n<Data>JVBERi0=</Data>\n</PDF>\n",
         StoredPdf::Present},
        {"<PDF bytes=\"0\" height=\"792\" width=\"612\">\n<Data></Data>\n</PDF>\n",
         StoredPdf::Empty},
        {"", StoredPdf::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        // Both summary modes must agree, so PdfOf cannot depend on pdfBase64 having been filled.
        EXPECT_EQ(PdfOf(SummariseDescription(with(c.element), false)), c.pdf);
        EXPECT_EQ(PdfOf(SummariseDescription(with(c.element), true)), c.pdf);
    }
}

TEST(StoredDescription, ADamagedDescriptionIsNamedWithItsPlace) {
    static const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "not well-formed"},
        {"<lumaInfo>\n<a></lumaInfo>", "line 2"},
        {"<lumaInfo>&</lumaInfo>", "not well-formed"},
        {"<lumaInfo><![CDATA[x]]></lumaInfo>]]>", "not well-formed"},
        {"<lumaInfo>\x01</lumaInfo>", "not well-formed"},
        {"<other/>", "root element is not lumaInfo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SummariseDescription(c.text, true);
            ADD_FAILURE() << "accepted";
        } catch (const DescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The pieces as the toolkit has them in `xmp`.
StoredPiece PiecesOf(XmpPtr xmp) {
    // The lookup fetches the named property in the lumaInfo namespace, hands the value to `take`
    // only when it is found, and reports whether it was. The value is freed on both paths, and the
    // view passed to `take` points into it, so `take` must copy whatever it keeps.
    return [xmp](const std::string& name, const std::function<void(std::string_view)>& take) {
        XmpStringPtr value = xmp_string_new();
        uint32_t options = 0;
        const bool found =
            xmp_get_property(xmp, kLumaInfoNamespaceURI, name.c_str(), value, &options);
        if (found)
            take(xmp_string_cstr(value));
        xmp_string_free(value);
        return found;
    };
}

TEST(StoredDescription, JoinsThePiecesUpToTheFirstMissingNumber) {
    testing::TestHost host;  // initialises the toolkit
    XmpPtr xmp = xmp_new_empty();
    // Before the namespace is registered, no property can be found, so there is nothing to read.
    EXPECT_FALSE(ReadStoredDescription(PiecesOf(xmp))) << "the namespace is not even known";
    XmpStringPtr prefix = xmp_string_new();
    // The step passes if registration succeeds or hands back a non-empty prefix. That covers a
    // namespace that is already registered in the toolkit.
    ASSERT_TRUE(xmp_register_namespace(kLumaInfoNamespaceURI, "vyk", prefix) ||
                xmp_string_len(prefix) > 0);
    xmp_string_free(prefix);
    EXPECT_FALSE(ReadStoredDescription(PiecesOf(xmp))) << "no lumaInfo1";
    // Pieces 1, 2, 3 and 5 are stored. Reading stops at the gap at 4, so the result counts 3
    // pieces and joins their values in order.
    for (const char* piece : {"lumaInfo1", "lumaInfo2", "lumaInfo3", "lumaInfo5"})
        xmp_set_property(xmp, kLumaInfoNamespaceURI, piece, piece, 0);
    const auto stored = ReadStoredDescription(PiecesOf(xmp));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pieces, 3);
    EXPECT_EQ(stored->text, "lumaInfo1lumaInfo2lumaInfo3");
    xmp_free(xmp);
}

// What pagehost save tells of a description read piece by piece is what the
// joined text gives, wherever the pieces are cut, damaged or not.
TEST(StoredDescription, APiecewiseSummaryIsTheSummaryOfTheJoinedText) {
    testing::TestHost host;  // initialises the toolkit
    XmpStringPtr prefix = xmp_string_new();
    ASSERT_TRUE(xmp_register_namespace(kLumaInfoNamespaceURI, "vyk", prefix) ||
                xmp_string_len(prefix) > 0);
    xmp_string_free(prefix);
    const std::string whole = kDescription;
    const std::string texts[] = {
        whole, whole.substr(0, whole.size() / 2),                    // cut short
        whole.substr(0, 40) + "<" + whole.substr(40),                // a stray "<" early on
        "<other>" + whole.substr(std::string("<lumaInfo>").size()),  // not ours
    };
    for (const std::string& text : texts) {
        // Cut sizes of 1, 7 and the whole length give single-character pieces, pieces that split
        // tokens, and a single piece. The piece count is the length divided by the cut, rounded
        // up: a 15-character text cut by 7 gives 3 pieces.
        for (const std::size_t cut : {std::size_t{1}, std::size_t{7}, text.size()}) {
            SCOPED_TRACE(text.substr(0, 48) + " in pieces of " + std::to_string(cut));
            XmpPtr xmp = xmp_new_empty();
            int pieces = 0;
            for (std::size_t at = 0; at < text.size(); at += cut) {
                const std::string name = "lumaInfo" + std::to_string(++pieces);
                xmp_set_property(xmp, kLumaInfoNamespaceURI, name.c_str(),
                                 text.substr(at, cut).c_str(), 0);
            }
            // The packet is freed straight after this call, so the summary must hold its own
            // copies of what it read.
            const std::optional<StoredSummary> stored = SummariseStoredDescription(PiecesOf(xmp));
            xmp_free(xmp);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->bytes, text.size());
            EXPECT_EQ(stored->pieces, pieces);
            // The joined text is summarised directly. If that throws, the piecewise result must
            // have no summary and must carry the same message in `fault`. Otherwise its counts
            // must match field by field.
            try {
                const DescriptionSummary expected = SummariseDescription(text, false);
                ASSERT_TRUE(stored->summary) << stored->fault;
                EXPECT_EQ(stored->summary->pages, expected.pages);
                EXPECT_EQ(stored->summary->images, expected.images);
                EXPECT_EQ(stored->summary->textFrames, expected.textFrames);
                EXPECT_EQ(stored->summary->hasPdf, expected.hasPdf);
                EXPECT_EQ(stored->summary->declaredBytes, expected.declaredBytes);
            } catch (const DescriptionError& e) {
                EXPECT_FALSE(stored->summary);
                EXPECT_EQ(stored->fault, e.what());
            }
        }
    }
}

}  // namespace
}  // namespace pagehost::app
