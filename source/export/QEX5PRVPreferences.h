// QEX5PRVPreferences: the persistent implementation of IQEX5PRVPreferences
// (kQEX5PRVPreferencesImpl). The host creates it on the session workspace
// through its factory record, streams it in from the stored workspace and
// streams it out whenever a transaction that changed it ends.
//
// Persistent form: a signed 32-bit count, then that many strings in the host
// string's own serialised form, option 0 first. Nothing else: no version, no
// tags, no terminator.
#pragma once

#include "CPMUnknown.h"
#include "IPMStream.h"
#include "export/IQEX5PRVPreferences.h"

class QEX5PRVPreferences : public CPMUnknown<IQEX5PRVPreferences> {
public:
    explicit QEX5PRVPreferences(IPMUnknown* boss);

    void AddOption(PMString const& value, long n) override;
    PMString GetNthOption(long n) const override;
    void GetOptionListCopy(K2Vector<PMString>& out) const override;

    virtual ~QEX5PRVPreferences();

    // Writes the count and the options, or reads them and appends them to the
    // list. A stored list can be damaged: reading stops at the first string
    // that cannot be read and keeps the ones before it, a negative count
    // reads nothing, and nothing is ever sized by the stored count. The
    // stream is then left failed, so the host reports the damaged file.
    virtual void ReadWrite(IPMStream* stream, ImplementationID prop);

    // Whether 0 <= n < the option count.
    bool validate(long n) const;

private:
    K2Vector<PMString> m_options;
};
