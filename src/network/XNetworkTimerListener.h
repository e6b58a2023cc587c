#pragma once
#include "foundation/XJuceHeaders.h"

// Receiver of the one-second network tick (called on the message thread).
class XNetworkTimerListener
{
public:
    virtual ~XNetworkTimerListener() = default;
    virtual void XtimerCallback() = 0;
};
