/*
 * Holds the five cable texts of a system-view link on top of the generic link behaviour: each
 * override runs the XLink step first and then handles the cable's own part. The texts come in from
 * XML attributes or property edits and go out to the XML stream, the property list, the
 * bill-of-materials row and the DXF drawing. The colour name is resolved to ARGB when the cable is
 * drawn, falling back to C_defaultCableColour. loggedUnknownColour is the one piece of state not
 * copied by cloning, and initialisation resets it.
 */
#include "systemview/XSystemLink.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

// Each tag holds a leading space, the attribute name, "=" and the opening quote, so tag + escaped
// value + C_endQuote forms one complete attribute.
const juce::String XSystemLink::C_cableIDTag (" CABLE=\"");
const juce::String XSystemLink::C_cableTypeTag (" CABLE_TYPE=\"");
const juce::String XSystemLink::C_cableLengthTag (" CABLE_LENGTH=\"");
const juce::String XSystemLink::C_cableDescTag (" CABLE_DESC=\"");
const juce::String XSystemLink::C_cableColorTag (" CABLE_COLOR=\"");

namespace
{
    // The label drawn beside a cable: its type, then "ID:" and its ID.
    juce::String xcableLabel (const juce::String& type, const juce::String& id)
    {
        // Traced: type "CAT6" with ID "12" gives "CAT6 ID:12", an empty type gives "ID:12", an
        // empty ID gives "CAT6", and both empty give an empty label, for which no label is drawn.
        auto label = type;
        if (id.isNotEmpty())
        {
            if (label.isNotEmpty())
                label << " ";
            label << "ID:" << id;
        }
        return label;
    }
}

void XSystemLink::XobjectInitialize()
{
    cableID.clear();
    cableType.clear();
    cableLength.clear();
    cableDescription.clear();
    cableColour.clear();
    // Cleared too, so a cable reinitialised with the same unknown colour name logs it again.
    loggedUnknownColour.clear();
    XLink::XobjectInitialize();
}

void XSystemLink::XobjectClone (XBaseObject* target, bool flag)
{
    // The base clone runs even when the target turns out not to be a system link; only the cable
    // texts are then skipped.
    XLink::XobjectClone (target, flag);
    auto* cable = dynamic_cast<XSystemLink*> (target);
    if (cable == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemLink::XobjectClone: Invalid object type!");
        return;
    }
    cable->cableID = cableID;
    cable->cableType = cableType;
    cable->cableLength = cableLength;
    cable->cableDescription = cableDescription;
    cable->cableColour = cableColour;
}

bool XSystemLink::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // The base result is ignored: once the element is non-null this returns true, and an absent
    // attribute leaves its text empty.
    XLink::XloadXMLAttribute (element);
    cableID = element->getStringAttribute ("CABLE");
    cableType = element->getStringAttribute ("CABLE_TYPE");
    cableLength = element->getStringAttribute ("CABLE_LENGTH");
    cableDescription = element->getStringAttribute ("CABLE_DESC");
    cableColour = element->getStringAttribute ("CABLE_COLOR");
    return true;
}

bool XSystemLink::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // The base attributes go first, so the cable attributes follow the link's within the same
    // element.
    if (! XLink::XupdateXMLAttribute (stream, second, third))
        return false;
    // Tag and value pairs, in the order the attributes are written.
    const std::pair<const juce::String*, const juce::String*> texts[] = {
        { &C_cableIDTag, &cableID }, { &C_cableTypeTag, &cableType }, { &C_cableLengthTag, &cableLength },
        { &C_cableDescTag, &cableDescription }, { &C_cableColorTag, &cableColour } };
    // Empty texts are not written; loading reads an absent attribute back as empty, so the round
    // trip keeps them.
    for (const auto& text : texts)
        if (text.second->isNotEmpty()
            && ! XXMLUtility::XappendText (stream, *text.first + XXMLUtility::XconvertTextForXML (*text.second) + C_endQuote))
            return false;
    return true;
}

bool XSystemLink::XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool flag)
{
    XLink::XloadPropertyAttributes (list, editable, flag);
    // Each of the five is read-only exactly when the list is not editable.
    list.XaddPropertyData (VELMAR_PROP_CABLE_ID, ! editable, juce::var (cableID));
    list.XaddPropertyData (VELMAR_PROP_CABLE_TYPE, ! editable, juce::var (cableType));
    list.XaddPropertyData (VELMAR_PROP_CABLE_LENGTH, ! editable, juce::var (cableLength));
    list.XaddPropertyData (VELMAR_PROP_CABLE_DESCRIPTION, ! editable, juce::var (cableDescription));
    list.XaddPropertyData (VELMAR_PROP_CABLE_COLOR, ! editable, juce::var (cableColour));
    return true;
}

