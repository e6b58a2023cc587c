/*
 * Exports a device's schematic with its preset values to an XML file. The proxy's schematic bytes,
 * netlist parameter addresses, preset count and all 70 preset buffers are taken as copies. The
 * schematic is loaded from those bytes and given the device's current values. Then each enabled
 * value of each slot in each preset is written into the schematic before it is saved.
 */
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XSchematicExportTarget.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include <memory>
#include <vector>

namespace
{
    const juce::String C_exportPrefix ("XKalimbreDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ");

    // This builds one log line describing a parameter address, giving its protocol, processor
    // type, target string, device, module and DSP indices.
    juce::String xdescribe (const XDSPVelmarParameterID& a)
    {
        return juce::String ("Kalimbre DSP Parameter:") + " Protocol Type: " + juce::String ((int) a.dspType)
             + " Orvane processor type: " + juce::String ((int) a.processType)
             + " Protocol Target String: " + a.controlString
             + " Physical Device: " + juce::String (a.XgetDevicePhysicalID())
             + " mod ID:" + juce::String (a.XgetModulePermID()) + " ->" + a.XgetModuleDefinitionName()
             + " ModType:" + juce::String (a.XgetDSPModType()) + " Ch:" + juce::String (a.XgetDSPChannelID())
             + " Aux" + juce::String (a.XgetDSPAuxID()) + " Param:" + juce::String (a.XgetDSPParamID());
    }
}

// The proxy's images are copied under its image lock first: an online action may replace them
// while the export runs.
bool XKalimbreDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (juce::File& file)
{
    // A proxy that is not a DSP proxy leaves object null, so the null check on schematic below
    // handles both failures.
    auto* proxy = dynamic_cast<XKalimbreDSPDeviceProxy*> (deviceProxy.get());
    std::unique_ptr<XBaseObject> object;
    if (proxy != nullptr)
        object.reset (XBaseObject::XcreateObject (XSchematicExportTarget::C_schematicObjectID, nullptr, nullptr));
    auto* schematic = dynamic_cast<XSchematicExportTarget*> (object.get());
    if (schematic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_exportPrefix + "error creating schematic. Operation aborted!");
        return false;
    }

    // Without schematic bytes there is nothing to load, so the export stops before any preset is
    // read.
    const auto schematicBytes = proxy->XcopySchematic();
    if (schematicBytes.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, C_exportPrefix + "cannot obtain device schematic or preset data. operation aborted!");
        return false;
    }
    const auto addresses = proxy->XcopyNetlistParameterIDs();
    const auto presetCount = proxy->XgetPresetCount();
    std::vector<juce::MemoryBlock> presetBuffers;
    for (int p = 0; p < XKalimbreDSPDeviceProxy::C_numPresets; ++p)
        presetBuffers.push_back (proxy->XcopyPresetBuffer (p));

    if (! schematic->XloadContainerXMLFromDataBuffer (static_cast<const juce::uint8*> (schematicBytes.getData()),
                                                      (juce::uint32) schematicBytes.getSize())
        || ! schematic->XsetCurrentValueFromPhysicalDevice (proxy->XgetDeviceID()))
    {
        XLogger::Xlog (XLOG_ERROR, C_exportPrefix + "Error updating schamatic with current value. operation aborted!");
        return false;
    }

    // Slot order follows the netlist's slots. For example, slot 3 reads 4 bytes at C_valueOffset +
    // 12, and its enable byte is at C_enableOffset + 3.
    for (size_t slot = 0; slot < addresses.size(); ++slot)
    {
        const auto& address = *addresses[slot];
        XLogger::Xlog (XLOG_ERROR, xdescribe (address));
        for (int p = 0; p < XKalimbreDSPDeviceProxy::C_numPresets; ++p)
        {
            // Presets at or beyond the proxy's preset count are logged and skipped.
            if ((juce::uint32) p >= presetCount)
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XgetPresetDataValue: Invalid preset ID:" + juce::String (p));
                continue;
            }
            const auto& buffer = presetBuffers[(size_t) p];
            const auto valueAt = XDSPKalimbrePreset::C_valueOffset + 4 * slot;
            // A buffer too short to hold this slot's value, or an empty copy, means there is no
            // preset p to read.
            if (buffer.getSize() < valueAt + 4)
                continue;   // no preset p on the device
            const auto* bytes = static_cast<const juce::uint8*> (buffer.getData());
            // Only an enable byte of 0x00 marks the value as set; any other value skips the slot.
            if (bytes[XDSPKalimbrePreset::C_enableOffset + slot] != 0x00)
                continue;
            // The 4 bytes are read big-endian and taken as a signed value, so 0xFFFFFFFF becomes
            // -1.
            juce::var value ((int) (juce::int32) XDeviceImageFile::XgetBE32 (bytes + valueAt));
            schematic->XsetDataValueToPreset ((juce::uint16) p, address.XgetModulePermID(), address.XgetDSPModType(),
                                              address.XgetDSPChannelID(), address.XgetDSPAuxID(), address.XgetDSPParamID(), value);
        }
    }

    // The file is written only after every preset value has been applied.
    if (! schematic->XsaveSchematicXML (file, true))
    {
        XLogger::Xlog (XLOG_ERROR, C_exportPrefix + "Error saving schematic to file. operation aborted!");
        return false;
    }
    return true;
}
