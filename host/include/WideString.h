// WideString: the host's UTF-16 string of text content (stories, link names),
// beside PMString, the string of the user interface. Both hold UTF-16 code
// units; a PMString is made from a WideString by its constructor.
//
// UnicodeSavvyString is the base that knows code points: AppendUTF32TextChar
// writes a code point above U+FFFF as a surrogate pair.
// WideStringConstUTF32Iter walks UTF-16 units code point by code point;
// surro_operStar reads the code point at its position, joining a pair.
// Value types; no sharing, no locking. The code-point work is done by the
// host's library, as is all its text encoding.
#pragma once

#include <string>
#include <utility>

#include "PMString.h"
#include "PMTypes.h"

using UTF32TextChar = char32_t;

class WideStringConstUTF32Iter {
public:
    // Walks the units from `at` up to, not including, `end`.
    WideStringConstUTF32Iter(const UTF16TextChar* at, const UTF16TextChar* end)
        : fAt(at), fEnd(end) {}

    // The code point at the position: a high surrogate followed by a low one
    // gives the code point of the pair; any other unit, an unpaired surrogate
    // included, gives its own value. 0 at the end.
    UTF32TextChar surro_operStar() const;
    UTF32TextChar operator*() const { return surro_operStar(); }

    // Steps over one code point (two units for a pair).
    WideStringConstUTF32Iter& operator++() {
        if (fAt < fEnd)
            fAt += surro_operStar() > 0xFFFF ? 2 : 1;
        return *this;
    }

    const UTF16TextChar* Position() const { return fAt; }
    bool operator==(const WideStringConstUTF32Iter& o) const { return fAt == o.fAt; }
    bool operator!=(const WideStringConstUTF32Iter& o) const { return fAt != o.fAt; }

private:
    const UTF16TextChar* fAt;
    const UTF16TextChar* fEnd;
};

class UnicodeSavvyString {
public:
    const std::u16string& Units() const { return fUnits; }
    const UTF16TextChar* GrabUTF16Buffer() const { return fUnits.c_str(); }
    int32 NumUTF16TextChars() const { return static_cast<int32>(fUnits.size()); }
    // Code points; a surrogate pair counts once.
    int32 CharCount() const;
    bool IsEmpty() const { return fUnits.empty(); }
    bool empty() const { return fUnits.empty(); }
    void clear() { fUnits.clear(); }
    void Clear() { fUnits.clear(); }

    // Appends one code point: above U+FFFF as a surrogate pair, up to U+FFFF
    // as one unit (a surrogate value stands for itself). A value past
    // U+10FFFF is no character and becomes U+FFFD.
    void AppendUTF32TextChar(UTF32TextChar c);
    void Append(UTF16TextChar unit) { fUnits += unit; }
    void Append(const UnicodeSavvyString& other) { fUnits += other.fUnits; }
    void Reserve(int32 units) {
        if (units > 0)
            fUnits.reserve(static_cast<std::size_t>(units));
    }

    WideStringConstUTF32Iter begin() const {
        return WideStringConstUTF32Iter(fUnits.data(), fUnits.data() + fUnits.size());
    }
    WideStringConstUTF32Iter end() const {
        const UTF16TextChar* stop = fUnits.data() + fUnits.size();
        return WideStringConstUTF32Iter(stop, stop);
    }

protected:
    UnicodeSavvyString() = default;
    explicit UnicodeSavvyString(std::u16string units) : fUnits(std::move(units)) {}

    std::u16string fUnits;
};

class WideString : public UnicodeSavvyString {
public:
    WideString() = default;
    explicit WideString(std::u16string units) : UnicodeSavvyString(std::move(units)) {}
    explicit WideString(const PMString& text) : UnicodeSavvyString(text.Units()) {}
    // `utf8` is read as UTF-8; invalid sequences become U+FFFD.
    explicit WideString(const char* utf8);

    bool operator==(const WideString& o) const { return fUnits == o.fUnits; }
    bool operator!=(const WideString& o) const { return fUnits != o.fUnits; }
};

inline PMString::PMString(const WideString& text) : fUnits(text.Units()) {}
