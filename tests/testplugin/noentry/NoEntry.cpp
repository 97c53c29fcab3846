// A library that is not a plug-in: it has no GetPlugIn entry point.
extern "C" int PagelumeNotAPlugIn() {
    return 0;
}
