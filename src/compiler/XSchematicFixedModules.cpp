/*
 * Owns the four fixed modules and hands them out as raw pointer lists in the two orders the
 * compile uses, skipping any that are not set.
 */
#include "compiler/XSchematicFixedModules.h"
#include "modules/dsp/XDSPCompilableComponent.h"

XSchematicFixedModules::XSchematicFixedModules() = default;

XSchematicFixedModules::~XSchematicFixedModules()
{
    // Resetting here fixes the deletion order, instead of leaving it to reverse declaration order
    // (core-2 system, system, CPU, hardware).
    xreset();
}

void XSchematicFixedModules::xreset()
{
    hardware.reset();
    system.reset();
    systemCore2.reset();
    cpu.reset();
}

juce::Array<XDSPCompilableComponent*> XSchematicFixedModules::xinVisitingOrder() const
{
    juce::Array<XDSPCompilableComponent*> modules;
    for (auto* module : { hardware.get(), system.get(), systemCore2.get(), cpu.get() })
        if (module != nullptr)
            modules.add (module);
    return modules;
}

juce::Array<XDSPCompilableComponent*> XSchematicFixedModules::xinWritingOrder() const
{
    juce::Array<XDSPCompilableComponent*> modules;
    // The CPU leads here, unlike the visiting order, so its parameters are written before those of
    // the other fixed modules.
    for (auto* module : { cpu.get(), hardware.get(), system.get(), systemCore2.get() })
        if (module != nullptr)
            modules.add (module);
    return modules;
}
