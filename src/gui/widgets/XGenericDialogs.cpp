/*
 * Builds three dialogs that each exist as a single instance: an about dialog with a scrollable
 * logo screen, a text input dialog and a drop-down selection dialog. XgetInstance creates the
 * instance on first use, and XdeleteInstance destroys it so that the next XgetInstance builds a
 * fresh one. Each dialog stores its outcome (userInput or selectedIndex) before it calls
 * XreportDialogButton with 0 for OK or 1 for cancel, so whatever handles that report can already
 * read the outcome. The input and selection dialogs share one row layout and one background
 * painter.
 */
#include "gui/widgets/XGenericDialogs.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    // Column layout shared by the input and selection dialogs.
    void layoutInputRows (juce::Component& dialog, juce::Component& first, juce::Component& second,
                          juce::Component& ok, juce::Component& cancel, int rowHeight)
    {
        // For a 400 x 200 dialog with rowHeight 25, the column is min(340, 400) = 340 wide at x =
        // 30. The buttons sit at b = 160, the first row at y = (160 - 75) / 2 = 42 and the second
        // at 42 + 37 = 79. OK sits at x = 90 and cancel at x = 240.
        const int w = dialog.getWidth();
        const int h = dialog.getHeight();
        // The column keeps at least 30 px free on each side and is never wider than 400.
        const int c = juce::jmin (w - 60, 400);
        const int x = (w - c) / 2;
        const int b = h - 40;
        // Centres a block three rows tall (two rows with a half-row gap between them) in the space
        // above the buttons.
        const int y = (b - 3 * rowHeight) / 2;
        first.setBounds (x, y, c, rowHeight);
        second.setBounds (x, y + (3 * rowHeight) / 2, c, rowHeight);
        ok.setBounds (w / 2 - 110, b, 70, 30);
        cancel.setBounds (w / 2 + 40, b, 70, 30);
    }

    void paintInputDialog (juce::Component& dialog, juce::Graphics& g)
    {
        // Fills the whole dialog and then draws a 1 px dark grey border along its edge.
        g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
        g.setColour (juce::Colours::darkgrey);
        g.drawRect (dialog.getLocalBounds().toFloat(), 1.0f);
    }

    void stylePromptLabel (juce::Label& label, int fontSize)
    {
        label.setJustificationType (juce::Justification::centredLeft);
        // The prompt text uses the same size as the dialog's edit field.
        label.setFont ((float) fontSize);
        label.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    }

    void unfocusAll()
    {
        // Takes keyboard focus away from whichever component holds it, whether or not it is in
        // this dialog.
        juce::Component::unfocusAllComponents();
    }
}

