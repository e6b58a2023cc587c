#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "network/XServerListener.h"
#include "ids/XUnique32BitID.h"
#include "protocols/orvane/XOrvane3rdPartyControlListener.h"
#include <atomic>

// Server side for 3rd-party controllers speaking the newer family's text protocol: gives each
// connection an ID and hands its messages to the listeners, which write the replies. It works
// once a TCP server with the 3rd-party control reader has it as server listener.
class XOrvane3rdPartyControlService : public juce::Thread, public XServerListener
{
public:
    XOrvane3rdPartyControlService();
    ~XOrvane3rdPartyControlService() override;

    static XOrvane3rdPartyControlService C_Singleton;
    static const juce::String C_broadcastAddress;
    static constexpr unsigned C_replyBufferSize = 1024;

    void run() override;
    void XstopService() { stopFlag = true; notify(); }

    void XaddListener (XOrvane3rdPartyControlListener* listener);
    void XremoveListener (XOrvane3rdPartyControlListener* listener);

    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override;
    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override;
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize, unsigned char* flag) override;
    void XudpMessageHandler (juce::MemoryBlock& message, unsigned size, unsigned char* flag) override;

    int XgetConnectionCount() const;

private:
    template <typename Function>
    void xforEachListener (Function&& function);

    std::atomic<bool> stopFlag { false };
    juce::CriticalSection lock;
    XUnique32BitID connectionIDs;
    juce::HashMap<int, XTCPProcessor*> connections { 101 };
    XSharedListenerList<XOrvane3rdPartyControlListener> listeners;

    JUCE_DECLARE_NON_COPYABLE (XOrvane3rdPartyControlService)
};
