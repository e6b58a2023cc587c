/*
 * Asks fontconfig which font families carry the glyphs of a user-interface language. A language
 * number becomes a fontconfig tag. A sans-serif pattern with that tag goes through the host's
 * configured and default substitutions, and fontconfig sorts every installed font against it. Only
 * scalable fonts whose language set matches the tag exactly are kept, and their family names are
 * collected once each in sorted order. Fontconfig is initialised on first use through a
 * function-local static.
 */
#include "gui/look/XHostFontCoverage.h"
#include <fontconfig/fontconfig.h>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace
{
    const char* const fontconfigLanguageTags[] = { "en", "zh-cn", "zh-tw", "de", "it", "fr", "es" };

    struct FcPatternDeleter { void operator() (FcPattern* p) const { FcPatternDestroy (p); } };
    struct FcFontSetDeleter { void operator() (FcFontSet* s) const { FcFontSetDestroy (s); } };
    struct FcLangSetDeleter { void operator() (FcLangSet* l) const { FcLangSetDestroy (l); } };

    // Loads the host's configuration once; later calls only report whether that worked.
    bool fontconfigReady()
    {
        // The static is initialised once, in a thread-safe way. If FcInit fails, it is never tried
        // again and every lookup returns an empty list.
        static const bool ready = FcInit() == FcTrue;
        return ready;
    }

    bool isScalableFont (FcPattern* font)
    {
        // Starts as true, so a font that has no FC_SCALABLE entry counts as scalable and is only
        // skipped when it says it is not.
        FcBool scalable = FcTrue;
        return FcPatternGetBool (font, FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable == FcTrue;
    }
}

const char* XHostFontCoverage::XlanguageTag (int language)
{
    return (language >= 0 && language < (int) std::size (fontconfigLanguageTags)) ? fontconfigLanguageTags[language] : fontconfigLanguageTags[0];
}

juce::StringArray XHostFontCoverage::XfamiliesForLanguage (int language)
{
    juce::StringArray families;
    if (! fontconfigReady())
        return families;

    const auto* tag = (const FcChar8*) XlanguageTag (language);
    std::unique_ptr<FcPattern, FcPatternDeleter> pattern (FcPatternCreate());
    std::unique_ptr<FcLangSet, FcLangSetDeleter> languages (FcLangSetCreate());
    if (pattern == nullptr || languages == nullptr)
        return families;
    FcLangSetAdd (languages.get(), tag);
    FcPatternAddString (pattern.get(), FC_FAMILY, (const FcChar8*) "sans-serif");
    FcPatternAddLangSet (pattern.get(), FC_LANG, languages.get());
    FcConfigSubstitute (nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute (pattern.get());

    FcResult result = FcResultNoMatch;
    // With trimming off (FcFalse), the set holds every font the host knows, best match first, not
    // just the ones that add coverage.
    std::unique_ptr<FcFontSet, FcFontSetDeleter> sorted (FcFontSort (nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (sorted == nullptr)
        return families;

    std::set<std::string> listed;
    for (int i = 0; i < sorted->nfont; ++i)
    {
        auto* font = sorted->fonts[i];
        FcLangSet* fontLanguages = nullptr;
        // Only an exact match counts. For "zh-tw", a font that lists zh-cn but not zh-tw gives
        // FcLangDifferentTerritory and is skipped, like fonts without a language set and bitmap
        // fonts.
        if (FcPatternGetLangSet (font, FC_LANG, 0, &fontLanguages) != FcResultMatch
             || FcLangSetHasLang (fontLanguages, tag) != FcLangEqual
             || ! isScalableFont (font))
            continue;

        FcChar8* family = nullptr;
        // A font may carry several family names (index 0, 1, …), and all of them are taken in
        // turn.
        for (int n = 0; FcPatternGetString (font, FC_FAMILY, n, &family) == FcResultMatch; ++n)
            if (listed.insert ((const char*) family).second)
                families.add (juce::String::fromUTF8 ((const char*) family));
    }
    return families;
}
