#pragma once

// Rows of the text tables that the network view's device boxes show, named by what they say.
namespace xnvtext
{
    // Rows of the label table (XLabelText).
    namespace label
    {
        // The box's identity lines and its online badge.
        constexpr int macAddressCaption = 21, ipAddressCaption = 22, modelCaption = 23, manufacturerCaption = 24;
        constexpr int versionCaption = 381;
        constexpr int on = 25, off = 26;
        // The state a box shows across its face.
        constexpr int tcpError = 782, noData = 784, ipIssue = 785, samplingRateError = 806;
        constexpr int firmwareUpgradeInProgress = 624;
        constexpr int openDeviceToControl = 570;

        // Menu items.
        constexpr int loginToDevice = 27, logoutFromDevice = 28, deviceSetup = 29, firmwareUpgrade = 30;
        constexpr int muteDevice = 31, unmuteDevice = 32, flashFrontPanel = 33, stopFrontPanelFlashing = 34;
        constexpr int clearAllUserData = 36, remoteResetDevice = 37, removeDeviceFromDesigner = 38;
        constexpr int exportDesignToFile = 250, usbFirmwareRecovery = 678, synchronizeDeviceClock = 684;
        constexpr int cpuBoardFirmwareRecovery = 753, resynchronizeDeviceData = 783;

        // Titles and buttons of the boxes' prompts.
        constexpr int ok = 79, cancel = 80, applicationInformation = 83, pleaseSelect = 85, warningDetected = 341;
        constexpr int changePassword = 223;
        constexpr int selectFromFileSystem = 747, selectFirmwareVersion = 750;
    }

    // Rows of the message table (XLiteral).
    namespace literal
    {
        // The questions before a command; the device's name and doYouWantToProceed follow the first part.
        constexpr int willRemoteResetDevice = 31, willMuteDevice = 32, willUnmuteDevice = 33;
        constexpr int willClearAllUserData = 73, doYouWantToProceed = 36;
        constexpr int deviceClockDiffers = 397, rebootInterruptsAudio = 398;
        constexpr int confirmLogout = 62;

        constexpr int enterDevicePassword = 40, invalidPassword = 47;

        constexpr int chooseDesignFileToSave = 135, designSaveError = 136, designSaved = 137;

        constexpr int firmwareUpgradeWarning = 207, firmwareRecoveryWarning = 328;
        constexpr int chooseFirmwareFile = 215, firmwareFileLoadError = 214, followTouchPanelAfterUpgrade = 209;
    }

    // Rows of the tooltip table (XTooltips).
    namespace tooltip
    {
        // The open button's, by the first thing that keeps the device from being opened.
        constexpr int deviceNotOnline = 0, deviceNotReady = 1, firmwareNotSupported = 2, deviceNotLoggedIn = 3;
        constexpr int openDeviceToControl = 4;
        constexpr int deviceLocked = 26, loggedIn = 32;
        constexpr int deviceBusy = 27, deviceMuted = 28;
        constexpr int clockOk = 30, clockNotSynchronized = 31;
        constexpr int firmwareOutdated = 24, firmwareIncompatible = 25;
        constexpr int tcpConnectionError = 174, noConfigurationData = 175, differentSubnet = 176, samplingRateMismatch = 185;
    }
}
