/*
 * Runs the host-address choice as a process-wide singleton. The dialog owns a scroll window, which
 * owns the screen holding the prompt and the address list, and OK reports the selected item ID.
 * C_networkScreen and C_networkScroll point at those two and are cleared when the dialog is
 * deleted. On each resize the dialog gives the screen the full width and the scroll window's
 * height, and the screen places its 175 px high content at the computed top offset, at most 450 px
 * wide.
 */
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

// Made lazily by XgetInstance and cleared by XdeleteInstance.
XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::C_Singleton = nullptr;
XNetworkInterfaceSelectionScreen* XNetworkInterfaceSelectionDialog::C_networkScreen = nullptr;
XScrollWindow* XNetworkInterfaceSelectionDialog::C_networkScroll = nullptr;

namespace
{
    constexpr int C_contentHeight = 175;
    constexpr int C_contentMaxWidth = 450;
    constexpr int C_buttonAreaHeight = 50;
}

XNetworkInterfaceSelectionScreen::XNetworkInterfaceSelectionScreen()
{
    promptLabel.setJustificationType (juce::Justification::centred);
    promptLabel.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeLarge)));
    promptLabel.setText (XLiteral::get (27), juce::dontSendNotification);
    // Clicks on the prompt pass through to whatever lies behind it.
    promptLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (promptLabel);

    addressBox.setJustificationType (juce::Justification::centred);
    addressBox.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    addAndMakeVisible (addressBox);

    // The starting size, used until the dialog's first resize.
    workAreaWidth = 460;
    workAreaHeight = 250;
    setSize (workAreaWidth, workAreaHeight);
}

void XNetworkInterfaceSelectionScreen::resized()
{
    const int w = getWidth();
    int contentWidth = w;
    int left = 0;
    // Example: w 600 gives contentWidth 450 and left 75, so the address box spans x 125..475.
    if (w > C_contentMaxWidth)
    {
        contentWidth = C_contentMaxWidth;
        left = (w - C_contentMaxWidth) / 2;
    }
    promptLabel.setBounds (left, topOffset + 20, contentWidth, 90);
    addressBox.setBounds (left + 50, topOffset + 130, contentWidth - 100, 25);
}

XNetworkInterfaceSelectionDialog* XNetworkInterfaceSelectionDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XNetworkInterfaceSelectionDialog();
    return C_Singleton;
}

void XNetworkInterfaceSelectionDialog::XdeleteInstance()
{
    // Deleting null does nothing, so a repeated call is harmless.
    delete C_Singleton;
    C_Singleton = nullptr;
}

XNetworkInterfaceSelectionDialog::XNetworkInterfaceSelectionDialog()
{
    C_networkScreen = new XNetworkInterfaceSelectionScreen();

    C_networkScroll = new XScrollWindow();
    C_networkScroll->XsetScrollBarThickness (12);
    C_networkScroll->setScrollBarsShown (true, false, true, true);
    // The true flag makes the scroll window own the screen, so the destructor deletes only the
    // scroll window.
    C_networkScroll->setViewedComponent (C_networkScreen, true);
    addAndMakeVisible (C_networkScroll);

    okButton.setButtonText (XLabelText::get (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);

    setBounds (0, 0, 460, 250);
}

XNetworkInterfaceSelectionDialog::~XNetworkInterfaceSelectionDialog()
{
    // The scroll window owns the screen.
    if (C_networkScroll != nullptr)
    {
        // The scroll window is removed as a child before it is deleted, and the screen it owns
        // goes with it.
        removeChildComponent (C_networkScroll);
        delete C_networkScroll;
    }
    else
    {
        // The screen is deleted directly only when no scroll window exists to own it.
        delete C_networkScreen;
    }
    C_networkScroll = nullptr;
    C_networkScreen = nullptr;
}

void XNetworkInterfaceSelectionDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (C_networkScroll != nullptr)
        C_networkScroll->setSize (w, juce::jmax (0, h - C_buttonAreaHeight));

    if (auto* screen = C_networkScreen)
    {
        screen->workAreaWidth = w;
        const int available = screen->getParentComponent() != nullptr ? screen->getParentHeight()
                                                                       : screen->getParentMonitorArea().getHeight();
        // Example: available 200 gives height 200 and topOffset 12, putting the prompt at 32 and
        // the box at 142. Available 150 keeps the height at 175 with no offset, so the screen
        // overflows its scroll window.
        if (available <= C_contentHeight)
        {
            screen->workAreaHeight = C_contentHeight;
            screen->topOffset = 0;
        }
        else
        {
            screen->workAreaHeight = available;
            screen->topOffset = (available - C_contentHeight) / 2;
        }
        screen->setBounds (0, 0, screen->workAreaWidth, screen->workAreaHeight);
        // The content moves with the top offset even when the size stays.
        screen->resized();
    }

    // OK is 70×30, centred, and 10 px above the bottom.
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XNetworkInterfaceSelectionDialog::buttonClicked (juce::Button*)
{
    auto* window = findParentComponentOfClass<juce::DialogWindow>();
    // Without a screen nothing is reported at all.
    if (C_networkScreen == nullptr)
        return;
    const int selected = C_networkScreen->addressBox.getSelectedId();
    if (window != nullptr)
    {
        // The modal result is the item ID, 0 when nothing is selected.
        window->exitModalState (selected);
        return;
    }
    XnotifyDialogButtonListeners (selected);
}
