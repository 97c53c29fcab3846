// What an edit leaves behind is checked where a save no longer checks it:
// every kind of edit, on a document with master spreads, layers, a group,
// inline frames and a thread that runs through an inline text frame, gives
// a file that opens again to the edited model; and the rebind after it
// (walking only what a text edit touched) leaves the same nodes and the same
// composed threads as a walk of the whole model. Edits that would leave a
// file the host cannot open again are refused and change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "InterfacePtr.h"
#include "document/TextLayout.h"
#include "edit/DocumentEdits.h"
#include "edit/EditCommand.h"
#include "format/DocumentReader.h"
#include "format/Limits.h"
#include "../document/OpenTestDocument.h"

namespace pagehost {
namespace {

using testing::OpenTestDocuments;

// Story 0 anchors an image (frame 1, item 2) at 5 and a text frame (frame 3,
// item 4, showing story 1 first) at 11; it runs through frames 6 and 7.
// Story 1 goes on in frame 8; story 2 is a caption (frame 12); story 3 sits
// in frame 10 of group 9 on layer "Art", beside image 11.
Document Sample() {
    return DocumentBuilder()
        .Layer("Art")
        .Story(u8"Body \uFFFC and \uFFFC text")
        .Story("Inside story")
        .Story("Caption")
        .Story("Grouped")
        .InlineImage(0, 5, {0, -10, 10, 0}, {"/pictures/a.png"})
        .InlineTextFrame(0, 11, {0, -30, 80, 0}, 1, 0)
        .MasterSpread("A-Master")
        .ImageFrame({10, 10, 50, 50})
        .Spread(2)
        .Master("A-Master")
        .TextFrame({36, 36, 300, 200}, 0, 0)
        .OnPage(1)
        .TextFrame({36, 36, 300, 200}, 0, 1)
        .TextFrame({36, 300, 300, 500}, 1, 1)
        .OnLayer(1)
        .BeginGroup()
        .TextFrame({36, 520, 300, 600}, 3)
        .ImageFrame({320, 520, 400, 600}, {"/pictures/b.jpg"})
        .EndGroup()
        .OnLayer(0)
        .OnPage(0)
        .TextFrame({36, 700, 300, 750}, 2)
        .Guide(GuideOrientation::Horizontal, 100)
        .Build();
}

// Every node of the document as text (its pointers into the model among
// it), and the document's indices.
std::string Nodes(OpenDocument& doc) {
    std::ostringstream out;
    const DocumentNodes& nodes = doc.Nodes();
    for (std::uint32_t uid = 1; uid < 1000; ++uid) {
        const DocNode* node = nodes.Find(UID(uid));
        if (!node)
            continue;
        out << uid << ' ' << node->key << " kind " << static_cast<int>(node->kind) << " parent "
            << node->parent.Get() << " story " << node->story << " spread " << node->spread
            << (node->master ? "m" : "") << " page " << node->page << " layer " << node->layer
            << " column " << node->column << " link " << node->link << " item " << node->item
            << " inline " << node->inlineFrame << " children";
        for (UID child : node->children)
            out << ' ' << child.Get();
        out << " class " << doc.DB().GetClass(UID(uid)).Get() << '\n';
    }
    out << "items";
    for (const auto& [id, uid] : nodes.items)
        out << ' ' << id << '=' << uid.Get();
    out << "\nplaced";
    for (const auto& [placed, links] : nodes.linksOfPlaced) {
        out << ' ' << placed.Get() << ':';
        for (UID link : links)
            out << ' ' << link.Get();
    }
    out << "\ninlines";
    for (const auto& list : nodes.inlines) {
        out << " |";
        for (UID uid : list)
            out << ' ' << uid.Get();
    }
    out << "\nstories";
    for (UID uid : nodes.stories)
        out << ' ' << uid.Get();
    out << "\npages";
    for (UID uid : nodes.pageList)
        out << ' ' << uid.Get();
    return out.str();
}

// Every thread as the host composes it now.
std::string Threads(OpenDocument& doc) {
    std::ostringstream out;
    TextLayout* layout = TextLayoutOf(OpenTestDocuments::DocumentOf(doc));
    if (!layout)
        return "no layout";
    for (std::size_t s = 0; s < doc.Model().stories.size(); ++s) {
        out << "story " << s << ':';
        for (UID frame : layout->Frames(static_cast<int>(s))) {
            const FrameText shown = layout->Frame(frame);
            out << ' ' << frame.Get() << '=' << shown.start << '+' << shown.span
                << (shown.damaged ? "!" : "");
        }
        out << " columns";
        for (UID column : layout->Columns(static_cast<int>(s)))
            out << ' ' << column.Get();
        out << '\n';
    }
    return out.str();
}

TEST(EditedSaves, EveryEditSavesAFileThatOpensToTheEditedModelAndRebindsAsAWholeWalk) {
    using Edit = std::function<EditResult(Document&)>;
    static const struct {
        const char* name;
        Edit edit;
    } cases[] = {
        {"insert", [](Document& m) { return InsertText(m, 0, 0, u">> "); }},
        {"insert into the inline frame's story",
         [](Document& m) { return InsertText(m, 1, 3, u"x"); }},
        {"delete an inline image's anchor", [](Document& m) { return DeleteText(m, 0, 5, 1); }},
        {"delete an inline text frame's anchor: its thread closes up",
         [](Document& m) { return DeleteText(m, 0, 11, 1); }},
        {"replace with a surrogate pair",
         [](Document& m) { return ReplaceText(m, 0, 0, 4, u"\U0001F600"); }},
        {"copy a stretch with an anchor",
         [](Document& m) { return CopyStoryRange(m, 0, 0, 6, 2, 0, 3); }},
        {"move a story's text and inline frames",
         [](Document& m) { return MoveStoryText(m, 0, 2); }},
        {"unthread", [](Document& m) { return UnthreadAfter(m, 6); }},
        {"thread", [](Document& m) { return ThreadFrames(m, 7, 12); }},
        {"delete a grouped frame", [](Document& m) { return DeleteItems(m, {10}); }},
        {"delete a group", [](Document& m) { return DeleteItems(m, {9}); }},
        {"delete an inline text frame", [](Document& m) { return DeleteItems(m, {4}); }},
        {"delete a story's frames: its inline frames go, a thread closes up",
         [](Document& m) {
             return DeleteItems(m, {6, 7});
         }},
        {"a text frame on a page",
         [](Document& m) {
             return CreateFrame(m, 0, false, 1, {400, 36, 600, 200}, NewFrame::Text, 2);
         }},
        {"a rectangle on a master's pasteboard",
         [](Document& m) {
             return CreateFrame(m, 0, true, 0, {-200, 10, -100, 50}, NewFrame::Rectangle, 1);
         }},
        {"insets",
         [](Document& m) {
             return SetInsets(m, 6, {4, 4, 4, 4});
         }},
        {"fixed-width columns", [](Document& m) { return SetColumns(m, 8, 2, 10, 1, 80); }},
        {"wrap",
         [](Document& m) {
             return SetWrap(m, {11, 12}, 1);
         }},
    };
    OpenTestDocuments docs;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument& doc = docs.Open(Sample(), "case" + std::to_string(++n) + ".json");
        // Composed before the edit, as a window showing the pages would.
        Threads(doc);
        const Document before = doc.Model();
        if (ApplyEdit(doc, c.edit) != kSuccess) {
            ADD_FAILURE() << "the edit was refused";
            continue;
        }
        EXPECT_NE(doc.Model(), before) << "the edit changed nothing";

        const std::string nodes = Nodes(doc);
        const std::string threads = Threads(doc);
        doc.Rebind({}, true);
        EXPECT_EQ(Nodes(doc), nodes);
        EXPECT_EQ(Threads(doc), threads);

        const auto file = docs.host().Home() / ("case" + std::to_string(n) + ".json");
        doc.WriteTo(file);
        try {
            EXPECT_EQ(ReadDocumentFile(file), doc.Model());
        } catch (const DocumentError& error) {
            ADD_FAILURE() << "the saved file does not open: " << error.what();
        }
    }
}

TEST(EditedSaves, EditsThatWouldLeaveAFileTheHostCannotOpenAreRefused) {
    static const struct {
        const char* name;
        std::function<void(Document&)> prepare;
        std::function<EditResult(Document&)> edit;
    } cases[] = {
        {"no item id left", [](Document& m) { m.spreads[0].items[0].id = kMaxItemId; },
         [](Document& m) {
             return CreateFrame(m, 0, false, 0, {0, 0, 10, 10}, NewFrame::Rectangle, 1);
         }},
        {"a frame that lands out of range on the pasteboard", [](Document&) {},
         [](Document& m) {
             // In range in the second spread's own coordinates, out of range
             // on the pasteboard below the first spread.
             return CreateFrame(m, 1, false, 0, {0, kMaxCoordinate - 10, 10, kMaxCoordinate},
                                NewFrame::Text, 1);
         }},
        {"an inset larger than a coordinate",
         [](Document& m) {
             m.spreads[0].items[0].bounds = {-kMaxCoordinate, 0, kMaxCoordinate, 10};
         },
         [](Document& m) {
             return SetInsets(m, 1, {1.5 * kMaxCoordinate, 0, 0, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = DocumentBuilder()
                           .Story("Text")
                           .Spread(1)
                           .TextFrame({0, 0, 100, 100}, 0)
                           .Spread(1)
                           .Build();
        c.prepare(doc);
        ComputeGeometry(doc);
        const Document before = doc;
        const EditResult result = c.edit(doc);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(doc == before);
    }
}

}  // namespace
}  // namespace pagehost
