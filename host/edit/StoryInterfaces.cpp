// What a story carries beside its text: its parcels (the columns of its
// thread, keyed by the column's UID, never 0), their text parcel list and
// composers, its lock states and the commands that edit its text.
#include <new>
#include <string>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IFrameList.h"
#include "IFrameListComposer.h"
#include "IItemLockData.h"
#include "IParcel.h"
#include "IParcelComposer.h"
#include "IParcelList.h"
#include "ITextFrameColumn.h"
#include "ITextModel.h"
#include "ITextModelCmds.h"
#include "ITextParcelList.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/HostImplementationIDs.h"
#include "document/TextLayout.h"
#include "edit/EditCommand.h"

namespace pagehost {
namespace {

// Base of the story's faces: its index and its thread in the text layout.
template <class T>
class StoryPart : public CPMUnknown<T> {
public:
    explicit StoryPart(IPMUnknown* boss) : CPMUnknown<T>(boss) {}

protected:
    // The story's index, taken from the node behind this boss; -1 when that node is missing or is
    // not a story.
    int Story() const {
        const DocNode* node = OpenDocument::NodeOf(this->Boss());
        return node && node->kind == NodeKind::Story ? node->story : -1;
    }
    // Layout is null for a non-story, so every face built on this base falls back to its empty
    // answer.
    TextLayout* Layout() const { return Story() < 0 ? nullptr : TextLayoutOf(this->Boss()); }
    // The thread's columns, which are its parcels; empty for a dead story.
    std::vector<UID> Columns() const {
        TextLayout* layout = Layout();
        return layout ? layout->Columns(Story()) : std::vector<UID>{};
    }
    // The key is compared with each column UID's number. The result is the column's position in
    // the thread, or -1 when the key names no column of this story.
    int32 IndexOf(ParcelKey key) const {
        const std::vector<UID> columns = Columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].Get() == key)
                return static_cast<int32>(i);
        }
        return -1;
    }
    // The story's full length in the model, final character included; 0 when there is no document
    // or no story.
    int32 Total() const {
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(this->Boss()));
        const int s = Story();
        return doc && s >= 0 ? doc->Model().stories[static_cast<std::size_t>(s)].length() : 0;
    }
    // Composes the whole thread.
    void ComposeAll() const {
        // Composes through the thread's last frame; a thread with no frames is left alone.
        TextLayout* layout = Layout();
        if (!layout)
            return;
        const std::vector<UID> frames = layout->Frames(Story());
        if (!frames.empty())
            layout->Compose(frames.back());
    }
    void ComposeUpTo(ParcelKey key) const {
        // Composes through the frame that holds the column, because the column node's parent is
        // what is handed to Compose. An unknown key does nothing.
        TextLayout* layout = Layout();
        const int32 index = IndexOf(key);
        if (!layout || index < 0)
            return;
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(this->Boss()));
        const DocNode* column = doc ? doc->Nodes().Find(UID(key)) : nullptr;
        if (column)
            layout->Compose(column->parent);
    }
};

class HostTextParcelList : public StoryPart<ITextParcelList> {
public:
    using StoryPart::StoryPart;

    bool16 GetNeedsComposing() const override {
        TextLayout* layout = Layout();
        // The story needs composing when any column of its thread is damaged.
        return layout && layout->FirstDamagedColumn(Story()) >= 0 ? kTrue : kFalse;
    }
    bool16 GetParcelNeedsComposing(ParcelKey key) const override {
        TextLayout* layout = Layout();
        const int32 index = IndexOf(key);
        // An unknown key, or a story with no layout, answers that composing is needed.
        if (!layout || index < 0)
            return kTrue;
        const int32 damaged = layout->FirstDamagedColumn(Story());
        // Every column from the first damaged one onward needs composing. For example, if the
        // first damaged column is 2, then columns 0 and 1 answer kFalse and the rest answer kTrue.
        return damaged >= 0 && index >= damaged ? kTrue : kFalse;
    }
    ParcelKey GetParcelContaining(TextIndex index) const override {
        TextLayout* layout = Layout();
        if (!layout)
            return kInvalidParcelKey;
        for (UID column : Columns()) {
            const FrameText shown = layout->Column(column);
            // Damaged columns are skipped. The span end is exclusive, so a column with start 10
            // and span 5 holds indexes 10 through 14.
            if (!shown.damaged && index >= shown.start && index < shown.start + shown.span)
                return column.Get();
        }
        return kInvalidParcelKey;
    }
    RangeData GetTextRange(ParcelKey key) const override {
        TextLayout* layout = Layout();
        if (!layout || IndexOf(key) < 0)
            return RangeData();
        const FrameText shown = layout->Column(UID(key));
        // The end of the range is exclusive, as with start plus span in GetParcelContaining.
        return RangeData(shown.start, shown.start + shown.span);
    }
    UIDRef GetTextModelRef() const override {
        // Returns the story's own reference, because these faces sit on the story boss.
        return Story() < 0 ? UIDRef::gNull : ::GetUIDRef(Boss());
    }
    bool16 GetIsOverset(bool16 composeFirst) const override {
        if (Story() < 0)
            return kFalse;
        if (composeFirst)
            ComposeAll();
        TextLayout* layout = Layout();
        const std::vector<UID> columns = Columns();
        int32 end = 0;
        // Finds the furthest text end over all columns, damaged ones included.
        for (UID column : columns) {
            const FrameText shown = layout->Column(column);
            end = std::max(end, shown.start + shown.span);
        }
        // The final return needs no room of its own.
        return end < Total() - 1 ? kTrue : kFalse;
    }
    bool16 GetIsVertical() const override { return kFalse; }
};

