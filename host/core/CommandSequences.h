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

    int32 Depth() const { return fDepth; }
    // Begins a sequence; answers its depth (1 for an outermost one).
    int32 Begin();
    // Ends the innermost sequence. Ending the outermost one restores what
    // it changed when the global error code is set, clears the code and
    // answers it; otherwise kSuccess.
    ErrorCode End();

    ErrorCode GlobalError() const { return fError; }
    void SetGlobalError(ErrorCode code) { fError = code; }

    // Called before a command changes `db`: inside a sequence, keeps how to
    // put the database back the first time the sequence touches it.
    void WillChange(DataBase& db);

private:
    int32 fDepth = 0;
    ErrorCode fError = kSuccess;
    std::vector<std::pair<const IDataBase*, DataBase::Restorer>> fRestorers;
};

}  // namespace pagehost
