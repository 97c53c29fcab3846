// Host path texts <-> file objects (see FileUtils.h for the rules).
#include "FileUtils.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/FaultSwitches.h"
#include "core/Host.h"

namespace {

constexpr const char* kRootVolume = "pagehost";

// Splits a host path text at its colons.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    for (char c : text) {
        if (c == ':') {
            names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    names.push_back(name);
    return names;
}

// A name of a host path as a POSIX name: "/" stands for ":".
std::string PosixName(std::string name) {
    for (char& c : name) {
        if (c == '/')
            c = ':';
    }
    return name;
}

std::string HostName(std::string name) {
    for (char& c : name) {
        if (c == ':')
            c = '/';
    }
    return name;
}

}  // namespace

bool16 FileUtils::PMStringToIDFile(const PMString& path, IDFile& file) {
    file = IDFile();
    const std::string text = path.GetPlatformString();
    if (text.empty())
        return kFalse;
    std::vector<std::string> names = SplitNames(text);

    std::filesystem::path result;
    size_t first = 0;
    if (names.size() > 1 && names[0] == kRootVolume) {
        result = "/";
        first = 1;
    } else {
        auto* host = pagehost::Host::Current();
        if (!host)
            return kFalse;
        result = std::filesystem::absolute(host->Home());
        // A leading colon marks a relative path too.
        if (names.size() > 1 && names[0].empty())
            first = 1;
    }
    // A trailing colon names a folder: its last, empty name is dropped.
    if (names.size() > first && names.back().empty())
        names.pop_back();
    for (size_t i = first; i < names.size(); ++i) {
        const std::string name = PosixName(names[i]);
        if (name.empty() || name == "." || name == "..")
            return kFalse;
        result /= name;
    }
    file = IDFile(result.lexically_normal().string());
    return kTrue;
}

PMString FileUtils::SysFileToPMString(const IDFile& file) {
    if (file.IsEmpty() ||
        pagehost::FaultSwitches::Instance().IsOn(pagehost::faults::kFilePathTextEmpty)) {
        return PMString();
    }
    std::string text = kRootVolume;
    text += ':';
    bool firstName = true;
    for (const auto& part : std::filesystem::path(file.GetPosixPath()).relative_path()) {
        const std::string name = part.string();
        if (name.empty())
            continue;
        if (!firstName)
            text += ':';
        text += HostName(name);
        firstName = false;
    }
    return PMString(text.c_str());
}
