/*
 * Tracks devices that announced unusable ports. Xcheck marks such a device ignored and logs it
 * only the first time. XclearIgnored and XisIgnored clear and query the ignored set under the same
 * lock.
 */
#include "protocols/orvane/XOrvaneAnnouncedPorts.h"
#include "foundation/XLogger.h"

bool XOrvaneAnnouncedPorts::Xcheck (juce::uint64 deviceID, juce::int64 port, const char* operation)
{
    if (XisValid (port))
        return true;
    {
        const juce::ScopedLock sl (lock);
        // When the set is full, the lowest ID (SortedSet index 0) makes room unless the device is
        // already in it; devicesWithBadPorts simply stops growing at 4096 and is not cleared here,
        // so a device is logged once.
        if (ignored.size() >= C_maxIgnored && ! ignored.contains (deviceID))
            ignored.remove (0);
        ignored.add (deviceID);
        if (devicesWithBadPorts.contains (deviceID))
            return false;
        if (devicesWithBadPorts.size() < C_maxIgnored)
            devicesWithBadPorts.add (deviceID);
    }
    juce::String mac;
    // Formats the low 48 bits as six upper-case hex pairs joined by '-', highest byte first; for
    // example, 0x0011223344AA gives 00-11-22-33-44-AA.
    for (int shift = 40; shift >= 0; shift -= 8)
        mac << (shift < 40 ? "-" : "") << juce::String::toHexString ((int) ((deviceID >> shift) & 0xFF)).paddedLeft ('0', 2).toUpperCase();
    XLogger::Xlog (XLOG_ERROR, juce::String (operation) + ": Invalid port " + juce::String (port) + " announced by device " + mac
                                   + ". Device ignored");
    return false;
}

void XOrvaneAnnouncedPorts::XclearIgnored (juce::uint64 deviceID)
{
    const juce::ScopedLock sl (lock);
    ignored.removeValue (deviceID);
}

bool XOrvaneAnnouncedPorts::XisIgnored (juce::uint64 deviceID) const
{
    const juce::ScopedLock sl (lock);
    return ignored.contains (deviceID);
}
