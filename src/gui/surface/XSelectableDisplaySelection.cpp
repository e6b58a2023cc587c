/*
 * Handles the select, deselect, toggle and clear requests that GUI objects send to their display,
 * keeping its four selection lists and telling each object its select state. Templates do the list
 * work for components, pins and links alike: each finds the object's kind with dynamic_cast, and
 * most log a refusal when it is the wrong kind. Single selects, toggles and focus requests then
 * call xtellSelected. The rest answers requests for a repaint, the multi-object undo group, the
 * selected components, and preset edits on the selection.
 */
#include "gui/surface/XSelectableDisplay.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUIPresetHolder.h"
#include "containers/XUndoableContainer.h"
#include "foundation/XLogger.h"

// The display's selection: selected components, selected pins, selected links and links
// selected at an end, each in order of insertion without duplicates. An object in one of the
// first three lists has been told it is selected, and is told when it leaves through a
// deselect, a toggle or xdeSelectAll; the clear requests take an object out silently.

namespace
{
    // Logs that a request came with an object of a kind it does not handle; the request then does
    // nothing.
    void xrefuse (const char* request)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseEditor::" + juce::String (request) + ": Trying to handle non-GUI object. Skipped!");
    }

    template <typename Kind>
    void xsingle (XSelectableDisplay& display, juce::Array<Kind*>& list, XBaseObject* object)
    {
        // A single select of an object of the wrong kind, or of one already in the list, is
        // ignored without a log, so the other selections stay.
        auto* item = dynamic_cast<Kind*> (object);
        if (item == nullptr || list.contains (item))
            return;
        // Clears every list first, so a single select of a pin also drops the selected components
        // and links.
        display.xdeSelectAll();
        item->XsetSelectState (true);
        list.add (item);
    }

    // Adds to the selection without clearing it and without calling xtellSelected.
    template <typename Kind>
    void xmultiple (juce::Array<Kind*>& list, XBaseObject* object, const char* request)
    {
        auto* item = dynamic_cast<Kind*> (object);
        if (item == nullptr)
            return xrefuse (request);
        if (list.contains (item))
            return;
        item->XsetSelectState (true);
        list.add (item);
    }

    // Returns false only for an object of the wrong kind, so the caller calls xtellSelected after
    // both an add and a removal.
    template <typename Kind>
    bool xtoggle (juce::Array<Kind*>& list, XBaseObject* object, const char* request)
    {
        auto* item = dynamic_cast<Kind*> (object);
        if (item == nullptr)
        {
            xrefuse (request);
            return false;
        }
        if (list.contains (item))
        {
            item->XsetSelectState (false);
            list.removeFirstMatchingValue (item);
        }
        else
        {
            item->XsetSelectState (true);
            list.add (item);
        }
        return true;
    }

    // Deselecting an object that is not in the list does nothing, and a deselect never calls
    // xtellSelected.
    template <typename Kind>
    void xdeselect (juce::Array<Kind*>& list, XBaseObject* object, const char* request)
    {
        auto* item = dynamic_cast<Kind*> (object);
        if (item == nullptr)
            return xrefuse (request);
        if (! list.contains (item))
            return;
        item->XsetSelectState (false);
        list.removeFirstMatchingValue (item);
    }
}

// Each loop walks a copy of its list, so it survives any change to the list made while an item is
// told. Links selected at an end are dropped without being told, because the start/end handlers
// never set their state.
void XSelectableDisplay::xdeSelectAll()
{
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
        item->XsetSelectState (false);
    selectedComponents.clear();
    for (auto* item : juce::Array<XGUIIO*> (selectedIOs))
        item->XsetSelectState (false);
    selectedIOs.clear();
    for (auto* item : juce::Array<XGUILink*> (selectedLinks))
        item->XsetSelectState (false);
    selectedLinks.clear();
    linksSelectedAtEnd.clear();
}

// ---- components ----

void XSelectableDisplay::XguiComponentSingleSelectRequestHandler (XBaseObject* object)
{
    // Checked here as well as in xsingle so that an ignored request also skips xtellSelected. For
    // example, a second single select on the same component changes nothing and tells no listener.
    auto* item = dynamic_cast<XGUISizableComponent*> (object);
    if (item == nullptr || selectedComponents.contains (item))
        return;
    xsingle (*this, selectedComponents, object);
    xtellSelected();
}

