/*
 * Edits a device's control address and one value per described parameter, working on copies so
 * nothing reaches the caller's parameter until XapplyToCaller runs. XsetupScreen copies the
 * descriptions and the parameter, grows or shrinks the per-row name, type and editor widgets to
 * the description count, lays them out and pushes the working values into the editors. Every
 * editor reports to this screen as its listener: Return or focus loss goes through xacceptEdit,
 * which checks or stores the text and then redraws every value from the working state, while
 * Escape only redraws. paint, resized and the setSize call in XsetupScreen all use
 * addressGroupTop, parameterGroupTop, rowCount and C_rowPitch, so they must agree on the same row
 * count.
 */
#include "dialogs/XConsoleDeviceIPMappingScreen.h"
#include "dialogs/XGenericAttributeEditText.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace ipmappingscreen
{
    // These are row indices into the shared label and literal text tables, plus the screen's
    // starting size; XsetupScreen later changes only the height.
    constexpr int C_deviceIPRow = 429, C_addressCaptionRow = 641, C_parameterCaptionRow = 656;
    constexpr int C_invalidAddressMessage = 53;
    constexpr int C_warningTitleRow = 341, C_okRow = 79, C_cancelRow = 80;
    constexpr int C_screenWidth = 560, C_screenHeight = 150;

    // Shows a warning notice with OK and Cancel buttons. Which button was pressed is not read, so
    // either one only dismisses the notice.
    static void showWarning (const juce::String& message)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningTitleRow),
                                                         message, XLabelText::get (C_okRow), XLabelText::get (C_cancelRow));
    }

    // Draws a rounded group frame with its caption placed 5 px in and 2 px down from the top-left
    // corner, clipped to captionWidth by 15 px.
    static void drawGroup (juce::Graphics& g, int x, int y, int width, int height, const juce::String& caption, int captionWidth)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle ((float) x, (float) y, (float) width, (float) height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.drawText (caption, x + 5, y + 2, captionWidth, 15, juce::Justification::centredLeft, true);
    }
}

// Only the fixed address row is built here. Parameter rows appear once XsetupScreen runs; until
// then rowCount is 0 and resized lays out the address row alone.
XConsoleDeviceIPMappingScreen::XConsoleDeviceIPMappingScreen()
{
    addressLabel.setText (XLabelText::get (ipmappingscreen::C_deviceIPRow), juce::dontSendNotification);
    xstyleLabel (addressLabel);
    addAndMakeVisible (addressLabel);
    xstyleEditor (addressEditor);
    addAndMakeVisible (addressEditor);
    setBounds (0, 0, ipmappingscreen::C_screenWidth, ipmappingscreen::C_screenHeight);
}

// Detaches this screen from every editor that xstyleEditor registered it with. The body runs
// before the member editors and the OwnedArray contents are destroyed.
XConsoleDeviceIPMappingScreen::~XConsoleDeviceIPMappingScreen()
{
    addressEditor.removeListener (this);
    for (auto* editor : valueEditors)
        editor->removeListener (this);
}

void XConsoleDeviceIPMappingScreen::xstyleLabel (juce::Label& label)
{
    label.setJustificationType (juce::Justification::centredRight);
    label.setFont (XLookAndFeel::C_fontSizeLarge);
    label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    // The labels take no mouse clicks, so clicks pass to whatever lies beneath them.
    label.setInterceptsMouseClicks (false, false);
}

void XConsoleDeviceIPMappingScreen::xstyleEditor (XTextEditor& editor)
{
    editor.setMultiLine (false);
    editor.setFont (XLookAndFeel::C_fontSizeLarge);
    editor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    editor.applyColourToAllText (juce::Colours::black);
    // Selecting all text on focus lets a typed value replace the old one. The screen registers
    // itself as listener here, so each styled editor must be unregistered before it is deleted, as
    // the destructor and the row-shrinking loop do.
    editor.selectAllOnFocus = true;
    editor.addListener (this);
}

void XConsoleDeviceIPMappingScreen::XsetupScreen (const juce::String& address, XDeviceGenericParameterID* parameter,
                                                  const juce::Array<XGenericParameterIDDescription*>* list)
{
    // The descriptions are deep-copied, so the screen keeps no pointer into the caller's list. A
    // null entry becomes a default description, so row indices still line up with the caller's
    // list. hasDescriptions records whether any list was given, even an empty one.
    JUCE_ASSERT_MESSAGE_THREAD
    descriptions.clear();
    hasDescriptions = list != nullptr;
    if (list != nullptr)
        for (auto* description : *list)
            descriptions.add (description != nullptr ? new XGenericParameterIDDescription (*description)
                                                     : new XGenericParameterIDDescription());
    // Without a parameter, callerParameter becomes null and workingParameter keeps whatever an
    // earlier setup left in it.
    addressText = address;
    callerParameter = parameter;
    if (parameter != nullptr)
        workingParameter.XcopyFromDeviceIDObject (parameter);

    // Widgets are reused. Existing rows up to the new count are only relabelled, and missing rows
    // are created and styled. For example, going from 5 rows to 3 relabels rows 0 to 2, and the
    // loop below then removes rows 4 and 3.
    const int newCount = descriptions.size();
    for (int i = 0; i < newCount; ++i)
    {
        const auto* description = descriptions.getUnchecked (i);
        if (i >= nameLabels.size())
        {
            auto* name = nameLabels.add (new juce::Label());
            auto* type = typeLabels.add (new juce::Label());
            auto* editor = valueEditors.add (new XTextEditor());
            xstyleLabel (*name);
            xstyleLabel (*type);
            xstyleEditor (*editor);
            addAndMakeVisible (name);
            addAndMakeVisible (type);
            addAndMakeVisible (editor);
        }
        nameLabels[i]->setText (description->name + " :", juce::dontSendNotification);
        // dataType indexes C_paramTypeName directly, so it must lie within that table's range.
        typeLabels[i]->setText (XDeviceGenericParameterID::C_paramTypeName[description->dataType], juce::dontSendNotification);
    }
    // Each surplus editor is unregistered before removeLast, because the OwnedArray deletes it.
    while (nameLabels.size() > newCount)
    {
        valueEditors.getLast()->removeListener (this);
        valueEditors.removeLast();
        typeLabels.removeLast();
        nameLabels.removeLast();
    }
    // rowCount must be set before resized and xreloadValueToScreen run, since both loop up to it.
    rowCount = newCount;

    resized();
    repaint();
    xreloadValueToScreen();

    // The height fits the rows. With 3 rows it is 75 + 25 × 3 + 30 = 180; with no rows it covers
    // only the address group, 10 + 55 = 65.
    hasRows = rowCount > 0;
    setSize (getWidth(), hasRows ? parameterGroupTop + C_rowPitch * rowCount + 30 : addressGroupTop + C_addressGroupHeight);
}

