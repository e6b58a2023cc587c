/*
 * Builds, reads, writes and edits the project root. The constructor makes the preset list, the
 * scheduler and the control schematic through the factory and registers the project as the list's
 * preset listener; the destructor unregisters it before the three are released. Reading runs the
 * project's attributes and children first, then the preset list (or loose presets), then the
 * scheduler and the schematic, then rebuilds the associations and clears the modified state.
 * Writing puts the three documents after the children in the same order. The power-on preset is
 * kept as a preset ID but offered and edited as a preset name.
 */
#include "containers/XProjectContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

// The tags accepted as children when reading. The constructor takes the count from this array's
// size, so adding a tag also means raising the bound of 13 in the declaration.
const juce::String XProjectContainer::C_allowedXMLNode[13] = {
    "COMPONENT", "KALIMBRE_DEVICE", "KALPANEL_MINI_DEVICE", "KALPANEL_TOUCH_DEVICE", "KALPANEL_PC_DEVICE",
    "KALIMBRE_SITE_MASTER_DEVICE", "DANTE_DEVICE", "GENERIC_DEVICE", "KALCONSOLE_DEVICE", "ORVANE_DSP_DEVICE",
    "ORVANE_CONTROL_DEVICE", "TOLVA_DEVICE",
    // Written by the 3rd-party device: without it a project would lose the device on reading.
    "THIRD_PARTY_DEVICE" };
const juce::String XProjectContainer::C_elementName ("PROJECT");
// The start of the power-on attribute, written as raw text: a leading space, the name, the equals
// sign and the opening quote; C_endQuote closes it.
const juce::String XProjectContainer::C_powerOnPresetTag (" POWERON_PRESET=\"");

namespace
{
    // Factory object IDs handed to XBaseObject::XcreateObject for the documents, the loose presets
    // and the editor made in this file.
    constexpr VelmarObjectID C_presetListID = 78100;
    constexpr VelmarObjectID C_presetID = 78101;
    constexpr VelmarObjectID C_schedulerID = 130017;
    constexpr VelmarObjectID C_controlSchematicID = 130022;
    constexpr VelmarObjectID C_projectEditorID = 220000;

    // A document of the project, made by the factory; null (the factory logged why) when the
    // factory does not make that class.
    template <typename Document>
    std::unique_ptr<Document> xmakeDocument (VelmarObjectID objectID, const XBaseObject* project)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectID, project, nullptr));
        auto* document = dynamic_cast<Document*> (object.get());
        // Ownership moves to the typed pointer only when the cast succeeds. Otherwise the object
        // the factory made, if any, is deleted when object goes out of scope, so a result of
        // another class never leaks.
        if (document != nullptr)
            object.release();
        return std::unique_ptr<Document> (document);
    }

    bool xappendText (juce::FileOutputStream* stream, const char* attribute, const juce::String& text)
    {
        // An empty text writes nothing and counts as success, so empty fields are left out of the
        // file. Reading gives JUCE's default of an empty string for a missing attribute, so the
        // field round-trips.
        return text.isEmpty() || XXMLUtility::XappendEscapedAttribute (stream, attribute, text);
    }
}

XProjectContainer::XProjectContainer()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = (juce::int32) std::size (C_allowedXMLNode);
    selectionTreeKind = VELMAR_TREE_PROJECT;
    // Any of the three documents may be null; every later use checks for that first.
    presetList = xmakeDocument<XProjectPresetContainer> (C_presetListID, this);
    // Registers the project so the list can call XpresetModified; the destructor removes it again.
    if (presetList != nullptr)
        presetList->XaddPresetListener (this);
    powerOnPreset = XProjectPreset::C_noPresetID;
    scheduler = xmakeDocument<XProjectScheduleContainer> (C_schedulerID, this);
    controlSchematic = xmakeDocument<XControlSchematicContainer> (C_controlSchematicID, this);
    growOnPaste = true;
    childrenDrawn = true;
}

XProjectContainer::~XProjectContainer()
{
    // Unregisters while the list still exists, so the list is not left holding a pointer to the
    // project being destroyed.
    if (presetList != nullptr)
        presetList->XremovePresetListener (this);
    presetList.reset();
    scheduler.reset();
    controlSchematic.reset();
}

