// The process-wide protocol services, defined in one place so that they are built in this
// order at program start and destroyed in the reverse order; building one starts nothing.
#include "protocols/XKalimbreService.h"
#include "protocols/XOrvaneService.h"
#include "protocols/XOrvane3rdPartyControlService.h"

XKalimbreService XKalimbreService::C_Singleton;

XOrvaneService XOrvaneService::C_Singleton;
const juce::String XOrvaneService::C_broadcastAddress ("255.255.255.255");

XOrvane3rdPartyControlService XOrvane3rdPartyControlService::C_Singleton;
const juce::String XOrvane3rdPartyControlService::C_broadcastAddress ("255.255.255.255");
