// The host's failures that end a command: one clear message.
#pragma once

#include <stdexcept>
#include <string>

namespace pagehost {

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pagehost
