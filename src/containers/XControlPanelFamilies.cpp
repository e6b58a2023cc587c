/*
 * Gives each page family its own save element, the paste-mask bit it accepts and, for some
 * families, its offered page sizes, template tag and shown properties. Constructors install
 * parallel name, width and height tables through xsetPageSizes. The newer family also edits the
 * background colour and image name, and each such change notifies the container listeners and
 * marks the parent modified.
 */
#include "containers/XControlPanelFamilies.h"
#include "foundation/XUtility.h"

// ---- newer-family page ----

const juce::String XOrvaneControlPanelContainer::C_allowSizeNames[14] = {
    "Glinta50 Landscape", "Glinta80 Landscape", "Glinta50 Portrait", "Glinta80 Portrait",
    "Kal Panel Touch Landscape", "iPhone 4 Landscape", "iPhone 4 Portrait", "iPhone Landsacpe",
    "iPhone Portrait", "iPad Landscape", "iPad Portrait", "800 x 480", "1024 x 620", "1024 x 768" };
// The three tables are read by the same index: entry 0, "Glinta50 Landscape", is 656 x 369, and
// its portrait entry swaps the pair to 369 x 656.
const juce::int32 XOrvaneControlPanelContainer::C_allowWidthList[14] = {
    656, 902, 369, 564, 1360, 480, 320, 568, 320, 1024, 768, 800, 1024, 1024 };
const juce::int32 XOrvaneControlPanelContainer::C_allowHeightList[14] = {
    369, 564, 656, 902, 600, 320, 480, 320, 568, 768, 1024, 480, 620, 768 };

XOrvaneControlPanelContainer::XOrvaneControlPanelContainer()
{
    // The count 14 must match the length of all three tables, because the lists are read by index
    // up to this count.
    xsetPageSizes (C_allowSizeNames, C_allowWidthList, C_allowHeightList, 14);
}

bool XOrvaneControlPanelContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, "ORVANE_PANEL", first, second, third);
}

bool XOrvaneControlPanelContainer::XallowComponentPaste (juce::uint32 mask)
{
    // A paste is accepted only when the clipboard's mask has bit 0x80. Each family tests a
    // different bit, so content copied from one family is accepted by another only if the mask
    // sets that family's bit as well.
    return (mask & 0x80u) != 0;
}

bool XOrvaneControlPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XControlPanelContainer::XloadPropertyAttributes (list, first, second);
    // The two background properties are editable only when both flags are set and the page is not
    // nonEditable. For example, first true with second false lists them read-only.
    const bool readOnly = ! (first && second && ! nonEditable);
    list.XaddPropertyData (VELMAR_PROP_BG_COLOR, readOnly, juce::var (backgroundColour));
    list.XaddPropertyData (VELMAR_PROP_BG_IMAGE, readOnly, juce::var (backgroundImageName));
    return true;
}

bool XOrvaneControlPanelContainer::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The base page handles its own properties first. Only the ones it declines reach the
    // background cases below.
    if (XControlPanelContainer::XupdatePropertyAttributes (property, value))
        return true;

    switch ((int) property)
    {
        case VELMAR_PROP_BG_IMAGE:
            backgroundImageName = value.toString();
            // An empty name drops the stored bytes and clears the reload flag. Any other name only
            // marks the bytes stale, so they are loaded later, when the picture is next decoded.
            if (backgroundImageName.isEmpty())
            {
                backgroundImageData.reset();
                imageReload = false;
            }
            else
            {
                imageReload = true;
            }
            break;
        case VELMAR_PROP_BG_COLOR:
            backgroundColour = value.toString();
            // Picking the default colour name stores an empty colour, which means no colour is
            // set.
            if (backgroundColour == XUtility::C_defaultColourName)
                backgroundColour = juce::String();
            break;
        default:
            // An unknown property returns false without notifying the listeners or marking the
            // page modified.
            return false;
    }
    xsendBackgroundChanged();
    XpropagateParentModifiedState (true);
    return true;
}

// ---- wall-controller page ----

const juce::String XTolvaPanelContainer::C_allowedXMLNode[1] = { "COMPONENT" };

XTolvaPanelContainer::XTolvaPanelContainer()
{
    // Children are read only from COMPONENT elements. The count must match the one-entry static
    // table.
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
    selectionTreeKind = VELMAR_TREE_SCHEDULE_AND_WALL_CONTROLLER;
}

bool XTolvaPanelContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, "TOLVA_PANEL", first, second, third);
}

bool XTolvaPanelContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    // The first element directly under the resource's root named TOLVA_PANEL, in any letter case,
    // is loaded as this page.
    return xloadPageFromResource (resourceName, "TOLVA_PANEL", "XTolvaPanelContainer");
}

bool XTolvaPanelContainer::XallowComponentPaste (juce::uint32 mask)
{
    return (mask & 0x200u) != 0;
}

bool XTolvaPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XControlPanelContainer::XloadPropertyAttributes (list, first, second);
    // Removes the password and both log-out entries that the base added, so this page shows none
    // of them.
    for (int property : { VELMAR_PROP_PASSWORD, VELMAR_PROP_AUTO_LOGOUT, VELMAR_PROP_TIMEOUT_LOGOUT })
        list.XresetPropertyData ((VelmarPropertyID) property);
    return true;
}

// ---- expandable page ----

bool XExpandableControlPanelContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, "EXPANABLE_PANEL", first, second, third);
}

bool XExpandableControlPanelContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPageFromResource (resourceName, "EXPANABLE_PANEL", "XExpandableControlPanelContainer");
}

// ---- PC page ----

bool XControlPanelPCContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, "PC_PANEL", first, second, third);
}

bool XControlPanelPCContainer::XallowComponentPaste (juce::uint32 mask)
{
    return (mask & 0x10u) != 0;
}

// ---- touch page ----

const juce::String XControlPanelTouchContainer::C_allowSizeNames[1] = { "800 x 430" };
// A single size, which therefore is also the default page size.
const juce::int32 XControlPanelTouchContainer::C_allowWidthList[1] = { 800 };
const juce::int32 XControlPanelTouchContainer::C_allowHeightList[1] = { 430 };

XControlPanelTouchContainer::XControlPanelTouchContainer()
{
    xsetPageSizes (C_allowSizeNames, C_allowWidthList, C_allowHeightList, 1);
}

bool XControlPanelTouchContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, "TOUCH_PANEL", first, second, third);
}

bool XControlPanelTouchContainer::XallowComponentPaste (juce::uint32 mask)
{
    return (mask & 0x08u) != 0;
}
