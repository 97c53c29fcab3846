// CmdUtils: making and running host commands, and command sequences.
#pragma once

#include "IDType.h"
#include "PMTypes.h"

class ICommand;
class ICommandSequence;

class PAGEHOST_EXPORT CmdUtils {
public:
    // A new command of class `commandClass` with one reference for the
    // caller; null when the host has no such command class.
    static ICommand* CreateCommand(ClassID commandClass);
    // Runs the command now inside a transaction on its item list's database
    // (none for a command without one) and answers its error code
    // (kFailure for null). A failed command leaves its document as it was.
    static ErrorCode ProcessCommand(ICommand* command);
    // The stand-in host has no idle loop: a scheduled command is processed
    // at once. Answers its error code (kFailure for null).
    static ErrorCode ScheduleCommand(ICommand* command);

    // Begins a (nested) command sequence and answers it with one reference
    // for the caller, which ends it with EndCommandSequence. Null when no
    // host runs.
    static ICommandSequence* BeginCommandSequence();
    // Ends `sequence` and releases the caller's reference. Ending the
    // outermost sequence while the global error code is set restores the
    // documents the sequence changed, clears the code and answers it;
    // otherwise kSuccess. Sequences end innermost first; ending an outer
    // one ends the inner ones still open. Null: kFailure.
    static ErrorCode EndCommandSequence(ICommandSequence* sequence);
};
