// What a graphic frame and its column container answer about the frame:
// its content, columns, insets and text wrap; and the utilities over them.
#include <new>
#include <string>

#include "BossUtils.h"
#include "CPMUnknown.h"
#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IFrameList.h"
#include "IFrameUtils.h"
#include "IGraphicFrameData.h"
#include "IStandOff.h"
#include "ITableUtils.h"
#include "ITextColumnSizer.h"
#include "ITextEditUtils.h"
#include "ITextInset.h"
#include "ITextModel.h"
#include "ITextModelCmds.h"
#include "ITextParcelList.h"
#include "ITextUtils.h"
#include "ITextWrapUtils.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "core/HostImplementationIDs.h"
#include "edit/EditCommand.h"
#include "text/TextComposer.h"

namespace pagehost {
namespace {

// Maps an interface back to its document node's page item; null when the boss has no node or the
// node has no item.
const PageItem* ItemOf(const IPMUnknown* face) {
    const DocNode* node = OpenDocument::NodeOf(face);
    return node ? node->item : nullptr;
}

// Content is judged from the node tree: any child counts as content, but only a TextFrame node's
// first child is taken as its text content.
class HostGraphicFrameData : public CPMUnknown<IGraphicFrameData> {
public:
    explicit HostGraphicFrameData(IPMUnknown* boss) : CPMUnknown<IGraphicFrameData>(boss) {}

    bool16 HasContent() const override {
        const DocNode* node = OpenDocument::NodeOf(this);
        return node && !node->children.empty() ? kTrue : kFalse;
    }
    UID GetTextContentUID() const override {
        const DocNode* node = OpenDocument::NodeOf(this);
        return node && node->kind == NodeKind::TextFrame && !node->children.empty()
                   ? node->children.front()
                   : kInvalidUID;
    }
    // A text-frame node without children gets kInvalidUID from GetTextContentUID, so it reports
    // false here.
    bool16 IsTextFrame() const override {
        return GetTextContentUID() != kInvalidUID ? kTrue : kFalse;
    }
};

// Reads columns and gutter straight from the item's text settings; with no item, each answer is 0.
class HostTextColumnSizer : public CPMUnknown<ITextColumnSizer> {
public:
    explicit HostTextColumnSizer(IPMUnknown* boss) : CPMUnknown<ITextColumnSizer>(boss) {}

    int32 GetNumberOfColumns() const override {
        const PageItem* item = ItemOf(this);
        return item ? item->text.columns : 0;
    }
    PMReal GetGutterWidth() const override {
        const PageItem* item = ItemOf(this);
        return item ? item->text.gutter : 0;
    }
    PMReal GetColumnWidth() const override {
        const PageItem* item = ItemOf(this);
        if (!item)
            return 0;
        // The width is that of the first column box, laid out from the inner bounds, column count,
        // insets and gutter.
        return ColumnBoxes(item->innerBounds, item->text.columns, item->text.insets,
                           item->text.gutter)
            .front()
            .width();
    }
};

// The insets of a text frame; setting them runs the set-inset command.
class HostFrameTextInset : public CPMUnknown<ITextInset> {
public:
    explicit HostFrameTextInset(IPMUnknown* boss) : CPMUnknown<ITextInset>(boss) {}

    // Only the top inset stands for the single-value form; the other three sides are ignored.
    PMReal GetInset() const override { return GetRectInset().Top(); }
    void SetInset(PMReal inset) override { SetRectInset(PMRect(inset, inset, inset, inset)); }
    PMRect GetRectInset() const override {
        const PageItem* item = ItemOf(this);
        if (!item || item->type != ItemType::TextFrame)
            return PMRect();
        const Rect& in = item->text.insets;
        // The model's Rect fields are passed in left, top, right, bottom order, which is the order
        // PMRect takes.
        return PMRect(in.left, in.top, in.right, in.bottom);
    }
    // The frame's model is not changed here: the insets go into the set-inset command's own
    // ITextInset, with this frame as its item list, and the command applies them. When the command
    // lacks that interface, nothing happens.
    void SetRectInset(const PMRect& insets) override {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetTextInsetCmdBoss));
        InterfacePtr<ITextInset> data(command, IID_ITEXTINSET);
        if (!data)
            return;
        data->SetRectInset(insets);
        command->SetItemList(UIDList(::GetUIDRef(this)));
        CmdUtils::ProcessCommand(command);
    }
};

