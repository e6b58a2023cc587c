// The process-wide protocol services, defined in one place so that they are built in this
// order at program start (each after the constants it copies) and destroyed in the reverse
// order; building one starts nothing.
#include "protocols/generic/X3rdPartyService.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XIP232Service.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "protocols/orvane/XOrvaneService.h"
#include "protocols/orvane/XOrvane3rdPartyControlService.h"

X3rdPartyService X3rdPartyService::C_Singleton;

XGenericDSPService XGenericDSPService::C_Singleton;

const juce::String XIP232Service::C_broadcastIP ("255.255.255.255");
XIP232Service XIP232Service::C_Singleton;

XKalimbreService XKalimbreService::C_Singleton;

XOrvaneService XOrvaneService::C_Singleton;
const juce::String XOrvaneDatagramSender::C_broadcastAddress ("255.255.255.255");

XOrvane3rdPartyControlService XOrvane3rdPartyControlService::C_Singleton;
const juce::String XOrvane3rdPartyControlService::C_broadcastAddress ("255.255.255.255");
