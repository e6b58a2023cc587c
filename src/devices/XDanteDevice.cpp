/*
 * Maps another maker's Dante node onto the card model: the counts the physical side reports,
 * clamped to the channel and interface limits, become Dante-audio and network points of a custom
 * master card, rebuilt whenever the counts change. Its generic device attributes are made lazily
 * from the protocol its definition names, read with the element and written only once they exist.
 * A push hands them to the generic DSP service with the control address. Control displays are made
 * for pages in an unbroken run of display orders.
 */
#include "devices/XDanteDevice.h"
#include "devices/XDefaultPanelPages.h"
#include "containers/XControlPanelFamilies.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "live/XDantePhysicalDevice.h"
#include "protocols/generic/XGenericDSPService.h"
#include <map>

const juce::String XDanteDevice::C_elementName ("DANTE_DEVICE");
// A reference to the physical side's table, so both names reach the same nine strings and nothing
// is copied.
const juce::String (&XDanteDevice::C_danteKnownVendorLogo)[9] = XDantePhysicalDevice::C_danteKnownVendorLogo;

namespace
{
    // Card kinds of the custom master card's count tables.
    constexpr int C_kindDanteAudio = 1;
    constexpr int C_kindNetwork = 6;
    // The first size of a new device attribute buffer.
    constexpr juce::uint32 C_attributeBufferSize = 128;
}

XDanteDevice::XDanteDevice (XPhysicalDevice* physicalDevice) : XOrvaneBaseDevice (physicalDevice)
{
    width = 250;
    height = 120;
}

XDanteDevice::~XDanteDevice() = default;

void XDanteDevice::XobjectInitialize()
{
    XOrvaneBaseDevice::XobjectInitialize();
    danteNode = true;
}

bool XDanteDevice::XloadXML (juce::XmlElement* element)
{
    // The card part's load is called directly; a failure there returns before mapping or
    // attributes are touched.
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;
    // A stored ID of zero means no mapping. Mapping comes before the attributes are read.
    if (mapOnLoad && mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);
    // The getter builds the attribute set here on first use when the protocol declares attributes,
    // so a loaded device has one even when its element carries none.
    if (auto* attributes = XgetGenericControlDeviceParameter())
        attributes->XloadDeviceParamXMLAttribute (element);
    return true;
}

bool XDanteDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XOrvaneBaseDevice::XloadXMLAttribute (element);
    return true;
}

bool XDanteDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The card part writes the master card's element after the pages and points.
    return xupdateDeviceElement (stream, C_elementName, [&]
    {
        if (! XCardConnectivityComponent::XupdateXML (stream, first, second, third))
            return false;
        // The member is read, not the getter, so saving never creates the attribute set; without
        // one nothing more is written and the write still succeeds.
        return genericControlParameter == nullptr || genericControlParameter->XupdateDeviceParamXML (stream);
    });
}

// ---- push ----

bool XDanteDevice::XpushProjectPreProcessing (VelmarResultStatus& status, juce::String& message)
{
    // The family step's return value is ignored, so this step never fails; status and message hold
    // whatever it left.
    XOrvaneBaseDevice::XpushProjectPreProcessing (status, message);
    return true;
}

bool XDanteDevice::XpushProjectPostProcessing (VelmarResultStatus& status, juce::String& message)
{
    XOrvaneBaseDevice::XpushProjectPostProcessing (status, message);
    return true;
}

bool XDanteDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                                 juce::String& message)
{
    // The family step's result is ignored; only the registration below can fail this push.
    XOrvaneBaseDevice::XpushProjectToPhysicalDevice (devices, first, second, message);
    // Without control mapping support or a control address there is nothing to register, and the
    // push succeeds.
    if (! XisSupportControlMapping() || controlIPText.isEmpty())
        return true;
    auto* protocol = xgenericProtocol();
    if (protocol == nullptr)
        return true;
    // The service replaces the text it is given; the caller's message keeps what it holds.
    juce::String address (controlIPText), refusal;
    if (XGenericDSPService::C_Singleton.XregisterGenericProtocolProcessing (address, &protocol->protocolDescription,
                                                                            XgetGenericControlDeviceParameter(), refusal))
        return true;
    // A refusal gets one closing newline: "busy" adds "busy\n", while "busy\n" is added unchanged.
    // An empty refusal still fails the push but adds nothing.
    if (refusal.isNotEmpty())
        message << refusal << (refusal.endsWithChar ('\n') ? "" : "\n");
    return false;
}

// ---- Dante channels ----

int XDanteDevice::xclampCount (int count, int maximum, const char* operation, const char* what)
{
    // With maximum 128: 40 comes back as is, 200 becomes 128 and -3 becomes 0, each logged as
    // "...: input count 200 out of range, 128 used".
    if (count >= 0 && count <= maximum)
        return count;
    const int clamped = juce::jlimit (0, maximum, count);
    XLogger::Xlog (XLOG_ERROR, juce::String (operation) + ": " + what + " count " + juce::String (count)
                                   + " out of range, " + juce::String (clamped) + " used");
    return clamped;
}

