// FakeCommands: stand-ins for the system commands `mount` and `mnthome`, and a
// canary `pwn`, placed first on PATH for the life of the object.
//
// Each fake records its call (its name and every argument exactly as it
// arrived) and prints the text set for it with SetOutput. Calls() lists the
// recorded calls in order, so a test sees both what ran and what did not.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/TestHost.h"

class FakeCommands {
public:
    // One recorded call: the program's name, then its arguments.
    using Call = std::vector<std::string>;

    FakeCommands() : fDir(fTemp.Path().string()) {
        for (const char* name : {"mount", "mnthome", "pwn"}) {
            WriteProgram(name);
        }
        const char* path = std::getenv("PATH");
        fHadPath = path != nullptr;
        fOldPath = fHadPath ? path : "";
        const std::string fake_path = fDir + (fHadPath ? ":" + fOldPath : "");
        ::setenv("PATH", fake_path.c_str(), 1);
    }

    ~FakeCommands() {
        if (fHadPath) {
            ::setenv("PATH", fOldPath.c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }

    FakeCommands(const FakeCommands&) = delete;
    FakeCommands& operator=(const FakeCommands&) = delete;

    // What the fake `name` prints from now on, byte for byte.
    void SetOutput(const std::string& name, const std::string& text) {
        std::ofstream(fDir + "/" + name + ".out", std::ios::binary) << text;
    }

    std::vector<Call> Calls() const {
        std::ifstream log(fDir + "/calls", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(log)),
                                std::istreambuf_iterator<char>());
        // Fields end with a zero byte: name, argument count, the arguments.
        std::vector<std::string> fields;
        std::string::size_type begin = 0;
        for (std::string::size_type end = bytes.find('\0'); end != std::string::npos;
             begin = end + 1, end = bytes.find('\0', begin)) {
            fields.push_back(bytes.substr(begin, end - begin));
        }
        std::vector<Call> calls;
        for (size_t k = 0; k + 1 < fields.size();) {
            Call call{fields[k]};
            const size_t argc = std::stoul(fields[k + 1]);
            k += 2;
            for (size_t a = 0; a < argc && k < fields.size(); ++a, ++k) {
                call.push_back(fields[k]);
            }
            calls.push_back(call);
        }
        return calls;
    }

private:
    // The program finds its folder from its own path, whatever that holds.
    void WriteProgram(const std::string& name) {
        const std::string program = fDir + "/" + name;
        std::ofstream(program) << "#!/bin/sh\n"
                               << "dir=${0%/*}\n"
                               << "printf '%s\\0' '" << name
                               << "' \"$#\" \"$@\" >> \"$dir/calls\"\n"
                               << "if [ -f \"$dir/" << name << ".out\" ]; then cat \"$dir/" << name
                               << ".out\"; fi\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    pagehost::testing::TempDir fTemp;
    std::string fDir;
    std::string fOldPath;
    bool fHadPath = false;
};
