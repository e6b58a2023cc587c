#pragma once
#include "model/XIO.h"

// The rule for the labels of Dante output channels, shared by the Dante output module and
// the Dante output card: a label may not be empty, nor equal the shown label of another of
// the given points (of the compared type; -1 for any). False with the refusal text otherwise.
bool XcheckDanteOutputLabel (const XIO& point, const juce::Array<XIO*>& others, VelmarIOType comparedType,
                             const juce::String& label, juce::String& refusal);
