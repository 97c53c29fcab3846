// CommandSequences: the session's command sequences and its global error
// code. A sequence remembers, for each database a command of it changes, how
// to put that database back; when the outermost sequence ends with the
// global error code set, every such database goes back to the state it had
// when the sequence began, and the code is cleared. Host thread only; ends
// with the host.
#pragma once

#include <utility>
#include <vector>

#include "PMTypes.h"
#include "core/DataBase.h"

namespace pagehost {

class Host;

class CommandSequences {
public:
    static CommandSequences& Of(Host& host);

    int32 Depth() const { return static_cast<int32>(fOpen.size()); }
    // Begins a sequence; answers its serial number, which names it to End.
    uint64 Begin();
    // Whether the sequence is open.
    bool IsOpen(uint64 serial) const;
    // Ends the sequence and every sequence begun inside it that is still
    // open. Ending the outermost one restores what it changed when the
    // global error code is set, clears the code and answers it; otherwise
    // kSuccess. kFailure for a sequence that is not open.
    ErrorCode End(uint64 serial);

    ErrorCode GlobalError() const { return fError; }
    void SetGlobalError(ErrorCode code) { fError = code; }

    // Called before a command changes `db`: inside a sequence, keeps how to
    // put the database back the first time the sequence touches it.
    void WillChange(DataBase& db);

private:
    std::vector<uint64> fOpen;  // serials, outermost first
    uint64 fNextSerial = 1;
    ErrorCode fError = kSuccess;
    std::vector<std::pair<const IDataBase*, DataBase::Restorer>> fRestorers;
};

}  // namespace pagehost
