// Where the Pagelume plug-in keeps the description of a saved document: the
// plug-in's own XMP namespace, and text properties "lumaInfo1",
// "lumaInfo2", … that, joined in number order up to the first missing one,
// give the description's UTF-8 text. The host tool reads it; it does not
// depend on the plug-in, so it keeps its own copy of these names (a test
// proves the two agree).
#pragma once

namespace pagehost::app {

inline constexpr const char* kLumaInfoNamespaceURI = "http://ns.pagelume.invalid/lumaInfo/1.0/";
inline constexpr const char* kLumaInfoPropertyPrefix = "lumaInfo";

}  // namespace pagehost::app
