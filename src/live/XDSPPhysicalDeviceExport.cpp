#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbreDSPDeviceProxy.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XSchematicExportTarget.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPOrvanePreset.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDeviceImageFile.h"
#include "foundation/XLogger.h"
#include <functional>
#include <memory>
#include <vector>

// Both families export the same way: a schematic from the device's schematic text, the current
// values of its parameter proxies, the stored presets' values, the file. The proxy's images are
// copied under its image lock first: an online action may replace them while the export runs.

namespace
{
    // Stores the values of a copy of the device's presets in the schematic.
    using XPresetWriter = std::function<void (XSchematicExportTarget&)>;

    // Makes the schematic (only for a proxy of the family's DSP kind), copies the schematic
    // text and, through copyPresets, the presets, and rebuilds and saves the design. Every
    // refusal is logged with the exporting class's prefix; the schematic is always deleted.
    template <typename Proxy>
    bool xexportDesign (const juce::String& prefix, Proxy* proxy, juce::File& file, bool clearCardModules,
                        const std::function<XPresetWriter (Proxy&)>& copyPresets)
    {
        std::unique_ptr<XBaseObject> object;
        if (proxy != nullptr)
            object.reset (XBaseObject::XcreateObject (XSchematicExportTarget::C_schematicObjectID, nullptr, nullptr));
        auto* schematic = dynamic_cast<XSchematicExportTarget*> (object.get());
        if (schematic == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "error creating schematic. Operation aborted!");
            return false;
        }

        const auto text = proxy->XcopySchematic();
        if (text.isEmpty())
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "cannot obtain device schematic or preset data. operation aborted!");
            return false;
        }
        const auto writePresets = copyPresets (*proxy);
        if (! schematic->XloadContainerXMLFromDataBuffer (static_cast<const juce::uint8*> (text.getData()), (juce::uint32) text.getSize())
            || ! schematic->XsetCurrentValueFromPhysicalDevice (proxy->XgetDeviceID()))
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "Error updating schamatic with current value. operation aborted!");
            return false;
        }

        writePresets (*schematic);
        if (clearCardModules)
            schematic->XclearAllCardModuleFromSchematic();

        if (! schematic->XsaveSchematicXML (file, true))
        {
            XLogger::Xlog (XLOG_ERROR, prefix + "Error saving schematic to file. operation aborted!");
            return false;
        }
        return true;
    }

    void xstorePresetValue (XSchematicExportTarget& schematic, juce::uint16 preset, const XDSPVelmarParameterID& address, int value)
    {
        juce::var v (value);
        schematic.XsetDataValueToPreset (preset, address.XgetModulePermID(), address.XgetDSPModType(), address.XgetDSPChannelID(),
                                         address.XgetDSPAuxID(), address.XgetDSPParamID(), v);
    }

    juce::String xdescribeExportAddress (const XDSPVelmarParameterID& a)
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

// Older family: the netlist's parameter slots, each with the enabled slot values of every preset.
bool XKalimbreDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (juce::File& file)
{
    return xexportDesign<XKalimbreDSPDeviceProxy> ("XKalimbreDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ",
                                                   dynamic_cast<XKalimbreDSPDeviceProxy*> (deviceProxy.get()), file, false,
                                                   [] (XKalimbreDSPDeviceProxy& proxy) -> XPresetWriter
    {
        auto addresses = std::make_shared<std::vector<std::unique_ptr<XDSPVelmarParameterID>>> (proxy.XcopyNetlistParameterIDs());
        const auto presetCount = proxy.XgetPresetCount();
        auto presetBuffers = std::make_shared<std::vector<juce::MemoryBlock>>();
        for (int p = 0; p < XKalimbreDSPDeviceProxy::C_numPresets; ++p)
            presetBuffers->push_back (proxy.XcopyPresetBuffer (p));

        return [addresses, presetCount, presetBuffers] (XSchematicExportTarget& schematic)
        {
            for (size_t slot = 0; slot < addresses->size(); ++slot)
            {
                const auto& address = *(*addresses)[slot];
                XLogger::Xlog (XLOG_ERROR, xdescribeExportAddress (address));
                for (int p = 0; p < XKalimbreDSPDeviceProxy::C_numPresets; ++p)
                {
                    if ((juce::uint32) p >= presetCount)
                    {
                        XLogger::Xlog (XLOG_ERROR, "XDSPKalimbrePreset->XgetPresetDataValue: Invalid preset ID:" + juce::String (p));
                        continue;
                    }
                    const auto& buffer = (*presetBuffers)[(size_t) p];
                    const auto valueAt = XDSPKalimbrePreset::C_valueOffset + 4 * slot;
                    if (buffer.getSize() < valueAt + 4)
                        continue;   // no preset p on the device
                    const auto* bytes = static_cast<const juce::uint8*> (buffer.getData());
                    if (bytes[XDSPKalimbrePreset::C_enableOffset + slot] != 0x00)
                        continue;
                    xstorePresetValue (schematic, (juce::uint16) p, address, (int) (juce::int32) XDeviceImageFile::XgetBE32 (bytes + valueAt));
                }
            }
        };
    });
}

// Newer family: the target/value entries of every stored preset; the card modules are left out.
bool XOrvaneDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile (juce::File& file)
{
    return xexportDesign<XOrvaneDSPDeviceProxy> ("XOrvaneDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: ",
                                                 dynamic_cast<XOrvaneDSPDeviceProxy*> (deviceProxy.get()), file, true,
                                                 [] (XOrvaneDSPDeviceProxy& proxy) -> XPresetWriter
    {
        XDSPOrvanePreset::Ptr presets (proxy.XcopyPresets());
        return [presets] (XSchematicExportTarget& schematic)
        {
            XDSPVelmarParameterID address;
            address.dspType = VELMAR_DSP_TYPE_ORVANE;
            address.XregenerateProxyKey();
            for (int p = 0; p < XOrvaneDSPDeviceProxy::C_numPresets; ++p)
            {
                if (! presets->XhasPreset ((juce::uint16) p))
                    continue;
                juce::uint32 position = 0;
                juce::int32 value = 0;
                bool decoded = false;
                // Entries whose target does not decode are logged by the walk and skipped here.
                while (presets->XobtainParamIDAndDateFromBuffer ((juce::uint16) p, position, address, value, &decoded))
                    if (decoded)
                        xstorePresetValue (schematic, (juce::uint16) p, address, value);
            }
        };
    });
}
