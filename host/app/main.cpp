// pagehost: the stand-in host's command line. It starts a host, loads the
// plug-ins named with --plugin, and runs one command in that host session.
#include <cstdio>
#include <iostream>

#include "app/AppCommand.h"
#include "core/Diagnostics.h"
#include "core/Host.h"
#include "core/HostError.h"

using namespace pagehost;

int main(int argc, char** argv) {
    CLI::App app("pagehost: a stand-in page-layout host that loads plug-ins and drives them");
    app.set_help_all_flag("--help-all", "Show the help of every command");
    std::vector<std::string> plugins;
    std::string home;
    app.add_option("--plugin", plugins, "Plug-in library to load (repeatable)");
    app.add_option("--home", home, "Home folder (default $PAGEHOST_HOME, else ~/.pagehost)");
    app.require_subcommand(1, 1);
    std::function<app::CommandRun()> chosen;
    app::AddCommands(app, chosen);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "pagehost: %s\n", e.what());
        std::fprintf(stderr, "Run with --help for more information.\n");
        return app::kExitMisuse;
    }
    try {
        Host host(HostOptions{home});
        for (const auto& plugin : plugins)
            host.LoadPlugin(plugin);
        host.Start();
        app::CommandRun run = chosen();
        return run ? run(host) : app::kExitMisuse;
    } catch (const HostError& e) {
        return app::Fail(e.what());
    } catch (const std::exception& e) {
        return app::Fail(std::string("unexpected failure: ") + e.what());
    }
}
