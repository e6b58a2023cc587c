#pragma once
#include "foundation/XJuceHeaders.h"

// The application's look and feel: the house font of the current language (chosen from a
// short list of preferred families the host may have), one font scale factor for every text,
// and the standard text heights used across the GUI.
class XLookAndFeel : public juce::LookAndFeel_V3
{
public:
    static constexpr int C_numLanguages = 7;
    static constexpr int C_numPreferredFonts = 3;

    // Lists the host's font families.
    XLookAndFeel();
    // Uses the given font families in place of the host's list.
    explicit XLookAndFeel (const juce::StringArray& hostFontFamilies);
    ~XLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    int getMenuBarItemWidth (juce::MenuBarComponent& menuBar, int itemIndex, const juce::String& itemText) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent& menuBar, int itemIndex, const juce::String& itemText) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    // Alert boxes are temporary windows (override-redirect on X): each stays over the windows
    // that were there when it came up. Without a window manager the framework's raising of the
    // modal box in front puts an ordinary box behind it on top of it instead; it leaves a
    // temporary window where it is.
    int getAlertBoxWindowFlags() override;

    // Chooses the default typeface of the current language from its preferred fonts; when the
    // host has none of them, from the host's families that cover the language (size index 1).
    // False (and nothing changed) when neither gives a font.
    bool XpickPerferredFonts();
    // Applies the font name and font size index that the settings keep for the current
    // language, writing a newly chosen font back into them.
    void XsetDefaultFontTypeFaceName();

    // Makes the family the chosen font and the default sans-serif typeface.
    void XswitchDefaultFont (const juce::String& family);
    // Sets the font size index; 0 to 5 select the scale factor, another index keeps it. The
    // five static sizes are recomputed in either case.
    void XapplyFontSizeIndex (int index);

    const juce::StringArray& XgetAvailableFonts() const { return availableFonts; }
    const juce::String& XgetFontName() const { return fontName; }
    int XgetFontSizeIndex() const { return fontSizeIndex; }

    // Start-up, after the settings are read: a new look and feel with the host's fonts, set to
    // the font and size the settings keep for the current language, handed to the settings
    // (which own it and destroy the one held before).
    static XLookAndFeel& XinstallApplicationLookAndFeel();
    // The look and feel the settings hold; null when there is none.
    static XLookAndFeel* XgetApplicationLookAndFeel();

    // Host font families as listed for the look and feel: names beginning with "." left out,
    // each once, sorted without regard to case.
    static juce::StringArray XlistHostFontFamilies (const juce::StringArray& families);

    static float C_fontScaleFactor;
    static float C_fontSizeTitle, C_fontSizeLarge, C_fontSizeMedium, C_fontSizeSmall, C_fontSizeTinny;
    static const juce::String C_preferredFonts[C_numLanguages][C_numPreferredFonts];
    static const int C_preferredFontSize[C_numLanguages][C_numPreferredFonts];
    static const float C_fontScaleTable[6];

private:
    void xinitialise (const juce::StringArray& hostFontFamilies);
    // The family and size index start-up takes for the language: its first preferred font
    // the host has, else a host family that covers it (size index 1). False when neither.
    bool xchooseFont (int language, juce::String& family, int& sizeIndex);
    bool xchooseHostFontForLanguage (int language, juce::String& family, int& sizeIndex);
    static void xupdateFontSizes();
    static int xcurrentLanguage();

    juce::StringArray availableFonts;
    juce::String fontName;
    int fontSizeIndex = 1;
    // The last host family logged as a language's font, as "language:family".
    juce::String loggedHostChoice;

    JUCE_DECLARE_NON_COPYABLE (XLookAndFeel)
};
