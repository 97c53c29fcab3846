// Runs a program for a test and captures what it printed.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pagelume::test {

struct ProcessResult {
    int status = -1;  // exit status; 128 + signal when killed
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] is the program's path) with the environment of the
// test plus `env`, and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {});

// `pagehost` with the given arguments and PAGEHOST_HOME=home.
ProcessResult RunPagehost(const std::string& home, const std::vector<std::string>& args);

// How the program runs in RunProcessAs: where its standard error goes and
// what the system lets it write.
struct ProcessSetting {
    // Standard error is a terminal (a pseudo-terminal that the test reads,
    // without output processing, so "\n" stays "\n"); else a pipe.
    bool errIsTerminal = false;
    // The largest file the program may write, in bytes (writes beyond fail
    // with EFBIG, as on a full disk); -1: no limit. Its output goes through
    // pipes, so the limit touches only the files it writes itself.
    long fileSizeLimit = -1;
};

// Like RunProcess; standard input is /dev/null, standard output a pipe.
ProcessResult RunProcessAs(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env,
                           const ProcessSetting& setting);
ProcessResult RunPagehostAs(const std::string& home, const std::vector<std::string>& args,
                            const ProcessSetting& setting);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace pagelume::test
