// The Mac-to-UNC path conversion with a fake command runner: this program
// defines the runner class (popen) itself, so nothing runs, and the fuzzer's
// input gives the path, the output of `mount` and the output of `mnthome`.
// Whatever they hold, the shell only ever gets the fixed text "mount",
// `mnthome` gets exactly "-x" and the path's volume as its arguments, and
// only for a path under /Volumes; the path comes back unchanged or as a UNC
// path that ends in the rest of the path.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/MacToUnc.h"
#include "model/popen.h"

namespace {

struct FakeRunner {
    std::string mountOutput;
    std::string mnthomeOutput;
    std::string volume;  // the volume the path names; empty when none
    int mountCalls = 0;
    int mnthomeCalls = 0;
};
FakeRunner gRunner;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "MacToUnc: %s\n", what.c_str());
    std::abort();
}

// The volume of a path under /Volumes, found here on its own: "/Volumes/"
// and a non-empty name up to the next slash, which must follow.
std::string VolumeOf(const std::string& path) {
    const std::string prefix = "/Volumes/";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return "";
    const std::string::size_type slash = path.find('/', prefix.size());
    if (slash == std::string::npos || slash == prefix.size())
        return "";
    return path.substr(0, slash);
}

}  // namespace

// ---- The fake runner ----------------------------------------------------

popen::popen() = default;
popen::~popen() = default;

namespace {

char* Answer(std::unique_ptr<char[]>& buffer, const std::string& output, uint32& size) {
    // As the real runner: at most kBuffSize - 1 bytes, then a zero byte.
    const std::size_t length =
        output.size() < popen::kBuffSize ? output.size() : popen::kBuffSize - 1;
    buffer.reset(new char[length + 1]);
    std::memcpy(buffer.get(), output.data(), length);
    buffer[length] = '\0';
    size = static_cast<uint32>(length);
    return buffer.get();
}

}  // namespace

char* popen::get_buff(const char* command, uint32& size) {
    if (command == nullptr || std::strcmp(command, "mount") != 0)
        Fail(std::string("the shell got \"") + (command ? command : "(null)") + "\"");
    if (gRunner.volume.empty())
        Fail("mount ran for a path on no volume");
    ++gRunner.mountCalls;
    return Answer(m_buff, gRunner.mountOutput, size);
}

char* popen::get_buff(const std::vector<std::string>& argv, uint32& size) {
    const std::vector<std::string> expected = {"mnthome", "-x", gRunner.volume};
    if (argv != expected) {
        std::string got;
        for (const std::string& arg : argv)
            got += " [" + arg + "]";
        Fail("the runner got" + got + ", not mnthome -x [" + gRunner.volume + "]");
    }
    if (gRunner.mountCalls != 1 || gRunner.mnthomeCalls != 0)
        Fail("mnthome ran other than once after mount");
    ++gRunner.mnthomeCalls;
    return Answer(m_buff, gRunner.mnthomeOutput, size);
}

// ---- The fuzzer ---------------------------------------------------------

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string original = input.ConsumeRandomLengthString();
    gRunner = FakeRunner();
    gRunner.mountOutput = input.ConsumeRandomLengthString();
    gRunner.mnthomeOutput = input.ConsumeRemainingBytesAsString();
    gRunner.volume = VolumeOf(original);

    std::string path = original;
    converrt_mac2unc_path(path);

    if (gRunner.volume.empty() && gRunner.mountCalls != 0)
        Fail("a command ran for a path outside /Volumes");
    if (path == original)
        return 0;
    if (gRunner.volume.empty())
        Fail("a path outside /Volumes changed");
    std::string rest = original.substr(gRunner.volume.size());
    for (char& c : rest) {
        if (c == '/')
            c = '\\';
    }
    if (path.compare(0, 2, "\\\\") != 0 || path.size() < rest.size() ||
        path.compare(path.size() - rest.size(), rest.size(), rest) != 0)
        Fail("the UNC path \"" + path + "\" is not server, share and the rest of \"" + original +
             "\"");
    if (path.find('/') != std::string::npos)
        Fail("the UNC path \"" + path + "\" holds a slash");
    return 0;
}
