#include <gtest/gtest.h>
#include "gui/look/XHostFontCoverage.h"

namespace xhostfontcoveragetest
{

// Fonts of tools/install-deps.sh: DejaVu Sans (Latin), AR PL SungtiL GB (Simplified Chinese),
// AR PL Mingti2L Big5 (Traditional Chinese).
TEST (XHostFontCoverage, FamiliesPerLanguageAndTextCoverage)
{
    struct LanguageCase
    {
        int language;
        const char* tag;
        const char* listed;
        const char* notListed;
    };
    const LanguageCase languages[] = {
        { 0, "en", "DejaVu Sans", "AR PL SungtiL GB" },
        { 1, "zh-cn", "AR PL SungtiL GB", "DejaVu Sans" },
        { 2, "zh-tw", "AR PL Mingti2L Big5", "AR PL SungtiL GB" },
        { 3, "de", "DejaVu Sans", "AR PL Mingti2L Big5" },
        { 6, "es", "DejaVu Sans", "AR PL SungtiL GB" },
        { 9, "en", "DejaVu Sans", "AR PL SungtiL GB" },
    };
    for (const auto& c : languages)
    {
        SCOPED_TRACE (c.tag);
        EXPECT_STREQ (XHostFontCoverage::XlanguageTag (c.language), c.tag);
        const auto families = XHostFontCoverage::XfamiliesForLanguage (c.language);
        EXPECT_TRUE (families.contains (c.listed)) << families.joinIntoString (", ");
        EXPECT_FALSE (families.contains (c.notListed)) << families.joinIntoString (", ");
    }

    struct TextCase
    {
        const char* family;
        const char* text;
        bool covered;
    };
    const TextCase texts[] = {
        { "DejaVu Sans", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x9ex\xe2\x80\x9c\n", true },
        { "DejaVu Sans", "\xe6\x8e\xa7\xe5\x88\xb6", false },                    // Simplified Chinese
        { "AR PL SungtiL GB", "\xe6\x8e\xa7\xe5\x88\xb6 IP 10.77.0.1", true },
        { "AR PL SungtiL GB", "\xe8\xa8\xad\xe8\xa8\x88", false },                // Traditional only
        { "AR PL Mingti2L Big5", "\xe8\xa8\xad\xe8\xa8\x88", true },
        { "DejaVu Sans", " \t\n", true },                                       // nothing to draw
        { "No Such Family", "abc", false },
        { "", "abc", false },
    };
    for (const auto& c : texts)
    {
        SCOPED_TRACE (juce::String (c.family).toStdString() + " / " + c.text);
        EXPECT_EQ (XHostFontCoverage::XfamilyCoversTexts (c.family, { juce::String::fromUTF8 (c.text) }), c.covered);
    }
}

} // namespace xhostfontcoveragetest
