#pragma once
#include "gui/surface/XGUIIO.h"

// The pin of a point of a control schematic module (base of the typed kinds; drawn by XGUIIO as
// a red rectangle).
class XGUICTLIO : public XGUIIO
{
public:
    explicit XGUICTLIO (XComponent* modelObject) : XGUIIO (modelObject) {}
    ~XGUICTLIO() override;

    JUCE_DECLARE_NON_COPYABLE (XGUICTLIO)
};

// The typed pins: the shape of their value kind for the point's behaviour, in translucent pink,
// opaque pink while linked, the highlight colour while selected and red as a drop target.
class XGUICTLLogicIO : public XGUICTLIO
{
public:
    explicit XGUICTLLogicIO (XComponent* modelObject) : XGUICTLIO (modelObject) {}
    ~XGUICTLLogicIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUICTLNumericIO : public XGUICTLIO
{
public:
    explicit XGUICTLNumericIO (XComponent* modelObject) : XGUICTLIO (modelObject) {}
    ~XGUICTLNumericIO() override;
    void paint (juce::Graphics& g) override;
};

class XGUICTLByteStreamIO : public XGUICTLIO
{
public:
    explicit XGUICTLByteStreamIO (XComponent* modelObject) : XGUICTLIO (modelObject) {}
    ~XGUICTLByteStreamIO() override;
    void paint (juce::Graphics& g) override;
};
