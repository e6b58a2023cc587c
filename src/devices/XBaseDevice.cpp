#include "devices/XBaseDevice.h"
#include "foundation/XXMLUtility.h"

const juce::String XBaseDevice::C_allowedXMLNode[9] = {
    "SCHEMATIC", "MINI_PANEL", "TOUCH_PANEL", "PC_PANEL", "WEB_SERVER", "THIRD_PARTY_CONTROL", "SCHEDULER",
    "ORVANE_PANEL", "EXPANABLE_PANEL" };

XBaseDevice::XBaseDevice()
{
    allowedXMLNode = C_allowedXMLNode;
    allowedXMLNodeCount = (juce::int32) std::size (C_allowedXMLNode);
}

bool XBaseDevice::XcheckConfigIPUsed (juce::String&, juce::String&)
{
    return false;
}

bool XBaseDevice::xupdateDeviceElement (juce::FileOutputStream* stream, const juce::String& tag,
                                        const std::function<bool()>& body)
{
    return XXMLUtility::XappendText (stream, "\n<" + tag) && body()
        && XXMLUtility::XappendText (stream, "\n</" + tag + ">");
}
