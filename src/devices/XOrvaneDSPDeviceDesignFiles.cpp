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
    constexpr int C_literalInternalError = 71;
    // The replacement is written beside the touch-panel file under this suffix.
    const char* const C_replacementSuffix = ".new";
}

juce::File XOrvaneDSPDevice::XgetCompileWorkingFile (const juce::String& fileName) const
{
    juce::int64 number = 0;
    if (mappedPhysicalDevice != nullptr)
        if (auto* proxy = mappedPhysicalDevice->XgetDeviceProxy())
            number = (juce::int64) proxy->XgetDeviceID();
    return XDevicePushSteps::XgetDeviceWorkingFile (number, fileName);
}

bool XOrvaneDSPDevice::XsaveCompiledDesignText (XSchematicContainer& schematic, juce::String& message, VelmarResultStatus& status)
{
    const auto file = XgetCompileWorkingFile (C_schematicFileName);
    if (file.existsAsFile())
        file.deleteFile();
    file.create();

    if (! schematic.XsaveSchematicXML (file, false))
    {
        file.deleteFile();
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotSaveDesign, name);
        status = VELMAR_RESULT_ERROR;
        return false;
    }

    // The length is taken whole: a design beyond what a unit keeps is refused, never cut.
    juce::MemoryBlock bytes;
    juce::int64 size = 0;
    const auto read = XUtility::XreadRegularFile (file, XDSPVelmarSchematic::C_maxSchematicSize, bytes, size);
    if (read == XUtility::XREAD_NOT_FOUND)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice::XgenericPushProjectToPhysicalDevice: Schematic temp file not found. Abort!");
        message << XLiteral::get (C_literalInternalError) << "DSP0001\n";
        status = VELMAR_RESULT_ERROR;
        return false;
    }
    file.deleteFile();
    if (read != XUtility::XREAD_DONE)
    {
        if (read == XUtility::XREAD_TOO_LARGE)
            XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice::XgenericCompileDSPDevice: Schematic too large: " + juce::String (size)
                                           + " bytes, at most " + juce::String (XDSPVelmarSchematic::C_maxSchematicSize));
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, name);
        status = VELMAR_RESULT_ERROR;
        return false;
    }

    schematicImage->XsetData (bytes.getData(), (juce::uint32) bytes.getSize());
    schematicImage->XgenerateHash();
    touchPanelHash.clear();
    return true;
}

bool XOrvaneDSPDevice::XwriteTouchPanelFile()
{
    if (associatedDevices.isEmpty())
        return true;

    // A proxy may still be uploading the previous file: it is replaced whole, or kept.
    const auto file = XgetTouchPanelFile();
    const auto replacement = file.getSiblingFile (file.getFileName() + C_replacementSuffix);
    const bool written = XDevicePushSteps::XwriteDocumentFile (
        file, replacement, VELMAR_XML_LIBRARY,
        [this] (juce::FileOutputStream& out)
        {
            for (auto* device : associatedDevices)
                if (auto* panel = dynamic_cast<XOrvaneControlDevice*> (device))
                    if (! panel->XupdateXML (&out, true, false, false))
                        return false;
            return true;
        },
        "XOrvaneDSPDevice::XgenericCompileDSPDevice: ", true);
    if (! written)
        return false;
    touchPanelHash = XUtility::XgenerateFileHashCode (file);
    return true;
}
