/*
 * Gives the base Size and the whole Text by walking the pieces; Text sizes its buffer first, so it
 * walks them twice.
 */
#include "format/PacketText.h"

namespace pagehost {

std::size_t PacketText::Size() const {
    std::size_t size = 0;
    ForEachPiece([&](std::string_view piece) { size += piece.size(); });
    return size;
}

std::string PacketText::Text() const {
    std::string text;
    text.reserve(Size());
    ForEachPiece([&](std::string_view piece) { text.append(piece); });
    return text;
}

}  // namespace pagehost
