#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XIP232DeviceID.h"

class XPhysicalDevice;
class XIP232DeviceProxy;

// What the bridge setup screens share: reading the bridge, the field checks, the command that
// sends a configuration, the user messages and the group layout.
struct XIP232DeviceSetupSupport
{
    // The bridge's proxy when the device has an XIP232DeviceProxy; else null.
    static XIP232DeviceProxy* XgetBridgeProxy (XPhysicalDevice* device);
    // A fresh copy of the bridge's identity; null when the proxy holds no bridge identity.
    static XIP232DeviceID::Ptr XcopyBridgeIdentity (XPhysicalDevice* device);
    // The proxy's on-line flag, or the device's own without a proxy.
    static bool XisOnline (XPhysicalDevice* device);

    // A port text read as a signed decimal number (leading blanks and one sign allowed, reading
    // stops at the first other character, no digits give 0); true when it lies in 1..65535.
    static bool XparsePort (const juce::String& text, juce::uint16& port);

    // Hands a copy of the settings to the bridge's proxy (command 22, run by a pool worker) and
    // shows the outcome; true when a worker has it. Null settings or a device without a bridge
    // proxy fail.
    static bool XsendConfiguration (XPhysicalDevice* device, const XIP232DeviceID* settings);

    // The warning of a refused address or port field.
    static void XshowInvalidAddressWarning();
    // A warning box with a given text.
    static void XshowWarning (const juce::String& message);

    // Group outline and title; row caption k; field bounds of row k.
    static void XpaintGroup (juce::Graphics& g, int width, int top, int height, const juce::String& title);
    static void XpaintRowCaption (juce::Graphics& g, int top, int row, const juce::String& caption);
    static juce::Rectangle<int> XfieldBounds (int width, int top, int row);
    // The modify, apply and cancel buttons of a row at y.
    static void XplaceButtons (int width, int y, juce::Component& modify, juce::Component& apply, juce::Component& cancel);
    // Read-only or editable look of a field.
    static void XsetEditorState (juce::TextEditor& editor, bool enabled);
    static void XsetComboState (juce::ComboBox& combo, bool enabled);
    // Puts a component on the screen (visible) or takes it off (hidden).
    static void XshowOnScreen (juce::Component& screen, juce::Component& child, bool shown);

};
