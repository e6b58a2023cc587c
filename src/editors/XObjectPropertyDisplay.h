#pragma once
#include "foundation/XJuceHeaders.h"
#include "editors/XObjectPropertyCatalogue.h"

class XBaseObject;
class XGUIComponent;
class XGUIIO;
class XGUILink;
class XUndoableContainer;

// The property sheet in its least form: it takes an editor's state (the objects to edit and
// the two load flags), merges their published properties into one record and lists the
// published properties by number with their values ("<-->" where the objects differ).
class XObjectPropertyDisplay : public juce::Component,
                               public XObjectPropertyCatalogue
{
public:
    XObjectPropertyDisplay();
    ~XObjectPropertyDisplay() override;

    // The hand-over of an editor's state: the first non-empty list of components, links and
    // IO points is what is edited (the others are emptied); with none, the own-properties
    // object alone. The record is emptied, every object to edit (in list order, null entries
    // skipped) publishes into it with the two flags, and the sheet is shown anew.
    void XsetEditorState (XUndoableContainer* undo, const juce::Array<XGUIComponent*>& components,
                          const juce::Array<XGUILink*>& links, const juce::Array<XGUIIO*>& ioPoints,
                          XBaseObject* ownProperties, bool editing, bool dragAndDrop);
    // Shows the record anew.
    void xupdatePropertyDisplay();
    // Lays the rows out in the sheet's width and height.
    void xrepositionAttributes();
    void paint (juce::Graphics& g) override;

    // The text a published slot is shown with: its value, or the marker when the objects differ.
    static juce::String XgetShownText (const XPropertyData& slot);

    XPropertyDataList propertyList;
    juce::Array<XGUIComponent*> selectedComponents;
    juce::Array<XGUIIO*> selectedIOPoints;
    juce::Array<XGUILink*> selectedLinks;
    XBaseObject* ownPropertiesObject = nullptr;
    XUndoableContainer* undoContainer = nullptr;
    bool editingState = false;
    bool supportDragAndDrop = false;
    int sheetWidth = 200;
    int sheetHeight = 0;
    // The published property numbers in ascending order, as last shown.
    juce::Array<int> shownProperties;

    static const juce::String C_multipleValueMarker;
    static constexpr int C_rowHeight = 18;

private:
    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyDisplay)
};
