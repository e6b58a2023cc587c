#pragma once
#include "ids/XIOBufferIDPool.h"

// Logic IO buffer numbers of one compile run (logic, control, numeric and byte-stream
// signals): per-kind numbers for the older family's hardware points, the empty input and
// output numbers, and generic numbers up to 0xFFF3 that can be given back.
class XUniqueLogicIOBufferID : public XIOBufferIDPool
{
public:

    virtual ~XUniqueLogicIOBufferID();

    virtual juce::uint16 XgetNextLogicInputID() = 0;
    virtual juce::uint16 XgetNextControlInputID() = 0;
    virtual juce::uint16 XgetNextLogicOutputID() = 0;
    virtual juce::uint16 XgetNextControlOutputID() = 0;
    virtual juce::uint16 XgetNextTriggerOutputID() = 0;


protected:
    XUniqueLogicIOBufferID() : XIOBufferIDPool ("XUniqueLogicIOBufferID") {}

    XIOBufferNumberSet logicInputSet, logicOutputSet, controlInputSet, controlOutputSet, triggerOutputSet;
    XIOBufferRange logicInputRange, controlInputRange, logicOutputRange, controlOutputRange, triggerOutputRange;

private:
    JUCE_DECLARE_NON_COPYABLE (XUniqueLogicIOBufferID)
};

// Older family, from the device's logic (c), control (k) and trigger (t) point counts.
class XUniqueKalimbreLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    XUniqueKalimbreLogicIOBufferID (juce::uint16 logicCount, juce::uint16 controlCount, juce::uint16 triggerCount);

    juce::uint16 XgetNextLogicInputID() override;
    juce::uint16 XgetNextControlInputID() override;
    juce::uint16 XgetNextLogicOutputID() override;
    juce::uint16 XgetNextControlOutputID() override;
    juce::uint16 XgetNextTriggerOutputID() override;
};

// Newer family: no per-kind ranges; empty input 0x1000, empty output 0x1001, generic from 0x1002.
class XUniqueOrvaneLogicIOBufferID : public XUniqueLogicIOBufferID
{
public:
    XUniqueOrvaneLogicIOBufferID();

    juce::uint16 XgetNextLogicInputID() override;
    juce::uint16 XgetNextControlInputID() override;
    juce::uint16 XgetNextLogicOutputID() override;
    juce::uint16 XgetNextControlOutputID() override;
    juce::uint16 XgetNextTriggerOutputID() override;
};
