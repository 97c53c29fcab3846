// DataBase: the host's database of bosses keyed by UID. Documents and the
// application workspace are databases. Changes take effect at once; the end
// of the outermost transaction commits what PreDirty marked, through the
// commit hook of the database's owner (the workspace writes its file).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IDataBase.h"
#include "PMString.h"
#include "core/Boss.h"

namespace pagehost {

class DataBase final : public IDataBase {
public:
    explicit DataBase(std::string name);
    ~DataBase() override;

    // Creates a boss of `cls` under a new UID (or `uid` when given); answers
    // kInvalidUID when the class is unknown.
    UID NewObject(ClassID cls, UID uid = kInvalidUID);
    Boss* GetBoss(UID uid) const;
    // Deletes the object: its UID names nothing from now on (GetClass
    // answers kInvalidClass) and is never handed out again. The boss itself
    // lives on, without its host data, until the database goes, because a
    // plug-in may still hold one of its interfaces. False for a UID that
    // names nothing.
    bool DeleteObject(UID uid);
    void SetRootUID(UID uid) { fRoot = uid; }

    IPMUnknown* Instantiate(UID uid, PMIID iid) override;
    ClassID GetClass(UID uid) const override;
    UID GetRootUID() const override { return fRoot; }

    bool16 BeginTransaction() override;
    bool16 EndTransaction() override;
    int32 GetTransactionDepth() const override { return fDepth; }
    bool16 IsModified() const override { return fModified ? kTrue : kFalse; }
    PMString GetName() const override { return PMString(fName.c_str()); }

    // Marks a boss changed; the end of the outermost transaction commits it.
    void MarkDirty(UID uid);
    // Commits changes marked outside any transaction (the host calls this
    // before it shuts down, so nothing marked is lost).
    void CommitPending();
    void SetModified(bool modified) { fModified = modified; }
    // Called at the end of an outermost transaction with the dirty UIDs.
    void SetCommitHook(std::function<void(const std::set<UID>&)> hook) {
        fCommitHook = std::move(hook);
    }

    // Destroys every boss (the plug-ins' implementations among them).
    void Clear();

    // What a command sequence keeps of the database to put it back when the
    // sequence fails: its owner (an open document) answers a function that
    // restores the state of the moment it was asked. Without a hook the
    // database cannot be put back (the workspace is changed by no command).
    using Restorer = std::function<void()>;
    void SetSnapshotHook(std::function<Restorer()> hook) { fSnapshotHook = std::move(hook); }
    // A restorer of the present state; empty without a hook.
    Restorer Snapshot() const { return fSnapshotHook ? fSnapshotHook() : Restorer(); }
    // Whether `db` is a database of the host that still lives (selections
    // and sequences name databases that may close under them).
    static bool IsAlive(const IDataBase* db);

private:
    std::string fName;
    // Indexed by UID: UIDs are handed out densely from 1, and lookups sit on
    // every query of a layout walk.
    std::vector<std::unique_ptr<Boss>> fObjects;
    // Deleted bosses, kept for the references plug-ins may hold.
    std::vector<std::unique_ptr<Boss>> fDeleted;
    std::set<UID> fDeletedUIDs;
    UID fRoot = kInvalidUID;
    uint32 fNextUID = 1;
    int32 fDepth = 0;
    bool fModified = false;
    std::set<UID> fDirty;
    std::function<void(const std::set<UID>&)> fCommitHook;
    std::function<Restorer()> fSnapshotHook;
};

}  // namespace pagehost
