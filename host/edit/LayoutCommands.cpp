// The published editing commands and their data: set text inset (0x370E),
// set columns (0x267), unthread (0x214), delete page items (0xF02), thread
// (0x213) and copy story range (0x21F). Each checks its item list and data
// first; a wrong list, missing data or values out of range answer kFailure
// and change nothing.
#include <new>
#include <optional>
#include <sstream>
#include <vector>

#include "IRangeData.h"
#include "ITextColumnData.h"
#include "ITextInset.h"
#include "IUIDData.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/CommandLog.h"
#include "core/HostImplementationIDs.h"
#include "edit/EditCommand.h"

namespace pagehost {
namespace {

// Formats with the output stream's default precision of six significant digits, so a logged value
// such as 12.3456789 reads 12.3457. The result is used only for the command log text.
std::string Num(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The ids of the list's items of the wanted node kind; empty when any item
// is something else or names nothing.
std::vector<ItemId> ItemsOfKind(OpenDocument& doc, const UIDList& items, NodeKind kind) {
    // An empty item list also gives an empty result, so callers that test empty() reject an empty
    // list and a mixed list alike.
    std::vector<ItemId> ids;
    for (int32 i = 0; i < items.Length(); ++i) {
        const DocNode* node = NodeAt(doc, items.At(i));
        // One mismatched or unknown item drops every id gathered so far; a partial list is never
        // returned.
        if (!node || node->kind != kind)
            return {};
        ids.push_back(ItemIdOf(node));
    }
    return ids;
}

// True only for a text frame whose story is locked. A missing id, or an item of any other type,
// counts as unlocked.
bool FrameLocked(OpenDocument& doc, ItemId id) {
    const PageItem* item = FindItem(doc.Model(), id);
    return item && item->type == ItemType::TextFrame && StoryLocked(item->text.story);
}

// Holds the set-insets command's data. fInsets stays empty until a setter runs, which lets the
// command tell data never given apart from zero insets.
class HostTextInsetData : public CPMUnknown<ITextInset> {
public:
    explicit HostTextInsetData(IPMUnknown* boss) : CPMUnknown<ITextInset>(boss) {}

    // Reports only the top side, so after SetRectInset with uneven sides the other three sides are
    // not seen here.
    PMReal GetInset() const override { return fInsets ? fInsets->Top() : 0; }
    void SetInset(PMReal inset) override {
        // One value goes to all four sides, so SetInset(6) reads back from GetRectInset as 6 on
        // every side.
        fInsets = PMRect(inset, inset, inset, inset);
        // Each setter also records its call and its values in the command log text.
        NoteCommandData(this, "ITextInset.SetInset " + Num(inset));
    }
    PMRect GetRectInset() const override { return fInsets ? *fInsets : PMRect(); }
    void SetRectInset(const PMRect& insets) override {
        fInsets = insets;
        // The four sides are logged in left, top, right, bottom order, the same order the command
        // later copies into the model's Rect.
        NoteCommandData(this, "ITextInset.SetRectInset " + Num(insets.Left()) + " " +
                                  Num(insets.Top()) + " " + Num(insets.Right()) + " " +
                                  Num(insets.Bottom()));
    }
    bool IsSet() const { return fInsets.has_value(); }

private:
    std::optional<PMRect> fInsets;
};

class HostSetTextInsetCmd : public CCommand {
public:
    explicit HostSetTextInsetCmd(IPMUnknown* boss) : CCommand(boss) {}

    // Fails before any change when the document or the data is missing, when the insets were never
    // set, or when the list holds anything but text frames.
    ErrorCode Do() override {
        OpenDocument* doc = DocumentOf(*GetItemList());
        InterfacePtr<ITextInset> data(this, IID_ITEXTINSET);
        if (!doc || !data || !static_cast<HostTextInsetData*>(data.get())->IsSet())
            return kFailure;
        const std::vector<ItemId> frames = ItemsOfKind(*doc, *GetItemList(), NodeKind::TextFrame);
        if (frames.empty())
            return kFailure;
        const PMRect in = data->GetRectInset();
        // Carries the sides over one to one into the model's rectangle type.
        const Rect insets{in.Left(), in.Top(), in.Right(), in.Bottom()};
        return ApplyEdit(*doc, [&](Document& model) {
            // All frames or none: each is checked on the model before any changes.
            Document trial = model;
            for (ItemId id : frames) {
                EditResult r = SetInsets(trial, id, insets);
                if (!r.ok)
                    return r;
            }
            EditResult all;
            // The second pass runs on the real model and does not read each result's ok flag; it
            // relies on the same calls having just passed on the copy.
            for (ItemId id : frames) {
                EditResult r = SetInsets(model, id, insets);
                // The stories touched by each frame are merged into one set, so the combined
                // result names every story the edit changed.
                all.stories.insert(r.stories.begin(), r.stories.end());
            }
            // all is built fresh here, so ok is set only after every frame has been applied.
            all.ok = true;
            return all;
        });
    }
};

// The fields are public so the command can read them directly, and -1 marks a value never set.
// Only SetNumberOfColumns sets fSet, so gutter, mode and width can reach SetColumns still at -1.
class HostTextColumnData : public CPMUnknown<ITextColumnData> {
public:
    explicit HostTextColumnData(IPMUnknown* boss) : CPMUnknown<ITextColumnData>(boss) {}

    void SetNumberOfColumns(int32 columns) override {
        fColumns = columns;
        fSet = true;
        NoteCommandData(this, "ITextColumnData.SetNumberOfColumns " + std::to_string(columns));
    }
    void SetGutterWidth(PMReal gutter) override {
        fGutter = gutter;
        NoteCommandData(this, "ITextColumnData.SetGutterWidth " + Num(gutter));
    }
    void SetFixedColumnMode(int32 mode) override {
        fMode = mode;
        NoteCommandData(this, "ITextColumnData.SetFixedColumnMode " + std::to_string(mode));
    }
    void SetFixedColumnWidth(PMReal width) override {
        fWidth = width;
        NoteCommandData(this, "ITextColumnData.SetFixedColumnWidth " + Num(width));
    }

    bool fSet = false;
    int32 fColumns = -1;
    PMReal fGutter = -1.0;
    int32 fMode = -1;
    PMReal fWidth = -1.0;
};

class HostSetTextColumnsCmd : public CCommand {
public:
    explicit HostSetTextColumnsCmd(IPMUnknown* boss) : CCommand(boss) {}

    // Needs column data whose column count was set, and a list made only of text frames; otherwise
    // it fails and nothing changes.
    ErrorCode Do() override {
        OpenDocument* doc = DocumentOf(*GetItemList());
        InterfacePtr<ITextColumnData> face(this, IID_ITEXTCOLUMNDATA);
        auto* data = static_cast<HostTextColumnData*>(face.get());
        if (!doc || !data || !data->fSet)
            return kFailure;
        const std::vector<ItemId> frames = ItemsOfKind(*doc, *GetItemList(), NodeKind::TextFrame);
        if (frames.empty())
            return kFailure;
        // Uses the same two-pass scheme as the inset command: every frame is tried on a copy, then
        // all are applied to the model and their touched stories are merged.
        return ApplyEdit(*doc, [&](Document& model) {
            Document trial = model;
            for (ItemId id : frames) {
                // Whatever SetColumns refuses on the copy ends the command with its result, before
                // the real model changes.
                EditResult r =
                    SetColumns(trial, id, data->fColumns, data->fGutter, data->fMode, data->fWidth);
                if (!r.ok)
                    return r;
            }
            EditResult all;
            for (ItemId id : frames) {
                EditResult r =
                    SetColumns(model, id, data->fColumns, data->fGutter, data->fMode, data->fWidth);
                all.stories.insert(r.stories.begin(), r.stories.end());
            }
            all.ok = true;
            return all;
        });
    }
};

class HostUnthreadTextFrameCmd : public CCommand {
public:
    explicit HostUnthreadTextFrameCmd(IPMUnknown* boss) : CCommand(boss) {}

    // Needs exactly one item, a column container in an unlocked frame; UnthreadAfter then edits
    // the model for that one container.
    ErrorCode Do() override {
        OpenDocument* doc = DocumentOf(*GetItemList());
        // The length is tested first. After that, the size test below catches only an item of the
        // wrong kind, which makes ItemsOfKind return an empty list.
        if (!doc || GetItemList()->Length() != 1)
            return kFailure;
        const std::vector<ItemId> frames =
            ItemsOfKind(*doc, *GetItemList(), NodeKind::ColumnContainer);
        if (frames.size() != 1 || FrameLocked(*doc, frames[0]))
            return kFailure;
        return ApplyEdit(*doc, [&](Document& model) { return UnthreadAfter(model, frames[0]); });
    }
};

class HostDeletePageItemCmd : public CCommand {
public:
    explicit HostDeletePageItemCmd(IPMUnknown* boss) : CCommand(boss) {}

    // Every item must be a page item that is not a locked text frame. One bad item rejects the
    // whole list before anything is deleted.
    ErrorCode Do() override {
        OpenDocument* doc = DocumentOf(*GetItemList());
        // An empty list fails here, so that DeleteItems never runs with no ids.
        if (!doc || GetItemList()->Length() == 0)
            return kFailure;
        std::vector<ItemId> ids;
        for (int32 i = 0; i < GetItemList()->Length(); ++i) {
            const DocNode* node = NodeAt(*doc, GetItemList()->At(i));
            if (!node || !IsPageItem(node->kind) || FrameLocked(*doc, ItemIdOf(node)))
                return kFailure;
            ids.push_back(ItemIdOf(node));
        }
        // All the ids go to DeleteItems together, in one ApplyEdit call.
        return ApplyEdit(*doc, [&](Document& model) { return DeleteItems(model, ids); });
    }
};

class HostThreadTextFramesCmd : public CCommand {
public:
    explicit HostThreadTextFramesCmd(IPMUnknown* boss) : CCommand(boss) {}

    // Needs exactly two column containers, neither in a locked frame. The list's order matters:
    // the first item is passed to ThreadFrames as its first frame and the second item as its
    // second.
    ErrorCode Do() override {
        OpenDocument* doc = DocumentOf(*GetItemList());
        if (!doc || GetItemList()->Length() != 2)
            return kFailure;
        const std::vector<ItemId> frames =
            ItemsOfKind(*doc, *GetItemList(), NodeKind::ColumnContainer);
        if (frames.size() != 2 || FrameLocked(*doc, frames[0]) || FrameLocked(*doc, frames[1]))
            return kFailure;
        return ApplyEdit(
            *doc, [&](Document& model) { return ThreadFrames(model, frames[0], frames[1]); });
    }
};

// Holds the source story reference for the copy command. Only the UID number is logged, not the
// database.
class HostUIDData : public CPMUnknown<IUIDData> {
public:
    explicit HostUIDData(IPMUnknown* boss) : CPMUnknown<IUIDData>(boss) {}
    void Set(const UIDRef& ref) override {
        fRef = ref;
        NoteCommandData(this, "IUIDData.Set " + std::to_string(ref.GetUID().Get()));
    }
    UIDRef GetRef() const override { return fRef; }

private:
    UIDRef fRef;
};

// One class serves as both the source range and the target range of the copy command, under two
// implementation ids. fSet tells a range never given apart from a default RangeData.
class HostRangeData : public CPMUnknown<IRangeData> {
public:
    explicit HostRangeData(IPMUnknown* boss) : CPMUnknown<IRangeData>(boss) {}
    void Set(const RangeData& range) override {
        fRange = range;
        fSet = true;
        NoteCommandData(this, "IRangeData.Set " + std::to_string(range.Start()) + " " +
                                  std::to_string(range.End()));
    }
    bool16 IsSet() const override { return fSet ? kTrue : kFalse; }
    RangeData GetRange() const override { return fRange; }

private:
    RangeData fRange;
    bool fSet = false;
};

class HostCopyStoryRangeCmd : public CCommand {
public:
    explicit HostCopyStoryRangeCmd(IPMUnknown* boss) : CCommand(boss) {}

    // Copies a range of the source story, named by IUIDData, into a range of the target story,
    // which is the list's single item.
    ErrorCode Do() override {
        OpenDocument* doc = DocumentOf(*GetItemList());
        InterfacePtr<IUIDData> sourceRef(this, IID_IUIDDATA);
        InterfacePtr<IRangeData> sourceRange(this, IID_IRANGEDATA);
        InterfacePtr<IRangeData> targetRange(this, IID_ITARGETRANGEDATA);
        // The source reference must come from the same database as the item list, because both are
        // resolved in the one document found from that list.
        if (!doc || !sourceRef || !sourceRange || !targetRange || !sourceRange->IsSet() ||
            !targetRange->IsSet() || GetItemList()->Length() != 1 ||
            sourceRef->GetRef().GetDataBase() != GetItemList()->GetDataBase()) {
            return kFailure;
        }
        const int source = doc->StoryIndexOf(sourceRef->GetRef().GetUID());
        const int target = doc->StoryIndexOf(GetItemList()->At(0));
        // Both UIDs must still name live nodes and stories. Only the target story's lock is
        // checked, so a locked source can still be copied from.
        if (NodeAt(*doc, sourceRef->GetRef().GetUID()) == nullptr ||
            NodeAt(*doc, GetItemList()->At(0)) == nullptr || source < 0 || target < 0 ||
            StoryLocked(target)) {
            return kFailure;
        }
        // Neither range is bounds-checked here. CopyStoryRange receives the raw start and end of
        // both ranges.
        const RangeData from = sourceRange->GetRange();
        const RangeData to = targetRange->GetRange();
        return ApplyEdit(*doc, [&](Document& model) {
            return CopyStoryRange(model, source, from.Start(), from.End(), target, to.Start(),
                                  to.End());
        });
    }
};

}  // namespace
}  // namespace pagehost

using namespace pagehost;
// Binds each class to its implementation id. HostRangeData is bound twice, once for the source
// range and once for the target range.
CREATE_PMINTERFACE(HostTextInsetData, kHostTextInsetDataImpl)
CREATE_PMINTERFACE(HostSetTextInsetCmd, kHostSetTextInsetCmdImpl)
CREATE_PMINTERFACE(HostTextColumnData, kHostTextColumnDataImpl)
CREATE_PMINTERFACE(HostSetTextColumnsCmd, kHostSetTextColumnsCmdImpl)
CREATE_PMINTERFACE(HostUnthreadTextFrameCmd, kHostUnthreadTextFrameCmdImpl)
CREATE_PMINTERFACE(HostDeletePageItemCmd, kHostDeletePageItemCmdImpl)
CREATE_PMINTERFACE(HostThreadTextFramesCmd, kHostThreadTextFramesCmdImpl)
CREATE_PMINTERFACE(HostUIDData, kHostUIDDataImpl)
CREATE_PMINTERFACE(HostRangeData, kHostRangeDataImpl)
CREATE_PMINTERFACE(HostRangeData, kHostTargetRangeDataImpl)
CREATE_PMINTERFACE(HostCopyStoryRangeCmd, kHostCopyStoryRangeCmdImpl)
