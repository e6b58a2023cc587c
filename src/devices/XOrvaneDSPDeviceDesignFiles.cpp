/*
 * Writes the compiled design files of a processor into the working folder of its mapped unit.
 * XsaveCompiledDesignText saves the schematic image as text and clears touchPanelHash.
 * XwriteTouchPanelFile then writes the associated panels' XML and records the hash of that file,
 * which the compile later compares with the unit's reported panel hash.
 */
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XDevicePushSteps.h"
#include "devices/XOrvaneControlDevice.h"
#include "compiler/XSchematicContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"

const juce::String XOrvaneDSPDevice::C_schematicFileName ("Schematic.xml");
const juce::String XOrvaneDSPDevice::C_touchPanelFileName ("GlintaConfig.xml");

namespace
{
    // The replacement is written beside the touch-panel file under this suffix.
    const char* const C_replacementSuffix = ".new";
}

juce::File XOrvaneDSPDevice::XgetCompileWorkingFile (const juce::String& fileName) const
{
    // With no mapped device or no proxy, the working file is taken for number 0.
    juce::int64 number = 0;
    if (mappedPhysicalDevice != nullptr)
        if (auto* proxy = mappedPhysicalDevice->XgetDeviceProxy())
            number = (juce::int64) proxy->XgetDeviceID();
    return XDevicePushSteps::XgetDeviceWorkingFile (number, fileName);
}

bool XOrvaneDSPDevice::XsaveCompiledDesignText (XSchematicContainer& schematic, juce::String& message, VelmarResultStatus& status)
{
    if (! XsaveDesignText (schematic, XgetCompileWorkingFile (C_schematicFileName), *schematicImage, name,
                           "XOrvaneDSPDevice", message, status))
        return false;
    touchPanelHash.clear();
    return true;
}

bool XOrvaneDSPDevice::XwriteTouchPanelFile()
{
    // With no associated panels no file is written, and touchPanelHash stays empty.
    if (associatedDevices.isEmpty())
        return true;

    // A proxy may still be uploading the previous file: it is replaced whole, or kept.
    const auto file = XgetTouchPanelFile();
    // For example, "GlintaConfig.xml" is replaced through "GlintaConfig.xml.new".
    const auto replacement = file.getSiblingFile (file.getFileName() + C_replacementSuffix);
    const bool written = XDevicePushSteps::XwriteDocumentFile (
        file, replacement, VELMAR_XML_LIBRARY,
        [this] (juce::FileOutputStream& out)
        {
            // Only control devices among the associations are written. The first one that fails
            // ends the write, and the old file is kept.
            for (auto* device : associatedDevices)
                if (auto* panel = dynamic_cast<XOrvaneControlDevice*> (device))
                    if (! panel->XupdateXML (&out, true, false, false))
                        return false;
            return true;
        },
        "XOrvaneDSPDevice::XgenericCompileDSPDevice: ", true);
    if (! written)
        return false;
    // The hash is taken from the file as it lands on disk, not from the stream.
    touchPanelHash = XUtility::XgenerateFileHashCode (file);
    return true;
}
