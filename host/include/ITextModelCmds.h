// ITextModelCmds: makes the commands that change a story's text (on
// kTextStoryBoss). Each answers a new command with one reference for the
// caller, its item list the story, ready for CmdUtils::ProcessCommand; null
// when the arguments do not name a stretch of the story's main text.
// Indices count UTF-16 units; the story's final character can be neither
// deleted nor replaced, and no edit may split a surrogate pair.
#pragma once

#include <boost/shared_ptr.hpp>

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "RangeData.h"
#include "WideString.h"

class ICommand;

class ITextModelCmds : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTMODELCMDS;

    // Inserts `text` before `position` (0 up to the main length - 1).
    // `undoable`: taken as given (this host has no undo).
    virtual ICommand* InsertCmd(TextIndex position, const boost::shared_ptr<WideString>& text,
                                bool16 undoable) = 0;
    // Deletes `length` units from `position`.
    virtual ICommand* DeleteCmd(TextIndex position, int32 length, bool16 undoable) = 0;
    // Replaces `length` units from `position` with `text`. `keepAttributes`:
    // taken as given (this host's text has no attributes).
    virtual ICommand* ReplaceCmd(TextIndex position, int32 length,
                                 const boost::shared_ptr<WideString>& text, bool16 undoable,
                                 bool16 keepAttributes) = 0;
};
