/*
 * Commands register themselves as AppCommand objects in a process-wide list. RunCommand then
 * builds a CLI11 parser holding every listed command and runs the one that was parsed. An unknown
 * first word is refused with kExitMisuse before parsing. An exception thrown by the run becomes
 * ReportFailure's status. A command is offered only if its AppCommand was constructed before
 * RunCommand is called.
 */
#include "app/AppCommand.h"

#include <cstdio>
#include <memory>

#include "app/Failures.h"

namespace pagehost::app {

namespace {
struct Entry {
    std::string name;
    std::string description;
    CommandSetup setup;
};

// The list is a function-local static, so AppCommand objects constructed during other files'
// static initialisation find it already made.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

AppCommand::AppCommand(std::string name, std::string description, CommandSetup setup) {
    Registry().push_back(Entry{std::move(name), std::move(description), std::move(setup)});
}

void AddCommands(CLI::App& app, std::function<CommandRun()>& chosen) {
    // The pairs are shared so that `chosen` keeps each subcommand's run after AddCommands returns.
    auto runs = std::make_shared<std::vector<std::pair<CLI::App*, CommandRun>>>();
    for (const Entry& entry : Registry()) {
        CLI::App* sub = app.add_subcommand(entry.name, entry.description);
        runs->emplace_back(sub, entry.setup(*sub));
    }
    chosen = [runs]() -> CommandRun {
        for (auto& [sub, run] : *runs) {
            if (sub->parsed())
                return run;
        }
        return nullptr;
    };
}

int Fail(const std::string& text) {
    std::fprintf(stderr, "pagehost: %s\n", text.c_str());
    return kExitFailure;
}

int RunCommand(Host& host, const std::vector<std::string>& args) {
    CLI::App app("pagehost command");
    app.require_subcommand(1, 1);
    std::function<CommandRun()> chosen;
    AddCommands(app, chosen);
    const std::string word = args.empty() ? std::string() : args.front();
    if (!word.empty() &&
        app.get_subcommands([&](CLI::App* sub) { return sub->check_name(word); }).empty()) {
        std::fprintf(stderr, "pagehost: unknown command \"%s\"\n", word.c_str());
        return kExitMisuse;
    }
    // CLI11's vector overload takes arguments in reverse order, consuming from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "pagehost: %s: %s\n", word.c_str(), e.what());
        return kExitMisuse;
    }
    CommandRun run = chosen();
    if (!run)
        return kExitMisuse;
    try {
        return run(host);
    } catch (const std::exception& e) {
        return ReportFailure(e);
    }
}

}  // namespace pagehost::app
