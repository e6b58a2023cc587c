/*
 * Hands the edited objects to the property sheet and carries edits back. XsetEditorState keeps one
 * kind of selection and has each object publish into the shared record. The display then fills
 * each widget through xupdatePropertyData. An accepted widget value goes through
 * XpropertyDataChangedHandler, which applies it object by object inside one undo group, rebuilds
 * the record from what the objects now publish, and shows the sheet again. The record, the
 * shown-flag tables and the held selection are shared state: every load starts from an empty
 * record.
 */
#include "editors/XObjectPropertyDisplay.h"
#include "containers/XUndoableContainer.h"
#include "foundation/XLogger.h"
#include "gui/surface/XGUIComponent.h"
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUILink.h"

// The record and both flag tables are emptied together, because xupdatePropertyDisplay only ever
// sets shown flags and would otherwise keep rows of the previous selection.
void XObjectPropertyDisplay::xclearRecordAndShownFlags()
{
    propertyList.XclearPropertyData();
    std::fill (std::begin (groupShown), std::end (groupShown), false);
    std::fill (std::begin (propertyShown), std::end (propertyShown), false);
}

// Every publisher merges into the same record, so a property's slot gathers the values of all
// loaded objects under the current editing and drag-and-drop flags.
void XObjectPropertyDisplay::xloadFrom (XBaseObject& object)
{
    object.XloadPropertyAttributes (propertyList, editingState, supportDragAndDrop);
}

void XObjectPropertyDisplay::XsetEditorState (XUndoableContainer* undo, const juce::Array<XGUIComponent*>& components,
                                              const juce::Array<XGUILink*>& links, const juce::Array<XGUIIO*>& ioPoints,
                                              XBaseObject* ownProperties, bool editing, bool dragAndDrop)
{
    // clearQuick empties the lists but keeps their storage, and resetting the own-properties
    // object means it stays null whenever a selection list is filled.
    undoContainer = undo;
    selectedComponents.clearQuick();
    selectedLinks.clearQuick();
    selectedIOPoints.clearQuick();
    ownPropertiesObject = {};
    if (! components.isEmpty())
        for (auto* o : components) selectedComponents.add (o);
    else if (! links.isEmpty())
        for (auto* o : links) selectedLinks.add (o);
    else if (! ioPoints.isEmpty())
        for (auto* o : ioPoints) selectedIOPoints.add (o);
    else
        ownPropertiesObject = ownProperties;
    // The flags are stored before loading because xloadFrom passes them to every publisher.
    editingState = editing;
    supportDragAndDrop = dragAndDrop;

    // The record is emptied before loading, so its slots describe only the objects kept just
    // above.
    xclearRecordAndShownFlags();
    for (const auto& held : selectedComponents)
        if (auto* o = held.get()) xloadFrom (*o);
    for (const auto& held : selectedLinks)
        if (auto* o = held.get()) xloadFrom (*o);
    for (const auto& held : selectedIOPoints)
        if (auto* o = held.get()) xloadFrom (*o);
    if (auto* o = ownPropertiesObject.get())
        xloadFrom (*o);
    xupdatePropertyDisplay();
}

