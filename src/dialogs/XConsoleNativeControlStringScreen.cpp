/*
 * Shows a control's device write and read command strings in read-only text fields, each framed by
 * a titled group box. XshowControl decides which groups appear and fetches the strings from the
 * control's first attached proxy. It then stacks the groups below an intro band and resizes the
 * screen to fit. paint and resized draw and place only the groups whose flag is set, using the
 * tops XshowControl stored.
 */
#include "dialogs/XConsoleNativeControlStringScreen.h"
#include "controls/XControlBaseComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_introRow = 663, C_writeTitleRow = 661, C_readTitleRow = 662;
    const juce::Colour C_fieldColour { 0xff9a9a9a };

    // Makes the field a shown, disabled, wrapping child of the screen, or takes it away.
    void xplaceField (juce::Component& screen, juce::TextEditor& field, bool shown)
    {
        // A hidden field is detached from the screen, so it neither paints nor receives input.
        if (! shown)
        {
            screen.removeChildComponent (&field);
            field.setVisible (false);
            return;
        }
        if (field.getParentComponent() != &screen)
            screen.addChildComponent (field);
        field.setVisible (true);
        // Disabled so the string can be read but not edited. Wrapping multi-line text keeps a long
        // command string inside the 40-pixel-high field.
        field.setEnabled (false);
        field.setMultiLine (true, true);
    }
}

XConsoleNativeControlStringScreen::XConsoleNativeControlStringScreen()
{
    for (auto* field : { &writeField, &readField })
        field->setColour (juce::TextEditor::backgroundColourId, C_fieldColour);
    // This is only a starting size; XshowControl sets the height from the groups it shows.
    setSize (580, 290);
}

void XConsoleNativeControlStringScreen::XshowControl (XControlBaseComponent* c)
{
    control = c;
    showRead = true;
    showWrite = c != nullptr && ! c->periodicBroadcast;
    // Without an attached proxy a control has no strings: it shows none.
    XDSPProxy* proxy = c != nullptr && ! c->attachedProxies.isEmpty() ? c->attachedProxies.getFirst().get() : nullptr;
    // Groups stack in 90-pixel steps below the intro band. With both groups shown, write starts at
    // 90, read at 180, and the screen is 270 high. For a periodic-broadcast control, read moves up
    // to 90 and the height is 180.
    int nextTop = C_groupHeight;
    xplaceField (*this, writeField, showWrite);
    if (showWrite)
    {
        writeGroupTop = nextTop;
        writeString.clear();
        if (proxy != nullptr)
            proxy->XobtainDSPWriteCommandString (c->dspValue, writeString);
        writeField.setText (writeString, false);
        nextTop += C_groupHeight;
    }
    xplaceField (*this, readField, showRead);
    if (showRead)
    {
        readGroupTop = nextTop;
        readString.clear();
        if (proxy != nullptr)
            proxy->XobtainDSPReadCommandString (readString);
        readField.setText (readString, false);
        nextTop += C_groupHeight;
    }
    setSize (getWidth(), nextTop);
    resized();
}

void XConsoleNativeControlStringScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    if (showWrite)
        g.drawRoundedRectangle (50.0f, (float) writeGroupTop, (float) (w - 100), 80.0f, 5.0f, 1.0f);
    if (showRead)
        g.drawRoundedRectangle (50.0f, (float) readGroupTop, (float) (w - 100), 80.0f, 5.0f, 1.0f);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawFittedText (XLabelText::get (C_introRow), 50, 20, w - 100, 80, juce::Justification::centredLeft, 2);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    if (showWrite)
        g.drawText (XLabelText::get (C_writeTitleRow), 55, writeGroupTop + 2, w - 100, 15, juce::Justification::centredLeft, true);
    if (showRead)
        g.drawText (XLabelText::get (C_readTitleRow), 55, readGroupTop + 2, w - 100, 15, juce::Justification::centredLeft, true);
}

void XConsoleNativeControlStringScreen::resized()
{
    const int w = getWidth();
    if (showWrite)
        writeField.setBounds (75, writeGroupTop + 20, w - 145, 40);
    if (showRead)
        readField.setBounds (75, readGroupTop + 20, w - 145, 40);
}
