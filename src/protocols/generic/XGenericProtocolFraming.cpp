/*
 * Copies a generic protocol description's frame type, start and stop bytes and TCP keep flag into
 * the framing object that the transport queries.
 */
#include "protocols/generic/XGenericProtocolFraming.h"
#include "definitions/XGenericProtocolDescription.h"

XGenericProtocolFraming::XGenericProtocolFraming (const XGenericProtocolDescription& description)
    : frameType (description.frameType),
      startBytes (description.startBytes),
      stopBytes (description.stopBytes),
      tcpKeep (description.tcpKeep)
{
}
