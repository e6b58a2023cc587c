/*
 * Builds the four images sent to a processor unit (netlist, presets, schematic and third-party
 * control config), then tells whether the unit's stored design matches them. XcompileDevice
 * creates the images for the mapped unit and fills the preset table. It retargets the processor's
 * own panel pages and lets the project control schematic add its values. XgenericCompileDSPDevice
 * then compiles the schematic into the images, saves the design text and writes the touch-panel
 * file. Any failure from that point drops every image through XreleaseCompiledImages. When the
 * unit is online, the rate and the hashes it reports are compared with the new images and the
 * panel file hash to set netlistModified.
 */
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XDevicePushSteps.h"
#include "devices/XOrvaneControlDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XControlSchematicContainer.h"
#include "containers/XProjectContainer.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "ids/XOrvaneDeviceID.h"
#include "live/XOrvanePhysicalDevices.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_literalCannotLocateDesign = 69;
    constexpr juce::uint16 C_numPresetSlots = 200;
    // Written into the card table for a configurable slot that holds no card or no card
    // definition.
    constexpr juce::uint32 C_emptyCardSlot = 9999999;

    // What the unit reports about the design it holds.
    struct XReportedDesign
    {
        VelmarDSPSamplingRate samplingRate = 0;
        juce::String netlistHash, schematicHash, panelHash;
        juce::String presetHashes[C_numPresetSlots];
    };

    // A copy taken under the identity lock; all empty (rate 0) without a newer-family identity.
    XReportedDesign xreportedDesign (XDeviceProxy* proxy)
    {
        XReportedDesign reported;
        if (proxy == nullptr)
            return reported;
        proxy->XwithDeviceID ([&] (XDeviceID* identity)
        {
            if (identity == nullptr)
                return;
            // A slot the identity has no hash for keeps an empty string.
            for (juce::uint16 n = 0; n < C_numPresetSlots; ++n)
                if (identity->presetHashes.contains ((juce::int16) n))
                    reported.presetHashes[n] = identity->presetHashes[(juce::int16) n];
            // Only a newer-family identity carries rate and design hashes, so an older one leaves
            // the rate at 0 and those hashes empty.
            if (auto* unit = dynamic_cast<XOrvaneDeviceID*> (identity))
            {
                reported.samplingRate = unit->samplingRate;
                reported.netlistHash = unit->netlistHash;
                reported.schematicHash = unit->schematicHash;
                reported.panelHash = unit->panelHash;
            }
        });
        return reported;
    }

    // The card table of the model: its hard-coded list (none when longer than the table), or
    // one entry per configurable slot up to the model's maximum.
    void xfillCardTable (XDSPOrvaneNetlist& netlist, const XOrvaneDeviceDefinition& model,
                         const std::unique_ptr<XDeviceIOCard> (&slots)[XCardConnectivityComponent::C_numSlots])
    {
        // Cleared first, so a hard-coded list too long for the netlist returns with an empty
        // table.
        netlist.XsetCardSlotList ({});
        juce::Array<juce::uint32> values;
        if (model.ioCardHardcoded)
        {
            if (model.ioCardHardcode.size() > (int) XDSPOrvaneNetlist::C_maxNumOfCardSlot)
                return;
            for (auto value : model.ioCardHardcode)
                values.add ((juce::uint32) value);
        }
        else
        {
            // With ioCardMax 4, four entries are written, each the slot card's definitionID or the
            // empty-slot value; a larger maximum is capped at the netlist's slot count.
            const int count = juce::jmin (model.ioCardMax, (int) XDSPOrvaneNetlist::C_maxNumOfCardSlot);
            for (int n = 0; n < count; ++n)
            {
                const auto* card = slots[n].get();
                values.add (card != nullptr && card->cardDefinition != nullptr ? card->cardDefinition->definitionID
                                                                                : C_emptyCardSlot);
            }
        }
        netlist.XsetCardSlotList (values);
    }
}

void XOrvaneDSPDevice::XreleaseCompiledImages()
{
    netlistImage = nullptr;
    presetImage = nullptr;
    schematicImage = nullptr;
    thirdPartyImage = nullptr;
}

