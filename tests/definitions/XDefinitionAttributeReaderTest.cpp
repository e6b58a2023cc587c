#include <gtest/gtest.h>
#include "definitions/XDefinitionAttributeReader.h"

namespace xdefinitionattributereadertest
{

namespace
{
    std::vector<std::string> split (const char* text, bool keepQuoted)
    {
        std::vector<std::string> tokens;
        for (const auto& token : XDefinitionAttributeReader::XsplitTokens (juce::String::fromUTF8 (text), keepQuoted))
            tokens.push_back (token.toStdString());
        return tokens;
    }
}

TEST (XDefinitionAttributeReader, SplitTokensAtEverySeparator)
{
    struct Case
    {
        const char* text;
        bool keepQuoted;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        { "", false, {} },
        { "", true, {} },
        { "A", false, { "A" } },
        { " ", false, { "", "" } },
        { "A B", false, { "A", "B" } },
        // Each separator ends a token: doubled, leading and trailing ones give empty tokens.
        { "A  B", false, { "A", "", "B" } },
        { "\tA\r\nB ", false, { "", "A", "", "B", "" } },
        // Quotes kept: blanks, tabs and line ends inside them do not split, the quotes stay.
        { "X\"A B\" C", true, { "X\"A B\"", "C" } },
        { "X\"A B\" C", false, { "X\"A", "B\"", "C" } },
        { "\"A\tB\nC\rD\" E", true, { "\"A\tB\nC\rD\"", "E" } },
        { "\"\" \"\"", true, { "\"\"", "\"\"" } },
        { "A \"B C", true, { "A", "\"B C" } },
        { "\"A\"B\" C\"", true, { "\"A\"B\" C\"" } },
        // Letters beyond ASCII are copied as they are.
        { "Gr\xc3\xbc\xc3\x9f\xe2\x80\x94" "e \xf0\x9f\x8e\x9a", false, { "Gr\xc3\xbc\xc3\x9f\xe2\x80\x94" "e", "\xf0\x9f\x8e\x9a" } },
        { "\"\xc3\xa9 \xc3\xa9\" \xc3\xa9", true, { "\"\xc3\xa9 \xc3\xa9\"", "\xc3\xa9" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.text) + (c.keepQuoted ? " (quotes kept)" : ""));
        EXPECT_EQ (split (c.text, c.keepQuoted), c.tokens);
    }

    // One long quoted run stays one token, byte for byte.
    std::string run ("\"");
    for (int i = 0; i < 20000; ++i)
        run += std::to_string (i) + (i % 3 == 0 ? " " : "\t");
    run += "\"";
    EXPECT_EQ (split ((run + " Z").c_str(), true), (std::vector<std::string> { run, "Z" }));
}

} // namespace xdefinitionattributereadertest
