/*
 * Implements the static, stateless helpers the bridge setup screens share: finding the bridge
 * proxy and copying its identity, reading a port field, handing a configuration to the proxy and
 * reporting the outcome, and the fixed-pixel layout and field looks the screens paint with. The
 * layout helpers use one grid, where row k of a group sits 20 + 25·k pixels below the group's top,
 * so that captions from XpaintRowCaption and fields from XfieldBounds line up.
 */
#include "dialogs/XIP232DeviceSetupSupport.h"
#include "live/XPhysicalDevice.h"
#include "live/XIP232DeviceProxy.h"
#include "foundation/XUserPrompt.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace bridgeSupport
{
    constexpr int C_warningTitleLabel = 341;
    constexpr int C_okLabel = 79;
    constexpr int C_cancelLabel = 80;
    constexpr int C_invalidAddressMessage = 53;
    constexpr int C_sentMessage = 54;
    constexpr int C_sendFailedMessage = 55;

    // The height is clamped to 0.1..10000, so a zero or out-of-range size constant still yields a
    // font.
    static juce::Font xfont (float height) { return juce::Font (juce::jlimit (0.1f, 10000.0f, height)); }
}

XIP232DeviceProxy* XIP232DeviceSetupSupport::XgetBridgeProxy (XPhysicalDevice* device)
{
    // dynamic_cast yields null for a proxy of another type, so callers get the same null for no
    // device, no proxy and a non-bridge proxy.
    return device != nullptr ? dynamic_cast<XIP232DeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
}

XIP232DeviceID::Ptr XIP232DeviceSetupSupport::XcopyBridgeIdentity (XPhysicalDevice* device)
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    if (proxy == nullptr)
        return nullptr;
    // The copy is made before the identity's type is known and is dropped below when the check
    // fails.
    XIP232DeviceID::Ptr copy (new XIP232DeviceID());
    const bool isBridge = proxy->XwithDeviceID ([&copy] (XDeviceID* identity)
    {
        // A non-bridge identity leaves the copy untouched and makes the lambda report false.
        if (dynamic_cast<XIP232DeviceID*> (identity) == nullptr)
            return false;
        copy->XcopyFromIDObject (identity, false);
        return true;
    });
    // isBridge takes XwithDeviceID's result, so the copy is returned only when it decided for a
    // bridge identity.
    return isBridge ? copy : nullptr;
}

bool XIP232DeviceSetupSupport::XisOnline (XPhysicalDevice* device)
{
    if (device == nullptr)
        return false;
    // A proxy's status wins over the device's own flag.
    if (auto* proxy = device->XgetDeviceProxy())
        return proxy->XgetProxyOnlineStatus();
    return device->XgetOnlineStatus();
}

// Example: " +8080x" skips the blank, takes '+', reads 8080 and stops at 'x', giving true with
// port 8080. "70000" fails on its fifth digit, "-5" fails on the sign, and "" or "abc" fail as 0.
bool XIP232DeviceSetupSupport::XparsePort (const juce::String& text, juce::uint16& port)
{
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');
    juce::int64 value = 0;
    while (juce::CharacterFunctions::isDigit (*p))
    {
        value = value * 10 + (p.getAndAdvance() - '0');
        // The check runs after each digit, so value never exceeds 655359 before returning.
        if (value > 65535)
            return false;   // long digit runs stay out of range without overflowing
    }
    if (negative || value < 1)
        return false;
    port = (juce::uint16) value;
    return true;
}

