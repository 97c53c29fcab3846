// Free functions that work on any interface of a boss living in a database.
#pragma once

#include "IDType.h"
#include "PMTypes.h"
#include "UIDRef.h"

class IDataBase;
class IPMUnknown;

// Null / kInvalidUID / UIDRef::gNull / kInvalidClass for a null interface or
// a boss outside any database (kInvalidClass only for null).
PAGEHOST_EXPORT IDataBase* GetDataBase(const IPMUnknown* face);
PAGEHOST_EXPORT UID GetUID(const IPMUnknown* face);
PAGEHOST_EXPORT UIDRef GetUIDRef(const IPMUnknown* face);
PAGEHOST_EXPORT ClassID GetClass(const IPMUnknown* face);
