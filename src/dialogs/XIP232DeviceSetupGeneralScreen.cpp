/*
 * Shows and edits the name of an RS232-over-IP bridge and paints its MAC address, model and
 * firmware version. XactivateScreen stores the device, lays out a name group above an identity
 * group and fills the editor from the device proxy, while paint reads the proxy again on every
 * repaint. The Modify button toggles an edit session: the first click unlocks the editor and
 * starts listening for Return and Escape, and the second click (or Return) runs the name checks.
 * Cancel or Escape restores the proxy's name. Every path out of editing clears the editing flag
 * and drops the key listener, so the two stay in step.
 */
#include "dialogs/XIP232DeviceSetupGeneralScreen.h"
#include "dialogs/XIP232DeviceSetupSupport.h"
#include "live/XKalimbrePhysicalDevices.h"
#include "live/XPhysicalDeviceManager.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace bridgeGeneral
{
    // Text-table indices for captions, buttons and warning messages; they are only ever passed to
    // XLabelText or XLiteral.
    constexpr int C_modifyLabel = 220, C_applyLabel = 225, C_cancelLabel = 80;
    constexpr int C_nameGroupLabel = 131, C_nameCaptionLabel = 188, C_identityGroupLabel = 196;
    constexpr int C_macLabel = 21, C_modelLabel = 23, C_firmwareLabel = 192;
    constexpr int C_questionTitleLabel = 85, C_yesLabel = 81, C_noLabel = 82;
    constexpr int C_sameNameMessage = 101, C_blankNameMessage = 51, C_takenNameMessage = 52;
    constexpr int C_renamePrefixMessage = 103, C_proceedMessage = 36;

    // True when every character is a space or an ASCII control from 9 to 13 (tab through carriage
    // return). An empty string also counts as blank, so both "" and " \t" are rejected as names.
    static bool xisBlank (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p != ' ' && (*p < 9 || *p > 13))
                return false;
        return true;
    }
}

using Support = XIP232DeviceSetupSupport;

XIP232DeviceSetupGeneralScreen::XIP232DeviceSetupGeneralScreen()
{
    // The font size is clamped to 0.1–10000 before the font is built, the same clamp each screen
    // of this dialog uses.
    nameEditor.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, XLookAndFeel::C_fontSizeLarge)));
    cancelButton.setButtonText (XLabelText::get (bridgeGeneral::C_cancelLabel));
    cancelButton.addListener (this);
    modifyButton.setButtonText (XLabelText::get (bridgeGeneral::C_modifyLabel));
    modifyButton.addListener (this);
}

XIP232DeviceSetupGeneralScreen::~XIP232DeviceSetupGeneralScreen()
{
    // Stops the editor from calling back into a screen being destroyed; this does nothing when the
    // screen was not listening.
    xlistenToEditorKeys (false);
}

void XIP232DeviceSetupGeneralScreen::xlistenToEditorKeys (bool listen)
{
    // The flag keeps add and remove balanced: asking twice for the same state does nothing, so the
    // editor never holds this listener twice.
    if (listen == listeningToKeys)
        return;
    listeningToKeys = listen;
    if (listen)
        nameEditor.addListener (this);
    else
        nameEditor.removeListener (this);
}

juce::String XIP232DeviceSetupGeneralScreen::xcurrentName() const
{
    // Empty when there is no device or the device has no proxy; both activation and the cancel
    // path refill the editor from this.
    auto* proxy = physicalDevice != nullptr ? physicalDevice->XgetDeviceProxy() : nullptr;
    return proxy != nullptr ? proxy->XgetDeviceName() : juce::String();
}

void XIP232DeviceSetupGeneralScreen::XactivateScreen (XPhysicalDevice* device)
{
    // This screen reads the bridge at activation and does not follow it.
    physicalDevice = device;
    // Both groups are painted only when there is a device; without one, only the background is
    // drawn.
    nameGroupShown = identityGroupShown = device != nullptr;
    editing = false;
    xlistenToEditorKeys (false);
    // Activation always starts outside editing with the Modify caption, whatever session was left
    // open before.
    modifyButton.setButtonText (XLabelText::get (bridgeGeneral::C_modifyLabel));

    if (device != nullptr)
    {
        // The name group sits at y=10 and is 55 high, and the identity group sits at 75 (10 + 55 +
        // 10) and is 105 high, so the screen is 75 + 105 + 10 = 190 tall.
        nameTop = 10;
        addAndMakeVisible (nameEditor);
        nameEditor.setText (xcurrentName(), true);
        Support::XsetEditorState (nameEditor, false);
        addAndMakeVisible (modifyButton);
        // Renaming can start only while the bridge is online; the enabled state is set only here,
        // at activation.
        modifyButton.setEnabled (Support::XisOnline (device));
        Support::XshowOnScreen (*this, cancelButton, false);
        identityTop = 75;
        setBounds (0, 0, getWidth(), 190);
    }
    else
    {
        // Without a device all name controls are hidden and the height becomes 125 (10 + 105 +
        // 10).
        Support::XshowOnScreen (*this, nameEditor, false);
        modifyButton.setEnabled (false);
        Support::XshowOnScreen (*this, modifyButton, false);
        Support::XshowOnScreen (*this, cancelButton, false);
        identityTop = 10;
        setBounds (0, 0, getWidth(), 125);
    }
    // resized lays out only when the name group is shown, so hidden controls keep their old
    // bounds.
    resized();
    repaint();
}

