/*
 * Checks the converter modules of the logic library one channel at a time. Most cases are Case
 * rows that runCases turns into one harness step: it builds a fresh harness for the module, writes
 * the settings, initializes it, then hands runTable the input written to channel 0, the report
 * rows expected and the output expected. The last parts of some tests drive the harness directly.
 * They check settings that arrive from the network, the limits those settings are held to, and
 * that a skipped input on one channel leaves the other channels working. Settings are always
 * written before Xinitialize, so the module starts with them.
 */
#include "modules/logic/LogicModuleTableSupport.h"
#include "modules/logic/XCTLLogicConverterModules.h"
#include "modules/logic/XCTLValueConverterModules.h"
#include <cstdio>
#include <cstring>

namespace xctlconvertermodulestest
{

using namespace logictest;

namespace
{
    // Object IDs of the eight converter definitions, the same IDs the definition library test
    // expects for LTON___C through BSTON__C.
    enum : VelmarObjectID
    {
        C_lton = 800501, C_ltob = 800502, C_ntol = 800503, C_ntob = 800504, C_ntobs = 800505, C_btol = 800506,
        C_bton = 800507, C_bston = 800508
    };

    // Builds a byte-stream value from hex text, the form in which byte inputs and outputs are
    // written and compared; hex ("") gives an empty block.
    juce::var hex (const char* text)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (text);
        return juce::var (block);
    }

    // Hex text of a C string's bytes with no separators (spacing 0), used to compare text that a
    // module writes as a byte stream; strlen sets the length, so the terminating zero is never
    // included.
    std::string textHex (const char* text)
    {
        return juce::String::toHexString (text, (int) std::strlen (text), 0).toStdString();
    }

    // One channel of a converter: settings (module type 0, channel 255), one input written, the
    // input's report ("-": none) and the output written ("-": none) with its report text.
    struct Case
    {
        // Shown through SCOPED_TRACE, so a failure names the case that produced it.
        const char* title;
        VelmarObjectID id;
        // Definition name that the expected report rows carry.
        const char* name;
        // Pairs of parameter number and value, written module-wide before initialization;
        // parameters left out keep the definition's default.
        std::vector<std::pair<int, juce::var>> settings;
        // Written to input channel 0; its var type matters, since a number given to BTOL or BTON
        // is skipped rather than converted.
        juce::var input;
        std::string inputText;
        // Expected value written to output channel 0; it is not checked when outputText is "-".
        juce::var output;
        std::string outputText;
    };

    // Each case gets a new harness, so stored state never carries over from one case to the next;
    // "LTON false" depends on this, because its false input is expected to bring no report.
    void runCases (const std::vector<Case>& cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.title);
            XLogicModuleHarness h (c.id);
            for (const auto& [parameter, value] : c.settings)
                h.XsetCurrentValue (0, 255, 0, (juce::uint8) parameter, value);
            // Initialization follows the settings so the module starts from them rather than from
            // its defaults.
            h.Xinitialize();
            Rows rows;
            // Input row: parameter 0 of channel 0, with mod type 9 as the converter definitions
            // give their In and Out parameters.
            if (c.inputText != "-")
                rows.push_back (row (c.name, 9, 0, 0, c.inputText));
            std::vector<TableOut> written;
            if (c.outputText != "-")
            {
                // The output is parameter 1 of the same channel, and the same value is expected
                // among the writes for channel 0.
                rows.push_back (row (c.name, 9, 0, 1, c.outputText));
                written.push_back ({ 0, c.output });
            }
            // A single step: the input on channel 0, the rows expected, and the writes expected.
            runTable (h, { { { { 0, c.input } }, rows, written } });
        }
    }
}

class XCTLConverterModulesTest : public LogicModuleTest {};

