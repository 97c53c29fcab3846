// The snippet base: registration and the preparation of a fitting document.
#include "model/SnpRunnable.h"

#if PAGELUME_WITH_PDF

#include "HostIDs.h"
#include "IDocument.h"
#include "ILayoutUIUtils.h"
#include "ISpreadList.h"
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
        needed = kTableTargetContextIID;
    }
    InterfacePtr<IPMUnknown> target(context, needed);
    return target ? kTrue : kFalse;
}

}  // namespace

SnpRunnable::SnpRunnable(const char* name)
    : fName(name), fDescription(""), fPreconditions(""), fCategories("") {
    if (name) {
        SnipRunManager::Instance()->AddSnippet(this);
    }
}

SnpRunnable::~SnpRunnable() {
    SnipRunManager* registry = SnipRunManager::Instance();
    if (registry->GetSnippets().empty()) {
        SnipRunManager::DeleteInstance();
    }
}

ErrorCode SnpRunnable::SetupContext(ISnpRunnableContext* runnableContext) {
    const int32 kind = GetContext();
    if (kind < kContextNone || kind > kContextTable) {
        return kFailure;
    }
    if (kind == kContextNone || kind == kContextAny) {
        return kSuccess;
    }
    if (ContextFits(kind, runnableContext)) {
        return kSuccess;
    }

    SDKLayoutHelper layoutHelper;
    const UIDRef documentRef = layoutHelper.CreateDocument(0, 612, 792, 1, 1, kFalse);
    if (documentRef == UIDRef::gNull || layoutHelper.OpenLayoutWindow(documentRef) != kSuccess) {
        return kFailure;
    }
    if (kind == kContextDocument) {
        return kSuccess;
    }

    InterfacePtr<ISpreadList> spreadList(documentRef, UseDefaultIID());
    if (!spreadList || spreadList->GetSpreadCount() == 0) {
        return kFailure;
    }
    const UIDRef spreadRef(documentRef.GetDataBase(), spreadList->GetNthSpreadUID(0));
    const UIDRef layerRef = layoutHelper.GetActiveSpreadLayerRef(spreadRef);
    const PMRect bounds(0, 0, 100, 100);
    if (kind == kContextLayout) {
        return layoutHelper.CreateRectangleFrame(layerRef, bounds) == UIDRef::gNull ? kFailure
                                                                                    : kSuccess;
    }
    // The stand-in host offers no text-editing utilities, so the new story
    // stays empty for the text kinds.
    UIDRef storyRef;
    const UIDRef frameRef = layoutHelper.CreateTextFrame(layerRef, bounds, 1, kFalse, &storyRef);
    return frameRef == UIDRef::gNull || storyRef == UIDRef::gNull ? kFailure : kSuccess;
}

#endif  // PAGELUME_WITH_PDF
