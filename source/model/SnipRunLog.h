// SnipRunLog: the process-wide snippet log. It writes into the log and
// scroll widgets of another plug-in's snippet-runner panel; without that
// panel it stays unbound and drops every message. SNIPLOG and
// SNIPLOG_ASSERT_FAIL format a line (printf style, cut to 2046 bytes) and
// hand it to the log. Made on first use by SNIPLOG, deleted with the snippet
// registry. Host thread only; nothing on the road of a save writes to it.
#pragma once

#include <cstddef>

#include "ICounterControlData.h"
#include "IPMStream.h"
#include "ITextControlData.h"
#include "InterfacePtr.h"
#include "K2Memory.h"
#include "PMString.h"

// "SnippetRunner log started": made at load, released at unload, unread.
extern const PMString kSnipRunLogStartupMessage;

#if PAGELUME_WITH_PDF

// The snippet-runner panel's widgets and its resize command.
constexpr WidgetID kSnipRunPanelWidgetID = 0x5D500;
constexpr WidgetID kSnipRunLogWidgetID = 0x5D506;
constexpr WidgetID kSnipRunScrollWidgetID = 0x5D507;
constexpr ClassID kSnipRunResizeLogCmdBoss = 0x5D509;

// Size of gBuffer: the formatted line, its terminating NUL included.
constexpr std::size_t kSnipRunLogBufferSize = 2047;
// The formatting buffer of SNIPLOG and SNIPLOG_ASSERT_FAIL.
extern char gBuffer[kSnipRunLogBufferSize];

class SnipRunLog {
public:
    // The log, made on first use for the snippet-runner panel's widgets.
    static SnipRunLog* Instance();
    // Deletes the log, if there is one.
    static void DeleteInstance();

    // Keeps the widget IDs and binds the panel; when bound, the log starts
    // from the text the log widget already shows.
    SnipRunLog(WidgetID panelWidgetID, WidgetID logWidgetID, WidgetID scrollWidgetID);
    virtual ~SnipRunLog();
    SnipRunLog(const SnipRunLog&) = delete;
    SnipRunLog& operator=(const SnipRunLog&) = delete;

    static void* operator new(std::size_t size) { return K2Memory::RTLCompatibleNewDelegate(size); }
    static void operator delete(void* memory) { K2Memory::RTLCompatibleDeleteDelegate(memory); }

    // Finds the panel and its two widgets when not yet bound; whether the
    // panel is bound.
    bool16 InitPanelView();
    // Appends `message` and a line feed to the log text, every carriage
    // return of it turned into a line feed; dropped while no log widget is
    // held. Does not refresh the widget.
    void Log(const PMString& message);
    // Shows the log text in the log widget, scrolled to the end; whether the
    // panel is bound.
    bool16 UpdateTextControl();
    void ScrollToTop();
    void ScrollToBottom();
    // Empties the log text and refreshes the widget.
    void Clear();
    // Sets the text aside while the panel resizes (once), then has the
    // panel's resize command scheduled.
    void Resize();
    // Takes the text back after a resize.
    void ResizeComplete();
    // Writes the log text to `stream`: a character below 256 as one byte
    // (a line feed as a carriage return), any other as two bytes, high byte
    // first.
    void SaveLog(InterfacePtr<IPMStream> stream);

    // The log text.
    const PMString& GetLogText() const { return fLogText; }

    // The log, or null while there is none.
    static SnipRunLog* fSnipRunLog;

private:
    InterfacePtr<ITextControlData> fLogTextControl;
    InterfacePtr<ICounterControlData> fScrollControl;
    PMString fLogText;
    WidgetID fLogWidgetID;
    WidgetID fPanelWidgetID;
    WidgetID fScrollWidgetID;
    bool16 fPanelBound;
    bool16 fResizing;
    PMString fResizeText;
};

// Formats the arguments into gBuffer (cut to 2046 bytes) and logs the line.
void SNIPLOG(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same as SNIPLOG.
void SNIPLOG_ASSERT_FAIL(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif  // PAGELUME_WITH_PDF