TEST_F (XCTLConverterModulesTest, LogicConvertersOfOneChannel)
{
    // LTON writes parameter 2 for true and parameter 3 for false, and any number other than 0
    // counts as true. NTOL compares its input with parameter 3 using the operator in parameter 2,
    // and reports the input with 3 decimals. The cases expect 1.0009 (shown as "1.001") to still
    // equal 1 while 1.002 does not. Operators outside 0..5 give false. BTOL compares the bytes
    // with parameter 2.
    runCases ({
        { "LTON true", C_lton, "LTON___C", { { 2, 5.5 }, { 3, -1.0 } }, true, "1", 5.5, "5.5" },
        { "LTON false (the stored state starts false)", C_lton, "LTON___C", { { 2, 5.5 }, { 3, -1.0 } }, false, "-", -1.0, "-1" },
        { "LTON a number counts as true when not 0", C_lton, "LTON___C", { { 2, 5.5 } }, 2.0, "1", 5.5, "5.5" },
        { "LTOB true", C_ltob, "LTOB___C", { { 2, hex ("aa") }, { 3, hex ("") } }, true, "1", hex ("aa"), "aa" },
        { "LTOB false", C_ltob, "LTOB___C", { { 2, hex ("aa") }, { 3, hex ("") } }, false, "-", hex (""), "" },
        { "NTOL 1.0004 = 1", C_ntol, "NTOL___C", { { 2, 0 }, { 3, 1.0 } }, 1.0004, "1.000", true, "1" },
        { "NTOL 1.0009 = 1", C_ntol, "NTOL___C", { { 2, 0 }, { 3, 1.0 } }, 1.0009, "1.001", true, "1" },
        { "NTOL 1.002 != 1", C_ntol, "NTOL___C", { { 2, 0 }, { 3, 1.0 } }, 1.002, "1.002", false, "0" },
        { "NTOL -0.0009 = 0", C_ntol, "NTOL___C", { { 2, 0 }, { 3, 0.0 } }, -0.0009, juce::String (-0.0009, 3).toStdString(), true, "1" },
        { "NTOL a first 0 is not reported", C_ntol, "NTOL___C", { { 2, 3 }, { 3, 0.0 } }, 0.0, "-", true, "1" },
        { "NTOL operator 6", C_ntol, "NTOL___C", { { 2, 6 }, { 3, 1.0 } }, 1.0, "1.000", false, "0" },
        { "NTOL operator -1", C_ntol, "NTOL___C", { { 2, -1 }, { 3, 1.0 } }, 1.0, "1.000", false, "0" },
        { "NTOL NaN is the smallest", C_ntol, "NTOL___C", { { 2, 4 }, { 3, -1.0e9 } }, C_nan, juce::String (C_nan, 3).toStdString(), true, "1" },
        { "NTOL beyond 64 bits is the smallest", C_ntol, "NTOL___C", { { 2, 5 }, { 3, 0.0 } }, 1.0e300, juce::String (1.0e300, 3).toStdString(), true, "1" },
        { "BTOL equal", C_btol, "BTOL___C", { { 2, hex ("0102") } }, hex ("0102"), "0102", true, "1" },
        { "BTOL longer", C_btol, "BTOL___C", { { 2, hex ("0102") } }, hex ("010203"), "010203", false, "0" },
        { "BTOL two empty streams", C_btol, "BTOL___C", {}, hex (""), "-", true, "1" },
        { "BTOL a number is skipped", C_btol, "BTOL___C", {}, 4.0, "-", {}, "-" },
    });
}

TEST_F (XCTLConverterModulesTest, NumberToBytesInBothByteOrders)
{
    // Parameter 2 picks the number type, and 0..4 follow the definition's strings from 8-bit
    // integer to 64-bit double. Parameter 3 swaps the byte order. Type 0 ignores the swap. Types
    // outside 0..4 write an empty stream.
    runCases ({
        { "type 1 258.9", C_ntob, "NTOB___C", { { 2, 1 } }, 258.9, "258.9", hex ("0201"), "0201" },
        { "type 1 258.9 swapped", C_ntob, "NTOB___C", { { 2, 1 }, { 3, 1 } }, 258.9, "258.9", hex ("0102"), "0102" },
        { "type 0 -1", C_ntob, "NTOB___C", { { 2, 0 } }, -1.0, "-1", hex ("ff"), "ff" },
        { "type 0 300", C_ntob, "NTOB___C", { { 2, 0 } }, 300.0, "300", hex ("2c"), "2c" },
        { "type 0 is never swapped", C_ntob, "NTOB___C", { { 2, 0 }, { 3, 1 } }, -2.0, "-2", hex ("fe"), "fe" },
        { "type 2 swapped", C_ntob, "NTOB___C", { { 2, 2 }, { 3, 1 } }, 16909060.0, "1.69091e+07", hex ("01020304"), "01020304" },
        { "type 2 NaN", C_ntob, "NTOB___C", { { 2, 2 } }, C_nan, numberText (C_nan), hex ("00000080"), "00000080" },
        { "type 2 beyond 32 bits", C_ntob, "NTOB___C", { { 2, 2 }, { 3, 1 } }, 1.0e10, "1e+10", hex ("80000000"), "80000000" },
        { "type 3 1.0 swapped", C_ntob, "NTOB___C", { { 2, 3 }, { 3, 1 } }, 1.0, "1", hex ("3f800000"), "3f800000" },
        { "type 3 beyond the single range", C_ntob, "NTOB___C", { { 2, 3 } }, 1.0e300, "1e+300", hex ("0000807f"), "0000807f" },
        { "type 4 1.0", C_ntob, "NTOB___C", { { 2, 4 } }, 1.0, "1", hex ("000000000000f03f"), "000000000000f03f" },
        { "type 4 1.0 swapped", C_ntob, "NTOB___C", { { 2, 4 }, { 3, 1 } }, 1.0, "1", hex ("3ff0000000000000"), "3ff0000000000000" },
        { "type 7", C_ntob, "NTOB___C", { { 2, 7 } }, 1.0, "1", hex (""), "" },
        { "type -1", C_ntob, "NTOB___C", { { 2, -1 } }, 1.0, "1", hex (""), "" },
    });
}

