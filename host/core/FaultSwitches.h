// Fault switches: named failures that tests turn on to make host calls fail
// on purpose. Nothing in `pagehost` turns them on. A switch has an integer
// value (for "fails at page N" and the like); 0 means off.
#pragma once

#include <atomic>
#include <map>
#include <string>

namespace pagehost {

class FaultSwitches {
public:
    static FaultSwitches& Instance();

    void Set(const std::string& name, long value = 1);
    void Clear(const std::string& name);
    void ClearAll();

    // Whether any switch is on; lets hot paths skip building a switch's name.
    bool AnyOn() const { return fAny.load(std::memory_order_relaxed); }
    // Cheap when no switch is on at all.
    bool IsOn(const std::string& name) const { return fAny.load() && Value(name) != 0; }
    long Value(const std::string& name) const;

private:
    std::atomic<bool> fAny{false};
    std::map<std::string, long> fValues;
};

// Switch names shared by the host's rooms.
namespace faults {
inline constexpr const char* kTransactionBeginFails = "transaction-begin-fails";
// A layout query (the hierarchy's child count) throws, standing in for any
// host call that fails with an exception in the middle of a plug-in's work.
inline constexpr const char* kHostCallThrows = "host-call-throws";
// The process ends between writing a file's new copy and renaming it.
inline constexpr const char* kDieBeforeRename = "die-before-rename";
// A file copied into a new one goes through read and write, as where the
// kernel cannot copy between the two files.
inline constexpr const char* kNoKernelCopy = "no-kernel-copy";
// A file copied into a new one is found not as noted once copied, as when
// another save renames its new file over the source's name meanwhile.
inline constexpr const char* kCopiedSourceChanges = "copied-source-changes";
// "missing-interface:0x2c04" hides that interface from every boss;
// "missing-interface:0x2c04@17" only from the boss of UID 17 (in any
// database). The base interface 0x101 can be hidden too.
inline constexpr const char* kMissingInterfacePrefix = "missing-interface:";
// Snapshots: value N makes the host's allocator refuse the N-th snapshot made
// after the switch is set (page N of a run over a document's pages), so
// `new SnapshotUtils(...)` yields null; the switch counts down as snapshots
// are made and the ones after the refused one succeed.
inline constexpr const char* kSnapshotFailsAtPage = "snapshot-fails-at-page";
// Every JPEG export of a snapshot fails with an error code, writing nothing.
inline constexpr const char* kJpegExportFails = "jpeg-export-fails";
// Value N: every JPEG export needs N bytes (the JPEG is padded with comment
// segments up to N bytes, and stays a valid JPEG).
inline constexpr const char* kJpegExportNeedsBytes = "jpeg-export-needs-bytes";
// Export: the host's own PDF export provider is not registered.
inline constexpr const char* kNoExportProvider = "no-export-provider";
// Export: a provider that refuses every format stands first in the registry.
inline constexpr const char* kExportProviderRefuses = "export-provider-refuses";
// Export: a provider that throws stands first in the registry (after the
// refusing one): value 1 throws while exporting, value 2 while it is asked
// about the format.
inline constexpr const char* kExportProviderThrows = "export-provider-throws";
// "command-create-fails:0x2507": CmdUtils::CreateCommand yields null for that
// class. (A command without its data: kMissingInterfacePrefix.)
inline constexpr const char* kCommandCreateFailsPrefix = "command-create-fails:";
// "command-fails:0x214": processing a command of that class answers
// kFailure and changes nothing.
inline constexpr const char* kCommandFailsPrefix = "command-fails:";
// "tool-refuses:0x1d010": the tool of that class will not become current.
inline constexpr const char* kToolRefusesPrefix = "tool-refuses:";
// "story-locked:N": the N-th story of every document (from 0) answers both
// lock tests with kTrue, and commands that would change its text or its
// thread are refused.
inline constexpr const char* kStoryLockedPrefix = "story-locked:";
// FileUtils::SysFileToPMString answers an empty path text.
inline constexpr const char* kFilePathTextEmpty = "file-path-text-empty";
}  // namespace faults

}  // namespace pagehost
