/*
 * Holds the shared steps of device pushes. A working file is written through a temporary file,
 * then read back into memory and usually deleted. The generic protocols used by panel controls are
 * collected from the pages, then exported through the same write-and-read-back path. The resulting
 * image is handed to the device's proxy as a pooled command, with ready states set so the worker's
 * final state wins. Small helpers build the message lines of a failed push.
 */
#include "devices/XDevicePushSteps.h"
#include "containers/XControlPanelContainer.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "live/XDeviceProxy.h"
#include "live/XPhysicalDevice.h"
#include "localisation/XTextTables.h"

juce::File XDevicePushSteps::XgetDataFile (const juce::String& name)
{
    // The data folder is read only after the settings are known to be initialised.
    XSystemSetting::XguardInitialized();
    return juce::File (XSystemSetting::C_Singleton.dataFolder + "/" + name);
}

juce::File XDevicePushSteps::XgetDeviceWorkingFile (juce::int64 deviceID, const juce::String& name)
{
    // The ID and prefix are joined with no separator: device 42 with name "panel.xml" gives
    // "42temp_panel.xml" in the data folder.
    return XgetDataFile (juce::String (deviceID) + "temp_" + name);
}

bool XDevicePushSteps::XwriteDocumentFile (const juce::File& target, const juce::File& temporary, VelmarXMLType type,
                                           const std::function<bool (juce::FileOutputStream&)>& body,
                                           const juce::String& logPrefix, bool ownerOnly)
{
    // started records whether the writer ran, meaning the temporary file was opened; complete
    // records whether every write inside it succeeded. Together they choose the log line after the
    // replace.
    bool started = false, complete = false;
    // fail logs under the prefix and returns false, so the writer and the outer function can both
    // use it as their result.
    auto fail = [&] (const char* what)
    {
        XLogger::Xlog (XLOG_ERROR, logPrefix + what);
        return false;
    };
    // ownerOnly is passed through so that a file holding a password is created readable by its
    // owner only.
    const auto result = XUtility::XreplaceFileThroughTemporary (target, temporary, [&] (juce::FileOutputStream& out)
    {
        started = true;
        if (! XXMLUtility::XwriteXMLHeader (&out, type))
            return fail ("Error writing header");
        if (body == nullptr || ! body (out))
            return fail ("Error writing panel XML");
        if (! XXMLUtility::XwriteXMLFooter (&out))
            return fail ("Error writing footer");
        complete = true;
        return true;
    }, ownerOnly);

    switch (result)
    {
        case XUtility::XREPLACE_DONE:
            return true;
        case XUtility::XREPLACE_NOT_MOVED:
            return fail ("Error copying temp file");
        case XUtility::XREPLACE_NOT_WRITTEN:
        default:
            // The writer never ran, so the temporary file could not be created.
            if (! started)
                return fail ("Error creating temp file");
            // Every write went into the buffer; the flush at the end failed.
            if (complete)
                return fail ("Error writing footer");
            // A write inside the writer already failed and was logged there, so nothing more is
            // logged.
            return false;
    }
}

bool XDevicePushSteps::XreadBackWorkingFile (const juce::File& file, juce::MemoryBlock& bytes, XAfterReadBack after)
{
    juce::int64 size = 0;
    juce::MemoryBlock data;
    // The read is capped at C_maxWorkingFileSize; anything that is not a complete regular-file
    // read counts as a failure.
    const auto result = XUtility::XreadRegularFile (file, C_maxWorkingFileSize, data, size);
    // A failed read deletes the file whatever after says, so no working file is left behind; a
    // successful read deletes it only for XDELETE_AFTER_READ.
    if (result != XUtility::XREAD_DONE || after == XDELETE_AFTER_READ)
        file.deleteFile();
    if (result != XUtility::XREAD_DONE)
        return false;
    // bytes is replaced only on success and keeps its earlier contents on failure.
    bytes = std::move (data);
    return true;
}

juce::Array<VelmarObjectID> XDevicePushSteps::XcollectGenericProtocols (const juce::Array<XControlPanelContainer*>& pages)
{
    juce::Array<VelmarObjectID> protocols;
    // Null pages are skipped, and only the direct children of a page that are controls are asked;
    // each control adds to the one shared array.
    for (auto* page : pages)
        if (page != nullptr)
            for (auto* child : page->XgetChildrenSnapshot())
                if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                    control->XdetermineGenericProtocol (protocols);
    return protocols;
}

