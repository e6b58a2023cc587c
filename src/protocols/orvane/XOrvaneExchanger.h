#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneDSPServiceListener.h"
#include "protocols/orvane/XOrvaneMessage.h"
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneServiceClients.h"

class XDeviceID;

// Where a newer-family device is reached, copied from its identity.
struct XOrvaneDeviceAddress
{
    juce::uint64 deviceID = 0;
    juce::String ip;
    int controlPort = 0;
    int updatePort = 0;
};

// Newer-family requests to one device: exchanges on the control connection with their "Ok"
// check, messages on the update connection (opened with the startup subscriptions first), and
// the single-target commands built on them.
class XOrvaneExchanger
{
public:
    XOrvaneExchanger (const XOrvaneServiceClients& clients, const XOrvaneOwnMessages& ownMessages,
                      XSharedListenerList<XOrvaneDSPServiceListener>& dspListeners);

    // False for a device that is not of the newer family.
    static bool XaddressOf (XDeviceID* device, XOrvaneDeviceAddress& address);
    // Splits the targets into messages of at most 255 segments, each with an empty value.
    static void XbuildTargetMessages (VelmarOrvaneCommandID command, const juce::Array<juce::String*>& targets,
                                      juce::Array<XOrvaneSharedBytes>& messages);
    static bool XisOkReply (int result, const juce::MemoryBlock& reply);

    // The length of the answer, -1 without a control client.
    int Xexchange (const XOrvaneDeviceAddress& address, const void* request, unsigned size, juce::MemoryBlock& reply,
                   unsigned& replySize);
    bool XsendAndGetReply (XDeviceID* device, XOrvaneMessage* request, juce::MemoryBlock& reply, unsigned& replyLength);
    // Sends a request and checks for an "Ok" answer, logging as the reads and queries do.
    bool XrequestWithOkReply (XDeviceID* device, const XOrvaneMessage& request, juce::MemoryBlock& reply, unsigned& replyLength,
                              const char* operation);
    bool XsendNoReply (XDeviceID* device, XOrvaneMessage* request);
    bool XsendUpdateAsync (XDeviceID* device, XOrvaneMessage* request);
    bool XsendUpdateMessages (const XOrvaneDeviceAddress& address, const juce::Array<XOrvaneSharedBytes>& messages);
    // Opens the update connection to a device unless it is open: the startup subscriptions
    // the DSP-service listeners give, or the keep-alive, go first.
    void XopenUpdateConnection (juce::uint64 deviceID, juce::String& ip, int updatePort);

    bool XsendSet (XDeviceID* device, const juce::String& target, const juce::String& value);
    bool XsendStringCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target, const juce::String& value);
    bool XsendBinaryCommand (XDeviceID* device, VelmarOrvaneCommandID command, const juce::String& target, const juce::uint8* data,
                             int size);

private:
    const XOrvaneServiceClients& clients;
    const XOrvaneOwnMessages& ownMessages;
    XSharedListenerList<XOrvaneDSPServiceListener>& dspListeners;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneExchanger)
};
