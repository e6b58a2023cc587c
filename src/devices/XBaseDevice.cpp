/*
 * Implements the device part that every design device shares. It covers mapping to one physical
 * device from the manager and listening to that device's status and Dante events while mapped. It
 * builds the control device ID from an address text and answers from the mapped device, with
 * defaults when none is mapped. Its compile and push steps succeed without doing anything.
 * Mapping, unmapping, the destroyed-device handler and the destructor all go through the same
 * listen and stop-listening pair, so listening follows the mapping. The four Dante address getters
 * share one checking helper.
 */
#include "devices/XBaseDevice.h"
#include "live/XDantePhysicalDevice.h"
#include "live/XPhysicalDeviceManager.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

// The document kinds a device may hold as children; the constructor points allowedXMLNode at this
// table and takes its count from it.
const juce::String XBaseDevice::C_allowedXMLNode[9] = {
    "SCHEMATIC", "MINI_PANEL", "TOUCH_PANEL", "PC_PANEL", "WEB_SERVER", "THIRD_PARTY_CONTROL", "SCHEDULER",
    "ORVANE_PANEL", "EXPANABLE_PANEL" };
const juce::String XBaseDevice::C_velmarVendorName ("Velmar");
const juce::String XBaseDevice::C_3rdPartyVendorName ("Unknown");
const juce::String XBaseDevice::C_deviceDefaultImageName ("device_default_png");
const juce::String XBaseDevice::C_deviceDefaultScreenName ("Page 1");
const juce::Array<juce::uint64> XBaseDevice::C_emptyAvailableList;

XBaseDevice::XBaseDevice (XPhysicalDevice* physicalDevice)
{
    // Without a physical device the device starts unmapped with ID 0. With a device but no proxy,
    // the device is listened to and held as mapped while the ID stays 0, so XisOnline answers
    // false.
    if (physicalDevice != nullptr)
    {
        mappedPhysicalDevice = physicalDevice;
        xlistenTo (*physicalDevice);
        if (auto* proxy = physicalDevice->XgetDeviceProxy())
            mappedDeviceID = (juce::int64) proxy->XgetDeviceID();
    }
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = (juce::int32) std::size (C_allowedXMLNode);
}

XBaseDevice::~XBaseDevice()
{
    // Listening stops before the device part goes, so the physical device keeps no pointer to it.
    if (mappedPhysicalDevice != nullptr)
        xstopListeningTo (*mappedPhysicalDevice);
    mappedPhysicalDevice = nullptr;
    mappedDeviceID = 0;
}

bool XBaseDevice::XisDanteCapable (XPhysicalDevice* device)
{
    if (device == nullptr)
        return false;
    return dynamic_cast<XDantePhysicalDevice*> (device) != nullptr
        || device->XgetDanteAuxDeviceProxy() != nullptr
        || dynamic_cast<XDanteDeviceProxy*> (device->XgetDeviceProxy()) != nullptr;
}

void XBaseDevice::xlistenTo (XPhysicalDevice& device)
{
    device.XaddOnlineStatusChangedListener (this);
    // Dante listeners are added only when the device is Dante-capable at the time of listening; a
    // later check does not add them.
    if (XisDanteCapable (&device))
    {
        device.XaddDanteUpdatedListener (this);
        device.XaddDanteDetailUpdatedListener (this);
    }
}

void XBaseDevice::xstopListeningTo (XPhysicalDevice& device)
{
    // The Dante card the device had when this began to listen may be gone by now.
    device.XremoveOnlineStatusChangedListener (this);
    device.XremoveDanteUpdatedListener (this);
    device.XremoveDanteDetailUpdatedListener (this);
}

juce::String XBaseDevice::XgetDeviceModel()
{
    // Both the mapping and the proxy are needed; if either is missing, the shared empty string
    // comes back.
    if (mappedPhysicalDevice != nullptr)
        if (auto* proxy = mappedPhysicalDevice->XgetDeviceProxy())
            return proxy->XgetDeviceModelName();
    return XUtility::C_stringEmpty;
}

bool XBaseDevice::XisOnline()
{
    // The ID check matters after a constructor mapping without a proxy, which leaves the pointer
    // set with ID 0.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
        return false;
    auto* proxy = mappedPhysicalDevice->XgetDeviceProxy();
    return proxy != nullptr && proxy->XgetProxyOnlineStatus();
}

bool XBaseDevice::XcheckConfigIPUsed (juce::String&, juce::String&)
{
    return false;
}

bool XBaseDevice::XmapPhysicalDevice (juce::int64 deviceID)
{
    // The virtual unmapping runs first, so a kind's override takes effect even if the new ID is
    // then not found; a false return leaves the device unmapped, not on its old mapping.
    JUCE_ASSERT_MESSAGE_THREAD
    if (mappedPhysicalDevice != nullptr)
        XunMapPhysicalDevice();
    auto* device = XPhysicalDeviceManager::XgetInstance()->XgetDevice (deviceID);
    if (device == nullptr)
        return false;
    // The pointer is not owned; the manager keeps the device.
    xlistenTo (*device);
    mappedDeviceID = deviceID;
    mappedPhysicalDevice = device;
    return true;
}

bool XBaseDevice::XunMapPhysicalDevice()
{
    // When the device is not mapped, only the fields are reset, and the result is still true.
    if (mappedPhysicalDevice != nullptr)
        xstopListeningTo (*mappedPhysicalDevice);
    mappedPhysicalDevice = nullptr;
    mappedDeviceID = 0;
    return true;
}