void XSelectableDisplay::XguiComponentMultipleSelectRequestHandler (XBaseObject* object)
{
    xmultiple (selectedComponents, object, "XguiComponentMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiComponentToggleSelectRequestHandler (XBaseObject* object)
{
    if (xtoggle (selectedComponents, object, "XguiComponentToggleSelectRequestHandler"))
        xtellSelected();
}

void XSelectableDisplay::XguiComponentDeSelectRequestHandler (XBaseObject* object)
{
    xdeselect (selectedComponents, object, "XguiComponentDeSelectRequestHandler");
}

// ---- pins ----

void XSelectableDisplay::XguiIOSingleSelectRequestHandler (XBaseObject* object)
{
    auto* item = dynamic_cast<XGUIIO*> (object);
    if (item == nullptr || selectedIOs.contains (item))
        return;
    xsingle (*this, selectedIOs, object);
    xtellSelected();
}

void XSelectableDisplay::XguiIOMultipleSelectRequestHandler (XBaseObject* object)
{
    xmultiple (selectedIOs, object, "XguiIOMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiIOToggleSelectRequestHandler (XBaseObject* object)
{
    if (xtoggle (selectedIOs, object, "XguiIOToggleSelectRequestHandler"))
        xtellSelected();
}

void XSelectableDisplay::XguiIODeSelectRequestHandler (XBaseObject* object)
{
    xdeselect (selectedIOs, object, "XguiIODeSelectRequestHandler");
}

// ---- links ----

void XSelectableDisplay::XguiLinkSingleSelectRequestHandler (XBaseObject* object)
{
    auto* item = dynamic_cast<XGUILink*> (object);
    if (item == nullptr || selectedLinks.contains (item))
        return;
    xsingle (*this, selectedLinks, object);
    xtellSelected();
}

void XSelectableDisplay::XguiLinkMultipleSelectRequestHandler (XBaseObject* object)
{
    xmultiple (selectedLinks, object, "XguiLinkMultipleSelectRequestHandler");
}

void XSelectableDisplay::XguiLinkToggleSelectRequestHandler (XBaseObject* object)
{
    if (xtoggle (selectedLinks, object, "XguiLinkToggleSelectRequestHandler"))
        xtellSelected();
}

void XSelectableDisplay::XguiLinkDeSelectRequestHandler (XBaseObject* object)
{
    xdeselect (selectedLinks, object, "XguiLinkDeSelectRequestHandler");
}

// Links selected at an end are kept apart from selectedLinks and are not told a select state; a
// link already in the list is not added twice.
void XSelectableDisplay::XguiLinkStartEndSelectRequestHandler (XBaseObject* object)
{
    auto* link = dynamic_cast<XGUILink*> (object);
    if (link == nullptr)
        return xrefuse ("XguiLinkStartEndSelectRequestHandler");
    linksSelectedAtEnd.addIfNotAlreadyThere (link);
}

void XSelectableDisplay::XguiLinkStartEndDeSelectRequestHandler (XBaseObject* object)
{
    auto* link = dynamic_cast<XGUILink*> (object);
    if (link == nullptr)
        return xrefuse ("XguiLinkStartEndDeSelectRequestHandler");
    linksSelectedAtEnd.removeAllInstancesOf (link);
}

// ---- clear requests ----

void XSelectableDisplay::XguiComponentClearSelectionHandler (XBaseObject* object)
{
    // Takes the object out without telling it; an object of another kind is ignored without a log.
    if (auto* item = dynamic_cast<XGUISizableComponent*> (object))
        selectedComponents.removeAllInstancesOf (item);
}

void XSelectableDisplay::XguiComponentClearIOSelectionHandler (XBaseObject* object)
{
    if (auto* item = dynamic_cast<XGUIIO*> (object))
        selectedIOs.removeAllInstancesOf (item);
}

void XSelectableDisplay::XguiComponentClearLinkSelectionHandler (XBaseObject* object)
{
    if (auto* link = dynamic_cast<XGUILink*> (object))
    {
        // A cleared link leaves both link lists.
        selectedLinks.removeAllInstancesOf (link);
        linksSelectedAtEnd.removeAllInstancesOf (link);
    }
}

// ---- other requests ----

void XSelectableDisplay::XguiAutoSelectNewlyCreatedComponentRequestHandler (bool autoSelect)
{
    // Only stored here.
    autoSelectNewObjects = autoSelect;
}

void XSelectableDisplay::XguiContainerMultiObjectUndo (bool start)
{
    // An end releases the held group, whether or not one was held.
    if (! start)
    {
        multiObjectUndo.reset();
        return;
    }
    // A start while the gesture's group is held keeps that group.
    auto* undoable = dynamic_cast<XUndoableContainer*> (dataContainer);
    // Without an undoable data container, no group is held for the gesture.
    if (undoable != nullptr && multiObjectUndo == nullptr)
        multiObjectUndo = std::make_unique<XUndoableContainer::ScopedGroup> (undoable);
}

void XSelectableDisplay::XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*& result)
{
    // This display never finds a pin: the result is null in every case.
    result = nullptr;
}

void XSelectableDisplay::XguiComponentParentContainerRepaintRequestHandler()
{
    repaint();
}

void XSelectableDisplay::XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*>& selected)
{
    // Appends to the caller's array, keeping what it already holds and skipping components already
    // there.
    for (auto* item : selectedComponents)
        selected.addIfNotAlreadyThere (static_cast<XBaseObject*> (item));
}

void XSelectableDisplay::XguiComponentGainFocusRequestHandler()
{
    xtellSelected();
}

void XSelectableDisplay::XguiComponentCopyValueToPresetRequestHandler (juce::uint16 preset)
{
    // Walks a copy of the selection, skipping components that are not preset holders. Listeners
    // are told of the preset even when no component held values.
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
        if (auto* holder = dynamic_cast<XGUIPresetHolder*> (item))
            holder->XcopyCurrentValuesToPreset (preset);
    xcallDisplayListeners ([preset] (XSelectableDisplayListener& l) { l.XdisplayPresetModifiedRequest (preset); });
}

void XSelectableDisplay::XguiComponentRemovePresetRequestHandler (juce::uint16 preset)
{
    // Same walk as the copy request, removing the preset's values instead.
    for (auto* item : juce::Array<XGUISizableComponent*> (selectedComponents))
        if (auto* holder = dynamic_cast<XGUIPresetHolder*> (item))
            holder->XremoveValuesFromPreset (preset);
    xcallDisplayListeners ([preset] (XSelectableDisplayListener& l) { l.XdisplayPresetModifiedRequest (preset); });
}
