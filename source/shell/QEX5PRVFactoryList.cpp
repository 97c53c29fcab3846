// Keeps the linker from dropping the factory records: the SDK's PlugIn calls
// DontDeadStrip when the plug-in unloads, and gFalse is never set.
bool gFalse = false;

void DontDeadStrip() {
    if (gFalse) {
    }
}
