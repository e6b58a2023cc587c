#pragma once
#include "foundation/XJuceHeaders.h"

// Receives what a processing pass of a control schematic reported: the "/CTL/" targets of the
// values that changed and their value texts, text k belonging to target k. Called on the
// driver's thread after each pass that reported something.
class XCTLProcessReportListener
{
public:
    virtual ~XCTLProcessReportListener() = default;
    virtual void XprocessReportHandler (const juce::StringArray& targets, const juce::StringArray& texts) = 0;
};
