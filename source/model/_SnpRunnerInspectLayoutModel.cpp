#include "model/_SnpRunnerInspectLayoutModel.h"

#include "BossUtils.h"
#include "UIDRef.h"
#include "model/SnpInspectLayoutModel.h"

int32 _SnpRunnerInspectLayoutModel::Run(InterfacePtr<IDocument>& document) {
    SnpInspectLayoutModel walker;
    const UIDRef documentRef = ::GetUIDRef(document);
    walker.ReportDocumentByHierarchy(documentRef);
    return 0;
}

bool16 _SnpRunnerInspectLayoutModel::CanRun(InterfacePtr<IDocument>& /*document*/) {
    return kTrue;
}

void ReferenceSnp_SnpRunnerInspectLayoutModel() {}

// The walker's own instance; the save responder runs the one defined with it.
static _SnpRunnerInspectLayoutModel instance_SnpRunnerInspectLayoutModel;
