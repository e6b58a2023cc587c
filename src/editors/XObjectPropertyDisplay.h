#pragma once
#include "foundation/XJuceHeaders.h"
#include "editors/XObjectPropertyCatalogue.h"
#include "gui/widgets/XPropertyComboBox.h"
#include "gui/widgets/XPropertyInputBox.h"
#include "gui/widgets/XPropertyWidgets.h"

class XBaseObject;
class XGUIComponent;
class XGUIIO;
class XGUILink;
class XUndoableContainer;

// An object handed over for editing, watched through its component: once that component is
// destroyed the entry reads as null and is skipped like a null entry. An object that is no
// component cannot be watched and is taken as it is.
template <typename ObjectType>
class XHeldObject
{
public:
    XHeldObject() = default;
    XHeldObject (ObjectType* o) : object (o), watch (dynamic_cast<juce::Component*> (o)), watched (watch != nullptr) {}

    ObjectType* get() const { return (watched && watch == nullptr) ? nullptr : object; }
    bool operator== (const XHeldObject& other) const { return object == other.object; }

private:
    ObjectType* object = nullptr;
    juce::Component::SafePointer<juce::Component> watch;
    bool watched = false;
};

// The property sheet of the design editors: one column of rows, grouped by property group, a
// caption and an editor widget each, for the properties the selected objects published. Every
// property owns one widget from a pool of its editor kind, built once; showing a selection
// only fills, shows, hides and moves them. An accepted edit goes to every selected object as
// one undo group, and the sheet shows what the objects publish afterwards.
class XObjectPropertyDisplay : public juce::Component,
                               public juce::Button::Listener,
                               public XPropertyInputBoxListener,
                               public XObjectPropertyCatalogue
{
public:
    // Widgets per editor kind (as many as the catalogue has properties of the kind, one for
    // an unused kind) and the row height of each kind.
    static const int C_poolSize[C_numEditorKinds];
    static const int C_kindRowHeight[C_numEditorKinds];
    // The only action list: laid out across the whole row.
    static constexpr int C_controlListProperty = VELMAR_PROP_CONTROL_LIST;

    XObjectPropertyDisplay();
    ~XObjectPropertyDisplay() override;

    // ---- display (XObjectPropertyDisplay.cpp) ----
    // Shows the record: decides the shown rows, fills their widgets, lays out and repaints.
    // Sets groupShown entries but never clears them (callers clear both flag tables first).
    void xupdatePropertyDisplay();
    // Lays the shown rows out within sheetWidth and sets the display's own bounds.
    void xrepositionAttributes();
    void paint (juce::Graphics& g) override;
    // The two mode buttons.
    void buttonClicked (juce::Button* button) override;

    // ---- values and edits (XObjectPropertyEdits.cpp) ----
    // The hand-over of an editor's state: the first non-empty list of components, links and
    // IO points is what is edited (the others are emptied); with none, the own-properties
    // object alone. The record and the shown flags are emptied, every object to edit (in list
    // order, null entries skipped) publishes into the record with the two flags, and the
    // sheet is shown anew.
    void XsetEditorState (XUndoableContainer* undo, const juce::Array<XGUIComponent*>& components,
                          const juce::Array<XGUILink*>& links, const juce::Array<XGUIIO*>& ioPoints,
                          XBaseObject* ownProperties, bool editing, bool dragAndDrop);
    // Fills the widget of a property from its slot.
    void xupdatePropertyData (VelmarPropertyID property, XPropertyData& slot);
    // A widget accepted a value: applied to every object of the selection as one undo group.
    void XpropertyDataChangedHandler (int propertyID, juce::var& value) override;
    // Empties every slot of the record and both shown-flag tables.
    void xclearRecordAndShownFlags();

    // The widget bound to a property, or null for a property without one.
    XPropertyInputBox* XgetPropertyWidget (int property) const;
    // Entry i of the pool of a kind, or null.
    XPropertyInputBox* XgetPoolWidget (int kind, int index) const;
    // Whether the slot's widget shows the multiple-values marker: several objects published
    // it and any of them differed from the first.
    static bool XshowsMultipleValues (const XPropertyData& slot) { return slot.multiple && (! slot.sameValue || slot.differed); }

    int sheetHeight = 0;
    int sheetWidth = 0;
    juce::TextButton basicButton;
    juce::TextButton advanceButton;
    XPropertyDataList propertyList;
    juce::Array<XPropertyInputBox*> groupWidgets[C_numGroups];
    juce::Array<int> groupPropertyIDs[C_numGroups];
    bool groupShown[C_numGroups] {};
    juce::Label captionLabels[C_numProperties];
    bool propertyShown[C_numProperties] {};
    int poolIndex[C_numProperties] {};
    int rowTop[C_numProperties] {};
    int rowHeight[C_numProperties] {};
    int groupHeight[C_numGroups] {};

    juce::OwnedArray<XStringInputTextBox> stringBoxes;
    juce::OwnedArray<XMultilineInputTextBox> multilineBoxes;
    juce::OwnedArray<XInt32InputTextBox> int32Boxes;
    juce::OwnedArray<XInt64InputTextBox> int64Boxes;
    juce::OwnedArray<XColorComboBox> colourBoxes;
    juce::OwnedArray<XNumberComboBox> numberBoxes;
    juce::OwnedArray<XStringComboBox> stringChoiceBoxes;
    juce::OwnedArray<XBooleanComboBox> booleanBoxes;
    juce::OwnedArray<XBooleanCheckBox> checkBoxes;
    juce::OwnedArray<XDateSelectorBox> dateBoxes;
    juce::OwnedArray<XTimeSelectorBox> timeBoxes;
    juce::OwnedArray<XFileSelectionBox> fileBoxes;
    juce::OwnedArray<XBaseActionButton> actionButtons;
    juce::OwnedArray<XBaseActionList> actionLists;
    juce::OwnedArray<XBasePercentageBar> percentageBars;

    juce::Array<XHeldObject<XGUIComponent>> selectedComponents;
    juce::Array<XHeldObject<XGUIIO>> selectedIOPoints;
    juce::Array<XHeldObject<XGUILink>> selectedLinks;
    XHeldObject<XBaseObject> ownPropertiesObject;
    XUndoableContainer* undoContainer = nullptr;
    bool editingState = false;
    bool supportDragAndDrop = false;
    // The action list's value as last shown: the list reads its entries from it until the
    // next fill, whatever happens to the record meanwhile.
    juce::var shownActionListValue;

private:
    // Binds a property to the next free widget of its kind (bound counts them per kind).
    void xbindProperty (int property, int (&bound)[C_numEditorKinds]);
    void xapplyModeColours();
    void xloadFrom (XBaseObject& object);

    JUCE_DECLARE_NON_COPYABLE (XObjectPropertyDisplay)
};
