// ImageData: one page preview of a save: the Base64 text of the page's JPEG
// and the preview's size in pixels. A plain value, copied freely.
#pragma once

#include <string>

#include "PMTypes.h"

class ImageData {
public:
    // Base64 of the JPEG: standard alphabet, "=" padding, no line breaks.
    std::string m_base64;
    // Size of the preview in pixels.
    int32 m_height = 0;
    int32 m_width = 0;
};
