// An XMP packet handed out in pieces, for a packet that is never held whole:
// the writer of a document takes the pieces one after the other, so a
// packet of tens of megabytes need not sit in memory beside the document's
// text that carries it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pagehost {

class PacketText {
public:
    virtual ~PacketText() = default;
    // Hands the pieces to `take` in order; their concatenation is the
    // packet. A piece ends between two characters, never inside one. Each
    // call hands out the same pieces.
    virtual void ForEachPiece(const std::function<void(std::string_view)>& take) const = 0;

    // The packet's size in bytes.
    virtual std::size_t Size() const;
    // The packet whole.
    std::string Text() const;
};

// A packet that is held whole: one piece.
class WholePacket final : public PacketText {
public:
    explicit WholePacket(std::string_view text) : fText(text) {}
    void ForEachPiece(const std::function<void(std::string_view)>& take) const override {
        take(fText);
    }
    std::size_t Size() const override { return fText.size(); }

private:
    std::string_view fText;
};

}  // namespace pagehost
