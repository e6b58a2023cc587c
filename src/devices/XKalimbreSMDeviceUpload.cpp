// The site master's push: the compiled files listed with their names on the unit and handed
// to the unit's proxy, which uploads them.
#include "devices/XKalimbreSMDevice.h"
#include "devices/XDevicePushSteps.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XPageGroupContainers.h"
#include "foundation/XLogger.h"
#include "BinaryData.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "live/XKalimbrePanelDeviceProxies.h"
#include "live/XKalimbrePhysicalDevices.h"
#include <unistd.h>

// Each name is both the embedded resource looked up through XconvertFileNameToResourceName and the
// file name under its folder on the unit.
const char* const XKalimbreSMDevice::C_styleFileList[24] = {
    "Dial10X.png", "Dial1X.png", "Dial5X.png", "DialDown.png", "DialUp.png", "HMeterMask.png", "HorizontalThumb.png",
    "Image.png", "RotateThumb.png", "ToggleButtonOff.png", "ToggleButtonOn.png", "VerticalThumb.png", "VMeterMask.png",
    "XButton.css", "XHome.css", "XImage.css", "XLabel.css", "XMeter.css", "XOption.css", "XPresetButton.css",
    "XRectangle.css", "XSlider.css", "XTextDial.css", "XLed.css" };
const char* const XKalimbreSMDevice::C_javascriptFileList[11] = {
    "XBaseCore.js", "XButton.js", "XImage.js", "XLabel.js", "XMeter.js", "XOption.js", "XPresetButton.js",
    "XRectangle.js", "XSlider.js", "XTextDial.js", "XLed.js" };
const char* const XKalimbreSMDevice::C_cgiFileList[5] = {
    "XDSPRead.php", "XDSPReadPage.php", "XDSPUpdate.php", "XDSPWrite.php", "XLogin.php" };

namespace
{
    const juce::String C_uploadLog ("XKalimbreSMDevice::XgenericPushProjectToPhysicalDevice: ");

    // A file the unit can take: a regular file this process may read, of at most the
    // unit's block count.
    bool xuploadableFile (const juce::String& path)
    {
        // Relative paths are rejected before any file-system check.
        if (! juce::File::isAbsolutePath (path))
            return false;
        juce::int64 size = 0;
        // Limit is 65535 × 4096 = 268,431,360 bytes; a file of exactly that size passes. access()
        // also requires read permission for this process.
        return XUtility::XisRegularFile (juce::File (path), &size)
            && size <= XKalimbreSMDevice::C_maxFileBlocks * XKalimbreSMDevice::C_fileBlockSize
            && ::access (path.toRawUTF8(), R_OK) == 0;
    }

    bool xembeddedResource (const juce::String& fileName)
    {
        int size = 0;
        // The resource must exist and be non-empty.
        return BinaryData::getNamedResource (XUtility::XconvertFileNameToResourceName (fileName).toRawUTF8(), size) != nullptr
            && size > 0;
    }
}

bool XKalimbreSMDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                      juce::String& message)
{
    // Both the mapped ID and the pointer are needed.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }
    auto* server = XgetWebServerContainer();
    if (server == nullptr)
    {
        message << "Error getting web server config container";
        return false;
    }
    // Lists are null when there was no compile or the last one failed; the generic push then
    // returns false without adding a message line.
    if (! XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, server->XgetChildrenSnapshot(), webFileList.get(),
                                               panelImageList.get(), devices, message))
        return false;
    // The base push runs only after the site has been handed over, and its result does not change
    // the true returned here.
    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}

