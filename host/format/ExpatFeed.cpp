#include "format/ExpatFeed.h"

#include <algorithm>

namespace pagehost {

namespace {

// The slice when no long token is unfinished.
constexpr std::size_t kSlice = std::size_t{1} << 16;
// expat takes lengths as int.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;

}  // namespace

ExpatFeed::ExpatFeed(XML_Parser parser, Watch watch) : fParser(parser), fWatch(std::move(watch)) {}

std::uint64_t ExpatFeed::Pending() const {
    if (fFed == 0)
        return 0;
    // Outside its handlers expat tells the offset just past its last event:
    // where the unfinished token starts.
    const XML_Index at = XML_GetCurrentByteIndex(fParser);
    if (at < 0 || static_cast<std::uint64_t>(at) > fFed)
        return 0;
    return fFed - static_cast<std::uint64_t>(at);
}

bool ExpatFeed::Parse(std::string_view text, bool last) {
    do {
        const std::size_t length = std::min(text.size(), kMostPerCall);
        const bool end = last && length == text.size();
        const std::uint64_t pending = Pending();
        const std::uint64_t tokenStart = fFed - pending;
        if (fWatch && !fWatch(tokenStart, text.substr(0, length)))
            return Stop();
        fWork += pending + length;
        if (XML_Parse(fParser, text.data(), static_cast<int>(length), end) != XML_STATUS_OK) {
            fGoing = false;
            return false;
        }
        const std::uint64_t start = fFed;
        fFed += length;
        // A token begun in these bytes and left unfinished.
        const std::uint64_t left = Pending();
        const std::uint64_t leftStart = fFed - left;
        if (fWatch && left != 0 && leftStart != tokenStart &&
            !fWatch(leftStart, text.substr(static_cast<std::size_t>(leftStart - start), left)))
            return Stop();
        text.remove_prefix(length);
    } while (!text.empty());
    return true;
}

bool ExpatFeed::Stop() {
    fGoing = false;
    fStopped = true;
    return false;
}

bool ExpatFeed::Feed(std::string_view text) {
    while (fGoing && !text.empty()) {
        const std::uint64_t pending = Pending();
        if (fHeld.empty() && text.size() >= pending) {
            const std::size_t slice = static_cast<std::size_t>(
                std::min<std::uint64_t>(text.size(), std::max<std::uint64_t>(kSlice, pending)));
            if (!Parse(text.substr(0, slice), false))
                return false;
            text.remove_prefix(slice);
            continue;
        }
        // Fewer new bytes than the unfinished token holds: gathered, so that
        // expat does not read the token again for a few bytes more.
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(text.size(), pending - fHeld.size()));
        fHeld.append(text.substr(0, take));
        text.remove_prefix(take);
        if (fHeld.size() >= pending) {
            const bool parsed = Parse(fHeld, false);
            fHeld.clear();
            if (!parsed)
                return false;
        }
    }
    return fGoing;
}

bool ExpatFeed::Finish() {
    if (!fGoing)
        return false;
    const bool parsed = Parse(fHeld, true);
    std::string().swap(fHeld);
    return parsed;
}

}  // namespace pagehost
