#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSharedListenerList.h"
#include "protocols/XOrvaneAnnouncedPorts.h"
#include "protocols/XOrvaneDeviceServiceListener.h"
#include "protocols/XOrvaneExchanger.h"
#include "protocols/XOrvaneOwnMessages.h"
#include "protocols/XOrvaneValueReports.h"

// What devices send the runtime on its client connections: value updates, keep-alives that
// announce an update port, and device information answers. A device heard of gets its update
// connection.
class XOrvaneDeviceMessages
{
public:
    XOrvaneDeviceMessages (const XOrvaneOwnMessages& ownMessages, XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners,
                           XOrvaneExchanger& exchanger, const XOrvaneValueReports& values, XOrvaneAnnouncedPorts& announcedPorts);

    // fromControl: the message came on the control connection.
    void XhandleMessage (juce::uint64 deviceID, juce::String& ip, juce::MemoryBlock& message, unsigned size, bool fromControl);
    void XhandleDeviceInfoReply (XOrvaneMessage& reply);

private:
    const XOrvaneOwnMessages& ownMessages;
    XSharedListenerList<XOrvaneDeviceServiceListener>& deviceListeners;
    XOrvaneExchanger& exchanger;
    const XOrvaneValueReports& values;
    XOrvaneAnnouncedPorts& announcedPorts;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneDeviceMessages)
};
