// The whole build of the description on real documents: previews, the PDF
// rendition where the deliverable has it, the metadata and layout parts and
// the envelope; what a failure leaves; and a document of hostile text whose
// description must still be well-formed XML.
#include <expat.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostIDs.h"
#include "core/ObjectModel.h"
#include "document/DocumentService.h"
#include "export/Base64.h"
#include "export/CreatePagesPreview.h"
#include "export/QEX5PRVResponder.h"
#include "model/QEX5PRVPageItemCollector.h"
#include "model/SnpInspectLayoutModel.h"
#include "testing/FaultSwitch.h"
#include "unit/export/ResponderFixture.h"
#include "unit/host/document/OpenTestDocument.h"

#if PAGELUME_WITH_PDF
#include "export/_SnpRunnerExportDocAsPDF.h"
#endif

namespace {

using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;
using pagehost::testing::ScopedFault;

// The elements of an XML text and the character data of the first element
// at each place ("Story/Data"), as expat reads it; `error` is empty when the
// text is well-formed.
struct Parsed {
    // Empty when expat accepted the whole text; otherwise expat's error message followed by the
    // line where it stopped.
    std::string error;
    // How many elements of each name were opened anywhere in the text, whatever their parent.
    std::map<std::string, int> counts;
    // Keyed by parent and child name. Only the character data of the first element at a place is
    // kept, and the text of nested children goes under their own place, not under the parent's.
    std::map<std::string, std::string> firstText;
};

// Feeds the whole text to expat in one final call, so an unclosed element or a cut-off tail is
// reported as an error rather than left pending.
Parsed Parse(const std::string& xml) {
    struct State {
        Parsed parsed;
        // The names from the root down to the element being read.
        std::vector<std::string> open;
        // Marks a place once its first element has closed, so later elements at the same place add
        // no text; a second Story/Data leaves the first one's text as it was.
        std::map<std::string, bool> done;
        std::string Place() const {
            // A root element has no parent and is keyed by its own name. This is called only while
            // some element is open; the character handler checks that first.
            return open.size() < 2 ? open.back() : open[open.size() - 2] + "/" + open.back();
        }
    } state;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char**) {
            auto* s = static_cast<State*>(data);
            ++s->parsed.counts[name];
            s->open.push_back(name);
        },
        [](void* data, const XML_Char*) {
            auto* s = static_cast<State*>(data);
            // Marked before popping, because the place is built from the stack that still holds
            // the closing element.
            s->done[s->Place()] = true;
            s->open.pop_back();
        });
    // Expat may hand one run of text over in several calls, with entities such as &amp; already
    // decoded, so the pieces are appended rather than assigned.
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto* s = static_cast<State*>(data);
        if (!s->open.empty() && !s->done[s->Place()])
            s->parsed.firstText[s->Place()].append(text, static_cast<size_t>(length));
    });
    // The length is cast to int, the type expat takes; a final flag of 1 marks this as the whole
    // document.
    if (XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR) {
        state.parsed.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                             std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return state.parsed;
}

class BuildTest : public pagelume_test::ResponderWalkTest {
protected:
    // Fetches the document's IDocument and lets WriteToStream write into `out`; the tests check
    // both the result and what `out` holds afterwards.
    bool Build(OpenDocument& doc, std::string& out) {
        InterfacePtr<IDocument> document = DocumentOf(doc);
        return fResponder.WriteToStream(doc.DocumentRef(), document, out);
    }
};

