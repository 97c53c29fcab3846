// The one error of reading and writing documents: what is wrong and where.
#pragma once

#include <stdexcept>
#include <string>

namespace pagehost {

class DocumentError : public std::runtime_error {
public:
    // `path` is the JSON path of the fault ("spreads[1].items[3].bounds"),
    // empty for a fault of the file as a whole.
    DocumentError(std::string path, const std::string& message)
        : std::runtime_error(path.empty() ? message : path + ": " + message),
          fPath(std::move(path)) {}

    const std::string& path() const { return fPath; }

private:
    std::string fPath;
};

}  // namespace pagehost
