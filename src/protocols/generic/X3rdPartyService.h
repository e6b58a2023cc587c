#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/generic/X3rdPartyDSPServiceListener.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/shared/XServiceClients.h"
#include "network/XTCPClient.h"
#include <atomic>
#include <memory>

class XDSP3rdPartyParameterID;

// Carries the commands of 3rd-party parameters: one fixed command per read or write, over TCP
// (reads and writes) or UDP (writes), with the reply of a read checked against the
// parameter's pattern; and the tests of a parameter, whose command and reply bytes are kept in
// the parameter for display. All traffic runs on the callers' threads; the service's own
// thread only sleeps.
class X3rdPartyService : public juce::Thread
{
public:
    X3rdPartyService();
    ~X3rdPartyService() override;

    static X3rdPartyService C_Singleton;

    // New TCP and UDP clients in place of the old ones; always true.
    bool XstartClient();
    // Stops and drops both clients; commands fail until XstartClient.
    void XremoveClients();
    // A stop wakes the loop at once.
    void XsetStopFlag (bool shouldStop)
    {
        stopFlag = shouldStop;
        if (shouldStop)
            notify();
    }

    // Listeners told of the reply of every successful read (null and duplicates ignored),
    // called on the reading thread, last added first.
    void XaddDSPServiceListener (X3rdPartyDSPServiceListener* listener);
    void XremoveDSPServiceListener (X3rdPartyDSPServiceListener* listener);
    int XgetNumDSPServiceListeners() const;

    void run() override;

    bool XtestTCPConnection (XDSP3rdPartyParameterID* parameterID);
    bool XsendDSPReadCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int& value);
    bool XsendDSPWriteCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int unused);
    bool XsendDSPTestReadCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int& value);
    bool XsendDSPTestWriteCommand (XDSP3rdPartyParameterID* parameterID, juce::MemoryBlock& command, int unused);

private:
    // Sends the command and reads the reply into the block (resized to what arrived); false
    // on a failed exchange.
    static bool xtcpSendCommandAndGetReply (XTCPClient& client, XDSP3rdPartyParameterID& parameterID, juce::MemoryBlock& command,
                                            juce::MemoryBlock& reply, bool closeAfterUse);
    static bool xudpSendCommand (XUDPClient& client, XDSP3rdPartyParameterID& parameterID, juce::MemoryBlock& command);
    // The reply block of a read: as long as the reply pattern in bytes.
    static juce::MemoryBlock xmakeReplyBuffer (const XDSP3rdPartyParameterID& parameterID);

    std::atomic<bool> stopFlag { false };
    XServiceClients<XTCPClient> clients;
    XSharedListenerList<X3rdPartyDSPServiceListener> listeners;

    JUCE_DECLARE_NON_COPYABLE (X3rdPartyService)
};
