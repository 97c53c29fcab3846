/*
 * Builds the fixed list of document-signal service IDs in the constructor and hands it to the
 * host. Every later query reads that list, which nothing changes after construction.
 */
#include "shell/QEX5PRVServiceProvider.h"

#include <new>

#include "HostIDs.h"
#include "InterfaceFactory.h"
#include "shell/QEX5PRVID.h"

QEX5PRVServiceProvider::QEX5PRVServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {
    // After-open installs the shortcut; the three after-save signals build
    // the description; the rest only pass the responder's guard.
    m_service_ids.clear();
    // The order matters: the first entry is the one GetServiceID reports.
    m_service_ids.push_back(kAfterOpenDocSignalResponderService);        // 0xE0F
    m_service_ids.push_back(kAfterSaveDocSignalResponderService);        // 0xE10
    m_service_ids.push_back(kAfterSaveACopyDocSignalResponderService);   // 0xE14
    m_service_ids.push_back(kAfterSaveAsDocSignalResponderService);      // 0xE12
    m_service_ids.push_back(kBeforeSaveDocSignalResponderService);       // 0xE11
    m_service_ids.push_back(kBeforeSaveAsDocSignalResponderService);     // 0xE13
    m_service_ids.push_back(kBeforeSaveACopyDocSignalResponderService);  // 0xE16
    m_service_ids.push_back(kBeforeCloseDocSignalResponderService);      // 0xE19
    m_service_ids.push_back(kAfterCloseDocSignalResponderService);       // 0xE1A
}

QEX5PRVServiceProvider::~QEX5PRVServiceProvider() = default;

void QEX5PRVServiceProvider::GetName(PMString* name) {
    if (name)
        *name = PMString("DivIzuzo Responder Service");
}

ServiceID QEX5PRVServiceProvider::GetServiceID() {
    // Indexing is in range because the constructor always pushes nine IDs.
    return m_service_ids[0];
}

bool16 QEX5PRVServiceProvider::IsDefaultServiceProvider() {
    return kFalse;
}

IK2ServiceProvider::InstancePerX QEX5PRVServiceProvider::GetInstantiationPolicy() {
    // The host makes a new provider for each use instead of sharing one.
    return kInstancePerUse;
}

bool16 QEX5PRVServiceProvider::HasMultipleIDs() const {
    return kTrue;
}

void QEX5PRVServiceProvider::GetServiceIDs(K2Vector<ServiceID>& serviceIDs) {
    // Existing contents of serviceIDs are kept, so calling it twice on one vector duplicates the
    // IDs.
    for (ServiceID id : m_service_ids)
        serviceIDs.push_back(id);
}

// ---- Factory record -----------------------------------------------------------

CREATE_PMINTERFACE(QEX5PRVServiceProvider, kQEX5PRVServiceProviderImpl)
