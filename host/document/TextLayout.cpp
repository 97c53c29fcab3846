#include "document/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "BossUtils.h"
#include "IDataBase.h"
#include "InterfacePtr.h"

namespace pagehost {

namespace {

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::int64_t FrameCapacity(const PageItem& frame, double pointSize) {
    const int columns = std::max(1, frame.text.columns);
    const double width = frame.innerBounds.width();
    const double height = frame.innerBounds.height();
    if (!(pointSize > 0) || !(width > 0) || !(height > 0))
        return 0;
    const double lines = std::floor(height / (1.2 * pointSize));
    const double characters = std::floor(width / columns / (0.5 * pointSize));
    // Frames are bounded in size, so this stays far below 2^53.
    return static_cast<std::int64_t>(columns * lines * characters);
}

void TextLayout::Index() {
    if (fIndexed)
        return;
    fIndexed = true;
    const DocumentNodes& nodes = fDoc.Nodes();
    fThreads.resize(fDoc.Model().stories.size());
    // Gather (thread position, frame) per story; positions are unique.
    std::vector<std::vector<std::pair<int, const DocNode*>>> gathered(fThreads.size());
    for (const auto& entry : nodes.items) {
        const DocNode* node = nodes.Find(entry.second);
        if (!node || node->kind != NodeKind::TextFrame || !node->item)
            continue;
        const int story = node->item->text.story;
        if (story < 0 || story >= static_cast<int>(gathered.size()) || node->children.empty())
            continue;
        gathered[static_cast<std::size_t>(story)].emplace_back(node->item->text.thread, node);
    }
    for (std::size_t s = 0; s < gathered.size(); ++s) {
        auto& frames = gathered[s];
        std::sort(frames.begin(), frames.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        Thread& thread = fThreads[s];
        thread.damagedFrom = frames.size();
        for (const auto& [position, frame] : frames) {
            const UID container = frame->children.front();
            const std::size_t at = thread.frames.size();
            if (frame->item->text.outOfDate && thread.damagedFrom == frames.size())
                thread.damagedFrom = at;
            thread.frames.push_back(container);
            thread.firstColumn.push_back(static_cast<std::int32_t>(thread.columns.size()));
            if (const DocNode* containerNode = nodes.Find(container)) {
                thread.columns.insert(thread.columns.end(), containerNode->children.begin(),
                                      containerNode->children.end());
            }
            fFramePlace[container] = {static_cast<int>(s), at};
        }
    }
}

TextLayout::Thread* TextLayout::ThreadOf(int story) {
    Index();
    if (story < 0 || story >= static_cast<int>(fThreads.size()))
        return nullptr;
    Thread& thread = fThreads[static_cast<std::size_t>(story)];
    if (!thread.composed) {
        thread.composed = true;
        Lay(story, thread);
    }
    return &thread;
}

void TextLayout::Lay(int story, Thread& thread) {
    const Story& text = fDoc.Model().stories[static_cast<std::size_t>(story)];
    const std::int64_t total = text.length();
    const std::int64_t units = static_cast<std::int64_t>(text.text.size());
    thread.text.assign(thread.frames.size(), FrameText{});
    std::int64_t start = 0;
    for (std::size_t k = 0; k < thread.frames.size(); ++k) {
        FrameText& frame = thread.text[k];
        frame.start = static_cast<std::int32_t>(start);
        if (k >= thread.damagedFrom) {
            frame.damaged = true;
            continue;
        }
        const DocNode* node = fDoc.Nodes().Find(thread.frames[k]);
        const PageItem* item = node ? node->item : nullptr;
        std::int64_t span = 0;
        if (item) {
            span = item->text.span ? std::max<std::int64_t>(0, *item->text.span)
                                   : FrameCapacity(*item, text.pointSize);
        }
        span = std::min(span, total - start);
        const std::int64_t end = start + span;
        if (span > 0 && end < units && IsLow(text.text[static_cast<std::size_t>(end)]) &&
            IsHigh(text.text[static_cast<std::size_t>(end - 1)]))
            --span;
        frame.span = static_cast<std::int32_t>(span);
        start += span;
    }
}

const std::vector<UID>& TextLayout::Frames(int story) {
    static const std::vector<UID> none;
    Thread* thread = ThreadOf(story);
    return thread ? thread->frames : none;
}

const std::vector<UID>& TextLayout::Columns(int story) {
    static const std::vector<UID> none;
    Thread* thread = ThreadOf(story);
    return thread ? thread->columns : none;
}

FrameText TextLayout::Frame(UID container) {
    Index();
    auto place = fFramePlace.find(container);
    if (place == fFramePlace.end())
        return FrameText{};
    Thread* thread = ThreadOf(place->second.first);
    return thread->text[place->second.second];
}

std::int32_t TextLayout::FirstDamagedColumn(int story) {
    Thread* thread = ThreadOf(story);
    if (!thread || thread->damagedFrom >= thread->frames.size())
        return -1;
    return thread->firstColumn[thread->damagedFrom];
}

void TextLayout::Compose(UID container) {
    Index();
    auto place = fFramePlace.find(container);
    if (place == fFramePlace.end())
        return;
    Thread* thread = ThreadOf(place->second.first);
    const std::size_t at = place->second.second;
    if (at < thread->damagedFrom)
        return;
    thread->damagedFrom = at + 1;
    Lay(place->second.first, *thread);
}

TextLayout* TextLayoutOf(const IPMUnknown* face) {
    IDataBase* db = ::GetDataBase(face);
    if (!db)
        return nullptr;
    InterfacePtr<IHostTextLayout> holder(db, db->GetRootUID(), UseDefaultIID());
    return holder ? holder->Layout() : nullptr;
}

}  // namespace pagehost
