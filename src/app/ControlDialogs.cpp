/*
 * Shows the runtime's dialogs inside Control's own area, drives the menu bar and routes every
 * dialog button press to what follows it. xshowDialog takes the shown page and status label away,
 * disables the menu buttons and registers Control as the dialog's button listener. xcloseDialog
 * undoes the listener and removes the component, and xrestoreScreen puts the current page, or the
 * status label, back and re-enables the buttons. Each press enters through
 * XdialogButtonPressedHandler, which acts on the result first and only then takes an auto-lock
 * that fell due while a dialog was open; currentDialog is the one-dialog-at-a-time guard that the
 * menu actions check.
 */
#include "app/Control.h"
#include "app/XControlConfigDialog.h"
#include "app/XControlExitDialog.h"
#include "app/XControlNetworkConfigDialog.h"
#include "app/XControlScreenSelectDialog.h"
#include "dialogs/XNetworkInterfaceSelectionDialog.h"
#include "foundation/XLogger.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "devices/XOrvaneControlDevice.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/widgets/XGenericDialogs.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"
#include "BinaryData.h"

// Control's menu bar, the runtime's dialogs in its own area and what their buttons lead to.

namespace controldialogs
{
    // Label rows.
    constexpr int C_okRow = 79, C_cancelRow = 80, C_pleaseSelectRow = 85;
    // Message rows.
    constexpr int C_shuttingDownMessage = 21, C_noInterfaceMessage = 26, C_wrongPagePasswordMessage = 29,
                  C_portErrorsMessage = 116, C_portErrorsAdviceMessage = 117;
}

void Control::xshowPortWarning (const juce::Array<int>& failedPorts)
{
    using namespace controldialogs;
    // The warning text is the error message, then each failed port on its own indented line, then
    // the advice; ports 80 and 8080 give the message, "    80\n    8080\n" and the advice.
    juce::String message = XLiteral::get (C_portErrorsMessage);
    for (int port : failedPorts)
        message << "    " << port << "\n";
    message << XLiteral::get (C_portErrorsAdviceMessage);
    warnings.XshowWarning (C_portErrorsMessage, message, "xstartServicesEvent");
}

void Control::xprepareAboutScreen()
{
    // aboutPrepared is set before the screen's null check, so a missing screen is not looked for
    // again on later calls.
    if (aboutPrepared)
        return;
    aboutPrepared = true;
    auto* about = XAboutDialog::XgetInstance();
    auto* screen = XAboutDialog::C_aboutScreen;
    if (screen == nullptr)
        return;

    // The edition is clamped into the tables' range, so an out-of-range C_CurrentOEM picks the
    // first or last edition instead of indexing past C_oemImageName and C_oemLiteral; with 3
    // editions, a value of 5 gives index 2.
    const int edition = juce::jlimit (0, XOem::C_numEditions - 1, (int) XOem::C_CurrentOEM);
    const juce::String imageName = XOem::C_oemImageName[edition];
    // The image and its size are cleared first, so an edition with no image name, or with no
    // embedded resource of that name, leaves an empty 0 by 0 image.
    screen->image = {};
    screen->imageWidth = screen->imageHeight = 0;
    if (imageName.isNotEmpty())
    {
        int size = 0;
        if (const char* data = BinaryData::getNamedResource (imageName.toRawUTF8(), size))
        {
            screen->image = juce::ImageCache::getFromMemory (data, size);
            screen->imageWidth = screen->image.getWidth();
            screen->imageHeight = screen->image.getHeight();
        }
    }
    // The title is the edition's row-0 literal followed by the software version; the info text is
    // its row-1 literal.
    screen->titleLabel.setText (XOem::C_oemLiteral[0][edition] + " " + XSystemSetting::C_Singleton.softwareVersion,
                                juce::dontSendNotification);
    screen->infoLabel.setText (XOem::C_oemLiteral[1][edition], juce::dontSendNotification);
    // The about dialog is laid out again so that it takes the new image size into account.
    about->resized();
}

