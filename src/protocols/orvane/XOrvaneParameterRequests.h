/*
 * Holds only references to the settings, exchanger, value reports, own messages and datagram
 * sender given to the constructor, so each of them must outlive the object; no state is kept
 * between calls.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/orvane/XOrvaneDatagramSender.h"
#include "protocols/orvane/XOrvaneExchanger.h"
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneServiceSettings.h"
#include "protocols/orvane/XOrvaneValueReports.h"

class XDeviceID;
class XDSPParameterID;

// Newer-family parameter access: single and batched reads and writes (the values read go to
// the DSP-service listeners), subscriptions on the update connection, and the UDP tests.
class XOrvaneParameterRequests
{
public:
    XOrvaneParameterRequests (const XOrvaneServiceSettings& settings, XOrvaneExchanger& exchanger, const XOrvaneValueReports& values,
                              const XOrvaneOwnMessages& ownMessages, XOrvaneDatagramSender& sender);

    bool XsendDSPWrite (XDeviceID* device, juce::String& target, int value);
    // targetHash must be what XOrvaneMessage::XcomputeTargetHash gives for the target expected in
    // the reply; value may be null.
    bool XsendDSPRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, int* value);
    bool XsendCTLRead (XDeviceID* device, juce::String& target, juce::int64 targetHash, juce::String& value);
    // Both return true for an empty list; the values read go to the value reports, not back to the
    // caller.
    bool XsendDeviceDSPMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters);
    bool XsendDeviceCTLMultipleRead (XDeviceID* device, juce::Array<XDSPParameterID*>& parameters);
    // These build text only and send nothing; the device argument is not used.
    void XobtainDSPWriteCommandString (XDeviceID* device, juce::String& target, int value, juce::String& text);
    void XobtainDSPReadCommandString (XDeviceID* device, juce::String& target, juce::String& text);
    // A null device or an empty target list is refused with false.
    bool XsendDSPSubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets);
    bool XsendDSPUnsubscriptionMessage (XDeviceID* device, juce::Array<juce::String*>& targets);
    bool XperformUdpTest (XDeviceID* device);
    bool XperformUdpTestOnInterface (XDeviceID* device, juce::String& interfaceAddress);

private:
    const XOrvaneServiceSettings& settings;
    XOrvaneExchanger& exchanger;
    const XOrvaneValueReports& values;
    const XOrvaneOwnMessages& ownMessages;
    XOrvaneDatagramSender& sender;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneParameterRequests)
};
