// The session's selection: the suites, the layout target and the selection
// manager over one selection that never hands out a dead reference.
#include "edit/Selection.h"

#include <gtest/gtest.h>

#include "HostIDs.h"
#include "ILayoutSelectionSuite.h"
#include "ILayoutTarget.h"
#include "ISelectionManager.h"
#include "ISelectionUtils.h"
#include "ISession.h"
#include "ITextSelectionSuite.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "../document/OpenTestDocument.h"

namespace {

using pagehost::DocumentBuilder;
using pagehost::OpenDocument;
using pagehost::testing::OpenTestDocuments;

// Each test opens one document: story 0 reads "Hello world" and is shown by a text frame, beside
// an image frame, on a single-page spread. docs is declared before doc, so it is constructed first
// and the initializer can call docs.Open; swapping the two members would call Open on an object
// not yet constructed.
struct SelectionFixture : ::testing::Test {
    SelectionFixture()
        : doc(docs.Open(DocumentBuilder()
                            .Story("Hello world")
                            .Spread(1)
                            .TextFrame({36, 36, 300, 200}, 0)
                            .ImageFrame({0, 300, 100, 400})
                            .Build())) {}

    // Turns a builder item id into the UID that item got in the open database; at() throws for an
    // id the document does not have.
    UID ItemUID(pagehost::ItemId id) { return doc.Nodes().items.at(id); }
    template <class T>
    InterfacePtr<T> Session() {
        // The suites, the layout target and the selection manager are all queried from the same
        // execution-context session, so a selection made through one is seen through the others.
        return InterfacePtr<T>(GetExecutionContextSession(), UseDefaultIID());
    }

    OpenTestDocuments docs;
    OpenDocument& doc;
};

TEST_F(SelectionFixture, TheLayoutSuiteSelectsPageItemsAndTheTargetAnswersThem) {
    auto suite = Session<ILayoutSelectionSuite>();
    auto target = Session<ILayoutTarget>();
    auto manager = Session<ISelectionManager>();
    ASSERT_TRUE(suite && target && manager);
    // Nothing is selected yet; kInvalidClass with kAnyScope asks for a selection of any kind.
    EXPECT_FALSE(manager->SelectionExists(kInvalidClass, ISelectionManager::kAnyScope));

    UIDList items(&doc.DB());
    items.Append(ItemUID(2));
    ASSERT_TRUE(suite->SelectPageItems(items, ILayoutSelectionSuite::kReplace));
    UIDList more(&doc.DB());
    more.Append(ItemUID(1));
    ASSERT_TRUE(suite->SelectPageItems(more, ILayoutSelectionSuite::kAddTo));

    // The list is expected in the order of selecting: item 2, chosen with kReplace, then item 1,
    // added with kAddTo.
    const UIDList got =
        target->GetUIDList(ILayoutTarget::kStripStandoffs, ILayoutTarget::kDontStripIfParentLocked);
    ASSERT_EQ(got.Length(), 2);
    EXPECT_EQ(got.GetRef(0), UIDRef(&doc.DB(), ItemUID(2)));
    EXPECT_EQ(got.GetRef(1), UIDRef(&doc.DB(), ItemUID(1)));
    EXPECT_TRUE(manager->SelectionExists(kInvalidClass, ISelectionManager::kAnyScope));
    // A selection of page items counts as a layout selection only, so the text scope reports none.
    EXPECT_TRUE(manager->SelectionExists(kInvalidClass, ISelectionManager::kLayoutScope));
    EXPECT_FALSE(manager->SelectionExists(kInvalidClass, ISelectionManager::kTextScope));

    // Deselecting through the manager empties what the layout target answers, as both read one
    // selection.
    manager->DeselectAll(nullptr);
    EXPECT_EQ(
        target->GetUIDList(ILayoutTarget::kStripStandoffs, ILayoutTarget::kDontStripIfParentLocked)
            .Length(),
        0);
}

TEST_F(SelectionFixture, WhatIsNoPageItemOrNoStretchOfAStoryIsNotSelected) {
    auto layout = Session<ILayoutSelectionSuite>();
    auto text = Session<ITextSelectionSuite>();
    const UIDRef story(&doc.DB(), doc.Nodes().stories[0]);
    // A text selection of characters 0 to 5 is made first; every refused call below must leave it
    // in place.
    ASSERT_TRUE(text->SetTextSelection(story, RangeData(0, 5), 1, nullptr));

    // A page, a story, nothing, and an empty list are no page items; a
    // failed selection keeps the one before it.
    static const struct {
        const char* name;
        bool page;
        bool storyUID;
        bool unknown;
    } cases[] = {{"a page", true, false, false},
                 {"a story", false, true, false},
                 {"a UID that names nothing", false, false, true},
                 {"an empty list", false, false, false}};
    // Each case builds its list from its flags; the last case sets none, so its list is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIDList items(&doc.DB());
        if (c.page)
            items.Append(doc.Nodes().pageList[0]);
        if (c.storyUID)
            items.Append(story.GetUID());
        if (c.unknown)
            items.Append(UID(999999));
        EXPECT_FALSE(layout->SelectPageItems(items, ILayoutSelectionSuite::kReplace));
    }
    RangeData range;
    // After the four refusals the text selection is still story 0 from 0 to 5.
    EXPECT_EQ(text->GetTextSelection(&range), story);
    EXPECT_EQ(range, RangeData(0, 5));

