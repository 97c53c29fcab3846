// The selection utility. The stand-in host keeps no user selection, so the
// active selection is always empty.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ISelectionUtils.h"
#include "InterfaceFactory.h"
#include "core/ObjectModel.h"

namespace {

constexpr ImplementationID kHostSelectionUtilsImpl = 0xF1620;

class HostSelectionUtils : public CPMUnknown<ISelectionUtils> {
public:
    explicit HostSelectionUtils(IPMUnknown* boss) : CPMUnknown<ISelectionUtils>(boss) {}
    IPMUnknown* QueryActiveSelection() const override { return nullptr; }
};

}  // namespace

CREATE_PMINTERFACE(HostSelectionUtils, kHostSelectionUtilsImpl)

namespace {
const pagehost::HostClassRegistrar gSelectionClasses({
    {kUtilsBoss, "kUtilsBoss", {{IID_ISELECTIONUTILS, kHostSelectionUtilsImpl}}},
});
}  // namespace
