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

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace pagelume::test
