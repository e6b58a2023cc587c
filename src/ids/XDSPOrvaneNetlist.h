#pragma once
#include "ids/XDSPVelmarNetlist.h"

// Newer-family netlist: up to two 8192-byte core blocks, then a 0x106000-byte data region of
// perm IDs, dynamic IDs, 64 action trigger records and the parameter-target text. The object
// also carries what a push uploads with the image: the network logic and voltage
// configuration tables, the card slot list and the generic protocol text.
class XDSPOrvaneNetlist : public XDSPVelmarNetlist
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPOrvaneNetlist>;

    static constexpr juce::uint32 C_blockSize = 8192;
    static constexpr juce::uint32 C_dataRegionSize = 0x106000;
    static constexpr juce::uint32 C_permIDSection = 0x0000;
    static constexpr juce::uint32 C_dynamicIDSection = 0x1000;
    static constexpr juce::uint32 C_actionTriggerSection = 0x2000;
    static constexpr juce::uint32 C_parameterTextSection = 0x6000;
    static constexpr juce::uint32 C_parameterTextCapacity = 0x100000;
    static constexpr int C_numOfActionTrigger = 64;
    static constexpr juce::uint32 C_actionTriggerRecordSize = 256;
    static constexpr int C_numOfNetworkConfig = 64;
    static constexpr juce::uint32 C_networkConfigTableSize = 768;
    static constexpr juce::uint32 C_maxNumOfCardSlot = 24;

    XDSPOrvaneNetlist();
    ~XDSPOrvaneNetlist() override;

    void XinitializeNetlistHeader (juce::uint64 deviceID, juce::uint32 numOfCores) override;
    void XreAllocateMemory (juce::uint32 numOfCores) override;
    bool XUpdateCacheFromBuffer (juce::uint32 size) override;
    void XdumpParamSection() override;

    // Appends "target:value" (numeric) or "target:value<NUL>" (string) to the parameter text.
    bool XwriteParameterTarget (const juce::String& target, int value);
    bool XwriteParameterTarget (const juce::String& target, const juce::String& value);
    // Action trigger record of a channel (0 to 63): 1, the value, then 0xFF.
    bool XwriteActionTrigger (int channel, juce::uint16 value);

    void XsetNetworkLogicConfig (int index, juce::uint64 deviceID, int value);
    void XsetNetworkVoltageConfig (int index, juce::uint64 deviceID, int value);
    const juce::uint8* XgetNetworkLogicConfig() const { return networkLogicConfig; }
    const juce::uint8* XgetNetworkVoltageConfig() const { return networkVoltageConfig; }
    juce::uint32 XgetNetworkLogicConfigSize() const { return logicTableSize; }
    juce::uint32 XgetNetworkVoltageConfigSize() const { return voltageTableSize; }

    // Card slot list of the device definition; refused (false) above 24 entries.
    bool XsetCardSlotList (const juce::Array<juce::uint32>& values);
    juce::uint32 XgetCardSlotCount() const { return cardSlotCount; }
    const juce::uint32* XgetCardSlotValues() const { return cardSlotValues; }
    // The card slot values as uploaded: count x 4 bytes, each little-endian.
    juce::MemoryBlock XgetCardSlotData() const;

    // Replaces the generic protocol text (the old one is released).
    void XsetGenericProtocolText (const void* data, juce::uint32 size);
    const juce::MemoryBlock& XgetGenericProtocolText() const { return genericProtocolText; }
    juce::uint32 XgetGenericProtocolTextSize() const { return (juce::uint32) genericProtocolText.getSize(); }

    // Bytes used in the parameter-target text.
    juce::uint32 XgetTextLength() const { return textLength; }

protected:
    juce::uint32 xgetMinimumNetlistSize() const override { return coreAreaSize + C_parameterTextSection; }

private:
    juce::uint8* xdata (juce::uint32 offset) { return buffer != nullptr ? buffer.get() + coreAreaSize + offset : nullptr; }
    bool xappendTextEntry (const juce::String& target, const juce::String& value, bool isString);
    static bool xsetNetworkConfig (juce::uint8* table, int index, juce::uint64 deviceID, int value, const char* name);

    juce::uint32 textLength = 0;
    juce::uint32 cardSlotCount = 0;
    juce::uint32 cardSlotValues[C_maxNumOfCardSlot] = {};
    juce::MemoryBlock genericProtocolText;
    juce::uint32 logicTableSize = C_networkConfigTableSize;
    juce::uint32 voltageTableSize = C_networkConfigTableSize;
    juce::uint8 networkLogicConfig[C_networkConfigTableSize] = {};
    juce::uint8 networkVoltageConfig[C_networkConfigTableSize] = {};
    bool sectionsSet = false;

    JUCE_DECLARE_NON_COPYABLE (XDSPOrvaneNetlist)
};
