// The way to the persistent option list (IQEX5PRVPreferences) on the session
// workspace, shared by the settings loaders and the options dialog.
//
// All of it runs on the host's thread.
#pragma once

#include "PMString.h"
#include "export/IQEX5PRVPreferences.h"

// Indices of the options in the list.
enum QEX5PRVOptionIndex : long {
    kQEX5PRVResolutionOption = 0,   // resolution in dpi, as typed
    kQEX5PRVSaveXMLOption = 1,      // "true" or "false"
    kQEX5PRVGeneratePdfOption = 2,  // "true" or "false"; PDF deliverables only
};

// Defaults that a loader writes for a missing option.
constexpr char kQEX5PRVDefaultResolution[] = "72";
constexpr char kQEX5PRVDefaultSaveXML[] = "true";
constexpr char kQEX5PRVDefaultGeneratePdf[] = "false";

// The resolutions, in dpi, at which page previews and the PDF rendition can
// be made. A resolution outside them (or no number at all) left every later
// save without previews, so the dialog refuses it and a stored one counts as
// missing.
constexpr double kQEX5PRVMinResolution = 1.0;
constexpr double kQEX5PRVMaxResolution = 2400.0;

// Whether `dpi` is a finite number from kQEX5PRVMinResolution to
// kQEX5PRVMaxResolution.
bool is_usable_resolution(double dpi);

// Reads a resolution as the user typed it in the options dialog: a decimal
// number (blanks around it allowed, an exponent too) that is a usable
// resolution. Answers false, leaving `dpi` as it was, for anything else
// ("abc", "96 dpi", "nan", "0x48", "0", "1e9").
bool parse_typed_resolution(PMString const& text, double& dpi);

// The preferences of the current session's workspace, with a reference that
// the caller adopts (InterfacePtr<IQEX5PRVPreferences>(query_...())); null
// when there is no session, no workspace or no preferences on it.
IQEX5PRVPreferences* query_workspace_preferences();

// Whether option text counts as missing (it is empty, or past the end of the
// list, which GetNthOption answers as empty).
inline bool is_missing_option(PMString const& text) {
    return text.IsEmpty();
}

// Stores `value` as option n inside a transaction of its own on the database
// that holds `prefs`. Writes nothing when there is no database or the
// transaction cannot begin (the caller's setting stays as it set it).
void add_option_in_transaction(IQEX5PRVPreferences* prefs, PMString const& value, long n);

// Reads the resolution option into `resolution`. A missing one, or one that
// is no usable resolution as the host converts it (an older session stored
// whatever was typed), sets it to 72 and then writes "72" back, so the list
// holds what the plug-in uses.
void load_resolution_option(IQEX5PRVPreferences* prefs, double& resolution);

// Reads the "true"/"false" option n into `flag` (any other text is false). A
// missing one sets `flag` to `fallback` and then writes `fallbackText` back.
void load_flag_option(IQEX5PRVPreferences* prefs, long n, bool16 fallback,
                      PMString const& fallbackText, bool16& flag);