void XConsoleDeviceIPMappingScreen::xreloadValueToScreen()
{
    // Shows the last accepted address text, so a refused entry is replaced by it.
    addressEditor.setText (addressText, true);
    // Each value editor shows the working attribute at its row index, formatted for that row's
    // data type. The false argument keeps this refresh from sending change messages.
    for (int i = 0; i < rowCount && i < valueEditors.size(); ++i)
        valueEditors[i]->setText (XGenericAttributeEditText::XgetText (workingParameter.deviceAttributes, (juce::uint32) i,
                                                                       descriptions[i]->dataType),
                                  false);
}

// Copies the whole working parameter back. This is the only place where edits reach the caller's
// object.
void XConsoleDeviceIPMappingScreen::XapplyToCaller()
{
    if (callerParameter != nullptr)
        callerParameter->XcopyFromDeviceIDObject (&workingParameter);
}

// Handles both the address editor and the value editors. Whatever the outcome, every editor is
// refreshed from the working state at the end, so a refused entry reverts.
void XConsoleDeviceIPMappingScreen::xacceptEdit (juce::TextEditor& editor)
{
    if (&editor == &addressEditor)
    {
        const auto text = addressEditor.getText();
        if (text.isNotEmpty())
        {
            juce::uint8 ip[4] {};
            if (XUtility::XconvertStringToIPAddress (text, ip) && (ip[0] | ip[1] | ip[2] | ip[3]) != 0)
                addressText = text;
            else
                ipmappingscreen::showWarning (XLiteral::get (ipmappingscreen::C_invalidAddressMessage));
        }
    }
    else if (hasDescriptions && rowCount > 0)
    {
        // An editor's row is its index in valueEditors; an editor that is not found gives -1 and
        // is skipped. XstoreText converts the text into that row's attribute slot according to the
        // row's data type.
        const int row = valueEditors.indexOf (static_cast<XTextEditor*> (&editor));
        if (row >= 0 && row < rowCount)
            XGenericAttributeEditText::XstoreText (workingParameter.deviceAttributes, (juce::uint32) row,
                                                   descriptions[row]->dataType, editor.getText());
    }
    xreloadValueToScreen();
}

// Return and focus loss both commit the edit, Escape discards it by reloading, and per-keystroke
// changes are ignored, so nothing is stored while the user types.
void XConsoleDeviceIPMappingScreen::textEditorReturnKeyPressed (juce::TextEditor& editor) { xacceptEdit (editor); }
void XConsoleDeviceIPMappingScreen::textEditorFocusLost (juce::TextEditor& editor) { xacceptEdit (editor); }
void XConsoleDeviceIPMappingScreen::textEditorEscapeKeyPressed (juce::TextEditor&) { xreloadValueToScreen(); }
void XConsoleDeviceIPMappingScreen::textEditorTextChanged (juce::TextEditor&) {}

void XConsoleDeviceIPMappingScreen::paint (juce::Graphics& g)
{
    // The parameter group is drawn only when there are rows. Its height, 25 per row plus 30,
    // matches what XsetupScreen passed to setSize below parameterGroupTop.
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    ipmappingscreen::drawGroup (g, 50, addressGroupTop, w - 100, C_addressGroupHeight, XLabelText::get (ipmappingscreen::C_addressCaptionRow), 500);
    if (hasRows)
        ipmappingscreen::drawGroup (g, 50, parameterGroupTop, w - 100, C_rowPitch * rowCount + 30, XLabelText::get (ipmappingscreen::C_parameterCaptionRow), 400);
}

void XConsoleDeviceIPMappingScreen::resized()
{
    // Fixed x offsets leave room inside the 50 px group margins. At the default width of 560 the
    // address editor is 560 − 245 = 315 px wide, and each value editor is 560 − 415 = 145 px wide.
    // Row 2 sits at y = 75 + 20 + 50 = 145.
    const int w = getWidth();
    addressLabel.setBounds (70, addressGroupTop + 20, 100, 20);
    addressEditor.setBounds (175, addressGroupTop + 20, w - 245, 20);
    for (int i = 0; i < rowCount && i < valueEditors.size(); ++i)
    {
        const int y = parameterGroupTop + 20 + C_rowPitch * i;
        nameLabels[i]->setBounds (70, y, 100, 20);
        typeLabels[i]->setBounds (175, y, 150, 20);
        valueEditors[i]->setBounds (345, y, w - 415, 20);
    }
}
