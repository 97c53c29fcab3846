// ITextColumnData: the data of the set-columns command
// (kSetTextColumnsCmdBoss). A value of -1 (-1.0) keeps what the frame has.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMTypes.h"

class ITextColumnData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCOLUMNDATA;

    // 1 to 40.
    virtual void SetNumberOfColumns(int32 columns) = 0;
    // Points between columns, 0 or more.
    virtual void SetGutterWidth(PMReal gutter) = 0;
    // 0: the frame's width stays and its columns share it; 1: each column
    // keeps the width SetFixedColumnWidth gives and the frame's width
    // follows.
    virtual void SetFixedColumnMode(int32 mode) = 0;
    virtual void SetFixedColumnWidth(PMReal width) = 0;
};
