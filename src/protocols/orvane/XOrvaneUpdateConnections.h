#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "ids/XUnique32BitID.h"
#include "protocols/orvane/XOrvaneControlCommandListener.h"
#include "protocols/orvane/XOrvaneServiceSettings.h"

class XTCPProcessor;

// The connections peers open to the runtime's update server, each under an ID of its own; the
// control-command listeners hear of each one coming and going.
class XOrvaneUpdateConnections
{
public:
    XOrvaneUpdateConnections (const XOrvaneServiceSettings& settings, XSharedListenerList<XOrvaneControlCommandListener>& controlListeners);

    void XconnectionCreated (XTCPProcessor* processor, int port);
    void XconnectionRemoved (XTCPProcessor* processor, int port);
    // The servers stopped and deleted their connections: every entry goes.
    void XdropAll();
    int XgetCount() const;

private:
    const XOrvaneServiceSettings& settings;
    XSharedListenerList<XOrvaneControlCommandListener>& controlListeners;
    mutable juce::CriticalSection lock;
    XUnique32BitID connectionIDs;
    juce::HashMap<int, XTCPProcessor*> connections { 101 };

    JUCE_DECLARE_NON_COPYABLE (XOrvaneUpdateConnections)
};
