/*
 * IActionStateList kept in memory as a vector of action and state pairs. Every entry starts as
 * kEnabledAction, and a component reads and overwrites the entries by index.
 */
#include "ui/ActionStateList.h"

#include <utility>

#include "CPMUnknown.h"

namespace pagehost {

namespace {

class ActionStateList final : public CRefCounted<IActionStateList> {
public:
    explicit ActionStateList(const std::vector<ActionID>& actions) {
        for (ActionID id : actions)
            fEntries.emplace_back(id, kEnabledAction);
    }

    int32 Length() const override { return static_cast<int32>(fEntries.size()); }
    ActionID GetNthAction(int32 n) const override {
        return Valid(n) ? fEntries[static_cast<size_t>(n)].first : kInvalidActionID;
    }
    int16 GetNthActionState(int32 n) const override {
        return Valid(n) ? fEntries[static_cast<size_t>(n)].second : kDisabled_Unselected;
    }
    void SetNthActionState(int32 n, int16 state) override {
        if (Valid(n))
            fEntries[static_cast<size_t>(n)].second = state;
    }

private:
    // Out-of-range indices such as -1 or Length() read as kInvalidActionID and
    // kDisabled_Unselected, and writes to them are ignored.
    bool Valid(int32 n) const { return n >= 0 && static_cast<size_t>(n) < fEntries.size(); }

    std::vector<std::pair<ActionID, int16>> fEntries;
};

}  // namespace

// Entries follow the order of actions, and duplicate ids stay as separate entries.
InterfacePtr<IActionStateList> MakeActionStateList(const std::vector<ActionID>& actions) {
    return InterfacePtr<IActionStateList>(new ActionStateList(actions));
}

}  // namespace pagehost
