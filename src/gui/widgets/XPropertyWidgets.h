#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XPropertyInputBox.h"

// A boolean as a toggle button showing "ON" or "OFF".
class XBooleanCheckBox : public XPropertyInputBox, public juce::Button::Listener
{
public:
    XBooleanCheckBox();
    ~XBooleanCheckBox() override;

    void XsetVisible (bool visible) override;
    void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight) override;
    void XsetSize (int newWidth, int newHeight) override;
    void XsetPosition (int newX, int newY) override;
    void XsetEnable (bool enable) override;
    juce::Component* XgetPropertyUI() override { return &toggleButton; }
    void XsetMultipleDataValue() override;

    void XsetValue (bool newValue);
    void buttonClicked (juce::Button* button) override;
    virtual void xacceptInput (juce::ToggleButton& button);

    juce::ToggleButton toggleButton;
    juce::String onText { "ON" };
    juce::String offText { "OFF" };
    bool value = false;

private:
    void xshowText();
};

// An image file path with "Select..." (native chooser) and "Clear" buttons.
class XFileSelectionBox : public XPropertyInputBox, public juce::Button::Listener
{
public:
    XFileSelectionBox();
    ~XFileSelectionBox() override;

    void XsetVisible (bool visible) override;
    void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight) override;
    void XsetSize (int newWidth, int newHeight) override;
    void XsetPosition (int newX, int newY) override;
    void XsetEnable (bool enable) override;
    juce::Component* XgetPropertyUI() override { return &container; }
    void XsetMultipleDataValue() override;

    void XsetValue (const juce::String& newPath);
    void buttonClicked (juce::Button* button) override;

    juce::Component container;
    juce::TextEditor pathEditor;
    juce::TextButton selectButton;
    juce::TextButton clearButton;
    juce::String path;

private:
    void xlayout();
    void xfileChosen (const juce::File& file);
    std::shared_ptr<bool> alive { std::make_shared<bool> (true) };
};

// The entries of a list property, each with a "Delete" button (at most 32).
class XBaseActionList : public XPropertyInputBox, public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int C_maxEntries = 32;

    XBaseActionList();
    ~XBaseActionList() override;

    void XsetVisible (bool visible) override;
    void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight) override;
    void XsetSize (int newWidth, int newHeight) override;
    void XsetPosition (int newX, int newY) override;
    void XsetEnable (bool enable) override;
    juce::Component* XgetPropertyUI() override { return this; }
    void XsetMultipleDataValue() override;

    // The property value holds an array of juce::var; the list does not own it.
    void XsetValue (juce::var& propertyValue);
    // Height the list needs for its entries.
    int XgetRequiredHeight() const { return numEntries * 35 + 18; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton deleteButtons[C_maxEntries];
    juce::Array<juce::var>* entries = nullptr;
    int numEntries = 0;
    bool keepLastEntry = false;
};

// A button that hands its text to the listeners.
class XBaseActionButton : public XPropertyInputBox, public juce::Button::Listener
{
public:
    XBaseActionButton();
    ~XBaseActionButton() override;

    void XsetVisible (bool visible) override;
    void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight) override;
    void XsetSize (int newWidth, int newHeight) override;
    void XsetPosition (int newX, int newY) override;
    void XsetEnable (bool enable) override;
    juce::Component* XgetPropertyUI() override { return &button; }
    void XsetMultipleDataValue() override;

    void XsetValue (const juce::String& newText);
    void buttonClicked (juce::Button* clicked) override;

    juce::TextButton button;
    juce::String text;
};

// A load figure as a bar, yellow from the warning level and red from the alarm level.
class XBasePercentageBar : public XPropertyInputBox
{
public:
    XBasePercentageBar();

    void XsetVisible (bool visible) override;
    void XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight) override;
    void XsetSize (int newWidth, int newHeight) override;
    void XsetPosition (int newX, int newY) override;
    void XsetEnable (bool enable) override;
    juce::Component* XgetPropertyUI() override { return progressBar.get(); }
    void XsetMultipleDataValue() override;

    void XsetValue (double percentage);

    double progress = 0.0;
    // The text the bar shows in place of its own percentage.
    juce::String shownText;
    double warningLevel = 0.0;
    double alarmLevel = 0.0;
    std::unique_ptr<juce::ProgressBar> progressBar;
};