void XDanteDevice::XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs)
{
    static constexpr const char* operation = "XDanteDevice::XsetNumOfDanteInputOutput";
    // A negative count asks the mapped physical device; with no device mapped it is 0.
    if (interfaces < 0)
        interfaces = mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetDanteNumOfInterface() : 0;

    juce::int32 inputCounts[XDeviceIOCard::C_numCardKinds] = {};
    juce::int32 inOutCounts[XDeviceIOCard::C_numCardKinds] = {};
    juce::int32 outputCounts[XDeviceIOCard::C_numCardKinds] = {};
    inputCounts[C_kindDanteAudio] = xclampCount (inputs, C_maxDanteChannels, operation, "input");
    // Interfaces become network points in the input table only. Example: interfaces 3, inputs 64
    // and outputs 64 give 2 network and 64 audio inputs and 64 audio outputs, with one log line.
    inputCounts[C_kindNetwork] = xclampCount (interfaces, C_maxDanteInterfaces, operation, "interface");
    outputCounts[C_kindDanteAudio] = xclampCount (outputs, C_maxDanteChannels, operation, "output");
    XsetCustomMasterCardConfig (inputCounts, inOutCounts, outputCounts);
}

void XDanteDevice::XdeviceDanteNumberIOChangedHandler (int inputs, int outputs)
{
    // -1 takes the interface count from the physical device; the call is virtual, so a subclass's
    // own count setter is the one that runs.
    XsetNumOfDanteInputOutput (-1, inputs, outputs);
    xsendChangeMessage();
}

// ---- pages and displays ----

XBaseObject* XDanteDevice::XcreateDefaultChild()
{
    return XDefaultPanelPages::XloadPages (*this, { "XDanteDevice::XcreateDefaultChild", true, true });
}

bool XDanteDevice::XcreateObjectControlPanel (XBaseObject* owner, juce::Array<XBaseObject*>& panels,
                                              juce::StringArray& names)
{
    // The first child of each order number; the walk stops at the first number missing.
    std::map<juce::int32, XBaseObject*> byOrder;
    // Children with a negative order are left out; emplace keeps the first child seen for each
    // number and ignores later ones.
    for (auto* child : children)
        if (child != nullptr && child->displayOrder >= 0)
            byOrder.emplace (child->displayOrder, child);

    juce::int32 order = 0;
    // Orders {0, 1, 3} give pages 0 and 1, while {1, 2} gives none. A child that is not a page
    // still uses up its number, so the walk goes past it.
    for (auto it = byOrder.begin(); it != byOrder.end() && it->first == order; ++it, ++order)
    {
        auto* page = dynamic_cast<XOrvaneControlPanelContainer*> (it->second);
        if (page == nullptr)
            continue;
        // When no display is made, the page is skipped, which keeps names and panels in step.
        if (auto* display = XBaseObject::XcreateObject (C_displayObjectID, owner, static_cast<XBaseContainer*> (page)))
        {
            names.add (page->name);
            panels.add (display);
        }
    }
    return true;
}

// ---- answers ----

bool XDanteDevice::XisOnline()
{
    if (! XisSupportConfigMapping())
        return true;
    return XBaseDevice::XisOnline();
}

const juce::String& XDanteDevice::XgetDeviceVendor()
{
    // A Dante-capable mapped device gives the physical side's vendor name; an unmapped or
    // incapable one gives the device's own.
    if (XisDanteCapable (mappedPhysicalDevice))
        return XPhysicalDevice::C_3rdPartyVendorName;
    return C_3rdPartyVendorName;
}

XGenericProtocolDefinition* XDanteDevice::xgenericProtocol() const
{
    auto* deviceDefinition = XgetDeviceDefinition();
    // Both the no-protocol marker and any ID at or below zero mean no protocol. An ID naming a
    // definition of another type also ends in null through the cast.
    if (deviceDefinition == nullptr || deviceDefinition->controlProtocol == C_noProtocol || deviceDefinition->controlProtocol <= 0)
        return nullptr;
    return dynamic_cast<XGenericProtocolDefinition*> (
        XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) deviceDefinition->controlProtocol));
}

XDeviceGenericParameterID* XDanteDevice::XgetGenericControlDeviceParameter()
{
    if (genericControlParameter != nullptr)
        return genericControlParameter.get();
    auto* protocol = xgenericProtocol();
    if (protocol == nullptr || protocol->protocolDescription.XgetDeviceParamIDs().isEmpty())
        return nullptr;
    genericControlParameter = std::make_unique<XDeviceGenericParameterID>();
    // The buffer is sized before the protocol fills in its parameter IDs.
    genericControlParameter->xcheckDeviceBufferSize (C_attributeBufferSize);
    protocol->protocolDescription.XinitializeDeviceParameterIDData (genericControlParameter.get());
    return genericControlParameter.get();
}

const juce::OwnedArray<XGenericParameterIDDescription>* XDanteDevice::XgetGenericControlDeviceParamDescription()
{
    auto* protocol = xgenericProtocol();
    return protocol != nullptr ? &protocol->protocolDescription.XgetDeviceParamIDs() : nullptr;
}
