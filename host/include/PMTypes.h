// Basic scalar types and error codes of the host SDK.
#pragma once

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using uchar = unsigned char;
using UTF16TextChar = char16_t;
using textchar = char16_t;
// An index into a story, in UTF-16 units.
using TextIndex = int32;

// The host's 16-bit boolean.
using bool16 = std::int16_t;
constexpr bool16 kTrue = 1;
constexpr bool16 kFalse = 0;

// Host error codes: 0 is success, anything else a failure.
using ErrorCode = int32;
constexpr ErrorCode kSuccess = 0;
constexpr ErrorCode kFailure = 1;
constexpr ErrorCode kCancel = 2;

// Real numbers of geometry, in points.
using PMReal = double;

// Exports a symbol from a plug-in or from the host library.
#define PAGEHOST_EXPORT __attribute__((visibility("default")))
