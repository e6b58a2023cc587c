#pragma once
#include "model/XCardConnectivityComponent.h"
#include "devices/XBaseDevice.h"
#include "devices/XDSPBaseDevice.h"

// The newer family's DSP processor of a design ("ORVANE_DSP_DEVICE"): a DSP device that may
// run the project's scheduler and control logic (its two roles) and that serves the control
// devices associated with it, kept as their project IDs and found again among the project's
// children.
class XOrvaneDSPDevice : public XCardConnectivityComponent,
                         public XBaseDevice,
                         public XDSPBaseDevice,
                         public XProjectRoleDevice
{
public:
    // Its only child is its schematic.
    XOrvaneDSPDevice();

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_ORVANE_DSP; }
    bool XisDSPDevice() override { return true; }

    // Options off, fresh, no associations; then the card-connectivity part.
    void XobjectInitialize() override;
    // The card-connectivity attributes; WEB_OPTION, SCHEDULE_OPTION and CONTROLLER_OPTION (true
    // only for "TRUE"); the association IDs from GLINTA_ID. The device is no longer fresh.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    // The card-connectivity attributes; each option only when set; GLINTA_ID with the
    // association IDs (0xFFFF ones left out) when there are any.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // One entry per association ID: the parent container's child with that component ID
    // when it is a device, else none. Nothing happens outside a container.
    void XreGenerateAssociatedControlDeviceObject() override;
    // Drops a control device that is associated here, with its ID, and marks the device
    // modified; anything else changes nothing.
    void XremoveAssoicatedControlDevice (XBaseObject* controlDevice) override;

    // WEB_OPTION: the device serves web pages.
    bool webOption = false;
    // Project IDs of the associated control devices; 0xFFFF stands for the device's own.
    juce::Array<juce::uint16> associatedDeviceIDs;
    // The devices of those IDs, once rebuilt; an entry is null for an ID that names none.
    juce::Array<XBaseDevice*> associatedDevices;

    static const juce::String C_allowedXMLNode[1];
    static const juce::String C_elementName;
    // The association ID of the device's own control device.
    static constexpr juce::uint16 C_ownControlDeviceID = 0xFFFF;
};
