// The commands of `pagehost`. Each command registers itself from its own
// source file; `RunCommand` parses one command line against all of them, so
// `run SCRIPT` can run several in one host session.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace pagehost {
class Host;
}

namespace pagehost::app {

// Exit statuses of pagehost.
constexpr int kExitOK = 0;
constexpr int kExitFailure = 1;
constexpr int kExitMisuse = 2;

using CommandRun = std::function<int(Host&)>;
// Adds the command's arguments to `sub` and answers what runs it once parsed.
using CommandSetup = std::function<CommandRun(CLI::App& sub)>;

class AppCommand {
public:
    AppCommand(std::string name, std::string description, CommandSetup setup);
};

// Adds every registered command to `app` as a subcommand; answers the run
// function of whichever was parsed through `chosen`.
void AddCommands(CLI::App& app, std::function<CommandRun()>& chosen);

// Parses and runs one command line (without the program name and global
// options) in `host`. Answers the exit status; reports failures on stderr.
int RunCommand(Host& host, const std::vector<std::string>& args);

// Prints a failure message "pagehost: TEXT" and answers kExitFailure.
int Fail(const std::string& text);

}  // namespace pagehost::app
