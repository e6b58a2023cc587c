/*
 * Keeps the project's presets as children and indexes the named ones with IDs 0-199 in a slot
 * table. It also holds the option name/ID lists offered for preset properties and the listeners
 * told after a preset is added. XaddChild and XremoveChild keep the table in step with the
 * children. XaddProjectPresetData validates, creates and adds a preset, then rebuilds the options
 * and notifies the listeners. Loading reads LAST_ONLINE/LAST_OFFLINE, then the children, then
 * rebuilds the options.
 */
#include "containers/XProjectPresetContainer.h"
#include "foundation/XListenerList.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"

const juce::String XProjectPresetContainer::C_allowedXMLNode[1] = { "PROJECT_PRESET" };
const juce::String XProjectPresetContainer::C_elementName ("PROJECT_PRESET_LIST");

namespace
{
    // The object ID passed to XcreateObject to build a new preset, and the XLabelText indices of
    // the two labels used here.
    constexpr VelmarObjectID C_presetObjectID = 78101;
    constexpr int C_labelInvalidPreset = 652;
    constexpr int C_labelLastPowerOffValue = 696;

    void xlogPresets (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }

    // As for a preset's own ID: the low 16 bits are kept, and 200 is used when the attribute is
    // absent.
    juce::uint16 xreadPresetID (const juce::XmlElement& element, const char* attribute)
    {
        return element.hasAttribute (attribute) ? (juce::uint16) XUtility::XparseLeadingInt (element.getStringAttribute (attribute))
                                                : XProjectPreset::C_lastPowerOffID;
    }
}

XProjectPresetContainer::XProjectPresetContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = 1;
    containerWidth = 0;
    containerHeight = 0;
    // The option lists exist from construction: with no children they hold only the last-power-off
    // entry.
    xregeneratePresetOptionNameIDList();
}

XProjectPresetContainer::~XProjectPresetContainer()
{
    // The children go with the container part; nothing may name them afterwards.
    slots.fill (nullptr);
}

bool XProjectPresetContainer::XaddChild (XBaseObject* child)
{
    // If the base refuses the child, the slot table is left untouched.
    if (! XNamedContainer::XaddChild (child))
        return false;
    if (auto* preset = dynamic_cast<XProjectPreset*> (child))
    {
        // Invalid or unnamed presets stay children but take no slot. A later preset with an ID
        // already in the table replaces the earlier one in that slot.
        if (! preset->XisSlotPreset() || preset->name.isEmpty())
            xlogPresets ("XProjectPresetContainer::XaddChild: Invalid preset ID or name");
        else
            slots[(size_t) preset->presetID] = preset;
    }
    return true;
}

void XProjectPresetContainer::XremoveChild (XBaseObject* child)
{
    // Objects that are not children get null here, so only the base removal runs for them.
    auto* preset = XisChild (child) ? dynamic_cast<XProjectPreset*> (child) : nullptr;
    if (preset != nullptr && ! preset->XisSlotPreset())
    {
        // Removed all the same: a clear or a delete must not leave it behind.
        xlogPresets ("XProjectPresetContainer::XremoveChild: Invalid preset ID");
    }
    else if (preset != nullptr && slots[(size_t) preset->presetID] == preset)
    {
        // A file may hold two presets of one ID: the slot goes to the one that stays.
        XProjectPreset* next = nullptr;
        // The scan runs while the leaving preset is still a child, so it is skipped explicitly.
        // The first named match in child order wins.
        for (auto* other : children)
        {
            auto* candidate = dynamic_cast<XProjectPreset*> (other);
            if (candidate != nullptr && candidate != preset && candidate->presetID == preset->presetID
                && candidate->name.isNotEmpty())
            {
                next = candidate;
                break;
            }
        }
        slots[(size_t) preset->presetID] = next;
    }
    // The base removal runs after the table no longer points at the preset.
    XNamedContainer::XremoveChild (child);
}

bool XProjectPresetContainer::XallowComponentPaste (juce::uint32 mask)
{
    // Paste is allowed only when bit value 4 is set in the mask.
    return (mask & 0x4u) != 0;
}

const juce::String& XProjectPresetContainer::XgetLastPowerOffName()
{
    return XLabelText::get (C_labelLastPowerOffValue);
}

const juce::String& XProjectPresetContainer::XgetPresetSlotName (juce::uint16 presetID) const
{
    // The bound check comes before indexing, so IDs 200 and 1000 give the empty string without
    // touching the array.
    if (presetID > XProjectPreset::C_lastSlotID || slots[(size_t) presetID] == nullptr)
        return XUtility::C_stringEmpty;
    return slots[(size_t) presetID]->name;
}