TEST_F (XCTLConverterModulesTest, NumberToDecimalTextWithHeldDecimalsAndWidth)
{
    // One NTOBS case: decimals (parameter 2), width (3) and left justification (4), kept as vars
    // so that out-of-range and negative settings can be written.
    struct Format
    {
        const char* title;
        juce::var decimals, width, left;
        double input;
        const char* text;
    };
    const Format formats[] = {
        { "width 0, 3 places", 3, 0, false, -2.5, "-2.500" },
        { "width 2 never cuts", 0, 2, false, 12345.0, "12345" },
        { "width 6, 2 places", 2, 6, false, 3.14159, "  3.14" },
        { "left justified", 0, 8, true, 7.0, "7       " },
        { "decimals held at 10", 99, 0, false, 1.0, "1.0000000000" },
        { "width held at 20", 0, 1000, false, 1.0, "                   1" },
        { "negative decimals and width held at 0", -5, -7, true, 2.0, "2" },
        { "the largest double", 10, 20, false, 1.0e308, nullptr },
        { "NaN", 2, 0, false, C_nan, nullptr },
    };
    for (const auto& f : formats)
    {
        SCOPED_TRACE (f.title);
        // 1.0e308 with 10 places prints 309 integer digits, a point and 10 decimals, 320
        // characters in all, so the buffer is 400 bytes.
        char expected[400];
        if (f.text != nullptr)
            std::snprintf (expected, sizeof (expected), "%s", f.text);
        else
            std::snprintf (expected, sizeof (expected), "%*.*f", juce::jlimit (0, 20, (int) f.width),
                           juce::jlimit (0, 10, (int) f.decimals), f.input);
        // A zero input would bring no input report, because its first write is not reported; the
        // expected output is the text's bytes as a stream.
        runCases ({ { f.title, C_ntobs, "NTOBS__C", { { 2, f.decimals }, { 3, f.width }, { 4, f.left } }, f.input,
                      f.input == 0.0 ? "-" : numberText (f.input), hex (textHex (expected).c_str()), textHex (expected) } });
    }

    SCOPED_TRACE ("settings from the network are held as well");
    // A harness with no settings written, so the first output uses the defaults until the network
    // updates below change them.
    XLogicModuleHarness h (C_ntobs);
    h.Xinitialize();
    // Input 1.5 is set and passed once before the table runs, so the two steps below check only
    // the effect of the network updates.
    h.XsetInput (0, 1.5);
    h.Xpass();
    // Decimals of 2147483647 are held at 10, so 1.5 prints with ten places.
    const std::string tenPlaces = textHex ("1.5000000000");
    // Width at its maximum is held at 20, and left justification is on. Decimals of -3 are held at
    // 0, so 1.5 prints as "2" followed by 19 blanks.
    const std::string leftInTwenty = textHex (("2" + std::string (19, ' ')).c_str());
    // In the first step the updates to channel 1 and to parameter 0 are refused and only the
    // decimals update is accepted; the second step accepts width, justification and decimals
    // together.
    runTable (h, { { {}, { row ("NTOBS__C", 9, 0, 1, tenPlaces) }, { { 0, hex (tenPlaces.c_str()) } },
                     { { 1, 2, "1", false }, { 255, 0, "1", false }, { 255, 2, "2147483647", true } } },
                   { {}, { row ("NTOBS__C", 9, 0, 1, leftInTwenty) }, { { 0, hex (leftInTwenty.c_str()) } },
                     { { 255, 3, "2147483647", true }, { 255, 4, "1", true }, { 255, 2, "-3", true } } } });
}

