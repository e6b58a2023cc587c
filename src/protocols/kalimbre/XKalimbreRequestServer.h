/*
 * Declares the server that answers requests arriving on the runtime's own TCP server; the owning
 * service forwards its XtcpMessageHandler calls here. It keeps no state of its own, only
 * references to the owner's device pointer, listeners, value reports and bulk loads.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/kalimbre/XKalimbreBulkLoads.h"
#include "protocols/kalimbre/XKalimbreDeviceServiceListener.h"
#include "protocols/kalimbre/XKalimbreValueReports.h"
#include <atomic>

class XDeviceID;
class XKalimbreMessage;

// Requests that others send to the runtime on its own older-family TCP server: parameter
// values, device commands, bulk loads and PC data loads, each answered in the reply block.
class XKalimbreRequestServer
{
public:
    XKalimbreRequestServer (const std::atomic<XDeviceID*>& ownDevice, XSharedListenerList<XKalimbreDeviceServiceListener>& deviceListeners,
                            const XKalimbreValueReports& values, XKalimbreBulkLoads& bulkLoads);

    // size is the frame's length field, so the frame spans size + 2 bytes. replySize ends at zero
    // when no answer was written.
    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& request, unsigned size, juce::MemoryBlock& reply,
                             unsigned* replySize, unsigned char* status);

private:
    void xhandleTCPCPUMessage (juce::uint8* frame, unsigned frameBytes, juce::MemoryBlock& reply, unsigned* replySize,
                               unsigned char* status);
    void xhandleTCPPCConfigMessage (juce::uint8* frame, unsigned frameBytes, juce::MemoryBlock& reply, unsigned* replySize,
                                    unsigned char* status);
    void xfinishReply (XKalimbreMessage& message, const juce::uint8* request, juce::MemoryBlock& reply, unsigned* replySize);
    void xrenameOwnDevice (const juce::String& name);

    // References into the owner. The device pointer is loaded again at each rename, so a cleared
    // identity takes effect at once.
    const std::atomic<XDeviceID*>& ownDevice;
    XSharedListenerList<XKalimbreDeviceServiceListener>& deviceListeners;
    const XKalimbreValueReports& values;
    XKalimbreBulkLoads& bulkLoads;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreRequestServer)
};
