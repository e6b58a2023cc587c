/*
 * Builds the general tab of one Dante device: the name, the identity values with an identify
 * button, and the soft-reset section. Renaming takes two steps. Modify enables the editor and
 * relabels itself; a second press or Return runs xapplyNameChange, which validates, asks for
 * confirmation and sends the name. A failed or declined apply, Cancel or Escape restores the
 * device's current name. Identify and soft reset are sent only when XpassesDanteTest accepts the
 * physical device, and their info message follows either way. The detail listener is registered on
 * activation and removed on deactivation.
 */
#include "dialogs/XDanteDeviceSetupGeneralScreen.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "live/XPhysicalDevice.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    // Soft reset is offered only when this bit is set in the device's capability value.
    constexpr juce::uint32 C_softResetCapability = 2;
    // Seven caption rows. The first six label the six values painted in paint; the seventh sits on
    // the identify button's row.
    const int C_identityCaptionRows[] = { 24, 343, 344, 353, 191, 192, 629 };
}

XDanteDeviceSetupGeneralScreen::XDanteDeviceSetupGeneralScreen()
{
    identifyButton.setButtonText (XLabelText::get (628));
    identifyButton.addListener (this);
    nameEditor.setFont (XscreenFont (XLookAndFeel::C_fontSizeLarge));
    // xcancelNameChange and xapplyNameChange remove this listener, and starting an edit adds it
    // again.
    nameEditor.addListener (this);
    cancelButton.setButtonText (XLabelText::get (80));
    cancelButton.addListener (this);
    modifyButton.setButtonText (XLabelText::get (220));
    modifyButton.addListener (this);
    softResetButton.setButtonText (XLabelText::get (342));
    softResetButton.addListener (this);
}

XDanteDeviceSetupGeneralScreen::~XDanteDeviceSetupGeneralScreen()
{
    XdeActivateScreen();
}

juce::String XDanteDeviceSetupGeneralScreen::xcurrentName() const
{
    auto* physical = XgetShownPhysicalDevice();
    // Empty without a physical device.
    return physical != nullptr ? physical->XgetDanteDeviceName() : juce::String();
}

void XDanteDeviceSetupGeneralScreen::XactivateScreen (XDanteConnectionDetailDevice* device, bool standaloneDevice)
{
    if (XgetShownDevice() != nullptr)
        XdeActivateScreen();
    xattach (device);
    auto* physical = XgetShownPhysicalDevice();

    nameSection = identitySection = resetSection = device != nullptr;
    // Renaming needs a standalone device. Soft reset also needs a physical device whose capability
    // has the soft-reset bit.
    nameModifiable = standaloneDevice && device != nullptr;
    softResetOffered = standaloneDevice && physical != nullptr
                       && (physical->XgetDanteDeviceCapability() & C_softResetCapability) != 0;
    // Activation always leaves any unfinished edit.
    editing = false;

    int y = 10;
    if (nameSection)
    {
        nameY = 10;
        addAndMakeVisible (nameEditor);
        // false means no change notification, so filling the editor is not taken as an edit.
        nameEditor.setText (xcurrentName(), false);
        XsetFieldEnabled (nameEditor, false);
        if (nameModifiable)
            addAndMakeVisible (modifyButton);
        else
            removeChildComponent (&modifyButton);
        // Resets the label in case a previous activation left the screen mid-edit.
        modifyButton.setButtonText (XLabelText::get (220));
        removeChildComponent (&cancelButton);
        y = 75;
    }
    else
    {
        removeChildComponent (&nameEditor);
        nameEditor.setVisible (false);
        removeChildComponent (&modifyButton);
        removeChildComponent (&cancelButton);
    }

    // Trace with a device: name at 10, identity at 75, reset at 315, height 380. Without one:
    // identity at 10, reset at 250, height 315. The identify button is shown in both cases.
    identityY = y;
    y += 240;
    addAndMakeVisible (identifyButton);

    resetY = y;
    y += 65;
    if (softResetOffered)
        addAndMakeVisible (softResetButton);
    else
        removeChildComponent (&softResetButton);

    setBounds (0, 0, getWidth(), y);
    resized();
    repaint();
    if (device != nullptr)
        device->XaddDanteDetailListener (this);
}

