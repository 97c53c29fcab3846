#include "format/DocumentReading.h"
#include "format/Limits.h"

namespace pagehost {

void DocumentReading::ReadLayers(const Json& value) {
    const std::string path = "layers";
    ExpectArray(value, path);
    if (value.empty()) {
        FailAt(path, "expected at least one layer");
    }
    std::map<std::string, std::string> names;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = JsonElement(path, i);
        const Json& entry = ExpectObject(value[i], at, {"name", "visible"});
        DocumentLayer layer;
        layer.name = ExpectNonEmptyString(RequireField(entry, at, "name"), JsonField(at, "name"));
        const auto taken = names.emplace(layer.name, at);
        if (!taken.second) {
            FailAt(JsonField(at, "name"),
                   QuoteJson(layer.name) + " already names " + taken.first->second);
        }
        if (const Json* visible = FindField(entry, "visible")) {
            layer.visible = ExpectBool(*visible, JsonField(at, "visible"));
        }
        fDocument.layers.push_back(std::move(layer));
    }
}

void DocumentReading::ReadStories(const Json& value) {
    const std::string path = "stories";
    ExpectArray(value, path);
    fStoryCount = value.size();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = JsonElement(path, i);
        const Json& entry = ExpectObject(value[i], at, {"text", "pointSize", "inlines"});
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
    }
}

void DocumentReading::ReadInlines(const Json& value, const std::string& path, Story& story) {
    ExpectArray(value, path);
    std::map<std::int32_t, std::string> anchors;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = JsonElement(path, i);
        const Json& entry = ExpectObject(value[i], at, {"id", "anchor", "item"});
        InlineFrame frame;
        frame.id = ReadId(entry, at);
        const std::string anchorPath = JsonField(at, "anchor");
        frame.anchor = static_cast<std::int32_t>(
            ExpectInteger(RequireField(entry, at, "anchor"), anchorPath, 0, kMaxStoryUnits));
        if (static_cast<std::size_t>(frame.anchor) >= story.text.size() ||
            story.text[frame.anchor] != kAnchorCharacter) {
            FailAt(anchorPath, "expected the index of an anchor character (U+FFFC) in the text");
        }
        const auto taken = anchors.emplace(frame.anchor, at);
        if (!taken.second) {
            FailAt(anchorPath, "the anchor already holds " + taken.first->second);
        }
        frame.item = ReadItem(RequireField(entry, at, "item"), JsonField(at, "item"), Place::Inline,
                              nullptr, 0);
        story.inlines.push_back(std::move(frame));
    }
}

void DocumentReading::ReadMasterSpreads(const Json& value) {
    const std::string path = "masterSpreads";
    ExpectArray(value, path);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = JsonElement(path, i);
        const Json& entry = ExpectObject(value[i], at, {"name", "pages", "items"});
        MasterSpread master;
        master.name = ExpectNonEmptyString(RequireField(entry, at, "name"), JsonField(at, "name"));
        const auto taken = fMasterNames.emplace(master.name, at);
        if (!taken.second) {
            FailAt(JsonField(at, "name"),
                   QuoteJson(master.name) + " already names " + taken.first->second);
        }
        ReadSpreadBody(entry, at, true, master);
        fDocument.masterSpreads.push_back(std::move(master));
    }
}

void DocumentReading::ReadSpreads(const Json& value) {
    const std::string path = "spreads";
    ExpectArray(value, path);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = JsonElement(path, i);
        const Json& entry = ExpectObject(value[i], at, {"pages", "items"});
        Spread spread;
        ReadSpreadBody(entry, at, false, spread);
        fDocument.spreads.push_back(std::move(spread));
    }
}

void DocumentReading::ReadSpreadBody(const Json& entry, const std::string& at, bool master,
                                     Spread& spread) {
    const std::string pagesPath = JsonField(at, "pages");
    const Json& pages = ExpectArray(RequireField(entry, at, "pages"), pagesPath);
    if (pages.empty()) {
        FailAt(pagesPath, "expected at least one page");
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        spread.pages.push_back(ReadPage(pages[p], JsonElement(pagesPath, p), master));
    }
    if (const Json* items = FindField(entry, "items")) {
        const std::string itemsPath = JsonField(at, "items");
        ExpectArray(*items, itemsPath);
        for (std::size_t k = 0; k < items->size(); ++k) {
            spread.items.push_back(
                ReadItem((*items)[k], JsonElement(itemsPath, k), Place::Spread, &spread.pages, 0));
        }
    }
}

Page DocumentReading::ReadPage(const Json& entry, const std::string& at, bool onMaster) {
    if (onMaster) {
        ExpectObject(entry, at, {"width", "height"});
    } else {
        ExpectObject(entry, at, {"width", "height", "master"});
    }
    Page page;
    page.width = ExpectNumber(RequireField(entry, at, "width"), JsonField(at, "width"),
                              kMinPageSize, kMaxPageSize);
    page.height = ExpectNumber(RequireField(entry, at, "height"), JsonField(at, "height"),
                               kMinPageSize, kMaxPageSize);
    if (const Json* master = FindField(entry, "master")) {
        page.master = ExpectString(*master, JsonField(at, "master"));
        if (fMasterNames.count(page.master) == 0) {
            FailAt(JsonField(at, "master"), "no master spread is named " + QuoteJson(page.master));
        }
    }
    return page;
}

}  // namespace pagehost
