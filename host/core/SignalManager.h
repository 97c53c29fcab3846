// Delivers document signals: for each provider of the service, a new boss
// (instantiation policy 0: one responder per delivered signal) whose
// responder gets the signal manager. A responder's exception is reported by
// the host and never ends the host.
#pragma once

#include "IDType.h"
#include "PMString.h"
#include "UIDRef.h"

namespace pagehost {

class ServiceRegistry;

// Answers the number of responders that ran.
int DeliverDocumentSignal(const ServiceRegistry& registry, ServiceID service,
                          const UIDRef& document, const PMString& filePath);

}  // namespace pagehost
