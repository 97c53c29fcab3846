// Bounds of the values a document may hold. They keep every computation on
// the model finite and every count within the host's 32-bit indices.
#pragma once

#include <cstdint>

namespace pagehost {

constexpr double kMaxCoordinate = 1e8;
constexpr double kMinPageSize = 1;
constexpr double kMaxPageSize = 15552;  // 216 inches
constexpr double kMinPointSize = 0.1;
constexpr double kMaxPointSize = 1296;
constexpr long long kMaxItemId = 0x7FFFFFFF;
// A story's length counts its final carriage return and fits a signed
// 32-bit index.
constexpr long long kMaxStoryUnits = 0x7FFFFFFE;
constexpr long long kMaxThread = 0x7FFFFFFE;
constexpr long long kMaxColumns = 40;
constexpr int kMaxGroupDepth = 32;

// The largest document file read (and written, so that what the host saves
// it can open again): a tenth of the memory this process may use (physical
// memory, the address-space limit, the control group's limit, whichever is
// least), since opening may take ten times the file's size, and never less
// than 256 MiB.
std::uintmax_t MaxDocumentBytes();
constexpr std::uintmax_t kMinDocumentLimitBytes = std::uintmax_t{256} << 20;
// Opening a document may take this many times its size in memory, and
// kOpeningAllowanceBytes besides: so what a save adds to a document (a
// stored description) adds to what it may take, however small the document.
constexpr std::uintmax_t kOpeningMemoryFactor = 10;
constexpr std::uintmax_t kOpeningAllowanceBytes = std::uintmax_t{32} << 20;

}  // namespace pagehost
