#pragma once
#include "gui/surface/XGUIIO.h"

// The pin of a point of a DSP schematic module (base of the local kinds; drawn by XGUIIO as a
// red rectangle).
class XGUIDSPIO : public XGUIIO
{
public:
    explicit XGUIDSPIO (XComponent* modelObject) : XGUIIO (modelObject) {}
    ~XGUIDSPIO() override;

protected:
    // A local point: its shape for the point's behaviour, filled in the colour of its state;
    // red over the whole pin without a point or for an unknown behaviour.
    void xpaintLocalPoint (juce::Graphics& g, const juce::Path* inputShape, const juce::Path* outputShape,
                           const juce::Path* inOutShape);

    JUCE_DECLARE_NON_COPYABLE (XGUIDSPIO)
};

// The local audio point of a processing or IO module.
class XGUIDSPLocalAudioIO : public XGUIDSPIO
{
public:
    explicit XGUIDSPLocalAudioIO (XComponent* modelObject) : XGUIDSPIO (modelObject) {}
    ~XGUIDSPLocalAudioIO() override;
    void paint (juce::Graphics& g) override;
};

// The local logic point.
class XGUIDSPLocalLogicIO : public XGUIDSPIO
{
public:
    explicit XGUIDSPLocalLogicIO (XComponent* modelObject) : XGUIDSPIO (modelObject) {}
    ~XGUIDSPLocalLogicIO() override;
    void paint (juce::Graphics& g) override;
};

// The local control (voltage) point.
class XGUIDSPLocalControlIO : public XGUIDSPIO
{
public:
    explicit XGUIDSPLocalControlIO (XComponent* modelObject) : XGUIDSPIO (modelObject) {}
    ~XGUIDSPLocalControlIO() override;
    void paint (juce::Graphics& g) override;
};
