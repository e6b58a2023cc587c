#include "dialogs/XConsole3rdPartyByteView.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "support/XTestPictures.h"
#include <gtest/gtest.h>

namespace xconsole3rdpartybyteviewtest
{

namespace
{
    using View = XConsole3rdPartyByteView;

    juce::MemoryBlock blockOf (std::initializer_list<int> bytes)
    {
        juce::MemoryBlock block;
        for (int b : bytes)
            block.append (&b, 1);
        return block;
    }

    juce::MemoryBlock counting (int length, int from = 0x41)
    {
        juce::MemoryBlock block;
        for (int i = 0; i < length; ++i)
        {
            const auto b = (juce::uint8) (from + i);
            block.append (&b, 1);
        }
        return block;
    }

    bool isRed (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 110 && c.getBlue() < 110; }
    bool isDark (juce::Colour c) { return c.getRed() < 90 && c.getGreen() < 90 && c.getBlue() < 90; }

    // The pixels of an area that pass a test, as a mask relative to the area.
    std::vector<bool> maskOf (const juce::Image& image, juce::Rectangle<int> area, bool (*test) (juce::Colour))
    {
        std::vector<bool> mask;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                mask.push_back (test (image.getPixelAt (x, y)));
        return mask;
    }

    // One text alone in a cell, drawn the plain way: what a cell must show.
    juce::Image referenceText (juce::Rectangle<int> canvas, const juce::String& text, juce::Rectangle<int> box,
                               juce::Colour colour, juce::Colour background)
    {
        juce::Image image (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        if (! background.isTransparent())
        {
            g.setColour (background);
            g.fillRect (box);
        }
        g.setColour (colour);
        g.setFont (XLookAndFeel::C_fontSizeLarge);
        g.drawText (text, box, juce::Justification::centred, false);
        return image;
    }

    juce::Image drawView (const View::Input& input)
    {
        juce::Image image (juce::Image::ARGB, 760, 200, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        View::Xdraw (g, input);
        return image;
    }

    class XConsole3rdPartyByteViewTest : public ::testing::Test
    {
    protected:
        void SetUp() override { XGUIConstant::XinitializeConstant(); }
        void TearDown() override { XGUIConstant::XreleaseConstant(); }
    };
}

// Every case: where each cell lands, its background, the token above it and its hex value,
// checked on the drawn picture against each text drawn alone in its expected place.
TEST_F (XConsole3rdPartyByteViewTest, CellsTakeTheirPlaceColourTokenAndHexValue)
{
    const juce::StringArray writeTokens { "W", "1", "2", "3", "4", "?" };
    const auto start = XGUIConstant::C_3rdPartyStartByteColour;
    const auto sum = XGUIConstant::C_3rdPartyCheckSumColour;
    const auto data = XGUIConstant::C_3rdPartyDataColour;
    const auto none = juce::Colours::transparentBlack;

    struct Cell { int p, x, y; juce::Colour background; const char* token; };
    struct Case
    {
        const char* name;
        View::Input input;
        juce::MemoryBlock bytes;
        std::vector<Cell> cells;
    };

    std::vector<Case> cases;
    {
        // Message dialog: start byte one cell left of the row, checksum type 1 at 5-6, end byte.
        Case c { "start, checksum 5-6, end", {}, blockOf ({ 0x02, 'W', '1', '2', 0x10, 0x20, 0x0D }), {} };
        c.input.rowX = 262; c.input.top = 40; c.input.startOutdented = true;
        c.input.startPresent = c.input.endPresent = c.input.checksumPresent = true;
        c.input.checksum = { 5, 7 };
        c.input.tokens = &writeTokens;
        c.cells = { { 1, 232, 40, start, "" }, { 2, 262, 40, none, "W" }, { 4, 322, 40, none, "2" },
                    { 5, 352, 40, sum, "3" }, { 6, 382, 40, sum, "4" }, { 7, 412, 40, start, "?" } };
        cases.push_back (std::move (c));
    }
    {
        // Checksum type 3 with an end byte: the byte before the end byte, whatever the range.
        Case c { "type 3 before the end byte", {}, blockOf ({ 'A', 'B', 'C', 'D', 0x0D }), {} };
        c.input.rowX = 180; c.input.top = 10;
        c.input.endPresent = c.input.checksumPresent = c.input.checksumLastByte = true;
        c.input.checksum = { 1, 3 };
        c.cells = { { 1, 180, 10, none, "A" }, { 2, 210, 10, none, "B" }, { 4, 270, 10, sum, "D" }, { 5, 300, 10, start, "" } };
        cases.push_back (std::move (c));
    }
    {
        // Sixteen bytes without a start byte wrap after the fifteenth cell.
        Case c { "16 bytes wrap", {}, counting (16), {} };
        c.input.rowX = 262; c.input.top = 20; c.input.startOutdented = true;
        c.input.valueFormatSet = true; c.input.hasValueRange = true; c.input.value = { 15, 17 };
        c.cells = { { 1, 262, 20, none, "A" }, { 14, 652, 20, none, "N" }, { 15, 682, 20, data, "O" },
                    { 16, 262, 50, data, "P" } };
        cases.push_back (std::move (c));
    }
    {
        // With a start byte the first row of the message dialog holds all sixteen.
        Case c { "16 bytes with start byte", {}, counting (16), {} };
        c.input.rowX = 262; c.input.top = 20; c.input.startOutdented = true; c.input.startPresent = true;
        c.cells = { { 1, 232, 20, start, "A" }, { 2, 262, 20, none, "B" }, { 16, 682, 20, none, "P" } };
        cases.push_back (std::move (c));
    }
    {
        // The test dialog keeps 15 cells a row, start byte or not.
        Case c { "test dialog rows", {}, counting (17), {} };
        c.input.rowX = 180; c.input.top = 55; c.input.startPresent = true;
        c.cells = { { 1, 180, 55, start, "A" }, { 15, 600, 55, none, "O" }, { 16, 180, 85, none, "P" }, { 17, 210, 85, none, "Q" } };
        cases.push_back (std::move (c));
    }
    {
        // Blank and DEL have no token; an unset value position colours nothing.
        Case c { "unprintable bytes, unset value", {}, blockOf ({ 0x20, 0x7f, 0x21, 0x7e }), {} };
        c.input.rowX = 180; c.input.top = 10;
        c.input.valueFormatSet = true; c.input.hasValueRange = true; c.input.value = { -1, -2 };
        c.cells = { { 1, 180, 10, none, "" }, { 2, 210, 10, none, "" }, { 3, 240, 10, none, "!" }, { 4, 270, 10, none, "~" } };
        cases.push_back (std::move (c));
    }
    {
        // A value range without value format colours nothing; a token list shorter than the
        // message leaves the last cells without tokens.
        Case c { "no value format, short token list", {}, blockOf ({ 1, 2, 3, 4, 5, 6, 7, 8 }), {} };
        c.input.rowX = 262; c.input.top = 10;
        c.input.hasValueRange = true; c.input.value = { 1, 5 };
        c.input.tokens = &writeTokens;
        c.cells = { { 1, 262, 10, none, "W" }, { 6, 412, 10, none, "?" }, { 7, 442, 10, none, "" }, { 8, 472, 10, none, "" } };
        cases.push_back (std::move (c));
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.input.bytes = &c.bytes;
        const auto image = drawView (c.input);
        testpictures::writeArtefact (image, "byteview", juce::String (c.name).replaceCharacters (" ,", "__") + ".png");
        const int length = (int) c.bytes.getSize();
        for (const auto& cell : c.cells)
        {
            SCOPED_TRACE ("position " + std::to_string (cell.p));
            EXPECT_EQ (View::XcellOrigin (c.input, cell.p), juce::Point<int> (cell.x, cell.y));
            EXPECT_EQ (View::XcellColour (c.input, cell.p, length).getARGB(), cell.background.getARGB());
            EXPECT_EQ (View::XcellToken (c.input, cell.p), juce::String (cell.token));

            // The cell's background, away from the text.
            const auto probe = image.getPixelAt (cell.x + 2, cell.y + 14 + 7);
            EXPECT_EQ (probe.getARGB(), (cell.background.isTransparent() ? juce::Colours::white : cell.background).getARGB());

            // The token: the red pixels around the cell are those of the token alone.
            const juce::Rectangle<int> tokenArea (cell.x, cell.y - 2, 30, 16);
            const auto tokenBox = c.input.tokens != nullptr ? juce::Rectangle<int> (cell.x + 1, cell.y, 28, 14)
                                                           : juce::Rectangle<int> (cell.x, cell.y, 30, 14);
            const auto tokenReference = referenceText (image.getBounds(), cell.token, tokenBox, juce::Colours::red, none);
            EXPECT_EQ (maskOf (image, tokenArea, isRed), maskOf (tokenReference, tokenArea, isRed));
            if (*cell.token != 0)
            {
                EXPECT_GT (testpictures::countWhere (image, tokenArea, isRed), 0);
            }

            // The hex value on the cell's background.
            const juce::Rectangle<int> hexBox (cell.x, cell.y + 14, 30, 14);
            const auto hex = juce::String::toHexString ((int) (juce::uint8) c.bytes[(size_t) (cell.p - 1)]).paddedLeft ('0', 2);
            const auto hexReference = referenceText (image.getBounds(), hex, hexBox, juce::Colours::black, cell.background);
            const auto hexArea = hexBox.withTrimmedTop (2);
            EXPECT_EQ (maskOf (image, hexArea, isDark), maskOf (hexReference, hexArea, isDark));
            EXPECT_GT (testpictures::countWhere (image, hexArea, isDark), 0);
        }
    }
}

TEST_F (XConsole3rdPartyByteViewTest, AnEmptyMessageDrawsNothing)
{
    juce::MemoryBlock empty;
    View::Input input;
    input.bytes = &empty;
    input.rowX = 180;
    input.startPresent = input.endPresent = true;
    const auto image = drawView (input);
    EXPECT_EQ (testpictures::countWhere (image, image.getBounds(), [] (juce::Colour c) { return c != juce::Colours::white; }), 0);
    input.bytes = nullptr;
    EXPECT_EQ (testpictures::countWhere (drawView (input), image.getBounds(), [] (juce::Colour c) { return c != juce::Colours::white; }), 0);
}

} // namespace xconsole3rdpartybyteviewtest
