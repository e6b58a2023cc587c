/*
 * Lays out one editable name field and eight read-only info rows in two group boxes, and checks
 * the name as it is typed. Every change is checked for forbidden characters and length. Return
 * with a changed name asks the control's module whether the name is free; if it is, the screen
 * tells its listeners to confirm. Escape, or any rejection, puts currentName back. The owning
 * dialog sets control, currentName and newName.
 */
#include "dialogs/XConsole3rdPartyControlConfigScreen.h"
#include "dialogs/XConsoleDesignerDialog.h"
#include "controls/XControlBaseComponent.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include "modules/XCompilableComponent.h"

namespace
{
    constexpr int C_nameRow = 493, C_nameGroupRow = 502, C_infoGroupRow = 477;
    // There is one label row per XInfoRow entry, in the same order.
    constexpr int C_infoRows[XConsole3rdPartyControlConfigScreen::C_numInfoRows] = { 494, 159, 474, 475, 495, 496, 497, 498 };
    constexpr int C_invalidCharLiteral = 154, C_nameTakenLiteral = 155, C_nameTooLongLiteral = 280;

    void xstyleLabel (juce::Label& label, int row)
    {
        label.setJustificationType (juce::Justification::centredRight);
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setText (XLabelText::get (row), juce::dontSendNotification);
        label.setInterceptsMouseClicks (false, false);
    }

    void xstyleField (juce::TextEditor& field, juce::Colour background)
    {
        field.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        field.setColour (juce::TextEditor::backgroundColourId, background);
        field.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    }
}

XConsole3rdPartyControlConfigScreen::XConsole3rdPartyControlConfigScreen()
{
    xstyleLabel (nameLabel, C_nameRow);
    addAndMakeVisible (nameLabel);
    xstyleField (nameField, XGUIConstant::C_dialogEditorBackgroundColour);
    nameField.addListener (this);
    addAndMakeVisible (nameField);
    for (int i = 0; i < C_numInfoRows; ++i)
    {
        xstyleLabel (infoLabels[i], C_infoRows[i]);
        addAndMakeVisible (infoLabels[i]);
        xstyleField (infoFields[i], XGUIConstant::C_fieldDisabledColour);
        // The info fields are disabled because they only show values that the dialog fills in.
        infoFields[i].setEnabled (false);
        addAndMakeVisible (infoFields[i]);
    }
    setSize (580, 330);
}

XConsole3rdPartyControlConfigScreen::~XConsole3rdPartyControlConfigScreen()
{
    nameField.removeListener (this);
}

void XConsole3rdPartyControlConfigScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The name box is 55 high. The info box is 230 high, which is enough for eight rows spaced 25
    // apart.
    g.drawRoundedRectangle (50.0f, (float) nameGroupTop, (float) (w - 100), 55.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle (50.0f, (float) infoGroupTop, (float) (w - 100), 230.0f, 5.0f, 1.0f);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText (XLabelText::get (C_nameGroupRow), 55, nameGroupTop + 2, 400, 15, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (C_infoGroupRow), 55, infoGroupTop + 2, 400, 15, juce::Justification::centredLeft, true);
}

void XConsole3rdPartyControlConfigScreen::resized()
{
    const int w = getWidth();
    nameLabel.setBounds (70, nameGroupTop + 20, 100, 20);
    nameField.setBounds (175, nameGroupTop + 20, w - 260, 20);
    for (int i = 0; i < C_numInfoRows; ++i)
    {
        // Row i sits 25 times i below the first row, so the last row (i = 7) is at infoGroupTop +
        // 195, inside the 230-high box.
        infoLabels[i].setBounds (70, infoGroupTop + 20 + 25 * i, 100, 20);
        infoFields[i].setBounds (175, infoGroupTop + 20 + 25 * i, w - 260, 20);
    }
}

void XConsole3rdPartyControlConfigScreen::XrestoreName()
{
    // The text is set with a change message, so textEditorTextChanged checks the restored name
    // again.
    nameField.setText (currentName, true);
}

void XConsole3rdPartyControlConfigScreen::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != &nameField)
        return;
    const auto text = nameField.getText();
    juce::String forbidden;
    // forbidden receives the offending characters, which are appended to the warning.
    if (! XUtility::Xvalidate3rdPartyControlName (text, forbidden))
    {
        XConsoleDesignerDialog::XshowWarning (XLiteral::get (C_invalidCharLiteral) + forbidden);
        // A rejected keystroke reverts the whole field to currentName, not just the last
        // character.
        XrestoreName();
    }
    else if (text.length() > C_maxNameLength)
    {
        XConsoleDesignerDialog::XshowWarning (XLiteral::get (C_nameTooLongLiteral));
        XrestoreName();
    }
}

void XConsole3rdPartyControlConfigScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor != &nameField || control == nullptr)
        return;
    juce::String text = nameField.getText();
    // An unchanged name needs no check with the module.
    if (text == currentName)
        return;
    auto* module = control->offlineDSPModule;
    // The name counts as free only with a design-module binding, a module, and a yes from the
    // module. Every other case is reported as a taken name.
    const bool free = control->XgetBinding().XusesDesignModule() && module != nullptr
                      && module->XpropagateParentCheck3rdPartyControlConfigNameRequest (0, text);
    if (free)
    {
        // The listener, which the dialog registers, handles this as a confirm action.
        screenListeners.call ([] (XDialogScreenListener& l)
                              { l.XdialogScreenActionHandler (XConsoleDesignerDialog::C_actionConfirm); });
        return;
    }
    XConsoleDesignerDialog::XshowWarning (XLiteral::get (C_nameTakenLiteral));
    XrestoreName();
}

void XConsole3rdPartyControlConfigScreen::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameField)
        XrestoreName();
}
