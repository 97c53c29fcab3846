// SnipRunManager: the process-wide registry of snippets by name, in
// registration order; the first registration of a name wins. It is made on
// first use, through the host's allocator, and lives until it is empty and a
// snippet's destructor deletes it. No locking: snippets register while the
// library loads, everything else runs on the host's thread.
#pragma once

#include <cstddef>

#include "K2Memory.h"
#include "K2Vector.h"
#include "PMString.h"

#if PAGELUME_WITH_PDF

class SnpRunnable;

class SnipRunManager {
public:
    using Entry = KeyValuePair<PMString, SnpRunnable*>;

    // The registry, made empty on first use.
    static SnipRunManager* Instance();
    // Erases every entry, deletes the registry and then the snippet log.
    static void DeleteInstance();

    // Appends (name, snippet) unless the name is empty or already held by
    // an entry with a snippet.
    void AddSnippet(SnpRunnable* snippet);
    // Erases the first entry with the snippet's name, whichever snippet it
    // holds.
    void RemoveSnippet(SnpRunnable* snippet);
    // Sorts the entries by name, ascending.
    void SortSnippets();

    const K2Vector<Entry>& GetSnippets() const { return m_snippets; }

    // The registry, or null while there is none.
    static SnipRunManager* gSnipRunManager;

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

protected:
    SnipRunManager() = default;
    virtual ~SnipRunManager() = default;

private:
    // The non-translatable key of a snippet: its name.
    static PMString KeyOf(SnpRunnable* snippet);

    K2Vector<Entry> m_snippets;
};

#endif  // PAGELUME_WITH_PDF
