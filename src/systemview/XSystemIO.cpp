/*
 * Implements the system point kinds. The kinds declared by macro get their definitions here. The
 * network audio point adds a Dante index that is saved only when nonzero, and it can report the
 * Dante device and channel feeding an input. Every system point draws its kind's pin into drawings
 * after its label.
 */
#include "systemview/XSystemIO.h"
#include "systemview/XSystemLink.h"
#include "model/XConnectivityComponent.h"
#include "model/XDanteSourceDevice.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XXMLUtility.h"

XDEFINE_IO_KIND (XSystemNetworkLogicIO, XSystemIO)
XDEFINE_IO_KIND (XSystemAudioIO, XSystemIO)
XDEFINE_IO_KIND (XSystemLogicIO, XSystemIO)
XDEFINE_IO_KIND (XSystemNetworkControlIO, XSystemIO)
XDEFINE_IO_KIND (XSystemControlIO, XSystemIO)
XDEFINE_IO_KIND (XSystemEthernetIO, XSystemIO)
XDEFINE_IO_KIND (XSystemRS232IO, XSystemIO)
XDEFINE_IO_KIND (XSystemRS485IO, XSystemIO)
XDEFINE_IO_KIND (XSystemPotIO, XSystemIO)

const juce::String XSystemNetworkAudioIO::C_danteIndexTag (" DANTE_IDX=\"");

void XSystemNetworkAudioIO::XobjectInitialize()
{
    // Reset before the base initialisation runs.
    danteIndex = 0;
    XSystemIO::XobjectInitialize();
    pointType = C_ioType;
}

bool XSystemNetworkAudioIO::XloadXMLAttribute (juce::XmlElement* element)
{
    // The base's result is ignored; only a null element fails.
    if (element == nullptr)
        return false;
    XSystemIO::XloadXMLAttribute (element);
    // An absent attribute gives 0.
    danteIndex = XreadDecimalAttribute (*element, "DANTE_IDX", 0);
    return true;
}

bool XSystemNetworkAudioIO::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XSystemIO::XupdateXMLAttribute (stream, second, third))
        return false;
    // Index 0 is not written, and loading gives 0 when the attribute is absent, so a save and
    // reload keeps it.
    if (danteIndex == 0)
        return true;
    // For example index 5 writes C_danteIndexTag, then "5", then C_endQuote.
    return XXMLUtility::XappendText (stream, C_danteIndexTag + juce::String (danteIndex) + C_endQuote);
}

void XSystemNetworkAudioIO::XgetConnectedDanteSourceInfo (juce::String& deviceName, juce::String& channelName)
{
    // Both outputs are cleared first, so every early return leaves them empty.
    deviceName.clear();
    channelName.clear();
    // Only an input point has a source to report.
    if (ioBehavior != VELMAR_IO_INPUT)
        return;
    auto* cable = dynamic_cast<XSystemNetworkAudioLink*> (inputLink);
    if (cable == nullptr || cable->sourceComponent == nullptr)
        return;
    const auto* source = cable->sourceComponent;
    // A nonzero link behaviour means the source index refers to the source's input list instead of
    // its outputs.
    const bool fromInputs = cable->linkBehavior != 0;
    const auto& list = fromInputs ? source->inputPoints : source->outputPoints;
    const int index = cable->sourceOutIndex;
    // An index outside the chosen list reports nothing.
    if (index < 0 || index >= list.size())
        return;
    auto* point = dynamic_cast<XSystemNetworkAudioIO*> (list.getUnchecked (index));
    if (point == nullptr)
        return;
    auto* device = dynamic_cast<XDanteSourceDevice*> (const_cast<XBaseObject*> (point->parent));
    if (device == nullptr)
        return;
    deviceName = device->XgetMappedDanteDeviceName();
    // The label is used when set, else the base label.
    channelName = point->label.isNotEmpty() ? point->label : point->baseLabel;
}

bool XSystemIO::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* position, juce::Point<int>* size,
                                    juce::uint32& handle, juce::uint32)
{
    // The passed colour is ignored; the base draws with a fixed colour value instead.
    if (! XIO::XprintDXFAttribute (stream, position, size, handle, 0xFF000000u))
        return false;
    const auto at = *position;
    // Every system-coloured pin picks one of these two values by connection.
    const juce::uint32 systemColour = isConnected ? 0x2020A0u : 0x8F8FD1u;
    switch (xdxfPin())
    {
        case XDxfPin::bar:
            XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 13, 6, 0, systemColour);
            break;
        case XDxfPin::networkBar:
            XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 13, 6, 0, isConnected ? 0x202020u : 0x787878u);
            break;
        case XDxfPin::control:
            // A control pin is 13 wide: for an input, a rectangle of 9 with a triangle of 4 after
            // it; for an output, the triangle first and the rectangle at +4. A point that is
            // neither draws nothing.
            if (XisInput())
            {
                XDxfDocWriter::XwriteFillRectangle (stream, handle, at, 9, 6, 0, systemColour);
                XDxfDocWriter::XwriteFillTriangle (stream, handle, { at.x + 9, at.y }, 4, 6, false, systemColour);
            }
            else if (XisOutput())
            {
                XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 4, 6, true, systemColour);
                XDxfDocWriter::XwriteFillRectangle (stream, handle, { at.x + 4, at.y }, 9, 6, 0, systemColour);
            }
            break;
        case XDxfPin::arrow:
            // The triangle's direction flag is XisOutput; when neither test holds, nothing is
            // drawn.
            if (XisInput() || XisOutput())
                XDxfDocWriter::XwriteFillTriangle (stream, handle, at, 13, 6, XisOutput(), systemColour);
            break;
        case XDxfPin::picture:
        {
            auto* image = XDxfDocWriter::XaddImage (xdxfPicture(), handle);
            // Width 13 and height 0, as with the block picture.
            XDxfDocWriter::XwriteImage (stream, handle, at, 13, 0, *image);
            break;
        }
        case XDxfPin::none:
            break;
    }
    // True whatever pin was drawn, once the base succeeded.
    return true;
}
