// The text frames of an open document, thread by thread, and what each frame
// shows as the host last composed it.
//
// Composition (text/TextComposer.h): frames show consecutive stretches
// of their story in thread order, each column a stretch of whole lines set
// in the host font; a frame with a fixed span shows that many units. What
// the thread's frames cannot hold is overset. The page drawing draws the
// composed lines and nothing else, so what a frame reports it shows is what
// the preview shows.
//
// Out-of-date frames: a frame marked out of date in the file, and every frame
// after it in its thread, holds nothing (span 0) until it is composed.
// Composing a frame brings it and the frames before it up to date; later
// frames stay as they are.
//
// One TextLayout belongs to each open document (on its document boss, see
// TextLayoutOf); it indexes the frames once, on first use, and composes each
// thread when first asked about it, keeping the result until Invalidate
// says the thread's story, frames or geometry changed. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "HostIDs.h"
#include "IPMUnknown.h"
#include "document/OpenDocument.h"
#include "text/TextComposer.h"

namespace pagehost {

struct FrameText {
    std::int32_t start = 0;  // story index of the first unit shown
    std::int32_t span = 0;   // units shown
    bool damaged = false;    // composition out of date
};

class TextLayout {
public:
    explicit TextLayout(const OpenDocument& doc) : fDoc(doc) {}

    // Column containers (kMultiColumnItemBoss) of the story's frames, in
    // thread order; empty for a story without frames or no such story.
    const std::vector<UID>& Frames(int story);
    // Columns (kFrameItemBoss) of those frames, in thread order.
    const std::vector<UID>& Columns(int story);
    // What a column container shows now; zeros for an unknown UID.
    FrameText Frame(UID container);
    // What a column (kFrameItemBoss, a parcel of the thread) shows now;
    // zeros for an unknown UID.
    FrameText Column(UID column);
    // The composed lines of a column container; null for an unknown UID.
    const ComposedFrame* Lines(UID container);
    // Index in Columns(story) of the first out-of-date column; -1 for none.
    std::int32_t FirstDamagedColumn(int story);
    // Composes the frame and those before it in its thread.
    void Compose(UID container);

    // Forgets the composition of the story's thread (its text, point size,
    // frames or their geometry changed); the next question composes it
    // again. A story of -1 forgets all, and the frame index too (frames were
    // added, removed or rethreaded).
    void Invalidate(int story = -1);
    // The document was rebound after an edit: the frame index is made
    // again; the threads of `stories` (indices in the edited model) are
    // composed again when next asked, and so is every thread whose frames
    // changed; the others keep their composition. `all` drops everything.
    void Rebind(const std::set<int>& stories, bool all);
    // The document was rebound after an edit of the text of `stories` that
    // left every text frame as it was: the frame index stands, and only
    // those stories' threads are composed again when next asked.
    void RebindText(const std::set<int>& stories);
    // How many threads rebinds have kept composed (for tests).
    int KeptThreads() const { return fKeptThreads; }

private:
    struct Thread {
        std::vector<UID> frames;
        std::vector<UID> columns;
        std::vector<std::int32_t> firstColumn;  // per frame, its first column's index
        std::vector<ComposedFrame> text;        // per frame
        std::size_t damagedFrom = 0;            // first out-of-date frame; frames.size() for none
        bool composed = false;
        std::uint32_t storyKey = 0;
    };

    void Index();
    Thread* ThreadOf(int story);
    void Lay(int story, Thread& thread);

    const OpenDocument& fDoc;
    bool fIndexed = false;
    int fKeptThreads = 0;
    std::vector<Thread> fThreads;  // by story
    // Column container -> (story, position in its thread).
    std::unordered_map<UID, std::pair<int, std::size_t>> fFramePlace;
    // Column -> (column container, index among its columns).
    std::unordered_map<UID, std::pair<UID, std::size_t>> fColumnPlace;
};

// Host-internal interface of the document boss that owns the TextLayout.
class IHostTextLayout : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHOSTTEXTLAYOUT;
    virtual TextLayout* Layout() = 0;
};

// The TextLayout of the document that holds `face` (any interface of a boss
// in a document's database); null outside documents. Valid while the
// document is open.
TextLayout* TextLayoutOf(const IPMUnknown* face);

}  // namespace pagehost