TEST_F (XCTLConverterModulesTest, BytesToNumbers)
{
    // BTON: parameter 2 swaps the byte order and parameter 3 picks the type. Only the type's width
    // of bytes is read, so a fifth byte is ignored. A stream shorter than the type, an empty
    // stream and a number all write nothing, and a type outside 0..4 gives 0. BSTON reads the
    // bytes as text up to a zero byte, skips leading blanks and takes a sign. It stops at the
    // first character that is not part of the number. Type 1 is held at the int maximum and type 3
    // is rounded through float. Text without a number gives 0, and so does an empty stream.
    runCases ({
        { "BTON type 1 swapped", C_bton, "BTON___C", { { 2, 1 }, { 3, 1 } }, hex ("fffe"), "fffe", -2.0, "-2" },
        { "BTON type 1", C_bton, "BTON___C", { { 3, 1 } }, hex ("fffe"), "fffe", -257.0, "-257" },
        { "BTON type 2 ignores the fifth byte", C_bton, "BTON___C", { { 3, 2 } }, hex ("0100000005"), "0100000005", 1.0, "1" },
        { "BTON type 0", C_bton, "BTON___C", { { 3, 0 } }, hex ("ff"), "ff", -1.0, "-1" },
        { "BTON type 3", C_bton, "BTON___C", { { 3, 3 } }, hex ("0000803f"), "0000803f", 1.0, "1" },
        { "BTON type 4 swapped", C_bton, "BTON___C", { { 2, 1 }, { 3, 4 } }, hex ("3ff8000000000000"), "3ff8000000000000", 1.5, "1.5" },
        { "BTON type 4 NaN", C_bton, "BTON___C", { { 3, 4 } }, hex ("000000000000f87f"), "000000000000f87f", C_nan, numberText (C_nan) },
        { "BTON type 7", C_bton, "BTON___C", { { 3, 7 } }, hex ("01"), "01", 0.0, "0" },
        { "BTON shorter than its type", C_bton, "BTON___C", { { 3, 2 } }, hex ("0102"), "0102", {}, "-" },
        { "BTON empty", C_bton, "BTON___C", { { 3, 0 } }, hex (""), "-", {}, "-" },
        { "BTON not a stream", C_bton, "BTON___C", {}, 1.0, "-", {}, "-" },
        { "BSTON type 0 stops at a zero byte", C_bston, "BSTON__C", { { 2, 0 } }, hex ("3432616263003939"), "3432616263003939", 42.0, "42" },
        { "BSTON type 4", C_bston, "BSTON__C", { { 2, 4 } }, hex (textHex ("1e3").c_str()), textHex ("1e3"), 1000.0, "1000" },
        { "BSTON type 3", C_bston, "BSTON__C", { { 2, 3 } }, hex (textHex ("0.1").c_str()), textHex ("0.1"), (double) 0.1f, numberText ((double) 0.1f) },
        { "BSTON type 2 with blanks and a sign", C_bston, "BSTON__C", { { 2, 2 } }, hex (textHex ("  -17x").c_str()), textHex ("  -17x"), -17.0, "-17" },
        { "BSTON type 1 held within the int range", C_bston, "BSTON__C", { { 2, 1 } }, hex (textHex ("99999999999").c_str()), textHex ("99999999999"), 2147483647.0, numberText (2147483647.0) },
        { "BSTON no number", C_bston, "BSTON__C", { { 2, 4 } }, hex (textHex ("abc").c_str()), textHex ("abc"), 0.0, "0" },
        { "BSTON bytes above 0x7f", C_bston, "BSTON__C", { { 2, 0 } }, hex ("3531ff32"), "3531ff32", 51.0, "51" },
        { "BSTON type 7", C_bston, "BSTON__C", { { 2, 7 } }, hex ("31"), "31", 0.0, "0" },
        { "BSTON empty", C_bston, "BSTON__C", { { 2, 4 } }, hex (""), "-", 0.0, "0" },
    });

    SCOPED_TRACE ("an empty stream skips only its own channel");
    // Two channels, so that a skip on channel 0 can be seen next to a working channel 1.
    XLogicModuleHarness h (C_bton, 2);
    h.Xinitialize();
    // Channel 0 gets an empty stream and channel 1 gets one byte. Only channel 1 reports and
    // writes (5), and nothing is written for channel 0.
    runTable (h, { { { { 0, hex ("") }, { 1, hex ("05") } }, { row ("BTON___C", 9, 1, 0, "05"), row ("BTON___C", 9, 1, 1, "5") },
                     { { 1, 5.0 } } } });
}

