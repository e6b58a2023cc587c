#pragma once
#include "modules/logic/XCTLCompilableComponent.h"

// Base of the feedback modules, the only place a loop of links may pass: the loop search stops
// here, and the normal need test never selects the module. The driver calls its processing
// hook in every pass before the modules it feeds, and XpostProcessControlModule after its
// inputs were written in the pass; what goes in during one pass comes out in the next.
class XCTLFeedbackModuleComponent : public XCTLCompilableComponent
{
public:
    bool XcheckLinkLoop (XComponent* target, bool flag, juce::uint32 pass) override;
    bool XneedToProcessModule (const bool* changed) override;
    // Takes the inputs written in the pass; same arguments as XprocessControlModule.
    virtual void XpostProcessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                            juce::Array<juce::String*>& targets, juce::StringArray& texts);
};