bool XKalimbreSMDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* device,
                                                             const juce::Array<XBaseObject*>& pages,
                                                             XKalimbreWebFileListConfig* files, XKalimbrePanelImageConfig* images,
                                                             juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    XSystemSetting::XguardInitialized();
    const auto data = XSystemSetting::C_Singleton.dataFolder;
    const auto webFolder = data + "/" + XControlPanelWebContainer::C_webFolderName + "/";
    const auto scriptFolder = webFolder + XControlPanelWebContainer::C_scriptFolderName + "/";

    if (dynamic_cast<XKalimbreSMPhysicalDevice*> (device) == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (deviceName);
        return false;
    }
    // No compiled lists: refused with no message line, as the header states.
    if (files == nullptr || images == nullptr)
        return false;

    // The running upload reads the lists this push would extend.
    auto* proxy = dynamic_cast<XKalimbreSMDeviceProxy*> (device->XgetDeviceProxy());
    if (proxy != nullptr && proxy->XisUploadRunning())
    {
        XLogger::Xlog (XLOG_ERROR, C_uploadLog + "Upload to the device still running. Push refused");
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingPanelConfig, deviceName);
        return false;
    }

    // Two pairs of parallel arrays: local path with name on the unit, and resource name with
    // target path, matched index by index.
    juce::StringArray localPaths, localNames, resourceNames, resourceTargets;
    auto addFile = [&] (const juce::String& path, const juce::String& unitName)
    {
        localPaths.add (path);
        localNames.add (unitName);
    };
    // Generated configuration files go under "../conf/" on the unit; the home page goes to the
    // site root.
    addFile (data + "/" + C_projectFileName, "../conf/" + C_projectFileName);
    addFile (webFolder + C_webServerFileName, "../conf/" + C_webServerFileName);
    addFile (data + "/" + C_translatorFileName, "../conf/" + C_translatorFileName);
    addFile (data + "/" + C_schedulerFileName, "../conf/" + C_schedulerFileName);
    addFile (webFolder + C_homePageFileName, C_homePageFileName);
    addFile (webFolder + C_passwordFileName, "../conf/" + C_passwordFileName);

    auto addStatic = [&] (const char* const* entries, int count, const juce::String& folder)
    {
        for (int i = 0; i < count; ++i)
        {
            resourceNames.add (entries[i]);
            resourceTargets.add (folder + entries[i]);
        }
    };
    addStatic (C_styleFileList, (int) std::size (C_styleFileList), "styles/");
    addStatic (C_javascriptFileList, (int) std::size (C_javascriptFileList), "javascript/");
    addStatic (C_cgiFileList, (int) std::size (C_cgiFileList), "cgi/");

    // Only actual pages are counted, so the third page gets "XObjectList_2.js" even if non-page
    // children come before it.
    int pageNumber = 0;
    for (auto* child : pages)
    {
        auto* page = dynamic_cast<XControlPanelWebContainer*> (child);
        if (page == nullptr)
            continue;
        juce::String fileName;
        // The compile refuses such a page, so its site was never written.
        if (! XControlPanelWebContainer::XgetWebPageFileName (page->name, fileName))
        {
            XLogger::Xlog (XLOG_ERROR, C_uploadLog + "Web page name cannot name a page file. Nothing sent");
            message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
            return false;
        }
        const auto script = "XObjectList_" + juce::String (pageNumber++) + ".js";
        addFile (webFolder + fileName, fileName);
        addFile (scriptFolder + script, XControlPanelWebContainer::C_scriptFolderName + "/" + script);
    }

    // Everything listed must be there before anything goes: a unit left with part of a site
    // serves broken pages.
    for (const auto& path : localPaths)
        if (! xuploadableFile (path))
        {
            XLogger::Xlog (XLOG_ERROR, C_uploadLog + "Compiled file missing, unreadable or too large: " + path + ". Nothing sent");
            message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
            return false;
        }
    for (const auto& resource : resourceNames)
        if (! xembeddedResource (resource))
        {
            XLogger::Xlog (XLOG_ERROR, C_uploadLog + "Site file missing from the resources: " + resource + ". Nothing sent");
            message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
            return false;
        }

    // The arrays are appended to the compile's lists, not swapped in.
    files->lists[0].addArray (localPaths);
    files->lists[1].addArray (localNames);
    files->lists[2].addArray (resourceNames);
    files->lists[3].addArray (resourceTargets);
    // The device joins the devices list before the hand-over, so it stays listed even if the proxy
    // refuses the job.
    devices.add (device);

    if (proxy == nullptr
        || ! XDevicePushSteps::XhandOverToProxy (*device, proxy, XPROXY_CMD_PUSH_SITE_MASTER_PROJECT,
                                                 { juce::var (files), juce::var (images), juce::var (deviceName) }))
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingPanelConfig, deviceName);
        return false;
    }
    return true;
}
