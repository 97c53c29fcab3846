/*
 * Registers each interface factory in InterfaceFactory's linked list under fPluginID, and hands
 * the host one function-local static PlugIn through the C entry point.
 */
#include "PlugIn.h"

#include "InterfaceFactory.h"

PlugIn::~PlugIn() {
    DontDeadStrip();
}

bool16 PlugIn::LoadFactories(IFactoryRegistrar* registrar) {
    if (!registrar) {
        // A null registrar registers nothing and reports failure.
        return kFalse;
    }
    for (const InterfaceFactory* record = InterfaceFactory::GetFirst(); record;
         record = record->GetNext()) {
        registrar->RegisterInterfaceFactory(record, fPluginID);
    }
    return kTrue;
}

PlugIn* GetPlugInObject() {
    static PlugIn gPlugIn;
    return &gPlugIn;
}

extern "C" IPlugIn* GetPlugIn() {
    return GetPlugInObject();
}
