// VirtualKey: a key of the keyboard, whatever its layout, and the modifier
// flags that a shortcut holds down with it. Code 0 is no key.
#pragma once

#include "PMTypes.h"

class VirtualKey {
public:
    constexpr VirtualKey() = default;
    constexpr explicit VirtualKey(uint32 code) : fCode(code) {}

    constexpr uint32 GetCode() const { return fCode; }
    constexpr bool IsValid() const { return fCode != 0; }

    constexpr bool operator==(const VirtualKey& other) const { return fCode == other.fCode; }
    constexpr bool operator!=(const VirtualKey& other) const { return fCode != other.fCode; }
    constexpr bool operator<(const VirtualKey& other) const { return fCode < other.fCode; }

private:
    uint32 fCode = 0;
};

constexpr VirtualKey kVirtualNullKey{};

// Modifier flags (16 bits).
constexpr int16 kShiftModifier = 0x0001;
constexpr int16 kCommandModifier = 0x0002;
constexpr int16 kOptionModifier = 0x0004;
constexpr int16 kControlModifier = 0x0008;
