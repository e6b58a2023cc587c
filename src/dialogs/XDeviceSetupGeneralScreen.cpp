/*
 * Runs the general settings tab of the device setup dialog. On activation it decides from the
 * device's type, its cached definition flags, its online state and its password validity which
 * sections appear, stacks them vertically, sizes the screen to fit and sets button texts and
 * enabled states. Painting draws the group boxes and captions and reads the identity values from
 * the proxy each time. Renaming has two states: the modify button opens the editor and then
 * applies, while Return applies and Escape or cancel undo. Password, reset and download actions
 * ask through modal prompts, check that the screen and device survived, then send a proxy command.
 */
#include "dialogs/XDeviceSetupGeneralScreen.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XKalimbreDeviceProxy.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XPhysicalDeviceManager.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

// Named, not anonymous: the sources are compiled in batches.
namespace generalscreen
{
    // Clamps the height to 0.1..10000 so a zero or negative size constant never reaches
    // juce::Font.
    static juce::Font plainFont (float height) { return juce::Font (juce::jlimit (0.1f, 10000.0f, height)); }

    // Informational box: label 83 is the title and the literal table entry is the text.
    static void showInfo (int message)
    {
        XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (message));
    }

    // Warning shown as an OK/Cancel notice with labels 79 and 80; the answer is not used, so
    // either button only dismisses it.
    static void showWarning (int message)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341),
                                                          XLiteral::get (message), XLabelText::get (79), XLabelText::get (80));
    }

    // Blocks until the user answers and returns the prompt's OK/Cancel result; callers must expect
    // the screen to have changed meanwhile.
    static bool ask (const juce::String& message, int okLabel, int cancelLabel)
    {
        return XUserPrompt::XgetInstance().XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (85), message,
                                                                XLabelText::get (okLabel), XLabelText::get (cancelLabel));
    }

    // A masked password prompt; false when cancelled.
    static bool askPassword (int message, juce::String& value)
    {
        // Cleared first so a cancelled prompt or a caller's earlier contents never count as an
        // entered password.
        value = {};
        return XUserPrompt::XgetInstance().XaskText (XLabelText::get (223), XLiteral::get (message), value, true);
    }

    // True for an empty string or one made only of spaces and the control characters 9 to 13. For
    // example "\t  " is blank and " a" is not.
    static bool isBlank (const juce::String& text)
    {
        for (auto c : text)
            if (c != ' ' && (c < 9 || c > 13))
                return false;
        return true;
    }

    // A shown section's button is attached and enabled only when the device is online; a hidden
    // one is detached and disabled.
    static void placeSectionButton (bool shown, juce::Component& parent, juce::Button& button, bool online)
    {
        if (shown)
        {
            parent.addAndMakeVisible (button);
            button.setEnabled (online);
        }
        else
        {
            parent.removeChildComponent (&button);
            button.setEnabled (false);
        }
    }
}


// The name editor's listener is not added here; it is added only while a rename is open and
// removed when the rename ends.
XDeviceSetupGeneralScreen::XDeviceSetupGeneralScreen()
{
    nameEditor.setFont (generalscreen::plainFont (XLookAndFeel::C_fontSizeLarge));
    cancelButton.setButtonText (XLabelText::get (80));
    modifyButton.setButtonText (XLabelText::get (220));
    clearPasswordButton.setButtonText (XLabelText::get (222));
    passwordButton.setButtonText (XLabelText::get (223));
    diagnosticButton.setButtonText (XLabelText::get (786));
    diagnosticButton.setTooltip (XTooltips::get (178));
    backupButton.setButtonText (XLabelText::get (822));
    backupButton.setTooltip (XTooltips::get (186));
    resetButton.setButtonText (XLabelText::get (218));
    for (auto* b : { &cancelButton, &modifyButton, &clearPasswordButton, &passwordButton, &diagnosticButton, &backupButton,
                     &resetButton })
        b->addListener (this);
}

// Covers destruction during an open rename, when the screen is still registered on its own editor.
XDeviceSetupGeneralScreen::~XDeviceSetupGeneralScreen()
{
    nameEditor.removeListener (this);
}

// ---- Device questions ----

bool XDeviceSetupGeneralScreen::xisTwoFamilyDevice() const
{
    // The rename, password and reset flows all return early unless the device is a
    // XKalimbrePhysicalDevice.
    return dynamic_cast<XKalimbrePhysicalDevice*> (physicalDevice) != nullptr;
}

