#include "core/HostTiming.h"
#include "core/HugePages.h"
#include "core/Unicode.h"
#include "format/DocumentWriter.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/AtomicFile.h"
#include "format/JsonText.h"
#include "format/Limits.h"
#include "format/XmpCost.h"
#include "format/DocumentReader.h"
#include "format/WrittenForm.h"

namespace pagehost {

namespace {

using json = nlohmann::ordered_json;

json RectJson(const Rect& r) {
    return json::array({r.left, r.top, r.right, r.bottom});
}

json ItemJson(const PageItem& item, bool topLevel) {
    json out;
    out["id"] = item.id;
    out["type"] = ItemTypeName(item.type);
    if (topLevel) {
        if (item.layer != 0) {
            out["layer"] = item.layer;
        }
        if (item.page != kNoPage) {
            out["page"] = item.page;
        }
    }
    if (item.type == ItemType::TextFrame || item.type == ItemType::ImageFrame ||
        item.type == ItemType::Rectangle) {
        out["bounds"] = RectJson(item.bounds);
        if (item.rotation != 0) {
            out["rotation"] = item.rotation;
        }
        if (item.wrap != 0) {
            out["wrap"] = WrapModeName(item.wrap);
        }
    }
    switch (item.type) {
        case ItemType::TextFrame:
            out["story"] = item.text.story;
            if (item.text.thread != 0) {
                out["thread"] = item.text.thread;
            }
            if (item.text.span) {
                out["span"] = *item.text.span;
            }
            if (item.text.columns != 1) {
                out["columns"] = item.text.columns;
            }
            if (item.text.outOfDate) {
                out["outOfDate"] = true;
            }
            if (item.text.insets != Rect{}) {
                out["insets"] = RectJson(item.text.insets);
            }
            if (item.text.gutter != kDefaultGutter) {
                out["gutter"] = item.text.gutter;
            }
            break;
        case ItemType::Rectangle:
            break;
        case ItemType::ImageFrame:
            if (item.image.kind != ImageKind::Image) {
                out["kind"] = ImageKindName(item.image.kind);
            }
            if (!item.image.links.empty()) {
                out["links"] = item.image.links;
            }
            break;
        case ItemType::Group: {
            json children = json::array();
            for (const PageItem& child : item.children) {
                children.push_back(ItemJson(child, false));
            }
            out["items"] = std::move(children);
            break;
        }
        case ItemType::Guide:
            out["orientation"] = GuideOrientationName(item.guide.orientation);
            out["position"] = item.guide.position;
            break;
    }
    return out;
}

json SpreadBody(const Spread& spread, json out) {
    json pages = json::array();
    for (const Page& page : spread.pages) {
        json p;
        p["width"] = page.width;
        p["height"] = page.height;
        if (!page.master.empty()) {
            p["master"] = page.master;
        }
        pages.push_back(std::move(p));
    }
    out["pages"] = std::move(pages);
    if (!spread.items.empty()) {
        json items = json::array();
        for (const PageItem& i : spread.items) {
            items.push_back(ItemJson(i, true));
        }
        out["items"] = std::move(items);
    }
    return out;
}

json StoryJson(const Story& story, std::size_t index) {
    json out;
    const auto text = Utf16ToUtf8(story.text, Malformed::kRefuse);
    if (!text) {
        throw DocumentError("stories[" + std::to_string(index) + "].text",
                            "the text holds a surrogate without its partner");
    }
    out["text"] = *text;
    if (story.pointSize != kDefaultPointSize) {
        out["pointSize"] = story.pointSize;
    }
    if (!story.inlines.empty()) {
        json inlines = json::array();
        for (const InlineFrame& frame : story.inlines) {
            json f;
            f["id"] = frame.id;
            f["anchor"] = frame.anchor;
            f["item"] = ItemJson(frame.item, false);
            inlines.push_back(std::move(f));
        }
        out["inlines"] = std::move(inlines);
    }
    return out;
}

}  // namespace

std::string FormatDocument(const Document& document) {
    return FormatDocument(document, WholePacket(document.xmp));
}

std::string FormatDocument(const Document& document, const PacketText& packet) {
    json out;
    out["format"] = kDocumentFormat;
    json layers = json::array();
    for (const DocumentLayer& layer : document.layers) {
        json l;
        l["name"] = layer.name;
        if (!layer.visible) {
            l["visible"] = false;
        }
        layers.push_back(std::move(l));
    }
    out["layers"] = std::move(layers);
    if (!document.stories.empty()) {
        json stories = json::array();
        for (std::size_t i = 0; i < document.stories.size(); ++i) {
            stories.push_back(StoryJson(document.stories[i], i));
        }
        out["stories"] = std::move(stories);
    }
    if (!document.masterSpreads.empty()) {
        json masters = json::array();
        for (const MasterSpread& master : document.masterSpreads) {
            json m;
            m["name"] = master.name;
            masters.push_back(SpreadBody(master, std::move(m)));
        }
        out["masterSpreads"] = std::move(masters);
    }
    json spreads = json::array();
    for (const Spread& spread : document.spreads) {
        spreads.push_back(SpreadBody(spread, json::object()));
    }
    out["spreads"] = std::move(spreads);
    std::string text;
    try {
        text = out.dump(2);
    } catch (const json::exception&) {
        // Names and links of a hand-built model may hold bytes that are not
        // UTF-8; the reader would refuse the file, so refuse to write it.
        throw DocumentError("", "the document holds a name or path that is not UTF-8 text");
    }
    // The packet, last of the fields, holds the stored description: tens of
    // megabytes that go in with one pass over them instead of a test of
    // every character. The object is never empty, so its text ends "\n}".
    if (packet.Size() != 0) {
        std::size_t length = 0;
        bool wellFormed = true;
        packet.ForEachPiece([&](std::string_view piece) {
            const std::optional<std::size_t> escaped = JsonStringLength(piece);
            wellFormed = wellFormed && escaped;
            length += escaped.value_or(0);
        });
        if (!wellFormed) {
            throw DocumentError("xmp", "the packet is not UTF-8 text");
        }
        text.pop_back();
        text.pop_back();
        text.reserve(text.size() + kPacketMemberStart.size() + length + kPacketMemberEnd.size() +
                     1);
        AdviseHugePages(text.data(), text.capacity());
        text += kPacketMemberStart;
        packet.ForEachPiece([&](std::string_view piece) { AppendJsonString(text, piece); });
        text += kPacketMemberEnd;
    }
    text += '\n';
    return text;
}

void WriteDocumentFile(const Document& document, const std::filesystem::path& file, ReadBack check,
                       const PacketText* packet, std::uintmax_t packetCheckedFor) {
    ScopedHostWork timing(HostWork::FileWrite);
    const WholePacket held(document.xmp);
    const PacketText& xmp = packet ? *packet : held;
    const std::string text = FormatDocument(document, xmp);
    if (check == ReadBack::Yes) {
        ParseDocument(text, std::filesystem::absolute(file).parent_path());
    } else {
        // An open document was checked when it was read; since then only its
        // packet can have changed. The file must stay one this host opens
        // again, so the limits the reader applies hold here too.
        if (text.size() > MaxDocumentBytes()) {
            throw DocumentError("", "the document would be larger than " +
                                        std::to_string(MaxDocumentBytes() >> 20) +
                                        " MiB, the most this host reads");
        }
        // The cost of a packet is its own, and the budgets it is held to
        // only grow with the document's size: a packet read in documents of
        // this text's size passes again, and its second pass over tens of
        // megabytes is saved. A smaller file is checked; what the reader
        // found of the packet as the toolkit writes it back holds too.
        const bool passed = packetCheckedFor != 0 && text.size() >= packetCheckedFor;
        if (xmp.Size() != 0 && !passed) {
            CheckXmpCost(xmp, text.size());
            if (packetCheckedFor != 0) {
                throw DocumentError("xmp",
                                    "the XMP packet would take more memory or time to read, once "
                                    "this host saves it again, than a document this small may");
            }
        }
    }
    WriteFileAtomically(file, text);
}

bool CopyDocumentFile(const HeldFile& source, const std::filesystem::path& file) {
    ScopedHostWork timing(HostWork::FileWrite);
    // The limits WriteDocumentFile holds an open document to are not
    // checked: the bytes are those of a file the reader accepted, whose size
    // it held to the same limit, and whose packet it costed for this very
    // size.
    return CopyFileAtomically(file, source);
}

}  // namespace pagehost
