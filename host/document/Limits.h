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
constexpr std::uintmax_t kMaxDocumentBytes = std::uintmax_t{256} << 20;

}  // namespace pagehost