bool XSystemLink::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // A property the base link takes is finished there, without the modified-state propagation
    // below.
    if (XLink::XupdatePropertyAttributes (property, value))
        return true;
    switch ((int) property)
    {
        case VELMAR_PROP_CABLE_ID: cableID = value.toString(); break;
        case VELMAR_PROP_CABLE_TYPE: cableType = value.toString(); break;
        case VELMAR_PROP_CABLE_LENGTH: cableLength = value.toString(); break;
        case VELMAR_PROP_CABLE_DESCRIPTION: cableDescription = value.toString(); break;
        case VELMAR_PROP_CABLE_COLOR:
            cableColour = value.toString();
            // Both names stand for no colour of the cable's own, so they are stored as empty: the
            // cable then draws in the default and writes no CABLE_COLOR.
            if (cableColour == XUtility::C_transparentColourName || cableColour == XUtility::C_defaultColourName)
                cableColour.clear();
            break;
        default:
            return false;
    }
    // Reached only after one of the five cable texts changed.
    XpropagateParentModifiedState (true);
    return true;
}

juce::uint32 XSystemLink::XresolveCableColour (juce::uint32 defaultColour) const
{
    if (cableColour.isEmpty())
        return defaultColour;
    // A name the colour list lacks gives back whichever fallback it is handed.
    const auto first = juce::Colours::findColourForName (cableColour, juce::Colour (0x00000000u));
    // The two fallbacks differ, so equal results mean the name was found; a known colour that
    // equals a fallback, such as transparent black, still matches.
    const auto second = juce::Colours::findColourForName (cableColour, juce::Colour (0xFFFFFFFEu));
    if (first == second)
        return first.getARGB();
    // Only the name last logged is remembered, so one name repeated logs once, while two unknown
    // names set in turn each log again.
    if (loggedUnknownColour != cableColour)
    {
        loggedUnknownColour = cableColour;
        XLogger::Xlog (XLOG_ERROR, "XSystemLink::XresolveCableColour: Unknown cable colour \"" + cableColour
                                       + "\", drawn in the default colour");
    }
    return defaultColour;
}

bool XSystemLink::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                      juce::Point<int>* position, juce::uint32& handle, juce::uint32)
{
    // DXF true colours have no alpha.
    const auto lineColour = XresolveCableColour (C_defaultCableColour) & 0x00FFFFFFu;
    if (! XLink::XprintDXFAttribute (stream, origin, position, handle, lineColour))
        return false;

    const auto label = xcableLabel (cableType, cableID);
    if (label.isEmpty())
        return true;
    // Traced: "CAT6 ID:12" has 10 characters, 10 * 4.7 + 1 = 48, so the box is 48 wide.
    const int width = (int) (label.length() * 4.7 + 1.0);
    const auto& writer = XDxfDocWriter::C_SingletonDXF;
    // Traced: with yBase 500 and yStart 120, y = 500 - 120 - 1 = 379.
    const int y = writer.yBase - yStart - 1;
    // The label goes right of the start when xStart is less than xCoord[0], else left of it; with
    // xOffset 0, xStart 100 and width 48 that is x 102 or 100 - 2 - 48 = 50.
    const int x = xStart < xCoord[0] ? writer.xOffset + xStart + 2 : writer.xOffset + xStart - 2 - width;
    // A filled box of the label's width and height 6 goes in first, so the text written next
    // stands on it.
    XDxfDocWriter::XwriteFillRectangle (stream, handle, { x, y }, width, 6, 0, 0xFFFF00u);
    XDxfDocWriter::XwriteString (stream, handle, label, { x + 1, y }, width, 6, 5.0f, VELMAR_DXF_MIDDLE_LEFT, 0u);
    return true;
}

void XSystemLink::XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                                bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemLink::XfillBOMList: null bomData");
        return;
    }
    // Type, ID, length and description are copied before the base numbering runs; the colour is
    // not part of the row.
    row->cableType = cableType;
    row->cableID = cableID;
    row->cableLength = cableLength;
    row->cableDescription = cableDescription;
    XComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
    // Set after the base call, so the base's own answer in added is overridden.
    added = true;
}
