#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"
#include "gui/widgets/XTextEditor.h"
#include "gui/widgets/XWindows.h"

// The about screen: a logo and two lines of text, centred in the available height.
class XAboutScreen : public XWorkAreaWindow
{
public:
    XAboutScreen();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The image counts for painting and layout only when set and of positive size.
    bool XhasValidImage() const { return image.isValid() && imageWidth > 0 && imageHeight > 0; }
    // Picture width for a screen w wide, and the image height scaled to it (0 without image).
    int XpictureWidth (int w) const { return juce::jmin (w - 20, 270); }
    int XpictureHeight (int w) const;

    int workWidth = 250;
    int contentHeight = 300;
    int topOffset = 0;
    juce::Image image;
    int imageWidth = 0;
    int imageHeight = 0;
    juce::Label titleLabel;
    juce::Label infoLabel;
};

// A scrollable about screen and an OK button (button 0).
class XAboutDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XAboutDialog* XgetInstance();
    static void XdeleteInstance();
    ~XAboutDialog() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    static XAboutDialog* C_Singleton;
    static XScrollWindow* C_aboutScroll;
    static XAboutScreen* C_aboutScreen;

private:
    XAboutDialog();
};

// A prompt, one text field and OK (0) and cancel (1). The outcome is userInput.
class XAsyncUserInputDialog : public XBaseDialog, public juce::Component,
                              public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    static XAsyncUserInputDialog* XgetInstance();
    static void XdeleteInstance();
    ~XAsyncUserInputDialog() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

    juce::String userInput;
    int width = 400;
    int height = 200;
    int fontSize;
    int rowHeight = 25;
    juce::Label promptLabel;
    XTextEditor textField;
    juce::TextButton okButton;
    juce::TextButton cancelButton;

    static XAsyncUserInputDialog* C_Singleton;

private:
    XAsyncUserInputDialog();
    void xreport (int button);
};

// A title, a drop-down list of options and OK (0) and cancel (1). The outcome is selectedIndex.
class XAsyncUserSelectionDialog : public XBaseDialog, public juce::Component, public juce::Button::Listener
{
public:
    static XAsyncUserSelectionDialog* XgetInstance();
    static void XdeleteInstance();
    ~XAsyncUserSelectionDialog() override;

    void XsetOptionList (const juce::String& title, const juce::StringArray& options);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

    int selectedIndex = -1;
    int width = 400;
    int height = 200;
    int fontSize;
    int rowHeight = 25;
    juce::Label titleLabel;
    juce::ComboBox optionList;
    juce::TextButton okButton;
    juce::TextButton cancelButton;

    static XAsyncUserSelectionDialog* C_Singleton;

private:
    XAsyncUserSelectionDialog();
};
