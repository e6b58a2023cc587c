#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XBusyReplyCheck.h"

// The newer family's busy answer: an "Error" message whose first segment is /Int/Error with
// the value 10.
class XOrvaneBusyReplyCheck : public XBusyReplyCheck
{
public:
    bool XisBusyReply (const void* reply, unsigned size) const override;

    // The one check the service hands to its clients.
    static const XOrvaneBusyReplyCheck C_instance;
};