XBaseObject* XProjectContainer::XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child)
{
    if (child == nullptr || ! XisChild (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    // The editor is made on the project itself whichever child is given; the child only has to be
    // one of the project's.
    return XBaseObject::XcreateObject (C_projectEditorID, owner, static_cast<XBaseContainer*> (this));
}

bool XProjectContainer::XallowComponentPaste (juce::uint32 mask)
{
    // Accepts a paste only when bit 0 of the mask is set: mask 0x3 passes, 0x2 is refused.
    return (mask & 0x1u) != 0;
}

bool XProjectContainer::XpropagateChildModifiedState (bool newState)
{
    // The three documents are not among the children, so they have to be reached one by one after
    // the base has handled the children.
    XNamedContainer::XpropagateChildModifiedState (newState);
    if (presetList != nullptr)
        presetList->XpropagateChildModifiedState (newState);
    if (scheduler != nullptr)
        scheduler->XpropagateChildModifiedState (newState);
    if (controlSchematic != nullptr)
        controlSchematic->XpropagateChildModifiedState (newState);
    return true;
}

// ---- XML ----

bool XProjectContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    // A failure in the base attributes stops reading before any project field changes.
    if (! XDocumentContainer::XloadXMLAttribute (element))
        return false;
    projectType = XUtility::XparseLeadingInt (element->getStringAttribute ("PROJECT_TYPE"));
    projectID = element->getStringAttribute ("PROJECT_ID");
    companyName = element->getStringAttribute ("COMPANY_NAME");
    companyAddress = element->getStringAttribute ("COMPANY_ADDRESS");
    author = element->getStringAttribute ("AUTHOR");
    description = element->getStringAttribute ("DESC");
    note = element->getStringAttribute ("NOTE");
    key = element->getStringAttribute ("KEY");
    // A missing POWERON_PRESET means no preset (C_noPresetID), not 0. A present value is narrowed
    // to 16 bits, so 70000 would become 4464.
    powerOnPreset = element->hasAttribute ("POWERON_PRESET")
                        ? (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("POWERON_PRESET"))
                        : XProjectPreset::C_noPresetID;
    return true;
}

bool XProjectContainer::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // The writes stop at the first one that fails. PROJECT_TYPE is always written, even when it is
    // 0. The power-on preset is written only when one is set.
    return XDocumentContainer::XupdateXMLAttribute (stream, second, third)
        && xappendText (stream, "COMPANY_NAME", companyName)
        && XXMLUtility::XappendAttribute (stream, "PROJECT_TYPE", juce::String (projectType))
        && xappendText (stream, "PROJECT_ID", projectID)
        && xappendText (stream, "COMPANY_ADDRESS", companyAddress)
        && xappendText (stream, "AUTHOR", author)
        && xappendText (stream, "DESC", description)
        && xappendText (stream, "NOTE", note)
        && xappendText (stream, "KEY", key)
        && (powerOnPreset == XProjectPreset::C_noPresetID
            || XXMLUtility::XappendText (stream, C_powerOnPresetTag + juce::String ((int) powerOnPreset) + C_endQuote));
}

