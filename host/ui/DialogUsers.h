// Who answers the host's dialogs:
//   TerminalDialogUser  someone at the terminal: each widget is asked for
//                       in turn (Return keeps the value), then OK or Cancel;
//   NobodyDialogUser    no one: the dialog is cancelled, with a message;
//   ScriptDialogUser    a script: prints the widgets as the dialog shows
//                       them ("name: value", one a line), makes the given
//                       edits, then presses OK or Cancel. A wrong edit
//                       cancels the dialog, so nothing changes.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/DialogService.h"

namespace pagehost {

class TerminalDialogUser : public DialogUser {
public:
    TerminalDialogUser(std::istream& in, std::ostream& out) : fIn(in), fOut(out) {}
    void Answer(HostDialog& dialog) override;

private:
    std::istream& fIn;
    std::ostream& fOut;
};

class NobodyDialogUser : public DialogUser {
public:
    void Answer(HostDialog& dialog) override;
};

class ScriptDialogUser : public DialogUser {
public:
    using Edits = std::vector<std::pair<std::string, std::string>>;
    ScriptDialogUser(Edits edits, bool ok, std::ostream& out)
        : fEdits(std::move(edits)), fOK(ok), fOut(out) {}
    void Answer(HostDialog& dialog) override;

    // Why the script's answer did not go through ("" when it did): a wrong
    // edit, or a field the dialog's controller refused.
    const std::string& Error() const { return fError; }

private:
    Edits fEdits;
    bool fOK;
    std::ostream& fOut;
    std::string fError;
};

}  // namespace pagehost
