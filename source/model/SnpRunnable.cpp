// The snippet base: registration and the preparation of a fitting document.
#include "model/SnpRunnable.h"

#if PAGELUME_WITH_PDF

#include "HostIDs.h"
#include "IDocument.h"
#include "ILayoutUIUtils.h"
#include "ISelectionManager.h"
#include "ISelectionUtils.h"
#include "ISpreadList.h"
#include "ITableUtils.h"
#include "ITextEditUtils.h"
#include "ITextModel.h"
#include "ITextSelectionSuite.h"
#include "InterfacePtr.h"
#include "SDKLayoutHelper.h"
#include "UtilsBoss.h"
#include "model/SnipRunManager.h"

namespace {

// Interfaces a snippet-runner context offers when it holds what the kind
// needs: a layout target, a text target, a table target.
constexpr PMIID kLayoutTargetContextIID = 0x17F;
constexpr PMIID kTextTargetContextIID = 0x27E;
constexpr PMIID kTableTargetContextIID = 0xB617;

// The document kind ignores the context and looks only for a front document; the other kinds look
// for an interface on the context.
bool16 ContextFits(int32 kind, ISnpRunnableContext* context) {
    if (kind == SnpRunnable::kContextDocument) {
        InterfacePtr<ILayoutUIUtils> layoutUtils(
            static_cast<ILayoutUIUtils*>(UtilsBoss::QueryUtils(IID_ILAYOUTUIUTILS)));
        return layoutUtils && layoutUtils->GetFrontDocument() != nullptr ? kTrue : kFalse;
    }
    PMIID needed = kInvalidInterfaceID;
    if (kind == SnpRunnable::kContextLayout) {
        needed = kLayoutTargetContextIID;
    } else if (kind == SnpRunnable::kContextText || kind == SnpRunnable::kContextTextSelection) {
        needed = kTextTargetContextIID;
    } else {
        // Table is the only kind left here, since SetupContext returns earlier for None, Any and
        // kinds out of range.
        needed = kTableTargetContextIID;
    }
    // The context fits only when it offers the chosen interface.
    InterfacePtr<IPMUnknown> target(context, needed);
    return target ? kTrue : kFalse;
}

// Kinds 4 to 6: words in the new story, selected for kind 5, with a table
// for kind 6. What the utilities answer does not change the outcome: the
// document and its frame are there either way, and a host without tables
// (the stand-in's) still gives kind 6 its text frame.
void PrepareStory(int32 kind, const UIDRef& storyRef) {
    InterfacePtr<ITextEditUtils> textEditUtils(
        static_cast<ITextEditUtils*>(UtilsBoss::QueryUtils(IID_ITEXTEDITUTILS)));
    if (textEditUtils) {
        textEditUtils->FillWithPlaceholderText(storyRef);
    }
    if (kind == SnpRunnable::kContextTextSelection) {
        InterfacePtr<ITextModel> story(storyRef, UseDefaultIID());
        InterfacePtr<ISelectionUtils> selectionUtils(
            static_cast<ISelectionUtils*>(UtilsBoss::QueryUtils(IID_ISELECTIONUTILS)));
        InterfacePtr<ISelectionManager> manager(
            selectionUtils ? selectionUtils->QuerySelectionManager() : nullptr);
        InterfacePtr<ITextSelectionSuite> textSelection(manager, UseDefaultIID());
        if (story && textSelection) {
            // The selection runs from 0 to one before the span, which leaves out the final
            // position that even an empty story (span 1) has: a span of 51 selects 50 characters.
            const RangeData words(0, story->GetPrimaryStoryThreadSpan() - 1);
            textSelection->SetTextSelection(storyRef, words, 1, nullptr);
        }
    }
    if (kind == SnpRunnable::kContextTable) {
        // Four rows of two columns at the story's start.
        InterfacePtr<ITableUtils> tableUtils(
            static_cast<ITableUtils*>(UtilsBoss::QueryUtils(IID_ITABLEUTILS)));
        if (tableUtils) {
            tableUtils->InsertTable(storyRef, 0, 0, 4, 2, 10.0, 40.0, kTextContentType);
        }
    }
}

}  // namespace

// Only named snippets register with the run manager; a null name leaves the object out of the
// registry.
SnpRunnable::SnpRunnable(const char* name)
    : fName(name), fDescription(""), fPreconditions(""), fCategories("") {
    if (name) {
        SnipRunManager::Instance()->AddSnippet(this);
    }
}

SnpRunnable::~SnpRunnable() {
    SnipRunManager* registry = SnipRunManager::Instance();
    // The registry is deleted once it holds no snippets; otherwise it stays for the snippets still
    // in it.
    if (registry->GetSnippets().empty()) {
        SnipRunManager::DeleteInstance();
    }
}

ErrorCode SnpRunnable::SetupContext(ISnpRunnableContext* runnableContext) {
    const int32 kind = GetContext();
    // Kinds outside kContextNone to kContextTable fail before anything is created.
    if (kind < kContextNone || kind > kContextTable) {
        return kFailure;
    }
    // These kinds need neither a document nor a target.
    if (kind == kContextNone || kind == kContextAny) {
        return kSuccess;
    }
    // A context that already fits is used as it is; only otherwise is a new document made.
    if (ContextFits(kind, runnableContext)) {
        return kSuccess;
    }

    SDKLayoutHelper layoutHelper;
    const UIDRef documentRef = layoutHelper.CreateDocument(0, 612, 792, 1, 1, kFalse);
    // The new document must also open in a layout window; a failure at either step returns
    // kFailure.
    if (documentRef == UIDRef::gNull || layoutHelper.OpenLayoutWindow(documentRef) != kSuccess) {
        return kFailure;
    }
    // The document kind needs nothing more than the open document.
    if (kind == kContextDocument) {
        return kSuccess;
    }

    InterfacePtr<ISpreadList> spreadList(documentRef, UseDefaultIID());
    if (!spreadList || spreadList->GetSpreadCount() == 0) {
        return kFailure;
    }
    // New items go on the active layer of the first spread.
    const UIDRef spreadRef(documentRef.GetDataBase(), spreadList->GetNthSpreadUID(0));
    const UIDRef layerRef = layoutHelper.GetActiveSpreadLayerRef(spreadRef);
    // Every frame made here gets the same 100-by-100 bounds at the origin.
    const PMRect bounds(0, 0, 100, 100);
    if (kind == kContextLayout) {
        return layoutHelper.CreateRectangleFrame(layerRef, bounds) == UIDRef::gNull ? kFailure
                                                                                    : kSuccess;
    }
    UIDRef storyRef;
    // The text frame has one column and is not vertical; the story's UIDRef comes back through
    // storyRef for PrepareStory.
    const UIDRef frameRef = layoutHelper.CreateTextFrame(layerRef, bounds, 1, kFalse, &storyRef);
    if (frameRef == UIDRef::gNull || storyRef == UIDRef::gNull) {
        return kFailure;
    }
    // Success is reported whatever PrepareStory achieves, as its comment explains.
    PrepareStory(kind, storyRef);
    return kSuccess;
}

#endif  // PAGELUME_WITH_PDF
