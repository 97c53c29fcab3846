// QEX5PRVServiceProvider: tells the host which document signals the
// plug-in's responder serves. The host creates it through its factory
// record, asks for its name and its service IDs, and from then on creates
// the responder of the same boss for each of those signals.
#pragma once

#include "IK2ServiceProvider.h"
#include "K2Vector.h"

class QEX5PRVServiceProvider : public CServiceProvider {
public:
    explicit QEX5PRVServiceProvider(IPMUnknown* boss);
    ~QEX5PRVServiceProvider() override;

    void GetName(PMString* name) override;
    // The first registered ID.
    ServiceID GetServiceID() override;
    bool16 IsDefaultServiceProvider() override;
    InstancePerX GetInstantiationPolicy() override;
    bool16 HasMultipleIDs() const override;
    // Appends every ID, in registration order, behind what `serviceIDs` holds.
    void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) override;

private:
    K2Vector<ServiceID> m_service_ids;
};
