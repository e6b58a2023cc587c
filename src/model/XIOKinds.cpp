/*
 * Draws the DXF pin symbols of the point kinds and keeps the compile state of the compilable
 * points. Both print overrides first write the base point output in a fixed colour. They then pick
 * a pin shape from the point's IO type and draw it in one of two colours, chosen by whether the
 * point is connected. The compile methods reset, read and set a point's hop count and IO buffer
 * and push them to the point's compilable output links. The hop-count and core methods refuse and
 * log a point of the wrong behaviour.
 */
#include "model/XIOKinds.h"
#include "model/XConnectivityComponent.h"
#include "model/XLinkKinds.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

// Member definitions for each kind declared in XIOKinds.h, each with the base it derives from
// there: the three physical kinds on XDSPPhysicalIO, the rest on XCompilableIO.
XDEFINE_IO_KIND (XLocalAudioIO, XCompilableIO)
XDEFINE_IO_KIND (XLocalLogicIO, XCompilableIO)
XDEFINE_IO_KIND (XLocalControlIO, XCompilableIO)
XDEFINE_IO_KIND (XDSPPhysicalAudioIO, XDSPPhysicalIO)
XDEFINE_IO_KIND (XDSPPhysicalLogicIO, XDSPPhysicalIO)
XDEFINE_IO_KIND (XDSPPhysicalControlIO, XDSPPhysicalIO)
XDEFINE_IO_KIND (XCtlLogicIO, XCompilableIO)
XDEFINE_IO_KIND (XCtlNumericIO, XCompilableIO)
XDEFINE_IO_KIND (XCtlByteStreamIO, XCompilableIO)

//==============================================================================
namespace
{
    enum class XPinShape { none, bar, arrow, control };

    // The pin symbol of a point at its position: a bar, an arrow pointing the way of the
    // signal, or the control form (arrow and bar); in/out points draw only bars.
    void xdrawPinSymbol (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> at, XPinShape shape,
                         VelmarIOBehavior behaviour, juce::uint32 colour)
    {
        const bool output = behaviour == VELMAR_IO_OUTPUT;
        const bool input = behaviour == VELMAR_IO_INPUT;
        // Arrow and control shapes are drawn only for input or output points, so an in/out point
        // gets a bar for types 0 and 14 and nothing for any other type.
        switch (shape)
        {
            case XPinShape::bar:
                XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 13, 6, 0, colour);
                break;
            case XPinShape::arrow:
                if (output || input)
                    XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 13, 6, output, colour);
                break;
            case XPinShape::control:
                // The control form fills the same 13 by 6 cell as a bar: an output puts the 4-wide
                // triangle first and the 9-wide bar at x + 4, while an input puts the bar first
                // and the triangle at x + 9.
                if (output)
                {
                    XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 4, 6, true, colour);
                    XDxfDocWriter::XwriteFillRectangle (stream, handle, { at.x + 4, at.y }, 9, 6, 0, colour);
                }
                else if (input)
                {
                    XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 9, 6, 0, colour);
                    XDxfDocWriter::XwriteFillTriangle (stream, handle, { at.x + 9, at.y }, 4, 6, false, colour);
                }
                break;
            case XPinShape::none:
                break;
        }
    }

    XPinShape xshapeOf (VelmarIOType type)
    {
        switch (type)
        {
            // Types 0 and 14 are the local and physical audio kinds. Types 1, 15, 17, 18 and 19
            // are the local, physical and control logic kinds and the control numeric and
            // byte-stream kinds. Types 6 and 16 are the local and physical control kinds, and any
            // other type draws no pin.
            case 0: case 14: return XPinShape::bar;
            case 1: case 15: case 17: case 18: case 19: return XPinShape::arrow;
            case 6: case 16: return XPinShape::control;
            default: return XPinShape::none;
        }
    }

    void xlogLine (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }
}