void Control::xshowDialog (XBaseDialog* dialog, juce::Component* component, XDialogKind kind, bool lessMenuBar)
{
    // A null dialog or component does nothing, so callers can pass singletons without checking
    // them.
    if (dialog == nullptr || component == nullptr)
        return;
    xhideShownPage();
    removeChildComponent (&statusLabel);
    xenableMenuButtons (false);
    dialog->XsetDialogType (kind);
    dialog->XaddDialogButtonListener (this);
    // The dialog starts at the top; lessMenuBar leaves a menuBarHeight strip uncovered at the
    // bottom, so an 800-high area with menuBarHeight 50 gives a 750-high dialog.
    component->setBounds (0, 0, getWidth(), getHeight() - (lessMenuBar ? menuBarHeight : 0));
    currentDialog = component;
    currentDialogObject = dialog;
    addAndMakeVisible (component);
}

// Only undoes the listener and clears the current dialog, which lets menu actions open dialogs
// again; the page and the menu buttons come back only when the caller follows with xrestoreScreen.
void Control::xcloseDialog (XBaseDialog* dialog, juce::Component* component)
{
    if (dialog != nullptr)
        dialog->XremoveDialogButtonListener (this);
    currentDialog = nullptr;
    currentDialogObject = nullptr;
    if (component != nullptr)
        removeChildComponent (component);
}

void Control::xhideShownPage()
{
    // The page stays current and only its display leaves the component, so xrestoreControlScreens
    // can put it back; the display is told with false before it goes and with true when it
    // returns.
    if (currentPage >= 0 && currentPage < pages.size())
    {
        auto* display = pages[currentPage]->display.get();
        display->XcheckControlDisplayOrvaneSubscriptionState (false, true);
        removeChildComponent (display);
    }
}

void Control::xrestoreScreen()
{
    xrestoreControlScreens();
    xenableMenuButtons (true);
}

void Control::xrestoreControlScreens()
{
    // The menu bar is brought in front of the re-added display and its auto-hide timer is
    // restarted at 10000. Without a valid current page, the status label is shown in the page's
    // place.
    if (currentPage >= 0 && currentPage < pages.size())
    {
        auto* display = pages[currentPage]->display.get();
        if (display->getParentComponent() != this)
            addAndMakeVisible (display);
        if (XisMenuBarShown())
        {
            menuBar->toFront (false);
            menuBar->autoHide = true;
            menuBar->startTimer (10000);
        }
        display->XcheckControlDisplayOrvaneSubscriptionState (true, true);
    }
    else if (statusLabel.getParentComponent() != this)
    {
        addAndMakeVisible (statusLabel);
    }
}

void Control::xenableMenuButtons (bool enable)
{
    if (menuBar != nullptr)
        menuBar->XenableAllButtons (enable);
}

// Showing the bar arms its auto-hide, and hiding turns auto-hide off and stops the timer before
// the bar is removed.
void Control::xshowMenuBar()
{
    if (menuBar == nullptr || XisMenuBarShown())
        return;
    addAndMakeVisible (*menuBar);
    menuBar->autoHide = true;
    menuBar->startTimer (10000);
}

void Control::xhideMenuBar()
{
    if (! XisMenuBarShown())
        return;
    menuBar->autoHide = false;
    menuBar->stopTimer();
    removeChildComponent (menuBar.get());
}

