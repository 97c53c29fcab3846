// SnpRunnable: the base of a snippet, a small named unit of work that a
// snippet-runner panel lists and runs. A snippet with a name registers
// itself with SnipRunManager when it is built; the first registration of a
// name wins.
//
// The object does not own its name, description, preconditions or
// categories: it keeps the pointers it is given. Snippets are built while
// the library loads and used on the host's thread. Only deliverables with the
// PDF rendition have snippets.
#pragma once

#include <cstddef>

#include "IPMUnknown.h"
#include "K2Memory.h"
#include "K2Vector.h"
#include "PMString.h"
#include "PMTypes.h"

#if PAGELUME_WITH_PDF

// The snippet runner's context and its choice utility belong to the
// snippet-runner plug-in; the snippets see them through these interfaces.
class ISnpRunnableContext : public IPMUnknown {};

// Utility 0x5D506 of the snippet runner: asks the user to pick one of
// `choices` under `title`; the index picked, or -1 when cancelled.
class ISnpRunnerChoiceUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = 0x5D506;
    virtual int32 AskForChoice(const PMString& title, const K2Vector<PMString>& choices,
                               int32 defaultChoice) = 0;
};

class SnpRunnable {
public:
    // Kinds of context GetContext answers, as SetupContext knows them.
    enum {
        kContextNone = 0,
        kContextAny = 1,
        kContextDocument = 2,
        kContextLayout = 3,
        kContextText = 4,
        kContextTextSelection = 5,
        kContextTable = 6
    };

    // Registers the snippet under `name` unless `name` is null.
    explicit SnpRunnable(const char* name);
    // Leaves the snippet's registry entry in place; deletes the registry
    // only when it is empty.
    virtual ~SnpRunnable();
    SnpRunnable(const SnpRunnable&) = delete;
    SnpRunnable& operator=(const SnpRunnable&) = delete;

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    virtual const char* GetName() const { return fName; }
    virtual const char* GetDescription() const { return fDescription; }
    virtual const char* GetPreconditions() const { return fPreconditions; }
    virtual const char* GetCategories() const { return fCategories; }
    virtual bool16 CanRun(ISnpRunnableContext* runnableContext) = 0;
    virtual ErrorCode Run(ISnpRunnableContext* runnableContext) = 0;
    virtual ErrorCode RunUnitTest(ISnpRunnableContext* runnableContext) { return kSuccess; }
    virtual bool16 CanLoad() const { return kTrue; }
    // Makes a document that fits GetContext(): kSuccess, or kFailure when
    // the kind is unknown (above kContextTable) or the document or its frame
    // could not be made.
    virtual ErrorCode SetupContext(ISnpRunnableContext* runnableContext);
    virtual int32 GetContext() = 0;
    virtual void SetDescription(const char* description) { fDescription = description; }
    virtual void SetPreconditions(const char* preconditions) { fPreconditions = preconditions; }
    virtual void SetCategories(const char* categories) { fCategories = categories; }

private:
    const char* fName;
    const char* fDescription;
    const char* fPreconditions;
    const char* fCategories;
};

#endif  // PAGELUME_WITH_PDF
