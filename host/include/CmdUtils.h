// CmdUtils: making and running host commands.
#pragma once

#include "IDType.h"
#include "PMTypes.h"

class ICommand;

class PAGEHOST_EXPORT CmdUtils {
public:
    // A new command of class `commandClass` with one reference for the
    // caller; null when the host has no such command class.
    static ICommand* CreateCommand(ClassID commandClass);
    // Carries the command out now; its error code (kFailure for null).
    static ErrorCode ProcessCommand(ICommand* command);
    // The stand-in host has no idle loop: a scheduled command is processed
    // at once. Answers its error code (kFailure for null).
    static ErrorCode ScheduleCommand(ICommand* command);
};
