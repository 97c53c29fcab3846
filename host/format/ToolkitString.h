// A string of the XMP toolkit (exempi), freed with the object.
#pragma once

#include <exempi/xmp.h>

#include <string_view>

namespace pagehost {

class ToolkitString {
public:
    ToolkitString() : fString(xmp_string_new()) {}
    ~ToolkitString() { xmp_string_free(fString); }
    ToolkitString(const ToolkitString&) = delete;
    ToolkitString& operator=(const ToolkitString&) = delete;

    XmpStringPtr get() const { return fString; }
    const char* c_str() const { return xmp_string_cstr(fString); }
    std::string_view view() const { return {xmp_string_cstr(fString), xmp_string_len(fString)}; }

private:
    XmpStringPtr fString;
};

}  // namespace pagehost
