#pragma once
#include "devices/XOrvaneBaseDevice.h"

class XGenericProtocolDefinition;
class XGenericParameterIDDescription;

// A device of another maker on the Dante network ("DANTE_DEVICE"). Its Dante channels are
// the point counts of a custom master card, which follow the counts its mapped physical
// device reports; its default pages come from the panel configuration its definition names;
// each page gets a control display; and a push registers its generic control protocol for
// its control address.
class XDanteDevice : public XOrvaneBaseDevice
{
public:
    // 250 by 120.
    explicit XDanteDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XDanteDevice() override;

    // The family's initialisation; the master card's point counts become editable properties.
    void XobjectInitialize() override;
    // The card part's load, the mapping (with the map-on-load flag), then the generic device
    // attributes (DEV_ATTR children) when the definition has a protocol with attributes.
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The element: start tag, the component part (attributes, pages, points, master card),
    // the DEV_ATTR children of an existing generic parameter, end tag. False at the first
    // failed write.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    int XgetNetworkViewGUIObjectID() override { return C_networkViewID; }

    bool XpushProjectPreProcessing (VelmarResultStatus& status, juce::String& message) override;
    // The family's Dante setup, then the registration of the generic protocol for the control
    // address; a refused registration fails the push (the reason is added to the message).
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;
    bool XpushProjectPostProcessing (VelmarResultStatus& status, juce::String& message) override;

    // Rebuilds the Dante points through the custom master card: inputs and outputs Dante
    // channels and interfaces network points (a negative interface count takes the mapped
    // physical device's). Counts beyond the channel table (128) or the interfaces (0-2) are
    // clamped, with a log line.
    virtual void XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs);

    // The pages of the default panel configuration; the last one added, or null.
    XBaseObject* XcreateDefaultChild() override;
    // Without configuration mapping always; otherwise mapped to an online physical device.
    bool XisOnline() override;
    // The device attributes of the definition's generic protocol, made on first use; null
    // (nothing kept) while the protocol is missing or declares no device attribute.
    XDeviceGenericParameterID* XgetGenericControlDeviceParameter() override;
    const juce::OwnedArray<XGenericParameterIDDescription>* XgetGenericControlDeviceParamDescription() override;
    // One control display (215000) per page in display order: 0, 1, 2 ... up to the first
    // number no page carries. Always true.
    bool XcreateObjectControlPanel (XBaseObject* owner, juce::Array<XBaseObject*>& panels,
                                    juce::StringArray& names) override;
    const juce::String& XgetDeviceVendor() override;

    void XdeviceDanteIdentityChangedHandler (const juce::String&, const juce::String&, const juce::String&) override {}
    void XdeviceDanteInterfaceChangedHandler (int, int, const unsigned char*, const unsigned char*) override {}
    void XdeviceDanteInterfaceOnlineStatusChangedHandler (int, bool, int) override {}
    // The reported channel counts with the physical device's interfaces, then a change message.
    void XdeviceDanteNumberIOChangedHandler (int inputs, int outputs) override;

    static const juce::String C_elementName;
    // Logos of the Dante vendors the network view knows, by the physical side's vendor index.
    static const juce::String (&C_danteKnownVendorLogo)[9];
    static constexpr int C_networkViewID = 410007;
    static constexpr int C_maxDanteChannels = 128;
    static constexpr int C_maxDanteInterfaces = 2;
    static constexpr int C_noProtocol = 9999999;
    static constexpr VelmarObjectID C_displayObjectID = 215000;

protected:
    // The generic protocol definition the device definition names; null when there is none.
    XGenericProtocolDefinition* xgenericProtocol() const;
    // The count clamped to 0..maximum, with a log line when it was outside.
    static int xclampCount (int count, int maximum, const char* operation, const char* what);
};
