/*
 * Declares the command set for one newer-family device. Each call takes a device pointer, which
 * the exchanger resolves to an address. Commands go over the device's connections through the
 * exchanger, and network set-up and reset can also go as UDP broadcasts through the datagram
 * sender. Information replies are passed to the device messages, and disconnection asks the DSP
 * listeners which subscriptions to undo.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneDSPServiceListener.h"
#include "protocols/orvane/XOrvaneDatagramSender.h"
#include "protocols/orvane/XOrvaneDeviceMessages.h"
#include "protocols/orvane/XOrvaneExchanger.h"
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneServiceClients.h"

class XDeviceID;

// Sampling rate value as the caller passes it; the service sends the number.
typedef int VelmarDSPSamplingRate;

// Newer-family commands to one device: its information, presets, configuration record,
// network set-up, reset, firmware start, and letting its connections go.
class XOrvaneDeviceCommands
{
public:
    XOrvaneDeviceCommands (XOrvaneExchanger& exchanger, const XOrvaneOwnMessages& ownMessages, XOrvaneDatagramSender& sender,
                           XOrvaneDeviceMessages& deviceMessages, const XOrvaneServiceClients& clients,
                           XSharedListenerList<XOrvaneDSPServiceListener>& dspListeners);

    // Returns true once a reply parses, even if the answer is then ignored or refused.
    bool XsendDeviceInfoRequest (XDeviceID* device);
    bool XsendDevicePresetRecall (XDeviceID* device, unsigned preset);
    bool XsendDevicePowerOnPresetRequest (XDeviceID* device, juce::uint16 preset);
    // Presets are removed in list order, several per message, each message waiting for its reply.
    bool XremoveDevicePreset (XDeviceID* device, juce::Array<juce::uint16>& presets);
    bool XsendDeviceSamplingRateSetRequest (XDeviceID* device, VelmarDSPSamplingRate rate);
    bool XsetDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash, unsigned netlistSize,
                               juce::String& schematicHash, unsigned schematicSize);
    // Tries a binary upload first, then a UDP set-ethernet broadcast built from ip, gateway, mask,
    // dhcp and DNS.
    bool XsendDeviceEthernetSetupRequest (XDeviceID* device, const juce::uint8* ip, const juce::uint8* gateway,
                                          const juce::uint8* subnetMask, juce::uint8 dhcp, const juce::uint8* dnsIP,
                                          const juce::uint8* dante1IP, const juce::uint8* dante1Gateway,
                                          const juce::uint8* dante1Subnet, juce::uint8 dante1Dhcp,
                                          const juce::uint8* dante2IP, const juce::uint8* dante2Gateway,
                                          const juce::uint8* dante2Subnet, juce::uint8 dante2Dhcp);
    // byUDP is used only when the TCP attempt is not asked for or fails.
    bool XsendDeviceRemoteResetRequest (XDeviceID* device, bool byTCP, bool byUDP);
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device);
    // Releases the control and/or update connection; the update connection first unsubscribes
    // the startup subscriptions.
    bool XdisconnectRemoteDevice (XDeviceID* device, bool releaseControl, bool releaseUpdate);

private:
    XOrvaneExchanger& exchanger;
    const XOrvaneOwnMessages& ownMessages;
    XOrvaneDatagramSender& sender;
    XOrvaneDeviceMessages& deviceMessages;
    const XOrvaneServiceClients& clients;
    XSharedListenerList<XOrvaneDSPServiceListener>& dspListeners;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceCommands)
};
