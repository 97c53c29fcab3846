/*
 * Makes a unique temporary folder with mkdtemp and removes it recursively on destruction. Builds a
 * Host on the given home or a fresh temporary one, with diagnostics quieted and cleared, loads the
 * plug-ins and then optionally starts it.
 */
#include "testing/TestHost.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/Diagnostics.h"
#include "core/FaultSwitches.h"

namespace pagehost::testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pagehost-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, hence the writable buffer.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    fPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(fPath, ec);
}

TestHost::TestHost(std::vector<std::filesystem::path> plugins, std::filesystem::path home,
                   bool start) {
    if (home.empty()) {
        // fTemp is declared before fHost, so it is destroyed after the host and the home outlives
        // it.
        fTemp = std::make_unique<TempDir>();
        home = fTemp->Path();
    }
    Diagnostics::Instance().SetQuiet(true);
    Diagnostics::Instance().Clear();
    fHost = std::make_unique<Host>(HostOptions{home});
    for (const auto& plugin : plugins)
        fHost->LoadPlugin(plugin);
    if (start)
        fHost->Start();
}

TestHost::~TestHost() {
    fHost.reset();
    // The host ends first, with the switches still set, then every switch is cleared for the next
    // test.
    FaultSwitches::Instance().ClearAll();
}

}  // namespace pagehost::testing