TEST_F (XCTLConverterModulesTest, ChannelPatternAndNetworkUpdates)
{
    // Four channels sharing one on value (5.5) and one off value (-1); channels 1 and 3 are never
    // written.
    XLogicModuleHarness h (C_lton, 4);
    h.XsetCurrentValue (0, 255, 0, 2, 5.5).XsetCurrentValue (0, 255, 0, 3, -1.0);
    h.Xinitialize();
    // Rows for the input (parameter 0) and the output (parameter 1) of channel n.
    const auto in = [] (int n, const char* t) { return row ("LTON___C", 9, n, 0, t); };
    const auto out = [] (int n, const char* t) { return row ("LTON___C", 9, n, 1, t); };
    // Channel 2's first false brings no input row, because the stored state starts false, yet its
    // off value is still written. Each later step writes the outputs of every channel that has had
    // an input.
    runTable (h, {
        { { { 0, true }, { 2, false } }, { in (0, "1"), out (0, "5.5"), out (2, "-1") }, { { 0, 5.5 }, { 2, -1.0 } } },
        // The same input again: only the output.
        { { { 0, true } }, { out (0, "5.5") }, { { 0, 5.5 } } },
        // Ignored updates, then an accepted one: every present channel again.
        { {}, { out (0, "7"), out (2, "-1") }, { { 0, 7.0 }, { 2, -1.0 } },
          { { 200, 2, "1", false }, { 4, 2, "1", false }, { 255, 0, "1", false }, { 255, 1, "1", false }, { 0, 4, "1", false },
            { 255, 2, "7", true } } },
        // "true" is not "1": the stored state becomes false, so true is a change again.
        { { { 0, true } }, { in (0, "1"), out (0, "7"), out (2, "-1") }, { { 0, 7.0 }, { 2, -1.0 } }, { { 0, 0, "true", true } } },
        { {}, { out (0, "7"), out (2, "-1") }, { { 0, 7.0 }, { 2, -1.0 } }, { { 0, 1, "", true } } },
    });

    SCOPED_TRACE ("NTOL, NTOB, BTON and BSTON settings");
    // accepted is whether the module requests processing after the update.
    struct Update { VelmarObjectID id; int parameter; const char* text; bool accepted; };
    // For each module the parameter one past its last setting is expected to be refused: NTOL,
    // NTOB, BTON and LTOB at 4, BSTON and BTOL at 3, NTOBS at 5. These match the parameter lists
    // in the definition library.
    const Update updates[] = {
        { C_ntol, 2, "1", true }, { C_ntol, 3, "1.5", true }, { C_ntol, 4, "1", false },
        { C_ntob, 2, "4", true }, { C_ntob, 3, "1", true }, { C_ntob, 4, "1", false },
        { C_bton, 2, "1", true }, { C_bton, 3, "1", true }, { C_bton, 4, "1", false },
        { C_bston, 2, "1", true }, { C_bston, 3, "1", false },
        { C_btol, 2, "01", true }, { C_btol, 3, "01", false },
        { C_ltob, 2, "01", true }, { C_ltob, 3, "01", true }, { C_ltob, 4, "01", false },
        { C_ntobs, 5, "1", false },
    };
    for (const auto& u : updates)
    {
        SCOPED_TRACE (juce::String ((int) u.id) + " " + juce::String (u.parameter));
        // A new module for each update; it is initialized and passed once before the update is
        // applied.
        XLogicModuleHarness m (u.id);
        m.Xinitialize();
        m.Xpass();
        // The update goes module-wide (channel 255, module type 0), the same target runCases uses
        // for its settings.
        m.module().XupdateModuleParamFromNetwork (255, 0, (juce::uint8) u.parameter, u.text);
        EXPECT_EQ (m.module().XisProcessRequested(), u.accepted);
    }
}

} // namespace xctlconvertermodulestest
