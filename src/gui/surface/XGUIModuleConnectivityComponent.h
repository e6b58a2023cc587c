#pragma once
#include "gui/surface/XGUIConnectivityComponent.h"

// The block of a module on a schematic: a block with pins whose body is filled in its body
// colour. It carries the counts of its first physically connected input and output points
// (their label rows are marked), size limits whose minimum is also the floor that fitting the
// pins never goes below, and whether the user may copy or delete it. The DSP, logic and
// system blocks derive from it.
class XGUIModuleConnectivityComponent : public XGUIConnectivityComponent
{
public:
    explicit XGUIModuleConnectivityComponent (XComponent* modelObject);
    ~XGUIModuleConnectivityComponent() override;

    void paint (juce::Graphics& g) override;

    // Whether the popup offers "Delete" and "Copy" enabled.
    virtual bool XallowDelete() { return true; }
    virtual bool XallowCopy() { return true; }

    // Minimum (also the floor of the fitted minimum) and maximum size; set before the block
    // is initialised.
    void XsetSizeLimits (juce::int32 minWidth, juce::int32 minHeight, juce::int32 maxWidth, juce::int32 maxHeight);

    // The physical connection counts: how many of the first input and output points are
    // connected to hardware (0 after initialisation).
    void XsetPhysicalConnectionCounts (juce::int32 inputs, juce::int32 outputs);
    juce::int32 XgetPhysicalInputConnectionCount() const { return inputLabelHighlightCount; }
    juce::int32 XgetPhysicalOutputConnectionCount() const { return outputLabelHighlightCount; }

    // Set from the start to the end of a move or resize.
    bool XisMovingOrResizing() const { return moving; }

protected:
    // The editor's "Delete" (40) and "Copy" (41) items: the display's listeners are asked, last
    // registered first, to delete or copy the selection. False for any other item.
    bool xperformDeleteOrCopy (int itemID);

    JUCE_DECLARE_NON_COPYABLE (XGUIModuleConnectivityComponent)
};
