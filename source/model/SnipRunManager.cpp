// The snippet registry.
#include "model/SnipRunManager.h"

#if PAGELUME_WITH_PDF

#include <algorithm>

#include "model/SnipRunLog.h"
#include "model/SnpRunnable.h"

// Constant-initialised, so it is null before any snippet of any translation
// unit registers during static initialisation.
SnipRunManager* SnipRunManager::gSnipRunManager = nullptr;

namespace {

// Registered snippets keep their entries, so the registry outlives the last
// of them; it goes when the library unloads, whichever static goes first (a
// snippet that ends after this finds no registry, makes an empty one and
// deletes it again). Without this a host that unloads the plug-in would
// lose the registry's memory with every load.
struct SnipRunManagerRelease {
    ~SnipRunManagerRelease() { SnipRunManager::DeleteInstance(); }
} gSnipRunManagerRelease;

}  // namespace

SnipRunManager* SnipRunManager::Instance() {
    if (!gSnipRunManager) {
        gSnipRunManager = new SnipRunManager();
    }
    return gSnipRunManager;
}

void SnipRunManager::DeleteInstance() {
    if (gSnipRunManager) {
        gSnipRunManager->m_snippets.clear();
        delete gSnipRunManager;
        gSnipRunManager = nullptr;
    }
    SnipRunLog::DeleteInstance();
}

PMString SnipRunManager::KeyOf(SnpRunnable* snippet) {
    PMString key(snippet->GetName(), PMString::kDontTranslateDuringCall);
    key.SetTranslatable(kFalse);
    return key;
}

void SnipRunManager::AddSnippet(SnpRunnable* snippet) {
    if (!snippet || !snippet->GetName()) {
        return;
    }
    const PMString key = KeyOf(snippet);
    if (key.empty()) {
        return;
    }
    auto held = std::find_if(m_snippets.begin(), m_snippets.end(),
                             [&key](const Entry& entry) { return entry.Key() == key; });
    if (held != m_snippets.end() && held->Value() != nullptr) {
        return;
    }
    m_snippets.push_back(Entry(key, snippet));
}

void SnipRunManager::RemoveSnippet(SnpRunnable* snippet) {
    if (!snippet || !snippet->GetName()) {
        return;
    }
    const PMString key = KeyOf(snippet);
    auto held = std::find_if(m_snippets.begin(), m_snippets.end(),
                             [&key](const Entry& entry) { return entry.Key() == key; });
    if (held != m_snippets.end()) {
        m_snippets.erase(held);
    }
}

void SnipRunManager::SortSnippets() {
    std::sort(m_snippets.begin(), m_snippets.end());
}

#endif  // PAGELUME_WITH_PDF
