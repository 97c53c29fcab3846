// The text interfaces of document bosses: the story's text model and frame
// list, a text frame's column container with its composer, and the document
// boss's holder of the TextLayout.
#include <algorithm>
#include <memory>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDataBase.h"
#include "IFrameComposer.h"
#include "IFrameList.h"
#include "IHierarchy.h"
#include "IMultiColumnTextFrame.h"
#include "ITextFrameColumn.h"
#include "ITextModel.h"
#include "ITextParcelList.h"
#include "InterfacePtr.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"
#include "core/ObjectModel.h"
#include "core/Unicode.h"
#include "document/OpenDocument.h"
#include "document/TextLayout.h"

namespace pagehost {
namespace {

// GetUnits hands this out as a one-unit run for the position just past the stored text that
// length() still admits.
const UTF16TextChar kFinalCharacter[] = {kStoryEnd, 0};

class HostTextLayout : public CPMUnknown<IHostTextLayout> {
public:
    explicit HostTextLayout(IPMUnknown* boss) : CPMUnknown<IHostTextLayout>(boss) {}

    // Built on first request from the open document owning the boss's database and kept
    // afterwards. When the database belongs to no open document it returns null, and the next call
    // tries again.
    TextLayout* Layout() override {
        if (!fLayout) {
            OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(Boss()));
            if (!doc)
                return nullptr;
            fLayout = std::make_unique<TextLayout>(*doc);
        }
        return fLayout.get();
    }

private:
    std::unique_ptr<TextLayout> fLayout;
};

// Base of the story's interfaces: the story behind the boss.
template <class T>
class StoryFace : public CPMUnknown<T> {
public:
    explicit StoryFace(IPMUnknown* boss) : CPMUnknown<T>(boss) {}

protected:
    // Resolves the boss to its open document and node; only a story node gives a story, found by
    // node->story among the model's stories.
    const Story* TheStory() const {
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(this->Boss()));
        const DocNode* node = OpenDocument::NodeOf(this->Boss());
        if (!doc || !node || node->kind != NodeKind::Story)
            return nullptr;
        return &doc->Model().stories[static_cast<std::size_t>(node->story)];
    }
    int StoryIndex() const {
        const DocNode* node = OpenDocument::NodeOf(this->Boss());
        return node && node->kind == NodeKind::Story ? node->story : -1;
    }
};

class HostTextModel : public StoryFace<ITextModel> {
public:
    using StoryFace::StoryFace;

    int32 TotalLength() const override {
        const Story* story = TheStory();
        // A boss that no longer resolves to a story reports an empty text.
        return story ? story->length() : 0;
    }
    // The whole story is treated as one thread, so its primary span is its total length.
    int32 GetPrimaryStoryThreadSpan() const override { return TotalLength(); }
    const UTF16TextChar* GetUnits(int32 position, int32& count) const override {
        // count is cleared first so every null return also reports zero units.
        count = 0;
        const Story* story = TheStory();
        if (!story || position < 0 || position >= story->length())
            return nullptr;
        const auto units = static_cast<int32>(story->text.size());
        // For a text of 10 units, position 4 points into the text with count 6, running to its
        // end. Position 10, when length() admits it, gives the final character with count 1.
        if (position == units) {
            count = 1;
            return kFinalCharacter;
        }
        count = units - position;
        return story->text.data() + position;
    }
    bool16 HoldsSurrogatePairs() const override {
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(Boss()));
        const std::uint64_t generation = doc ? doc->Generation() : 0;
        // Cached per rebind generation: -1 forces the first scan, and a new generation after an
        // edit forces a rescan. Without an open document the generation reads as 0.
        if (fPairs < 0 || fPairsGeneration != generation) {
            const Story* story = TheStory();
            fPairs = story && HoldsSurrogatePair(story->text) ? 1 : 0;
            fPairsGeneration = generation;
        }
        return fPairs > 0 ? kTrue : kFalse;
    }
    IFrameList* QueryFrameList() const override {
        return static_cast<IFrameList*>(Boss()->QueryInterface(IID_IFRAMELIST));
    }
    ITextParcelList* QueryTextParcelList(int32 index) const override {
        // Every index inside the story maps to the boss's single parcel list; an index outside it
        // gives null.
        if (index < 0 || index >= TotalLength())
            return nullptr;
        return static_cast<ITextParcelList*>(Boss()->QueryInterface(IID_ITEXTPARCELLIST));
    }

private:
    mutable int fPairs = -1;  // not yet looked at
    mutable std::uint64_t fPairsGeneration = 0;
};

class HostFrameList : public StoryFace<IFrameList> {
public:
    using StoryFace::StoryFace;

