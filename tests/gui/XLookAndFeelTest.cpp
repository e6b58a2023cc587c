#include <gtest/gtest.h>
#include "support/FoundationTestSupport.h"
#include "support/XGlyphCoverage.h"
#include "foundation/XLogger.h"
#include "localisation/XTextTables.h"

namespace xlookandfeeltest
{

class XLookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override { XresetFoundationState(); }
    XSystemSetting& settings() { return XSystemSetting::C_Singleton; }
};

TEST_F (XLookAndFeelTest, HostFontListLeavesOutDotNamesAndDuplicatesSortedIgnoringCase)
{
    const auto list = XLookAndFeel::XlistHostFontFamilies ({ "zeta", ".Hidden", "Arial", "alpha", "Arial", "", "Beta" });
    EXPECT_EQ (list, juce::StringArray ({ "alpha", "Arial", "Beta", "zeta" }));

    XLookAndFeel hostLookAndFeel;
    for (const auto& name : hostLookAndFeel.XgetAvailableFonts())
        EXPECT_FALSE (name.startsWithChar ('.'));
}

TEST_F (XLookAndFeelTest, PreferredFontChoiceTable)
{
    struct Case
    {
        const char* name;
        int language;
        juce::StringArray hostFonts;
        bool found;
        juce::String font;
        int sizeIndex;
        float scale;
    };
    const Case cases[] =
    {
        { "English with Arial only", 0, { "Arial", "DejaVu Sans" }, true, "Arial", 2, 0.9f },
        { "English first choice", 0, { "Arial", "Arial Unicode MS" }, true, "Arial Unicode MS", 1, 1.0f },
        { "Simplified Chinese with only its third font", 1, { "Hannotate SC" }, true, "Hannotate SC", 0, 1.3f },
        { "German third choice", 3, { "Times New Roman" }, true, "Times New Roman", 2, 0.9f },
        { "names compared with case", 0, { "arial" }, false, "", 1, 1.0f },
        { "none of the language's fonts", 6, { "Example Sans", "Arial Unicode MS" }, false, "", 1, 1.0f },
        { "empty host list", 0, {}, false, "", 1, 1.0f },
        // No preferred name: a listed family that fontconfig says covers the language, index 1.
        // DejaVu Sans and AR PL SungtiL GB / Mingti2L Big5 come with tools/install-deps.sh.
        { "Spanish, host family", 6, { "Example Sans", "DejaVu Sans" }, true, "DejaVu Sans", 1, 1.0f },
        { "Simplified Chinese, host family", 1, { "DejaVu Sans", "AR PL SungtiL GB", "AR PL Mingti2L Big5" }, true, "AR PL SungtiL GB", 1, 1.0f },
        { "Traditional Chinese, host family", 2, { "DejaVu Sans", "AR PL SungtiL GB", "AR PL Mingti2L Big5" }, true, "AR PL Mingti2L Big5", 1, 1.0f },
        { "Simplified Chinese, only a Latin family listed", 1, { "DejaVu Sans" }, false, "", 1, 1.0f },
        { "a preferred name comes before a host family", 3, { "DejaVu Sans", "Times New Roman" }, true, "Times New Roman", 2, 0.9f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XresetFoundationState();
        settings().language = c.language;
        XLookAndFeel lf (c.hostFonts);
        EXPECT_EQ (lf.XgetFontName(), c.font);
        EXPECT_EQ (lf.XgetFontSizeIndex(), c.sizeIndex);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, c.scale);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeTitle, 18.0f * c.scale);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeLarge, 15.0f * c.scale);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeMedium, 12.0f * c.scale);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeSmall, 11.0f * c.scale);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeTinny, 10.0f * c.scale);
        EXPECT_EQ (lf.XpickPerferredFonts(), c.found);
    }
}

