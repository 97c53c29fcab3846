// The responder's statics, built when the library loads.
#include "export/QEX5PRVResponder.h"

_SnpRunnerInspectLayoutModel QEX5PRVResponder::instance_SnpRunnerInspectLayoutModel;
std::map<uint32, std::string> QEX5PRVResponder::m_mapDocsMeta;
std::wstring QEX5PRVResponder::m_strClosingDoc;
PMString QEX5PRVResponder::m_strClosingNameW;
uint32 QEX5PRVResponder::m_strClosingHandle = 0;

// Kept for scripts that log their work; it writes nothing.
void scriptToLogFile(std::string) {}
