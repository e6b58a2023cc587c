#pragma once
#include "devices/XOrvaneBaseDevice.h"

// A device of another maker driven through a user-described control protocol
// ("GENERIC_DEVICE"). Its default pages come from the panel configuration file its definition
// names in the "ThirdPartyControlScreen" folder; it never shows control displays.
class XGenericDevice : public XOrvaneBaseDevice
{
public:
    // 250 by 120.
    explicit XGenericDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~XGenericDevice() override;

    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    int XgetNetworkViewGUIObjectID() override { return C_defaultNetworkViewGUIObjectID; }
    // The pages of the configuration file; the last one added, or null. A missing or unusable
    // file is not logged.
    XBaseObject* XcreateDefaultChild() override;
    // No displays; true.
    bool XcreateObjectControlPanel (XBaseObject*, juce::Array<XBaseObject*>&, juce::StringArray&) override { return true; }

    static const juce::String C_elementName;
};

// A device block of another maker with the family's behaviour only ("THIRD_PARTY_DEVICE").
class X3rdPartyDevice : public XOrvaneBaseDevice
{
public:
    // 250 by 120.
    explicit X3rdPartyDevice (XPhysicalDevice* physicalDevice = nullptr);
    ~X3rdPartyDevice() override;

    // The family's attributes; true whatever they give.
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;

    static const juce::String C_elementName;
};