TEST_F (XLookAndFeelTest, WidgetFontsFollowTheScaleFactor)
{
    XLookAndFeel lf (juce::StringArray {});
    juce::TextButton button;

    XLookAndFeel::C_fontScaleFactor = 1.0f;
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, 30).getHeight(), 15.0f);   // 18 capped at 15
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, 20).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 17.0f);

    XLookAndFeel::C_fontScaleFactor = 0.8f;
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, 30).getHeight(), 14.4f);
    EXPECT_FLOAT_EQ (lf.getTextButtonFont (button, 21).getHeight(), 9.6f);   // 16.8 cut to 16
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 17.0f * 0.8f);

    juce::ComboBox box;
    box.setSize (100, 25);
    EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), 25.0f * 0.8f * 0.8f);

    XLookAndFeel::C_fontScaleFactor = 1.0f;
    juce::MenuBarComponent menuBar;
    menuBar.setSize (300, 20);
    EXPECT_FLOAT_EQ (lf.getMenuBarFont (menuBar, 0, "File").getHeight(), 14.0f);
    EXPECT_EQ (lf.getMenuBarItemWidth (menuBar, 0, "ab"), 40);   // narrow text: the minimum
    const juce::String longText ("A rather long menu bar item text");
    const int expected = (int) std::ceil (lf.getMenuBarFont (menuBar, 0, longText).getStringWidthFloat (longText)) + 20;
    ASSERT_GT (expected, 40);
    EXPECT_EQ (lf.getMenuBarItemWidth (menuBar, 0, longText), expected);

    EXPECT_NE (lf.getTypefaceForFont (juce::Font (12.0f)), nullptr);
}

// Applying the stored font settings of the current language at start-up.
TEST_F (XLookAndFeelTest, ApplyingTheStoredFontOfTheLanguage)
{
    // No stored font: the preferred choice is stored with its size index, nothing more.
    settings().language = 3;
    {
        XLookAndFeel lf ({ "Arial", "DejaVu Sans" });
        lf.XsetDefaultFontTypeFaceName();
        EXPECT_EQ (settings().selectedFont[3], "Arial");
        EXPECT_EQ (settings().fontSize[3], 2);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, 0.9f);
    }

    // No stored font, no preferred font and no listed family covering the language: the
    // stored size index is not applied either.
    XresetFoundationState();
    settings().fontSize[0] = 5;
    {
        XLookAndFeel lf ({ "Example Sans" });
        lf.XsetDefaultFontTypeFaceName();
        EXPECT_TRUE (settings().selectedFont[0].isEmpty());
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, 1.0f);
    }

    // No stored font and no preferred font: the host's family for the language is stored with
    // size index 1.
    XresetFoundationState();
    settings().language = 1;
    settings().fontSize[1] = 5;
    {
        XLookAndFeel lf ({ "DejaVu Sans", "AR PL SungtiL GB" });
        lf.XsetDefaultFontTypeFaceName();
        EXPECT_EQ (settings().selectedFont[1], "AR PL SungtiL GB");
        EXPECT_EQ (settings().fontSize[1], 1);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, 1.0f);
    }

    // A stored font the host lacks is replaced by the preferred one; the stored size applies.
    XresetFoundationState();
    settings().selectedFont[0] = "Missing Font";
    settings().fontSize[0] = 4;
    {
        XLookAndFeel lf ({ "Arial", "DejaVu Sans" });
        lf.XsetDefaultFontTypeFaceName();
        EXPECT_EQ (settings().selectedFont[0], "Arial");
        EXPECT_EQ (settings().fontSize[0], 4);
        EXPECT_EQ (lf.XgetFontSizeIndex(), 4);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, 1.2f);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeTitle, 18.0f * 1.2f);
    }

    // A stored font the host has becomes the font; settings stay as stored.
    XresetFoundationState();
    settings().selectedFont[0] = "DejaVu Sans";
    settings().fontSize[0] = 3;
    {
        XLookAndFeel lf ({ "Arial", "DejaVu Sans" });
        lf.XsetDefaultFontTypeFaceName();
        EXPECT_EQ (lf.XgetFontName(), "DejaVu Sans");
        EXPECT_EQ (settings().selectedFont[0], "DejaVu Sans");
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, 0.8f);
    }

    // A size index outside the table keeps the scale and recomputes the sizes from it.
    XresetFoundationState();
    settings().selectedFont[0] = "Arial";
    settings().fontSize[0] = 7;
    {
        XLookAndFeel lf ({ "Arial" });
        XLookAndFeel::C_fontSizeMedium = 99.0f;
        lf.XsetDefaultFontTypeFaceName();
        EXPECT_EQ (lf.XgetFontSizeIndex(), 7);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontScaleFactor, 0.9f);
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeMedium, 12.0f * 0.9f);
    }
}

