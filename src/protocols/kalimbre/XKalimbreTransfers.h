/*
 * Declares the older family's image and file transfer operations on a device. Each public read or
 * load method returns a bool and takes the target device plus a caller-owned byte buffer and its
 * size. Some methods add a preset number, a block size, a name, or a file name and hash. The
 * object keeps the exchanger it is constructed with, and three private helpers take a transfer
 * kind, a CPU command or a failure text alongside the same kind of arguments.
 */
#pragma once
#include "foundation/XJuceHeaders.h"
#include "protocols/kalimbre/XKalimbreCPUCommand.h"
#include "protocols/kalimbre/XKalimbreExchanger.h"

class XDeviceID;

// Older-family image and file transfers: block sequences, extended PC data frames, the records
// that describe the images on a device, and the file-load sequence.
class XKalimbreTransfers
{
public:
    // The exchanger is held by reference, so it must outlive this object; copying is disabled.
    explicit XKalimbreTransfers (XKalimbreExchanger& exchanger);

    // Read methods take a non-const buffer of size bytes that the caller owns.
    bool XreadNetlistFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadSchematicFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool Xread3rdPartyConfigFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadMiniPanelConfigFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadCurrentDSPValueFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size);
    bool XreadPresetDataFromDevice (XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, unsigned size);
    // Firmware transfers take a block size in addition to the total size.
    bool XreadFirmwareFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size, unsigned blockSize);
    bool XreadZipFirmwareFromDevice (XDeviceID* device, juce::uint8* buffer, unsigned size, unsigned blockSize);
    bool XloadNetlistToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool XloadSchematicToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool Xload3rdPartyConfigToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool XloadMiniPanelConfigToDevice (XDeviceID* device, juce::uint8* data, unsigned size);
    bool XloadPresetDataToDevice (XDeviceID* device, juce::uint16 preset, juce::uint8* data, unsigned size);
    bool XloadFirmwareToDevice (XDeviceID* device, juce::uint8* data, unsigned size, unsigned blockSize);
    bool XloadZipFirmwareToDevice (XDeviceID* device, juce::uint8* data, unsigned size, unsigned blockSize);
    // PC panel and image files take their name as a const reference, while the Android firmware
    // name is passed by non-const reference.
    bool XloadPCPanelConfigToDevice (XDeviceID* device, const juce::String& name, juce::uint8* data, unsigned size);
    bool XloadPCImageFileToDevice (XDeviceID* device, const juce::String& name, juce::uint8* data, unsigned size);
    bool XloadAndroidFirmwareToDevice (XDeviceID* device, juce::String& name, juce::uint8* data, unsigned size);
    // Info records take an image size and a name but no data buffer.
    bool XloadNetlistInfoToDevice (XDeviceID* device, unsigned size, const juce::String& name);
    bool XloadSchematicInfoToDevice (XDeviceID* device, unsigned size, const juce::String& name);
    // mask holds 70 bytes; null sends zeros.
    bool XloadPresetMaskToDevice (XDeviceID* device, juce::uint8* mask);
    // fileName and hash are non-const references and size is a pointer, so the call can write
    // values back through them.
    bool XreadFileInfoFromDevice (XDeviceID* device, juce::String& fileName, juce::String& hash, unsigned* size);
    bool XloadFileToDevice (XDeviceID* device, juce::String& fileName, juce::String& hash, juce::uint8* data, unsigned size);

private:
    // TransferKind is only declared here, so this header can use it by reference only.
    struct TransferKind;
    bool xtransfer (const TransferKind& kind, XDeviceID* device, juce::uint16 preset, juce::uint8* buffer, unsigned size,
                    unsigned blockSize);
    // failure is a C string passed with the command, and data is const here, unlike in the public
    // load methods.
    bool xloadPCData (XDeviceID* device, XKalimbreCPUCommand command, const juce::String& name, const juce::uint8* data,
                      unsigned size, const char* failure);
    bool xloadImageInfo (XDeviceID* device, XKalimbreCPUCommand command, unsigned size, const juce::String& name,
                         const char* failure);

    XKalimbreExchanger& exchanger;

    JUCE_DECLARE_NON_COPYABLE (XKalimbreTransfers)
};