void XObjectPropertyDisplay::xupdatePropertyData (VelmarPropertyID property, XPropertyData& slot)
{
    // A slot from several objects is editable only when its property allows multiple edits and the
    // slot is not read-only; for example, two publishers with C_EnableMultipleEdit false leave the
    // widget disabled.
    const int p = (int) property;
    const bool enabled = slot.multiple ? (C_EnableMultipleEdit[p] && ! slot.readOnly) : ! slot.readOnly;
    // A property outside the table gets kind -1 and is logged and left untouched, like one without
    // a bound widget.
    const int kind = (p >= 0 && p < C_numProperties) ? C_PropertyType[p] : -1;
    auto* widget = XgetPropertyWidget (p);
    if (kind < 0 || kind >= C_numEditorKinds || widget == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectPropertyDisplay::XObjectPropertyDisplay: Unknown property type");
        return;
    }

    widget->XsetEnable (enabled);
    widget->multipleObjects = slot.multiple;
    // The marker stands for any difference among the publishers, not only the latest one's.
    widget->valuesEqual = ! XshowsMultipleValues (slot);
    const juce::var& value = slot.value;

    switch (kind)
    {
        case kindText:
        case kindMultilineText:
        case kindDate:
        case kindTime:
            // Date and time widgets are filled through the text box interface with the value's
            // text.
            static_cast<XStringInputTextBox*> (widget)->XsetValue (value.toString());
            break;
        case kindInteger:
            static_cast<XInt32InputTextBox*> (widget)->XsetValue ((int) value);
            break;
        case kindLongInteger:
            static_cast<XInt64InputTextBox*> (widget)->XsetValue ((juce::int64) value);
            break;
        case kindColourChoice:
            static_cast<XColorComboBox*> (widget)->XsetValue (value.toString());
            break;
        case kindNumberChoice:
        {
            auto* box = static_cast<XNumberComboBox*> (widget);
            // Options from the slot are set only for properties without system-defined limits; the
            // others keep the options their widget already has.
            if (! C_SystemDefinedLimits[p])
                box->XsetOptions (slot.optionNames, slot.optionIDs);
            box->XsetValue ((int) value);
            break;
        }
        case kindTextChoice:
        {
            auto* box = static_cast<XStringComboBox*> (widget);
            if (! C_SystemDefinedLimits[p])
                box->XsetOptions (slot.optionNames, slot.optionIDs);
            box->XsetValue (value.toString());
            break;
        }
        case kindYesNoChoice:
            static_cast<XBooleanComboBox*> (widget)->XsetValue ((bool) value);
            break;
        case kindCheckBox:
            static_cast<XBooleanCheckBox*> (widget)->XsetValue ((bool) value);
            break;
        case kindFile:
            static_cast<XFileSelectionBox*> (widget)->XsetValue (value.toString());
            break;
        case kindActionButton:
            static_cast<XBaseActionButton*> (widget)->XsetValue (value.toString());
            break;
        case kindActionList:
        {
            // The list reads its entries from the sheet's own reference, so a refill of the
            // record cannot free them under it.
            auto* list = static_cast<XBaseActionList*> (widget);
            shownActionListValue = value;
            list->XsetValue (shownActionListValue);
            // The single-entry lock and a disabled slot both hold over the list's own enabling.
            list->XsetEnable (enabled);
            // The list's own height becomes the row height, so the layout that follows the fill
            // gives the whole list room.
            rowHeight[p] = list->XgetRequiredHeight();
            break;
        }
        case kindPercentageBar:
            static_cast<XBasePercentageBar*> (widget)->XsetValue ((double) value);
            break;
        default:
            break;
    }
}

void XObjectPropertyDisplay::XpropertyDataChangedHandler (int propertyID, juce::var& value)
{
    // Ids outside the property table are ignored before any undo group is opened.
    if (propertyID < 0 || propertyID >= C_numProperties)
        return;
    const auto property = (VelmarPropertyID) propertyID;
    // An edit of the editor's own properties records nothing, not even an empty group.
    const bool selection = ! selectedComponents.isEmpty() || ! selectedLinks.isEmpty() || ! selectedIOPoints.isEmpty();
    auto* undo = selection ? undoContainer : nullptr;
    // With a null container the group records nothing, which covers the own-properties case.
    XUndoableContainer::ScopedGroup group (undo);
    // The record is emptied so that reloading after each change rebuilds it from the objects' new
    // state.
    xclearRecordAndShownFlags();

    // The undo entry is pushed before the change, and the object publishes again right after it.
    auto apply = [&] (XGUIComponent& object, XBaseObject* undoTarget, bool record)
    {
        if (undo != nullptr && record)
            undo->XpushUndoBuffer (VELMAR_UNDO_MODIFY, undoTarget);
        object.XupdatePropertyAttributes (property, value);
        xloadFrom (object);
    };

    // The list is read afresh after each object: an object's change may alter the selection.
    if (! selectedComponents.isEmpty())
    {
        for (int i = 0; i < selectedComponents.size(); ++i)
            if (auto* o = selectedComponents.getReference (i).get())
                apply (*o, o->model, true);
    }
    else if (! selectedLinks.isEmpty())
    {
        for (int i = 0; i < selectedLinks.size(); ++i)
            if (auto* o = selectedLinks.getReference (i).get())
                apply (*o, o->model, true);
    }
    else if (! selectedIOPoints.isEmpty())
    {
        for (int i = 0; i < selectedIOPoints.size(); ++i)
            if (auto* o = selectedIOPoints.getReference (i).get())
                apply (*o, o->model != nullptr ? const_cast<XBaseObject*> (o->model->parent) : nullptr, o->model != nullptr);
    }
    else if (auto* own = ownPropertiesObject.get())
    {
        // The own-properties object is changed and reloaded without any undo entry.
        own->XupdatePropertyAttributes (property, value);
        xloadFrom (*own);
    }

    // The group is closed before redisplay, so every entry of this edit forms one undo step.
    group.Xclose();
    xupdatePropertyDisplay();
}
