// The state list the host hands an action component: every action of the
// component, each starting enabled.
#pragma once

#include <vector>

#include "IActionStateList.h"
#include "InterfacePtr.h"

namespace pagehost {

// One reference for the caller.
InterfacePtr<IActionStateList> MakeActionStateList(const std::vector<ActionID>& actions);

}  // namespace pagehost
