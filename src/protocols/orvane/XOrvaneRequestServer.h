#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/orvane/XOrvaneControlCommandListener.h"
#include "protocols/orvane/XOrvaneDeviceReset.h"
#include "protocols/orvane/XOrvaneOwnMessages.h"
#include "protocols/orvane/XOrvaneProjectGroup.h"
#include "protocols/orvane/XOrvaneServiceSettings.h"

// Requests that peers send to the runtime on its newer-family TCP servers: keep-alives, device
// information, the project group, parameter and file requests (carried out by the
// control-command listeners) and resets, each answered in the reply block. Requests on an
// update connection get no answer.
class XOrvaneRequestServer
{
public:
    XOrvaneRequestServer (const XOrvaneServiceSettings& settings, XOrvaneOwnMessages& ownMessages,
                          XSharedListenerList<XOrvaneControlCommandListener>& controlListeners, XOrvaneProjectGroup& projectGroup,
                          XOrvaneDeviceReset& reset);

    // Total size accepted for a file that a peer uploads to the runtime.
    static const juce::uint32 C_maxRequestFileSize = 1u << 30;

    void XtcpMessageHandler (int connectionID, juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize);
    // The file a peer's file request names: only "/./" names inside the file request folder
    // (no "..", no absolute path, no symbolic link leading out). False otherwise.
    static bool XresolveRequestFile (const juce::uint8* name, unsigned length, juce::File& file);

private:
    static void xreplyWith (const XOrvaneMessage& message, juce::MemoryBlock& reply, unsigned* replySize);
    static void xreplyWithBytes (const XOrvaneSharedBytes& bytes, juce::MemoryBlock& reply, unsigned* replySize);
    static void xreplyError (int code, juce::MemoryBlock& reply, unsigned* replySize);
    void xhandleProjectGroup (juce::MemoryBlock& message, unsigned size, juce::MemoryBlock& reply, unsigned* replySize);
    void xhandleFileRequest (VelmarOrvaneCommandID command, juce::MemoryBlock& message, unsigned size,
                             juce::MemoryBlock& reply, unsigned* replySize);

    const XOrvaneServiceSettings& settings;
    XOrvaneOwnMessages& ownMessages;
    XSharedListenerList<XOrvaneControlCommandListener>& controlListeners;
    XOrvaneProjectGroup& projectGroup;
    XOrvaneDeviceReset& reset;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneRequestServer)
};
