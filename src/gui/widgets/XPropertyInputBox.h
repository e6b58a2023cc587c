#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XTextEditor.h"

// Told of a value that an input box accepted for its property.
class XPropertyInputBoxListener
{
public:
    virtual ~XPropertyInputBoxListener() = default;
    virtual void XpropertyDataChangedHandler (int propertyID, juce::var& value) = 0;
};

// Root of every property input box: property ID, mixed-state flags, bounds and listeners.
// The box is in the mixed state (showing "<-->") when it edits several objects whose values
// differ.
class XPropertyInputBox
{
public:
    XPropertyInputBox() = default;
    virtual ~XPropertyInputBox() = default;

    virtual void XsetVisible (bool visible) { isVisibleFlag = visible; }
    virtual void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight);
    virtual void XsetSize (int newWidth, int newHeight);
    virtual void XsetPosition (int newX, int newY);
    virtual void XsetEnable (bool enable) = 0;
    virtual juce::Component* XgetPropertyUI() = 0;
    virtual void XsetMultipleDataValue() = 0;

    void XaddPropertyBoxListener (XPropertyInputBoxListener* listener);
    void XremovePropertyBoxListener (XPropertyInputBoxListener* listener);

    bool XisMixedState() const { return multipleObjects && ! valuesEqual; }

    static const juce::Colour C_enabledBackgroundColour;
    static const juce::Colour C_disabledBackgroundColour;
    static const juce::String C_multipleValueText;   // "<-->"

    int propertyID = -1;
    bool multipleObjects = false;
    bool valuesEqual = true;
    bool isVisibleFlag = false;
    int x = 0, y = 0, width = 0, height = 0;

protected:
    // Tells every listener (last registered first) the property ID and the value.
    void XnotifyPropertyChanged (juce::var value);
    // Applies the stored bounds to a widget.
    void XapplyBounds (juce::Component& widget) { widget.setBounds (x, y, width, height); }

private:
    juce::ListenerList<XPropertyInputBoxListener> listeners;
};

// A text box: its editor only ever shows a text that passed validation; Return and focus
// loss accept the entry, Escape returns to the text last set by the owner.
class XBaseInputTextBox : public XPropertyInputBox, public juce::TextEditor::Listener
{
public:
    XBaseInputTextBox();
    ~XBaseInputTextBox() override;

    void XsetVisible (bool visible) override;
    void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight) override;
    void XsetSize (int newWidth, int newHeight) override;
    void XsetPosition (int newX, int newY) override;
    void XsetEnable (bool enable) override;
    juce::Component* XgetPropertyUI() override { return &editor; }
    void XsetMultipleDataValue() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    virtual bool xvalidateInput (juce::String& candidate) = 0;
    virtual void xacceptInput (juce::TextEditor& textEditor) = 0;

    void XsetTextValue (const juce::String& text);
    // A masked box shows its text as bullets (nothing can be copied out of it); the
    // multiple-values marker stays readable.
    void XsetMasked (bool shouldMask);

    XTextEditor editor;
    bool masked = false;
    juce::String valueText;
    juce::String editText;

private:
    // Puts a text into the editor, masked unless it is the marker.
    void xshowText (const juce::String& text);
    void xapplyMask();
};

// A whole-number box with inclusive limits.
class XNumberInputTextBox : public XBaseInputTextBox
{
public:
    bool xvalidateInput (juce::String& candidate) override;

    juce::int64 maximum = 1152921504606846975LL;
    juce::int64 minimum = -1152921504606846975LL;

    static const juce::String C_validNumber;
};

class XInt32InputTextBox : public XNumberInputTextBox
{
public:
    void XsetValue (int value);
    void xacceptInput (juce::TextEditor& textEditor) override;

    int lastValue = -2147483647;
};

class XInt64InputTextBox : public XNumberInputTextBox
{
public:
    void XsetValue (juce::int64 value);
    void xacceptInput (juce::TextEditor& textEditor) override;

    juce::int64 lastValue = -2147483647;
};

class XStringInputTextBox : public XBaseInputTextBox
{
public:
    void XsetValue (const juce::String& value);
    bool xvalidateInput (juce::String&) override { return true; }
    void xacceptInput (juce::TextEditor& textEditor) override;

    juce::String lastValue;
};

// Date and time boxes show a text and report nothing.
class XDateSelectorBox : public XStringInputTextBox
{
public:
    void xacceptInput (juce::TextEditor&) override {}
};

class XTimeSelectorBox : public XStringInputTextBox
{
public:
    void xacceptInput (juce::TextEditor&) override {}
};

// Multi-line: Return starts a new line, so only focus loss accepts.
class XMultilineInputTextBox : public XStringInputTextBox
{
public:
    XMultilineInputTextBox();
};
