#pragma once
#include "ids/XVelmarFirmware.h"

// Newer-family firmware: a zip archive whose first entry holds a CRC-32 of the rest of the
// entry, the entry length minus 8, two version bytes and the body. The archive itself is
// what goes to the device.
class XOrvaneFirmware : public XVelmarFirmware
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOrvaneFirmware>;

    XOrvaneFirmware();
    ~XOrvaneFirmware() override;

    bool XloadFirmwareFile (VelmarFirmwareType type, const juce::File& file, juce::String& errorText) override;
    bool XvalidateFirmwareData (juce::uint16 bootID, juce::uint8 code, juce::String& errorText) override;

    juce::uint8 XgetVersionByte1() const { return versionByte1; }
    juce::uint8 XgetVersionByte2() const { return versionByte2; }
    const juce::MemoryBlock& XgetUnpackedImage() const { return unpackedImage; }

private:
    juce::uint8 versionByte1 = 0;
    juce::uint8 versionByte2 = 0;
    juce::MemoryBlock unpackedImage;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneFirmware)
};
