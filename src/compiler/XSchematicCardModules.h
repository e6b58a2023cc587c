#pragma once
#include "foundation/XJuceHeaders.h"
#include "compiler/XSchematicFacts.h"
#include "compiler/XSchematicFixedModules.h"
#include "modules/dsp/XDSPModuleComponent.h"

class XBaseContainer;
class XDSPPhysicalIOCardComponent;

// The IO card modules of a schematic whose family takes IO cards: one or two modules per card
// slot, input cards in a column on the left and output cards in a column on the right, numbered
// per kind by slot, given the schematic's fixed modules, and their IO buffer positions before a
// compile.
class XSchematicCardModules
{
public:
    // schematic is the cards' parent; container is the same schematic's child list.
    XSchematicCardModules (XBaseObject& schematic, XBaseContainer& container, const XSchematicFacts& facts,
                           const XSchematicFixedModules& fixedModules);

    void XreplaceCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option);
    void XreplaceNetworkCardModuleToSchematic (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option);
    bool xclearCardModuleFromSchematic (juce::uint32 slot);
    bool XclearAllCardModuleFromSchematic();
    void xreOrderCardModulesInSchematic();
    void xupdatePhysicalIOCardIOBufferPosition();
    // Gives every card the fixed modules (hardware, system, CPU) as they are now.
    void XupdateCardSystemModules();
    // Takes the fixed modules from every card, before they go.
    void xdetachSystemModules();

private:
    juce::Array<XDSPPhysicalIOCardComponent*> xcardModules() const;
    // Makes a card module and adds it, at the kept place or at the bottom of its column.
    void xplaceNewCard (VelmarObjectID cardID, juce::uint32 slot, juce::uint32 option, const juce::Point<int>* keptPlace);

    XBaseObject& schematic;
    XBaseContainer& container;
    const XSchematicFacts& facts;
    const XSchematicFixedModules& fixedModules;

    JUCE_DECLARE_NON_COPYABLE (XSchematicCardModules)
};
