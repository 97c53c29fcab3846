// QEX5PRVTransactionScope: ends the transaction it began on every way out of
// a scope, exceptions included, so a database is never left inside a
// transaction that the plug-in opened. A begin that failed opened nothing,
// and nothing is ended then: an end without its begin would close a
// transaction of the caller's.
#pragma once

#include "IDataBase.h"

class QEX5PRVTransactionScope {
public:
    explicit QEX5PRVTransactionScope(IDataBase* db)
        : fDataBase(db), fBegun(db != nullptr && db->BeginTransaction() != kFalse) {}
    ~QEX5PRVTransactionScope() {
        if (fBegun)
            fDataBase->EndTransaction();
    }
    QEX5PRVTransactionScope(const QEX5PRVTransactionScope&) = delete;
    QEX5PRVTransactionScope& operator=(const QEX5PRVTransactionScope&) = delete;

    bool Begun() const { return fBegun; }

private:
    IDataBase* fDataBase;
    bool fBegun;
};
