/*
 * Drives the three singleton dialogs from XGenericDialogs without putting them on screen: text
 * input, option selection and the about box. Each test gets the instance through XgetInstance and
 * registers a LastButton listener through XaddDialogButtonListener. It then triggers keys or
 * buttons and reads the reported button index (0 for OK, 1 for cancel) along with the dialog's
 * result fields. Finally it calls XdeleteInstance, which nulls the static instance pointers.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "gui/widgets/XGenericDialogs.h"

namespace genericdialogstest
{

namespace
{
    // Keeps the index of the last button reported and counts the reports; -99 means none has
    // arrived yet.
    struct LastButton : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int, int b) override { button = b; ++count; }
        int button = -99;
        int count = 0;
    };
}

TEST (GenericDialogs, InputDialogLayoutAndKeys)
{
    auto* d = XAsyncUserInputDialog::XgetInstance();
    EXPECT_EQ (d->getBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    // The dialog is never shown, so resized is called directly to lay it out. The prompt and field
    // sit 30 in from each side of the 400-wide dialog, which gives them a width of 340.
    d->resized();
    EXPECT_EQ (d->promptLabel.getBounds(), juce::Rectangle<int> (30, 42, 340, 25));
    EXPECT_EQ (d->textField.getBounds(), juce::Rectangle<int> (30, 79, 340, 25));
    EXPECT_EQ (d->okButton.getBounds(), juce::Rectangle<int> (90, 160, 70, 30));
    EXPECT_EQ (d->cancelButton.getBounds(), juce::Rectangle<int> (240, 160, 70, 30));

    LastButton host;
    d->XaddDialogButtonListener (&host);

    // Return: the typed text and OK.
    d->textField.setText ("secret", false);
    // Return behaves like OK: it reports button 0 and copies the field's text into userInput
    // straight away.
    d->textEditorReturnKeyPressed (d->textField);
    EXPECT_EQ (host.button, 0);
    EXPECT_EQ (d->userInput, "secret");

    // Escape: empty input and cancel, even after typing.
    d->textField.setText ("typed", false);
    // Escape reports cancel and empties userInput instead of keeping the typed text.
    d->textEditorEscapeKeyPressed (d->textField);
    EXPECT_EQ (host.button, 1);
    EXPECT_TRUE (d->userInput.isEmpty());

    // Masked: bullets on screen, plain text out, field emptied after reporting.
    d->textField.setPasswordCharacter ((juce::juce_wchar) 0x2022);
    d->textField.setText ("pw", false);
    EXPECT_EQ (d->textField.getPasswordCharacter(), (juce::juce_wchar) 0x2022);
    // triggerClick delivers asynchronously, so the loop is pumped until the third report (after
    // the Return and the Escape) arrives, for up to 1000 ms.
    d->okButton.triggerClick();
    XpumpMessageLoopUntil ([&] { return host.count == 3; }, 1000);
    EXPECT_EQ (host.button, 0);
    EXPECT_EQ (d->userInput, "pw");
    EXPECT_TRUE (d->textField.getText().isEmpty());
    XAsyncUserInputDialog::XdeleteInstance();
    // Deleting the instance nulls C_Singleton, so the next XgetInstance builds a fresh dialog.
    EXPECT_EQ (XAsyncUserInputDialog::C_Singleton, nullptr);
}

TEST (GenericDialogs, SelectionDialogOptions)
{
    auto* d = XAsyncUserSelectionDialog::XgetInstance();
    LastButton host;
    d->XaddDialogButtonListener (&host);

    // Empty option strings are skipped but still use up their id: "first" gets id 1 and "third"
    // gets id 3. The first shown item is preselected, giving selectedIndex 0.
    d->XsetOptionList ("Pick", { "first", "", "third" });
    EXPECT_EQ (d->optionList.getNumItems(), 2);
    EXPECT_EQ (d->optionList.getItemId (0), 1);
    EXPECT_EQ (d->optionList.getItemId (1), 3);
    EXPECT_EQ (d->selectedIndex, 0);
    EXPECT_EQ (d->optionList.getSelectedItemIndex(), 0);
    d->optionList.setSelectedId (3, juce::dontSendNotification);
    // selectedIndex holds the position in the shown list, not the id. Id 3 is the second shown
    // item, so OK yields 1.
    d->buttonClicked (&d->okButton);
    EXPECT_EQ (d->selectedIndex, 1);
    EXPECT_EQ (host.button, 0);

    // With no options, nothing is selected and selectedIndex is -1; pressing OK leaves it at -1.
    d->XsetOptionList ("None", {});
    EXPECT_EQ (d->optionList.getNumItems(), 0);
    EXPECT_EQ (d->selectedIndex, -1);
    d->buttonClicked (&d->okButton);
    EXPECT_EQ (d->selectedIndex, -1);

    d->XsetOptionList ("Pick", { "a", "b" });
    // Cancel sets selectedIndex to -1 even though the list has items, and reports button 1.
    d->buttonClicked (&d->cancelButton);
    EXPECT_EQ (d->selectedIndex, -1);
    EXPECT_EQ (host.button, 1);
    XAsyncUserSelectionDialog::XdeleteInstance();
}

TEST (GenericDialogs, AboutLayout)
{
    auto* d = XAboutDialog::XgetInstance();
    // The scrolled screen is a static pointer created together with the dialog instance, so it is
    // checked before use.
    auto* screen = XAboutDialog::C_aboutScreen;
    ASSERT_NE (screen, nullptr);

    // Without an image the labels start 20 below the top offset; content height 85.
    d->setSize (250, 300);
    d->resized();
    EXPECT_EQ (screen->contentHeight, 85);
    EXPECT_EQ (screen->titleLabel.getY(), screen->topOffset + 20);

    // A 540 x 270 image: picture 230 x 115, content 200; viewing height 250 gives offset 25.
    screen->image = juce::Image (juce::Image::ARGB, 540, 270, true);
    screen->imageWidth = 540;
    screen->imageHeight = 270;
    d->resized();
    EXPECT_EQ (screen->XpictureWidth (250), 230);
    EXPECT_EQ (screen->XpictureHeight (250), 115);
    EXPECT_EQ (screen->contentHeight, 200);
    EXPECT_EQ (XAboutDialog::C_aboutScroll->getHeight(), 250);
    EXPECT_EQ (screen->topOffset, 25);
    EXPECT_EQ (screen->getHeight(), 250);
    EXPECT_EQ (screen->titleLabel.getBounds(), juce::Rectangle<int> (10, 25 + 20 + 115, 230, 25));
    // The viewport takes 250 of the 300-high dialog, and the OK button sits below it at y 260.
    EXPECT_EQ (d->okButton.getBounds(), juce::Rectangle<int> (90, 260, 70, 30));

    LastButton host;
    d->XaddDialogButtonListener (&host);
    d->buttonClicked (&d->okButton);
    EXPECT_EQ (host.button, 0);

    XAboutDialog::XdeleteInstance();
    // Deleting the about dialog also nulls both statics for its screen and scroll view.
    EXPECT_EQ (XAboutDialog::C_aboutScreen, nullptr);
    EXPECT_EQ (XAboutDialog::C_aboutScroll, nullptr);
}

} // namespace genericdialogstest