bool XOrvaneDSPDevice::XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                       XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                                       VelmarDSPNetlistModifiedType& netlistModified, juce::String& message, VelmarResultStatus& status)
{
    juce::ignoreUnused (deviceMap, genericMap, typeMap);

    // A mapped ID of 0 or a mapped device of another kind gives a null unit for
    // XtakeCompileMapping to report.
    auto* unit = mappedDeviceID != 0 ? dynamic_cast<XOrvaneDSPPhysicalDevice*> (mappedPhysicalDevice) : nullptr;
    // When no usable mapping is taken, the call still counts as success and no images are built.
    if (! XDevicePushSteps::XtakeCompileMapping (unit, mapped, physicalDeviceName, status))
        return true;
    auto* proxy = unit->XgetDeviceProxy();

    auto* project = XgetProject();
    auto* model = XgetDeviceDefinition();
    if (project == nullptr || project->presetList == nullptr || model == nullptr)
    {
        status = VELMAR_RESULT_ERROR;
        return false;
    }

    juce::Array<juce::uint64> deviceList;
    // Every device in the whole project map goes into the schematic's group list, in the map's
    // iteration order.
    for (juce::HashMap<juce::int16, juce::int64>::Iterator it (allDeviceMap); it.next();)
        deviceList.add ((juce::uint64) it.getValue());

    const auto deviceID = (juce::uint64) mappedDeviceID;
    netlistImage = new XDSPOrvaneNetlist();
    // A model without a processor definition is compiled for one core.
    netlistImage->XinitializeNetlistHeader (deviceID, model->processor != nullptr ? (juce::uint32) model->processor->numCores : 1u);

    presetImage = new XDSPOrvanePreset();
    presetImage->XsetDeviceID (deviceID);

    schematicImage = new XDSPVelmarSchematic();
    schematicImage->XsetDeviceID (deviceID);
    schematicImage->projectID = project->projectID;
    schematicImage->powerOnPreset = project->powerOnPreset;
    schematicImage->groupIDs = deviceList;

    thirdPartyImage = new XDSPOrvane3rdPartyControlConfig();
    thirdPartyImage->XsetDeviceID (deviceID);

    auto& presets = *project->presetList;
    // A slot is enabled only if it has a name and a preset child with that presetID. For example,
    // slot 5 named but with no child of presetID 5 is cleared.
    for (juce::uint16 n = 0; n < C_numPresetSlots; ++n)
    {
        const auto& presetName = presets.XgetPresetSlotName (n);
        XProjectPreset* preset = nullptr;
        if (presetName.isNotEmpty())
            for (auto* child : presets.children)
                if (auto* p = dynamic_cast<XProjectPreset*> (child); p != nullptr && p->presetID == n)
                {
                    preset = p;
                    break;
                }
        if (preset != nullptr)
            presetImage->XenablePreset (n, presetName, preset->noMute);
        else
            presetImage->XclearPreset (n);
    }

    // Panel objects of the processor's own control device are moved from its project ID to the
    // unit's device ID used in the images.
    if (ownControlDevice != nullptr)
        for (auto* child : ownControlDevice->children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                page->XupdateOrvaneControlObjectTargetDeviceID (XgetDeviceProjectPermID(), deviceID);

    // The project controller starts the project's logic with its designed values.
    if (controllerOption && project->controlSchematic != nullptr && ! project->controlSchematic->children.isEmpty()
        && ! project->controlSchematic->XgenerateNetlistParam (netlistImage.get(), status, message))
    {
        XreleaseCompiledImages();
        return false;
    }

    // Compiles the schematic into the images built above, so it must come after them.
    if (! XgenericCompileDSPDevice (message, status))
    {
        XreleaseCompiledImages();
        return false;
    }

    // Options are copied only once the images have compiled.
    netlistImage->webOption = webOption;
    netlistImage->scheduleOption = scheduleOption;
    netlistImage->controllerOption = controllerOption;
    if (model->ioCardConfigurable || model->ioCardHardcoded)
        xfillCardTable (*netlistImage, *model, slotCards);

    // The proxy's status is used when there is one. An offline unit returns success with online
    // and netlistModified left as they were.
    if (! (proxy != nullptr ? proxy->XgetProxyOnlineStatus() : unit->XgetOnlineStatus()))
        return true;
    online = true;

    const auto* schematic = XgetSchematics().getFirst();
    const auto reported = xreportedDesign (proxy);
    // No schematic counts as rate 0, so it matches an identity that reports no rate and goes on to
    // the hash compare.
    if ((schematic != nullptr ? schematic->XgetSamplingRate() : 0) != reported.samplingRate)
    {
        netlistModified = VELMAR_NETLIST_OTHER_RATE;
        return true;
    }

    // Every image is compared, whatever the caller passed in.
    bool same = netlistImage->XgetNetlistHash() == reported.netlistHash
             && schematicImage->XgetHash() == reported.schematicHash
             && touchPanelHash == reported.panelHash;
    if (same)
    {
        // All 200 slot hashes are generated before any is read; the compare then stops at the
        // first slot that differs.
        for (juce::uint16 n = 0; n < C_numPresetSlots; ++n)
            presetImage->XgenerateHash (n);
        for (juce::uint16 n = 0; n < C_numPresetSlots && same; ++n)
            same = presetImage->XgetHash (n) == reported.presetHashes[n];
    }
    netlistModified = same ? VELMAR_NETLIST_SAME : VELMAR_NETLIST_MODIFIED;
    return true;
}

bool XOrvaneDSPDevice::XgenericCompileDSPDevice (juce::String& message, VelmarResultStatus& status)
{
    auto* schematic = XgetSchematics().getFirst();
    if (schematic == nullptr)
    {
        // Appended, so messages from earlier devices are kept.
        message << XLiteral::get (C_literalCannotLocateDesign) << name << "\n";
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    if (! schematic->XcompileSchematic (this, netlistImage.get(), presetImage.get(), thirdPartyImage.get(), status, message))
        return false;
    if (! XsaveCompiledDesignText (*schematic, message, status))
        return false;
    // touchPanelHash was cleared while saving the design text; this write sets it again, or leaves
    // it empty when there are no panels.
    return XwriteTouchPanelFile();
}