bool XDeviceSetupGeneralScreen::xisNewerDSPDevice() const
{
    return dynamic_cast<XOrvaneDSPPhysicalDevice*> (physicalDevice) != nullptr;
}

// The proxy's online status is used when a proxy exists; the physical device's own status is used
// only as a fallback.
bool XDeviceSetupGeneralScreen::xisOnline() const
{
    if (physicalDevice == nullptr)
        return false;
    if (auto* proxy = physicalDevice->XgetDeviceProxy())
        return proxy->XgetProxyOnlineStatus();
    return physicalDevice->XgetOnlineStatus();
}

// Null when there is no device or when its proxy is not a Kalimbre proxy, so callers must check
// before sending commands.
XKalimbreDeviceProxy* XDeviceSetupGeneralScreen::xkalimbreProxy() const
{
    return physicalDevice != nullptr ? dynamic_cast<XKalimbreDeviceProxy*> (physicalDevice->XgetDeviceProxy()) : nullptr;
}

// Empty when there is no device or no proxy; used to reload the editor after a rename is cancelled
// or fails.
juce::String XDeviceSetupGeneralScreen::xdeviceName() const
{
    if (physicalDevice == nullptr || physicalDevice->XgetDeviceProxy() == nullptr)
        return {};
    return physicalDevice->XgetDeviceProxy()->XgetDeviceName();
}

// ---- Activation ----

void XDeviceSetupGeneralScreen::XactivateScreen (XPhysicalDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XDeviceSetupScreen::XactivateScreen (device);
    // A rename left open from the previous activation is dropped here; the editor text is reloaded
    // just below when the name section shows.
    if (editingName)
    {
        editingName = false;
        nameEditor.removeListener (this);
    }

    auto* proxy = xkalimbreProxy();
    const auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;
    const bool attached = physicalDevice != nullptr;
    const bool twoFamily = xisTwoFamilyDevice();
    const bool newerDSP = xisNewerDSPDevice();
    const bool online = xisOnline();
    const bool passwordValid = proxy != nullptr && proxy->XisDevicePasswordValid();
    // newerDSP can be true only for a non-null device, so the dereference here is guarded.
    auto* dspProxy = newerDSP ? dynamic_cast<XOrvaneDSPDeviceProxy*> (physicalDevice->XgetDeviceProxy()) : nullptr;

    // Backup and reset also need a valid password; security and reset also need the matching flag
    // in the device definition cache.
    sectionShown[C_sectionName] = attached;
    sectionShown[C_sectionIdentity] = attached;
    sectionShown[C_sectionSecurity] = twoFamily && definition != nullptr && definition->setPassword;
    sectionShown[C_sectionBackup] = dspProxy != nullptr && dspProxy->XhasProjectBackup() && passwordValid;
    sectionShown[C_sectionDiagnostic] = dspProxy != nullptr && dspProxy->XhasDiagnosticReport();
    sectionShown[C_sectionReset] = twoFamily && definition != nullptr && definition->remoteReset && passwordValid;

    // Sections stack from y = 10. With every section shown the tops are 10, 75, 190, 255, 320 and
    // 385, and the final height is 450. Without a device nothing shows and the height stays 10.
    int y = 10;
    if (sectionShown[C_sectionName])
    {
        sectionTop[C_sectionName] = 10;
        y = 75;
        addAndMakeVisible (nameEditor);
        nameEditor.setText (xdeviceName(), false);
        nameEditor.setEnabled (false);
        nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
        modifyButton.setButtonText (XLabelText::get (220));
        addAndMakeVisible (modifyButton);
        // Renaming needs a two-family device that is online and has a valid password.
        modifyButton.setEnabled (twoFamily && online && passwordValid);
    }
    else
    {
        removeChildComponent (&nameEditor);
        nameEditor.setVisible (false);
        removeChildComponent (&modifyButton);
        modifyButton.setEnabled (false);
    }
    // The cancel button belongs only to an open rename, so activation always starts without it.
    removeChildComponent (&cancelButton);

    if (sectionShown[C_sectionIdentity])
    {
        sectionTop[C_sectionIdentity] = y;
        y += 115;
    }

    if (sectionShown[C_sectionSecurity])
    {
        // Cached for paint and the password flows; it is refreshed only on the next activation.
        hasPassword = proxy != nullptr && proxy->XisDeviceHasPassword();
        passwordButton.setButtonText (XLabelText::get (hasPassword ? 223 : 224));
        passwordButton.setEnabled (online);
        clearPasswordButton.setEnabled (online && hasPassword);
        addAndMakeVisible (clearPasswordButton);
        addAndMakeVisible (passwordButton);
        sectionTop[C_sectionSecurity] = y;
        y += 65;
    }
    else
    {
        removeChildComponent (&clearPasswordButton);
        removeChildComponent (&passwordButton);
    }

    // Backup, diagnostic and reset each take a 65-pixel slot with one centred button.
    const std::pair<Section, juce::Button*> fileSections[] { { C_sectionBackup, &backupButton },
                                                             { C_sectionDiagnostic, &diagnosticButton },
                                                             { C_sectionReset, &resetButton } };
    for (auto& [section, button] : fileSections)
    {
        if (sectionShown[section])
        {
            sectionTop[section] = y;
            y += 65;
        }
        generalscreen::placeSectionButton (sectionShown[section], *this, *button, online);
    }

    // Keeps the width and sets the height to the stacked total. resized is called explicitly
    // because section tops can move even when the size is unchanged.
    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
}

