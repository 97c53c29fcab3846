// IDataBase: a database of bosses keyed by UID. Every document is one; the
// application workspace is another. Transactions nest and changes take effect
// at once (there is no undo); the depth is observable so that tests can prove
// every path ends what it began.
#pragma once

#include "IDType.h"
#include "PMTypes.h"

class IPMUnknown;
class PMString;

class IDataBase {
public:
    virtual ~IDataBase() = default;

    // Instantiates the boss named by uid and answers its interface iid with a
    // reference added; null when the UID names nothing or lacks the interface.
    virtual IPMUnknown* Instantiate(UID uid, PMIID iid) = 0;
    // kInvalidClass for a UID that names nothing.
    virtual ClassID GetClass(UID uid) const = 0;
    virtual UID GetRootUID() const = 0;

    // Begins a (nested) transaction; false when the host refuses it.
    virtual bool16 BeginTransaction() = 0;
    // Ends the innermost transaction; ending the outermost one commits the
    // changes marked with PreDirty (persistent databases write themselves).
    virtual bool16 EndTransaction() = 0;
    virtual int32 GetTransactionDepth() const = 0;
    virtual bool16 IsModified() const = 0;

    // The database's name (a document's file name, "workspace").
    virtual PMString GetName() const = 0;
};
