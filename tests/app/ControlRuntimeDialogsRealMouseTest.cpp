#include "app/ControlPanelTestSupport.h"
#include "app/XControlConfigDialog.h"
#include "app/XControlExitDialog.h"
#include "app/XControlScreenSelectDialog.h"
#include "editors/RealInputSupport.h"
#include "localisation/XTextTables.h"
#include "support/XGlyphCoverage.h"
#include "support/XTestPictures.h"

namespace controlruntimedialogsrealmousetest
{

using namespace paneltest;
using namespace realinput;

namespace
{
    // Control in a window of its own, operated with the X server's real pointer.
    struct RealMouseRuntimeDialogs : PanelFixture
    {
        bool show (Control& ctl)
        {
            shown = std::make_unique<ShownWindow> (ctl, "Runtime dialogs");
            return shown->waitUntilShown() && shown->waitForPointer();
        }

        static bool clickAt (juce::Point<int> screenPoint)
        {
            return xdotool (moveTo (screenPoint)) && xdotool ({ "click", "1" });
        }

        static bool click (juce::Component& component)
        {
            return clickAt (component.getScreenBounds().getCentre());
        }

        bool showMenuBar (Control& ctl)
        {
            return swipeUp (ctl) && XpumpMessageLoopUntil ([&] { return ctl.XisMenuBarShown(); }, 10000);
        }

        std::unique_ptr<ShownWindow> shown;
    };

    // The dialog's reports, in the order they came.
    struct Reports : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int, int button) override { buttons.push_back (button); }
        std::vector<int> buttons;
    };

    juce::String typefaceInUse()
    {
        auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f));
        return typeface != nullptr ? typeface->getName() : juce::String ("<none>");
    }
}

// The configuration dialog on the running window, its Ok pressed by the pointer: the new
// language is stored, and only the language; the window keeps its font and its texts their
// language. The next start shows the texts in the new language, in a font that draws them.
TEST_F (RealMouseRuntimeDialogs, ANewLanguageIsStoredAndTakesEffectAtTheNextStart)
{
    if (! haveDisplay())
        return;
    XwriteSettings ("LANGUAGE=\"0\" LAST_USED_IP=\"10.77.0.1\"");
    auto& ctl = startWithServices();
    ASSERT_TRUE (show (ctl));
    auto* lookAndFeel = XLookAndFeel::XgetApplicationLookAndFeel();
    ASSERT_NE (lookAndFeel, nullptr);
    const auto fontBefore = lookAndFeel->XgetFontName();
    const auto typefaceBefore = typefaceInUse();
    const float largeBefore = XLookAndFeel::C_fontSizeLarge;
    auto& status = ctl.XgetStatusLabel();
    const auto statusText = status.getText();
    const auto statusBefore = status.createComponentSnapshot (status.getLocalBounds());
    const auto fontSettingBefore = XSystemSetting::C_Singleton.selectedFont[1];
    const int sizeSettingBefore = XSystemSetting::C_Singleton.fontSize[1];

    // The configuration button of the menu bar (no panel, so no password) opens the dialog.
    ASSERT_TRUE (showMenuBar (ctl)) << "no menu bar";
    ASSERT_TRUE (click (ctl.XgetMenuBar()->configButton));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() != nullptr
                                                     && ctl.XgetCurrentDialog() == XControlConfigDialog::C_Singleton; }, 10000))
        << "the settings did not open";
    auto* dialog = XControlConfigDialog::C_Singleton;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dialog->okButton.isShowing(); }, 10000));
    // Simplified Chinese, the language with a font of its own on this host.
    XControlConfigDialog::C_configScreen->languageBox.setSelectedId (2);
    ASSERT_TRUE (click (dialog->okButton));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == nullptr; }, 10000)) << "the dialog stayed";

    // Stored: the language; the new language's font setting as it was.
    auto stored = XreadSettings();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getIntAttribute ("LANGUAGE"), 1);
    EXPECT_EQ (stored->getStringAttribute ("SELECTED_FONT_1"), fontSettingBefore);
    EXPECT_EQ (stored->getIntAttribute ("FONT_SIZE_1", sizeSettingBefore), sizeSettingBefore);

    // The running window: the same font, size and typeface, the same texts drawn the same way.
    EXPECT_EQ (lookAndFeel->XgetFontName(), fontBefore);
    EXPECT_EQ (typefaceInUse(), typefaceBefore);
    EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeLarge, largeBefore);
    EXPECT_EQ (XLabelText::C_CurrentLanguage, 0u);
    EXPECT_EQ (status.getText(), statusText);
    EXPECT_TRUE (testpictures::samePixels (status.createComponentSnapshot (status.getLocalBounds()), statusBefore))
        << "the window's texts are drawn otherwise than before";

    // The next start: the stored language, in the font start-up chooses for it.
    shown.reset();
    restart();
    auto* next = XLookAndFeel::XgetApplicationLookAndFeel();
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (XLabelText::C_CurrentLanguage, 1u);
    EXPECT_NE (next->XgetFontName(), fontBefore);
    EXPECT_EQ (XSystemSetting::C_Singleton.selectedFont[1], next->XgetFontName());
    auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f));
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (XcharactersWithoutGlyph (*typeface, XtextsOfLanguage (1)), "");
    XTextTables::XsetCurrentLanguage (0);
}

