/*
 * Chooses the default sans-serif typeface for the current interface language and scales every text
 * size by one shared factor. Construction filters the host's family list and picks the first
 * preferred family of the language, or else a host family that fontconfig reports as covering it.
 * XinstallApplicationLookAndFeel hands a new instance to the settings, and
 * XsetDefaultFontTypeFaceName then reconciles its font and size with what the settings keep. The
 * scale factor and text sizes are statics, so a size change on any instance affects all of them.
 */
#include "gui/look/XLookAndFeel.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "gui/look/XHostFontCoverage.h"
#include <cmath>

// These start values equal the base sizes at factor 1.0, the same numbers xupdateFontSizes
// multiplies.
float XLookAndFeel::C_fontScaleFactor = 1.0f;
float XLookAndFeel::C_fontSizeTitle = 18.0f;
float XLookAndFeel::C_fontSizeLarge = 15.0f;
float XLookAndFeel::C_fontSizeMedium = 12.0f;
float XLookAndFeel::C_fontSizeSmall = 11.0f;
float XLookAndFeel::C_fontSizeTinny = 10.0f;

// Rows are languages as xcurrentLanguage numbers them, and columns are tried from left to right.
const juce::String XLookAndFeel::C_preferredFonts[C_numLanguages][C_numPreferredFonts] =
{
    { "Arial Unicode MS", "Arial", "Times New Roman" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC" },
    { "Arial Unicode MS", "Hiraqino Sans GB", "Hannotate SC" },
    { "Arial", "Courier New", "Times New Roman" },
    { "Arial", "Times New Roman", "Courier" },
    { "Arial", "Times New Roman", "Courier" },
    { "Arial", "Times New Roman", "Courier" }
};

// The size index that goes with each preferred font, used as an index into C_fontScaleTable. For
// example, language 0 with "Arial Unicode MS" gives index 1 (factor 1.0), and with "Arial" gives
// index 2 (factor 0.9).
const int XLookAndFeel::C_preferredFontSize[C_numLanguages][C_numPreferredFonts] =
{
    { 1, 2, 2 },
    { 1, 2, 0 },
    { 1, 2, 0 },
    { 2, 2, 2 },
    { 2, 2, 2 },
    { 2, 2, 2 },
    { 2, 2, 2 }
};

// Index 0 gives 1.3, so the title size becomes 18 × 1.3 = 23.4.
const float XLookAndFeel::C_fontScaleTable[6] = { 1.3f, 1.0f, 0.9f, 0.8f, 1.2f, 1.1f };

XLookAndFeel::XLookAndFeel()
{
    xinitialise (XlistHostFontFamilies (juce::Font::findAllTypefaceNames()));
}

XLookAndFeel::XLookAndFeel (const juce::StringArray& hostFontFamilies)
{
    xinitialise (XlistHostFontFamilies (hostFontFamilies));
}

XLookAndFeel::~XLookAndFeel() = default;

XLookAndFeel& XLookAndFeel::XinstallApplicationLookAndFeel()
{
    XSystemSetting::XguardInitialized();
    // Built in full before anything is replaced. The old instance is destroyed only after the
    // settings already hold the new one, and the font is applied only after that, so the settings
    // it writes belong to the installed instance.
    auto created = std::make_unique<XLookAndFeel>();
    auto& lookAndFeel = *created;
    auto previous = std::move (XSystemSetting::C_Singleton.lookAndFeel);
    XSystemSetting::C_Singleton.lookAndFeel = std::move (created);
    previous.reset();
    lookAndFeel.XsetDefaultFontTypeFaceName();
    return lookAndFeel;
}

XLookAndFeel* XLookAndFeel::XgetApplicationLookAndFeel()
{
    // Null both when the settings hold nothing and when they hold a look and feel of another type.
    return dynamic_cast<XLookAndFeel*> (XSystemSetting::C_Singleton.lookAndFeel.get());
}

juce::StringArray XLookAndFeel::XlistHostFontFamilies (const juce::StringArray& families)
{
    juce::StringArray result;
    // For example, {"b", ".Hidden", "A", "b", ""} becomes {"A", "b"} after the filter, the
    // duplicate check and a case-insensitive sort.
    for (const auto& name : families)
        if (name.isNotEmpty() && ! name.startsWithChar ('.'))
            result.addIfNotAlreadyThere (name);
    result.sort (true);
    return result;
}

void XLookAndFeel::xinitialise (const juce::StringArray& hostFontFamilies)
{
    availableFonts = hostFontFamilies;
    fontName = {};
    // Only this instance's index is reset. When no font is found, the static scale factor stays as
    // an earlier instance left it.
    fontSizeIndex = 1;
    if (! XpickPerferredFonts())
        XLogger::Xlog (XLOG_WARNING, "XLookAndFeel::XLookAndFeel: Preferred font not found. Use system default font");
}

int XLookAndFeel::xcurrentLanguage()
{
    XSystemSetting::XguardInitialized();
    const int language = XSystemSetting::C_Singleton.language;
    // A language outside 0 to 6 falls back to 0, so the preferred-font tables are never indexed
    // out of range.
    return (language >= 0 && language < C_numLanguages) ? language : 0;
}

void XLookAndFeel::xupdateFontSizes()
{
    C_fontSizeTitle = 18.0f * C_fontScaleFactor;
    C_fontSizeLarge = 15.0f * C_fontScaleFactor;
    C_fontSizeMedium = 12.0f * C_fontScaleFactor;
    C_fontSizeSmall = 11.0f * C_fontScaleFactor;
    C_fontSizeTinny = 10.0f * C_fontScaleFactor;
}

void XLookAndFeel::XapplyFontSizeIndex (int index)
{
    // An index outside 0 to 5 is still stored but keeps the old factor: for example, 7 after 2
    // leaves 0.9.
    fontSizeIndex = index;
    if (index >= 0 && index < 6)
        C_fontScaleFactor = C_fontScaleTable[index];
    xupdateFontSizes();
}

void XLookAndFeel::XswitchDefaultFont (const juce::String& family)
{
    fontName = family;
    setDefaultSansSerifTypefaceName (family);
    // Clears any typeface set earlier, so that the family name just set is the one the look and
    // feel resolves.
    setDefaultSansSerifTypeface (nullptr);
}

bool XLookAndFeel::XpickPerferredFonts()
{
    juce::String family;
    int sizeIndex = 1;
    // On failure, the current font name and size index are left exactly as they were.
    if (! xchooseFont (xcurrentLanguage(), family, sizeIndex))
        return false;
    XswitchDefaultFont (family);
    XapplyFontSizeIndex (sizeIndex);
    return true;
}

bool XLookAndFeel::xchooseFont (int language, juce::String& family, int& sizeIndex)
{
    if (availableFonts.isEmpty())
        return false;

    for (int rank = 0; rank < C_numPreferredFonts; ++rank)
    {
        const auto& candidate = C_preferredFonts[language][rank];
        // The match ignores case, and the first preferred rank the host has wins together with its
        // own size index.
        if (availableFonts.contains (candidate, false))
        {
            family = candidate;
            sizeIndex = C_preferredFontSize[language][rank];
            return true;
        }
    }
    return xchooseHostFontForLanguage (language, family, sizeIndex);
}

// The framework on Linux draws a character the typeface lacks as an empty box, where the
// macOS text system would take the glyph from another font. A family that covers the
// language stands in for the preferred names the host does not have.
bool XLookAndFeel::xchooseHostFontForLanguage (int language, juce::String& family, int& sizeIndex)
{
    for (const auto& candidate : XHostFontCoverage::XfamiliesForLanguage (language))
    {
        // A family fontconfig names may be missing from the framework's list. Such a family is
        // passed over for the next one in fontconfig's order.
        if (! availableFonts.contains (candidate, false))
            continue;

        family = candidate;
        sizeIndex = 1;
        const auto choice = juce::String (language) + ":" + candidate;
        // Logs only when the language and family pair changes, such as "1:FamilyA" after
        // "0:FamilyA", so repeated picks do not repeat the message.
        if (choice != loggedHostChoice)
        {
            loggedHostChoice = choice;
            XLogger::Xlog (XLOG_ERROR, "XLookAndFeel::XpickPerferredFonts: No preferred font for language :"
                                           + juce::String (language) + " Host font for "
                                           + XHostFontCoverage::XlanguageTag (language) + " :" + candidate);
        }
        return true;
    }
    return false;
}

void XLookAndFeel::XsetDefaultFontTypeFaceName()
{
    const int language = xcurrentLanguage();
    auto& settings = XSystemSetting::C_Singleton;
    auto& configuredFont = settings.selectedFont[language];

    // No font is kept yet: the chosen font and its size index are written back, and the function
    // returns because the size is already applied.
    if (configuredFont.isEmpty())
    {
        if (XpickPerferredFonts())
        {
            configuredFont = fontName;
            settings.fontSize[language] = fontSizeIndex;
        }
        return;
    }

    if (configuredFont != fontName)
    {
        if (availableFonts.contains (configuredFont, false))
        {
            XswitchDefaultFont (configuredFont);
            XLogger::Xlog (XLOG_INFO, "XLookAndFeel::XsetDefaultFontTypeFaceName: Switching font for language :"
                                          + juce::String (language) + " Font name :" + configuredFont);
        }
        else if (XpickPerferredFonts())
        {
            configuredFont = fontName;
        }
    }

    // Runs both when the font stays the same and after a switch, so a size changed in the settings
    // alone still takes effect.
    if (settings.fontSize[language] != fontSizeIndex)
        XapplyFontSizeIndex (settings.fontSize[language]);
}

juce::Typeface::Ptr XLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return juce::LookAndFeel_V3::getTypefaceForFont (font);
}

