#pragma once
#include "foundation/XJuceHeaders.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "containers/XControlPanelChildInterfaces.h"

// How a schematic compile reports a failure: an error line in the log, and the user's
// internal-error text with its code.
struct XSchematicCompileFailures
{
    static void xlog (const juce::String& text);
    static void xlogModuleFailure (const char* operation, const XDSPModuleComponent& module);
    // Appends the internal-error text with the code and sets the status; returns false.
    static bool xfail (VelmarResultStatus& status, juce::String& message, const juce::String& code);
    // IO buffer numbers ran out (at the module, when one is given); returns false.
    static bool xfailExhausted (const char* operation, const XDSPModuleComponent* module, VelmarResultStatus& status,
                                juce::String& message);
};
