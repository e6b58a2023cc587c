#pragma once
#include "foundation/XJuceHeaders.h"

// Four text lists that the console and site-master compile steps create and empty.
class XKalimbreWebFileListConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKalimbreWebFileListConfig>;

    XKalimbreWebFileListConfig();
    ~XKalimbreWebFileListConfig() override;

    void XclearArrays();

    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }

    juce::StringArray lists[4];

private:
    juce::uint64 deviceID = 0;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreWebFileListConfig)
};
