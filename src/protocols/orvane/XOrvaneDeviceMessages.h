#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneAnnouncedPorts.h"
#include "protocols/orvane/XOrvaneDeviceServiceListener.h"
#include "protocols/orvane/XOrvaneExchanger.h"
#include "protocols/shared/XHeardAddresses.h"
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneValueReports.h"
#include <set>
#include <utility>

// What devices send the runtime on its client connections: value updates, keep-alives that
// announce an update port, and device information answers. A device heard of gets its update
// connection.
//
// A device information answer changes nothing when it contradicts itself ("/Int/SrcMac" and
// "/Sys/Mac" name different devices), the request it answers (another device or address than
// the one asked) or where the device is still heard (its heartbeats name another address).
class XOrvaneDeviceMessages
{
public:
    XOrvaneDeviceMessages (const XOrvaneOwnMessages& ownMessages, XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners,
                           XOrvaneExchanger& exchanger, const XOrvaneValueReports& values, XOrvaneAnnouncedPorts& announcedPorts,
                           const XHeardAddresses& heardAddresses);

    // fromControl: the message came on the control connection.
    void XhandleMessage (juce::uint64 deviceID, juce::String& ip, juce::MemoryBlock& message, unsigned size, bool fromControl);

    // What became of a device information answer.
    enum class XInfoOutcome
    {
        reported,       // handed to the listeners, the update connection opened
        incomplete,     // not addressed to the runtime, or without device, ports or address
        contradicted,   // refused with a log line: its identity contradicts itself or what is known
        portsRefused    // a port no connection can go to: the device is ignored
    };
    // askedAt: the device and address the request went to (null: not known).
    XInfoOutcome XhandleDeviceInfoReply (XOrvaneMessage& reply, const XOrvaneDeviceAddress* askedAt = nullptr);
    // A device about to be asked for its information on a new control connection: until its
    // answer is taken (reported, or incomplete but not refused), the keep-alives there open no
    // update connection; a refused answer leaves it so.
    void XawaitInformation (juce::uint64 deviceID, const juce::String& ip);

    // Device and address pairs awaiting a reported answer, at most.
    static constexpr size_t C_maxAwaiting = 4096;

private:
    const XOrvaneOwnMessages& ownMessages;
    XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners;
    XOrvaneExchanger& exchanger;
    const XOrvaneValueReports& values;
    XOrvaneAnnouncedPorts& announcedPorts;
    const XHeardAddresses& heardAddresses;

    // Whether the answer agrees with itself, the request and where the device is heard, and
    // announces valid ports; logs what it refuses.
    XInfoOutcome xcheckAnswer (juce::uint64 deviceID, juce::uint64 sourceID, juce::uint64 macID, juce::int64 controlPort,
                               juce::int64 updatePort, const juce::String& ip, const XOrvaneDeviceAddress* askedAt);
    bool xisAwaiting (juce::uint64 deviceID, const juce::String& ip) const;
    void xsetAwaiting (juce::uint64 deviceID, const juce::String& ip, bool awaiting);
    mutable juce::CriticalSection awaitingLock;
    std::set<std::pair<juce::uint64, juce::String>> awaiting;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceMessages)
};
