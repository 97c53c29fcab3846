// ITextColumnSizer: a text frame's columns (on kMultiColumnItemBoss): how
// many, the gutter between them and their width.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMTypes.h"

class ITextColumnSizer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCOLUMNSIZER;

    // 1 to 40.
    virtual int32 GetNumberOfColumns() const = 0;
    // Points between two columns.
    virtual PMReal GetGutterWidth() const = 0;
    // Each column's width: the frame's width less its insets and gutters,
    // shared equally; never negative.
    virtual PMReal GetColumnWidth() const = 0;
};
