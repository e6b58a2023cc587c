#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XBaseDialog.h"

class XScrollWindow;

// What the designer dialogs share: an editing screen inside a scroll view (or widgets of the
// dialog's own), the OK button and, in two-button dialogs, Cancel, the layout of both, the end
// of a showing with the dialog's fixed results and the warning box. Message thread only.
class XConsoleDesignerDialog : public XBaseDialog,
                               public juce::Component,
                               public juce::Button::Listener
{
public:
    // The fixed shape of one dialog class.
    struct XShape
    {
        int width = 0, height = 0;
        // Narrowest width of the screen; the scroll view scrolls sideways below it.
        int leastScreenWidth = 0;
        bool withCancel = true;
        int okResult = 0;
        // Cancel, and the window's close button or Escape.
        int cancelResult = 1;
    };

    ~XConsoleDesignerDialog() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // OK runs the apply step and ends with its result unless the step keeps the dialog open;
    // Cancel ends with the Cancel value.
    void buttonClicked (juce::Button* button) override;

    // Shows the dialog in a modal window; returns at once. A window closed without a button
    // reports the dialog's Cancel value; dialog ID 0 reports nothing.
    void XdisplayDialog (const juce::String& title, bool escapeCloses, int dialogID);

    // The warning box of the designer dialogs (Ok/Cancel, answer unused).
    static void XshowWarning (const juce::String& message);

    const XShape& XgetShape() const { return shape; }
    // The screen and its scroll view; null for a dialog whose widgets sit on itself.
    juce::Component* XgetScreenComponent() const { return screen.get(); }
    XScrollWindow* XgetScrollWindow() const { return scroll.get(); }

    juce::TextButton okButton, cancelButton;

    // Label rows of the frame.
    static constexpr int C_okRow = 79, C_cancelRow = 80, C_warningTitleRow = 341;
    // Screen actions the designer dialogs take.
    static constexpr VelmarDialogScreenAction C_actionConfirm = 0, C_actionDismiss = 3;

protected:
    explicit XConsoleDesignerDialog (const XShape& dialogShape);

    // Puts the screen into a new scroll view shown on the dialog; the dialog owns both.
    XScrollWindow* xattachScreen (juce::Component* newScreen);
    // Deletes the scroll view and the screen (destructors of the dialogs).
    void xreleaseScreen();

    // The OK step. result starts as the OK value and may be changed; false keeps the dialog
    // open and reports nothing.
    virtual bool xapplyOk (int& result);
    // Ends the showing: the enclosing dialog window's modal state, or the button listeners
    // of a dialog shown as a plain child.
    void xendDialog (int result);
    // Confirm runs OK, dismiss runs Cancel, others are ignored.
    void xperformScreenAction (VelmarDialogScreenAction action);

    const XShape shape;

private:
    std::unique_ptr<juce::Component> screen;
    std::unique_ptr<XScrollWindow> scroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDesignerDialog)
};
