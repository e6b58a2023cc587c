/*
 * Checks, for a handful of language indices, the tag that XHostFontCoverage gives each one. It
 * also checks that the family list built for that language holds the family installed for its
 * script and leaves out a family of another script. A failed check prints the whole list, so a
 * host without the expected fonts shows what it has.
 */
#include <gtest/gtest.h>
#include "gui/look/XHostFontCoverage.h"

namespace xhostfontcoveragetest
{

// Fonts of tools/install-deps.sh: DejaVu Sans (Latin), AR PL SungtiL GB (Simplified Chinese),
// AR PL Mingti2L Big5 (Traditional Chinese).
TEST (XHostFontCoverage, FamiliesPerLanguage)
{
    struct LanguageCase
    {
        int language;
        const char* tag;
        const char* listed;
        const char* notListed;
    };
    // Index 9 expects the tag en and the Latin family, just as index 0 does.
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
}

} // namespace xhostfontcoveragetest
