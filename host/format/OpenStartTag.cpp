/*
 * Runs a byte-at-a-time state machine over one XML token that may arrive across several Read
 * calls. It decides whether the token is a start tag and keeps the element's local name up to four
 * bytes and each attribute name up to six. It counts each '=' outside quoted values as an
 * attribute or an xmlns declaration, and skips quoted values with memchr rather than walking them.
 * State carries across Read calls, so Restart must precede each new token.
 */
#include "format/OpenStartTag.h"

#include <cstring>

namespace pagehost {

namespace {

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

// Assigning a fresh object clears the counts, buffers and state of the previous token.
void OpenStartTag::Restart(std::uint64_t start) {
    *this = OpenStartTag();
    fStart = start;
}

void OpenStartTag::Read(std::string_view bytes) {
    std::size_t i = 0;
    // After Over is set the loop still increments once, so i counts the closing '>' or the byte
    // that ended the token.
    for (; i < bytes.size() && fState != State::Over; ++i) {
        const char c = bytes[i];
        switch (fState) {
            case State::First:
                fState = c == '<' ? State::Second : State::Over;
                break;
            case State::Second:
                // "</", "<!" and "<?" begin other tokens.
                fTag = c != '/' && c != '!' && c != '?';
                fState = fTag ? State::Name : State::Over;
                // The second byte is the name's first, so it is recorded here.
                NameChar(c);
                break;
            case State::Name:
                if (Space(c) || c == '/' || c == '>') {
                    fNamed = true;
                    // fLocalLength counts past the buffer, so "Bags" has length 4 and is refused
                    // though "Bag" sits in fLocal, while "rdf:Bag" has length 3 after the colon.
                    fMayBeArray = fLocalLength == 3 && (std::strncmp(fLocal, "Bag", 3) == 0 ||
                                                        std::strncmp(fLocal, "Seq", 3) == 0 ||
                                                        std::strncmp(fLocal, "Alt", 3) == 0);
                    fState = c == '>' ? State::Over : State::Space;
                } else {
                    NameChar(c);
                }
                break;
            case State::Space:
                if (c == '>') {
                    fState = State::Over;
                } else if (!Space(c) && c != '/') {
                    fState = State::AttributeName;
                    fPrefixLength = 0;
                    AttributeChar(c);
                }
                break;
            case State::AttributeName:
                if (c == '=')
                    CountAttribute();
                else if (Space(c))
                    fState = State::BeforeEquals;
                else
                    AttributeChar(c);
                break;
            case State::BeforeEquals:
                if (c == '=')
                    CountAttribute();
                else if (!Space(c))
                    fState = State::Over;
                break;
            case State::BeforeValue:
                if (c == '"' || c == '\'') {
                    fQuote = c;
                    fState = State::Value;
                } else if (!Space(c)) {
                    fState = State::Over;
                }
                break;
            case State::Value: {
                // Values run to megabytes: their end is searched for.
                const void* end = std::memchr(bytes.data() + i, fQuote, bytes.size() - i);
                if (!end) {
                    // The closing quote is not in this chunk: the whole chunk is consumed and the
                    // state stays Value for the next Read.
                    i = bytes.size() - 1;
                } else {
                    i = static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data());
                    fState = State::Space;
                }
                break;
            }
            case State::Over:
                break;
        }
    }
    // Accumulates across Read calls, so Length is the tag's bytes so far.
    fLength += i;
}

void OpenStartTag::NameChar(char c) {
    // A colon restarts the local part, so only the text after the last colon is compared.
    if (c == ':') {
        fLocalLength = 0;
        return;
    }
    // Bytes past the buffer are counted but not stored, so the length still tells a longer name
    // apart.
    if (fLocalLength < sizeof fLocal)
        fLocal[fLocalLength] = c;
    ++fLocalLength;
}

void OpenStartTag::AttributeChar(char c) {
    if (fPrefixLength < sizeof fPrefix)
        fPrefix[fPrefixLength] = c;
    ++fPrefixLength;
}

void OpenStartTag::CountAttribute() {
    // "xmlns" (length 5) and "xmlns:dc" (length 8, sixth byte ':') are declarations, while
    // "xmlnsx" is an attribute.
    const bool declaration = std::strncmp(fPrefix, "xmlns", 5) == 0 &&
                             (fPrefixLength == 5 || (fPrefixLength > 5 && fPrefix[5] == ':'));
    ++(declaration ? fDeclarations : fAttributes);
    fState = State::BeforeValue;
}

}  // namespace pagehost
