/*
 * Shared painting and menu helpers for the typed pins and links of the module schematics. Each is
 * a static function that works only on the pin, link or menu passed to it, with no state of its
 * own. XpaintShapedPin and the physical-pin painter both take their fill from XgetStateColour.
 * XselectLink relies on XstrokeLink for the look of a link.
 */
#include "gui/modules/XGUISchematicLook.h"
#include "gui/look/XGUIConstant.h"
#include "localisation/XTextTables.h"

namespace
{
    // Rows of the label table.
    enum { C_copyLabel = 87, C_deleteLabel = 89 };
}

juce::Colour XGUISchematicLook::XgetStateColour (const XGUIIO& pin, const XIO& point, juce::Colour connected,
                                                 juce::Colour unconnected)
{
    // Order of priority: drop target, then selected, then the point's connection state. So a
    // selected pin under a drag still shows the drop colour.
    if (pin.dropHighlight)
        return XGUIConstant::C_allowDropIOColour;
    if (pin.selected)
        return XGUIConstant::C_highlightedIOColour;
    return point.isConnected ? connected : unconnected;
}

void XGUISchematicLook::XpaintShapedPin (juce::Graphics& g, const XGUIIO& pin, const juce::Path* inputShape,
                                         const juce::Path* outputShape, const juce::Path* inOutShape,
                                         juce::Colour connected, juce::Colour unconnected)
{
    // Any behaviour other than input, output or in/out leaves the shape null. So does a null path
    // passed for the matching behaviour, which gives the red fallback below.
    auto* point = pin.XgetIOModel();
    const juce::Path* shape = nullptr;
    if (point != nullptr)
    {
        switch (point->ioBehavior)
        {
            case VELMAR_IO_INPUT:  shape = inputShape; break;
            case VELMAR_IO_OUTPUT: shape = outputShape; break;
            case VELMAR_IO_INOUT:  shape = inOutShape; break;
            default: break;
        }
    }
    if (shape == nullptr)
    {
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, pin.width, pin.height);
        return;
    }

    g.setColour (XgetStateColour (pin, *point, connected, unconnected));
    g.fillPath (*shape);
}

void XGUISchematicLook::XstrokeLink (XGUILink& link, bool highlighted, juce::Colour highlight, juce::Colour plain)
{
    // Changes the link's stroke and then repaints it, so callers need not repaint.
    link.setStrokeFill (juce::FillType (highlighted ? highlight : plain));
    link.setStrokeThickness (highlighted ? 4.0f : 1.0f);
    link.repaint();
}

void XGUISchematicLook::XselectLink (XGUILink& link, bool isSelected, juce::Colour plain)
{
    if (link.selected == isSelected)
        return;
    // The qualified call skips any override of XsetSelectState, so an override that calls this
    // helper does not loop back into itself.
    link.XGUILink::XsetSelectState (isSelected);
    // The look follows wholeSelected rather than the isSelected argument, so a link that is only
    // partly selected stays plain.
    XstrokeLink (link, link.wholeSelected, XGUIConstant::C_highlightedLinkColour, plain);
}

void XGUISchematicLook::XaddCopyAndDelete (juce::PopupMenu& menu, int copyItem, bool allowCopy, int deleteItem,
                                           bool allowDelete)
{
    menu.addSeparator();
    // Items that are not allowed are added greyed out rather than left off, so every block popup
    // keeps the same layout.
    menu.addItem (copyItem, XLabelText::get (C_copyLabel), allowCopy);
    menu.addItem (deleteItem, XLabelText::get (C_deleteLabel), allowDelete);
}
