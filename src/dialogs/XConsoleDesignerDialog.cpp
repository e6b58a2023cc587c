/*
 * Base of the designer dialogs. It builds OK and, when the shape asks for it, Cancel; it owns an
 * optional screen inside a scroll view and lays out both. It turns button clicks and screen
 * actions into one ended result, reported through XreportDialogButton. Subclasses override
 * xapplyOk to apply their edits or to keep the dialog open.
 */
#include "dialogs/XConsoleDesignerDialog.h"
#include "foundation/XUserPrompt.h"
#include "gui/look/XGUIConstant.h"
#include "gui/widgets/XModalDialog.h"
#include "gui/widgets/XWindows.h"
#include "localisation/XTextTables.h"

namespace
{
    // Buttons are 70 by 30, with their top 39 pixels above the bottom edge, which leaves 9 pixels
    // below them.
    constexpr int C_buttonWidth = 70, C_buttonHeight = 30, C_buttonBottom = 39;
    // The scroll view is 4 narrower and 54 shorter than the dialog, leaving room for the buttons;
    // the screen is 24 narrower.
    constexpr int C_scrollInsetWidth = 4, C_scrollInsetHeight = 54, C_screenInsetWidth = 24;
}

XConsoleDesignerDialog::XConsoleDesignerDialog (const XShape& dialogShape)
    : shape (dialogShape)
{
    JUCE_ASSERT_MESSAGE_THREAD
    okButton.setButtonText (XLabelText::get (C_okRow));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Without Cancel the button is never shown or listened to, and buttonClicked also checks
    // withCancel.
    if (shape.withCancel)
    {
        cancelButton.setButtonText (XLabelText::get (C_cancelRow));
        cancelButton.addListener (this);
        addAndMakeVisible (cancelButton);
    }
    setBounds (0, 0, shape.width, shape.height);
}

XConsoleDesignerDialog::~XConsoleDesignerDialog()
{
    okButton.removeListener (this);
    // Removing a listener that was never added does nothing in JUCE, so this is harmless for
    // dialogs without Cancel.
    cancelButton.removeListener (this);
    xreleaseScreen();
}

XScrollWindow* XConsoleDesignerDialog::xattachScreen (juce::Component* newScreen)
{
    // The old scroll view and screen are freed before the new ones are made.
    xreleaseScreen();
    screen.reset (newScreen);
    scroll = std::make_unique<XScrollWindow>();
    // With false, the viewport does not own the screen; ownership stays in screen, which is why
    // xreleaseScreen resets the scroll view first.
    scroll->setViewedComponent (screen.get(), false);
    addAndMakeVisible (*scroll);
    resized();
    return scroll.get();
}

void XConsoleDesignerDialog::xreleaseScreen()
{
    scroll.reset();
    screen.reset();
}

void XConsoleDesignerDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDesignerDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    if (scroll != nullptr)
        scroll->setSize (w - C_scrollInsetWidth, h - C_scrollInsetHeight);
    if (screen != nullptr)
        screen->setSize (juce::jmax (w - C_screenInsetWidth, shape.leastScreenWidth), screen->getHeight());
    if (shape.withCancel)
    {
        // Two buttons are centred around the middle: with w = 640, OK sits at x 208 and Cancel at
        // 358.
        okButton.setBounds ((w - 4) / 2 - 110, h - C_buttonBottom, C_buttonWidth, C_buttonHeight);
        cancelButton.setBounds ((w - 4) / 2 + 40, h - C_buttonBottom, C_buttonWidth, C_buttonHeight);
    }
    else
    {
        // One button is centred: with w = 700 it sits at x 313.
        okButton.setBounds ((w - 74) / 2, h - C_buttonBottom, C_buttonWidth, C_buttonHeight);
    }
}

bool XConsoleDesignerDialog::xapplyOk (int&)
{
    // By default OK applies nothing and always ends the dialog.
    return true;
}

void XConsoleDesignerDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        int result = shape.okResult;
        if (xapplyOk (result))
            xendDialog (result);
    }
    else if (button == &cancelButton && shape.withCancel)
    {
        xendDialog (shape.cancelResult);
    }
}

void XConsoleDesignerDialog::xperformScreenAction (VelmarDialogScreenAction action)
{
    // Dismiss in a dialog without Cancel reaches buttonClicked, which ignores it; other actions do
    // nothing.
    if (action == C_actionConfirm)
        buttonClicked (&okButton);
    else if (action == C_actionDismiss)
        buttonClicked (&cancelButton);
}

void XConsoleDesignerDialog::xendDialog (int result)
{
    XreportDialogButton (*this, result);
}

void XConsoleDesignerDialog::XdisplayDialog (const juce::String& title, bool escapeCloses, int dialogID)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XModalDialog::XdisplayModalDialog (this, title, escapeCloses, false, dialogID, shape.cancelResult);
}

void XConsoleDesignerDialog::XshowWarning (const juce::String& message)
{
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningTitleRow),
                                                     message, XLabelText::get (C_okRow), XLabelText::get (C_cancelRow));
}
