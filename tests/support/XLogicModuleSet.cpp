/*
 * Builds logic modules from definition IDs, lists them in modules for code that takes a module
 * array, and owns them through unique_ptrs so they die with the set. XaddModule keeps the order
 * that point construction needs: component ID and input groups first, then the points, then
 * settings and buffer numbers, and last XadoptModule.
 */
#include "support/XLogicModuleSet.h"

XCTLCompilableComponent* XLogicModuleSet::XaddModule (VelmarObjectID id, juce::uint16 componentID,
                                                      const std::vector<juce::int32>& inputs,
                                                      const std::vector<juce::int32>& outputs, int inputGroups, Settings settings)
{
    auto* object = XBaseObject::XcreateObject (id, nullptr, nullptr);
    auto* module = dynamic_cast<XCTLCompilableComponent*> (object);
    if (module == nullptr)
    {
        delete object;
        return nullptr;
    }
    module->componentID = componentID;
    // Unlike the harness, zero or less keeps the definition's input groups.
    if (inputGroups > 0)
        module->numInputGroups = inputGroups;
    module->XreConstructIOPointsFromDefinition();
    for (const auto& [parameter, value] : settings)
        module->XsetCurrentValue (0, 255, 0, (juce::uint8) parameter, value);
    // Buffer numbers past C_maxBufferPoints are ignored. Points not listed keep what construction
    // gave them.
    for (size_t n = 0; n < inputs.size() && n < (size_t) XCTLCompilableComponent::C_maxBufferPoints; ++n)
        module->inputBuffers[n] = inputs[n];
    for (size_t n = 0; n < outputs.size() && n < (size_t) XCTLCompilableComponent::C_maxBufferPoints; ++n)
        module->outputBuffers[n] = outputs[n];
    return XadoptModule (module);
}

XCTLCompilableComponent* XLogicModuleSet::XadoptModule (XCTLCompilableComponent* module)
{
    owned.emplace_back (module);
    modules.add (module);
    return module;
}
