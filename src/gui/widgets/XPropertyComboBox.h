#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XPropertyInputBox.h"

// Base of the property combo boxes: item 0 is the placeholder "<-->" (ID -2147483647) and item
// i >= 1 stands for option i - 1. Only the operator's choices reach xacceptInput.
class XBaseComboBox : public XPropertyInputBox, public juce::ComboBox::Listener
{
public:
    XBaseComboBox();
    ~XBaseComboBox() override;

    void XsetVisible (bool visible) override;
    void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight) override;
    void XsetSize (int newWidth, int newHeight) override;
    void XsetPosition (int newX, int newY) override;
    void XsetEnable (bool enable) override;
    juce::Component* XgetPropertyUI() override { return &comboBox; }
    void XsetMultipleDataValue() override;

    void XsetOptions (const juce::StringArray& names, const juce::Array<int>& ids);

    void comboBoxChanged (juce::ComboBox* box) override;
    virtual void xacceptInput (juce::ComboBox& box) = 0;

    static constexpr int C_placeholderID = -2147483647;

    juce::ComboBox comboBox;
    int lastIndex = 0;
    juce::StringArray optionNames;
    juce::Array<int> optionIDs;

protected:
    // Selects the item (asynchronous notification) unless it is the last index, which it becomes.
    void xselectItem (int itemIndex);
    // Index of the option accepted by the current selection, or -1.
    int xselectedOption() const;
};

class XBooleanComboBox : public XBaseComboBox
{
public:
    XBooleanComboBox();
    void XsetValue (bool value);
    void xacceptInput (juce::ComboBox& box) override;

    bool lastValue = false;

    static juce::StringArray C_booleanString;
    static juce::Array<int> C_booleanID;
    static bool C_initialized;
};

// Colour swatch beside each item of a colour combo box.
class XColourThumb : public juce::DrawableRectangle
{
public:
    explicit XColourThumb (const juce::String& colourName);
};

class XColorComboBox : public XBaseComboBox
{
public:
    XColorComboBox();
    void XsetValue (const juce::String& value);
    void xacceptInput (juce::ComboBox& box) override;

    juce::String lastValue;

    static juce::StringArray C_colourString;
    static juce::Array<int> C_colourID;
    static bool C_initialized;
};

class XNumberComboBox : public XBaseComboBox
{
public:
    void XsetValue (int value);
    void xacceptInput (juce::ComboBox& box) override;

    int lastValue = -2147483647;
};

class XStringComboBox : public XBaseComboBox
{
public:
    void XsetValue (const juce::String& value);
    void xacceptInput (juce::ComboBox& box) override;

    juce::String lastValue;
};
