/*
 * Non-text property boxes: a toggle, an image-file chooser, a list with delete buttons, an action
 * button and a load bar. Each copies the stored bounds onto its widget after the base setters
 * store them, and each interactive one reports a user action through XnotifyPropertyChanged: the
 * new boolean, the chosen or emptied path, the index of the entry to delete, or the button's text.
 * The file box's chooser callback holds only a weak pointer to a flag that the destructor clears,
 * so a late callback does nothing. The bar reads its fill from the progress field by reference.
 */
#include "gui/widgets/XPropertyWidgets.h"
#include "gui/look/XLookAndFeel.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"

//==============================================================================
XBooleanCheckBox::XBooleanCheckBox()
{
    // Clicks reach buttonClicked; the destructor removes the listener again.
    toggleButton.addListener (this);
}

XBooleanCheckBox::~XBooleanCheckBox()
{
    toggleButton.removeListener (this);
}

void XBooleanCheckBox::XsetVisible (bool visible)
{
    XPropertyInputBox::XsetVisible (visible);
    toggleButton.setVisible (visible);
}

void XBooleanCheckBox::XsetSizeAndPosition (int nx, int ny, int nw, int nh) { XPropertyInputBox::XsetSizeAndPosition (nx, ny, nw, nh); XapplyBounds (toggleButton); }
void XBooleanCheckBox::XsetSize (int nw, int nh)                           { XPropertyInputBox::XsetSize (nw, nh); XapplyBounds (toggleButton); }
void XBooleanCheckBox::XsetPosition (int nx, int ny)                       { XPropertyInputBox::XsetPosition (nx, ny); XapplyBounds (toggleButton); }

void XBooleanCheckBox::XsetEnable (bool enable)
{
    toggleButton.setEnabled (enable);
}

void XBooleanCheckBox::XsetMultipleDataValue()
{
    // Only the caption changes; value and toggle state stay as they were.
    toggleButton.setButtonText (C_multipleValueText);
}

void XBooleanCheckBox::xshowText()
{
    // Assigns the caption only when it differs from onText or offText for the current value.
    const auto& newText = value ? onText : offText;
    if (toggleButton.getButtonText() != newText)
        toggleButton.setButtonText (newText);
}

void XBooleanCheckBox::XsetValue (bool newValue)
{
    // While mixed, an equal value is still applied, so the marker caption gives way to ON or OFF.
    if (newValue == value && ! XisMixedState())
        return;
    value = newValue;
    // No notification is sent, so a value set by the owner is not reported back.
    toggleButton.setToggleState (newValue, juce::dontSendNotification);
    xshowText();
}

void XBooleanCheckBox::buttonClicked (juce::Button* button)
{
    if (button == &toggleButton)
        xacceptInput (toggleButton);
}

void XBooleanCheckBox::xacceptInput (juce::ToggleButton& button)
{
    const bool state = button.getToggleState();
    // Only a state that differs from value is reported; e.g. with value false, a click that turns
    // the toggle on sends true.
    if (state == value)
        return;
    value = state;
    xshowText();
    XnotifyPropertyChanged (juce::var (state));
}

//==============================================================================
XFileSelectionBox::XFileSelectionBox()
{
    // Read-only: the path changes only through the chooser, Clear or XsetValue.
    pathEditor.setReadOnly (true);
    pathEditor.setColour (juce::TextEditor::backgroundColourId, C_enabledBackgroundColour);
    // Both captions come from the label text table.
    selectButton.setButtonText (XLabelText::get (651));
    clearButton.setButtonText (XLabelText::get (35));
    selectButton.addListener (this);
    clearButton.addListener (this);
    // The three widgets are children of container, which XgetPropertyUI returns, so xlayout places
    // them in its local coordinates.
    container.addAndMakeVisible (pathEditor);
    container.addAndMakeVisible (selectButton);
    container.addAndMakeVisible (clearButton);
}

