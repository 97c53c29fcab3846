// The host's class table and implementation IDs: no two collide, none falls
// in a plug-in's range, and every implementation a class names can be built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostIDs.h"
#include "core/HostClasses.h"
#include "core/ObjectModel.h"

namespace {

using pagehost::HexID;
using pagehost::HostClassTable;
using pagehost::HostFactoryRecordIDs;

// Host-private numbers start here; below it lie only the host's published
// numbers, which plug-ins name.
constexpr uint32_t kFirstHostPrivateID = 0xF0000;

// A plug-in's IDs: its prefix (the plug-in ID) and the 256 numbers after it.
struct PluginRange {
    // The resource file's name, quoted in failure messages.
    std::string file;
    // The plug-in ID parsed as hex. Its range runs from here to first + 0xFF inclusive, as checked
    // below.
    uint32_t first;
};

// Only names ending in ".rsrc.json" are read; the size test also skips a file named just the
// suffix. Malformed JSON, a missing plugin.id or a non-hex ID throws and fails the test rather
// than being skipped.
std::vector<PluginRange> PluginRanges() {
    std::vector<PluginRange> ranges;
    for (const auto& entry : std::filesystem::directory_iterator(PAGELUME_PLUGIN_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = ".rsrc.json";
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        std::ifstream in(entry.path());
        const auto resources = nlohmann::json::parse(in);
        const std::string id = resources.at("plugin").at("id").get<std::string>();
        // For example, an id of "1A2B00" gives first = 0x1A2B00, so the plug-in owns 0x1A2B00
        // through 0x1A2BFF.
        ranges.push_back({name, static_cast<uint32_t>(std::stoul(id, nullptr, 16))});
    }
    return ranges;
}

// Here set::insert returning false marks a duplicate record. Every record must also sit at or
// above kFirstHostPrivateID.
TEST(HostClasses, EveryFactoryRecordHasItsOwnHostPrivateID) {
    const std::vector<ImplementationID> records = HostFactoryRecordIDs();
    ASSERT_FALSE(records.empty());
    std::set<ImplementationID> seen;
    for (ImplementationID id : records) {
        EXPECT_TRUE(seen.insert(id).second) << "two factory records share " << HexID(id.Get());
        EXPECT_GE(id.Get(), kFirstHostPrivateID) << HexID(id.Get());
    }
}

// The map keys each class ID to the first row's name. A failed emplace means the ID was seen
// before, and `it` then gives the earlier row for the message. The interface set is rebuilt for
// each row, so the same interface may appear in different classes.
TEST(HostClasses, EachClassIsOneRowAndNamesEachInterfaceOnce) {
    std::map<ClassID, std::string> classes;
    for (const pagehost::HostClassRow& row : HostClassTable()) {
        const auto [it, fresh] = classes.emplace(row.id, row.name);
        EXPECT_TRUE(fresh) << row.name << " and " << it->second << " share " << HexID(row.id.Get());
        // A query finds the first pair of an interface; a second would never answer.
        std::set<PMIID> interfaces;
        for (const pagehost::InterfacePair& pair : row.pairs) {
            EXPECT_TRUE(interfaces.insert(pair.iid).second)
                << row.name << " names " << HexID(pair.iid.Get()) << " twice";
        }
    }
    // The shared classes are whole in the table.
    for (ClassID shared : {kDocBoss, kApplicationBoss, kUtilsBoss, kSessionBoss}) {
        // A map holds each key at most once, so a count of 1 checks that the shared class is
        // present at all.
        EXPECT_EQ(classes.count(shared), 1u) << HexID(shared.Get());
    }
}

// This checks both directions: every implementation named in a row must have a factory record, and
// every record must be named by some row. `named` is complete only after the row loop, so the
// second check runs afterwards.
TEST(HostClasses, EveryImplementationAClassNamesHasAFactoryRecordAndEveryRecordIsUsed) {
    const std::vector<ImplementationID> records = HostFactoryRecordIDs();
    const std::set<ImplementationID> recorded(records.begin(), records.end());
    std::set<ImplementationID> named;
    for (const pagehost::HostClassRow& row : HostClassTable()) {
        for (const pagehost::InterfacePair& pair : row.pairs) {
            named.insert(pair.impl);
            EXPECT_TRUE(recorded.count(pair.impl))
                << row.name << " names " << HexID(pair.impl.Get()) << ", which has no record";
        }
    }
    for (ImplementationID id : recorded) {
        EXPECT_TRUE(named.count(id)) << "no class carries " << HexID(id.Get());
    }
}

// A class ID below 0xF0000 is allowed only if it is in this published list. Implementation IDs are
// held to the private range in every row, published class or not.
TEST(HostClasses, OnlyPublishedClassesLieBelowTheHostPrivateRange) {
    const std::set<ClassID> published = {kDocBoss,
                                         kSpreadBoss,
                                         kPageBoss,
                                         kMasterPagesBoss,
                                         kDocumentLayerBoss,
                                         kSpreadLayerBoss,
                                         kTextStoryBoss,
                                         kMultiColumnItemBoss,
                                         kFrameItemBoss,
                                         kSplineItemBoss,
                                         kImageItem,
                                         kPlacedPDFItemBoss,
                                         kEPSTextItemBoss,
                                         kEPSItem,
                                         kPICTItem,
                                         kWMFItem,
                                         kDCSItemBoss,
                                         kGroupItemBoss,
                                         kGuideItemBoss,
                                         kInlineBoss,
                                         kSetPDFExportPrefsCmdBoss,
                                         kSetTextInsetCmdBoss,
                                         kSetTextColumnsCmdBoss,
                                         kUnthreadTextFrameCmdBoss,
                                         kDeletePageItemCmdBoss,
                                         kThreadTextFramesCmdBoss,
                                         kCopyStoryRangeCmdBoss,
                                         kIBeamToolBoss,
                                         kToolManagerBoss};
    for (const pagehost::HostClassRow& row : HostClassTable()) {
        if (row.id.Get() < kFirstHostPrivateID) {
            EXPECT_TRUE(published.count(row.id)) << row.name << " is host-private: 0xF0000 and up";
        }
        for (const pagehost::InterfacePair& pair : row.pairs) {
            EXPECT_GE(pair.impl.Get(), kFirstHostPrivateID) << row.name;
        }
    }
}

// Factory record IDs, class IDs and interface IDs are gathered, each with a label for the message.
// Each is then tested against every plug-in's inclusive range: with first = 0x1A2B00, 0x1A2BFF
// collides and 0x1A2C00 does not.
TEST(HostClasses, NoHostIDFallsInAPluginsRange) {
    const std::vector<PluginRange> ranges = PluginRanges();
    // The three deliverables and the test plug-in.
    ASSERT_GE(ranges.size(), 4u);
    std::vector<std::pair<std::string, uint32_t>> ids;
    for (ImplementationID id : HostFactoryRecordIDs())
        ids.emplace_back("implementation", id.Get());
    for (const pagehost::HostClassRow& row : HostClassTable()) {
        ids.emplace_back(row.name, row.id.Get());
        for (const pagehost::InterfacePair& pair : row.pairs)
            ids.emplace_back(std::string("an interface of ") + row.name, pair.iid.Get());
    }
    for (const PluginRange& range : ranges) {
        for (const auto& [what, id] : ids) {
            EXPECT_FALSE(id >= range.first && id <= range.first + 0xFF)
                << what << " " << HexID(id) << " lies in the range of " << range.file;
        }
    }
}

}  // namespace