void Control::XmenuButtonActionHandler (VelmarControlMenuButtonID id)
{
    switch (id)
    {
        case XMENU_EXIT:
            // While another dialog is up, each dialog-opening action is ignored. Exit and about
            // cover the full height and take the menu bar away.
            if (currentDialog == nullptr)
            {
                auto* exitDialog = XControlExitDialog::XgetInstance();
                xshowDialog (exitDialog, exitDialog, XDIALOG_EXIT, false);
                xhideMenuBar();
            }
            break;

        case XMENU_CONFIG:
        case XMENU_NETWORK_CONFIG:
        {
            if (currentDialog != nullptr)
                break;
            // With a device password set, a prompt of the matching password kind opens and its
            // result carries on in xhandleDialogResult. Without one, the screen is cleared as
            // xshowDialog would do, and the password result is fed in directly with button 0,
            // which goes straight on to the dialog.
            const auto kind = id == XMENU_CONFIG ? XDIALOG_CONFIG_PASSWORD : XDIALOG_NETWORK_CONFIG_PASSWORD;
            const juce::String devicePassword = controlDevice != nullptr ? controlDevice->password : juce::String();
            if (devicePassword.isNotEmpty())
            {
                xpromptForPassword (kind, "Please enter password to enter device config");
                break;
            }
            xhideShownPage();
            removeChildComponent (&statusLabel);
            xenableMenuButtons (false);
            XdialogButtonPressedHandler (kind, 0);
            break;
        }

        case XMENU_ABOUT:
            if (currentDialog == nullptr)
            {
                auto* about = XAboutDialog::XgetInstance();
                xshowDialog (about, about, XDIALOG_ABOUT, false);
                xhideMenuBar();
            }
            break;

        case XMENU_SCREENS:
            // The page choice opens only when at least one page exists.
            if (! pages.isEmpty() && currentDialog == nullptr)
            {
                xshowPageChoice (false);
                xhideMenuBar();
            }
            break;

        // Lock and hide act even while a dialog is open.
        case XMENU_LOCK:
            xlockPage();
            break;

        case XMENU_HIDE:
            xhideMenuBar();
            break;

        default:
            XLogger::Xlog (XLOG_ERROR, "MainControl->XmenuButtonActionHandler: Invalid Button ID");
            break;
    }
}

void Control::xpromptForPassword (XDialogKind kind, const juce::String& prompt)
{
    // The shared input dialog is emptied and its field masked with a bullet (U+2022) before it
    // shows; the kind tells xhandleDialogResult what the typed text is for.
    auto* input = XAsyncUserInputDialog::XgetInstance();
    input->userInput = {};
    input->promptLabel.setText (prompt, juce::dontSendNotification);
    input->textField.setText ({}, true);
    input->textField.setPasswordCharacter ((juce::juce_wchar) 0x2022);
    xshowDialog (input, input, kind, false);
    // Keys typed as soon as the prompt shows go into its field.
    if (input->textField.isShowing())
        input->textField.grabKeyboardFocus();
}

void Control::xprepareConfigDialog()
{
    // The settings dialog is filled from the current settings and the host's filtered IP list
    // before it shows.
    auto* dialog = XControlConfigDialog::XgetInstance();
    juce::StringArray ipList;
    XUtility::XgetSystemFilteredIPAddressList (ipList);
    dialog->XfillFromSettings (ipList);
    xenableMenuButtons (false);
    xshowDialog (dialog, dialog, XDIALOG_CONFIG, false);
    xhideMenuBar();
}

void Control::xprepareNetworkConfigDialog()
{
    auto* dialog = XControlNetworkConfigDialog::XgetInstance();
    // The network screen reloads its data each time the dialog opens, when the screen exists.
    if (auto* screen = XControlNetworkConfigDialog::C_networkConfigScreen)
        screen->XloadDialogData();
    xenableMenuButtons (false);
    xshowDialog (dialog, dialog, XDIALOG_NETWORK_CONFIG, false);
    xhideMenuBar();
}

void Control::XdialogButtonPressedHandler (int dialogType, int button)
{
    // Result first, then the due lock. If the result opened another dialog, as the password prompt
    // does before the settings, xlockWhenDue sees that dialog and waits for it to close.
    xhandleDialogResult ((XDialogKind) dialogType, button);
    xlockWhenDue();
}

