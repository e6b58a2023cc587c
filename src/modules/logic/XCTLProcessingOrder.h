#pragma once
#include "modules/logic/XCTLCompilableComponent.h"

// The order in which a pass visits the logic modules of a control schematic, found from their
// IO buffer numbers: a module comes after every module that writes a buffer it reads. A
// feedback module reads its inputs only after the pass, so it waits for no writer; any other
// loop is refused. Among modules that may go next, the earlier one in the schematic goes first.
class XCTLProcessingOrder
{
public:
    // Highest IO buffer number a schematic may use.
    static constexpr juce::int32 C_maxIOBufferNumber = 0xFFF3;

    // Checks every IO buffer number of the modules (all 64 input and 64 output entries) and the
    // schematic's maximum against 0 to C_maxIOBufferNumber. Fills highest with the highest
    // number in use; false with the reason otherwise.
    static bool XcheckBufferNumbers (const juce::Array<XCTLCompilableComponent*>& modules, juce::int32 maxIOBuffer,
                                     juce::int32& highest, juce::String& reason);

    // The modules in processing order; false with the modules of a loop in reason when a loop
    // passes through no feedback module. The numbers must have passed XcheckBufferNumbers.
    static bool XbuildOrder (const juce::Array<XCTLCompilableComponent*>& modules,
                             juce::Array<XCTLCompilableComponent*>& order, juce::String& reason);
};
