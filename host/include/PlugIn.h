// The SDK's plug-in object, linked into every plug-in: it hands the library's
// factory records to the host and, when the plug-in unloads, calls the
// plug-in's DontDeadStrip so that the linker keeps every record.
#pragma once

#include "IPlugIn.h"

// Defined by every plug-in.
void DontDeadStrip();

class PlugIn : public IPlugIn {
public:
    PlugIn() = default;
    ~PlugIn() override;

    void SetPluginID(PluginID id) override { fPluginID = id; }
    PluginID GetPluginID() const override { return fPluginID; }
    void SetBundleRef(void* bundle) override { fBundle = bundle; }
    void* GetBundleRef() const override { return fBundle; }
    bool16 LoadFactories(IFactoryRegistrar* registrar) override;

private:
    PluginID fPluginID = kInvalidPlugin;
    void* fBundle = nullptr;
};

// The library's single PlugIn object.
PlugIn* GetPlugInObject();
