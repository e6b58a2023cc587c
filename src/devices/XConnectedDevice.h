#pragma once
#include "devices/XBaseDevice.h"
#include "definitions/XObjectDefinition.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"
#include "model/XNetworkAudioPoint.h"

// The design-device part joined with a connectivity component of the kind given (cards for
// the card-based devices, modules for the older console): what both kinds do alike with the
// mapping attributes, the maker and model, the device picture in drawings, the Dante output
// labels, the control address and the mapped Dante unit's channels. The kind names its model
// definition. Message thread only.
template <class Component>
class XConnectedDevice : public Component, public XBaseDevice
{
public:
    explicit XConnectedDevice (XPhysicalDevice* physicalDevice) : XBaseDevice (physicalDevice) {}

    // The component's initialisation, then the device point tables and paste bit 0.
    void XobjectInitialize() override
    {
        Component::XobjectInitialize();
        this->allowedInputIO = XIO::C_DeviceAllowedInputIO;
        this->allowedOutputIO = XIO::C_DeviceAllowedOutputIO;
        this->allowedInputOutputIO = XIO::C_DeviceAllowedInputOutputIO;
        this->allowedIOCount = (juce::int32) std::size (XIO::C_DeviceAllowedInputIO);
        this->pasteMask |= 1u;
    }

    // The component's attributes, then MAPPED_DEVICE_ID and MAPPED_CONTROL_IP with the
    // control ID it gives. False without an element.
    bool XloadXMLAttribute (juce::XmlElement* element) override
    {
        if (element == nullptr)
            return false;
        Component::XloadXMLAttribute (element);
        mappedDeviceID = XUtility::XparseLeadingInt64 (element->getStringAttribute ("MAPPED_DEVICE_ID"));
        controlIPText = element->getStringAttribute ("MAPPED_CONTROL_IP");
        controlDeviceID = xcontrolDeviceIDFromText (controlIPText);
        return true;
    }

    // The component's attributes, then MAPPED_DEVICE_ID when not 0 and MAPPED_CONTROL_IP
    // (escaped) when not empty.
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override
    {
        if (! Component::XupdateXMLAttribute (stream, second, third))
            return false;
        if (mappedDeviceID != 0 && ! XXMLUtility::XappendAttribute (stream, "MAPPED_DEVICE_ID", juce::String (mappedDeviceID)))
            return false;
        // The address is free text from the property sheet or a file: escaped like every value.
        return controlIPText.isEmpty() || XXMLUtility::XappendEscapedAttribute (stream, "MAPPED_CONTROL_IP", controlIPText);
    }

    // The component's properties, then manufacturer (20) and model (42): the model's, read
    // only, unless it is a 3rd-party model, whose texts the component may override.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override
    {
        Component::XloadPropertyAttributes (list, first, second);
        juce::String manufacturer = this->manufacturerOverride;
        juce::String model = this->modelOverride;
        bool readOnly = false;
        if (auto* device = xmodelDefinition())
        {
            if (device->manufacturer == C_3rdPartyVendorName)
            {
                manufacturer = this->manufacturerOverride.isNotEmpty() ? this->manufacturerOverride : device->manufacturer;
                model = this->modelOverride.isNotEmpty() ? this->modelOverride : device->description;
            }
            else
            {
                manufacturer = device->manufacturer;
                model = device->description;
                readOnly = true;
            }
        }
        list.XaddPropertyData (C_manufacturerProperty, readOnly, juce::var (manufacturer));
        list.XaddPropertyData (C_modelProperty, readOnly, juce::var (model));
        return true;
    }

    // The component's propagation, then every child component's.
    bool XpropagateChildModifiedState (bool childModified) override
    {
        Component::XpropagateChildModifiedState (childModified);
        for (auto* child : this->XgetChildrenSnapshot())
            if (auto* component = dynamic_cast<XComponent*> (child))
                component->XpropagateChildModifiedState (childModified);
        return true;
    }

