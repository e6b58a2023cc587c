#pragma once
#include "foundation/XJuceHeaders.h"

// Kind of firmware a device model takes (the device definition's FWTYPE).
enum VelmarFirmwareType
{
    VELMAR_FIRMWARE_NONE = 0,
    VELMAR_FIRMWARE_KALIMBRE_IMG = 1,
    VELMAR_FIRMWARE_KALIMBRE_ZIP = 2,
    VELMAR_FIRMWARE_ANDROID_ZIP = 3,
    VELMAR_FIRMWARE_ORVANE_XFW = 4
};

// A whole firmware file in memory with its type. Older-family files end in a 6-character
// trailer: the boot ID as 4 hex digits and a code as 2 hex digits.
class XVelmarFirmware : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XVelmarFirmware>;

    static constexpr int C_trailerSize = 6;

    XVelmarFirmware();
    ~XVelmarFirmware() override;

    // The firmware type of a FWTYPE text; 0 for any other text.
    static VelmarFirmwareType XgetFirmwareType (const juce::String& fwType);

    virtual bool XloadFirmwareFile (VelmarFirmwareType type, const juce::File& file, juce::String& errorText);
    virtual bool XvalidateFirmwareData (juce::uint16 bootID, juce::uint8 code, juce::String& errorText);

    VelmarFirmwareType XgetType() const { return type; }
    juce::uint32 XgetSize() const { return size; }
    const juce::uint8* XgetData() const { return data.get(); }
    const juce::String& XgetName() const { return name; }
    void XsetName (const juce::String& newName) { name = newName; }
    // The serial port a USB image goes out through.
    const juce::String& XgetSerialPortName() const { return serialPortName; }
    void XsetSerialPortName (const juce::String& port) { serialPortName = port; }
    // The image in place (a USB image is rewritten before it is sent).
    juce::uint8* XgetWritableData() { return data.get(); }
    // Replaces the image with a copy of the bytes.
    void XsetFirmwareData (VelmarFirmwareType newType, const void* bytes, juce::uint32 numBytes);

protected:
    // Reads the whole file into the data; false when it cannot be opened, is empty where
    // emptiness is refused, exceeds 32 bits, or is read short.
    bool xreadWholeFile (const juce::File& file, bool& wasEmpty);
    static bool xisReadableFile (const juce::File& file);

    VelmarFirmwareType type = VELMAR_FIRMWARE_NONE;
    juce::uint32 size = 0;
    juce::HeapBlock<juce::uint8> data;
    juce::String name;
    juce::String serialPortName;

private:
    JUCE_DECLARE_NON_COPYABLE (XVelmarFirmware)
};