XFileSelectionBox::~XFileSelectionBox()
{
    *alive = false;
    // alive was set false just above, so a chooser callback that still locks the weak pointer
    // skips xfileChosen.
    selectButton.removeListener (this);
    clearButton.removeListener (this);
}

void XFileSelectionBox::XsetVisible (bool visible)
{
    XPropertyInputBox::XsetVisible (visible);
    container.setVisible (visible);
}

void XFileSelectionBox::xlayout()
{
    XapplyBounds (container);
    // Example: width 230 and height 40 give half 20 and side 100, so the path field is 230 by 20
    // at the top, and Select at x 30 and Clear at x 130 are each 100 by 19 from y 21.
    const int half = height / 2;
    const int side = (width - 30) / 2;
    pathEditor.setBounds (0, 0, width, half);
    selectButton.setBounds (30, half + 1, side, half - 1);
    clearButton.setBounds (width - side, half + 1, side, half - 1);
}

void XFileSelectionBox::XsetSizeAndPosition (int nx, int ny, int nw, int nh) { XPropertyInputBox::XsetSizeAndPosition (nx, ny, nw, nh); xlayout(); }
void XFileSelectionBox::XsetSize (int nw, int nh)                           { XPropertyInputBox::XsetSize (nw, nh); xlayout(); }
void XFileSelectionBox::XsetPosition (int nx, int ny)                       { XPropertyInputBox::XsetPosition (nx, ny); xlayout(); }

void XFileSelectionBox::XsetEnable (bool enable)
{
    pathEditor.setColour (juce::TextEditor::backgroundColourId,
                          enable ? C_enabledBackgroundColour : C_disabledBackgroundColour);
    selectButton.setEnabled (enable);
    clearButton.setEnabled (enable);
}

void XFileSelectionBox::XsetMultipleDataValue()
{
    // With the marker as the path, XsetValue shows the next real path even if it matches the old
    // one.
    path = C_multipleValueText;
    pathEditor.setText (path, false);
}

void XFileSelectionBox::XsetValue (const juce::String& newPath)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        return;
    }
    if (newPath != path || path == C_multipleValueText)
    {
        path = newPath;
        pathEditor.setText (path, false);
    }
}

void XFileSelectionBox::xfileChosen (const juce::File& file)
{
    const juce::String chosen = file.getFullPathName();
    // Only an existing file that is not a directory is taken; an empty name is ignored.
    if (chosen.isEmpty() || ! file.exists() || file.isDirectory())
        return;
    // Choosing the current file again reports nothing.
    if (chosen == C_multipleValueText || chosen == path)
        return;
    path = chosen;
    pathEditor.setText (path, false);
    XnotifyPropertyChanged (juce::var (path));
}

void XFileSelectionBox::buttonClicked (juce::Button* button)
{
    if (button == &selectButton)
    {
        // The lambda holds a weak pointer, not the shared flag; if the box is gone, lock fails or
        // the flag reads false and the chosen file is dropped.
        std::weak_ptr<bool> guard = alive;
        // Opens in the user's home directory with a "*.png" filter; the title comes from a literal
        // table.
        XUserPrompt::XgetInstance().XchooseFileToOpen (XLiteral::get (7),
            juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.png",
            [this, guard] (const juce::File& file)
            {
                if (auto stillAlive = guard.lock(); stillAlive && *stillAlive)
                    xfileChosen (file);
            });
    }
    else if (button == &clearButton)
    {
        // Clear always reports an empty string, even when the path is already empty.
        path = {};
        pathEditor.setText (path, false);
        XnotifyPropertyChanged (juce::var (juce::String()));
    }
}

//==============================================================================
XBaseActionList::XBaseActionList()
{
    // All 32 buttons get their caption, colour and listener once; XsetValue decides which are
    // shown.
    for (auto& b : deleteButtons)
    {
        b.setButtonText (XLabelText::get (89));
        b.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
        b.addListener (this);
    }
}