bool XDevicePushSteps::XexportGenericProtocols (const juce::Array<VelmarObjectID>& protocols, const juce::File& file,
                                                const juce::File& temporary, juce::MemoryBlock& bytes, XAfterReadBack after)
{
    // bytes is cleared first, so the empty case and every later false return leave it empty.
    bytes.reset();
    // With no IDs, nothing is written, so no file is created or read.
    if (protocols.isEmpty())
        return true;

    // When the library is missing, every ID is skipped and the file holds only the header and
    // footer.
    auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL);
    bool started = false;
    const auto result = XUtility::XreplaceFileThroughTemporary (file, temporary, [&] (juce::FileOutputStream& out)
    {
        started = true;
        if (! XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&out))
            return false;
        for (const auto id : protocols)
        {
            auto* definition = library != nullptr ? dynamic_cast<XGenericProtocolDefinition*> (library->XfindDefinition ((juce::uint32) id))
                                                  : nullptr;
            if (definition == nullptr)
                continue;
            if (! definition->XupdateXML (&out))
            {
                XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML");
                return false;
            }
        }
        return XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&out);
    });

    // started separates a temporary file that could not be created from a write or move that
    // failed later.
    if (result != XUtility::XREPLACE_DONE)
    {
        XLogger::Xlog (XLOG_ERROR, started ? "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol file"
                                           : "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error creating protocol file");
        return false;
    }
    // The file is read back through the same step as other working files, so after decides whether
    // it stays.
    if (! XreadBackWorkingFile (file, bytes, after))
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error reading protocol file");
        bytes.reset();
        return false;
    }
    return true;
}

bool XDevicePushSteps::XhandOverToProxy (XPhysicalDevice& device, XDeviceProxy* proxy, XProxyCommandType command,
                                         const juce::Array<juce::var>& arguments)
{
    if (proxy == nullptr)
        return false;
    // The count is checked first because the switch below can pass at most eight arguments.
    if (arguments.size() > XBaseProxy::C_maxCommandArguments)
    {
        XLogger::Xlog (XLOG_ERROR, "XDevicePushSteps::XhandOverToProxy: Too many arguments: " + juce::String (arguments.size()));
        return false;
    }
    // The proxy's state goes to 3 before the worker can start, so that the state the worker
    // leaves (1 or 2) is the last one; a refused command puts the old state back.
    const auto previous = proxy->XgetReadyStatus();
    // The state is set before the command is issued so that the worker's own final state is the
    // last one written.
    proxy->XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
    const auto* a = arguments.begin();
    bool taken = false;
    // The arguments are spread into the variadic call by count, so 3 arguments pass a[0] to a[2];
    // the default case passes the first eight.
    switch (arguments.size())
    {
        case 0: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command); break;
        case 1: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0]); break;
        case 2: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0], a[1]); break;
        case 3: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0], a[1], a[2]); break;
        case 4: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0], a[1], a[2], a[3]); break;
        case 5: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0], a[1], a[2], a[3], a[4]); break;
        case 6: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0], a[1], a[2], a[3], a[4], a[5]); break;
        case 7: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0], a[1], a[2], a[3], a[4], a[5], a[6]); break;
        default: taken = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, command, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
    }
    if (! taken)
    {
        // A refused command leaves the proxy as it was before the call.
        proxy->XsetReadyStatus (previous);
        return false;
    }
    // The physical device takes the worker's final state from the proxy's "b" later.
    device.XsetReadyStatus (VELMAR_DEVICE_NO_DESIGN);
    return true;
}

bool XDevicePushSteps::XtakeCompileMapping (XPhysicalDevice* unit, bool& mapped, juce::String& physicalDeviceName,
                                            VelmarResultStatus& status)
{
    // mapped is set in both cases before status is touched; status changes only when there is no
    // unit.
    mapped = unit != nullptr;
    if (unit == nullptr)
    {
        status = VELMAR_RESULT_WARNING;
        return false;
    }
    auto* proxy = unit->XgetDeviceProxy();
    // A unit without a proxy is still mapped, with an empty name.
    physicalDeviceName = proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
    return true;
}

juce::String XDevicePushSteps::XnotMappedMessage (const juce::String& deviceName)
{
    // The message is built as row 12, the name, row 15, then a line feed.
    return XLiteral::get (C_rowDevice) + deviceName + XLiteral::get (C_rowNotMapped) + "\n";
}

juce::String XDevicePushSteps::XrowMessage (int row, const juce::String& deviceName)
{
    // The row text is followed directly by the name, with no separator added.
    return XLiteral::get (row) + deviceName + "\n";
}
