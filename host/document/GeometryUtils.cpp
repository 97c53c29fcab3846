// The geometry utility on the utilities boss: pasteboard bounds of any node
// with a place in the layout, found from its UIDRef.
#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IGeometryUtils.h"
#include "InterfaceFactory.h"
#include "core/ObjectModel.h"
#include "document/LayoutConvert.h"
#include "document/LayoutGeometry.h"
#include "document/OpenDocument.h"

namespace pagehost {
namespace {

constexpr ImplementationID kHostGeometryUtilsImpl = 0xF1402;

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
            boundsUnder(InnerBounds(*doc, *node), then(toPasteboard, FromPMMatrix(matrix))));
    }
};

}  // namespace
}  // namespace pagehost

using pagehost::HostGeometryUtils;
using pagehost::kHostGeometryUtilsImpl;

CREATE_PMINTERFACE(HostGeometryUtils, kHostGeometryUtilsImpl)

namespace {

const pagehost::HostClassRegistrar gGeometryUtilsClasses({
    {kUtilsBoss, "kUtilsBoss", {{IID_IGEOMETRYUTILS, kHostGeometryUtilsImpl}}},
});

}  // namespace