XBaseActionList::~XBaseActionList()
{
    for (auto& b : deleteButtons)
        b.removeListener (this);
}

void XBaseActionList::XsetVisible (bool visible)
{
    XPropertyInputBox::XsetVisible (visible);
    setVisible (visible);
}

void XBaseActionList::XsetSizeAndPosition (int nx, int ny, int nw, int nh) { XPropertyInputBox::XsetSizeAndPosition (nx, ny, nw, nh); XapplyBounds (*this); }
void XBaseActionList::XsetSize (int nw, int nh)                           { XPropertyInputBox::XsetSize (nw, nh); XapplyBounds (*this); }
void XBaseActionList::XsetPosition (int nx, int ny)                       { XPropertyInputBox::XsetPosition (nx, ny); XapplyBounds (*this); }

void XBaseActionList::XsetEnable (bool enable)
{
    // With keepLastEntry and exactly one entry, every delete button stays off, so the last entry
    // cannot be deleted.
    const bool on = enable && ! (numEntries == 1 && keepLastEntry);
    for (auto& b : deleteButtons)
    {
        b.setEnabled (on);
        b.setColour (juce::TextButton::buttonColourId, on ? juce::Colours::pink : C_disabledBackgroundColour);
    }
}

void XBaseActionList::XsetMultipleDataValue()
{
    // With no entries, paint draws nothing and buttonClicked matches no button.
    entries = nullptr;
    numEntries = 0;
    for (auto& b : deleteButtons)
        removeChildComponent (&b);
    repaint();
}

void XBaseActionList::XsetValue (juce::var& propertyValue)
{
    // entries points into the caller's var, so that var must keep its array while the list paints
    // or reports; a var that holds no array gives null and zero entries.
    entries = propertyValue.getArray();
    numEntries = entries != nullptr ? entries->size() : 0;
    // Buttons are shown for the first numEntries rows, at most 32; the rest are removed as
    // children.
    for (int i = 0; i < C_maxEntries; ++i)
    {
        auto& b = deleteButtons[i];
        if (i < numEntries)
        {
            // The rule from XsetEnable, applied to the single remaining button.
            const bool locked = i == 0 && numEntries == 1 && keepLastEntry;
            b.setEnabled (! locked);
            b.setColour (juce::TextButton::buttonColourId, locked ? C_disabledBackgroundColour : juce::Colours::pink);
            addAndMakeVisible (b);
        }
        else
        {
            removeChildComponent (&b);
        }
    }
    // Called directly because the bounds may be unchanged while the number of rows has changed.
    resized();
    repaint();
}

void XBaseActionList::paint (juce::Graphics& g)
{
    if (entries == nullptr || numEntries < 1)
        return;
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    // Rows are also capped by the array's current size, in case it shrank since XsetValue.
    for (int i = 0; i < C_maxEntries && i < entries->size() && i < numEntries; ++i)
    {
        g.setColour (C_disabledBackgroundColour);
        // Row i starts at y 18 + 35i, e.g. row 2 at 88; its box is 28 high and leaves 36 pixels at
        // the right for the button.
        g.fillRect (2, 18 + 35 * i, getWidth() - 36, 28);
        g.setColour (juce::Colours::black);
        g.drawFittedText ((*entries)[i].toString(), 2, 18 + 35 * i, getWidth() - 36, 18,
                          juce::Justification::centredLeft, 2);
    }
}

void XBaseActionList::resized()
{
    // Each button is 30 by 18 at the right edge, level with the top of its row.
    for (int i = 0; i < C_maxEntries && i < numEntries; ++i)
        deleteButtons[i].setBounds (getWidth() - 32, 18 + 35 * i, 30, 18);
}

void XBaseActionList::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < C_maxEntries && i < numEntries; ++i)
        if (button == &deleteButtons[i])
        {
            // Sends the row's index; the list itself removes nothing.
            XnotifyPropertyChanged (juce::var (i));
            return;
        }
}

//==============================================================================
XBaseActionButton::XBaseActionButton()
{
    button.addListener (this);
}

