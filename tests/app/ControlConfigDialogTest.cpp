/*
 * Tests the runtime dialogs on a started control: the configuration dialog opened from the menu,
 * both with Ok, which writes Settings.xml, and with Cancel, which leaves the file alone. Each
 * configuration case resets the foundation state and the dialog singleton, writes its settings,
 * starts the control, opens the dialog and then checks the boxes and the stored file. The language
 * test also restarts the control to check that a new language takes effect only at the next start.
 * A last test lays out the exit and page selection dialogs at fixed sizes and checks the resulting
 * bounds and button numbers.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "app/ControlTestSupport.h"
#include "app/XControlConfigDialog.h"
#include "app/XControlExitDialog.h"
#include "app/XControlScreenSelectDialog.h"
#include "localisation/XTextTables.h"
#include "support/XGlyphCoverage.h"

namespace controlconfigdialogtest
{

namespace
{
    // Item texts come from the label table; rows still empty get a stand-in so that their items
    // exist.
    void fillItemTexts()
    {
        // Only entries that are still empty are filled, so real texts stay as they are.
        for (int row : { 266, 267, 268, 269, 270, 271, 272, 479, 507, 508, 668, 669 })
            if (XLabelText::C_LabelText[row][0].isEmpty())
                XLabelText::C_LabelText[row][0] = "item " + juce::String (row);
    }
}

// Opens the configuration dialog through the menu with the given settings, presses Ok and
// reads "Settings.xml" back.
TEST_F (XControlFixture, ConfigurationDialogFillAndOk)
{
    // Positions are the selected item indices, -1 for none; the stored fields are what
    // Settings.xml holds after Ok.
    struct Case
    {
        const char* name;
        const char* settings;
        int tolerancePosition, dspPosition, thirdPartyPosition;
        const char* ipShown;
        int ipItems;
        int storedTolerance, storedDsp, storedThirdParty;
        bool storedFullRead;
        int storedLanguage;
    };
    // Read from the rows: the first case's DSP period 45 is shown at position 4 and stored as 60,
    // the second case's 301 selects nothing yet is stored as 301, and an address missing from the
    // hosts adds a third IP item.
    const Case cases[] = {
        { "tolerance 6, periods 45 and 0", "LANGUAGE=\"1\" OFFLINE_TORANCE=\"6\" DSP_PERIODIC_READ=\"45\" DSP_3RD_PARTY_PERIODIC_READ=\"0\" LAST_USED_IP=\"10.77.0.1\"",
          1, 4, 0, "10.77.0.1", 2, 6, 60, 0, false, 1 },
        { "tolerance 7, period 301, unknown IP", "OFFLINE_TORANCE=\"7\" DSP_PERIODIC_READ=\"301\" DSP_3RD_PARTY_PERIODIC_READ=\"10\" FULL_PARAM_READ=\"TRUE\" LAST_USED_IP=\"172.16.9.9\"",
          2, -1, 2, "172.16.9.9", 3, 12, 301, 10, true, 0 },
        { "tolerance 13 left as it was, language beyond the items kept", "LANGUAGE=\"5\" OFFLINE_TORANCE=\"13\" DSP_PERIODIC_READ=\"5\" DSP_3RD_PARTY_PERIODIC_READ=\"300\"",
          -1, 1, 6, "", 2, 13, 5, 300, false, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from reset state and a new dialog singleton, so nothing from the case
        // before carries over.
        XresetFoundationState();
        XControlConfigDialog::XdeleteInstance();
        fillItemTexts();
        XwriteSettings (c.settings);
        hosts.ips = { "10.77.0.1" };
        auto& ctl = make();
        fire();
        // Start-up stored the address it took; the case's own LAST_USED_IP is what the dialog meets.
        XSystemSetting::C_Singleton.lastUsedIP = c.ipShown;
        // The hosts change after start-up, so the dialog lists both addresses.
        hosts.ips = { "10.77.0.1", "192.168.1.7" };
        ctl.XmenuButtonActionHandler (1);
        auto* dialog = XControlConfigDialog::C_Singleton;
        ASSERT_NE (dialog, nullptr);
        ASSERT_EQ (ctl.XgetCurrentDialog(), dialog);
        auto* screen = XControlConfigDialog::C_configScreen;
        auto* advance = XControlConfigDialog::C_configAdvanceScreen;
        // Anything the opening posted has run before the boxes are read.
        XdeliverPostedMessages();
        EXPECT_EQ (screen->languageBox.getNumItems(), 3);
        EXPECT_EQ (advance->offlineToleranceBox.getSelectedItemIndex(), c.tolerancePosition);
        EXPECT_EQ (advance->dspPeriodicReadBox.getSelectedItemIndex(), c.dspPosition);
        EXPECT_EQ (advance->thirdPartyPeriodicReadBox.getSelectedItemIndex(), c.thirdPartyPosition);
        EXPECT_EQ (screen->ipAddressBox.getNumItems(), c.ipItems);
        EXPECT_EQ (screen->ipAddressBox.getText(), c.ipShown);

        // Ok is pressed from the advanced screen; the dialog returns to the basic screen and stops
        // being the current dialog.
        dialog->buttonClicked (&dialog->advanceButton);
        EXPECT_FALSE (dialog->XisBasicScreenShown());
        dialog->buttonClicked (&dialog->okButton);
        EXPECT_TRUE (dialog->XisBasicScreenShown());
        EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);

        auto stored = XreadSettings();
        ASSERT_NE (stored, nullptr);
        EXPECT_EQ (stored->getIntAttribute ("OFFLINE_TORANCE"), c.storedTolerance);
        EXPECT_EQ (stored->getIntAttribute ("DSP_PERIODIC_READ"), c.storedDsp);
        EXPECT_EQ (stored->getIntAttribute ("DSP_3RD_PARTY_PERIODIC_READ"), c.storedThirdParty);
        EXPECT_EQ (stored->getStringAttribute ("FULL_PARAM_READ") == "TRUE", c.storedFullRead);
        EXPECT_EQ (stored->getIntAttribute ("LANGUAGE"), c.storedLanguage);
        EXPECT_EQ (stored->getStringAttribute ("LAST_USED_IP"), c.ipShown);
        // The control goes at the end of each case, so the next make starts a fresh one.
        control.reset();
    }
}

// Even after a box was changed, Cancel leaves the settings file byte for byte as it was before the
// dialog opened.
TEST_F (XControlFixture, ConfigurationCancelLeavesSettingsUntouched)
{
    fillItemTexts();
    XwriteSettings ("OFFLINE_TORANCE=\"6\"");
    hosts.ips = { "10.77.0.1" };
    auto& ctl = make();
    fire();
    const auto file = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("Settings.xml");
    const auto before = file.loadFileAsString();
    ctl.XmenuButtonActionHandler (1);
    auto* dialog = XControlConfigDialog::C_Singleton;
    XControlConfigDialog::C_configAdvanceScreen->offlineToleranceBox.setSelectedItemIndex (2);
    dialog->buttonClicked (&dialog->cancelButton);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);
}

// Choosing another language in the configuration dialog stores the language only: the look
// and feel in use keeps its font, and the texts on screen their start language. The next start
// shows the texts in the new language, with the font it chooses for them.
TEST_F (XControlFixture, LanguageSwitchThroughTheConfigurationDialogTakesEffectAtTheNextStart)
{
    struct Case
    {
        const char* name;
        int start, chosen;
    };
    // Start and chosen are language indices, as stored in LANGUAGE.
    const Case cases[] = {
        { "English to Simplified Chinese", 0, 1 },
        { "English to Traditional Chinese", 0, 2 },
        { "Simplified Chinese to English", 1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XresetFoundationState();
        XControlConfigDialog::XdeleteInstance();
        fillItemTexts();
        XwriteSettings ("LANGUAGE=\"" + juce::String (c.start) + "\" LAST_USED_IP=\"10.77.0.1\"");
        hosts.ips = { "10.77.0.1" };
        auto& ctl = make();
        fire();
        auto* lookAndFeel = XLookAndFeel::XgetApplicationLookAndFeel();
        ASSERT_NE (lookAndFeel, nullptr);
        // The application look and feel is the framework default, so the default typeface lookups
        // below reflect it.
        ASSERT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), lookAndFeel);
        const auto familyBefore = lookAndFeel->XgetFontName();
        const float scaleBefore = XLookAndFeel::C_fontScaleFactor;
        const auto chosenFont = "SELECTED_FONT_" + juce::String (c.chosen);
        const auto chosenSize = "FONT_SIZE_" + juce::String (c.chosen);
        const auto fontBefore = XSystemSetting::C_Singleton.selectedFont[c.chosen];
        const int sizeBefore = XSystemSetting::C_Singleton.fontSize[c.chosen];

        ctl.XmenuButtonActionHandler (1);
        auto* dialog = XControlConfigDialog::C_Singleton;
        ASSERT_NE (dialog, nullptr);
        // Combo box IDs start at 1 (ID 0 means no selection), so language n is ID n + 1.
        XControlConfigDialog::C_configScreen->languageBox.setSelectedId (c.chosen + 1);
        dialog->buttonClicked (&dialog->okButton);
        EXPECT_EQ (ctl.XgetCurrentDialog(), nullptr);

        // Stored: the language; the new language's font setting as it was.
        auto stored = XreadSettings();
        ASSERT_NE (stored, nullptr);
        EXPECT_EQ (stored->getIntAttribute ("LANGUAGE"), c.chosen);
        EXPECT_EQ (stored->getStringAttribute (chosenFont), fontBefore);
        // The default is the size before the dialog opened, so the check passes when the attribute
        // is absent as well as when it was kept.
        EXPECT_EQ (stored->getIntAttribute (chosenSize, sizeBefore), sizeBefore);

        EXPECT_EQ (lookAndFeel->XgetFontName(), familyBefore);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, scaleBefore);
        // The texts in use are still in the start language, and the font in use has a glyph for
        // every one of them.
        EXPECT_EQ (XLabelText::C_CurrentLanguage, (juce::uint32) c.start);
        auto typefaceInUse = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f));
        EXPECT_EQ (XcharactersWithoutGlyph (*typefaceInUse, XtextsOfLanguage (c.start)), "") << familyBefore;

        // The next start: the new language, in a font that draws its texts.
        restart();
        auto* next = XLookAndFeel::XgetApplicationLookAndFeel();
        ASSERT_NE (next, nullptr);
        EXPECT_EQ (XLabelText::C_CurrentLanguage, (juce::uint32) c.chosen);
        EXPECT_EQ (XSystemSetting::C_Singleton.selectedFont[c.chosen], next->XgetFontName());
        auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f));
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (XcharactersWithoutGlyph (*typeface, XtextsOfLanguage (c.chosen)), "") << next->XgetFontName();
        control.reset();
    }
    // Put back to language 0, so later tests do not start in the last chosen language.
    XTextTables::XsetCurrentLanguage (0);
}

TEST (RuntimeDialogs, ExitAndPageSelectionLayout)
{
    auto* exitDialog = XControlExitDialog::XgetInstance();
    exitDialog->setSize (480, 260);
    exitDialog->resized();
    // Traced: a 480 x 260 dialog puts the question at y 130 and two 70-wide buttons at y 220, at x
    // 130 and x 280.
    EXPECT_EQ (exitDialog->questionLabel.getY(), 130);
    EXPECT_EQ (exitDialog->okButton.getBounds(), juce::Rectangle<int> (130, 220, 70, 30));
    EXPECT_EQ (exitDialog->cancelButton.getBounds(), juce::Rectangle<int> (280, 220, 70, 30));
    XControlExitDialog::XdeleteInstance();

    juce::OwnedArray<juce::Component> pages;
    juce::Array<juce::Component*> list;
    for (int i = 0; i < 5; ++i)
        list.add (pages.add (new juce::Component()));
    auto* select = XControlScreenSelectDialog::XgetInstance();
    select->XsetScreensSelection (list, { "A", "", "C", "D", "E" }, 800, 480);
    // Traced: an 800 x 480 area gives a 780 x 460 dialog; pictures 160 wide step by 180 from x 20,
    // so the fourth stands at 560 and the fifth wraps to y 20 + 96 + 20 = 136.
    EXPECT_EQ (select->getWidth(), 780);
    EXPECT_EQ (select->getHeight(), 460);
    auto* screen = XControlScreenSelectDialog::C_selectScreen;
    ASSERT_EQ (screen->pictures.size(), 5);
    EXPECT_EQ (screen->pictures[3]->getBounds(), juce::Rectangle<int> (560, 20, 160, 96));
    EXPECT_EQ (screen->pictures[4]->getBounds(), juce::Rectangle<int> (20, 136, 160, 96));
    // The empty second name is shown as "No Name".
    EXPECT_EQ (screen->labels[1]->getText(), "No Name");

    struct Host : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int, int b) override { button = b; }
        int button = -1;
    } host;
    select->XaddDialogButtonListener (&host);
    // The thumb action reports button 3 here, and Cancel reports button 0.
    select->XperformThumbAction (17, 0, 0, 0, 2);
    EXPECT_EQ (host.button, 3);
    select->buttonClicked (&select->cancelButton);
    EXPECT_EQ (host.button, 0);
    XControlScreenSelectDialog::XdeleteInstance();
}

} // namespace controlconfigdialogtest
