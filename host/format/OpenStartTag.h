// What a start tag that an XML parser has begun and not finished holds so
// far, counted from its bytes as they come.
//
// expat gathers every attribute of a start tag before it reports the tag:
// a tag of millions of attributes would be held whole, in time and memory,
// before its cost could be counted. Each "=" outside the quoted values of a
// well-formed start tag stands for an attribute or a namespace declaration
// (a tag that is not well-formed the parser refuses anyway), so the count
// here never passes the parser's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pagehost {

class OpenStartTag {
public:
    // The token's offset in the document.
    std::uint64_t Start() const { return fStart; }
    // Begins a token at `start`.
    void Restart(std::uint64_t start);
    // Reads the token's next bytes; those after the tag's end are ignored.
    void Read(std::string_view bytes);

    // Whether the token is a start tag, as far as it was read.
    bool IsStartTag() const { return fTag; }
    // Attributes and namespace declarations ("xmlns", "xmlns:...") so far.
    std::uint64_t Attributes() const { return fAttributes; }
    std::uint64_t Declarations() const { return fDeclarations; }
    // Whether the element may be an RDF array (its name read whole, its
    // local part "Bag", "Seq" or "Alt").
    bool MayBeArray() const { return !fNamed || fMayBeArray; }
    // The bytes read of the tag.
    std::uint64_t Length() const { return fLength; }

private:
    enum class State {
        First,
        Second,
        Name,
        Space,
        AttributeName,
        BeforeEquals,
        BeforeValue,
        Value,
        Over
    };

    void NameChar(char c);
    void AttributeChar(char c);
    void CountAttribute();

    std::uint64_t fStart = 0;
    std::uint64_t fLength = 0;
    State fState = State::First;
    bool fTag = false;
    bool fNamed = false;
    bool fMayBeArray = false;
    // The name's local part, as far as an array's.
    char fLocal[4] = {};
    std::size_t fLocalLength = 0;
    // The start of an attribute's name, as far as "xmlns:".
    char fPrefix[6] = {};
    std::size_t fPrefixLength = 0;
    char fQuote = '"';
    std::uint64_t fAttributes = 0;
    std::uint64_t fDeclarations = 0;
};

}  // namespace pagehost
