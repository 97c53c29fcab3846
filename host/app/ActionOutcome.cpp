/*
 * Turns the outcome of a menu item's action into the command's exit status, printing a message
 * only for a disabled item.
 */
#include "app/ActionOutcome.h"

#include "app/AppCommand.h"

namespace pagehost::app {

int ExitStatusOf(ActionManager::Outcome outcome, const std::string& path,
                 const std::string& prefix) {
    switch (outcome) {
        case ActionManager::Outcome::Disabled:
            return Fail(prefix + "the menu item \"" + path + "\" is disabled");
        case ActionManager::Outcome::WorkFailed:
            return kExitFailure;  // the host has reported what failed
        case ActionManager::Outcome::Done:
            break;
    }
    // Done, and any outcome value other than the three named, ends with kExitOK.
    return kExitOK;
}

}  // namespace pagehost::app