class HostParcelList : public StoryPart<IParcelList> {
public:
    using StoryPart::StoryPart;

    // Counts columns, because each column of the thread is one parcel.
    int32 GetParcelCount() const override { return static_cast<int32>(Columns().size()); }
    ParcelKey GetNthParcelKey(int32 index) const override {
        const std::vector<UID> columns = Columns();
        // An index outside 0 to count-1 gives kInvalidParcelKey.
        return index >= 0 && index < static_cast<int32>(columns.size())
                   ? columns[static_cast<std::size_t>(index)].Get()
                   : kInvalidParcelKey;
    }
    IParcel* QueryParcel(ParcelKey key) const override {
        IDataBase* db = ::GetDataBase(Boss());
        // Only keys of this story's thread are instantiated; a foreign column UID gives null.
        return db && IndexOf(key) >= 0
                   ? static_cast<IParcel*>(db->Instantiate(UID(key), IID_IPARCEL))
                   : nullptr;
    }
};

class HostParcelComposer : public StoryPart<IParcelComposer> {
public:
    using StoryPart::StoryPart;
    // Both calls go through StoryPart, which composes through the last frame or up to a key's
    // frame.
    void Compose() override { ComposeAll(); }
    void ComposeParcel(ParcelKey key) override { ComposeUpTo(key); }
};

class HostFrameListComposer : public StoryPart<IFrameListComposer> {
public:
    using StoryPart::StoryPart;
    void RecomposeThruLastFrame() override { ComposeAll(); }
};

class HostItemLockData : public StoryPart<IItemLockData> {
public:
    using StoryPart::StoryPart;
    // The insert lock and the attribute lock both follow the story's single lock state.
    bool16 GetInsertLock() const override { return StoryLocked(Story()) ? kTrue : kFalse; }
    bool16 GetAttributeLock() const override { return StoryLocked(Story()) ? kTrue : kFalse; }
};

// The story's index in the document by its key; -1 once it has gone.
int StoryByKey(const OpenDocument& doc, std::uint32_t key) {
    // The command looks the story up by its key when it runs, not by the index saved when it was
    // made, so an index shift in between does not send the edit to another story.
    const auto& stories = doc.Model().stories;
    for (std::size_t i = 0; i < stories.size(); ++i) {
        if (stories[i].key == key)
            return static_cast<int>(i);
    }
    return -1;
}

class HostTextModelCmds : public StoryPart<ITextModelCmds> {
public:
    using StoryPart::StoryPart;

    ICommand* InsertCmd(TextIndex position, const boost::shared_ptr<WideString>& text,
                        bool16) override {
        // The insertion point may sit just before the final character but not after it. With a
        // Total of 11, positions 0 to 10 are accepted.
        if (!text || text->empty() || position < 0 || position > Total() - 1)
            return nullptr;
        const std::u16string units = Units(*text);
        return Make(kInsertTextCmdBoss, "insert " + std::to_string(position),
                    [position, units](Document& model, int story) {
                        return InsertText(model, story, position, units);
                    });
    }
    ICommand* DeleteCmd(TextIndex position, int32 length, bool16) override {
        // The deleted stretch must end before the final character. With a Total of 11 and position
        // 4, length may be at most 6.
        if (position < 0 || length <= 0 || length > Total() - 1 - position)
            return nullptr;
        return Make(kDeleteTextCmdBoss,
                    "delete " + std::to_string(position) + " " + std::to_string(length),
                    [position, length](Document& model, int story) {
                        return DeleteText(model, story, position, length);
                    });
    }
    ICommand* ReplaceCmd(TextIndex position, int32 length,
                         const boost::shared_ptr<WideString>& text, bool16, bool16) override {
        // Same bounds as DeleteCmd. Unlike InsertCmd, empty text passes this check.
        if (!text || position < 0 || length <= 0 || length > Total() - 1 - position)
            return nullptr;
        const std::u16string units = Units(*text);
        return Make(kReplaceTextCmdBoss,
                    "replace " + std::to_string(position) + " " + std::to_string(length),
                    [position, length, units](Document& model, int story) {
                        return ReplaceText(model, story, position, length, units);
                    });
    }

private:
    static std::u16string Units(const WideString& text) {
        // Copies the UTF-16 code units as they are, NumUTF16TextChars of them.
        return std::u16string(text.GrabUTF16Buffer(),
                              static_cast<std::size_t>(text.NumUTF16TextChars()));
    }
    ICommand* Make(ClassID cls, std::string what,
                   std::function<EditResult(Document&, int)> edit) const {
        // Returns null when the boss has no document or is not a live story, so no command is made
        // for it.
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(Boss()));
        const int s = Story();
        if (!doc || s < 0)
            return nullptr;
        const std::uint32_t key = doc->Model().stories[static_cast<std::size_t>(s)].key;
        return MakeEditCommand(
            cls, UIDList(::GetUIDRef(Boss())),
            [key, edit](OpenDocument& open) {
                // The story and its lock are checked again when the command runs, because it may
                // run after the story was locked or removed.
                const int story = StoryByKey(open, key);
                if (story < 0 || StoryLocked(story))
                    return kFailure;
                return ApplyEdit(open, [&](Document& model) { return edit(model, story); });
            },
            std::move(what));
    }
};

