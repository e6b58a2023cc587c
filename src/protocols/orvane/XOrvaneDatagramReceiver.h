#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneAnnouncedPorts.h"
#include "protocols/orvane/XOrvaneControlCommandListener.h"
#include "protocols/orvane/XOrvaneDatagramSender.h"
#include "protocols/orvane/XOrvaneDeviceMessages.h"
#include "protocols/orvane/XOrvaneDeviceReset.h"
#include "protocols/orvane/XOrvaneDeviceServiceListener.h"
#include "protocols/shared/XHeardAddresses.h"
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneProjectGroup.h"
#include "protocols/orvane/XOrvaneServiceClients.h"
#include <atomic>

// Datagrams on the runtime's newer-family UDP server: heartbeats of devices (with the device
// information asked of a device heard anew), UDP tests, resets and network set-ups addressed
// to the runtime.
class XOrvaneDatagramReceiver
{
public:
    // What the service decides at its start: whether heard devices get a control connection
    // and whether heartbeats pass only from listed devices.
    struct Switches
    {
        std::atomic<bool> openConnectionsToHeardDevices { false };
        std::atomic<bool> deviceFilterOn { false };
    };

    XOrvaneDatagramReceiver (const Switches& switches, const XOrvaneOwnMessages& ownMessages, const XOrvaneServiceClients& clients,
                             XOrvaneDatagramSender& sender, XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners,
                             XSharedListenerList<XOrvaneControlCommandListener>& controlListeners, XOrvaneDeviceMessages& deviceMessages,
                             XOrvaneAnnouncedPorts& announcedPorts, XHeardAddresses& heardAddresses,
                             XOrvaneProjectGroup& projectGroup, XOrvaneDeviceReset& reset);

    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size);

private:
    void xhandleHeartBeat (juce::MemoryBlock& message, unsigned size);
    void xhandleUdpRun (juce::MemoryBlock& message, unsigned size);
    void xhandleUdpReset (juce::MemoryBlock& message, unsigned size);
    void xhandleUdpEthernet (juce::MemoryBlock& message, unsigned size);

    const Switches& switches;
    const XOrvaneOwnMessages& ownMessages;
    const XOrvaneServiceClients& clients;
    XOrvaneDatagramSender& sender;
    XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners;
    XSharedListenerList<XOrvaneControlCommandListener>& controlListeners;
    XOrvaneDeviceMessages& deviceMessages;
    XOrvaneAnnouncedPorts& announcedPorts;
    XHeardAddresses& heardAddresses;
    XOrvaneProjectGroup& projectGroup;
    XOrvaneDeviceReset& reset;

    // Devices whose heartbeats pass while the filter is on; none are listed.
    juce::CriticalSection filterLock;
    juce::Array<juce::uint64> deviceFilterList;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDatagramReceiver)
};
