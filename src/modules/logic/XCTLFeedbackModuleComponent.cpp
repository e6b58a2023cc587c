/*
 * The loop check returns true here, the need test never selects the module, and post-processing
 * does nothing unless overridden.
 */
#include "modules/logic/XCTLFeedbackModuleComponent.h"

bool XCTLFeedbackModuleComponent::XcheckLinkLoop (XComponent*, bool, juce::uint32)
{
    return true;
}

bool XCTLFeedbackModuleComponent::XneedToProcessModule (const bool*)
{
    return false;
}

void XCTLFeedbackModuleComponent::XpostProcessControlModule (juce::var**, bool*, bool*, int, juce::Array<juce::String*>&,
                                                             juce::StringArray&)
{
}
