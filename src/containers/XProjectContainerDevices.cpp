/*
 * Carries the project's handling of its design devices. Children are sorted by their
 * XProjectDevice kind and then cast to the role, DSP request or definition part a task needs.
 * Adding a newer-family DSP device placed new settles its scheduler and controller roles from the
 * other children. Adding a site master takes the scheduler role from the others, and removing any
 * device makes every newer-family DSP device rebuild its associations. Upward requests and name
 * lookups go to the DSP child with the matching componentID, and preset entries are added for slot
 * IDs a device defines but the list lacks.
 */
#include "containers/XProjectContainer.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"

// The project's dealings with its design devices: roles, associations, requests and names.

namespace
{
    // The compile type of a site-manager console.
    constexpr int C_siteManagerCompileType = 5;

    // Anything that is not a design device counts as OTHER, so every kind test below passes it
    // over.
    VelmarProjectDeviceKind xkindOf (const XBaseObject* object)
    {
        if (auto* device = dynamic_cast<const XProjectDevice*> (object))
            return device->XgetProjectDeviceKind();
        return VELMAR_PROJECT_DEVICE_OTHER;
    }

    // The newer-family DSP device part of a child, or null.
    XProjectRoleDevice* xroleDevice (XBaseObject* object)
    {
        // Both checks must pass: the kind must be ORVANE_DSP and the object must also implement
        // XProjectRoleDevice.
        return xkindOf (object) == VELMAR_PROJECT_DEVICE_ORVANE_DSP ? dynamic_cast<XProjectRoleDevice*> (object) : nullptr;
    }

    // The DSP request part of a child of a DSP device kind that names modules and presets.
    XProjectDSPDevice* xmoduleDevice (XBaseObject* object)
    {
        // Site masters and control devices give null here; note that xfindDSPDevice selects by
        // XisDSPDevice instead, so the two can pick different children.
        switch (xkindOf (object))
        {
            case VELMAR_PROJECT_DEVICE_KALIMBRE_DSP:
            case VELMAR_PROJECT_DEVICE_ORVANE_DSP:
            case VELMAR_PROJECT_DEVICE_KAL_CONSOLE:
                return dynamic_cast<XProjectDSPDevice*> (object);
            default:
                return nullptr;
        }
    }

    const XObjectDefinition* xdefinitionOf (const XBaseObject* object)
    {
        auto* component = dynamic_cast<const XComponent*> (object);
        // Null for any object that is not a component.
        return component != nullptr ? component->definition : nullptr;
    }

    void xmarkModified (XBaseObject* object)
    {
        // An object that is not a component is left unmarked.
        if (auto* component = dynamic_cast<XComponent*> (object))
            component->XpropagateParentModifiedState (true);
    }
}

// ---- adding and removing devices ----

bool XProjectContainer::XaddChild (XBaseObject* child)
{
    // Roles are looked at only after the base accepted the child; a refused child changes no
    // roles.
    if (! XDocumentContainer::XaddChild (child))
        return false;

    if (auto* roles = xroleDevice (child))
    {
        // A device read from a file keeps the roles the file gives.
        if (roles->freshDevice)
            xdecideDeviceRoles (child, *roles);
    }
    else if (xkindOf (child) == VELMAR_PROJECT_DEVICE_KALIMBRE_SM)
    {
        // The site master runs the scheduler.
        for (auto* other : children)
        {
            auto* otherRoles = xroleDevice (other);
            // Only devices that held the scheduler role are changed and marked modified.
            if (otherRoles != nullptr && otherRoles->scheduleOption)
            {
                otherRoles->scheduleOption = false;
                xmarkModified (other);
            }
        }
    }
    return true;
}

void XProjectContainer::xdecideDeviceRoles (XBaseObject* device, XProjectRoleDevice& roles)
{
    // The scheduler counts as taken by another newer-family DSP device with scheduleOption set, by
    // a console whose definition has compileType 5, or by any site master. The controller counts
    // as taken only by another newer-family DSP device with controllerOption set.
    bool schedulerFree = true;
    bool controllerFree = true;
    for (auto* other : children)
    {
        // Skips the device itself, which may already be among the children.
        if (other == device)
            continue;
        switch (xkindOf (other))
        {
            case VELMAR_PROJECT_DEVICE_ORVANE_DSP:
                if (auto* otherRoles = dynamic_cast<XProjectRoleDevice*> (other))
                {
                    schedulerFree = schedulerFree && ! otherRoles->scheduleOption;
                    controllerFree = controllerFree && ! otherRoles->controllerOption;
                }
                break;
            case VELMAR_PROJECT_DEVICE_KAL_CONSOLE:
                // A console without a Kalimbre definition does not block the scheduler.
                if (auto* console = dynamic_cast<const XKalimbreDeviceDefinition*> (xdefinitionOf (other)))
                    schedulerFree = schedulerFree && console->compileType != C_siteManagerCompileType;
                break;
            case VELMAR_PROJECT_DEVICE_KALIMBRE_SM:
                schedulerFree = false;
                break;
            default:
                break;
        }
    }

    const auto* model = dynamic_cast<const XOrvaneDeviceDefinition*> (xdefinitionOf (device));
    // With a site master present and a model offering both roles, the new device gets
    // scheduleOption false and, when no other device holds the controller, controllerOption true.
    // Without an Orvane model both roles are false.
    roles.scheduleOption = model != nullptr && model->scheduler && schedulerFree;
    xmarkModified (device);
    roles.controllerOption = model != nullptr && model->controller && controllerFree;
    xmarkModified (device);
}

