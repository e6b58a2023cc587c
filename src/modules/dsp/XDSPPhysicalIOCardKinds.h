#pragma once
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"

// The nine card kinds. Each fixes its device point type and first IO buffer number, names
// itself from its slot and says where its points' buffers and system-module channels lie.

// Analogue, AES/EBU or USB audio card (4, buffers from 0).
class XDSPAudioPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPAudioPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (4) {}
    void XobjectInitialize() override;
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
    void XresetSystemModuleParameters() override;

    // 0 analogue, 1 AES/EBU, 2 USB.
    juce::int32 audioCardKind = 0;
};

// The Dante interface (2, buffers from 64).
class XDSPNetworkPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPNetworkPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (2) { ioBufferBase = 64; }
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
    juce::int32 XgetModuleChannelOffset() override { return 0; }
};

// GPIO logic card (5, buffers from 0).
class XDSPLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPLogicPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (5) {}
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
    void XresetSystemModuleParameters() override;
};

// Relay output card (5, buffers from 0, four per slot).
class XDSPRelayPhysicalOutputCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPRelayPhysicalOutputCardComponent() : XDSPPhysicalIOCardComponent (5) {}
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
};

// GPIO voltage (control) input card (8, buffers from 256).
class XDSPControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPControlPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (8) { ioBufferBase = 256; }
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
};

// Serial card (7, buffers from 0, four per slot).
class XDSPSerialPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPSerialPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (7) {}
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
    juce::int32 XgetModuleChannelOffset() override { return xslotOffset (1); }
};

// Network logic points (3, buffers from 64).
class XDSPNetworkLogicPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPNetworkLogicPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (3) { ioBufferBase = 64; }
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
    juce::int32 XgetModuleChannelOffset() override { return 0; }
};

// Network control points (7, buffers from 320).
class XDSPNetworkControlPhysicalIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPNetworkControlPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (7) { ioBufferBase = 320; }
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
    juce::int32 XgetModuleChannelOffset() override { return 0; }
};

// Action-trigger outputs (5, buffers from 128). Its channels are those of the CPU module.
class XDSPTriggerActionIOCardComponent : public XDSPPhysicalIOCardComponent
{
public:
    XDSPTriggerActionIOCardComponent() : XDSPPhysicalIOCardComponent (5) { ioBufferBase = 128; }
    bool XreConstructIOPointsFromDefinition() override;
    void XsetCardSlotNumber (juce::uint32 slot, juce::uint32 points) override;
    juce::uint16 XgetIOBufferForPhysicalPoint (int index) override;
    void XresetSystemModuleParameters() override;
    juce::int32 XgetModuleChannelOffset() override { return 0; }

    static constexpr int C_numTriggerChannels = 64;
};
