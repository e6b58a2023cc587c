#pragma once
#include "foundation/XJuceHeaders.h"
#include <memory>

class XDSPCompilableComponent;

// The four fixed modules of a schematic that stand for its device's CPU, hardware and system
// blocks. They are owned here, not children of the schematic.
class XSchematicFixedModules
{
public:
    XSchematicFixedModules();
    ~XSchematicFixedModules();

    // Deletes them in the order hardware, system, core-2 system, CPU.
    void xreset();

    // Those that exist, in visiting order: hardware, system, core-2 system, CPU.
    juce::Array<XDSPCompilableComponent*> xinVisitingOrder() const;
    // Those that exist, in writing order: CPU, hardware, system, core-2 system.
    juce::Array<XDSPCompilableComponent*> xinWritingOrder() const;

    std::unique_ptr<XDSPCompilableComponent> hardware;
    std::unique_ptr<XDSPCompilableComponent> cpu;
    std::unique_ptr<XDSPCompilableComponent> system;
    std::unique_ptr<XDSPCompilableComponent> systemCore2;

private:
    JUCE_DECLARE_NON_COPYABLE (XSchematicFixedModules)
};
