/*
 * Paints the rows of the library tree and passes its events to listeners. A leaf reports its row
 * and user data when it becomes selected, and it builds a drag payload whose type is zeroed while
 * the leaf is disabled. A branch accepts a dropped payload only when drops are on and the payload
 * type is 10; it then passes the payload's data and the insert index to its listeners.
 */
#include "gui/widgets/XTreeItems.h"
#include "foundation/XListenerList.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

juce::Colour XTreeBranchItem::C_textColour[4] = { juce::Colours::black, juce::Colours::black,
                                                  juce::Colours::black, juce::Colours::black };
float XTreeBranchItem::C_textHeight[4] = { 0.9f, 0.8f, 0.8f, 0.7f };

void XTreeBranchItem::paintItem (juce::Graphics& g, int width, int height)
{
    // Levels outside 0 to 3 are clamped to the nearest end, so level 7 uses the entries at index
    // 3.
    const int index = juce::jlimit (0, 3, level);
    g.setColour (C_textColour[index]);
    g.setFont (C_textHeight[index] * (float) height * XLookAndFeel::C_fontScaleFactor);
    g.drawText (text, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

bool XTreeBranchItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    auto* payload = XDragAndDropData::XfromDescription (details.description);
    // itemDropped relies on this check before it dereferences the payload.
    return acceptsDrops && payload != nullptr && payload->type == 10;
}

void XTreeBranchItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex)
{
    if (! isInterestedInDragSource (details))
        return;
    // The payload is non-null here because the check above refuses a null one; a null data pointer
    // is still not forwarded.
    void* data = XDragAndDropData::XfromDescription (details.description)->data;
    if (data == nullptr)
        return;
    listeners.call ([insertIndex, data] (XTreeItemListener& l) { l.XtreeDropped (insertIndex, data); });
}

void XTreeBranchItem::XaddTreeItemListener (XTreeItemListener* listener)    { XListenerList::Xadd (listeners, listener); }
void XTreeBranchItem::XremoveTreeItemListener (XTreeItemListener* listener) { XListenerList::Xremove (listeners, listener); }

void XTreeLeafItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (isSelected())
        g.fillAll (juce::Colours::blue.withAlpha ((juce::uint8) 0x4c));
    g.setColour (enabled ? enabledTextColour : disabledTextColour);
    g.setFont (0.7f * (float) height * XLookAndFeel::C_fontScaleFactor);
    g.drawText (text, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void XTreeLeafItem::itemSelectionChanged (bool isNowSelected)
{
    // Only the item becoming selected notifies listeners; deselection is not reported.
    if (! isNowSelected)
        return;
    const int row = getRowNumberInTree();
    void* data = userData;
    listeners.call ([row, data] (XTreeItemListener& l) { l.XtreeItemSelected (row, data); });
}

juce::String XTreeLeafItem::getTooltip()
{
    // A negative row gets the generic unknown message instead of a table lookup.
    if (tooltipRow < 0)
        return XTooltips::d_TooltipsUnknownMessage;
    return XTooltips::XgetGuarded ((juce::uint32) tooltipRow);
}

juce::var XTreeLeafItem::getDragSourceDescription()
{
    if (auto* view = getOwnerView())
        view->beginDragAutoRepeat (50);
    // A disabled leaf still starts a drag but with type 0, which branches refuse because they
    // accept only type 10.
    return juce::var (new XDragAndDropData (enabled ? dragType : 0, userData));
}

void XTreeLeafItem::XaddTreeItemListener (XTreeItemListener* listener)    { XListenerList::Xadd (listeners, listener); }
void XTreeLeafItem::XremoveTreeItemListener (XTreeItemListener* listener) { XListenerList::Xremove (listeners, listener); }
