#pragma once
#include "foundation/XJuceHeaders.h"

// The images that go to a panel device with its configuration. The list refers to blocks
// that belong to the panel components; image i is known as "PanelImage_" and i + 1.
class XKalimbrePanelImageConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKalimbrePanelImageConfig>;

    XKalimbrePanelImageConfig();
    ~XKalimbrePanelImageConfig() override;

    // Appends the block and returns its device name.
    juce::String XsetNextImage (juce::MemoryBlock* image);

    int XgetNumOfImages() const { return images.size(); }
    juce::MemoryBlock* XgetImage (int index) const { return images[index]; }
    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }

private:
    juce::uint64 deviceID = 0;
    juce::Array<juce::MemoryBlock*> images;

    JUCE_DECLARE_NON_COPYABLE (XKalimbrePanelImageConfig)
};