void XDeviceSetupGeneralScreen::XdeActivateScreen()
{
    // Closes an open rename first, so the listener is removed and the editor shows the device's
    // name again.
    xcancelNameChange();
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupGeneralScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Identity values and the password status are read in paint, so a repaint is enough to refresh
    // them.
    repaint();
}

// ---- Layout and painting ----

void XDeviceSetupGeneralScreen::resized()
{
    // Hidden sections keep stale or zero tops, which is harmless because their components are
    // detached.
    const int w = getWidth();
    auto top = [this] (Section s) { return sectionTop[s]; };
    // The editor ends at w - 175, leaving room for modify at w - 170 and cancel at w - 120.
    nameEditor.setBounds (195, top (C_sectionName) + 20, w - 370, 20);
    modifyButton.setBounds (w - 170, top (C_sectionName) + 20, 50, 25);
    cancelButton.setBounds (w - 120, top (C_sectionName) + 20, 50, 25);
    clearPasswordButton.setBounds (w - 250, top (C_sectionSecurity) + 20, 90, 25);
    passwordButton.setBounds (w - 160, top (C_sectionSecurity) + 20, 90, 25);
    backupButton.setBounds ((w - 200) / 2, top (C_sectionBackup) + 20, 200, 25);
    diagnosticButton.setBounds ((w - 200) / 2, top (C_sectionDiagnostic) + 20, 200, 25);
    resetButton.setBounds ((w - 150) / 2, top (C_sectionReset) + 20, 150, 25);
}

void XDeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    // Label ids in Section order; the count must stay equal to C_numSections.
    static const int titles[C_numSections] { 131, 196, 217, 820, 821, 198 };
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The identity box is 105 pixels tall to hold three rows; every other box is 55.
    for (int s = 0; s < C_numSections; ++s)
        if (sectionShown[s])
            g.drawRoundedRectangle (juce::Rectangle<float> (50.0f, (float) sectionTop[s], (float) (w - 100),
                                                            s == C_sectionIdentity ? 105.0f : 55.0f), 5.0f, 1.0f);

    g.setFont (generalscreen::plainFont (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    for (int s = 0; s < C_numSections; ++s)
        if (sectionShown[s])
            g.drawText (XLabelText::get (titles[s]), 55, sectionTop[s] + 2, 400, 15, juce::Justification::centredLeft, true);

    g.setFont (generalscreen::plainFont (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    // Draws a row caption at x 75, offset d pixels below the section top.
    auto caption = [&g] (int row, int top, int d)
    {
        g.drawText (XLabelText::get (row), 75, top + d, 120, 20, juce::Justification::centredLeft, true);
    };
    if (sectionShown[C_sectionName])
        caption (188, sectionTop[C_sectionName], 20);
    if (sectionShown[C_sectionIdentity])
    {
        caption (21, sectionTop[C_sectionIdentity], 20);
        caption (23, sectionTop[C_sectionIdentity], 45);
        caption (192, sectionTop[C_sectionIdentity], 70);
    }

    // Captions are drawn even without a device, but values need one.
    if (physicalDevice == nullptr)
        return;
    auto* proxy = physicalDevice->XgetDeviceProxy();
    if (sectionShown[C_sectionIdentity])
    {
        juce::String mac, model;
        if (proxy != nullptr)
        {
            // The MAC text is produced only when the proxy returns an address.
            if (auto address = proxy->XgetDeviceMacAddress())
                mac = XUtility::XconvertMacAddressToString (address->data());
            model = proxy->XgetDeviceModelName();
        }
        const int top = sectionTop[C_sectionIdentity];
        // The rows land at offsets 20, 45 and 70, matching the captions 21, 23 and 192.
        const juce::String values[] { mac, model, physicalDevice->XgetDeviceFullVersionString() };
        for (int i = 0; i < 3; ++i)
            g.drawText (values[i], 195, top + 20 + 25 * i, w - 265, 20, juce::Justification::centredLeft, true);
    }
    // Literal 39 is shown when the device has a password, otherwise literal 38.
    if (sectionShown[C_sectionSecurity])
        g.drawText (XLiteral::get (hasPassword ? 39 : 38), 75, sectionTop[C_sectionSecurity] + 20, w - 325, 20,
                    juce::Justification::centredLeft, true);
}

// ---- Renaming ----

void XDeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Any failed apply, whether unchanged, blank, taken, declined or refused, falls back to
    // cancelling, which restores the device's name.
    if (! xapplyNameChange())
        xcancelNameChange();
}

void XDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xcancelNameChange();
}

void XDeviceSetupGeneralScreen::xcancelNameChange()
{
    editingName = false;
    nameEditor.removeListener (this);
    nameEditor.setEnabled (false);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    nameEditor.setText (xdeviceName(), false);
    modifyButton.setButtonText (XLabelText::get (220));
    removeChildComponent (&cancelButton);
}

bool XDeviceSetupGeneralScreen::xapplyNameChange()
{
    // Editing ends before any box appears, so the editor stops reporting keys while the modal
    // prompts run.
    editingName = false;
    nameEditor.removeListener (this);
    if (physicalDevice == nullptr || ! xisTwoFamilyDevice())
        return false;

    const auto oldName = xdeviceName();
    const auto newName = nameEditor.getText();
    // An unchanged name only warns; the caller's cancel then closes the edit.
    if (newName == oldName)
    {
        generalscreen::showWarning (101);
        return false;
    }
    if (generalscreen::isBlank (newName))
    {
        generalscreen::showWarning (51);
        nameEditor.setText (oldName, false);
        return false;
    }
    // The device manager rejects names it does not consider available.
    if (! XPhysicalDeviceManager::XgetInstance()->XcheckAvailableDeviceName (newName))
    {
        generalscreen::showWarning (52);
        nameEditor.setText (oldName, false);
        return false;
    }

    // The box runs a modal loop: the screen or its device may be gone when it returns.
    juce::Component::SafePointer<XDeviceSetupGeneralScreen> self (this);
    // The device is remembered so a switch to another device during the box is detected below.
    auto* device = physicalDevice;
    // The question is literal 103, the quoted new name, then literal 36, with labels 81 and 82 on
    // the buttons.
    const bool yes = generalscreen::ask (XLiteral::get (103) + "\"" + newName + "\"" + XLiteral::get (36), 81, 82);
    if (self == nullptr)
        return false;

    bool result = false;
    if (yes)
    {
        // The command is sent only if the screen still shows the same device it asked about.
        auto* proxy = physicalDevice == device ? xkalimbreProxy() : nullptr;
        if (proxy != nullptr && proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_SET_NAME, juce::var (newName)))
        {
            generalscreen::showInfo (49);
            result = true;
        }
        else
        {
            generalscreen::showInfo (50);
            nameEditor.setText (oldName, false);
        }
    }
    // Every path past the box closes the editor the same way, including a decline, which leaves
    // the typed text in place.
    nameEditor.setEnabled (false);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    modifyButton.setButtonText (XLabelText::get (220));
    removeChildComponent (&cancelButton);
    return result;
}

// ---- Buttons ----

void XDeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    if (button == &modifyButton)
    {
        // The first click opens the editor and relabels the button with 225; a second click
        // applies the change.
        if (! editingName)
        {
            editingName = true;
            modifyButton.setButtonText (XLabelText::get (225));
            nameEditor.setEnabled (true);
            nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldEnabledColour);
            nameEditor.grabKeyboardFocus();
            nameEditor.addListener (this);
            addAndMakeVisible (cancelButton);
        }
        else if (! xapplyNameChange())
        {
            xcancelNameChange();
        }
    }
    else if (button == &cancelButton)
    {
        xcancelNameChange();
    }
    else if (button == &clearPasswordButton)
    {
        xclearPassword();
    }
    else if (button == &passwordButton)
    {
        xchangePassword();
    }
    else if (button == &resetButton)
    {
        xremoteReset();
    }
    else if (button == &diagnosticButton)
    {
        // The diagnostic report accepts any file name; the project backup below is filtered to
        // *.pjxml.
        xdownloadFile (354, 787, "*", XPROXY_CMD_READ_DIAGNOSTIC_FILE);
    }
    else if (button == &backupButton)
    {
        xdownloadFile (385, 823, "*.pjxml", XPROXY_CMD_READ_PROJECT_BACKUP);
    }
}