bool XProjectContainer::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    bool loaded = false;
    {
        // The loading scope covers only the project's own attributes and children; it has ended
        // before the preset list and the documents are read.
        const ScopedLoading scope (this);
        loaded = XloadXMLAttribute (element) && XloadContainerXML (element);
    }
    if (! loaded)
        return false;

    // The first preset list only; without one, the older layout's loose presets.
    juce::XmlElement* listElement = nullptr;
    // Matched without regard to case; any later preset list is ignored.
    for (auto* child : element->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase (XProjectPresetContainer::C_elementName))
        {
            listElement = child;
            break;
        }
    }
    // A failed list read fails the whole load, but the attributes and children already read stay
    // in place.
    if (presetList != nullptr && listElement != nullptr && ! presetList->XloadXML (listElement))
        return false;
    if (presetList != nullptr && listElement == nullptr)
    {
        bool anyPreset = false;
        for (auto* child : element->getChildIterator())
        {
            if (! child->getTagName().equalsIgnoreCase (XProjectPreset::C_elementName))
                continue;
            // Each loose preset is made with the list as its parent. It is released only after the
            // list accepted it, so on any failure the unique_ptr deletes it and the load fails.
            std::unique_ptr<XBaseObject> preset (XBaseObject::XcreateObject (C_presetID, presetList.get(), nullptr));
            if (preset == nullptr || ! preset->XloadXML (child) || ! presetList->XaddChild (preset.get()))
                return false;
            preset.release();
            anyPreset = true;
        }
        // The choices would still be those of an empty list.
        if (anyPreset)
            presetList->xregeneratePresetOptionNameIDList();
    }

    // Each matching element is read after clearing its document, so a repeated element replaces
    // the earlier contents rather than adding to them.
    for (auto* child : element->getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (scheduler != nullptr && tag.equalsIgnoreCase (XProjectScheduleContainer::C_elementName))
        {
            scheduler->XBaseContainer::XclearContainer();
            // Calls the XSizableComponent version directly, so any XloadXML override in the
            // scheduler class is not used here.
            if (! scheduler->XSizableComponent::XloadXML (child))
                return false;
        }
        else if (controlSchematic != nullptr && tag.equalsIgnoreCase (XControlSchematicContainer::C_elementName))
        {
            controlSchematic->XclearContainer();
            if (! controlSchematic->XloadXML (child))
                return false;
        }
    }

    // The associations name other children: every one of them exists now.
    for (auto* child : children)
        if (auto* device = dynamic_cast<XProjectRoleDevice*> (child))
            device->XreGenerateAssociatedControlDeviceObject();

    // Passes the not-modified state to the children and to all three documents, including the ones
    // read outside the loading scope.
    XpropagateChildModifiedState (false);
    return true;
}

bool XProjectContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // A document that could not be made is skipped without failing the write, so the output then
    // simply lacks that element.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, first, second, third)
        && XupdateContainerXML (stream, first, second, third)
        && (presetList == nullptr || presetList->XupdateXML (stream, first, second, third))
        && (scheduler == nullptr || scheduler->XupdateXML (stream, first, second, third))
        && (controlSchematic == nullptr || controlSchematic->XupdateXML (stream, first, second, third))
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

// ---- power-on preset ----

bool XProjectContainer::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // The base's result is ignored; this always returns true.
    XDocumentContainer::XloadPropertyAttributes (list, first, second);
    if (projectType == 1 && presetList != nullptr)
    {
        const auto property = VELMAR_PROP_POWER_ON_PRESET;
        list.XsetPropertyOptions (property, presetList->optionNames, presetList->optionIDs);
        // The second argument is false only when first and second are both true and nonEditable is
        // false; first=true with second=false gives true. The value shown is the preset's name,
        // not its ID.
        list.XaddPropertyData (property, ! (first && second && ! nonEditable),
                               juce::var (presetList->XgetPresetName (powerOnPreset)));
    }
    return true;
}

bool XProjectContainer::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // The base's own properties are handled first; when it takes the property, nothing else is
    // done here.
    if (XDocumentContainer::XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property != VELMAR_PROP_POWER_ON_PRESET || presetList == nullptr)
        return false;

    const auto text = value.toString();
    auto newPreset = XProjectPreset::C_noPresetID;
    // The last-power-off name, or any name that matches no slot preset, leaves newPreset at
    // C_noPresetID, so an unknown name clears the power-on preset.
    if (text != XProjectPresetContainer::XgetLastPowerOffName())
    {
        for (auto* child : presetList->children)
        {
            auto* preset = dynamic_cast<XProjectPreset*> (child);
            // Only a preset slot can be recalled at power-on.
            if (preset != nullptr && preset->XisSlotPreset() && preset->name == text)
            {
                newPreset = preset->presetID;
                break;
            }
        }
    }
    // An unchanged choice returns false and does not mark the project modified.
    if (newPreset == powerOnPreset)
        return false;
    powerOnPreset = newPreset;
    XpropagateParentModifiedState (true);
    return true;
}

void XProjectContainer::XpresetModified (XBaseObject* object)
{
    auto* list = dynamic_cast<XProjectPresetContainer*> (object);
    // Checks the list it was given, not the presetList member. With no power-on preset set there
    // is nothing to check.
    if (list == nullptr || powerOnPreset == XProjectPreset::C_noPresetID)
        return;
    for (auto* child : list->children)
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
            if (preset->XisSlotPreset() && preset->presetID == powerOnPreset)
                return;
    // With power-on preset 3 and no slot preset of ID 3 left in the list, no child matches and the
    // ID falls back to none.
    powerOnPreset = XProjectPreset::C_noPresetID;
}
