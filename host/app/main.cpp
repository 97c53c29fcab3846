// pagehost: the stand-in host's command line. It starts a host, loads the
// plug-ins named with --plugin, and runs one command in that host session.
// The global options may stand before or after the command.
#include <cstdio>
#include <iostream>

#include "app/AppCommand.h"
#include "app/Failures.h"
#include "core/Host.h"

using namespace pagehost;

namespace {

constexpr char kFooter[] =
    "Exit status: 0 on success, 1 on failure (one message on standard error), 2 on misuse.\n"
    "pagehost help COMMAND shows the options of a command.";

// The first word that is neither an option nor the value of a global option:
// the command the user meant, known or not; empty when there is none.
std::string CommandWord(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--plugin" || word == "--home") {
            ++i;
            continue;
        }
        if (word.rfind('-', 0) == 0)
            continue;
        return word;
    }
    return {};
}

CLI::App* FindCommand(CLI::App& app, const std::string& name) {
    const auto found = app.get_subcommands([&](CLI::App* sub) { return sub->check_name(name); });
    return found.empty() ? nullptr : found.front();
}

int UnknownCommand(const std::string& name) {
    std::fprintf(stderr, "pagehost: unknown command \"%s\" (pagehost help lists the commands)\n",
                 name.c_str());
    return app::kExitMisuse;
}

// The formatter is asked directly: App::help() would show the help of the
// command parsed, which is `help` itself.
int ShowHelp(CLI::App& app, const std::string& topic) {
    if (topic.empty()) {
        std::cout << app.get_formatter()->make_help(&app, "pagehost", CLI::AppFormatMode::Normal);
        return app::kExitOK;
    }
    CLI::App* command = FindCommand(app, topic);
    if (!command)
        return UnknownCommand(topic);
    std::cout << command->get_formatter()->make_help(command, "pagehost " + command->get_name(),
                                                     CLI::AppFormatMode::Normal);
    return app::kExitOK;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("pagehost: a stand-in page-layout host that loads plug-ins and drives them",
                 "pagehost");
    app.set_help_all_flag("--help-all", "Show the help of every command");
    app.set_version_flag("--version", "pagehost " PAGEHOST_VERSION, "Show the version and exit");
    app.footer(kFooter);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    // Inherited by the commands made below: their unknown options go to the
    // global ones, so `pagehost save DOC --plugin LIB` loads LIB.
    app.fallthrough();
    std::vector<std::string> plugins;
    std::string home;
    app.add_option("--plugin", plugins, "Plug-in library to load (repeatable)")->type_name("LIB");
    app.add_option("--home", home, "Home folder (default $PAGEHOST_HOME, else ~/.pagehost)")
        ->type_name("DIR");
    app.require_subcommand(1, 1);
    std::function<app::CommandRun()> chosen;
    app::AddCommands(app, chosen);
    std::string topic;
    CLI::App* help = app.add_subcommand("help", "List the commands, or show the help of one");
    help->add_option("COMMAND", topic, "The command to explain");
    const auto all = [](CLI::App*) { return true; };
    for (CLI::App* command : app.get_subcommands(all)) {
        command->group("Commands");
        for (CLI::App* sub : command->get_subcommands(all))
            sub->group("Commands");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        const std::string word = CommandWord(argc, argv);
        if (!word.empty() && !FindCommand(app, word))
            return UnknownCommand(word);
        if (word.empty()) {
            std::fprintf(stderr, "pagehost: no command given (pagehost help lists the commands)\n");
            return app::kExitMisuse;
        }
        std::fprintf(stderr, "pagehost: %s: %s\n", word.c_str(), e.what());
        std::fprintf(stderr, "Run pagehost help %s for its options.\n", word.c_str());
        return app::kExitMisuse;
    }
    if (help->parsed())
        return ShowHelp(app, topic);
    // The XMP toolkit prints its own account of every packet it refuses on
    // std::cerr, for the document's packet and for a placed file's alike,
    // without naming the file; the host reports each such fault itself in
    // one line that does, and writes nothing there of its own.
    std::cerr.rdbuf(nullptr);
    try {
        Host host(HostOptions{home});
        for (const auto& plugin : plugins)
            host.LoadPlugin(plugin);
        host.Start();
        app::CommandRun run = chosen();
        return run ? run(host) : app::kExitMisuse;
    } catch (const std::exception& e) {
        return app::ReportFailure(e);
    }
}
