/*
 * Link operations that reach through a link to its destination component and act on the
 * destination's input point at destInIndex, but only when that destination is a compilable module;
 * otherwise each logs an error and stops.
 */
#include "model/XLinkKinds.h"
#include "model/XConnectivityComponent.h"
#include "foundation/XLogger.h"

namespace
{
    // The destination module when it takes part in a compile.
    XConnectivityComponent* xcompilableDestination (XLink& link)
    {
        auto* destination = link.destComponent;
        return (destination != nullptr && destination->XisCompilableModule()) ? destination : nullptr;
    }
}

void XCompilableLink::XsetDestInputHopCount (juce::int32 hop)
{
    auto* destination = xcompilableDestination (*this);
    if (destination == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableLink::XsetDestInputHopCount: Cannot locate destination object");
        return;
    }
    destination->XsetComponentInputHopCount (destInIndex, hop);
}

bool XCompilableLink::XcompileDestinationObject()
{
    auto* destination = xcompilableDestination (*this);
    if (destination == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableLink::XcompileDestinationObject: Non compilable destionation object");
        return false;
    }
    return destination->XcompileObject();
}

void XCompilableLink::XsetLinkIOBuffer (juce::uint16 buffer)
{
    // Stored before the destination check, so the link carries the buffer even when no compilable
    // destination is found; bufferReleased is then left as it was.
    ioBuffer = buffer;
    auto* destination = xcompilableDestination (*this);
    if (destination == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableLink::XsetLinkIOBuffer: Cannot locate destination object");
        return;
    }
    destination->XsetComponentInputIOBuffer (destInIndex, buffer);
    bufferReleased = false;
}
