/*
 * Runs exempi's xmp_serialize with zero flags and padding, copying the result out of the
 * ToolkitString buffer.
 */
#include "format/XmpSerialise.h"

#include "format/ToolkitString.h"

namespace pagehost {

std::string SerialiseXmp(XmpPtr xmp) {
    ToolkitString buffer;
    if (!xmp || !xmp_serialize(xmp, buffer.get(), 0, 0))
        return {};
    return std::string(buffer.view());
}

}  // namespace pagehost
