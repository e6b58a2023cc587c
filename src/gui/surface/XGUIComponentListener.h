/*
 * Declares the display's side of the GUI objects it holds. Each handler is pure virtual, so a
 * display must answer every request a block, pin or link can raise. Selection requests come in
 * parallel families for blocks, IO pins and links (deselect, single, multiple, toggle), plus the
 * start and end of a select. A block passes on the requests of its own pins with the pin as the
 * object.
 */
#pragma once
#include "foundation/XJuceHeaders.h"

class XBaseObject;

// What a GUI object may ask of a special action of its display.
using VelmarGUIAction = juce::int32;

// The display's side of the GUI objects it holds: every request a GUI object (or a pin or link
// that its block forwards) makes of the display. The object argument is the asking object.
class XGUIComponentListener
{
public:
    // Virtual, so a display can be destroyed through this interface.
    virtual ~XGUIComponentListener() = default;

    virtual void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool autoSelect) = 0;
    virtual void XguiContainerMultiObjectUndo (bool start) = 0;
    virtual void XguiStartSelectRequestHandler() = 0;
    virtual void XguiEndSelectRequestHandler() = 0;
    virtual void XguiComponentDeSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiComponentSingleSelectRequestHandler (XBaseObject* object) = 0;
    // A block also sends this for each of its pins when the block is selected, and for each pin a
    // rubber band catches.
    virtual void XguiComponentMultipleSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiComponentToggleSelectRequestHandler (XBaseObject* object) = 0;
    // A block sends this for each of its pins when the block is deselected.
    virtual void XguiIODeSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiIOSingleSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiIOMultipleSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiIOToggleSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiLinkDeSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiLinkSingleSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiLinkMultipleSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiLinkToggleSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiLinkStartEndSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiLinkStartEndDeSelectRequestHandler (XBaseObject* object) = 0;
    virtual void XguiComponentDoubleClickRequestHandler (XBaseObject* object) = 0;
    virtual void XguiComponentSpecialActionRequestHandler (XBaseObject* object, VelmarGUIAction action) = 0;
    virtual void XguiComponentDestroyChildEditorRequestHandler (XBaseObject* object) = 0;
    virtual void XguiComponentClearSelectionHandler (XBaseObject* object) = 0;
    // A block calls this just before it takes a pin off itself, so the display can drop that pin
    // from its IO selection.
    virtual void XguiComponentClearIOSelectionHandler (XBaseObject* object) = 0;
    // A block forwards its pins' link-selection clears here.
    virtual void XguiComponentClearLinkSelectionHandler (XBaseObject* object) = 0;
    // The two numbers reach the display through the block without being read.
    virtual void XguiComponentDanteConnectionRequestHandler (XBaseObject* object, int first, int second) = 0;
    // result is an out parameter: the display writes the object it finds into it, and the caller
    // reads it after the call.
    virtual void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject* object, int first, int second,
                                                                 XBaseObject*& result) = 0;
    virtual void XguiComponentParentContainerRepaintRequestHandler() = 0;
    virtual void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*>& selected) = 0;
    virtual void XguiComponentGainFocusRequestHandler() = 0;
    virtual void XguiComponentStartMoveResizeRequestHandler() = 0;
    virtual void XguiComponentEndMoveResizeRequestHandler() = 0;
    virtual void XguiComponentDragRequestHandler (int dx, int dy, int dw, int dh) = 0;
    virtual void XguiComponentDeleteRequestHandler() = 0;
    virtual void XguiComponentCopyRequestHandler() = 0;
    virtual void XguiComponentPasteRequestHandler() = 0;
    virtual void XguiComponentMoveToTopRequestHandler() = 0;
    virtual void XguiComponentMoveToBackRequestHandler() = 0;
    virtual void XguiComponentCopyValueToPresetRequestHandler (juce::uint16 preset) = 0;
    virtual void XguiComponentRemovePresetRequestHandler (juce::uint16 preset) = 0;
};
