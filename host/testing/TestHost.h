// A host for tests: a fresh home folder of its own (removed afterwards),
// messages kept quiet, the given plug-in libraries loaded, then started.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "core/Host.h"

namespace pagehost::testing {

// A temporary folder removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return fPath; }

private:
    std::filesystem::path fPath;
};

class TestHost {
public:
    // `home`: empty makes a fresh temporary home.
    explicit TestHost(std::vector<std::filesystem::path> plugins = {},
                      std::filesystem::path home = {}, bool start = true);
    ~TestHost();

    Host& host() { return *fHost; }
    const std::filesystem::path& Home() const { return fHost->Home(); }

    // Ends this host (writing what is pending) so another can start on the
    // same home.
    void Shutdown() { fHost.reset(); }

private:
    std::unique_ptr<TempDir> fTemp;
    std::unique_ptr<Host> fHost;
};

}  // namespace pagehost::testing
