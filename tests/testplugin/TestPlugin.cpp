// A small plug-in that exercises the host's plug-in road end to end: factory
// records, a service provider and its responder, an add-in to the workspace
// with a persistent counter. The responder appends one line per signal to
// signals.log in the host's home folder ("SERVICE count=N"), and every
// after-save signal bumps the persistent counter.
#include <cstdio>
#include <new>
#include <string>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "IDataBase.h"
#include "IK2ServiceProvider.h"
#include "IPMStream.h"
#include "IResponder.h"
#include "ISession.h"
#include "ISignalMgr.h"
#include "InterfaceFactory.h"
#include "InterfacePtr.h"
#include "BossUtils.h"
#include "PlugIn.h"

namespace {

// The three implementation IDs and the interface ID are consecutive offsets from one prefix, so
// they stay distinct from each other as long as the offsets do.
constexpr uint32 kPrefix = 0x7A000;
constexpr ImplementationID kTestServiceProviderImpl = kPrefix + 1;
constexpr ImplementationID kTestResponderImpl = kPrefix + 2;
constexpr ImplementationID kTestCounterImpl = kPrefix + 3;
constexpr PMIID IID_ITESTCOUNTER = kPrefix + 4;

class ITestCounter : public IPMUnknown {
public:
    // Having kDefaultIID lets the responder find the counter with InterfacePtr and UseDefaultIID
    // on the workspace.
    static constexpr PMIID kDefaultIID = IID_ITESTCOUNTER;
    virtual int32 Get() const = 0;
    virtual void Bump() = 0;
};

class TestCounter : public CPMUnknown<ITestCounter> {
public:
    explicit TestCounter(IPMUnknown* boss) : CPMUnknown<ITestCounter>(boss) {}
    int32 Get() const override { return fCount; }
    // Increments first and then calls PreDirty; the responder brackets this call with a database
    // transaction.
    void Bump() override {
        ++fCount;
        PreDirty();
    }
    // The same call both reads and writes fCount, so the count is the whole persistent state;
    // CREATE_PERSIST_PMINTERFACE below registers this class as persistent.
    void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt32(fCount); }

private:
    // Stays zero until a stream read supplies a stored value.
    int32 fCount = 0;
};

class TestServiceProvider : public CServiceProvider {
public:
    explicit TestServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    void GetName(PMString* name) override { *name = PMString("Test Responder Service"); }
    ServiceID GetServiceID() override { return kBeforeSaveDocSignalResponderService; }
    bool16 IsDefaultServiceProvider() override { return kFalse; }
    InstancePerX GetInstantiationPolicy() override { return kInstancePerUse; }
    // Because this returns true, the host asks GetServiceIDs for the seven signals; GetServiceID
    // answers only one of them.
    bool16 HasMultipleIDs() const override { return kTrue; }
    // Appends to ids without clearing it, so anything the caller already put there stays.
    void GetServiceIDs(K2Vector<ServiceID>& ids) override {
        for (ServiceID id :
             {kAfterOpenDocSignalResponderService, kBeforeSaveDocSignalResponderService,
              kAfterSaveDocSignalResponderService, kBeforeSaveAsDocSignalResponderService,
              kAfterSaveAsDocSignalResponderService, kBeforeCloseDocSignalResponderService,
              kAfterCloseDocSignalResponderService}) {
            ids.push_back(id);
        }
    }
};

std::string HomeLog();

class TestResponder : public CResponder {
public:
    explicit TestResponder(IPMUnknown* boss) : CResponder(boss) {}
    // Every signal writes a log line, but only the after-save and after-save-as signals bump the
    // counter first, so after the third save the line shows count=3.
    void Respond(ISignalMgr* signalMgr) override {
        const ServiceID service = signalMgr->GetServiceID();
        InterfacePtr<IWorkspace> workspace(GetExecutionContextSession()->QueryWorkspace());
        // Null when the workspace lacks the counter add-in; then nothing is bumped and the line
        // logs count=-1.
        InterfacePtr<ITestCounter> counter(workspace, UseDefaultIID());
        if (counter && (service == kAfterSaveDocSignalResponderService ||
                        service == kAfterSaveAsDocSignalResponderService)) {
            IDataBase* db = ::GetDataBase(workspace);
            db->BeginTransaction();
            counter->Bump();
            db->EndTransaction();
        }
        InterfacePtr<IDocumentSignalData> data(signalMgr, UseDefaultIID());
        // Append mode adds one line per signal; if the file can't be opened, the method returns
        // without logging, though any bump has already happened.
        std::FILE* log = std::fopen(HomeLog().c_str(), "a");
        if (!log)
            return;
        std::fprintf(log, "0x%x count=%d document=%s\n", service.Get(),
                     counter ? counter->Get() : -1,
                     data && data->GetDocument() != UIDRef::gNull ? "yes" : "no");
        std::fclose(log);
    }
};

std::string HomeLog() {
    // PAGEHOST_HOME gives the folder; without it the log goes to the current directory.
    const char* home = std::getenv("PAGEHOST_HOME");
    return std::string(home ? home : ".") + "/signals.log";
}

}  // namespace

// Makes the factory records that DontDeadStrip references; only the counter uses the persistent
// variant, which matches its ReadWrite.
CREATE_PMINTERFACE(TestServiceProvider, kTestServiceProviderImpl)
CREATE_PMINTERFACE(TestResponder, kTestResponderImpl)
CREATE_PERSIST_PMINTERFACE(TestCounter, kTestCounterImpl)

void DontDeadStrip() {
    // The test plug-in's records are referenced from here so the linker keeps them.
    static volatile bool never = false;
    // Because never is volatile and false, the calls never run, yet the compiler can't remove
    // them.
    if (never) {
        GetkTestServiceProviderImpl_InterfaceFactory();
        GetkTestResponderImpl_InterfaceFactory();
        GetkTestCounterImpl_InterfaceFactory();
    }
}
