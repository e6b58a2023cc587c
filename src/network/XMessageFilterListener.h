#pragma once
#include "foundation/XJuceHeaders.h"
#include "network/XServerListener.h"

// Asked by a UDP server whether a received frame is to be dropped; sets *drop to true to drop it.
class XMessageFilterListener
{
public:
    virtual ~XMessageFilterListener() = default;
    virtual void XcheckMessageFilter (XNetworkProtocol protocol, void* data, unsigned size, bool* drop) = 0;
};
