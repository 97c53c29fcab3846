// A stand-in service provider for one service, instantiated per use, for the
// test plug-ins that tests register in process.
#pragma once

#include <string>
#include <utility>

#include "IK2ServiceProvider.h"

namespace pagelume::test {

class StandInProvider : public CServiceProvider {
public:
    StandInProvider(IPMUnknown* boss, std::string name, ServiceID service)
        : CServiceProvider(boss), fName(std::move(name)), fService(service) {}
    void GetName(PMString* name) override { *name = PMString(fName.c_str()); }
    ServiceID GetServiceID() override { return fService; }
    bool16 IsDefaultServiceProvider() override { return kFalse; }
    InstancePerX GetInstantiationPolicy() override { return kInstancePerUse; }
    bool16 HasMultipleIDs() const override { return kFalse; }
    void GetServiceIDs(K2Vector<ServiceID>& ids) override { ids.push_back(fService); }

private:
    std::string fName;
    ServiceID fService;
};

}  // namespace pagelume::test
