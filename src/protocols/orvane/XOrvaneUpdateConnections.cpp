/*
 * Tracks the TCP connections accepted on the configured update port. Each new orvane-type
 * processor is given a fresh ID from an ID pool, stored under that ID in a map, and announced to
 * the control-command listeners. Removal drops the entry, returns the ID to the pool and announces
 * the disconnection. The map and the pool are touched only under one lock, and listeners are
 * called only after it is released.
 */
#include "protocols/orvane/XOrvaneUpdateConnections.h"
#include "foundation/XLogger.h"
#include "network/XTCPProcessor.h"

XOrvaneUpdateConnections::XOrvaneUpdateConnections (const XOrvaneServiceSettings& s,
                                                    XSharedListenerList<XOrvaneControlCommandListener>& control)
    : settings (s), controlListeners (control)
{
}

void XOrvaneUpdateConnections::XconnectionCreated (XTCPProcessor* processor, int port)
{
    // Only processors of the orvane TCP type are tracked; any other type is logged and left alone.
    if (dynamic_cast<XTCPOrvaneProcessor*> (processor) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }
    if (port != settings.updatePort)
    {
        XLogger::Xlog (XLOG_ERROR, "******* TCP other connection type setup -> At Port:" + juce::String (port));
        return;
    }
    int id = 0;
    {
        const juce::ScopedLock sl (lock);
        // A processor already stored under any ID is refused a second one; the check is a linear
        // scan over every entry.
        for (juce::HashMap<int, XTCPProcessor*>::Iterator it (connections); it.next();)
            if (it.getValue() == processor)
            {
                XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XtcpConnectionCreatedHandler: duplicate update TCP connection detected. ignore this new one!");
                return;
            }
        id = (int) connectionIDs.XnextID (processor);
        // An ID of zero or below, or one already in the map, is unusable; the connection then
        // stays untracked and no listener hears of it.
        if (id <= 0 || connections.contains (id))
        {
            XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
            return;
        }
        // The processor carries its ID so that XconnectionRemoved can find its entry again.
        processor->XsetConnectionID (id);
        connections.set (id, processor);
    }
    XLogger::Xlog (XLOG_ERROR, "******* TCP Update connection setup ID " + juce::String (id) + " -> Port:" + juce::String (port));
    // Listeners run after the lock is released, so they do not hold it while they work.
    controlListeners.XcallReverse ([id] (XOrvaneControlCommandListener& l) { l.XUpdateTCPConnectionDetected (id); });
}

void XOrvaneUpdateConnections::XconnectionRemoved (XTCPProcessor* processor, int port)
{
    XLogger::Xlog (XLOG_ERROR, "*** Detected TCP connection removed : Port: " + juce::String (port));
    if (dynamic_cast<XTCPOrvaneProcessor*> (processor) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }
    if (port != settings.updatePort)
        return;
    const int id = processor->XgetConnectionID();
    XLogger::Xlog (XLOG_ERROR, "****** TCP connection removed ID " + juce::String (id) + " -> Port:" + juce::String (port));
    bool known = false;
    {
        // The entry goes before its ID is free again, so a connection accepted meanwhile that
        // is handed the same ID finds no entry in its way.
        const juce::ScopedLock sl (lock);
        // The entry must be stored under the processor's ID and point at this same processor, so a
        // stale ID held by another processor cannot remove that one's entry.
        known = id > 0 && connections.contains (id) && connections[id] == processor;
        if (known)
        {
            connections.remove (id);
            connectionIDs.XreleaseID ((juce::uint32) id);
        }
    }
    if (! known)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
        return;
    }
    controlListeners.XcallReverse ([id] (XOrvaneControlCommandListener& l) { l.XUpdateTCPConnectionDisconnected (id); });
}

void XOrvaneUpdateConnections::XdropAll()
{
    juce::Array<int> gone;
    {
        const juce::ScopedLock sl (lock);
        for (juce::HashMap<int, XTCPProcessor*>::Iterator it (connections); it.next();)
        {
            gone.add (it.getKey());
            connectionIDs.XreleaseID ((juce::uint32) it.getKey());
        }
        connections.clear();
    }
    // Each dropped ID is announced once, after the lock is released.
    for (int id : gone)
        controlListeners.XcallReverse ([id] (XOrvaneControlCommandListener& l) { l.XUpdateTCPConnectionDisconnected (id); });
}

int XOrvaneUpdateConnections::XgetCount() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}
