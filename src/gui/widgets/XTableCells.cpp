/*
 * Table cells that each host one widget and pass edits to their XBaseTableScreen by row and
 * column. A combo or text cell keeps its last accepted value and returns to it when the screen
 * rejects a change. Because the screen's handler may delete the cell, each cell checks a
 * SafePointer after the call before it touches its members.
 */
#include "gui/widgets/XTableCells.h"

// This version rejects every change, so a combo cell talking to it keeps returning to lastID.
bool XBaseTableScreen::XupdateComboBoxValue (int, int, int)
{
    return false;
}

void XBaseTableComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // Only the bottom and right edges are drawn, so neighbouring cells share one line.
    g.setColour (juce::Colours::grey);
    g.drawLine (0.0f, h, w, h);
    g.drawLine (w, 0.0f, w, h);
}

void XBaseTableComponent::resized()
{
    // The hosted widget fills the cell less a 2-pixel margin; a null widget is skipped.
    if (auto* widget = XgetUIComponent())
        widget->setBounds (getLocalBounds().reduced (2));
}

//==============================================================================
XComboBoxTableComponent::XComboBoxTableComponent (int cellRow, int cellColumn, XBaseTableScreen* cellScreen)
    : XBaseTableComponent (cellRow, cellColumn, cellScreen), comboBox (juce::String())
{
    comboBox.addListener (this);
    addAndMakeVisible (comboBox);
}

XComboBoxTableComponent::~XComboBoxTableComponent()
{
    comboBox.removeListener (this);
}

void XComboBoxTableComponent::XsetOptions (const juce::String* names, const int* ids, int count)
{
    // Cleared first, so null arrays leave the box empty; count must not exceed either array.
    comboBox.clear (juce::sendNotificationAsync);
    if (names == nullptr || ids == nullptr)
        return;
    // Items with ID 0 or an empty name are skipped; ComboBox reserves ID 0 for no selection.
    for (int i = 0; i < count; ++i)
        if (ids[i] != 0 && names[i].isNotEmpty())
            comboBox.addItem (names[i], ids[i]);
}

void XComboBoxTableComponent::comboBoxChanged (juce::ComboBox*)
{
    const int id = comboBox.getSelectedId();
    // Choosing the item with ID 9999 is undone at once: the box returns to lastID and the screen
    // is not asked.
    if (id == 9999)
    {
        comboBox.setSelectedId (lastID, juce::sendNotificationAsync);
        return;
    }
    // Without a screen any choice is kept; an unchanged ID only refreshes lastID.
    if (screen == nullptr || id == lastID)
    {
        lastID = id;
        return;
    }
    juce::Component::SafePointer<XComboBoxTableComponent> self (this);
    const bool accepted = screen->XupdateComboBoxValue (row, column, id);
    // The screen may have destroyed the cell; then no member may be touched.
    if (self == nullptr)
        return;
    // The screen may have shown a corrected item meanwhile (a normalised date): that one is
    // the accepted one.
    if (accepted)
        lastID = comboBox.getSelectedId();
    else
        comboBox.setSelectedId (lastID, juce::sendNotificationAsync);
}

//==============================================================================
XButtonTableComponent::XButtonTableComponent (int cellRow, int cellColumn, XBaseTableScreen* cellScreen,
                                              const juce::String& buttonText, VelmarTableAction buttonAction)
    : XBaseTableComponent (cellRow, cellColumn, cellScreen), button (buttonText), action (buttonAction)
{
    button.addListener (this);
    addAndMakeVisible (button);
}

XButtonTableComponent::~XButtonTableComponent()
{
    button.removeListener (this);
}

void XButtonTableComponent::buttonClicked (juce::Button* clicked)
{
    // The screen's answer is not needed here; the cell may be gone when it returns.
    if (clicked == &button && screen != nullptr)
        screen->XperformAction (row, column, action);
}

//==============================================================================
XTextEditorTableComponent::XTextEditorTableComponent (int cellRow, int cellColumn, XBaseTableScreen* cellScreen)
    : XBaseTableComponent (cellRow, cellColumn, cellScreen)
{
    editor.selectAllOnFocus = true;
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.addListener (this);
    addAndMakeVisible (editor);
}

XTextEditorTableComponent::~XTextEditorTableComponent()
{
    editor.removeListener (this);
}

void XTextEditorTableComponent::xcommit()
{
    // A nested call made while the screen handles this commit returns at once.
    if (committing)
        return;
    const juce::String committed = editor.getText();
    // text is a separate copy, so committed keeps the typed text for the comparison below.
    juce::String text = committed;
    if (screen == nullptr)
    {
        // Without a screen the text is taken unchecked.
        value = text;
        return;
    }
    juce::Component::SafePointer<XTextEditorTableComponent> self (this);
    committing = true;
    const bool accepted = screen->XupdateStringValue (row, column, text);
    // Returns before touching any member if the screen deleted the cell.
    if (self == nullptr)
        return;
    committing = false;
    // A rejected text is replaced by the last accepted one.
    if (! accepted)
        editor.setText (value, true);
    else if (editor.getText() == committed)
        value = text;
    else
        value = editor.getText();   // the screen refilled the cell meanwhile
}

void XTextEditorTableComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape shows the last accepted value and sends nothing to the screen.
    editor.setText (value, true);
}