bool XIP232DeviceSetupSupport::XsendConfiguration (XPhysicalDevice* device, const XIP232DeviceID* settings)
{
    // Stays false when there is no bridge proxy or no settings, so the failure message is still
    // shown.
    bool handedOver = false;
    auto* proxy = XgetBridgeProxy (device);
    if (proxy != nullptr && settings != nullptr)
    {
        // Each send gets its own copy: the worker reads it while the screen may edit again.
        XIP232DeviceID::Ptr sent (new XIP232DeviceID());
        sent->XcopyFromIDObject (settings, false);
        // The fresh copy goes to the proxy wrapped in a var; handedOver is the proxy's answer.
        handedOver = proxy->XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_SEND_BRIDGE_CONFIG,
                                                   juce::var (sent.get()));
    }
    // A message box follows every call: the sent text on success, the failure text otherwise.
    XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, XLabelText::get (83),
                                              XLiteral::get (handedOver ? bridgeSupport::C_sentMessage : bridgeSupport::C_sendFailedMessage));
    return handedOver;
}

void XIP232DeviceSetupSupport::XshowInvalidAddressWarning()
{
    XshowWarning (XLiteral::get (bridgeSupport::C_invalidAddressMessage));
}

void XIP232DeviceSetupSupport::XshowWarning (const juce::String& message)
{
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (bridgeSupport::C_warningTitleLabel),
                                                     message, XLabelText::get (bridgeSupport::C_okLabel), XLabelText::get (bridgeSupport::C_cancelLabel));
}

// The outline is inset 50 px on each side. The title sits 5 px inside it, on the top edge.
void XIP232DeviceSetupSupport::XpaintGroup (juce::Graphics& g, int width, int top, int height, const juce::String& title)
{
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (juce::Rectangle<int> (50, top, width - 100, height).toFloat(), 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (bridgeSupport::xfont (XLookAndFeel::C_fontSizeMedium));
    g.drawText (title, 55, top + 2, 400, 15, juce::Justification::centredLeft, true);
}

void XIP232DeviceSetupSupport::XpaintRowCaption (juce::Graphics& g, int top, int row, const juce::String& caption)
{
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (bridgeSupport::xfont (XLookAndFeel::C_fontSizeLarge));
    // Captions start at x 75 and are 120 wide, which ends them at x 195, where the fields begin.
    g.drawText (caption, 75, top + 20 + 25 * row, 120, 20, juce::Justification::centredLeft, true);
}

juce::Rectangle<int> XIP232DeviceSetupSupport::XfieldBounds (int width, int top, int row)
{
    // Fields end 70 px before the right edge. Example: width 600, top 100, row 2 gives {195, 150,
    // 335, 20}.
    return { 195, top + 20 + 25 * row, width - 265, 20 };
}

void XIP232DeviceSetupSupport::XplaceButtons (int w, int y, juce::Component& modify, juce::Component& apply, juce::Component& cancel)
{
    // Modify is 150 wide and centred. Apply spans w/2-130..w/2-50 and cancel spans
    // w/2+50..w/2+130, which leaves a 100 px gap around the centre.
    modify.setBounds ((w - 150) / 2, y, 150, 25);
    apply.setBounds (w / 2 - 130, y, 80, 25);
    cancel.setBounds (w / 2 + 50, y, 80, 25);
}

void XIP232DeviceSetupSupport::XsetEditorState (juce::TextEditor& editor, bool enabled)
{
    editor.setEnabled (enabled);
    // The background colour follows the enabled flag. The text colour stays whatever the editor's
    // textColourId is.
    editor.setColour (juce::TextEditor::backgroundColourId,
                      enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    // Text set before the editor joined the screen keeps the colour it was typed in otherwise.
    editor.applyColourToAllText (editor.findColour (juce::TextEditor::textColourId), true);
    editor.repaint();
}

void XIP232DeviceSetupSupport::XsetComboState (juce::ComboBox& combo, bool enabled)
{
    combo.setEnabled (enabled);
    combo.setColour (juce::ComboBox::backgroundColourId,
                     enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    combo.repaint();
}

void XIP232DeviceSetupSupport::XshowOnScreen (juce::Component& screen, juce::Component& child, bool shown)
{
    if (shown)
        screen.addAndMakeVisible (child);
    else
    {
        // Taking the child off the screen and hiding it means a later addAndMakeVisible both
        // re-adds it and shows it.
        screen.removeChildComponent (&child);
        child.setVisible (false);
    }
}
