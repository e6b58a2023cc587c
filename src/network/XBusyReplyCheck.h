#pragma once
#include "foundation/XJuceHeaders.h"

// Tells a client whether a reply is the peer's "busy, ask again later" answer, which the
// client answers by one resend. The protocol layer provides it; a client without one takes
// no reply for busy.
class XBusyReplyCheck
{
public:
    virtual ~XBusyReplyCheck() = default;
    virtual bool XisBusyReply (const void* reply, unsigned size) const = 0;
};
