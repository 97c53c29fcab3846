// ITableUtils: the table utility (UtilsBoss::QueryUtils): makes a table in a
// story.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMTypes.h"
#include "RangeData.h"
#include "UIDRef.h"

// What a frame or a table cell holds.
enum ContentType {
    kUnassignedContentType = 0,
    kGraphicContentType = 1,
    kTextContentType = 2,
};

class ITableUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEUTILS;

    // Replaces `length` units at `position` of the story with a table of
    // `rows` x `columns` cells of `cellType`, each row `rowHeight` points
    // high and each column `columnWidth` wide; the error code.
    virtual ErrorCode InsertTable(const UIDRef& story, TextIndex position, int32 length, int32 rows,
                                  int32 columns, PMReal rowHeight, PMReal columnWidth,
                                  ContentType cellType) = 0;
};