juce::Font XLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The scale applies before the 0.6 and the 15-point cap does not scale. For example, height 20
    // at 0.9 truncates to 18 and gives 10.8, while height 30 gives 18, which is capped to 15.
    const int scaledHeight = (int) ((float) buttonHeight * C_fontScaleFactor);
    return juce::Font (juce::jmin (15.0f, (float) scaledHeight * 0.6f));
}

juce::Font XLookAndFeel::getPopupMenuFont()
{
    return juce::Font (17.0f * C_fontScaleFactor);
}

int XLookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent& menuBar, int itemIndex, const juce::String& itemText)
{
    const auto font = getMenuBarFont (menuBar, itemIndex, itemText);
    // The text width is rounded up and the bar height is added as padding. The result is never
    // below 40 pixels.
    const int width = (int) std::ceil (font.getStringWidthFloat (itemText)) + menuBar.getHeight();
    return juce::jmax (40, width);
}

juce::Font XLookAndFeel::getMenuBarFont (juce::MenuBarComponent& menuBar, int, const juce::String&)
{
    // Seven tenths of the bar height, times the shared scale factor.
    return juce::Font ((float) menuBar.getHeight() * 0.7f * C_fontScaleFactor);
}

juce::Font XLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Eight tenths of the box height, times the shared scale factor.
    return juce::Font ((float) box.getHeight() * 0.8f * C_fontScaleFactor);
}

int XLookAndFeel::getAlertBoxWindowFlags()
{
    return juce::LookAndFeel_V3::getAlertBoxWindowFlags() | juce::ComponentPeer::windowIsTemporary;
}
