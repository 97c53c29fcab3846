#include "PMString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "IPMStream.h"
#include "StringTables.h"

const PMString kNullString;

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::u16string PageHost_Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, min = 0x10000;
        } else {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        if (i + extra >= in.size()) {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

std::string PageHost_Utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

PMString::PMString(const char* utf8) : fUnits(utf8 ? PageHost_Utf8ToUtf16(utf8) : u"") {}

PMString::PMString(const char* utf8, StringType type) : PMString(utf8) {
    fTranslatable = false;
    if (type == kTranslateDuringCall) {
        fTranslatable = true;
    }
}

int32 PMString::CharCount() const {
    int32 count = 0;
    for (size_t i = 0; i < fUnits.size(); ++i) {
        const char16_t u = fUnits[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < fUnits.size() && fUnits[i + 1] >= 0xDC00 &&
            fUnits[i + 1] <= 0xDFFF) {
            ++i;
        }
        ++count;
    }
    return count;
}

void PMString::SetXString(const UTF16TextChar* units, int32 count) {
    if (!units || count <= 0) {
        fUnits.clear();
        return;
    }
    fUnits.assign(units, units + count);
}

void PMString::SetCString(const char* utf8) {
    fUnits = utf8 ? PageHost_Utf8ToUtf16(utf8) : u"";
}

void PMString::AppendNumber(int32 number) {
    Append(std::to_string(number).c_str());
}

void PMString::AppendNumber(double number, int32 digitsAfterPoint, bool16, bool16) {
    char buffer[64];
    if (digitsAfterPoint < 0) {
        // The shortest text that reads back as the same number: plain
        // decimals where they stay short, else the exponent form.
        bool found = false;
        if (std::isfinite(number) && std::fabs(number) < 1e15) {
            for (int digits = 0; digits <= 17 && !found; ++digits) {
                std::snprintf(buffer, sizeof buffer, "%.*f", digits, number);
                found = std::strtod(buffer, nullptr) == number;
            }
        }
        for (int digits = 1; digits <= 17 && !found; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, number);
            found = std::strtod(buffer, nullptr) == number;
        }
    } else {
        std::snprintf(buffer, sizeof buffer, "%.*f", digitsAfterPoint, number);
    }
    Append(buffer);
}

double PMString::GetAsDouble(int32* error) const {
    const std::string text = GetPlatformString();
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    const bool ok = end != begin && std::isfinite(value);
    if (!ok) {
        value = 0.0;
    }
    if (error) {
        *error = ok ? 0 : 1;
    }
    return value;
}

int32 PMString::GetAsNumber(int32* error) const {
    const std::string text = GetPlatformString();
    const char* begin = text.c_str();
    char* end = nullptr;
    long value = std::strtol(begin, &end, 10);
    bool ok = end != begin;
    if (value > std::numeric_limits<int32>::max() || value < std::numeric_limits<int32>::min()) {
        ok = false;
    }
    if (error) {
        *error = ok ? 0 : 1;
    }
    return ok ? static_cast<int32>(value) : 0;
}

std::string PMString::GetPlatformString() const {
    return PageHost_Utf16ToUtf8(fUnits);
}

void PMString::Translate() {
    if (!fTranslatable || fTranslated) {
        return;
    }
    if (const auto* text = pagehost::StringTables::Instance().Lookup(fUnits)) {
        fUnits = *text;
    }
    fTranslated = true;
}

void PMString::ReadWrite(IPMStream* stream) {
    if (!stream) {
        return;
    }
    if (stream->IsWriting()) {
        int32 count = static_cast<int32>(fUnits.size());
        stream->XferInt32(count);
        for (char16_t unit : fUnits) {
            int16 value = static_cast<int16>(unit);
            stream->XferInt16(value);
        }
        return;
    }
    int32 count = 0;
    stream->XferInt32(count);
    if (stream->GetStreamState() != kStreamStateGood) {
        return;
    }
    if (count < 0) {
        stream->SetStreamState(kStreamStateFailure);
        return;
    }
    // The count comes from a file: grow only as units actually arrive.
    std::u16string units;
    for (int32 i = 0; i < count; ++i) {
        int16 value = 0;
        stream->XferInt16(value);
        if (stream->GetStreamState() != kStreamStateGood) {
            return;
        }
        units += static_cast<char16_t>(static_cast<uint16>(value));
    }
    fUnits = std::move(units);
}
