#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/surface/XDragAndDropData.h"

// Told when a leaf is selected or something is dropped on a branch.
class XTreeItemListener
{
public:
    virtual ~XTreeItemListener() = default;
    virtual void XtreeItemSelected (int row, void* data) = 0;
    virtual void XtreeDropped (int insertIndex, void* data) = 0;
};

// A branch of the object library tree; level 0 to 3 picks its colour and text height.
class XTreeBranchItem : public juce::TreeViewItem
{
public:
    bool mightContainSubItems() override { return true; }
    int getItemWidth() const override { return -1; }
    int getItemHeight() const override { return 18; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

    void XaddTreeItemListener (XTreeItemListener* listener);
    void XremoveTreeItemListener (XTreeItemListener* listener);

    juce::String text;
    // Where the branch sorts among its siblings (lower first).
    juce::int32 displayOrder = 0;
    int level = 0;
    bool acceptsDrops = false;

    static juce::Colour C_textColour[4];
    static float C_textHeight[4];

private:
    juce::ListenerList<XTreeItemListener> listeners;
};

// A leaf of the object library tree: selectable, with a tooltip row and a drag payload.
class XTreeLeafItem : public juce::TreeViewItem
{
public:
    bool mightContainSubItems() override { return false; }
    int getItemWidth() const override { return -1; }
    int getItemHeight() const override { return 16; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::String getTooltip() override;
    juce::var getDragSourceDescription() override;

    void XaddTreeItemListener (XTreeItemListener* listener);
    void XremoveTreeItemListener (XTreeItemListener* listener);

    juce::String text;
    juce::Colour enabledTextColour { juce::Colours::white };
    juce::Colour disabledTextColour { juce::Colours::grey };
    int tooltipRow = 0;
    void* userData = nullptr;   // not owned
    bool enabled = true;
    XDragAndDropType dragType = 0;

private:
    juce::ListenerList<XTreeItemListener> listeners;
};