// A column is a parcel of its story's thread.
class HostParcel : public CPMUnknown<IParcel> {
public:
    explicit HostParcel(IPMUnknown* boss) : CPMUnknown<IParcel>(boss) {}

    // A column reports its own UID as its key only when its story's parcel list knows that column;
    // otherwise it reports kInvalidParcelKey.
    ParcelKey GetParcelKey() const override {
        InterfacePtr<IParcelList> list(QueryParcelList());
        if (!list)
            return kInvalidParcelKey;
        const ParcelKey key = ::GetUID(this).Get();
        InterfacePtr<IParcel> found(list->QueryParcel(key));
        return found ? key : kInvalidParcelKey;
    }
    IParcelList* QueryParcelList() const override {
        InterfacePtr<ITextFrameColumn> column(this, IID_ITEXTFRAMECOLUMN);
        // Goes from the column to its story and then to that story's parcel list; any missing step
        // gives null.
        InterfacePtr<ITextModel> story(column ? column->QueryTextModel() : nullptr);
        return story ? static_cast<IParcelList*>(story->QueryInterface(IID_IPARCELLIST)) : nullptr;
    }
    ITextFrameColumn* QueryFrame() const override {
        return static_cast<ITextFrameColumn*>(QueryInterface(IID_ITEXTFRAMECOLUMN));
    }
};

class HostTextFrameColumn : public CPMUnknown<ITextFrameColumn> {
public:
    explicit HostTextFrameColumn(IPMUnknown* boss) : CPMUnknown<ITextFrameColumn>(boss) {}

    int32 TextStart() const override { return Shown().start; }
    int32 TextSpan() const override { return Shown().span; }
    IFrameList* QueryFrameList() const override {
        return static_cast<IFrameList*>(QueryStory(IID_IFRAMELIST));
    }
    ITextModel* QueryTextModel() const override {
        return static_cast<ITextModel*>(QueryStory(IID_ITEXTMODEL));
    }
    UID GetTextModelUID() const override {
        // Returns the story's UID only for a column node whose story index is within the story
        // table; anything else gives kInvalidUID.
        OpenDocument* doc = OpenDocument::FromDataBase(::GetDataBase(this));
        const DocNode* node = OpenDocument::NodeOf(this);
        if (!doc || !node || node->kind != NodeKind::Column || node->story < 0 ||
            static_cast<std::size_t>(node->story) >= doc->Nodes().stories.size()) {
            return kInvalidUID;
        }
        return doc->Nodes().stories[static_cast<std::size_t>(node->story)];
    }

private:
    FrameText Shown() const {
        // A boss with no node, or no layout, shows an empty FrameText.
        TextLayout* layout = OpenDocument::NodeOf(this) ? TextLayoutOf(this) : nullptr;
        return layout ? layout->Column(::GetUID(this)) : FrameText{};
    }
    IPMUnknown* QueryStory(PMIID iid) const {
        IDataBase* db = ::GetDataBase(this);
        const UID story = GetTextModelUID();
        // Instantiates the requested interface on the column's story boss, or returns null when
        // there is no database or no story.
        return db && story != kInvalidUID ? db->Instantiate(story, iid) : nullptr;
    }
};

}  // namespace
}  // namespace pagehost

using namespace pagehost;
// Binds each story and column face to its implementation id.
CREATE_PMINTERFACE(HostTextParcelList, kHostTextParcelListImpl)
CREATE_PMINTERFACE(HostParcelList, kHostParcelListImpl)
CREATE_PMINTERFACE(HostParcelComposer, kHostParcelComposerImpl)
CREATE_PMINTERFACE(HostFrameListComposer, kHostFrameListComposerImpl)
CREATE_PMINTERFACE(HostItemLockData, kHostItemLockDataImpl)
CREATE_PMINTERFACE(HostTextModelCmds, kHostTextModelCmdsImpl)
CREATE_PMINTERFACE(HostParcel, kHostParcelImpl)
CREATE_PMINTERFACE(HostTextFrameColumn, kHostTextFrameColumnImpl)
