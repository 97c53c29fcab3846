// IPageList: the document's pages in page-list order (on the document boss):
// spread by spread, left to right within a spread. Master pages are not in
// it. Lookups by UID take constant time.
#pragma once

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "PMString.h"

class IPageList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGELIST;

    virtual int32 GetPageCount() const = 0;
    // kInvalidUID when `index` is out of range.
    virtual UID GetNthPageUID(int32 index) const = 0;
    // The page's 0-based index; -1 when the list does not hold it.
    virtual int32 GetPageIndex(UID page) const = 0;
    // The page's name as the user sees it ("1", "2", ...); empty for a page
    // the list does not hold.
    virtual void GetPageName(UID page, PMString& name) const = 0;
};
