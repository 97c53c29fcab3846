// Hands a document to expat in slices, so that expat's work stays linear in
// the document's size and its buffer small.
//
// expat reads what it is given up to the last token it can finish, keeps the
// unfinished rest in a buffer of its own, and reads that token again from its
// start at its next call: a token of megabytes (an attribute value, a start
// tag with a million attributes, a comment) handed on 64 KiB at a time would
// be read once per slice, in time that grows with the square of its length.
// So a slice is never smaller than the token expat left unfinished: bytes
// given in smaller pieces are gathered until they are as many, and each byte
// is read a bounded number of times. Otherwise slices of 64 KiB keep expat's
// buffer small, whatever the document's size.
#pragma once

#include <expat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pagehost {

class ExpatFeed {
public:
    // Told, once and in order, every byte of each token that expat begins
    // and does not finish in one call: after a call that leaves such a
    // token, its bytes so far; before each call, the bytes about to be
    // given (which go on with the unfinished token, or begin the next one at
    // the end of what was fed). `tokenStart` is the token's offset in the
    // document. False stops the feed before expat reads more.
    using Watch = std::function<bool(std::uint64_t tokenStart, std::string_view bytes)>;

    // REQUIRES: `parser` outlives this object and is fed by it alone.
    explicit ExpatFeed(XML_Parser parser, Watch watch = nullptr);

    // Hands on `text`, the next bytes of the document. False when expat
    // refused the document (XML_GetErrorCode tells why) or the watch stopped
    // the feed; nothing more is handed on after that.
    bool Feed(std::string_view text);
    // Tells expat that the document ends. False as for Feed.
    bool Finish();

    // Whether the watch stopped the feed.
    bool Stopped() const { return fStopped; }
    // The bytes expat has been asked to read so far, those it reads again
    // included: a bounded multiple of the bytes fed (for tests).
    std::uint64_t Work() const { return fWork; }

private:
    bool Parse(std::string_view text, bool last);
    bool Stop();
    // The bytes of the token that expat left unfinished.
    std::uint64_t Pending() const;

    XML_Parser fParser;
    Watch fWatch;
    // Bytes gathered until they are as many as the unfinished token's.
    std::string fHeld;
    std::uint64_t fFed = 0;
    std::uint64_t fWork = 0;
    bool fGoing = true;
    bool fStopped = false;
};

}  // namespace pagehost