//==============================================================================
XAboutScreen::XAboutScreen()
{
    // The labels pass mouse clicks through to the screen behind them.
    for (auto* label : { &titleLabel, &infoLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    titleLabel.setFont (XLookAndFeel::C_fontSizeTitle);
    infoLabel.setFont (XLookAndFeel::C_fontSizeSmall);
}

int XAboutScreen::XpictureHeight (int w) const
{
    if (! XhasValidImage())
        return 0;
    // Multiplies before dividing so integer rounding happens only once. With w = 250 the picture
    // is min(230, 270) = 230 wide, and a 540 x 270 image scales to 270 * 230 / 540 = 115.
    // XhasValidImage rules out a division by zero.
    return imageHeight * XpictureWidth (w) / imageWidth;
}

void XAboutScreen::paint (juce::Graphics& g)
{
    if (! XhasValidImage())
        return;
    const int w = getWidth();
    const int d = XpictureWidth (w);
    // Draws the whole image scaled into the picture box, centred horizontally and 10 px below
    // topOffset.
    g.drawImage (image, (w - d) / 2, topOffset + 10, d, XpictureHeight (w),
                 0, 0, image.getWidth(), image.getHeight());
}

void XAboutScreen::resized()
{
    const int w = getWidth();
    const int d = XpictureWidth (w);
    const int y = 20 + XpictureHeight (w);
    titleLabel.setBounds ((w - d) / 2, topOffset + y, d, 25);
    infoLabel.setBounds ((w - d) / 2, topOffset + y + 35, d, 20);
}

// The singleton and its scroll view and screen are static; the dialog's constructor and destructor
// create and free the view and screen.
XAboutDialog* XAboutDialog::C_Singleton = nullptr;
XScrollWindow* XAboutDialog::C_aboutScroll = nullptr;
XAboutScreen* XAboutDialog::C_aboutScreen = nullptr;

XAboutDialog* XAboutDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XAboutDialog();
    return C_Singleton;
}

void XAboutDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XAboutDialog::XAboutDialog()
{
    // The viewport is told not to delete the screen, so the destructor deletes it. Vertical
    // scrolling is allowed; the horizontal bar is hidden.
    C_aboutScreen = new XAboutScreen();
    C_aboutScroll = new XScrollWindow();
    C_aboutScroll->setScrollBarsShown (true, false, true, true);
    C_aboutScroll->setViewedComponent (C_aboutScreen, false);
    addAndMakeVisible (C_aboutScroll);

    // Button captions come from the localised text table.
    okButton.setButtonText (XLabelText::get (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // The initial size is 250 x 300, which also triggers a first resized().
    setBounds (0, 0, 250, 300);
}

XAboutDialog::~XAboutDialog()
{
    // Detaches the screen before deleting it so the viewport never keeps a pointer to a freed
    // component. The static pointers are reset so resized() skips them.
    if (C_aboutScroll != nullptr)
        C_aboutScroll->setViewedComponent (nullptr, false);
    delete C_aboutScreen;
    C_aboutScreen = nullptr;
    delete C_aboutScroll;
    C_aboutScroll = nullptr;
}

void XAboutDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (C_aboutScroll != nullptr)
        C_aboutScroll->setSize (w, h - 50);

    // Publishes the width and content height to the screen, then finds the height to fill: the
    // height of the component holding the screen, or else the primary display's user area, or else
    // 0.
    if (auto* screen = C_aboutScreen)
    {
        screen->workWidth = w;
        screen->contentHeight = 85 + screen->XpictureHeight (w);
        int available = 0;
        if (auto* parent = screen->getParentComponent())
            available = parent->getHeight();
        else
            available = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                            ? juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getHeight()
                            : 0;
        screen->topOffset = 0;
        int screenHeight = screen->contentHeight;
        // A short screen is stretched to the available height with its content centred. With
        // contentHeight 200 (picture 115) and 250 available, topOffset becomes 25 and the screen
        // 250 tall. Otherwise it keeps its content height and scrolls.
        if (available > screen->contentHeight)
        {
            screen->topOffset = (available - screen->contentHeight) / 2;
            screenHeight = available;
        }
        screen->setBounds (0, 0, w, screenHeight);
        // setBounds calls resized() only when the size changes, but topOffset can change while the
        // size stays the same, so the labels are placed again explicitly.
        screen->resized();
    }
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XAboutDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XreportDialogButton (*this, 0);
}

//==============================================================================
XAsyncUserInputDialog* XAsyncUserInputDialog::C_Singleton = nullptr;

XAsyncUserInputDialog* XAsyncUserInputDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XAsyncUserInputDialog();
    return C_Singleton;
}

void XAsyncUserInputDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XAsyncUserInputDialog::XAsyncUserInputDialog()
    : fontSize ((int) XLookAndFeel::C_fontSizeTitle)
{
    stylePromptLabel (promptLabel, fontSize);
    addAndMakeVisible (promptLabel);

    // The whole text is selected when the field gains focus, so typing replaces it.
    textField.selectAllOnFocus = true;
    textField.setFont ((float) fontSize);
    textField.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    // Starts with plain text; a masking character set later makes xreport clear the field.
    textField.setPasswordCharacter (0);
    // The dialog listens to the field so Return and Escape act as OK and cancel.
    textField.addListener (this);
    addAndMakeVisible (textField);

    okButton.setButtonText (XLabelText::get (79));
    cancelButton.setButtonText (XLabelText::get (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setBounds (0, 0, width, height);
}

XAsyncUserInputDialog::~XAsyncUserInputDialog()
{
    // Stops the field from calling back into a dialog that is being destroyed.
    textField.removeListener (this);
}

void XAsyncUserInputDialog::resized()
{
    layoutInputRows (*this, promptLabel, textField, okButton, cancelButton, rowHeight);
}

void XAsyncUserInputDialog::paint (juce::Graphics& g)
{
    paintInputDialog (*this, g);
}

void XAsyncUserInputDialog::mouseDown (const juce::MouseEvent&)
{
    // A click on the dialog's background removes focus from the text field.
    unfocusAll();
}

void XAsyncUserInputDialog::xreport (int button)
{
    // The report comes first, and userInput already holds the text; only the widget's copy is
    // cleared afterwards.
    XreportDialogButton (*this, button);
    // A masked entry does not stay in the widget once it has been handed over.
    if (textField.getPasswordCharacter() != 0)
        textField.clear();
}

void XAsyncUserInputDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        unfocusAll();
        userInput = textField.getText();
        xreport (0);
    }
    else if (button == &cancelButton)
    {
        unfocusAll();
        // Cancel leaves userInput empty, just like OK on an empty field; only the reported button
        // number tells the two apart.
        userInput = {};
        xreport (1);
    }
}

// Return acts as OK.
void XAsyncUserInputDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    userInput = textField.getText();
    unfocusAll();
    xreport (0);
}

void XAsyncUserInputDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape acts as cancel but leaves focus where it is.
    userInput = {};
    xreport (1);
}

//==============================================================================
XAsyncUserSelectionDialog* XAsyncUserSelectionDialog::C_Singleton = nullptr;

XAsyncUserSelectionDialog* XAsyncUserSelectionDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XAsyncUserSelectionDialog();
    return C_Singleton;
}

void XAsyncUserSelectionDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XAsyncUserSelectionDialog::XAsyncUserSelectionDialog()
    : fontSize ((int) XLookAndFeel::C_fontSizeTitle)
{
    stylePromptLabel (titleLabel, fontSize);
    addAndMakeVisible (titleLabel);
    optionList.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    addAndMakeVisible (optionList);

    okButton.setButtonText (XLabelText::get (79));
    cancelButton.setButtonText (XLabelText::get (80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setBounds (0, 0, width, height);
}

XAsyncUserSelectionDialog::~XAsyncUserSelectionDialog() = default;

// Each non-empty option gets the ID i + 1, and empty ones are left out. selectedIndex counts
// listed items only: for options {"a", "", "c"}, choosing "c" gives 1.
void XAsyncUserSelectionDialog::XsetOptionList (const juce::String& title, const juce::StringArray& options)
{
    titleLabel.setText (title, juce::dontSendNotification);
    optionList.clear (juce::dontSendNotification);
    for (int i = 0; i < options.size(); ++i)
        if (options[i].isNotEmpty())
            optionList.addItem (options[i], i + 1);
    // With no options, -1 marks that nothing can be chosen. Otherwise the first item is
    // preselected without any notification.
    if (options.isEmpty())
    {
        selectedIndex = -1;
        return;
    }
    selectedIndex = 0;
    optionList.setSelectedItemIndex (0, juce::dontSendNotification);
}

void XAsyncUserSelectionDialog::resized()
{
    layoutInputRows (*this, titleLabel, optionList, okButton, cancelButton, rowHeight);
}

void XAsyncUserSelectionDialog::paint (juce::Graphics& g)
{
    paintInputDialog (*this, g);
}

void XAsyncUserSelectionDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // The combo box gives -1 when no item is selected.
        selectedIndex = optionList.getSelectedItemIndex();
        XreportDialogButton (*this, 0);
    }
    else if (button == &cancelButton)
    {
        // Cancel always reports -1, whatever is selected.
        selectedIndex = -1;
        XreportDialogButton (*this, 1);
    }
}
