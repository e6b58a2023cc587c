/*
 * Checks the fallback openers that XDialogOpeners hands out when none are installed. Setting the
 * instance to null makes XgetInstance return an XLoggingDialogOpeners, which logs a line for each
 * request and opens nothing. An XTestDialogOpeners takes over for its lifetime, and the fallback
 * comes back once it is gone. Requests that would end with a result are answered at once through
 * the modal result listeners, which ResultRecorder captures.
 */
#include <gtest/gtest.h>
#include "model/ModelTestSupport.h"
#include "gui/XLoggingDialogOpeners.h"
#include "gui/widgets/XModalDialog.h"
#include "support/XTestDialogOpeners.h"
#include "containers/XProjectPresetContainer.h"

namespace dialogopenersdefaulttest
{

namespace
{
    // Is in the static result list for exactly its own lifetime, so it leaves no dangling listener
    // behind.
    struct ResultRecorder : XModalDialogResultListener
    {
        ResultRecorder() { XModalDialog::XaddDialogResultListener (this); }
        ~ResultRecorder() override { XModalDialog::XremoveDialogResultListener (this); }
        void XmodalDialogResultCallback (int dialogID, int result) override { results.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> results;
    };
}

TEST (DialogOpenersDefaultTest, TheLogOnlyOpenersAnswerWheneverNoneAreInstalled)
{
    // Clears any installed openers so the fallback is what XgetInstance returns.
    XDialogOpeners::XsetInstance (nullptr);
    auto* defaults = XDialogOpeners::XgetInstance();
    ASSERT_NE (dynamic_cast<XLoggingDialogOpeners*> (defaults), nullptr);
    {
        // Its constructor installs it and its destructor removes it, as the checks on either side
        // of this scope show.
        XTestDialogOpeners installed;
        EXPECT_EQ (XDialogOpeners::XgetInstance(), &installed);
    }
    EXPECT_EQ (XDialogOpeners::XgetInstance(), defaults);
}

TEST (DialogOpenersDefaultTest, EachRequestIsLoggedAndOpensNothing)
{
    XDialogOpeners::XsetInstance (nullptr);
    auto* openers = XDialogOpeners::XgetInstance();
    modeltest::LogCapture log;

    openers->XopenDeviceSetupDialog (nullptr, XDialogOpeners::XSETUP_WITH_DANTE);
    openers->XopenDanteDeviceSetupDialog (nullptr);
    openers->XopenIP232DeviceSetupDialog (nullptr);
    openers->XstartFirmwareUpgrade (nullptr);
    openers->XstartCpuRecovery (nullptr);
    openers->XopenCardWarningDialog (nullptr, nullptr);
    // Openers that would return a dialog or an address give null or an empty string.
    EXPECT_EQ (openers->XprepareDanteSetupDialog (nullptr), nullptr);
    openers->XsetupDeviceIPMappingDialog ("10.77.0.9", nullptr, nullptr);
    EXPECT_EQ (openers->XgetDeviceIPMappingDialog(), nullptr);
    EXPECT_EQ (openers->XgetDeviceIPMappingAddress(), juce::String());
    openers->XshowNativeControlStringDialog (nullptr);

    // Each request logs one line naming itself. The two getters log nothing, so eleven calls give
    // nine lines.
    const juce::StringArray expected {
        "XLoggingDialogOpeners->XopenDeviceSetupDialog: no dialog installed",
        "XLoggingDialogOpeners->XopenDanteDeviceSetupDialog: no dialog installed",
        "XLoggingDialogOpeners->XopenIP232DeviceSetupDialog: no dialog installed",
        "XLoggingDialogOpeners->XstartFirmwareUpgrade: no dialog installed",
        "XLoggingDialogOpeners->XstartCpuRecovery: no dialog installed",
        "XLoggingDialogOpeners->XopenCardWarningDialog: no dialog installed",
        "XLoggingDialogOpeners->XprepareDanteSetupDialog: no dialog installed",
        "XLoggingDialogOpeners->XsetupDeviceIPMappingDialog: no dialog installed",
        "XLoggingDialogOpeners->XshowNativeControlStringDialog: no dialog installed",
    };
    EXPECT_EQ (log.lines().joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

TEST (DialogOpenersDefaultTest, DialogsWithAResultEndAtOnceWithoutAChoice)
{
    XDialogOpeners::XsetInstance (nullptr);
    auto* openers = XDialogOpeners::XgetInstance();
    ResultRecorder recorder;
    XProjectPresetContainer presets;
    // 70 and 71 are the dialog IDs under which the two results are reported.
    openers->XshowNewPresetDialog (presets, 8, "caption", "title", 70);
    openers->XshowControlNameDialog (nullptr, 71);
    // No preset (-1) for the new preset; the close control's cancel (1) for the name.
    EXPECT_EQ (recorder.results, (std::vector<std::pair<int, int>> { { 70, -1 }, { 71, 1 } }));
    // Nothing was stored, so slot 0 is still unnamed.
    EXPECT_TRUE (presets.XgetPresetSlotName (0).isEmpty());
}

}
