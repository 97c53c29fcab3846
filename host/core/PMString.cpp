/*
 * PMString keeps its text as UTF-16 units. UTF-8 input is converted with malformed bytes replaced.
 * Numbers are formatted and parsed by the C library through the UTF-8 form. Translate swaps in a
 * string-table entry once, and ReadWrite streams the text as a count followed by 16-bit units.
 */
#include "PMString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "IPMStream.h"
#include "StringTables.h"
#include "core/Unicode.h"

const PMString kNullString;

namespace {

// Strings from plug-ins and the platform are taken as they come: what is
// not UTF-8 is replaced, never refused.
std::u16string FromUtf8(const char* utf8) {
    if (!utf8)
        return {};
    return *pagehost::Utf8ToUtf16(utf8, pagehost::Malformed::kReplace);
}

}  // namespace

PMString::PMString(const char* utf8) : fUnits(FromUtf8(utf8)) {}

// Only kTranslateDuringCall makes the string translatable.
PMString::PMString(const char* utf8, StringType type) : PMString(utf8) {
    fTranslatable = false;
    if (type == kTranslateDuringCall) {
        fTranslatable = true;
    }
}

int32 PMString::CharCount() const {
    return static_cast<int32>(pagehost::CountCodePoints(fUnits));
}

void PMString::SetXString(const UTF16TextChar* units, int32 count) {
    if (!units || count <= 0) {
        fUnits.clear();
        return;
    }
    fUnits.assign(units, units + count);
}

void PMString::SetCString(const char* utf8) {
    fUnits = FromUtf8(utf8);
}

void PMString::AppendNumber(int32 number) {
    Append(std::to_string(number).c_str());
}

void PMString::AppendNumber(double number, int32 digitsAfterPoint, bool16, bool16) {
    char buffer[64];
    // With a negative digit count, fixed notation is tried with 0 to 17 decimals and the first
    // text that reads back exactly is kept; 0.1 fails as "0" and succeeds as "0.1". Magnitudes of
    // 1e15 and up go to %g, so 1e20 gives "1e+20". A NaN never compares equal, so the 17-digit
    // attempt is appended.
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
        Append(buffer);
        return;
    }
    // A large number in fixed notation runs to hundreds of digits: size the
    // text by the number rather than cut it short.
    const int length = std::snprintf(nullptr, 0, "%.*f", digitsAfterPoint, number);
    if (length < 0) {
        return;
    }
    // The first snprintf only measures. The string has room for the terminator snprintf writes,
    // and pop_back then removes it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", digitsAfterPoint, number);
    text.pop_back();
    Append(text.c_str());
}

double PMString::GetAsDouble(int32* error) const {
    const std::string text = GetPlatformString();
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // Text with no leading number, or one that overflows to infinity, gives 0 with error 1; text
    // after a number is ignored.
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
    // Where long is wider than int32, out-of-range values are refused rather than truncated; e.g.
    // "3000000000" yields 0 with error 1.
    if (value > std::numeric_limits<int32>::max() || value < std::numeric_limits<int32>::min()) {
        ok = false;
    }
    if (error) {
        *error = ok ? 0 : 1;
    }
    return ok ? static_cast<int32>(value) : 0;
}

std::string PMString::GetPlatformString() const {
    return *pagehost::Utf16ToUtf8(fUnits, pagehost::Malformed::kReplace);
}

void PMString::Translate() {
    // fTranslated makes later calls do nothing, even when the table had no entry.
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
            // Units are written as signed 16-bit values and read back through uint16, so each bit
            // pattern comes back unchanged.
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
    // A stream that fails part way leaves the old text in place; only a complete read replaces it.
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