juce::int64 XBaseDevice::xcontrolDeviceIDFromText (const juce::String& ipAddress)
{
    juce::uint8 bytes[4] = {};
    // A text that does not parse gives the tag alone, 0x0F00000000000000, which is not 0, so an
    // unparsable address still differs from a cleared one.
    if (! XUtility::XconvertStringToIPAddress (ipAddress, bytes))
        return C_controlDeviceIDTag;
    // Each byte sits 8 bits below the one before: parts 1, 2, 3 and 4 give 0x0F00000001020304.
    return C_controlDeviceIDTag | ((juce::int64) bytes[0] << 24) | ((juce::int64) bytes[1] << 16)
         | ((juce::int64) bytes[2] << 8) | (juce::int64) bytes[3];
}

bool XBaseDevice::XsetControlDeviceID (const juce::String& ipAddress)
{
    JUCE_ASSERT_MESSAGE_THREAD
    controlIPText = ipAddress;
    controlDeviceID = xcontrolDeviceIDFromText (ipAddress);
    return true;
}

bool XBaseDevice::XclearControlDeviceID()
{
    // Clearing gives ID 0, unlike setting a text that does not parse, which gives the bare tag.
    controlIPText.clear();
    controlDeviceID = 0;
    return true;
}

juce::String XBaseDevice::XgetDeviceImageName()
{
    return mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetDeviceImageName() : C_deviceDefaultImageName;
}

int XBaseDevice::XgetNumIOPoints (VelmarIOType type, VelmarIOBehavior behaviour)
{
    return mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetNumIOPoints (type, behaviour) : 0;
}

// These are the compile and push steps of a device without its own. Each ignores its arguments,
// leaves the output arguments untouched and succeeds, so a driver that calls every device moves
// on.
void XBaseDevice::XsaveDevicePreProcessing (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&) {}

bool XBaseDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XGenericParameterMap&, XDSPTypeMap&, bool&,
                                  juce::String&, bool&, VelmarDSPNetlistModifiedType&, juce::String&, VelmarResultStatus&)
{
    return true;
}

bool XBaseDevice::XvalidateDeviceForSave (VelmarResultStatus&, juce::String&) { return true; }
bool XBaseDevice::XpushProjectPreProcessing (VelmarResultStatus&, juce::String&) { return true; }
bool XBaseDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>&, bool, bool, juce::String&) { return true; }
bool XBaseDevice::XpushProjectPostProcessing (VelmarResultStatus&, juce::String&) { return true; }
bool XBaseDevice::XretreveDataFromPhysicalDevice (VelmarResultStatus&, juce::String&) { return true; }

void XBaseDevice::XdeviceDestroyedHandler (XComponent* device)
{
    // Only the mapped device counts; the unmapping is the virtual one, so a kind's override runs
    // here too.
    if (device != nullptr && device == mappedPhysicalDevice)
        XunMapPhysicalDevice();
}

juce::String XBaseDevice::XgetMappedDanteDeviceName()
{
    return mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetDanteDeviceName() : juce::String();
}

namespace
{
    // A null device gives the none value without a log. An interface other than 0 or 1 gives it
    // with an error line naming the operation. Only after both checks does the getter ask the
    // device.
    template <typename Result, typename Getter>
    Result xdanteInterfaceValue (XPhysicalDevice* device, int interfaceNumber, const char* operation, Result none,
                                 Getter&& getter)
    {
        if (device == nullptr)
            return none;
        if (interfaceNumber != 0 && interfaceNumber != 1)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XBaseDevice->") + operation + ": Invalid interface Number "
                                           + juce::String (interfaceNumber));
            return none;
        }
        return getter (*device, interfaceNumber);
    }
}

std::optional<XDeviceProxy::XAddress> XBaseDevice::XgetDanteDeviceIp (XPhysicalDevice* device, int n)
{
    return xdanteInterfaceValue<std::optional<XDeviceProxy::XAddress>> (device, n, "XgetDanteDeviceIp", std::nullopt,
        [] (XPhysicalDevice& d, int i) { return d.XgetDanteDeviceIp (i); });
}

std::optional<XDeviceProxy::XAddress> XBaseDevice::XgetDanteDeviceSubnetMask (XPhysicalDevice* device, int n)
{
    return xdanteInterfaceValue<std::optional<XDeviceProxy::XAddress>> (device, n, "XgetDanteDeviceSubnetMask", std::nullopt,
        [] (XPhysicalDevice& d, int i) { return d.XgetDanteDeviceSubnetMask (i); });
}

std::optional<XDeviceProxy::XAddress> XBaseDevice::XgetDanteDeviceGateway (XPhysicalDevice* device, int n)
{
    return xdanteInterfaceValue<std::optional<XDeviceProxy::XAddress>> (device, n, "XgetDanteDeviceGateway", std::nullopt,
        [] (XPhysicalDevice& d, int i) { return d.XgetDanteDeviceGateway (i); });
}

// Here false stands both for a refused request and for DHCP being off.
bool XBaseDevice::XgetDanteDeviceDHCP (XPhysicalDevice* device, int n)
{
    return xdanteInterfaceValue<bool> (device, n, "XgetDanteDeviceDHCP", false,
        [] (XPhysicalDevice& d, int i) { return d.XgetDanteDeviceDHCP (i); });
}

bool XBaseDevice::xupdateDeviceElement (juce::FileOutputStream* stream, const juce::String& tag,
                                        const std::function<bool()>& body)
{
    // The operands run left to right and stop at the first false: a failed opening write skips the
    // body, and a false body leaves the element without its closing tag.
    return XXMLUtility::XappendText (stream, "\n<" + tag) && body()
        && XXMLUtility::XappendText (stream, "\n</" + tag + ">");
}
