/*
 * Checks the thread data of every story's text frames. CheckThreads groups the frames by story and
 * places each one by its thread position, refusing a position that is out of range or taken twice.
 * It then hands the position-ordered list to CheckSpans, which walks it from position 0, adding
 * spans to find where each frame ends. That end must stay within the story's length and must not
 * fall between the two halves of a surrogate pair.
 */
#include "core/Unicode.h"
#include "format/DocumentReading.h"

namespace pagehost {

namespace {

// Where the spans of all earlier frames are fixed, the start of a frame is
// known and its span must end inside the story and between two characters.
template <typename Frame>
void CheckSpans(const Story& story, const std::vector<const Frame*>& byPosition) {
    const std::int32_t length = story.Length();
    bool startKnown = true;
    std::int64_t start = 0;
    for (const Frame* frame : byPosition) {
        // A frame without a span hides where every later frame starts. Those later frames are
        // checked only against the story's length: with length 10 and spans 4, none, 3, the third
        // is checked as 3 ≤ 10 alone.
        if (!frame->span) {
            startKnown = false;
            continue;
        }
        const std::int64_t span = *frame->span;
        const std::string at = JsonField(frame->path, "span");
        if (!startKnown) {
            if (span > length) {
                FailAt(at, "a span of " + std::to_string(span) + " is longer than the story (" +
                               std::to_string(length) + ")");
            }
            continue;
        }
        const std::int64_t end = start + span;
        if (end > length) {
            FailAt(at, "a span of " + std::to_string(span) + " from " + std::to_string(start) +
                           " runs past the story's end (" + std::to_string(length) + ")");
        }
        // An end of 0 or at the text's size is always a boundary. A low surrogate at index `end`
        // means the range stops after its high half. For example, a span of 3 from 0 fails when
        // text[3] is a low surrogate.
        if (end < static_cast<std::int64_t>(story.text.size()) && end > 0 &&
            IsLowSurrogate(story.text[end])) {
            FailAt(at, "a span of " + std::to_string(span) + " from " + std::to_string(start) +
                           " ends inside a surrogate pair");
        }
        start = end;
    }
}

}  // namespace

// Frames of a story show consecutive ranges in thread order: each position
// from 0 to n-1 once.
void DocumentReading::CheckThreads() const {
    // This indexes by frame.story, so every frame's story must be below fStoryCount.
    std::vector<std::vector<const FrameRef*>> threads(fStoryCount);
    for (const FrameRef& frame : fFrames) {
        threads[frame.story].push_back(&frame);
    }
    for (std::size_t story = 0; story < fStoryCount; ++story) {
        const std::vector<const FrameRef*>& thread = threads[story];
        std::vector<const FrameRef*> byPosition(thread.size(), nullptr);
        for (const FrameRef* frame : thread) {
            const std::string at = JsonField(frame->path, "thread");
            if (static_cast<std::size_t>(frame->thread) >= thread.size()) {
                FailAt(at, "position " + std::to_string(frame->thread) +
                               " does not fit a thread of " + std::to_string(thread.size()) +
                               (thread.size() == 1 ? " frame" : " frames"));
            }
            if (byPosition[frame->thread] != nullptr) {
                FailAt(at, "position " + std::to_string(frame->thread) + " is already taken by " +
                               ShortJsonPath(byPosition[frame->thread]->path));
            }
            byPosition[frame->thread] = frame;
        }
        CheckSpans(fDocument.stories[story], byPosition);
    }
}

}  // namespace pagehost