TEST_F (XLookAndFeelTest, StartUpStoresTheHostsPreferredFontOrKeepsTheDefault)
{
    settings().language = 0;
    XSystemSetting::XinitializeApplication ("Fonts", "Fonts", true, false);
    auto& lf = XLookAndFeel::XinstallApplicationLookAndFeel();
    EXPECT_EQ (XLookAndFeel::XgetApplicationLookAndFeel(), &lf);
    if (lf.XgetFontName().isEmpty())
    {
        EXPECT_TRUE (settings().selectedFont[0].isEmpty());
        EXPECT_FLOAT_EQ (XLookAndFeel::C_fontSizeMedium, 12.0f);
    }
    else
    {
        EXPECT_EQ (settings().selectedFont[0], lf.XgetFontName());
        EXPECT_EQ (settings().fontSize[0], lf.XgetFontSizeIndex());
    }

    // The framework can draw with it without a window.
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    juce::Graphics g (image);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    g.drawText ("Starharbor", image.getBounds(), juce::Justification::centred);
    settings().lookAndFeel.reset();
}

// For each language, the typeface that the look and feel chooses from this host's fonts has a
// glyph for every character of the label, message and tooltip texts of that language.
TEST_F (XLookAndFeelTest, ChosenTypefaceHasAGlyphForEveryTextOfItsLanguage)
{
    for (int language = 0; language < XLookAndFeel::C_numLanguages; ++language)
    {
        SCOPED_TRACE ("language " + juce::String (language).toStdString());
        XresetFoundationState();
        settings().language = language;
        XTextTables::XsetCurrentLanguage ((juce::uint32) language);
        XLookAndFeel lf;
        lf.XsetDefaultFontTypeFaceName();
        auto typeface = lf.getTypefaceForFont (juce::Font (12.0f));
        ASSERT_NE (typeface, nullptr);
        const auto missing = XcharactersWithoutGlyph (*typeface, XtextsOfLanguage (language));
        EXPECT_TRUE (missing.isEmpty()) << "chosen family \"" << lf.XgetFontName() << "\" lacks "
                                        << missing.length() << " characters, among them "
                                        << missing.substring (0, 30);
    }
    XTextTables::XsetCurrentLanguage (0);
}

// A host family chosen for a language is logged once (level 1), however often it is chosen.
TEST_F (XLookAndFeelTest, HostFamilyChoiceIsLoggedOnce)
{
    delete XLogger::C_logFilePtr;
    XLogger::C_logFilePtr = nullptr;
    const auto folder = XmakeTestFolder ("fontlog");
    settings().dataFolder = folder.getFullPathName();
    settings().logToFile = true;
    settings().language = 1;

    XLookAndFeel lf ({ "DejaVu Sans", "AR PL SungtiL GB" });
    lf.XsetDefaultFontTypeFaceName();
    EXPECT_TRUE (lf.XpickPerferredFonts());

    juce::StringArray lines;
    folder.getChildFile ("OrvaneSystem.log").readLines (lines);
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].contains ("*ERROR  * XLookAndFeel::XpickPerferredFonts: No preferred font for language :1"
                                    " Host font for zh-cn :AR PL SungtiL GB")) << lines[0];

    delete XLogger::C_logFilePtr;
    XLogger::C_logFilePtr = nullptr;
}

} // namespace xlookandfeeltest
