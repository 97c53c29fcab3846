// The selection utility. The stand-in host keeps no user selection, so the
// active selection is always empty.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ISelectionUtils.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"

namespace {

class HostSelectionUtils : public CPMUnknown<ISelectionUtils> {
public:
    explicit HostSelectionUtils(IPMUnknown* boss) : CPMUnknown<ISelectionUtils>(boss) {}
    IPMUnknown* QueryActiveSelection() const override { return nullptr; }
    ISelectionManager* QuerySelectionManager() const override { return nullptr; }
};

}  // namespace

CREATE_PMINTERFACE(HostSelectionUtils, kHostSelectionUtilsImpl)