void XDanteDeviceSetupGeneralScreen::XdeActivateScreen()
{
    // A second call after detaching does nothing.
    if (XgetShownDevice() == nullptr)
        return;
    if (auto* device = xlistenableDevice())
        device->XremoveDanteDetailListener (this);
    xdetach();
}

void XDanteDeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    auto& prompt = XUserPrompt::XgetInstance();
    if (button == &modifyButton)
    {
        if (! editing)
        {
            editing = true;
            modifyButton.setButtonText (XLabelText::get (225));
            XsetFieldEnabled (nameEditor, true);
            // Removing before adding leaves the editor with exactly one registration of this
            // listener.
            nameEditor.removeListener (this);
            nameEditor.addListener (this);
            if (nameEditor.isShowing())
                nameEditor.grabKeyboardFocus();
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
    else if (button == &softResetButton)
    {
        const auto message = XLiteral::get (104) + "\"" + xcurrentName() + "\"";
        if (prompt.XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (85), message,
                                        XLabelText::get (81), XLabelText::get (82)))
        {
            auto* physical = XgetShownPhysicalDevice();
            if (XpassesDanteTest (physical))
                physical->XsendDeviceSoftReset();
            prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (105));
        }
    }
    else if (button == &identifyButton)
    {
        auto* physical = XgetShownPhysicalDevice();
        if (XpassesDanteTest (physical))
            physical->XsendDeviceIdentify();
        prompt.XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83), XLiteral::get (222));
    }
}

void XDanteDeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Return applies only during an edit started with Modify.
    if (&editor != &nameEditor || ! editing)
        return;
    if (! xapplyNameChange())
        xcancelNameChange();
}

void XDanteDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameEditor)
        xcancelNameChange();
}

void XDanteDeviceSetupGeneralScreen::xcancelNameChange()
{
    editing = false;
    nameEditor.removeListener (this);
    XsetFieldEnabled (nameEditor, false);
    // The editor goes back to the device's name, not to the text typed.
    nameEditor.setText (xcurrentName(), false);
    modifyButton.setButtonText (XLabelText::get (220));
    removeChildComponent (&cancelButton);
}

juce::String XDanteDeviceSetupGeneralScreen::xinvalidCharacters (const juce::String& name)
{
    juce::String invalid;
    // Each offending character is added once per occurrence. For example, if '!' is not in the
    // valid set, "ab!!" yields "!!".
    for (auto c : name)
        if (! XUtility::C_validDanteDeviceNameChar.containsChar (c))
            invalid += juce::String::charToString (c);
    return invalid;
}

bool XDanteDeviceSetupGeneralScreen::xapplyNameChange()
{
    // Editing ends and the listener is removed before any prompt, so a Return while a prompt is
    // open cannot start a second apply.
    editing = false;
    nameEditor.removeListener (this);
    auto& prompt = XUserPrompt::XgetInstance();
    const auto oldName = xcurrentName();
    const auto newName = nameEditor.getText();

    // Returns false for an unchanged name, invalid characters, or a declined confirmation; both
    // callers then cancel. True means the name was sent, if XpassesDanteTest allowed it.
    if (oldName == newName)
    {
        prompt.XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), XLiteral::get (101),
                                    XLabelText::get (79), XLabelText::get (80));
        return false;
    }
    const auto invalid = xinvalidCharacters (newName);
    if (invalid.isNotEmpty())
    {
        prompt.XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341), XLiteral::get (102) + invalid,
                                    XLabelText::get (79), XLabelText::get (80));
        return false;
    }
    const auto question = XLiteral::get (99) + "\"" + oldName + "\"" + XLiteral::get (100) + "\"" + newName + "\""
                          + XLiteral::get (36);
    if (! prompt.XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (85), question,
                                      XLabelText::get (81), XLabelText::get (82)))
        return false;

    // The editor keeps the new text while it is locked and the name is sent.
    XsetFieldEnabled (nameEditor, false);
    modifyButton.setButtonText (XLabelText::get (220));
    removeChildComponent (&cancelButton);
    auto* physical = XgetShownPhysicalDevice();
    if (XpassesDanteTest (physical))
        physical->XconfigSetDeviceName (newName);
    return true;
}

void XDanteDeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    auto* physical = XgetShownPhysicalDevice();
    if (nameSection)
    {
        XdrawSection (g, nameY, w, 55, XLabelText::get (131));
        XdrawCaption (g, XLabelText::get (199), nameY + 20);
        if (! nameModifiable)
        {
            g.setColour (juce::Colours::red);
            g.drawText (XLabelText::get (345), w - 170, nameY + 20, 100, 20, juce::Justification::centredLeft);
        }
    }
    if (identitySection)
    {
        XdrawSection (g, identityY, w, 230, XLabelText::get (196));
        for (int i = 0; i < 7; ++i)
            XdrawCaption (g, XLabelText::get (C_identityCaptionRows[i]), identityY + 20 + 25 * i);
    }
    if (resetSection)
    {
        XdrawSection (g, resetY, w, 55, XLabelText::get (198));
        // When soft reset is not offered, the note uses text 109 if the device has the capability
        // (so the screen is not standalone), and text 110 otherwise.
        if (! softResetOffered)
        {
            const bool wholeDevice = physical != nullptr
                                     && (physical->XgetDanteDeviceCapability() & C_softResetCapability) != 0;
            g.setFont (XscreenFont (XLookAndFeel::C_fontSizeLarge));
            g.setColour (XGUIConstant::C_dialogScreenTextColour);
            g.drawText (XLiteral::get (wholeDevice ? 109 : 110), 50, resetY + 20, w - 100, 25, juce::Justification::centred);
        }
    }
    if (XgetShownDevice() != nullptr && identitySection)
    {
        const juce::String values[] = {
            physical != nullptr ? physical->XgetDanteDeviceVendor() : juce::String(),
            physical != nullptr ? physical->XgetDanteDeviceProductType() : juce::String(),
            physical != nullptr ? physical->XgetDanteDeviceProductVersion() : juce::String(),
            physical != nullptr ? physical->XgetDanteDeviceModelName() : juce::String(),
            physical != nullptr ? physical->XgetDanteDeviceSWVersion() : juce::String(),
            physical != nullptr ? physical->XgetDanteDeviceFWVersion() : juce::String(),
        };
        g.setFont (XscreenFont (XLookAndFeel::C_fontSizeLarge));
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        // The six values sit on the rows of the first six captions, 25 px apart.
        for (int i = 0; i < 6; ++i)
            g.drawText (values[i], 195, identityY + 20 + 25 * i, w - 265, 20, juce::Justification::centredLeft);
        g.drawFittedText (XLiteral::get (223), 195, identityY + 195, w - 265, 40, juce::Justification::centredLeft, 2);
    }
}

void XDanteDeviceSetupGeneralScreen::resized()
{
    const int w = getWidth();
    if (nameSection)
    {
        // Example width 600: the editor spans 195–425, Modify 430–480 and Cancel 480–530.
        nameEditor.setBounds (195, nameY + 20, w - 370, 20);
        modifyButton.setBounds (w - 170, nameY + 20, 50, 25);
        cancelButton.setBounds (w - 120, nameY + 20, 50, 25);
    }
    if (identitySection)
        identifyButton.setBounds (195, identityY + 170, 200, 25);
    if (resetSection)
        softResetButton.setBounds ((w - 150) / 2, resetY + 20, 150, 25);
}
