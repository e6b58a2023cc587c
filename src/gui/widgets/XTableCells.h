#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XTextEditor.h"

// What a button cell asks its screen for; the system's cells carry 0 (delete the row).
using VelmarTableAction = juce::int32;

// Base of the table screens: accepts or refuses what the cells report. A screen may refresh
// its table inside these calls, which can delete the calling cell: the cells check that they
// still exist before they touch themselves again.
class XBaseTableScreen : public juce::Component, public juce::TableListBoxModel
{
public:
    virtual bool XupdateStringValue (int row, int column, juce::String& text) = 0;
    virtual bool XupdateComboBoxValue (int row, int column, int itemID);
    virtual bool XperformAction (int row, int column, VelmarTableAction action) = 0;
};

// A table cell: its row, column and screen (not owned, may be null).
class XBaseTableComponent : public juce::Component
{
public:
    XBaseTableComponent (int cellRow, int cellColumn, XBaseTableScreen* cellScreen)
        : screen (cellScreen), row (cellRow), column (cellColumn) {}

    virtual juce::Component* XgetUIComponent() = 0;

    void paint (juce::Graphics& g) override;
    void resized() override;

    XBaseTableScreen* screen;
    int row;
    int column;
};

class XComboBoxTableComponent : public XBaseTableComponent, public juce::ComboBox::Listener
{
public:
    XComboBoxTableComponent (int cellRow, int cellColumn, XBaseTableScreen* cellScreen);
    ~XComboBoxTableComponent() override;

    // count must be at least 1; options with ID 0 or an empty name get no item.
    void XsetOptions (const juce::String* names, const int* ids, int count);
    juce::Component* XgetUIComponent() override { return &comboBox; }
    void comboBoxChanged (juce::ComboBox* box) override;

    int lastID = 0;
    juce::ComboBox comboBox;
};

class XButtonTableComponent : public XBaseTableComponent, public juce::Button::Listener
{
public:
    XButtonTableComponent (int cellRow, int cellColumn, XBaseTableScreen* cellScreen,
                           const juce::String& buttonText, VelmarTableAction buttonAction);
    ~XButtonTableComponent() override;

    juce::Component* XgetUIComponent() override { return &button; }
    void buttonClicked (juce::Button* clicked) override;

    juce::TextButton button;
    VelmarTableAction action;
};

class XTextEditorTableComponent : public XBaseTableComponent, public juce::TextEditor::Listener
{
public:
    XTextEditorTableComponent (int cellRow, int cellColumn, XBaseTableScreen* cellScreen);
    ~XTextEditorTableComponent() override;

    juce::Component* XgetUIComponent() override { return &editor; }
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override { xcommit(); }
    void textEditorFocusLost (juce::TextEditor&) override { xcommit(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    juce::String value;
    XTextEditor editor;

private:
    void xcommit();

    // Set while the screen decides on a text: a focus loss caused by its message box does
    // not ask a second time.
    bool committing = false;
};