TEST_F(BuildTest, NothingIsAppendedWhenTheBuildCannotStart) {
    static const struct {
        const char* what;
        bool spreads;
        std::string fault;
    } cases[] = {
        {"no spread", false, ""},
        {"no spread list", true,
         pagehost::faults::kMissingInterfacePrefix + pagehost::HexID(IID_ISPREADLIST.Get())},
        {"no geometry utility", true,
         pagehost::faults::kMissingInterfacePrefix + pagehost::HexID(IID_IGEOMETRYUTILS.Get())},
        {"the nested transaction cannot begin", true, pagehost::faults::kTransactionBeginFails},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentBuilder builder;
        if (c.spreads)
            builder.Spread();
        OpenDocument& doc = fDocs.Open(builder);
        // A sentinel: a build that cannot start must leave the caller's text untouched, not
        // cleared.
        std::string out = "kept";
        {
            // Only the cases with a fault install one; the first case fails merely because the
            // document has no spread.
            std::unique_ptr<ScopedFault> fault;
            if (!c.fault.empty())
                fault = std::make_unique<ScopedFault>(c.fault);
            // The inner braces end the fault before the checks, so the checks see the host without
            // it.
            EXPECT_FALSE(Build(doc, out));
        }
        EXPECT_EQ(out, "kept");
        // Even the case whose transaction cannot begin must leave no transaction open.
        EXPECT_EQ(doc.DB().GetTransactionDepth(), 0);
    }
    // A null document with a null reference: the call fails and writes nothing into an empty text.
    InterfacePtr<IDocument> none;
    std::string out;
    EXPECT_FALSE(fResponder.WriteToStream(UIDRef(), none, out));
    EXPECT_TRUE(out.empty());
}

TEST_F(BuildTest, AHostileDocumentGivesWellFormedXmlThatCountsItself) {
#if PAGELUME_WITH_PDF
    // Turns the PDF rendition on, so this deliverable's description must carry a PDF element.
    _SnpRunnerExportDocAsPDF::generateAsPdf_m = kTrue;
#endif
    auto& documents = pagehost::DocumentService::Of(fDocs.host());
    OpenDocument& doc =
        documents.Open(std::string(PAGELUME_FIXTURES) + "/hostile_text.json", false);
    doc.DB().BeginTransaction();  // as the responder's own build does
    std::string out;
    ASSERT_TRUE(Build(doc, out));
    EXPECT_EQ(doc.DB().GetTransactionDepth(), 1) << "the nested transaction is ended";
    doc.DB().EndTransaction();

    const Parsed parsed = Parse(out);
    ASSERT_EQ(parsed.error, "") << out.substr(0, 2000);
    // Seven is the length of bytes=" so `at` points at the digits of the first bytes attribute,
    // which stoul reads up to the closing quote; the envelope counts the whole text plus one.
    const size_t at = out.find("bytes=\"") + 7;
    EXPECT_EQ(std::stoul(out.substr(at)), out.size() + 1);

    // The hostile fixture has three pages on two spreads and two stories.
    EXPECT_EQ(parsed.counts.at("Page"), 3);
    EXPECT_EQ(parsed.counts.at("JPEG"), 3) << "every page has its preview";
    EXPECT_EQ(parsed.counts.at("Story"), 2);
    EXPECT_EQ(parsed.counts.at("Spread"), 2);
    // The parser gives back the texts as they were, control bytes removed.
    EXPECT_EQ(parsed.firstText.at("LIDocument/Title"),
              "\nFish & <Chips> \"quoted\" 'apos' ]]>\ttab\n");
    EXPECT_EQ(parsed.firstText.at("LIDocument/Topic"), "\n</Topic>\n")
        << "the second node: the first keyword";
    EXPECT_EQ(parsed.firstText.at("LIDocument/SourceApplication"), "\n\"Tool\" <1.0> & more\n");
    // By Parse's rule this holds only the first story's data.
    const std::string& story = parsed.firstText.at("Story/Data");
    EXPECT_NE(story.find("Less < than, & ampersand, \"double\" and 'single' quotes, ]]> end"),
              std::string::npos)
        << story;
    EXPECT_NE(story.find("control  bytes,\ttab and\nnew line"), std::string::npos) << story;

#if PAGELUME_WITH_PDF
    ASSERT_EQ(parsed.counts.count("PDF"), 1u);
    // The rendition's Base64 is the Data element after the PDF element's opening tag; six is the
    // length of <Data>.
    const size_t data = out.find("<PDF bytes=\"");
    const size_t begin = out.find("<Data>", data) + 6;
    const std::string base64 = out.substr(begin, out.find("</Data>", begin) - begin);
    // A decoded rendition begins with the PDF file signature.
    EXPECT_EQ(base64_decode(base64).substr(0, 5), "%PDF-");
#else
    EXPECT_EQ(parsed.counts.count("PDF"), 0u);
#endif
}

}  // namespace
