// A fresh directory under the system's temporary folder, removed with
// everything in it when the object goes.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pagehost_test {

class TempDir {
public:
    // mkdtemp rewrites the trailing XXXXXX in place in the string's buffer, which is why it gets
    // data() and the same string becomes the path. Failure throws, so a built object always names
    // a directory it made.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pagehost-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        fPath = pattern;
    }
    ~TempDir() {
        // The error code keeps the destructor from throwing; a directory that cannot be removed
        // stays behind.
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    // Not copyable: two copies would each remove the same directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return fPath; }
    std::filesystem::path operator/(const std::string& name) const { return fPath / name; }

    // Names of the entries, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fPath)) {
            names.push_back(entry.path().filename().string());
        }
        // Sorted because directory_iterator gives no defined order; it lists neither "." nor "..".
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path fPath;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Binary mode, so newlines are written untranslated; an existing file is truncated.
inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace pagehost_test
