// The selection utility. The active selection that export providers receive
// stays null: the host's provider exports whole documents and ignores it.
// The session's selection manager is handed out through here too.
#include <new>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ISelectionManager.h"
#include "ISelectionUtils.h"
#include "ISession.h"
#include "InterfaceFactory.h"
#include "core/HostImplementationIDs.h"

namespace {

class HostSelectionUtils : public CPMUnknown<ISelectionUtils> {
public:
    explicit HostSelectionUtils(IPMUnknown* boss) : CPMUnknown<ISelectionUtils>(boss) {}
    IPMUnknown* QueryActiveSelection() const override { return nullptr; }
    ISelectionManager* QuerySelectionManager() const override {
        ISession* session = GetExecutionContextSession();
        return session
                   ? static_cast<ISelectionManager*>(session->QueryInterface(IID_ISELECTIONMANAGER))
                   : nullptr;
    }
};

}  // namespace

CREATE_PMINTERFACE(HostSelectionUtils, kHostSelectionUtilsImpl)
