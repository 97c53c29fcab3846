// The accessors of the plug-in's six factory records, each defined beside its
// class, and the switch that DontDeadStrip (declared by PlugIn.h) tests to
// keep them linked.
#pragma once

#include "InterfaceFactory.h"
#include "PlugIn.h"  // DontDeadStrip

const InterfaceFactory* GetkQEX5PRVActionComponentImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVDialogControllerImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVDialogObserverImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVResponderImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVServiceProviderImpl_InterfaceFactory();
const InterfaceFactory* GetkQEX5PRVPreferencesImpl_InterfaceFactory();

// Never set, so DontDeadStrip references the accessors without running them.
extern bool gFalse;
