// The snippet log and its printf-style entry points.
#include "model/SnipRunLog.h"

// Defined before the PDF guard, so every build has it, whatever the guard leaves out.
const PMString kSnipRunLogStartupMessage("SnippetRunner log started");

#if PAGELUME_WITH_PDF

#include <cstdarg>
#include <cstdio>

#include "CmdUtils.h"
#include "HostIDs.h"
#include "ICommand.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelUtils.h"
#include "UtilsBoss.h"

// One buffer for every formatted line; each SNIPLOG or SNIPLOG_ASSERT_FAIL call overwrites it
// before its text reaches the log.
char gBuffer[kSnipRunLogBufferSize];

SnipRunLog* SnipRunLog::fSnipRunLog = nullptr;

namespace {

// How deep the panel is searched for its widgets: all the way.
constexpr int32 kWidgetSearchDepth = 9999;

void LogFormatted(const char* format, va_list arguments) {
    // At most 2046 bytes and the NUL are written, and longer output is cut there; the line goes
    // through Instance, so the first line logged makes the log.
    std::vsnprintf(gBuffer, kSnipRunLogBufferSize, format, arguments);
    SnipRunLog::Instance()->Log(PMString(gBuffer, PMString::kDontTranslateDuringCall));
}

}  // namespace

SnipRunLog* SnipRunLog::Instance() {
    // Made once and kept until DeleteInstance; a log whose panel could not be bound still exists
    // and drops each message.
    if (!fSnipRunLog) {
        fSnipRunLog =
            new SnipRunLog(kSnipRunPanelWidgetID, kSnipRunLogWidgetID, kSnipRunScrollWidgetID);
    }
    return fSnipRunLog;
}

void SnipRunLog::DeleteInstance() {
    delete fSnipRunLog;
    fSnipRunLog = nullptr;
}

SnipRunLog::SnipRunLog(WidgetID panelWidgetID, WidgetID logWidgetID, WidgetID scrollWidgetID)
    : fLogWidgetID(logWidgetID),
      fPanelWidgetID(panelWidgetID),
      fScrollWidgetID(scrollWidgetID),
      fPanelBound(kFalse),
      fResizing(kFalse) {
    // When bound, the widget's current text becomes the start of the log and is shown again,
    // scrolled to the end.
    if (InitPanelView()) {
        fLogText = fLogTextControl->GetString();
        UpdateTextControl();
    }
}

SnipRunLog::~SnipRunLog() = default;

bool16 SnipRunLog::InitPanelView() {
    // Once bound, no further search is made; until then each call searches again, so a panel that
    // appears later can still be bound.
    if (fPanelBound) {
        return fPanelBound;
    }
    InterfacePtr<IPanelUtils> panelUtils(
        static_cast<IPanelUtils*>(UtilsBoss::QueryUtils(IID_IPANELUTILS)));
    if (!panelUtils) {
        return kFalse;
    }
    InterfacePtr<IControlView> panel(panelUtils->QueryPanelByWidgetID(fPanelWidgetID));
    InterfacePtr<IPanelControlData> panelData(panel, UseDefaultIID());
    if (!panelData) {
        return kFalse;
    }
    fLogTextControl = InterfacePtr<ITextControlData>(
        panelData->FindWidget(fLogWidgetID, kWidgetSearchDepth), IID_ITEXTCONTROLDATA);
    if (fLogTextControl) {
        fScrollControl = InterfacePtr<ICounterControlData>(
            panelData->FindWidget(fScrollWidgetID, kWidgetSearchDepth), IID_ICOUNTERCONTROLDATA);
    }
    // Bound needs both widgets; a log widget found without its scroll widget is still held, so Log
    // keeps appending while UpdateTextControl refuses to show the text.
    fPanelBound = fLogTextControl && fScrollControl ? kTrue : kFalse;
    return fPanelBound;
}

void SnipRunLog::Log(const PMString& message) {
    if (!fLogTextControl) {
        return;
    }
    std::u16string line = message.Units();
    // The search restarts at the replaced position, which now holds a line feed, so each carriage
    // return is replaced once: "a\r\nb" becomes "a\n\nb", then "a\n\nb\n".
    for (size_t at = line.find(u'\r'); at != std::u16string::npos; at = line.find(u'\r', at)) {
        line[at] = u'\n';
    }
    line += u'\n';
    fLogText.Append(PMString(line));
    fLogText.SetTranslatable(kFalse);
}

bool16 SnipRunLog::UpdateTextControl() {
    if (!InitPanelView()) {
        return kFalse;
    }
    // Scrolled to the minimum before the new text is set and to the maximum after it, so the view
    // ends on the last line.
    ScrollToTop();
    fLogTextControl->SetString(fLogText);
    ScrollToBottom();
    return kTrue;
}

void SnipRunLog::ScrollToTop() {
    if (fScrollControl) {
        fScrollControl->SetValue(fScrollControl->GetMinimum());
    }
}

void SnipRunLog::ScrollToBottom() {
    if (fScrollControl) {
        fScrollControl->SetValue(fScrollControl->GetMaximum());
    }
}

void SnipRunLog::Clear() {
    fLogText.clear();
    UpdateTextControl();
}

void SnipRunLog::Resize() {
    // A second Resize before ResizeComplete is ignored, so the text set aside first is not
    // replaced by the emptied log.
    if (fResizing) {
        return;
    }
    fResizing = kTrue;
    fResizeText = fLogText;
    fLogText.clear();
    UpdateTextControl();
    InterfacePtr<ICommand> resizeCmd(CmdUtils::CreateCommand(kSnipRunResizeLogCmdBoss));
    if (resizeCmd) {
        CmdUtils::ScheduleCommand(resizeCmd);
    }
}

void SnipRunLog::ResizeComplete() {
    fLogText = fResizeText;
    UpdateTextControl();
    fResizing = kFalse;
}

void SnipRunLog::SaveLog(InterfacePtr<IPMStream> stream) {
    if (!stream) {
        return;
    }
    // A unit from 256 up gives two bytes, so 0x263A writes 0x26 then 0x3A, while a line feed
    // writes one carriage-return byte.
    for (char16_t unit : fLogText.Units()) {
        if (unit < 256) {
            uchar byte = unit == u'\n' ? uchar{'\r'} : static_cast<uchar>(unit);
            stream->XferByte(byte);
        } else {
            uchar high = static_cast<uchar>(unit >> 8);
            uchar low = static_cast<uchar>(unit & 0xFF);
            stream->XferByte(high);
            stream->XferByte(low);
        }
    }
}

void SNIPLOG(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogFormatted(format, arguments);
    va_end(arguments);
}

void SNIPLOG_ASSERT_FAIL(const char* format, ...) {
    // Same body as SNIPLOG; the line carries no mark of an assertion.
    va_list arguments;
    va_start(arguments, format);
    LogFormatted(format, arguments);
    va_end(arguments);
}

#endif  // PAGELUME_WITH_PDF
