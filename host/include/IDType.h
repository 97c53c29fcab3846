// Typed 32-bit identifiers. Each ID space has its own tag type, so a class ID
// can never be passed where an interface ID is expected.
#pragma once

#include <cstdint>
#include <functional>

template <class Tag>
class IDType {
public:
    constexpr IDType() = default;
    constexpr IDType(std::uint32_t value) : fValue(value) {}  // NOLINT: the SDK converts freely

    constexpr std::uint32_t Get() const { return fValue; }
    constexpr operator std::uint32_t() const { return fValue; }  // NOLINT

private:
    std::uint32_t fValue = 0;
};

struct ClassID_tag {};
struct PMIID_tag {};
struct ImplementationID_tag {};
struct ServiceID_tag {};
struct ActionID_tag {};
struct WidgetID_tag {};
struct PluginID_tag {};

using ClassID = IDType<ClassID_tag>;
using PMIID = IDType<PMIID_tag>;
using ImplementationID = IDType<ImplementationID_tag>;
using ServiceID = IDType<ServiceID_tag>;
using ActionID = IDType<ActionID_tag>;
using WidgetID = IDType<WidgetID_tag>;
using PluginID = IDType<PluginID_tag>;

constexpr ClassID kInvalidClass = 0;
constexpr PMIID kInvalidInterfaceID = 0;
constexpr ImplementationID kInvalidImpl = 0;
constexpr ActionID kInvalidActionID = 0;
constexpr WidgetID kInvalidWidgetID = 0;
constexpr PluginID kInvalidPlugin = 0;

// Record identifier of an object inside one database.
class UID {
public:
    constexpr UID() = default;
    constexpr UID(std::uint32_t value) : fValue(value) {}  // NOLINT
    constexpr std::uint32_t Get() const { return fValue; }
    constexpr operator std::uint32_t() const { return fValue; }  // NOLINT

private:
    std::uint32_t fValue = 0;
};
constexpr UID kInvalidUID = 0;

namespace std {
template <class Tag>
struct hash<IDType<Tag>> {
    size_t operator()(IDType<Tag> id) const noexcept {
        return std::hash<std::uint32_t>()(id.Get());
    }
};
template <>
struct hash<UID> {
    size_t operator()(UID id) const noexcept { return std::hash<std::uint32_t>()(id.Get()); }
};
}  // namespace std
