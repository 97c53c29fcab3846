/*
 * Reads and writes the workspace file. Load parses the header and entries into fEntries, then
 * streams each entry into the matching persistent implementation on the workspace's root boss.
 * Save refreshes fEntries from that boss, serializes the whole map and writes it atomically.
 * fEntries lives from Load to Save, which is how entries with no loaded implementation are written
 * back unchanged. Write failures pass through Fault, which either holds them for TakeHeldFault or
 * reports each distinct text once.
 */
#include "core/WorkspaceStore.h"

#include <utility>

#include "InterfacePtr.h"
#include "StreamUtil.h"
#include "core/DataBase.h"
#include "core/Diagnostics.h"
#include "core/HostError.h"
#include "core/AtomicFile.h"
#include "core/RegularFile.h"

namespace pagehost {

namespace {

constexpr char kMagic[4] = {'P', 'H', 'W', 'S'};
constexpr uint32 kVersion = 1;

// Reads four bytes, most significant first, so 00 00 00 01 is 1. On short data it clears ok,
// leaves pos unchanged and answers 0; it never sets ok back to true.
uint32 ReadU32(const std::string& bytes, size_t& pos, bool& ok) {
    if (pos + 4 > bytes.size()) {
        ok = false;
        return 0;
    }
    const auto at = [&](size_t i) { return uint32{static_cast<uchar>(bytes[pos + i])}; };
    uint32 value = (at(0) << 24) | (at(1) << 16) | (at(2) << 8) | at(3);
    pos += 4;
    return value;
}

// Writes most significant first, mirroring ReadU32: 1 becomes 00 00 00 01.
void WriteU32(std::vector<uchar>& out, uint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uchar>(value >> shift));
}

}  // namespace

void WorkspaceStore::Load(DataBase& workspace) {
    // Cleared first, so entries from an earlier Load never survive a missing or unreadable file.
    fEntries.clear();
    std::string bytes;
    try {
        bytes = ReadRegularFile(fFile);
    } catch (const FileReadError& e) {
        // No file is a fresh workspace; so is one that cannot be read, which
        // the user is told of.
        if (e.What() != FileReadError::Fault::kNoFile)
            Diagnostics::Instance().Report(std::string(e.what()) +
                                           "; starting with a fresh workspace");
        return;
    }
    const std::string name = fFile.string();

    std::string fault;
    size_t pos = 0;
    bool ok = bytes.size() >= 4 && std::equal(kMagic, kMagic + 4, bytes.begin());
    // pos moves past the magic even on a bad header; every later read is skipped once ok is false.
    pos = 4;
    if (!ok)
        fault = "not a workspace file";
    // Each `ok ?` makes a step run only if every earlier step succeeded, so the first fault found
    // is the one kept.
    const uint32 version = ok ? ReadU32(bytes, pos, ok) : 0;
    if (ok && version != kVersion) {
        ok = false;
        fault = "unknown version " + std::to_string(version);
    }
    const uint32 count = ok ? ReadU32(bytes, pos, ok) : 0;
    for (uint32 i = 0; ok && i < count; ++i) {
        const uint32 impl = ReadU32(bytes, pos, ok);
        const uint32 length = ReadU32(bytes, pos, ok);
        // A cut-short ID or length ends the loop; the fault is named "the file ends early" below.
        if (!ok)
            break;
        // Comparing length with the bytes that remain, instead of computing pos + length, cannot
        // overflow.
        if (length > bytes.size() - pos) {
            ok = false;
            fault = "entry " + std::to_string(i) + " runs past the end of the file";
            break;
        }
        // If an implementation ID appears twice, the later entry replaces the earlier one.
        fEntries[ImplementationID(impl)].assign(bytes.begin() + static_cast<long>(pos),
                                                bytes.begin() + static_cast<long>(pos + length));
        pos += length;
    }
    if (!ok && fault.empty())
        fault = "the file ends early";

    // Entries read before a fault are still applied, which is how whatever could be read is kept.
    Boss* root = workspace.GetBoss(workspace.GetRootUID());
    for (auto& [impl, data] : fEntries) {
        IPMUnknown* object = root ? root->GetImplementation(impl) : nullptr;
        const ImplementationEntry* entry = ObjectModel::Instance().FindImplementation(impl);
        // An entry with no constructed object, no known implementation or no persistence is left
        // in fEntries as it was, so Save writes it back.
        if (!object || !entry || !entry->factory->IsPersistent())
            continue;
        InterfacePtr<IPMStream> stream(StreamUtil::CreatePointerStreamRead(
            reinterpret_cast<const char*>(data.data()), static_cast<uint32>(data.size())));
        entry->factory->GetReadWriteFunc()(object, stream, impl);
        // Only the first fault is kept, so a damaged file is reported in one message.
        if (stream->GetStreamState() != kStreamStateGood && fault.empty()) {
            fault = "the data of implementation " + HexID(impl.Get()) + " is cut short or damaged";
        }
    }
    if (!fault.empty()) {
        Diagnostics::Instance().Report(name + " is damaged (" + fault +
                                       "); keeping what could be read");
    }
}

void WorkspaceStore::Save(DataBase& workspace) {
    Boss* root = workspace.GetBoss(workspace.GetRootUID());
    if (root) {
        // Only implementations on the root boss replace their entries; every other entry keeps its
        // loaded bytes.
        for (ImplementationID impl : root->ImplementationIDs()) {
            const ImplementationEntry* entry = ObjectModel::Instance().FindImplementation(impl);
            if (!entry || !entry->factory->IsPersistent())
                continue;
            IPMUnknown* object = root->GetImplementation(impl);
            if (!object)
                continue;
            std::vector<uchar> data;
            InterfacePtr<IPMStream> stream(StreamUtil::CreateVectorStreamWrite(&data));
            entry->factory->GetReadWriteFunc()(object, stream, impl);
            fEntries[impl] = std::move(data);
        }
    }
    // Written in the same order that Load reads: magic, version, count, then ID, length and bytes
    // for each entry.
    std::vector<uchar> out(kMagic, kMagic + 4);
    WriteU32(out, kVersion);
    WriteU32(out, static_cast<uint32>(fEntries.size()));
    for (const auto& [impl, data] : fEntries) {
        WriteU32(out, impl.Get());
        WriteU32(out, static_cast<uint32>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    try {
        WriteFileAtomically(
            fFile, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
        // A success forgets both the held fault and the reported one, so the same failure later is
        // reported again.
        fHeld.clear();
        fReported.clear();
    } catch (const std::exception& e) {
        // fEntries already holds the new data even though the file keeps its old state.
        Fault(e.what());
    }
}

void WorkspaceStore::Fault(const std::string& text) {
    // While holding, each new fault replaces the one held before, so only the latest is kept.
    if (fHolding) {
        fHeld = text;
        return;
    }
    // A plug-in may store its preferences in several transactions; the user
    // hears of a full disk once, not at each.
    if (text == fReported)
        return;
    fReported = text;
    Diagnostics::Instance().Report(text + "; the workspace keeps its last saved state");
}

std::string WorkspaceStore::TakeHeldFault() {
    fHolding = false;
    // Marking the held fault as reported keeps the same fault from the next write from being
    // announced again.
    if (!fHeld.empty())
        fReported = fHeld;
    return std::exchange(fHeld, std::string());
}

}  // namespace pagehost
