/*
 * Compiles, saves and pushes a control device's panel pages. A compile reports whether the device
 * is mapped to a panel unit and runs each page's panel compile, stopping at the first failure. A
 * push first saves the device to a per-unit working file and reads the bytes back into a new
 * panelConfig image, together with the generic protocols its pages use. It then passes the image
 * to the static send step and runs the family's Dante setup. panelConfig lives only for the length
 * of one push and is cleared on every path after the mapping check, so no image stays between
 * pushes.
 */
#include "devices/XOrvaneControlDevice.h"
#include "devices/XDevicePushSteps.h"
#include "containers/XControlPanelContainer.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePanelDeviceProxies.h"
#include "live/XOrvanePhysicalDevices.h"

const juce::String XOrvaneControlDevice::C_workFileName ("temp_PanelDevice.xml");
const juce::String XOrvaneControlDevice::C_panelFileName ("OrvaneControlDevice.xml");
const juce::String XOrvaneControlDevice::C_protocolFileName ("ControlGenericProtocol.xml");

namespace
{
    // A null pointer gives false, because dynamic_cast of null is null, so callers can pass an
    // unmapped unit directly.
    bool xisPanelUnit (XPhysicalDevice* device)
    {
        return dynamic_cast<XOrvaneControlPhysicalDevice*> (device) != nullptr
            || dynamic_cast<XGlintaPhysicalDevice*> (device) != nullptr;
    }

    // Online status comes from the proxy when the unit has one, and from the unit itself
    // otherwise.
    bool xpanelUnitOnline (XPhysicalDevice* device)
    {
        if (device == nullptr)
            return false;
        auto* proxy = device->XgetDeviceProxy();
        return proxy != nullptr ? proxy->XgetProxyOnlineStatus() : device->XgetOnlineStatus();
    }

    // Keeps the panel containers in child order and passes over every other child, so the compile
    // and protocol steps see only pages.
    juce::Array<XControlPanelContainer*> xpanelPages (const juce::Array<XBaseObject*>& children)
    {
        juce::Array<XControlPanelContainer*> pages;
        for (auto* child : children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                pages.add (page);
        return pages;
    }
}

bool XOrvaneControlDevice::XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                                           XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                                           VelmarDSPNetlistModifiedType& netlistModified, juce::String& message,
                                           VelmarResultStatus& status)
{
    // The pointer counts only while mappedDeviceID is non-zero, so a pointer left behind with ID 0
    // is treated as unmapped.
    auto* unit = mappedDeviceID != 0 ? mappedPhysicalDevice : nullptr;
    if (xisPanelUnit (unit))
    {
        mapped = true;
        auto* proxy = unit->XgetDeviceProxy();
        physicalDeviceName = proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
    }
    else
    {
        mapped = false;
        // The warning is set before the pages compile, and each page gets the same status by
        // reference, so a page can still change it.
        status = VELMAR_RESULT_WARNING;
    }
    netlistModified = VELMAR_NETLIST_NOT_COMPARED;

    // Walks a snapshot of the children; the first page that fails ends the compile with false, and
    // online is then left as the caller passed it.
    for (auto* page : xpanelPages (XgetChildrenSnapshot()))
        if (! page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
            return false;

    // Online is true only for a panel unit whose proxy, or the unit itself, reports online.
    online = xisPanelUnit (unit) && xpanelUnitOnline (unit);
    return true;
}

void XOrvaneControlDevice::XsaveDevicePreProcessing (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                                     XGenericParameterMap& genericMap, XDSPTypeMap& typeMap)
{
    for (auto* page : xpanelPages (XgetChildrenSnapshot()))
    {
        // Each page gets a fresh status and message that are thrown away afterwards; the loop
        // quietly stops at the first page that fails.
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
        if (! page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message))
            return;
    }
}

bool XOrvaneControlDevice::XsaveOrvaneControlDeviceXML (const juce::File& target)
{
    // The document is written through the data folder's work file with the control-panel header
    // type; the writer lambda emits the whole element with all three flags false.
    const bool saved = XDevicePushSteps::XwriteDocumentFile (
        target, XDevicePushSteps::XgetDataFile (C_workFileName), VELMAR_XML_CONTROL_PANEL,
        [this] (juce::FileOutputStream& out) { return XupdateXML (&out, false, false, false); },
        "XOrvaneControlDevice::XsaveOrvaneControlDeviceXML: ", true);
    // Children are marked unmodified only after a successful save, so a failed save keeps the
    // pages dirty.
    if (saved)
        XpropagateChildModifiedState (false);
    return saved;
}

