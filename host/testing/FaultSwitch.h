// Turns a host fault switch on for the life of the object.
#pragma once

#include <string>

#include "core/FaultSwitches.h"

namespace pagehost::testing {

class ScopedFault {
public:
    explicit ScopedFault(std::string name, long value = 1) : fName(std::move(name)) {
        FaultSwitches::Instance().Set(fName, value);
    }
    ~ScopedFault() { FaultSwitches::Instance().Clear(fName); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;

private:
    std::string fName;
};

}  // namespace pagehost::testing
