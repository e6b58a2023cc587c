#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// The logic modules of a test or benchmark schematic, owned here: each made by the object
// factory from its definition ID, its points built (input groups as given), with its component
// ID, settings (current values of module type 0 on channel 255) and IO buffer numbers.
class XLogicModuleSet
{
public:
    using Settings = std::initializer_list<std::pair<int, juce::var>>;

    // The module, or null (and nothing added) when the factory makes no logic module for the ID.
    XCTLCompilableComponent* XaddModule (VelmarObjectID id, juce::uint16 componentID, const std::vector<juce::int32>& inputs,
                                         const std::vector<juce::int32>& outputs, int inputGroups = -1, Settings settings = {});
    // Takes a module made elsewhere.
    XCTLCompilableComponent* XadoptModule (XCTLCompilableComponent* module);

    juce::Array<XCTLCompilableComponent*> modules;

private:
    std::vector<std::unique_ptr<XCTLCompilableComponent>> owned;
};
