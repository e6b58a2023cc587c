/*
 * Models a system-view block. Initialisation sets the system point lists and adds the project
 * paste bit. Saving wraps the connectivity output in a COMPONENT element. The manufacturer and
 * model overrides are shown as properties and copied into bill-of-materials rows, and drawings
 * place the definition's picture inside the named block.
 */
#include "systemview/XSystemComponent.h"
#include "definitions/XSimpleDefinitions.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::String XSystemComponent::C_elementName ("COMPONENT");

namespace
{
    const auto C_propManufacturer = VELMAR_PROP_MANUFACTURER;
    const auto C_propModel = VELMAR_PROP_MODEL_PART;
}

void XSystemComponent::XobjectInitialize()
{
    XModuleConnectivityComponent::XobjectInitialize();
    allowedInputIO = XIO::C_SystemAllowedInputIO;
    allowedOutputIO = XIO::C_SystemAllowedOutputIO;
    allowedInputOutputIO = XIO::C_SystemAllowedInputOutputIO;
    // The count comes from the input list alone.
    allowedIOCount = (juce::int32) std::size (XIO::C_SystemAllowedInputIO);
    // The OR keeps any paste bits the module initialisation set.
    pasteMask |= C_projectPasteBit;
}

bool XSystemComponent::XloadXML (juce::XmlElement* element)
{
    // Loading skips the module level and goes straight to the connectivity component.
    return XConnectivityComponent::XloadXML (element);
}

bool XSystemComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    // The module's result is ignored.
    XModuleConnectivityComponent::XloadXMLAttribute (element);
    return true;
}

bool XSystemComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName))
        return false;
    if (! XConnectivityComponent::XupdateXML (stream, first, second, third))
        return false;
    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XSystemComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XModuleConnectivityComponent::XupdateXMLAttribute (stream, second, third);
}

bool XSystemComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool flag)
{
    XModuleConnectivityComponent::XloadPropertyAttributes (list, editable, flag);
    // The values shown are this block's overrides, not the definition's.
    list.XaddPropertyData (C_propManufacturer, ! editable, juce::var (manufacturerOverride));
    list.XaddPropertyData (C_propModel, ! editable, juce::var (modelOverride));
    return true;
}

bool XSystemComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                           juce::Point<int>* size, juce::uint32& handle, juce::uint32 colour)
{
    if (! XNamedComponent::XprintDXFAttribute (stream, origin, size, handle, colour))
        return false;
    juce::String imageName;
    // A definition that is not a system one gives an empty picture name.
    if (auto* blockDefinition = dynamic_cast<XSystemComponentDefinition*> (definition))
        imageName = blockDefinition->image;
    auto* image = XDxfDocWriter::XaddImage (imageName, handle);
    // The height follows from the picture's proportions.
    XDxfDocWriter::XwriteImage (stream, handle, { origin->x + x + 3, origin->y - y - 19 }, width - 4, 0, *image);
    return true;
}

void XSystemComponent::XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                                     bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemComponent::XfillBOMList: null bomData");
        return;
    }
    // The overrides are set before the base fills the row, so the block's own row carries them.
    row->manufacturer = manufacturerOverride;
    row->model = modelOverride;
    XConnectivityComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
}