XBaseActionButton::~XBaseActionButton()
{
    button.removeListener (this);
}

void XBaseActionButton::XsetVisible (bool visible)
{
    XPropertyInputBox::XsetVisible (visible);
    button.setVisible (visible);
}

void XBaseActionButton::XsetSizeAndPosition (int nx, int ny, int nw, int nh) { XPropertyInputBox::XsetSizeAndPosition (nx, ny, nw, nh); XapplyBounds (button); }
void XBaseActionButton::XsetSize (int nw, int nh)                           { XPropertyInputBox::XsetSize (nw, nh); XapplyBounds (button); }
void XBaseActionButton::XsetPosition (int nx, int ny)                       { XPropertyInputBox::XsetPosition (nx, ny); XapplyBounds (button); }

void XBaseActionButton::XsetEnable (bool enable)
{
    button.setEnabled (enable);
    button.setColour (juce::TextButton::buttonColourId, enable ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

void XBaseActionButton::XsetMultipleDataValue()
{
    // Only disables; XsetEnable is what turns the button on again.
    button.setEnabled (false);
}

void XBaseActionButton::XsetValue (const juce::String& newText)
{
    text = newText;
    button.setButtonText (text);
}

void XBaseActionButton::buttonClicked (juce::Button* clicked)
{
    // The text set by XsetValue is the reported value.
    if (clicked == &button)
        XnotifyPropertyChanged (juce::var (text));
}

//==============================================================================
XBasePercentageBar::XBasePercentageBar()
    : progressBar (std::make_unique<juce::ProgressBar> (progress))
{
    // The bar was built with a reference to progress, which is declared before progressBar and so
    // is initialised first; its own percentage text is turned off so XsetValue can supply one.
    progressBar->setPercentageDisplay (false);
    progressBar->setTextToDisplay ({});
    progressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colours::grey);
}

void XBasePercentageBar::XsetVisible (bool visible)
{
    XPropertyInputBox::XsetVisible (visible);
    progressBar->setVisible (visible);
}

void XBasePercentageBar::XsetSizeAndPosition (int nx, int ny, int nw, int nh) { XPropertyInputBox::XsetSizeAndPosition (nx, ny, nw, nh); XapplyBounds (*progressBar); }
void XBasePercentageBar::XsetSize (int nw, int nh)                           { XPropertyInputBox::XsetSize (nw, nh); XapplyBounds (*progressBar); }
void XBasePercentageBar::XsetPosition (int nx, int ny)                       { XPropertyInputBox::XsetPosition (nx, ny); XapplyBounds (*progressBar); }

void XBasePercentageBar::XsetEnable (bool enable)
{
    progressBar->setEnabled (enable);
    progressBar->setColour (juce::ProgressBar::backgroundColourId,
                            enable ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

void XBasePercentageBar::XsetMultipleDataValue()
{
    // Only the fill drops to zero; the shown text and colour stay as they were.
    progress = 0.0;
}

void XBasePercentageBar::XsetValue (double percentage)
{
    // The fill stops short of 1.0; e.g. 150 gives 0.9999 while the text reads "150.00%".
    progress = juce::jmin (percentage / 100.0, 0.9999);
    // e.g. 85 gives "85.00%".
    shownText = juce::String::formatted ("%4.2f", percentage) + "%";
    progressBar->setTextToDisplay (shownText);
    juce::Colour colour = juce::Colours::grey;
    // The levels are fractions compared with progress, and 0 turns a level off; e.g. warning 0.8,
    // alarm 0.9 and 85 percent give yellow. Alarm is tested first, so it wins when both are
    // reached.
    if (alarmLevel > 0.0 && progress >= alarmLevel)
        colour = juce::Colours::red;
    else if (warningLevel > 0.0 && progress >= warningLevel)
        colour = juce::Colours::yellow;
    progressBar->setColour (juce::ProgressBar::foregroundColourId, colour);
}