    int32 GetFrameCount() const override {
        // Frame count and order come from the TextLayout's columns for this story, not from the
        // model.
        TextLayout* layout = TextLayoutOf(Boss());
        return layout ? static_cast<int32>(layout->Columns(StoryIndex()).size()) : 0;
    }
    UID GetNthFrameUID(int32 index) const override {
        TextLayout* layout = TextLayoutOf(Boss());
        if (!layout)
            return kInvalidUID;
        const auto& columns = layout->Columns(StoryIndex());
        return index >= 0 && index < static_cast<int32>(columns.size())
                   ? columns[static_cast<std::size_t>(index)]
                   : kInvalidUID;
    }
    ITextFrameColumn* QueryNthFrame(int32 index) const override {
        IDataBase* db = ::GetDataBase(Boss());
        const UID uid = GetNthFrameUID(index);
        // No database, or no column at that index, gives null instead of instantiating
        // kInvalidUID.
        return db && uid != kInvalidUID
                   ? static_cast<ITextFrameColumn*>(db->Instantiate(uid, IID_ITEXTFRAMECOLUMN))
                   : nullptr;
    }
    int32 GetFrameIndex(UID column) const override {
        TextLayout* layout = TextLayoutOf(Boss());
        if (!layout)
            return -1;
        const auto& columns = layout->Columns(StoryIndex());
        // A linear search; a column not in this story's list gives -1.
        auto it = std::find(columns.begin(), columns.end(), column);
        return it == columns.end() ? -1 : static_cast<int32>(it - columns.begin());
    }
    int32 GetFirstDamagedFrameIndex() const override {
        TextLayout* layout = TextLayoutOf(Boss());
        return layout ? layout->FirstDamagedColumn(StoryIndex()) : -1;
    }
    // The story boss carries both the text model and the frame list, so its own UID is the text
    // model's.
    UID GetTextModelUID() const override { return ::GetUID(Boss()); }
    ITextModel* QueryTextModel() const override {
        return static_cast<ITextModel*>(Boss()->QueryInterface(IID_ITEXTMODEL));
    }
};

// Base of the column container's interfaces: its story and its composition.
template <class T>
class FrameFace : public CPMUnknown<T> {
public:
    explicit FrameFace(IPMUnknown* boss) : CPMUnknown<T>(boss) {}

protected:
    UID StoryUID() const {
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(this->Boss()));
        const DocNode* node = OpenDocument::NodeOf(this->Boss());
        // Only a column container with a non-negative story resolves. The index is also checked
        // against the nodes' story list, and an index out of range gives kInvalidUID.
        if (!doc || !node || node->kind != NodeKind::ColumnContainer || node->story < 0)
            return kInvalidUID;
        const auto& stories = doc->Nodes().stories;
        const auto index = static_cast<std::size_t>(node->story);
        return index < stories.size() ? stories[index] : kInvalidUID;
    }
    IPMUnknown* QueryStory(PMIID iid) const {
        IDataBase* db = ::GetDataBase(this->Boss());
        const UID story = StoryUID();
        return db && story != kInvalidUID ? db->Instantiate(story, iid) : nullptr;
    }
    FrameText Composed() const {
        TextLayout* layout = TextLayoutOf(this->Boss());
        // The layout is asked by this container's UID on each call; with no layout the result is a
        // default FrameText.
        return layout ? layout->Frame(::GetUID(this->Boss())) : FrameText{};
    }
};

class HostMultiColumnTextFrame : public FrameFace<IMultiColumnTextFrame> {
public:
    using FrameFace::FrameFace;

    IFrameList* QueryFrameList() const override {
        return static_cast<IFrameList*>(QueryStory(IID_IFRAMELIST));
    }
    ITextModel* QueryTextModel() const override {
        return static_cast<ITextModel*>(QueryStory(IID_ITEXTMODEL));
    }
    UID GetTextModelUID() const override { return StoryUID(); }
    int32 TextStart() const override { return Composed().start; }
    int32 TextSpan() const override { return Composed().span; }
    UID GetColumnUID(int32 which) const override {
        InterfacePtr<IHierarchy> hierarchy(this, IID_IHIERARCHY);
        const int32 count = hierarchy ? hierarchy->GetChildCount() : 0;
        // Only the first and last column can be asked for; any other selector, or a container
        // without children, gives kInvalidUID. With three children, kLastColumn reads child 2.
        if (count == 0 || (which != kFirstColumn && which != kLastColumn))
            return kInvalidUID;
        return hierarchy->GetChildUID(which == kFirstColumn ? 0 : count - 1);
    }
    bool16 IsFirstFrameInThread() const override {
        InterfacePtr<IFrameList> list(QueryFrameList());
        // The container starts the thread when its first column is at index 0 of the story's frame
        // list.
        return list && list->GetFrameIndex(GetColumnUID(kFirstColumn)) == 0 ? kTrue : kFalse;
    }
    bool16 IsLastFrameInThread() const override {
        InterfacePtr<IFrameList> list(QueryFrameList());
        const int32 index = list ? list->GetFrameIndex(GetColumnUID(kLastColumn)) : -1;
        // index is -1 when there is no list or the column is absent, and the index >= 0 test stops
        // before the list is touched. With four columns in the story, a last column at index 3
        // makes this true.
        return index >= 0 && index == list->GetFrameCount() - 1 ? kTrue : kFalse;
    }
};

class HostFrameComposer : public FrameFace<IFrameComposer> {
public:
    using FrameFace::FrameFace;

    void ComposeThisFrame() override {
        // With no layout for the boss, composing does nothing.
        if (TextLayout* layout = TextLayoutOf(Boss()))
            layout->Compose(::GetUID(Boss()));
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostFrameComposer;
using pagehost::HostFrameList;
using pagehost::HostMultiColumnTextFrame;
using pagehost::HostTextLayout;
using pagehost::HostTextModel;

// Registers each class under its implementation ID so the interface factory can make it for
// bosses.
CREATE_PMINTERFACE(HostTextLayout, kHostTextLayoutImpl)
CREATE_PMINTERFACE(HostTextModel, kHostTextModelImpl)
CREATE_PMINTERFACE(HostFrameList, kHostFrameListImpl)
CREATE_PMINTERFACE(HostMultiColumnTextFrame, kHostMultiColumnTextFrameImpl)
CREATE_PMINTERFACE(HostFrameComposer, kHostFrameComposerImpl)
