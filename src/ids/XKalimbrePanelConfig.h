#pragma once
#include "foundation/XJuceHeaders.h"

// The panel configuration image of a panel device: the bytes of its XML file and, for the
// kinds that carry one, of the exported generic protocol file. The hash and the cache file
// "<device ID>_Panel.xml" cover the configuration bytes only.
class XKalimbrePanelConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XKalimbrePanelConfig>;

    XKalimbrePanelConfig();
    ~XKalimbrePanelConfig() override;

    juce::String XgenerateHash();
    bool XwriteToCacheFile();

    void XsetConfiguration (const void* data, juce::uint32 size);
    void XsetProtocol (const void* data, juce::uint32 size);
    const juce::uint8* XgetConfiguration() const { return static_cast<const juce::uint8*> (configuration.getData()); }
    juce::uint32 XgetConfigurationSize() const { return (juce::uint32) configuration.getSize(); }
    const juce::uint8* XgetProtocol() const { return static_cast<const juce::uint8*> (protocol.getData()); }
    juce::uint32 XgetProtocolSize() const { return (juce::uint32) protocol.getSize(); }
    const juce::String& XgetHash() const { return hash; }
    juce::uint64 XgetDeviceID() const { return deviceID; }
    void XsetDeviceID (juce::uint64 id) { deviceID = id; }

private:
    juce::uint64 deviceID = 0;
    juce::String hash;
    juce::MemoryBlock configuration;
    juce::MemoryBlock protocol;

    JUCE_DECLARE_NON_COPYABLE (XKalimbrePanelConfig)
};
