/*
 * Maps each story to the thread of text frames that shows it, and keeps each thread's composed
 * text until an edit drops it. Index builds the per-story threads once: frames in thread-position
 * order, their columns, each frame's first column index and the first out-of-date frame. It also
 * fills two lookup maps, from a column container to its story and position and from a column to
 * its container and column index. ThreadOf lays a thread through Lay and ComposeStory the first
 * time it is asked for, and the query methods all reach a thread through it. Compose, Invalidate,
 * Rebind and RebindText move the damage mark or drop cached compositions; Rebind carries a
 * composition across by story key.
 */
#include "document/TextLayout.h"

#include <algorithm>

#include "BossUtils.h"
#include "IDataBase.h"
#include "InterfacePtr.h"

namespace pagehost {

void TextLayout::Index() {
    // fIndexed is set before the work is done, and only Invalidate(-1) clears it, so the maps are
    // built once per index.
    if (fIndexed)
        return;
    fIndexed = true;
    const DocumentNodes& nodes = fDoc.Nodes();
    // There is one thread per story in the model, including stories that have no frames; their
    // threads stay empty.
    fThreads.resize(fDoc.Model().stories.size());
    // Gather (thread position, frame) per story; positions are unique.
    std::vector<std::vector<std::pair<int, const DocNode*>>> gathered(fThreads.size());
    for (const auto& entry : nodes.items) {
        const DocNode* node = nodes.Find(entry.second);
        // Only text-frame nodes that have a page item are gathered; dangling UIDs and other kinds
        // are skipped.
        if (!node || node->kind != NodeKind::TextFrame || !node->item)
            continue;
        const int story = node->item->text.story;
        // A frame whose story index is out of range, or which has no child container, joins no
        // thread and gets no fFramePlace entry, so Frame and Lines answer zeros or null for it.
        if (story < 0 || story >= static_cast<int>(gathered.size()) || node->children.empty())
            continue;
        gathered[static_cast<std::size_t>(story)].emplace_back(node->item->text.thread, node);
    }
    for (std::size_t s = 0; s < gathered.size(); ++s) {
        fThreads[s].storyKey = fDoc.Model().stories[s].key;
        auto& frames = gathered[s];
        // Sorting by thread position gives thread order, so positions 2, 0, 1 lay out as 0, 1, 2.
        std::sort(frames.begin(), frames.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        Thread& thread = fThreads[s];
        // Starting at frames.size() means nothing is damaged; the first frame marked out of date
        // lowers it, so marks on frames 1 and 3 of four give 1.
        thread.damagedFrom = frames.size();
        for (const auto& [position, frame] : frames) {
            // The thread stores the frame's first child, its column container, and every public
            // lookup takes container UIDs.
            const UID container = frame->children.front();
            const std::size_t at = thread.frames.size();
            if (frame->item->text.outOfDate && thread.damagedFrom == frames.size())
                thread.damagedFrom = at;
            thread.frames.push_back(container);
            // This records the count of columns before the frame, so frames with 2 and 3 columns
            // get 0 and 2.
            thread.firstColumn.push_back(static_cast<std::int32_t>(thread.columns.size()));
            // When the container node is missing, the frame still holds its place in the thread
            // but adds no columns.
            if (const DocNode* containerNode = nodes.Find(container)) {
                const auto& columns = containerNode->children;
                for (std::size_t c = 0; c < columns.size(); ++c)
                    fColumnPlace[columns[c]] = {container, c};
                thread.columns.insert(thread.columns.end(), columns.begin(), columns.end());
            }
            // The position `at` indexes frames, firstColumn and, once laid, text alike.
            fFramePlace[container] = {static_cast<int>(s), at};
        }
    }
}

TextLayout::Thread* TextLayout::ThreadOf(int story) {
    Index();
    if (story < 0 || story >= static_cast<int>(fThreads.size()))
        return nullptr;
    Thread& thread = fThreads[static_cast<std::size_t>(story)];
    // The composed flag keeps a thread from being laid twice; Invalidate, Rebind and RebindText
    // reset it.
    if (!thread.composed) {
        thread.composed = true;
        Lay(story, thread);
    }
    return &thread;
}

void TextLayout::Lay(int story, Thread& thread) {
    // setups runs parallel to frames, and Lines later indexes the composed text by the same frame
    // positions.
    std::vector<FrameSetup> setups(thread.frames.size());
    for (std::size_t k = 0; k < thread.frames.size(); ++k) {
        FrameSetup& setup = setups[k];
        // Frames at or after damagedFrom are passed as damaged; the header says they hold nothing
        // until they are composed.
        setup.damaged = k >= thread.damagedFrom;
        const DocNode* node = fDoc.Nodes().Find(thread.frames[k]);
        if (const PageItem* item = node ? node->item : nullptr) {
            setup.bounds = item->innerBounds;
            setup.columns = item->text.columns;
            setup.insets = item->text.insets;
            setup.gutter = item->text.gutter;
            setup.fixedSpan = item->text.span;
        } else {
            // A frame without a page item keeps default geometry and is pinned to a span of 0.
            setup.fixedSpan = 0;
        }
    }
    thread.text = ComposeStory(fDoc.Model().stories[static_cast<std::size_t>(story)], setups);
}

const std::vector<UID>& TextLayout::Frames(int story) {
    // The function-local empty vector lets an unknown story still be answered by reference.
    static const std::vector<UID> none;
    Thread* thread = ThreadOf(story);
    return thread ? thread->frames : none;
}

const std::vector<UID>& TextLayout::Columns(int story) {
    static const std::vector<UID> none;
    Thread* thread = ThreadOf(story);
    return thread ? thread->columns : none;
}

const ComposedFrame* TextLayout::Lines(UID container) {
    Index();
    auto place = fFramePlace.find(container);
    if (place == fFramePlace.end())
        return nullptr;
    // fFramePlace only holds stories in range, so ThreadOf finds a thread here.
    Thread* thread = ThreadOf(place->second.first);
    return &thread->text[place->second.second];
}

FrameText TextLayout::Frame(UID container) {
    const ComposedFrame* frame = Lines(container);
    // An unknown container gives a default FrameText: start 0, span 0, not damaged.
    return frame ? FrameText{frame->start, frame->span, frame->damaged} : FrameText{};
}

FrameText TextLayout::Column(UID column) {
    Index();
    auto place = fColumnPlace.find(column);
    const ComposedFrame* frame = place == fColumnPlace.end() ? nullptr : Lines(place->second.first);
    // The column's index among its container's children is checked against the composed columns;
    // past their end the answer is zeros.
    if (!frame || place->second.second >= frame->columns.size())
        return FrameText{};
    const ComposedColumn& shown = frame->columns[place->second.second];
    return FrameText{shown.start, shown.span, frame->damaged};
}

std::int32_t TextLayout::FirstDamagedColumn(int story) {
    Thread* thread = ThreadOf(story);
    if (!thread || thread->damagedFrom >= thread->frames.size())
        return -1;
    // firstColumn turns a frame position into an index in Columns(story): damage from frame 1,
    // where frame 0 has 2 columns, gives 2.
    return thread->firstColumn[thread->damagedFrom];
}

void TextLayout::Compose(UID container) {
    Index();
    auto place = fFramePlace.find(container);
    if (place == fFramePlace.end())
        return;
    Thread* thread = ThreadOf(place->second.first);
    const std::size_t at = place->second.second;
    // Frames before damagedFrom are already up to date, so nothing is laid again.
    if (at < thread->damagedFrom)
        return;
    // Moving the mark to at + 1 brings this frame and every earlier one up to date and leaves
    // later ones damaged; with damagedFrom 1, composing frame 3 gives 4.
    thread->damagedFrom = at + 1;
    Lay(place->second.first, *thread);
}

void TextLayout::Invalidate(int story) {
    // A negative story drops the index and both maps as well, and the next question rebuilds them
    // from the document.
    if (story < 0) {
        fIndexed = false;
        fThreads.clear();
        fFramePlace.clear();
        fColumnPlace.clear();
        return;
    }
    // Only the composition goes; damagedFrom, the frame lists and the maps stay.
    if (story < static_cast<int>(fThreads.size()))
        fThreads[static_cast<std::size_t>(story)].composed = false;
}

void TextLayout::Rebind(const std::set<int>& stories, bool all) {
    // Composed threads are parked by storyKey because fThreads is rebuilt by index below, and the
    // key matches a new thread to its old one.
    std::unordered_map<std::uint32_t, Thread> kept;
    if (!all) {
        for (Thread& thread : fThreads) {
            if (thread.composed)
                kept.emplace(thread.storyKey, std::move(thread));
        }
    }
    Invalidate(-1);
    Index();
    for (std::size_t s = 0; s < fThreads.size(); ++s) {
        Thread& thread = fThreads[s];
        auto old = kept.find(thread.storyKey);
        // A parked thread is reused only when its story is not in `stories` and its frames and
        // columns are the same UIDs in the same order; otherwise it stays uncomposed until asked
        // for.
        if (old == kept.end() || stories.count(static_cast<int>(s)) != 0 ||
            old->second.frames != thread.frames || old->second.columns != thread.columns) {
            continue;
        }
        // What was composed on request since the file's marks stays composed.
        thread.damagedFrom = old->second.damagedFrom;
        thread.text = std::move(old->second.text);
        thread.composed = true;
        ++fKeptThreads;
    }
}

void TextLayout::RebindText(const std::set<int>& stories) {
    // Without an index there is no cached composition to drop.
    if (!fIndexed)
        return;
    for (std::size_t s = 0; s < fThreads.size(); ++s) {
        // Composed threads outside `stories` are counted as kept, the same count Rebind keeps.
        if (fThreads[s].composed && stories.count(static_cast<int>(s)) == 0)
            ++fKeptThreads;
    }
    for (int story : stories) {
        if (story < 0 || story >= static_cast<int>(fThreads.size()))
            continue;
        Thread& thread = fThreads[static_cast<std::size_t>(story)];
        thread.composed = false;
        thread.text.clear();
        // The edit set the frames' marks afresh (a text edit clears them).
        thread.damagedFrom = thread.frames.size();
        // The damage mark is read afresh from the page items: the first frame marked out of date,
        // or frames.size() when none is.
        for (std::size_t k = 0; k < thread.frames.size(); ++k) {
            const DocNode* node = fDoc.Nodes().Find(thread.frames[k]);
            if (node && node->item && node->item->text.outOfDate) {
                thread.damagedFrom = k;
                break;
            }
        }
    }
}

TextLayout* TextLayoutOf(const IPMUnknown* face) {
    IDataBase* db = ::GetDataBase(face);
    if (!db)
        return nullptr;
    // The layout hangs on the database's root object through IHostTextLayout; a face with no
    // database, or a root without that interface, gives null.
    InterfacePtr<IHostTextLayout> holder(db, db->GetRootUID(), UseDefaultIID());
    return holder ? holder->Layout() : nullptr;
}

}  // namespace pagehost
