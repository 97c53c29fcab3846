// How a command that performed a menu item's action ends: the commands that
// press a shortcut, pick a menu item or open a dialog all end alike.
#pragma once

#include <string>

#include "ui/ActionManager.h"

namespace pagehost::app {

// The exit status for `outcome`, the action of the menu item `path`: a
// disabled item fails with "pagehost: PREFIXthe menu item "PATH" is
// disabled"; failed host work fails as the host has reported it already.
int ExitStatusOf(ActionManager::Outcome outcome, const std::string& path,
                 const std::string& prefix = {});

}  // namespace pagehost::app
