// PMString: the host's string, a sequence of UTF-16 code units in host byte
// order. It offers what plug-ins call: appending, numbers in and out, raw
// units (SetXString), a UTF-8 platform form, the translatable flag with
// translation through the loaded plug-ins' string tables, and ReadWrite.
#pragma once

#include <string>
#include <string_view>

#include "PMTypes.h"

class IPMStream;
class WideString;

class PMString {
public:
    enum StringType { kTranslateDuringCall, kDontTranslateDuringCall };

    PMString() = default;
    // `utf8` is read as UTF-8; invalid sequences become U+FFFD.
    PMString(const char* utf8);  // NOLINT: the SDK converts literals freely
    PMString(const char* utf8, StringType type);
    explicit PMString(std::u16string units) : fUnits(std::move(units)) {}
    // The units of a WideString (defined in WideString.h).
    explicit PMString(const WideString& text);

    // Units and size.
    const std::u16string& Units() const { return fUnits; }
    const UTF16TextChar* GrabUTF16Buffer() const { return fUnits.c_str(); }
    int32 NumUTF16TextChars() const { return static_cast<int32>(fUnits.size()); }
    int32 CharCount() const;  // characters; a surrogate pair counts once
    int32 Length() const { return NumUTF16TextChars(); }
    bool IsEmpty() const { return fUnits.empty(); }
    bool empty() const { return fUnits.empty(); }
    void clear() { fUnits.clear(); }
    void Clear() { fUnits.clear(); }

    // Sets the string to `count` raw UTF-16 units.
    void SetXString(const UTF16TextChar* units, int32 count);
    void SetCString(const char* utf8);
    void SetString(const PMString& other) { *this = other; }

    void Append(const PMString& other) { fUnits += other.fUnits; }
    void Append(const char* utf8) { Append(PMString(utf8)); }
    void Append(UTF16TextChar unit) { fUnits += unit; }
    void AppendNumber(int32 number);
    // A negative `digitsAfterPoint` writes as many digits as the number
    // needs to read back the same (150, 150.5, 0.1). The flags: pad with
    // blanks, keep trailing zeroes after the point; the stand-in does
    // neither.
    void AppendNumber(double number, int32 digitsAfterPoint = 3, bool16 blankPadding = kFalse,
                      bool16 trailingZeroes = kFalse);

    // Numbers out: the longest numeric prefix after leading blanks; *error is
    // set to 0 on success, non-zero when the text holds no number (the result
    // is then 0).
    double GetAsDouble(int32* error = nullptr) const;
    int32 GetAsNumber(int32* error = nullptr) const;

    // UTF-8 form (unpaired surrogates become U+FFFD).
    std::string GetPlatformString() const;
    std::string GetUTF8String() const { return GetPlatformString(); }

    // Translation through the string tables of the loaded plug-ins.
    void SetTranslatable(bool16 translatable) { fTranslatable = translatable != 0; }
    bool16 GetTranslatable() const { return fTranslatable ? kTrue : kFalse; }
    void SetTranslated() { fTranslated = true; }
    bool16 HasTranslated() const { return fTranslated ? kTrue : kFalse; }
    // Replaces a translatable string by its string-table text, if any.
    void Translate();

    // Serialised form: a 32-bit count of UTF-16 units, then the units, both
    // big-endian. A damaged stream leaves the string as it was and the stream
    // in its failed state.
    void ReadWrite(IPMStream* stream);

    bool operator==(const PMString& other) const { return fUnits == other.fUnits; }
    bool operator!=(const PMString& other) const { return fUnits != other.fUnits; }
    bool operator<(const PMString& other) const { return fUnits < other.fUnits; }
    bool operator==(const char* utf8) const { return *this == PMString(utf8); }

private:
    std::u16string fUnits;
    bool fTranslatable = false;
    bool fTranslated = false;
};

extern const PMString kNullString;