    // The component's drawing, then the device picture fitted to the box below the title.
    bool XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin, juce::Point<int>* size,
                             juce::uint32& handle, juce::uint32 colour) override
    {
        if (! Component::XprintDXFAttribute (stream, origin, size, handle, colour))
            return false;
        // The writer keeps the picture's own proportions within the width.
        if (auto* picture = XDxfDocWriter::XaddImage (XgetDeviceImageName(), handle))
            XDxfDocWriter::XwriteImage (stream, handle, { origin->x + this->x + 3, origin->y - this->y - 19 }, this->width - 4, 0,
                                        *picture);
        return true;
    }

    // Refuses an empty label or a duplicate among this device's Dante outputs for a Dante
    // output point; otherwise the component decides.
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* origin, XComponent* source,
                                                      juce::String& label, juce::String& refusal) override
    {
        auto* point = dynamic_cast<XIO*> (origin);
        if (point != nullptr && point->pointType == XNetworkAudioPoint::C_ioType && point->ioBehavior == VELMAR_IO_OUTPUT)
        {
            if (label.isEmpty())
            {
                refusal = XLiteral::get (C_literalEmptyDanteLabel);
                return false;
            }
            const auto& outputs = this->outputPoints;
            for (int i = 0; i < this->numOutputs && i < outputs.size(); ++i)
            {
                auto* other = outputs.getUnchecked (i);
                if (other == nullptr || other == point || other->pointType != XNetworkAudioPoint::C_ioType)
                    continue;
                if (xshownLabel (*other) == label)
                {
                    refusal = XLiteral::get (C_literalDuplicateDanteLabel) + label;
                    return false;
                }
            }
        }
        return Component::XtriggerConnectivityComponentCheckLabelName (propagate, origin, source, label, refusal);
    }

    juce::uint16 XgetAssociatedDeviceProjectID() override { return this->componentID; }
    juce::uint16 XgetDeviceProjectPermID() override { return this->componentID; }

    // True, with the three-part message, when the address is this device's control address.
    bool XcheckConfigIPUsed (juce::String& ipAddress, juce::String& message) override
    {
        if (ipAddress != controlIPText)
            return false;
        message = XLiteral::get (C_literalConfigIP) + ipAddress + XLiteral::get (C_literalUsedByDevice) + this->name
                + XLiteral::get (C_literalEnterAnotherIP);
        return true;
    }

    // The device part's mapping and control address; the change marks the design modified.
    bool XmapPhysicalDevice (juce::int64 deviceID) override
    {
        if (! XBaseDevice::XmapPhysicalDevice (deviceID))
            return false;
        this->XpropagateParentModifiedState (true);
        return true;
    }

    bool XunMapPhysicalDevice() override
    {
        XBaseDevice::XunMapPhysicalDevice();
        this->XpropagateParentModifiedState (true);
        return true;
    }

    bool XsetControlDeviceID (const juce::String& ipAddress) override
    {
        XBaseDevice::XsetControlDeviceID (ipAddress);
        this->XpropagateParentModifiedState (true);
        return true;
    }

    bool XclearControlDeviceID() override
    {
        XBaseDevice::XclearControlDeviceID();
        this->XpropagateParentModifiedState (true);
        return true;
    }

    // Names the Dante points after the mapped Dante-capable device's channels: a channel
    // index is used directly; one above the count or past the list is skipped.
    void XupdateDanteIONamesFromPhysicalDevice (int& inputs, int& outputs) override
    {
        auto* device = xdanteDevice();
        if (device == nullptr)
            return;
        auto blankToEmpty = [] (const juce::String& text) { return text.trim().isEmpty() ? juce::String() : text; };

        inputs = device->XgetDanteNumOfInput();
        const auto receiveNames = device->XgetDanteReceiveChannelNames();
        if (! receiveNames.isEmpty())
            for (auto* point : xnetworkAudioPoints (this->inputPoints, this->numInputs))
                if (point->danteIndex >= 0 && point->danteIndex <= inputs && point->danteIndex < receiveNames.size())
                    point->XgetPoint().label = blankToEmpty (receiveNames[point->danteIndex]);

        outputs = device->XgetDanteNumOfOutput();
        const auto transmitNames = device->XgetDanteTransmitChannelNames();
        const auto transmitLabels = device->XgetDanteTransmitChannelLabels();
        if (transmitNames.isEmpty() || transmitLabels.isEmpty())
            return;
        for (auto* point : xnetworkAudioPoints (this->outputPoints, this->numOutputs))
        {
            const int n = point->danteIndex;
            if (n < 0 || n > outputs || n >= transmitNames.size())
                continue;
            const auto label = n < transmitLabels.size() ? transmitLabels[n] : juce::String();
            point->XgetPoint().label = blankToEmpty (label.isNotEmpty() ? label : transmitNames[n]);
        }
    }

    // The transmit channels muted before a push and unmuted after it, with a mapped
    // Dante-capable device; always true.
    bool XpushProjectPreProcessing (VelmarResultStatus&, juce::String&) override
    {
        xsetTransmitMute (true);
        return true;
    }

    bool XpushProjectPostProcessing (VelmarResultStatus&, juce::String&) override
    {
        xsetTransmitMute (false);
        return true;
    }