void XProjectContainer::XremoveChild (XBaseObject* child)
{
    // Worked out before the base removes the child, because afterwards XisChild would no longer
    // hold.
    const bool device = XisChild (child) && dynamic_cast<XProjectDevice*> (child) != nullptr;
    if (device && xkindOf (child) == VELMAR_PROJECT_DEVICE_ORVANE_CONTROL)
        for (auto* other : XgetChildrenSnapshot())
            if (auto* roles = xroleDevice (other))
                roles->XremoveAssoicatedControlDevice (child);
    XDocumentContainer::XremoveChild (child);

    // An association may name a device of any kind; none may keep the one that went.
    if (device)
        for (auto* other : children)
            if (auto* roles = xroleDevice (other))
                roles->XreGenerateAssociatedControlDeviceObject();
}

// ---- requests from devices ----

XProjectDSPDevice* XProjectContainer::xfindDSPDevice (juce::uint16 deviceID)
{
    // Returns the first child that reports XisDSPDevice, implements XProjectDSPDevice and has this
    // componentID.
    for (auto* child : children)
    {
        auto* device = dynamic_cast<XProjectDevice*> (child);
        if (device == nullptr || ! device->XisDSPDevice())
            continue;
        auto* dsp = dynamic_cast<XProjectDSPDevice*> (child);
        if (dsp != nullptr && child->componentID == deviceID)
            return dsp;
    }
    return nullptr;
}

bool XProjectContainer::XpropagateParentCheck3rdPartyControlConfigNameRequest (juce::uint16 deviceID, juce::String& text)
{
    auto* device = xfindDSPDevice (deviceID);
    // No matching device gives false; 0 for the count request.
    return device != nullptr && device->Xcheck3rdPartyControlConfigName (text);
}

int XProjectContainer::XpropagateParentCheck3rdPartyControlConfigCountRequest (juce::uint16 deviceID)
{
    auto* device = xfindDSPDevice (deviceID);
    // The unsigned count is cast to int for the caller.
    return device != nullptr ? (int) device->Xget3rdPartyControlConfigCount() : 0;
}

bool XProjectContainer::XpropagateParentSet3rdPartyControlConfigRequest (int index, juce::uint16 deviceID,
                                                                         juce::uint16 moduleID, juce::String& text)
{
    auto* device = xfindDSPDevice (deviceID);
    return device != nullptr && device->Xset3rdPartyControlConfig (index, moduleID, text);
}

bool XProjectContainer::XpropagateParentRemove3rdPartyControlConfigRequest (int index, juce::uint16 deviceID,
                                                                            juce::uint16 moduleID)
{
    auto* device = xfindDSPDevice (deviceID);
    return device != nullptr && device->Xremove3rdPartyControlConfig (index, moduleID);
}

bool XProjectContainer::XpropagateParentCheckConfigIPUsedRequest (juce::String& ipAddress, juce::String& message)
{
    // Only devices that take control mapping are asked; the first that reports the IP ends the
    // search.
    for (auto* child : children)
    {
        auto* device = dynamic_cast<XProjectDevice*> (child);
        if (device != nullptr && device->XisSupportControlMapping() && device->XcheckConfigIPUsed (ipAddress, message))
            return true;
    }
    return false;
}

// ---- names and presets ----

juce::String XProjectContainer::XgetProjectDeviceModuleName (juce::uint16 deviceID, juce::uint16 moduleID)
{
    // A child found by the ID but of another kind, such as a site master, still gives an empty
    // name.
    if (auto* device = xmoduleDevice (XgetChildComponent (deviceID)))
        return device->XgetDSPModuleName (moduleID);
    return {};
}

juce::String XProjectContainer::XgetProjectDeviceModuleParamName (juce::uint16 deviceID, juce::uint16 moduleID,
                                                                  juce::uint8 parameter)
{
    if (auto* device = xmoduleDevice (XgetChildComponent (deviceID)))
        return device->XgetDSPModuleParamName (moduleID, parameter);
    return {};
}

void XProjectContainer::XregenerateMissingPresetEntry()
{
    if (presetList == nullptr)
        return;
    // Slot IDs run from 0 to C_lastSlotID inclusive.
    for (int id = 0; id <= (int) XProjectPreset::C_lastSlotID; ++id)
    {
        bool listed = false;
        // A preset of any type with the ID counts as listed, not only a slot preset.
        for (auto* child : presetList->children)
            if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                listed = listed || preset->presetID == id;
        if (listed)
            continue;

        bool defined = false;
        for (auto* child : children)
        {
            auto* device = xmoduleDevice (child);
            if (device != nullptr && device->XhasPresetDefined ((juce::uint16) id))
            {
                defined = true;
                break;
            }
        }
        if (defined)
        {
            // Names count from one: slot ID 0 becomes "Preset 1".
            auto presetName = "Preset " + juce::String (id + 1);
            presetList->XaddProjectPresetData ((juce::uint16) id, presetName, true);
        }
    }
}
