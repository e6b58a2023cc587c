#pragma once
#include "gui/surface/XGUIIO.h"

// The pins of the physical points of IO cards and of the hardware side of IO modules: a green
// pin with a letter and a tooltip. A physical point takes one link whatever its behaviour, an
// in/out point takes none, and no link joins one IO card directly to another.
class XGUIDSPPhysicalAudioIO : public XGUIIO,
                               public juce::SettableTooltipClient
{
public:
    explicit XGUIDSPPhysicalAudioIO (XComponent* modelObject) : XGUIIO (modelObject) {}
    ~XGUIDSPPhysicalAudioIO() override;
    bool XisDropOkay (XIODescription* other) override;
    bool XisDropParentOkay (XBaseObject* first, XBaseObject* second) override;
    void paint (juce::Graphics& g) override;

    static const juce::String C_labelName;
    static const juce::PathStrokeType C_strokeType;
};

class XGUIDSPPhysicalLogicIO : public XGUIIO,
                               public juce::SettableTooltipClient
{
public:
    explicit XGUIDSPPhysicalLogicIO (XComponent* modelObject) : XGUIIO (modelObject) {}
    ~XGUIDSPPhysicalLogicIO() override;
    bool XisDropOkay (XIODescription* other) override;
    bool XisDropParentOkay (XBaseObject* first, XBaseObject* second) override;
    void paint (juce::Graphics& g) override;

    static const juce::String C_labelName;
    static const juce::PathStrokeType C_strokeType;
};

class XGUIDSPPhysicalControlIO : public XGUIIO,
                                 public juce::SettableTooltipClient
{
public:
    explicit XGUIDSPPhysicalControlIO (XComponent* modelObject) : XGUIIO (modelObject) {}
    ~XGUIDSPPhysicalControlIO() override;
    bool XisDropOkay (XIODescription* other) override;
    bool XisDropParentOkay (XBaseObject* first, XBaseObject* second) override;
    void paint (juce::Graphics& g) override;

    static const juce::String C_labelName;
    static const juce::PathStrokeType C_strokeType;
};