bool XDeviceSetupGeneralScreen::xcheckCurrentPassword()
{
    juce::String entered;
    // A cancelled prompt returns false without a warning.
    if (! generalscreen::askPassword (40, entered))
        return false;
    auto* proxy = xkalimbreProxy();
    const auto stored = proxy != nullptr ? proxy->XgetDevicePassword() : juce::String();
    // Only the entry is uppercased. This matches because xchangePassword uppercases a new password
    // before sending it.
    if (entered.toUpperCase() != stored)
    {
        generalscreen::showWarning (47);
        return false;
    }
    return true;
}

void XDeviceSetupGeneralScreen::xclearPassword()
{
    if (! xisTwoFamilyDevice())
        return;
    // The current password is demanded only when the cached hasPassword says one exists.
    if (hasPassword && ! xcheckCurrentPassword())
        return;
    // The device is rechecked because the confirmation box is modal.
    if (! generalscreen::ask (XLiteral::get (48), 81, 82) || physicalDevice == nullptr)
        return;
    // An empty password clears the device's password; message 45 reports success.
    xsendPassword ({}, 45);
}

void XDeviceSetupGeneralScreen::xchangePassword()
{
    if (! xisTwoFamilyDevice())
        return;
    if (hasPassword && ! xcheckCurrentPassword())
        return;
    juce::String first, second;
    // The second prompt appears only if the first was not cancelled.
    if (! generalscreen::askPassword (41, first) || ! generalscreen::askPassword (42, second))
        return;
    // The comparison ignores case, and the uppercased form is what gets sent.
    first = first.toUpperCase();
    if (first != second.toUpperCase())
    {
        generalscreen::showInfo (46);
        return;
    }
    xsendPassword (first, 43);
}

void XDeviceSetupGeneralScreen::xsendPassword (const juce::String& password, int successMessage)
{
    auto* device = dynamic_cast<XKalimbrePhysicalDevice*> (physicalDevice);
    auto* proxy = xkalimbreProxy();
    // Login is attempted only after the proxy accepts the new password; any failing step shows
    // message 44.
    const bool done = device != nullptr && proxy != nullptr
                      && proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_SET_PASSWORD, juce::var (password))
                      && device->XloginToDevice (password, true);
    generalscreen::showInfo (done ? successMessage : 44);
}

void XDeviceSetupGeneralScreen::xremoteReset()
{
    if (! xisTwoFamilyDevice())
        return;
    // The reset question names the device; no box reports the outcome of the command.
    if (! generalscreen::ask (XLiteral::get (31) + xdeviceName() + XLiteral::get (36), 79, 80))
        return;
    if (auto* proxy = xkalimbreProxy())
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_REMOTE_RESET);
}

void XDeviceSetupGeneralScreen::xdownloadFile (int questionMessage, int chooserTitle, const juce::String& pattern, int command)
{
    // Downloads are offered only for newer DSP devices.
    if (! xisNewerDSPDevice())
        return;
    if (! generalscreen::ask (XLiteral::get (questionMessage), 79, 80))
        return;
    juce::Component::SafePointer<XDeviceSetupGeneralScreen> self (this);
    auto* device = physicalDevice;
    // The chooser answers through a callback, so the screen and device are captured for the checks
    // inside it.
    XUserPrompt::XgetInstance().XchooseFileToSave (
        XLabelText::get (chooserTitle), juce::File::getSpecialLocation (juce::File::userHomeDirectory), pattern,
        [self, device, command] (const juce::File& file)
        {
            // The chooser may answer after the screen moved to another device or went away.
            if (self == nullptr || self->physicalDevice != device || device == nullptr || file.getFullPathName().isEmpty())
                return;
            // The chosen path is the command's argument, and the int command is cast back to
            // XProxyCommandType.
            if (auto* proxy = dynamic_cast<XOrvaneDSPDeviceProxy*> (device->XgetDeviceProxy()))
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, (XProxyCommandType) command, juce::var (file.getFullPathName()));
        });
}
