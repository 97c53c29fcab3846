#include "render/FrameLines.h"

#include <algorithm>
#include <cmath>

#include "document/Utf16.h"

namespace pagehost {

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

std::string LineText(std::u16string line) {
    for (char16_t& c : line) {
        // The anchor of an inline frame and control characters show as blanks.
        if (c == kAnchorCharacter || c < 0x20)
            c = u' ';
    }
    return utf16ToUtf8(line).value_or(std::string());
}

}  // namespace

FrameLines LayOutFrameLines(const Document& document, const PageItem& frame, std::int32_t start,
                            std::int32_t span) {
    FrameLines layout;
    const int storyIndex = frame.text.story;
    if (storyIndex < 0 || storyIndex >= static_cast<int>(document.stories.size()))
        return layout;
    const Story& story = document.stories[static_cast<size_t>(storyIndex)];
    const double size = story.pointSize;
    const int columns = std::max(1, frame.text.columns);
    layout.pointSize = size;
    layout.lineHeight = 1.2 * size;
    layout.columnWidth = frame.innerBounds.width() / columns;
    layout.linesPerColumn =
        std::max(0, static_cast<int>(std::floor(frame.innerBounds.height() / layout.lineHeight)));
    const int charsPerLine =
        std::max(0, static_cast<int>(std::floor(layout.columnWidth / (0.5 * size))));
    const std::size_t maxLines = static_cast<std::size_t>(columns) * layout.linesPerColumn;
    if (maxLines == 0 || charsPerLine == 0)
        return layout;

    const std::u16string& text = story.text;
    const std::int64_t from = std::clamp<std::int64_t>(start, 0, std::int64_t(text.size()));
    const std::int64_t to =
        std::clamp<std::int64_t>(std::int64_t{start} + span, from, std::int64_t(text.size()));
    std::u16string line;
    for (std::int64_t i = from; i < to && layout.lines.size() < maxLines; ++i) {
        const char16_t c = text[static_cast<size_t>(i)];
        if (c == u'\r' || c == u'\n') {
            layout.lines.push_back(LineText(std::move(line)));
            line.clear();
            continue;
        }
        const bool pair = IsHighSurrogate(c) && i + 1 < to;
        const std::size_t need = pair ? 2 : 1;
        if (line.size() + need > static_cast<std::size_t>(charsPerLine) && !line.empty()) {
            layout.lines.push_back(LineText(std::move(line)));
            line.clear();
            if (layout.lines.size() >= maxLines)
                break;
        }
        line.push_back(c);
        if (pair)
            line.push_back(text[static_cast<size_t>(++i)]);
    }
    if (!line.empty() && layout.lines.size() < maxLines)
        layout.lines.push_back(LineText(std::move(line)));
    return layout;
}

}  // namespace pagehost