void XIP232DeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    // Modify doubles as Apply: outside editing it opens the session, and inside editing it
    // applies, with any rejected or refused name falling back to the cancel path.
    if (button == &modifyButton)
    {
        if (! editing)
        {
            editing = true;
            modifyButton.setButtonText (XLabelText::get (bridgeGeneral::C_applyLabel));
            Support::XsetEditorState (nameEditor, true);
            // Focus is taken only when the editor is actually on screen.
            if (nameEditor.isShowing())
                nameEditor.grabKeyboardFocus();
            xlistenToEditorKeys (true);
            addAndMakeVisible (cancelButton);
        }
        else if (! xapplyNameChange())
            xcancelNameChange();
    }
    else if (button == &cancelButton)
        xcancelNameChange();
}

// Return acts like a second Modify click; it only arrives while the key listener is on, that is,
// during editing.
void XIP232DeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (! xapplyNameChange())
        xcancelNameChange();
}

void XIP232DeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xcancelNameChange();
}

// Ends editing and reloads the editor from the proxy, discarding whatever was typed.
void XIP232DeviceSetupGeneralScreen::xcancelNameChange()
{
    editing = false;
    xlistenToEditorKeys (false);
    Support::XsetEditorState (nameEditor, false);
    nameEditor.setText (xcurrentName(), true);
    modifyButton.setButtonText (XLabelText::get (bridgeGeneral::C_modifyLabel));
    Support::XshowOnScreen (*this, cancelButton, false);
}

bool XIP232DeviceSetupGeneralScreen::xapplyNameChange()
{
    // Editing ends and key listening stops before any check, so every return below leaves the
    // screen out of editing; on false, the caller's cancel also refills the editor.
    editing = false;
    xlistenToEditorKeys (false);
    // When the device is not a bridge, the name is rejected without a warning.
    if (dynamic_cast<XIP232PhysicalDevice*> (physicalDevice) == nullptr)
        return false;

    const auto current = xcurrentName();
    const auto wanted = nameEditor.getText();
    // An unchanged name is rejected with a warning, for example the current "Bridge 1" typed again
    // as "Bridge 1".
    if (wanted == current)
    {
        Support::XshowWarning (XLiteral::get (bridgeGeneral::C_sameNameMessage));
        return false;
    }
    if (bridgeGeneral::xisBlank (wanted))
    {
        Support::XshowWarning (XLiteral::get (bridgeGeneral::C_blankNameMessage));
        nameEditor.setText (current, true);
        return false;
    }
    // The device manager decides whether the wanted name is still free among devices.
    if (! XPhysicalDeviceManager::XgetInstance()->XcheckAvailableDeviceName (wanted))
    {
        Support::XshowWarning (XLiteral::get (bridgeGeneral::C_takenNameMessage));
        nameEditor.setText (current, true);
        return false;
    }
    // The wanted name appears in double quotes between the two localised literals.
    const auto question = XLiteral::get (bridgeGeneral::C_renamePrefixMessage) + "\"" + wanted + "\"" + XLiteral::get (bridgeGeneral::C_proceedMessage);
    // Blocks until the user answers; the negative answer returns false, and the caller then
    // restores the current name.
    if (! XUserPrompt::XgetInstance().XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (bridgeGeneral::C_questionTitleLabel),
                                                           question, XLabelText::get (bridgeGeneral::C_yesLabel), XLabelText::get (bridgeGeneral::C_noLabel)))
        return false;

    // A bridge takes no name: the confirmed one stays in the editor until the next activation.
    Support::XsetEditorState (nameEditor, false);
    modifyButton.setButtonText (XLabelText::get (bridgeGeneral::C_modifyLabel));
    Support::XshowOnScreen (*this, cancelButton, false);
    return true;
}

void XIP232DeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    if (nameGroupShown)
    {
        // The name group box is 55 high, with its single caption in row 0.
        Support::XpaintGroup (g, w, nameTop, 55, XLabelText::get (bridgeGeneral::C_nameGroupLabel));
        Support::XpaintRowCaption (g, nameTop, 0, XLabelText::get (bridgeGeneral::C_nameCaptionLabel));
    }
    if (identityGroupShown)
    {
        Support::XpaintGroup (g, w, identityTop, 105, XLabelText::get (bridgeGeneral::C_identityGroupLabel));
        const int captions[] = { bridgeGeneral::C_macLabel, bridgeGeneral::C_modelLabel, bridgeGeneral::C_firmwareLabel };
        juce::String values[3];
        // MAC and model come from the proxy; with no proxy or no reported MAC, those cells stay
        // empty.
        if (auto* proxy = physicalDevice != nullptr ? physicalDevice->XgetDeviceProxy() : nullptr)
        {
            if (auto mac = proxy->XgetDeviceMacAddress())
                values[0] = XUtility::XconvertMacAddressToString (mac->data());
            values[1] = proxy->XgetDeviceModelName();
        }
        // The firmware string is read from the device itself, so it shows even without a proxy.
        if (physicalDevice != nullptr)
            values[2] = physicalDevice->XgetDeviceFullVersionString();
        for (int k = 0; k < 3; ++k)
        {
            Support::XpaintRowCaption (g, identityTop, k, XLabelText::get (captions[k]));
            g.drawText (values[k], Support::XfieldBounds (w, identityTop, k), juce::Justification::centredLeft, true);
        }
    }
}

void XIP232DeviceSetupGeneralScreen::resized()
{
    if (! nameGroupShown)
        return;
    const int w = getWidth();
    // The editor spans x=195 to w-175, with the two 50-wide buttons after it; for example, w=600
    // gives the editor 195–425, Modify 430–480 and Cancel 480–530.
    nameEditor.setBounds (195, nameTop + 20, w - 370, 20);
    modifyButton.setBounds (w - 170, nameTop + 20, 50, 25);
    cancelButton.setBounds (w - 120, nameTop + 20, 50, 25);
}