// The page overview: over each picture a handle with the pointing hand; a press of the pointer
// on the third picture reports 3, and the runtime shows the third page.
TEST_F (RealMouseRuntimeDialogs, APressOnTheThirdPictureOfThePageOverviewReportsThree)
{
    if (! haveDisplay())
        return;
    auto& ctl = startWithServices();
    writeConfig (panel (page (0, "First") + page (1, "Second") + page (2, "Third") + page (3, "Fourth")));
    reload();
    ASSERT_TRUE (show (ctl));
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);

    ASSERT_TRUE (showMenuBar (ctl)) << "no menu bar";
    ASSERT_TRUE (click (ctl.XgetMenuBar()->screensButton));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() != nullptr
                                                     && ctl.XgetCurrentDialog() == XControlScreenSelectDialog::C_Singleton; }, 10000))
        << "the page overview did not open";
    auto* dialog = XControlScreenSelectDialog::C_Singleton;
    auto* screen = XControlScreenSelectDialog::C_selectScreen;
    ASSERT_EQ (screen->handles.size(), 4);
    juce::Component* third = screen->handles[2];
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return third->isShowing(); }, 10000));
    EXPECT_EQ (third->getScreenBounds(), screen->pictures[2]->getScreenBounds());

    // The pointer over the third picture: the handle is what it is over, with the pointing hand.
    const auto centre = third->getScreenBounds().getCentre();
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    for (int attempt = 0; attempt < 10 && mouse.getComponentUnderMouse() != third; ++attempt)
    {
        xdotool (moveTo (centre + juce::Point<int> (attempt % 2, 0)));
        XpumpMessageLoopUntil ([&] { return mouse.getComponentUnderMouse() == third; }, 500);
    }
    ASSERT_EQ (mouse.getComponentUnderMouse(), third);
    EXPECT_TRUE (third->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    Reports reports;
    dialog->XaddDialogButtonListener (&reports);
    ASSERT_TRUE (xdotool ({ "click", "1" }));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == nullptr; }, 10000)) << "the overview stayed";
    dialog->XremoveDialogButtonListener (&reports);
    EXPECT_EQ (reports.buttons, std::vector<int> { 3 });
    EXPECT_EQ (ctl.XgetCurrentPage(), 2);
}

// The exit dialog on the running window, its Cancel pressed by the pointer: the dialog reports
// 1 and closes, the page comes back and the runtime goes on, with no shut-down notice and no
// quit latched.
TEST_F (RealMouseRuntimeDialogs, ThePointerOnCancelOfTheExitDialogKeepsTheRuntimeRunning)
{
    if (! haveDisplay())
        return;
    auto& ctl = startWithServices();
    writeConfig (panel (page (0, "First") + page (1, "Second")));
    reload();
    ASSERT_TRUE (show (ctl));
    ASSERT_EQ (ctl.XgetCurrentPage(), 0);
    auto* page = ctl.XgetPageDisplay (0);
    ASSERT_NE (page, nullptr);
    ASSERT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);

    ctl.XmenuButtonActionHandler (0);
    ASSERT_EQ (ctl.XgetCurrentDialog(), XControlExitDialog::C_Singleton);
    auto* dialog = XControlExitDialog::C_Singleton;
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return dialog->cancelButton.isShowing(); }, 10000));
    EXPECT_EQ (page->getParentComponent(), nullptr);

    Reports reports;
    dialog->XaddDialogButtonListener (&reports);
    ASSERT_TRUE (click (dialog->cancelButton));
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ctl.XgetCurrentDialog() == nullptr; }, 10000)) << "the exit dialog stayed";
    dialog->XremoveDialogButtonListener (&reports);
    EXPECT_EQ (reports.buttons, std::vector<int> { 1 });
    EXPECT_FALSE (ctl.XisQuitRequested());
    EXPECT_EQ (ctl.XgetExitNoticeLabel().getParentComponent(), nullptr);
    EXPECT_EQ (page->getParentComponent(), &ctl);
    EXPECT_EQ (ctl.XgetCurrentPage(), 0);
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
    fire();
    EXPECT_EQ (ctl.XgetPendingEvent(), Control::XEVENT_PERIODIC);
}

} // namespace controlruntimedialogsrealmousetest
