// SDKLayoutHelper: the SDK's sample layout helper. It makes documents, opens
// their layout windows, finds a spread's active layer and makes frames on
// it. Every answer is a UIDRef, UIDRef::gNull when nothing was made or
// found. Host thread only; no state of its own.
#pragma once

#include "PMRect.h"
#include "PMTypes.h"
#include "UIDRef.h"

class PAGEHOST_EXPORT SDKLayoutHelper {
public:
    // A new, unsaved document of `pageCount` pages of `width` x `height`
    // points, `pagesPerSpread` to a spread, made the front document.
    // `uiFlags` 0: no dialog. `facingPages` is taken as given (the stand-in
    // host lays every spread out the same way).
    UIDRef CreateDocument(int32 uiFlags, PMReal width, PMReal height, int32 pageCount,
                          int32 pagesPerSpread, bool16 facingPages);
    // Opens a layout window on the document: kSuccess, or kFailure when the
    // reference names no open document.
    ErrorCode OpenLayoutWindow(const UIDRef& documentRef);
    // The content layer of the spread for the active document layer (the
    // first layer), or its guide layer when `wantGuideLayer`.
    UIDRef GetActiveSpreadLayerRef(const UIDRef& spreadRef, bool16 wantGuideLayer = kFalse);
    // A new empty graphic frame with `bounds` (in the layer's spread's
    // coordinates) on `layerRef`.
    UIDRef CreateRectangleFrame(const UIDRef& layerRef, const PMRect& bounds);
    // A new text frame with `bounds` on `layerRef` over a new empty story,
    // which `storyRef` receives when given. `verticalText` and `undoable`
    // are taken as given.
    UIDRef CreateTextFrame(const UIDRef& layerRef, const PMRect& bounds, int32 columns = 1,
                           bool16 verticalText = kFalse, UIDRef* storyRef = nullptr,
                           bool16 undoable = kFalse);
    // The story a text frame shows, or UIDRef::gNull for anything else.
    UIDRef GetTextModelRef(const UIDRef& frameRef);
};
