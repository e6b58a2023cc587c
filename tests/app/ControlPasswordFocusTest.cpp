#include "app/ControlPanelTestSupport.h"
#include "app/XControlConfigDialog.h"
#include "editors/RealInputSupport.h"
#include "gui/widgets/XGenericDialogs.h"

namespace controlpasswordfocustest
{

using namespace paneltest;
using namespace realinput;

namespace
{
    // Control in a window of its own, driven by the X server's real pointer and keyboard.
    struct RealInputControlPassword : PanelFixture
    {
        // Shows Control with the window holding the X input focus and the shown page holding
        // the keyboard focus, as after the operator's first touch.
        bool show (Control& ctl)
        {
            shown = std::make_unique<ShownWindow> (ctl, "Password focus");
            if (! shown->waitUntilShown() || ! shown->waitForPointer())
                return false;
            ctl.setWantsKeyboardFocus (true);
            const auto missing = shown->focus (ctl);
            ctl.setWantsKeyboardFocus (false);
            EXPECT_TRUE (missing.isEmpty()) << missing;
            return missing.isEmpty();
        }

        bool click (Control& ctl, juce::Point<int> point)
        {
            const auto p = ctl.localPointToGlobal (point);
            return xdotool (moveTo (p)) && xdotool ({ "click", "1" });
        }


        // What a new operator does: types the digits at once, with no click into the field.
        static bool typeAtOnce (const juce::String& keys)
        {
            return xdotool ({ "type", "--delay", "30", keys });
        }

        std::unique_ptr<ShownWindow> shown;
    };
}

TEST_F (RealInputControlPassword, ThePromptsFieldTakesTheKeysTypedAsSoonAsItOpens)
{
    if (! haveDisplay())
        return;
    auto& ctl = startWithServices();
    writeConfig (panel (page (0, "First", {}, pageButton (0, "Locked", 600, 400))
                        + page (1, "Locked", " PASSWORD=\"1234\""),
                        " PASSWORD=\"5678\""));
    reload();
    ASSERT_TRUE (show (ctl));
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);
    auto* input = XAsyncUserInputDialog::XgetInstance();

    // The page password: the page button opens the prompt; the digits and Return open the page.
    ASSERT_TRUE (click (ctl, { 655, 425 }));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == input; }, 10000)) << "no prompt";
    ASSERT_TRUE (typeAtOnce ("1234"));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return input->textField.getText() == "1234"; }, 10000))
        << "the field holds \"" << input->textField.getText() << "\"";
    ASSERT_TRUE (xdotool ({ "key", "Return" }));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentPage() == 1; }, 10000)) << "the page did not open";

    // The configuration password: the menu bar's configuration button opens the prompt.
    ASSERT_TRUE (swipeUp (ctl));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XisMenuBarShown(); }, 10000)) << "no menu bar";
    auto& configButton = ctl.XgetMenuBar()->configButton;
    ASSERT_TRUE (click (ctl, ctl.getLocalPoint (&configButton, configButton.getLocalBounds().getCentre())));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == input; }, 10000)) << "no prompt";
    EXPECT_TRUE (input->textField.isEmpty());
    ASSERT_TRUE (typeAtOnce ("5678"));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return input->textField.getText() == "5678"; }, 10000))
        << "the field holds \"" << input->textField.getText() << "\"";
    ASSERT_TRUE (xdotool ({ "key", "Return" }));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == XControlConfigDialog::C_Singleton; }, 10000))
        << "the settings did not open";
}

} // namespace controlpasswordfocustest
