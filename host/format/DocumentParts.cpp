/*
 * Reads the layers, stories with their inline frames, master spreads and spreads with their pages
 * into the reading's Document. Each part is checked against its field list, and the first fault
 * fails with its JSON path. Layer names must be unique, and so must master-spread names; ClaimName
 * records the path of each name's holder. Read takes master spreads before spreads, so a page's
 * master name can be checked against the masters already read. Items go to ReadItem, spread items
 * with their spread's pages and inline items with none.
 */
#include "format/DocumentFieldNames.h"
#include "format/DocumentReading.h"
#include "format/Limits.h"

namespace pagehost {

namespace {

// A name that no other part of its kind holds; `names` maps each name to
// the path of the part that holds it.
void ClaimName(std::map<std::string, std::string>& names, const std::string& name,
               const std::string& at) {
    // emplace leaves the first holder in place when the name is taken, so the message points back
    // to it: a second layer "Art" at layers[2] fails and names layers[0].
    const auto taken = names.emplace(name, at);
    if (!taken.second) {
        FailAt(JsonField(at, "name"),
               QuoteJson(name) + " already names " + ShortJsonPath(taken.first->second));
    }
}

}  // namespace

void DocumentReading::ReadLayers(const Json& value) {
    ExpectArray(value, "layers");
    // The list is checked as an array first, so empty here means no elements at all; a document
    // must hold at least one layer.
    if (value.empty()) {
        FailAt("layers", "expected at least one layer");
    }
    std::map<std::string, std::string> names;
    ForEachElement(value, "layers", [&](const Json& element, const std::string& at) {
        const Json& entry = ExpectFields(element, at, documentfields::kLayer);
        DocumentLayer layer;
        layer.name = ExpectNonEmptyString(RequireField(entry, at, "name"), JsonField(at, "name"));
        ClaimName(names, layer.name, at);
        if (const Json* visible = FindField(entry, "visible")) {
            layer.visible = ExpectBool(*visible, JsonField(at, "visible"));
        }
        fDocument.layers.push_back(std::move(layer));
    });
}

void DocumentReading::ReadStories(const Json& value) {
    ExpectArray(value, "stories");
    // The count is taken before any story is read, so it already holds every story while the
    // inline frames below are read.
    fStoryCount = value.size();
    ForEachElement(value, "stories", [&](const Json& element, const std::string& at) {
        const Json& entry = ExpectFields(element, at, documentfields::kStory);
        Story story;
        story.text = ExpectStoryText(RequireField(entry, at, "text"), JsonField(at, "text"));
        if (const Json* size = FindField(entry, "pointSize")) {
            story.pointSize =
                ExpectNumber(*size, JsonField(at, "pointSize"), kMinPointSize, kMaxPointSize);
        }
        if (const Json* inlines = FindField(entry, "inlines")) {
            ReadInlines(*inlines, JsonField(at, "inlines"), story);
        }
        fDocument.stories.push_back(std::move(story));
    });
}

void DocumentReading::ReadInlines(const Json& value, const std::string& path, Story& story) {
    // Maps each anchor index to the path of the frame that took it, within this one story.
    std::map<std::int32_t, std::string> anchors;
    ForEachElement(value, path, [&](const Json& element, const std::string& at) {
        const Json& entry = ExpectFields(element, at, documentfields::kInlineFrame);
        InlineFrame frame;
        frame.id = ReadId(entry, at);
        const std::string anchorPath = JsonField(at, "anchor");
        frame.anchor = static_cast<std::int32_t>(
            ExpectInteger(RequireField(entry, at, "anchor"), anchorPath, 0, kMaxStoryUnits));
        if (static_cast<std::size_t>(frame.anchor) >= story.text.size() ||
            story.text[frame.anchor] != kAnchorCharacter) {
            FailAt(anchorPath, "expected the index of an anchor character (U+FFFC) in the text");
        }
        // An anchor character holds at most one frame; a second frame naming the same index fails
        // and names the first frame's path.
        const auto taken = anchors.emplace(frame.anchor, at);
        if (!taken.second) {
            FailAt(anchorPath, "the anchor already holds " + ShortJsonPath(taken.first->second));
        }
        // No pages and depth 0: an inline item's coordinates are relative to its anchor, not to a
        // page.
        frame.item = ReadItem(RequireField(entry, at, "item"), JsonField(at, "item"), Place::Inline,
                              nullptr, 0);
        story.inlines.push_back(std::move(frame));
    });
}

void DocumentReading::ReadMasterSpreads(const Json& value) {
    ForEachElement(value, "masterSpreads", [&](const Json& element, const std::string& at) {
        const Json& entry = ExpectFields(element, at, documentfields::kMasterSpread);
        MasterSpread master;
        master.name = ExpectNonEmptyString(RequireField(entry, at, "name"), JsonField(at, "name"));
        // The name is claimed before the body is read, so a page of this master spread may already
        // name its own spread.
        ClaimName(fMasterNames, master.name, at);
        ReadSpreadBody(entry, at, true, master);
        fDocument.masterSpreads.push_back(std::move(master));
    });
}

void DocumentReading::ReadSpreads(const Json& value) {
    ForEachElement(value, "spreads", [&](const Json& element, const std::string& at) {
        const Json& entry = ExpectFields(element, at, documentfields::kSpread);
        Spread spread;
        ReadSpreadBody(entry, at, false, spread);
        fDocument.spreads.push_back(std::move(spread));
    });
}

void DocumentReading::ReadSpreadBody(const Json& entry, const std::string& at, bool master,
                                     Spread& spread) {
    const std::string pagesPath = JsonField(at, "pages");
    const Json& pages = ExpectArray(RequireField(entry, at, "pages"), pagesPath);
    // A spread or master spread without pages is refused.
    if (pages.empty()) {
        FailAt(pagesPath, "expected at least one page");
    }
    // Pages are read before items, because each item is read against the pages already in the
    // spread.
    ForEachElement(pages, pagesPath, [&](const Json& page, const std::string& pageAt) {
        spread.pages.push_back(ReadPage(page, pageAt, master));
    });
    if (const Json* items = FindField(entry, "items")) {
        ForEachElement(
            *items, JsonField(at, "items"), [&](const Json& item, const std::string& itemAt) {
                spread.items.push_back(ReadItem(item, itemAt, Place::Spread, &spread.pages, 0));
            });
    }
}

Page DocumentReading::ReadPage(const Json& entry, const std::string& at, bool onMaster) {
    if (onMaster) {
        ExpectFields(entry, at, documentfields::kMasterPage);
    } else {
        ExpectFields(entry, at, documentfields::kPage);
    }
    Page page;
    page.width = ExpectNumber(RequireField(entry, at, "width"), JsonField(at, "width"),
                              kMinPageSize, kMaxPageSize);
    page.height = ExpectNumber(RequireField(entry, at, "height"), JsonField(at, "height"),
                               kMinPageSize, kMaxPageSize);
    if (const Json* master = FindField(entry, "master")) {
        page.master = ExpectString(*master, JsonField(at, "master"));
        // Only master spreads already read and claimed in fMasterNames count; an unknown name
        // fails with the name quoted.
        if (fMasterNames.count(page.master) == 0) {
            FailAt(JsonField(at, "master"), "no master spread is named " + QuoteJson(page.master));
        }
    }
    return page;
}

}  // namespace pagehost
