#include "ids/XDeviceID.h"

// Placeholder bodies; the identity's XML forms and comparisons are filled in with the
// identifiers.
XDeviceID::XDeviceID() = default;
XDeviceID::~XDeviceID() = default;
bool XDeviceID::XloadDeviceIDXMLAttribute (juce::XmlElement*) { return true; }
bool XDeviceID::XupdateDeviceIDXML (juce::FileOutputStream*) { return false; }
bool XDeviceID::XupdateDeviceIDXMLAttribute (juce::FileOutputStream*) { return false; }
bool XDeviceID::XisTheSameID (const XDeviceID*) const { return false; }
void XDeviceID::XcopyFromIDObject (const XDeviceID*, bool) {}
void XDeviceID::XsetDeviceSubnetMask (juce::uint8 b0, juce::uint8 b1, juce::uint8 b2, juce::uint8 b3)
{
    subnetMask[0] = b0; subnetMask[1] = b1; subnetMask[2] = b2; subnetMask[3] = b3;
}