protected:
    // The model definition of the device's family; null without one.
    virtual const XManufacturerDefinition* xmodelDefinition() const = 0;

    // The BOM row's manufacturer and model: the component's overrides, else the model's.
    void xfillMakerAndModel (XBOMData& row) const
    {
        auto* device = xmodelDefinition();
        row.manufacturer = this->manufacturerOverride.isNotEmpty() || device == nullptr ? this->manufacturerOverride
                                                                                        : device->manufacturer;
        row.model = this->modelOverride.isNotEmpty() || device == nullptr ? this->modelOverride : device->description;
    }

    // The Dante-capable mapped physical device, or null.
    XPhysicalDevice* xdanteDevice() const { return XisDanteCapable (mappedPhysicalDevice) ? mappedPhysicalDevice : nullptr; }

    // The network-audio points among the first count entries of a point list, in order.
    static juce::Array<XNetworkAudioPoint*> xnetworkAudioPoints (const juce::Array<XIO*>& list, int count)
    {
        juce::Array<XNetworkAudioPoint*> points;
        for (int i = 0; i < count && i < list.size(); ++i)
            if (auto* point = dynamic_cast<XNetworkAudioPoint*> (list.getUnchecked (i)))
                points.add (point);
        return points;
    }

    void xsetTransmitMute (bool muted)
    {
        auto* device = xdanteDevice();
        if (device == nullptr)
            return;
        const int count = xnetworkAudioPoints (this->outputPoints, this->numOutputs).size();
        for (int channel = 0; channel < count; ++channel)
            device->XconfigSetDeviceTransmitChannelMute ((unsigned int) channel, muted);
    }

    // The Dante unit's channels after the points: transmit labels after the output points
    // (the unit's further transmit channels lose theirs), receive names after the input
    // points with their subscriptions (the further ones cleared). A text goes out when it
    // differs from the unit's; with setOnly, only when it is not empty either.
    void xpushDanteChannels (XPhysicalDevice& device, bool setOnly)
    {
        auto differs = [setOnly] (const juce::String& text, const juce::StringArray& names, int channel)
        {
            if (setOnly)
                return text.isNotEmpty() && channel < names.size() && text != names[channel];
            return text != names[channel];
        };
        const auto transmitNames = device.XgetDanteTransmitChannelNames();
        int channel = 0;
        for (auto* point : xnetworkAudioPoints (this->outputPoints, this->numOutputs))
        {
            const auto& text = xshownLabel (point->XgetPoint());
            if (differs (text, transmitNames, channel))
                device.XconfigSetDeviceTransmitChannelLabel ((unsigned int) channel, text);
            ++channel;
        }
        for (const int count = device.XgetDanteNumOfOutput(); channel < count; ++channel)
            device.XconfigSetDeviceTransmitChannelLabel ((unsigned int) channel, {});

        const auto receiveNames = device.XgetDanteReceiveChannelNames();
        channel = 0;
        for (auto* point : xnetworkAudioPoints (this->inputPoints, this->numInputs))
        {
            const auto& text = xshownLabel (point->XgetPoint());
            if (differs (text, receiveNames, channel))
                device.XconfigSetDeviceReceiveChannelName ((unsigned int) channel, text);
            juce::String sourceDevice, sourceChannel;
            point->XgetConnectedDanteSourceInfo (sourceDevice, sourceChannel);
            if (sourceDevice.isNotEmpty())
                device.XconfigConnectDeviceReceiveChannel ((unsigned int) channel, sourceDevice, sourceChannel);
            else
                device.XconfigClearDeviceReceiveChannel ((unsigned int) channel);
            ++channel;
        }
        for (const int count = device.XgetDanteNumOfInput(); channel < count; ++channel)
            device.XconfigClearDeviceReceiveChannel ((unsigned int) channel);
    }

private:
    // The text a point shows: its label, or its second label when the label is empty.
    static const juce::String& xshownLabel (const XIO& point) { return point.label.isNotEmpty() ? point.label : point.baseLabel; }

    static constexpr VelmarPropertyID C_manufacturerProperty = VELMAR_PROP_MANUFACTURER;
    static constexpr VelmarPropertyID C_modelProperty = VELMAR_PROP_MODEL_PART;
    static constexpr int C_literalEmptyDanteLabel = 224;
    static constexpr int C_literalDuplicateDanteLabel = 225;
    static constexpr int C_literalConfigIP = 233;
    static constexpr int C_literalUsedByDevice = 234;
    static constexpr int C_literalEnterAnotherIP = 235;
};
