/*
 * A process-wide map from switch names to values, with an atomic flag that Set raises and that
 * Clear and ClearAll keep equal to whether any switch remains. Value reads the flag first, so a
 * lookup is skipped while no switch is on, and an unknown name answers 0.
 */
#include "core/FaultSwitches.h"

namespace pagehost {

FaultSwitches& FaultSwitches::Instance() {
    static FaultSwitches switches;
    return switches;
}

void FaultSwitches::Set(const std::string& name, long value) {
    fValues[name] = value;
    fAny = true;
}

void FaultSwitches::Clear(const std::string& name) {
    fValues.erase(name);
    // Lowers the flag once the last switch is cleared.
    fAny = !fValues.empty();
}

void FaultSwitches::ClearAll() {
    fValues.clear();
    fAny = false;
}

long FaultSwitches::Value(const std::string& name) const {
    if (!fAny.load())
        return 0;
    auto it = fValues.find(name);
    return it == fValues.end() ? 0 : it->second;
}

}  // namespace pagehost
