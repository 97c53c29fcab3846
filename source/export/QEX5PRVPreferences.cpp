/*
 * Keeps an ordered list of option strings for the host's persistence system. AddOption replaces an
 * entry that is in range or appends one, and GetNthOption and GetOptionListCopy read the list.
 * ReadWrite moves the list to and from a stream. Each change made through AddOption calls
 * PreDirty, so the host writes the list out again.
 */
#include "export/QEX5PRVPreferences.h"

#include <new>

#include "InterfaceFactory.h"

CREATE_PERSIST_PMINTERFACE(QEX5PRVPreferences, kQEX5PRVPreferencesImpl)

QEX5PRVPreferences::QEX5PRVPreferences(IPMUnknown* boss) : CPMUnknown<IQEX5PRVPreferences>(boss) {}

QEX5PRVPreferences::~QEX5PRVPreferences() {}

bool QEX5PRVPreferences::validate(long n) const {
    return n >= 0 && n < static_cast<long>(m_options.size());
}

// An index outside 0 to size-1 appends instead of filling: on a list of 3, both n = -1 and n = 5
// put the value at position 3, not at n.
void QEX5PRVPreferences::AddOption(PMString const& value, long n) {
    if (validate(n)) {
        m_options[static_cast<std::size_t>(n)] = value;
    } else {
        m_options.push_back(value);
    }
    PreDirty(kInvalidImpl, kTrue);
}

PMString QEX5PRVPreferences::GetNthOption(long n) const {
    if (!validate(n)) {
        return PMString();
    }
    return m_options[static_cast<std::size_t>(n)];
}

void QEX5PRVPreferences::GetOptionListCopy(K2Vector<PMString>& out) const {
    // Appends, so any entries already in `out` stay in front of the copied options.
    out.insert(out.end(), m_options.begin(), m_options.end());
}

void QEX5PRVPreferences::ReadWrite(IPMStream* stream, ImplementationID prop) {
    if (!stream) {
        return;
    }
    if (!stream->IsReading()) {
        int32 count = static_cast<int32>(m_options.size());
        stream->XferInt32(count);
        if (count < 1) {
            return;
        }
        for (PMString& option : m_options) {
            option.ReadWrite(stream);
        }
        return;
    }

    int32 count = 0;
    stream->XferInt32(count);
    if (count < 0) {
        // Nothing writes a negative count: the stored list is damaged.
        stream->SetStreamState(kStreamStateFailure);
        return;
    }
    // The count comes from a file: the list grows only by strings that were
    // actually read.
    for (int32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
        PMString option;
        option.ReadWrite(stream);
        if (stream->GetStreamState() != kStreamStateGood) {
            break;
        }
        m_options.push_back(option);
    }
}