juce::String XProjectPresetContainer::XgetPresetName (juce::uint16 presetID)
{
    if (presetID == XProjectPreset::C_lastPowerOffID || presetID == XProjectPreset::C_noPresetID)
        return XgetLastPowerOffName();
    // A linear scan of the children, not the table, so presets outside 0-199 or without a name are
    // found too.
    for (auto* child : children)
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
            if (preset->presetID == presetID)
                return preset->name;
    xlogPresets ("XProjectPresetContainer::XgetPresetName: Cannot locate preset:" + juce::String ((int) presetID));
    return XLabelText::get (C_labelInvalidPreset);
}

bool XProjectPresetContainer::XaddProjectPresetData (juce::uint16 presetID, juce::String& presetName, bool presetNoMute)
{
    if (presetID > XProjectPreset::C_lastSlotID)
    {
        xlogPresets ("XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:" + juce::String ((int) presetID));
        return false;
    }
    if (presetName.isEmpty())
    {
        xlogPresets ("XProjectPresetContainer::XaddProjectPresetData: Preset name cannot be empty string.");
        return false;
    }
    // The check covers every preset child, unnamed and out-of-range ones included.
    for (auto* child : children)
    {
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
        {
            if (preset->presetID == presetID || preset->name == presetName)
            {
                xlogPresets ("XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name");
                return false;
            }
        }
    }

    // The unique_ptr owns the new preset until XaddChild accepts it; ownership passes to the
    // container only on success.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_presetObjectID, this, nullptr));
    auto* preset = dynamic_cast<XProjectPreset*> (object.get());
    if (preset == nullptr)
    {
        xlogPresets ("XProjectPresetContainer::XaddProjectPresetData: Error creating preset.");
        return false;
    }
    preset->presetID = presetID;
    preset->name = presetName;
    preset->noMute = presetNoMute;
    if (XaddChild (preset))
        object.release();
    // The rebuild puts the new preset into the options at its child-order position.
    xregeneratePresetOptionNameIDList();

    presetListeners.call ([this] (XProjectPresetContainerListener& l) { l.XpresetModified (this); });
    return true;
}

void XProjectPresetContainer::xregeneratePresetOptionNameIDList()
{
    // Option IDs are preset ID + 1: slot 0 gives 1 and slot 199 gives 200, which keeps them apart
    // from 201 for last power off.
    optionNames.clear();
    optionIDs.clear();
    optionNames.add (XgetLastPowerOffName());
    optionIDs.add (C_lastPowerOffOptionID);
    for (auto* child : children)
    {
        auto* preset = dynamic_cast<XProjectPreset*> (child);
        // An ID outside the slots would share another choice's option ID (200 + 1 is 201).
        if (preset == nullptr || ! preset->XisSlotPreset())
            continue;
        optionNames.add (preset->name);
        optionIDs.add ((int) preset->presetID + 1);
    }
}

void XProjectPresetContainer::XaddPresetListener (XProjectPresetContainerListener* listener)
{
    XListenerList::Xadd (presetListeners, listener);
}

void XProjectPresetContainer::XremovePresetListener (XProjectPresetContainerListener* listener)
{
    XListenerList::Xremove (presetListeners, listener);
}

// ---- XML ----

bool XProjectPresetContainer::XloadXML (juce::XmlElement* element)
{
    // The children load only after the attributes succeed, and the options are rebuilt only when
    // both succeed.
    if (! XloadXMLAttribute (element) || ! XloadContainerXML (element))
        return false;
    xregeneratePresetOptionNameIDList();
    return true;
}

bool XProjectPresetContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // The base result is ignored; only a null element fails.
    XNamedComponent::XloadXMLAttribute (element);
    lastOnlinePreset = xreadPresetID (*element, "LAST_ONLINE");
    lastOfflinePreset = xreadPresetID (*element, "LAST_OFFLINE");
    return true;
}

bool XProjectPresetContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, C_elementName, first, second, third);
}

bool XProjectPresetContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // Unlike presets, both IDs are written even when they are 200 or 1000.
    return XNamedComponent::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendAttribute (stream, "LAST_ONLINE", juce::String ((int) lastOnlinePreset))
        && XXMLUtility::XappendAttribute (stream, "LAST_OFFLINE", juce::String ((int) lastOfflinePreset));
}