class HostStandOff : public CPMUnknown<IStandOff> {
public:
    explicit HostStandOff(IPMUnknown* boss) : CPMUnknown<IStandOff>(boss) {}
    mode GetMode() const override {
        const PageItem* item = ItemOf(this);
        // The item's wrap value is cast directly to the stand-off mode; with no item, kNone.
        return item ? static_cast<mode>(item->wrap) : kNone;
    }
};

class HostFrameUtils : public CPMUnknown<IFrameUtils> {
public:
    explicit HostFrameUtils(IPMUnknown* boss) : CPMUnknown<IFrameUtils>(boss) {}
    bool16 IsTextFrame(const UIDRef& item) const override {
        // A frame counts as a text frame only when its IGraphicFrameData finds text content, so an
        // empty text frame does not count.
        InterfacePtr<IGraphicFrameData> frame(item, UseDefaultIID());
        return frame && frame->IsTextFrame() ? kTrue : kFalse;
    }
};

class HostTextUtils : public CPMUnknown<ITextUtils> {
public:
    explicit HostTextUtils(IPMUnknown* boss) : CPMUnknown<ITextUtils>(boss) {}

    bool16 IsOverset(IFrameList* frameList) const override {
        InterfacePtr<ITextParcelList> parcels(frameList, IID_ITEXTPARCELLIST);
        // Overset is asked of the parcel list on the frame list's boss; without one, the answer is
        // false.
        return parcels && parcels->GetIsOverset(kTrue) ? kTrue : kFalse;
    }
    ICommand* QueryMoveStoryTextCmd(const UIDRef& fromStory, const UIDRef& intoStory,
                                    bool16) const override {
        OpenDocument* doc = DocumentOf(UIDList(intoStory));
        // Both stories must belong to the same open document's database, resolve to story indices
        // and differ; otherwise no command is made.
        if (!doc || fromStory.GetDataBase() != intoStory.GetDataBase())
            return nullptr;
        const int from = doc->StoryIndexOf(fromStory.GetUID());
        const int into = doc->StoryIndexOf(intoStory.GetUID());
        if (from < 0 || into < 0 || from == into)
            return nullptr;
        // Story keys are captured instead of indices, so when the command runs it finds both
        // stories by key even if an earlier edit shifted their positions.
        const std::uint32_t fromKey = doc->Model().stories[static_cast<std::size_t>(from)].key;
        const std::uint32_t intoKey = doc->Model().stories[static_cast<std::size_t>(into)].key;
        return MakeEditCommand(
            kMoveStoryTextCmdBoss, UIDList(intoStory),
            [fromKey, intoKey](OpenDocument& open) {
                int f = -1;
                int t = -1;
                const auto& stories = open.Model().stories;
                for (std::size_t i = 0; i < stories.size(); ++i) {
                    if (stories[i].key == fromKey)
                        f = static_cast<int>(i);
                    if (stories[i].key == intoKey)
                        t = static_cast<int>(i);
                }
                // Locks are checked when the command runs, against the indices found then, and not
                // when the command is made.
                if (f < 0 || t < 0 || StoryLocked(f) || StoryLocked(t))
                    return kFailure;
                return ApplyEdit(open, [&](Document& model) { return MoveStoryText(model, f, t); });
            },
            "move story " + std::to_string(fromStory.GetUID().Get()) + " to " +
                std::to_string(intoStory.GetUID().Get()));
    }
};

class HostTextWrapUtils : public CPMUnknown<ITextWrapUtils> {
public:
    explicit HostTextWrapUtils(IPMUnknown* boss) : CPMUnknown<ITextWrapUtils>(boss) {}

