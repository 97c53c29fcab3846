/*
 * Implements the three DialogUser strategies. The terminal user prompts field by field, showing
 * the current value and asking again after a bad edit, then asks OK or Cancel. It repeats the
 * round while the controller refuses a field, and it cancels at the end of input. The nobody user
 * reports and cancels. The script user prints name: value lines and applies its edits in order,
 * cancelling at the first wrong edit. It then presses its button and cancels if the controller
 * refused, recording why in Error.
 */
#include "ui/DialogUsers.h"

#include <algorithm>
#include <cctype>

#include "HostIDs.h"
#include "core/Diagnostics.h"
#include "core/ObjectModel.h"
#include "ui/Dialog.h"

namespace pagehost {

namespace {

// Strips spaces, tabs and carriage returns at both ends. For example, "  42\r" becomes "42", and
// an all-blank line becomes "".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Names the refused widget, or gives its hex ID when no field of the view has that ID.
std::string RefusedName(const HostDialog& dialog) {
    const HostDialog::Field* field = dialog.FindField(dialog.RefusedWidget());
    return field ? field->def.name : HexID(dialog.RefusedWidget().Get());
}

}  // namespace

void TerminalDialogUser::Answer(HostDialog& dialog) {
    fOut << dialog.View().title << "\n";
    while (dialog.IsOpen()) {
        for (const HostDialog::Field& field : dialog.Fields()) {
            while (true) {
                fOut << field.def.label
                     << (field.def.kind == WidgetKind::CheckBox ? " (on/off)" : "") << " ["
                     << HostDialog::ValueOf(field) << "]: " << std::flush;
                std::string line;
                if (!std::getline(fIn, line)) {
                    fOut << "\n";
                    dialog.Press(kCancelButton_WidgetID);
                    return;
                }
                line = Trimmed(line);
                // An empty line keeps the current value and moves to the next field.
                if (line.empty())
                    break;
                const std::string error = dialog.Edit(field.def.name, line);
                if (error.empty())
                    break;
                fOut << error << "\n";
            }
        }
        fOut << "OK or Cancel? [OK]: " << std::flush;
        std::string line;
        // Any answer starting with c or C ("c", "Cancel") cancels, as does end of input. An empty
        // line or anything else counts as OK.
        if (!std::getline(fIn, line) || Lower(Trimmed(line)).rfind('c', 0) == 0) {
            dialog.Press(kCancelButton_WidgetID);
            return;
        }
        dialog.Press(kOKButtonWidgetID);
        // Still open with a refusal: the user is told and the loop asks every field again. Still
        // open without a refusal: Open closes it as cancelled.
        if (dialog.IsOpen() && dialog.RefusedWidget() != kInvalidWidgetID)
            fOut << "The dialog refused " << RefusedName(dialog) << "; change it.\n";
        else if (dialog.IsOpen())
            return;  // the dialog heard nothing: it closes itself
    }
}

void NobodyDialogUser::Answer(HostDialog& dialog) {
    Diagnostics::Instance().Report("dialog \"" + dialog.View().title +
                                   "\": no one can answer it (standard input is not a terminal; "
                                   "pagehost dialog answers from a script); it is cancelled");
    dialog.Press(kCancelButton_WidgetID);
}

void ScriptDialogUser::Answer(HostDialog& dialog) {
    for (const HostDialog::Field& field : dialog.Fields())
        fOut << field.def.name << ": " << HostDialog::ValueOf(field) << "\n";
    fOut.flush();
    for (const auto& [name, value] : fEdits) {
        fError = dialog.Edit(name, value);
        if (!fError.empty()) {
            dialog.Press(kCancelButton_WidgetID);
            return;
        }
    }
    dialog.Press(fOK ? kOKButtonWidgetID : kCancelButton_WidgetID);
    // A refusal leaves the dialog open, so the script cancels it itself. Open then does not report
    // it as left open, and the reason stays in Error.
    if (dialog.IsOpen() && dialog.RefusedWidget() != kInvalidWidgetID) {
        fError = "the dialog refused the value of " + RefusedName(dialog);
        dialog.Press(kCancelButton_WidgetID);
    }
}

}  // namespace pagehost