bool XCompilableIO::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position,
                                        juce::Point<int>* size, juce::uint32& handle, juce::uint32)
{
    // The colour passed in is ignored: the base label is always written with 0xFF000000, and a
    // base failure returns before any pin is drawn.
    if (! XIO::XprintDXFAttribute (stream, position, size, handle, 0xFF000000u))
        return false;
    // A point without an element code, such as a generic module point, draws no pin.
    if (XgetElementCode().isNotEmpty())
        xdrawPinSymbol (stream, handle, *position, xshapeOf (pointType), ioBehavior,
                        isConnected ? 0xFFB8C4u : 0x93777Bu);
    return true;
}

bool XDSPPhysicalIO::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position,
                                         juce::Point<int>* size, juce::uint32& handle, juce::uint32)
{
    if (! XIO::XprintDXFAttribute (stream, position, size, handle, 0xFF000000u))
        return false;
    // There is no element-code check here, so any physical point whose type maps to a shape gets a
    // pin.
    xdrawPinSymbol (stream, handle, *position, xshapeOf (pointType), ioBehavior, isConnected ? 0x2020A0u : 0x0C0C40u);
    return true;
}

bool XCompilableIO::XcompileInitialization()
{
    // Restores the values a new point starts with, so a recompile sees no buffer or hop count left
    // over from the last one.
    hopCount = -1;
    ioBuffer = C_noIOBuffer;
    bufferReleased = true;
    destinationsCompiled = false;
    for (auto* link : outputLinks)
    {
        auto* compilable = dynamic_cast<XCompilableLink*> (link);
        // When a wrong link entry ends the loop, the point's own state is already reset; links
        // before it are released, and links after it are left as they were.
        if (compilable == nullptr)
        {
            xlogLine ("XCompilableIO::XcompileInitialization: Error initialize link object");
            return false;
        }
        compilable->bufferReleased = true;
    }
    return true;
}

bool XCompilableIO::XgetInputHopCount (juce::int32& hop) const
{
    if (! XisInput())
    {
        xlogLine ("XCompilableIO::XgetInputHopCount: Invalid IO point behaviour!");
        return false;
    }
    hop = hopCount;
    return true;
}

void XCompilableIO::XsetInputHopCount (juce::int32 hop)
{
    if (! XisInput())
    {
        xlogLine ("XCompilableIO::XsetInputHopCount: Invalid IO point behaviour!");
        return;
    }
    hopCount = hop;
}

void XCompilableIO::XsetOutputHopCount (juce::int32 hop)
{
    if (! XisOutput())
    {
        xlogLine ("XCompilableIO::XsetOutputHopCount: Invalid IO point behaviour!");
        return;
    }
    hopCount = hop;
    // The loop walks a copy of outputLinks, so a change to the list while a link passes on the hop
    // count cannot upset the iteration. Links that are not compilable are skipped without a log.
    for (auto* link : juce::Array<XLink*> (outputLinks))
        if (auto* compilable = dynamic_cast<XCompilableLink*> (link))
            compilable->XsetDestInputHopCount (hop);
}

void XCompilableIO::XassignPointAndLinkIOBuffer (juce::uint16 buffer)
{
    // A point of any behaviour stores the buffer and is marked unreleased, but only an output
    // point hands the buffer on to its links.
    ioBuffer = buffer;
    bufferReleased = false;
    if (! XisOutput())
        return;
    for (auto* link : juce::Array<XLink*> (outputLinks))
        if (auto* compilable = dynamic_cast<XCompilableLink*> (link))
            compilable->XsetLinkIOBuffer (buffer);
}

bool XCompilableIO::XisConnectedToDifferentCore (juce::int32 core)
{
    if (! XisOutput())
    {
        xlogLine ("XCompilableIO::XisConnectedToDifferentCore: Invalid IO point behaviour!");
        return false;
    }
    for (auto* link : outputLinks)
    {
        if (dynamic_cast<XCompilableLink*> (link) == nullptr)
            continue;
        auto* destination = link->destComponent;
        // A destination that is missing or is not a compilable module counts as core 0. With core
        // 2, such a link returns true; with core 0, it does not.
        const juce::int32 destinationCore = (destination != nullptr && destination->XisCompilableModule())
                                                ? destination->XgetCoreNumber() : 0;
        if (destinationCore != core)
            return true;
    }
    // The result is also false for an output point with no compilable links.
    return false;
}