bool XOrvaneControlDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                         juce::String& message)
{
    // The push needs both the ID and the unit pointer; without either, only the not-mapped line is
    // added.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        message << XDevicePushSteps::XnotMappedMessage (name);
        return false;
    }

    // A new image for each push, tagged with the mapped unit's ID.
    panelConfig = new XKalimbrePanelConfig();
    panelConfig->XsetDeviceID ((juce::uint64) mappedDeviceID);
    const auto panelFile = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, C_panelFileName);
    const auto protocolFile = XDevicePushSteps::XgetDeviceWorkingFile (mappedDeviceID, C_protocolFileName);
    // Every failure path after this point goes through fail: it deletes the panel working file,
    // drops the image and adds the message line for the row, so no half-built state is left.
    auto fail = [&] (int row)
    {
        panelFile.deleteFile();
        panelConfig = nullptr;
        message << XDevicePushSteps::XrowMessage (row, name);
        return false;
    };

    // A stale file is removed before writing, so the read-back cannot pick up the content of an
    // earlier push.
    if (panelFile.existsAsFile())
        panelFile.deleteFile();
    if (! XsaveOrvaneControlDeviceXML (panelFile))
        return fail (XDevicePushSteps::C_rowCannotSavePanelConfig);

    juce::MemoryBlock bytes;
    if (! XDevicePushSteps::XreadBackWorkingFile (panelFile, bytes))
        return fail (XDevicePushSteps::C_rowCannotObtainCompiledData);
    panelConfig->XsetConfiguration (bytes.getData(), (juce::uint32) bytes.getSize());
    // The protocol starts empty and is filled only after the export succeeds.
    panelConfig->XsetProtocol (nullptr, 0);

    // A protocol the panel needs but cannot carry would leave its controls dead on the unit.
    const auto protocols = XDevicePushSteps::XcollectGenericProtocols (xpanelPages (XgetChildrenSnapshot()));
    juce::MemoryBlock protocolBytes;
    // The protocol export goes through its own temp file in the data folder, which is deleted once
    // read; a failed export fails the whole push.
    if (! XDevicePushSteps::XexportGenericProtocols (protocols, protocolFile, XDevicePushSteps::XgetDataFile ("temp_" + C_protocolFileName),
                                                     protocolBytes, XDevicePushSteps::XDELETE_AFTER_READ))
        return fail (XDevicePushSteps::C_rowCannotObtainCompiledData);
    panelConfig->XsetProtocol (protocolBytes.getData(), (juce::uint32) protocolBytes.getSize());

    // panelConfig is cleared whether or not the send worked; on failure the send step has already
    // added its message line.
    const bool sent = XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, panelConfig.get(), devices, message);
    panelConfig = nullptr;
    if (! sent)
        return false;
    // The result of the family's Dante step is not checked; once the image was sent, the push
    // reports success.
    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    return true;
}

bool XOrvaneControlDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* device,
                                                                XKalimbrePanelConfig* image,
                                                                juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    // The kind check comes before the image check, so a unit of the wrong kind reports not-mapped
    // even when the image is also missing.
    if (! xisPanelUnit (device))
    {
        message << XDevicePushSteps::XnotMappedMessage (deviceName);
        return false;
    }
    if (image == nullptr)
    {
        message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowCannotObtainCompiledData, deviceName);
        return false;
    }
    // The unit goes into devices before the handover, so it stays listed even when no proxy takes
    // the command.
    devices.add (device);

    XDeviceProxy* proxy = nullptr;
    // The proxy class is matched to the unit kind; a proxy of a different class casts to null.
    if (dynamic_cast<XGlintaPhysicalDevice*> (device) != nullptr)
        proxy = dynamic_cast<XGlintaDeviceProxy*> (device->XgetDeviceProxy());
    else
        proxy = dynamic_cast<XOrvaneControlDeviceProxy*> (device->XgetDeviceProxy());
    if (XDevicePushSteps::XhandOverToProxy (*device, proxy, XPROXY_CMD_PUSH_CONTROL_PROJECT,
                                            { juce::var (image), juce::var (deviceName) }))
        return true;
    message << XDevicePushSteps::XrowMessage (XDevicePushSteps::C_rowErrorLoadingPanelConfig, deviceName);
    return false;
}
