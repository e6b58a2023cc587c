/*
 * Reports a failed compile step. Each helper logs at error level. xfail also appends the localised
 * internal-error text with the given code to the user's message, sets the status to error and
 * returns false, so a caller can return its result directly.
 */
#include "compiler/XSchematicCompileFailures.h"
#include "compiler/XSchematicContainer.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"

void XSchematicCompileFailures::xlog (const juce::String& text)
{
    XLogger::Xlog (XLOG_ERROR, text);
}

void XSchematicCompileFailures::xlogModuleFailure (const char* operation, const XDSPModuleComponent& module)
{
    xlog (juce::String (operation) + ": failed at module NAME:" + module.name + " COMP_ID:" + juce::String ((int) module.componentID));
}

bool XSchematicCompileFailures::xfail (VelmarResultStatus& status, juce::String& message, const juce::String& code)
{
    message += XLiteral::get (71) + code + "\n";
    status = VELMAR_RESULT_ERROR;
    return false;
}

bool XSchematicCompileFailures::xfailExhausted (const char* operation, const XDSPModuleComponent* module,
                                                VelmarResultStatus& status, juce::String& message)
{
    xlog (juce::String (operation) + ": IO buffer numbers exhausted!");
    // The module line is added only when the failing module is known.
    if (module != nullptr)
        xlogModuleFailure (operation, *module);
    return xfail (status, message, XSchematicContainer::C_numberingCode);
}
