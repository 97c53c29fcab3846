// IQEX5PRVPreferences: the plug-in's persistent option list, kept as text on
// the session workspace (query the workspace for IID_IQEX5PRVPREFERENCES).
//
//   option 0  resolution of the page previews and of the PDF rendition, in
//             dpi, as the user typed it (default "72")
//   option 1  "true" when a save builds and stores the XML description
//             (default "true"; any other non-empty text means false)
//   option 2  "true" when a save also builds the PDF rendition (default
//             "false"); absent in deliverables without the PDF rendition
//
// Changes belong inside a transaction on the workspace's database. Everything
// runs on the host's thread.
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMString.h"
#include "shell/QEX5PRVID.h"

class IQEX5PRVPreferences : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IQEX5PRVPREFERENCES;

    // Replaces option n when 0 <= n < the option count; otherwise appends
    // `value` at the end whatever n is, so the list never has holes. Marks
    // the preferences changed.
    virtual void AddOption(PMString const& value, long n) = 0;
    // A copy of option n, or an empty string when there is no option n.
    virtual PMString GetNthOption(long n) const = 0;
    // Appends a copy of every option, in index order, to `out` (which is not
    // cleared first).
    virtual void GetOptionListCopy(K2Vector<PMString>& out) const = 0;
};
