#pragma once

// Asked by a logic module for a processing pass, on the thread that received the module's
// data (a transport thread or the driver's own).
class XCTLProcessRequestListener
{
public:
    virtual ~XCTLProcessRequestListener() = default;
    virtual void XprocessRequestHandler() = 0;
};