    IStandOff::mode GetWrapMode(const UIDRef& item) const override {
        InterfacePtr<IStandOff> standOff(item, UseDefaultIID());
        return standOff ? standOff->GetMode() : IStandOff::kNone;
    }
    ErrorCode SetWrapMode(const UIDList& items, IStandOff::mode mode, int32) override {
        OpenDocument* doc = DocumentOf(items);
        // An empty list fails at once instead of making a command with nothing to wrap.
        if (!doc || items.Length() == 0)
            return kFailure;
        std::vector<ItemId> ids;
        for (int32 i = 0; i < items.Length(); ++i) {
            // Every UID must map to a page item or a text frame part; one that does not fails the
            // whole call before any command is made.
            const ItemId id = ItemIdOf(NodeAt(*doc, items.At(i)));
            if (id == 0)
                return kFailure;
            ids.push_back(id);
        }
        const int wanted = static_cast<int>(mode);
        InterfacePtr<ICommand> command(MakeEditCommand(
            kSetTextWrapCmdBoss, items,
            [ids, wanted](OpenDocument& open) {
                return ApplyEdit(open,
                                 [&](Document& model) { return SetWrap(model, ids, wanted); });
            },
            "wrap " + std::string(wrapModeName(wanted))));
        // When the command cannot be made, the call fails; otherwise it returns the command's own
        // result.
        return command ? CmdUtils::ProcessCommand(command) : kFailure;
    }
};

class HostTextEditUtils : public CPMUnknown<ITextEditUtils> {
public:
    explicit HostTextEditUtils(IPMUnknown* boss) : CPMUnknown<ITextEditUtils>(boss) {}

    ErrorCode InsertText(const UIDRef& story, TextIndex position, const WideString& text) override {
        InterfacePtr<ITextModelCmds> cmds(story, UseDefaultIID());
        if (!cmds)
            return kFailure;
        // The text is copied into a new shared WideString for the insert command.
        InterfacePtr<ICommand> command(
            cmds->InsertCmd(position, boost::shared_ptr<WideString>(new WideString(text)), kFalse));
        return command ? CmdUtils::ProcessCommand(command) : kFailure;
    }
    ErrorCode FillWithPlaceholderText(const UIDRef& story) override {
        // Words go in until the thread holds no more: then the last insert
        // is taken back, so the story ends within its frames.
        static const char16_t kWords[] =
            u"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
            u"incididunt ut labore et dolore magna aliqua. ";
        InterfacePtr<ITextModel> model(story, UseDefaultIID());
        InterfacePtr<IFrameList> frames(model ? model->QueryFrameList() : nullptr);
        InterfacePtr<ITextParcelList> parcels(frames, IID_ITEXTPARCELLIST);
        // The story needs a model, a parcel list and at least one frame.
        if (!model || !parcels || frames->GetFrameCount() == 0)
            return kFailure;
        WideString words;
        // Each UTF-16 unit of the word list is appended as one character.
        for (const char16_t* c = kWords; *c; ++c)
            words.AppendUTF32TextChar(static_cast<UTF32TextChar>(*c));
        // Each round inserts the words at TotalLength() - 1, just before the final return. For a
        // story holding only that return, the length is 1, so the insert goes at 0. The loop stops
        // once the thread is overset or after 1000 rounds, and a failing insert returns its error
        // at once.
        for (int round = 0; round < 1000 && !parcels->GetIsOverset(kTrue); ++round) {
            const ErrorCode result = InsertText(story, model->TotalLength() - 1, words);
            if (result != kSuccess)
                return result;
        }
        return kSuccess;
    }
};

// The host's documents hold no tables: the table utility says so.
class HostTableUtils : public CPMUnknown<ITableUtils> {
public:
    explicit HostTableUtils(IPMUnknown* boss) : CPMUnknown<ITableUtils>(boss) {}
    ErrorCode InsertTable(const UIDRef&, TextIndex, int32, int32, int32, PMReal, PMReal,
                          ContentType) override {
        // Every request fails, whatever its arguments.
        return kFailure;
    }
};

}  // namespace
}  // namespace pagehost

using namespace pagehost;
// Registers each class under its implementation id so bosses that name the id get that class.
CREATE_PMINTERFACE(HostGraphicFrameData, kHostGraphicFrameDataImpl)
CREATE_PMINTERFACE(HostTextColumnSizer, kHostTextColumnSizerImpl)
CREATE_PMINTERFACE(HostFrameTextInset, kHostFrameTextInsetImpl)
CREATE_PMINTERFACE(HostStandOff, kHostStandOffImpl)
CREATE_PMINTERFACE(HostFrameUtils, kHostFrameUtilsImpl)
CREATE_PMINTERFACE(HostTextUtils, kHostTextUtilsImpl)
CREATE_PMINTERFACE(HostTextWrapUtils, kHostTextWrapUtilsImpl)
CREATE_PMINTERFACE(HostTextEditUtils, kHostTextEditUtilsImpl)
CREATE_PMINTERFACE(HostTableUtils, kHostTableUtilsImpl)
