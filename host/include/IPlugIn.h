// What the host requires of a plug-in's entry point. `GetPlugIn` (exported,
// C linkage) answers the plug-in's single static object.
#pragma once

#include "IDType.h"
#include "PMTypes.h"

class InterfaceFactory;

// The host side of LoadFactories: takes every record with the plug-in's ID.
class IFactoryRegistrar {
public:
    virtual ~IFactoryRegistrar() = default;
    virtual void RegisterInterfaceFactory(const InterfaceFactory* record, PluginID plugin) = 0;
};

class IPlugIn {
public:
    virtual ~IPlugIn() = default;
    virtual void SetPluginID(PluginID id) = 0;
    virtual PluginID GetPluginID() const = 0;
    virtual void SetBundleRef(void* bundle) = 0;
    virtual void* GetBundleRef() const = 0;
    virtual bool16 LoadFactories(IFactoryRegistrar* registrar) = 0;
};

using GetPlugInFunc = IPlugIn* (*)();
extern "C" PAGEHOST_EXPORT IPlugIn* GetPlugIn();
