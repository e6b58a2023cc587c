#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;

// Told of a module's changes: a current value (the packed key, or 0 with all set when any
// value may have changed), its frequency band count, and that its resource use must be
// recomputed. A module calls its listeners from the last registered to the first.
class XModuleComponentListener
{
public:
    virtual ~XModuleComponentListener() = default;

    virtual void XcurrentValueUpdatedHandler (juce::uint32 key, bool all) = 0;
    virtual void XnumOfFrequencyBandUpdatedHandler (juce::uint32 count) = 0;
    virtual void XmoduleResourceUpdateRequestHandler (XBaseObject* module) = 0;
};
