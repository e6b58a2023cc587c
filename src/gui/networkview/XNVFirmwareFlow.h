#pragma once
#include "foundation/XJuceHeaders.h"

class XNVDeviceGUIComponent;

// The firmware upgrade and the CPU-board recovery that the network-view boxes start: the box
// only has the user choose the file (through XUserPrompt) and hands it to its physical device,
// whose checks run before any byte is sent. A refusal shows a warning with the device's text.
// No state is kept between the steps; a box deleted meanwhile ends the flow.
class XNVFirmwareFlow
{
public:
    // The boxes whose flows differ.
    enum XBoxKind { XBOX_OLDER_FAMILY, XBOX_CONTROL, XBOX_PROCESSOR };

    // The dialog ID of a kind's flow: 1 for the newer-family processor, else 3.
    static int XgetDialogID (XBoxKind kind);
    static XBoxKind XgetBoxKind (const XNVDeviceGUIComponent* box);
    // The firmware type of the definition that the device's proxy caches; 0 without one.
    static int XgetFirmwareType (const XNVDeviceGUIComponent* box);
    // The chooser's pattern for a firmware type on a kind of box; empty when the kind does not
    // upgrade that type.
    static juce::String XgetFilePattern (XBoxKind kind, int firmwareType);

    // After the user confirmed the upgrade: offers the one option, choosing a file, and answers
    // the box's result callback as if it had been chosen.
    static void XstartUpgrade (XNVDeviceGUIComponent* box);
    // The box's result callback: goes on only for the box's flow and a result other than 1.
    static void XcontinueUpgrade (XNVDeviceGUIComponent* box, int dialogID, int result);
    // The CPU-board recovery of a newer-family device: question, chooser, hand-over.
    static void XstartRecovery (XNVDeviceGUIComponent* box);

    static constexpr int C_cancelResult = 1;
};
