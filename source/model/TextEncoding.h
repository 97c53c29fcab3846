// Text encoding: the one place where host strings (UTF-16 code units in host
// byte order) become UTF-8 byte strings and back. Every byte count that the
// plug-in writes into its XML counts the bytes that convert_pm_to_strutf
// produces.
//
// Both conversions are plain functions without state; they run on the host
// thread that delivers the save signal, like everything that calls them.
#pragma once

#include <string>

#include "PMString.h"

// Sets `out` to the UTF-8 form of `in`. An empty `in` leaves `out` untouched.
// The text ends early, with what was converted before it, at a U+0000
// character or at a surrogate unit without its partner: neither has a UTF-8
// form that the description may hold. The result never holds a zero byte.
void convert_pm_to_strutf(const PMString& in, std::string& out);

// Appends the UTF-8 form of `in` to `out`, ending early where
// convert_pm_to_strutf ends; false when it did. For texts assembled piece by
// piece into one buffer that the caller has sized.
bool append_pm_as_strutf(const PMString& in, std::string& out);

// Sets `out` to the text that the UTF-8 bytes of `in` encode, up to the first
// zero byte of `in`, in host byte order and without a byte-order mark. An
// empty `in`, or bytes that are not valid UTF-8 (a stray continuation byte, a
// truncated or overlong sequence, an encoded surrogate, a value past
// U+10FFFF), leave `out` untouched. `out` keeps its translation flags.
void convert_strutf_to_pm(const std::string& in, PMString& out);

// Gives `out` the code units of `units` (moved in, not copied, which matters
// for texts of many megabytes) with the effect of PMString::SetXString: `out`
// keeps its translation flags.
void assign_pm_units(PMString& out, std::u16string&& units);