    // Ranges past the text (the final return cannot be selected) and
    // references to no story select nothing.
    EXPECT_FALSE(text->SetTextSelection(story, RangeData(0, 12), 1, nullptr));
    EXPECT_FALSE(text->SetTextSelection(story, RangeData(-1, 2), 1, nullptr));
    // The UIDRef of a page item names no story, so no text can be selected in it.
    EXPECT_FALSE(
        text->SetTextSelection(UIDRef(&doc.DB(), ItemUID(1)), RangeData(0, 1), 1, nullptr));
    // "Hello world" has 11 characters, so 11 is the position just before the final return; a caret
    // there is accepted, while an end of 12 would take in the return and is refused.
    EXPECT_TRUE(text->SetTextSelection(story, RangeData(11, 11, RangeData::kLeanBack), 1, nullptr));
    EXPECT_EQ(text->GetTextSelection(&range), story);
    EXPECT_EQ(range.GetLean(), RangeData::kLeanBack);
}

TEST_F(SelectionFixture, TheSelectionUtilityHandsOutTheSessionsManager) {
    InterfacePtr<ISelectionUtils> utils(
        static_cast<ISelectionUtils*>(UtilsBoss::QueryUtils(IID_ISELECTIONUTILS)));
    ASSERT_TRUE(utils);
    // The suites below answer from the manager the utility returns, queried from it like any other
    // interface.
    InterfacePtr<ISelectionManager> manager(utils->QuerySelectionManager());
    ASSERT_TRUE(manager);
    EXPECT_EQ(::GetUIDRef(manager), UIDRef::gNull);  // the session, in no database
    EXPECT_TRUE(InterfacePtr<ITextSelectionSuite>(manager, UseDefaultIID()));
    EXPECT_TRUE(InterfacePtr<ILayoutSelectionSuite>(manager, UseDefaultIID()));
}

TEST(Selection, AClosedDocumentLeavesNothingSelected) {
    OpenTestDocuments docs;
    OpenDocument& doc =
        docs.Open(DocumentBuilder().Story("a").Spread(1).TextFrame({0, 0, 50, 50}, 0).Build());
    // Selection::Of gives the selection held for this host; the test drives it directly rather
    // than through the suites.
    auto& selection = pagehost::Selection::Of(docs.host());
    ASSERT_TRUE(selection.SelectItems(UIDList(&doc.DB(), doc.Nodes().items.at(1))));
    ASSERT_TRUE(selection.HasItems());
    pagehost::DocumentService::Of(docs.host()).Close(doc, false);
    // Closing the document drops the items that belonged to it, so no reference into the closed
    // database remains selected.
    EXPECT_EQ(selection.Items().Length(), 0);
    EXPECT_FALSE(selection.HasItems());
}

}  // namespace