void Control::xlockWhenDue()
{
    // lockDuePage is cleared before it is acted on, so a due lock is taken at most once. The
    // bounds check skips a page number that no longer exists.
    if (lockDuePage < 0 || currentDialog != nullptr)
        return;
    const int page = lockDuePage;
    lockDuePage = -1;
    if (page == currentPage)
        XmenuButtonActionHandler (XMENU_LOCK);
    else if (page < pages.size())
        pages[page]->enteredPassword = {};   // left meanwhile: its time is up all the same
}

void Control::xhandleDialogResult (XDialogKind kind, int button)
{
    using namespace controldialogs;
    switch (kind)
    {
        case XDIALOG_CONFIG:
            xcloseDialog (XControlConfigDialog::C_Singleton, XControlConfigDialog::C_Singleton);
            xrestoreScreen();
            break;

        case XDIALOG_NETWORK_CONFIG:
        {
            auto* dialog = XControlNetworkConfigDialog::C_Singleton;
            xcloseDialog (dialog, dialog);
            xrestoreScreen();
            auto* screen = XControlNetworkConfigDialog::C_networkConfigScreen;
            // Only a network dialog that wrote its configuration asks for a reload; the timer
            // takes the request later.
            if (screen != nullptr && screen->configWritten)
                XrequestReload();
            break;
        }

        case XDIALOG_PAGE_CHOICE:
        {
            xcloseDialog (XControlScreenSelectDialog::C_Singleton, XControlScreenSelectDialog::C_Singleton);
            xrestoreScreen();
            // Page-choice buttons are 1-based: button 3 goes to page 2 unless that page is already
            // shown. A button of 0 or less with no page shown goes back to waiting for a page
            // login.
            if (button > 0 && button - 1 != currentPage)
                XmenuPageChangeHandler (button - 1);
            else if (button <= 0 && currentPage < 0)
                xwaitForAnyPageLogin();
            break;
        }

        case XDIALOG_ABOUT:
            xcloseDialog (XAboutDialog::C_Singleton, XAboutDialog::C_Singleton);
            xrestoreScreen();
            break;

        case XDIALOG_INTERFACE_CHOICE:
        {
            auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
            xcloseDialog (dialog, dialog);
            xrestoreScreen();
            juce::StringArray ipList, macList;
            XUtility::XgetSystemFilteredIPAddressList (ipList);
            XUtility::XgetSystemFilteredMacAddressList (macList);
            // Buttons index the filtered IP list from 1, and any other value counts as no choice:
            // a notice shows, quit is latched and the application is asked to quit.
            if (button <= 0 || button > ipList.size())
            {
                XLogger::Xlog (XLOG_ERROR, "MainControl->XdialogButtonPressedHandler: User did not select IP address. Abort!");
                XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_QUESTION, XLabelText::get (C_pleaseSelectRow),
                                                                 XLiteral::get (C_noInterfaceMessage), XLabelText::get (C_okRow),
                                                                 XLabelText::get (C_cancelRow));
                quitRequested = true;
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
                break;
            }
            const juce::String ip = ipList[button - 1];
            // The MAC is the last used one when the host still has it, compared ignoring case.
            // Otherwise it is the MAC at the chosen position, or the first one when there are
            // fewer MACs than that; button 2 with three MACs gives macList[1], and with one MAC
            // gives macList[0]. With no MACs, C_noMacAddress stays.
            juce::String mac = C_noMacAddress;
            if (! macList.isEmpty())
            {
                const auto& lastMac = XSystemSetting::C_Singleton.lastUsedMAC;
                int match = -1;
                for (int i = 0; i < macList.size() && match < 0; ++i)
                    if (macList[i].equalsIgnoreCase (lastMac))
                        match = i;
                if (match >= 0)
                    mac = lastMac;
                else
                    mac = macList.size() >= button ? macList[button - 1] : macList[0];
            }
            xinstallSystemDevice (mac, ip, ipList);
            // The services start one second after the identity is installed, as a timer event.
            xschedule (XEVENT_START_SERVICES, 1000);
            break;
        }

        case XDIALOG_PAGE_PASSWORD:
        {
            auto* input = XAsyncUserInputDialog::XgetInstance();
            xcloseDialog (input, input);
            xrestoreScreen();
            // Button 1 cancels, and without a shown page the login wait starts again. Button 0
            // checks the typed text against the target page's password and stores a match in
            // enteredPassword before switching to that page. A wrong password gives a warning
            // while a page is shown; otherwise it goes back to the login wait. Any other button
            // only restores the screen.
            if (button == 1)
            {
                if (currentPage < 0)
                    xwaitForAnyPageLogin();
            }
            else if (button == 0)
            {
                const int target = loginTargetPage;
                // The typed text does not stay in the prompt once it has been checked.
                const juce::String typed = input->userInput;
                input->userInput = {};
                if (target >= 0 && target < pages.size() && typed == pages[target]->password)
                {
                    pages[target]->enteredPassword = typed;
                    xchangePage (target);
                }
                else if (currentPage >= 0)
                {
                    warnings.XshowWarning (C_wrongPagePasswordMessage, XLiteral::get (C_wrongPagePasswordMessage),
                                           "XdialogButtonPressedHandler");
                }
                else
                {
                    xwaitForAnyPageLogin();
                }
            }
            break;
        }

        case XDIALOG_CONFIG_PASSWORD:
        case XDIALOG_NETWORK_CONFIG_PASSWORD:
        {
            auto* input = XAsyncUserInputDialog::XgetInstance();
            // The prompt is closed only when it is the current dialog, because the no-password
            // path in XmenuButtonActionHandler calls here without showing it; the typed text is
            // read and cleared either way.
            if (currentDialog == input)
                xcloseDialog (input, input);
            const juce::String storedPassword = controlDevice != nullptr ? controlDevice->password : juce::String();
            const juce::String typed = input->userInput;
            input->userInput = {};
            // A nonzero button, or text that differs from a non-empty device password, returns to
            // the screen; with no device password, any text passes.
            if (button != 0 || (storedPassword.isNotEmpty() && typed != storedPassword))
            {
                xrestoreScreen();
                break;
            }
            if (kind == XDIALOG_CONFIG_PASSWORD)
                xprepareConfigDialog();
            else
                xprepareNetworkConfigDialog();
            break;
        }

        case XDIALOG_EXIT:
        {
            xcloseDialog (XControlExitDialog::C_Singleton, XControlExitDialog::C_Singleton);
            // Any button but 0 keeps the runtime going; 0 shows the shutting-down notice before
            // quit is latched.
            if (button != 0)
            {
                xrestoreScreen();
                break;
            }
            XcheckAndPrepareToExitApplication();
            // The confirmed exit is latched: taken now when the timer is free, otherwise
            // right after the event that is due.
            quitRequested = true;
            xtryExchangeEvent ({ XEVENT_NONE, XEVENT_IDENTIFY_BLINK, XEVENT_PERIODIC }, XEVENT_QUIT, 50);
            break;
        }

        default:
            break;
    }
}

void Control::XcheckAndPrepareToExitApplication()
{
    // Covers the whole area with a translucent black label (alpha 0x99) holding the shutting-down
    // message in white, and puts it in front of any dialog or the menu bar; it is sized once, to
    // the current size.
    exitNoticeLabel.setColour (juce::Label::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    exitNoticeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    exitNoticeLabel.setFont (25.0f);
    exitNoticeLabel.setText (XLiteral::get (controldialogs::C_shuttingDownMessage), juce::dontSendNotification);
    exitNoticeLabel.setJustificationType (juce::Justification::centred);
    exitNoticeLabel.setBounds (0, 0, getWidth(), getHeight());
    addAndMakeVisible (exitNoticeLabel);
    exitNoticeLabel.toFront (false);
}
