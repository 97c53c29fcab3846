// The geometry utility on the utilities boss: pasteboard bounds of any node
// with a place in the layout, found from its UIDRef.
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IGeometryUtils.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"
#include "document/LayoutConvert.h"
#include "document/LayoutGeometry.h"
#include "document/OpenDocument.h"

namespace pagehost {
namespace {

class HostGeometryUtils : public CPMUnknown<IGeometryUtils> {
public:
    explicit HostGeometryUtils(IPMUnknown* boss) : CPMUnknown<IGeometryUtils>(boss) {}

    PMRect GetPasteboardBounds(const UIDRef& object, const PMMatrix& matrix,
                               BoundsSelector) const override {
        const OpenDocument* doc = OpenDocument::FromDataBase(object.GetDataBase());
        const DocNode* node = doc ? doc->Nodes().Find(object.GetUID()) : nullptr;
        if (!node || !HasLayoutGeometry(*node))
            return PMRect();
        const Matrix toPasteboard = InnerToPasteboard(*doc, *node);
        return ToPMRect(
            BoundsUnder(InnerBounds(*doc, *node), Then(toPasteboard, FromPMMatrix(matrix))));
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostGeometryUtils;

CREATE_PMINTERFACE(HostGeometryUtils, kHostGeometryUtilsImpl)
