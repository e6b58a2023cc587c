#pragma once
#include "ids/XDSPVelmarNetlist.h"

class XDSPVelmarParameterID;

// Older-family netlist: one 4096-byte core block, then a 61440-byte data region of parallel
// parameter-slot tables (module number, channel, aux, param, type, default value), the
// 8-byte module names, the network configuration, perm IDs and dynamic IDs.
class XDSPKalimbreNetlist : public XDSPVelmarNetlist
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPKalimbreNetlist>;

    static constexpr juce::uint32 C_blockSize = 4096;
    static constexpr juce::uint32 C_dataRegionSize = 61440;
    static constexpr juce::uint32 C_numOfSlots = 4096;
    static constexpr juce::uint32 C_numOfWritableSlots = 4094;
    static constexpr juce::uint32 C_moduleNameSize = 8;
    // Section offsets inside the data region.
    static constexpr juce::uint32 C_moduleNumberSection = 0x0000;
    static constexpr juce::uint32 C_channelSection = 0x2000;
    static constexpr juce::uint32 C_auxSection = 0x4000;
    static constexpr juce::uint32 C_paramSection = 0x6000;
    static constexpr juce::uint32 C_typeSection = 0x8000;
    static constexpr juce::uint32 C_defaultValueSection = 0x9000;
    static constexpr juce::uint32 C_moduleNameSection = 0xD000;
    static constexpr juce::uint32 C_networkConfigSection = 0xE000;
    static constexpr juce::uint32 C_permIDSection = 0xE400;
    static constexpr juce::uint32 C_dynamicIDSection = 0xE800;

    XDSPKalimbreNetlist();
    ~XDSPKalimbreNetlist() override;

    void XinitializeNetlistHeader (juce::uint64 deviceID, juce::uint32 numOfCores) override;
    void XreAllocateMemory (juce::uint32 numOfCores) override;
    bool XUpdateCacheFromBuffer (juce::uint32 size) override;
    void XdumpParamSection() override;

    // Fills the address from one parameter slot; false for an empty slot or one out of range.
    bool XobtainParamIDFromIndex (juce::uint32& slot, XDSPVelmarParameterID& address);

    // Writers of the module code. The next parameter slot (false once slot 4094 is reached).
    bool XwriteParameterSlot (juce::uint16 modulePermID, juce::uint8 moduleType, juce::uint8 channel,
                              juce::uint8 aux, juce::uint8 param, juce::int32 defaultValue);
    // The module's perm ID, dynamic ID and the first 8 bytes of its definition name.
    bool XwriteModuleEntry (juce::uint16 permID, juce::uint16 dynamicID, const juce::String& definitionName);

    // The module-name lookup's text for a perm ID.
    bool XgetModuleName (juce::int16 permID, juce::String& name) const;
    juce::uint16 XgetNumOfSlotsWritten() const { return moduleNumberCount; }

private:
    juce::uint8* xdata (juce::uint32 offset) { return buffer != nullptr ? buffer.get() + coreAreaSize + offset : nullptr; }

    juce::uint16 moduleNumberCount = 0;
    juce::uint16 channelCount = 0;
    juce::uint16 auxCount = 0;
    juce::uint16 paramCount = 0;
    juce::uint16 typeCount = 0;
    juce::uint16 defaultCount = 0;
    juce::uint16 nameOffset = 0;
    bool sectionsSet = false;

    JUCE_DECLARE_NON_COPYABLE (XDSPKalimbreNetlist)
};
