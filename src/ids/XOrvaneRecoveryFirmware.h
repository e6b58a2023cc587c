#pragma once
#include "ids/XVelmarFirmware.h"

// Kind of a newer-family recovery (3: network recovery).
using VelmarOrvaneRecoveryType = juce::int32;

// Newer-family recovery image read from a recovery file: CRC-32, the 2-byte boot ID, then
// block A (other kinds) or, for a network recovery, block A, the 32 MiB block B and the
// blocks C and D that make up the buffer sent to the device.
class XOrvaneRecoveryFirmware : public XVelmarFirmware
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOrvaneRecoveryFirmware>;

    static constexpr VelmarOrvaneRecoveryType C_networkRecovery = 3;
    static constexpr juce::uint32 C_blockBSize = 0x2000000;

    explicit XOrvaneRecoveryFirmware (VelmarOrvaneRecoveryType kind);
    ~XOrvaneRecoveryFirmware() override;

    bool XloadDataFromFirmwareFile (const juce::File& file);
    // Builds "recovery.xfw" from blocks C and D, packs it into "recovery.zip" in the data
    // folder and takes the archive as the image's data.
    bool XprepareNetworkRecoveryBuffer();

    VelmarOrvaneRecoveryType XgetRecoveryKind() const { return recoveryKind; }
    juce::uint8 XgetIDByte1() const { return idByte1; }
    juce::uint8 XgetIDByte2() const { return idByte2; }
    const juce::MemoryBlock& XgetBlockA() const { return blockA; }
    const juce::MemoryBlock& XgetBlockB() const { return blockB; }
    const juce::MemoryBlock& XgetBlockC() const { return blockC; }
    const juce::MemoryBlock& XgetBlockD() const { return blockD; }

private:
    VelmarOrvaneRecoveryType recoveryKind;
    juce::MemoryBlock blockA, blockB, blockC, blockD;
    juce::uint8 idByte1 = 0;
    juce::uint8 idByte2 = 0;

    JUCE_DECLARE_NON_COPYABLE (XOrvaneRecoveryFirmware)
};
