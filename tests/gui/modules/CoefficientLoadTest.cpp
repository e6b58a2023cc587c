/*
 * Drives the coefficient-file load of a custom FIR block through its property update, then checks
 * the dialog texts, the bytes stored in the model's current value and the warnings for bad input.
 * Most tests go through load(). It arms the scripted prompt with a file answer, fires the load
 * property and returns the texts of the boxes in the order shown: the question, the chooser title,
 * then one outcome line. stored() reads the model's preset back as hex, so an empty string means
 * nothing was stored. The last test calls the parser directly to check how it splits tokens and
 * clamps out-of-range floats.
 */
#include "gui/modules/ModuleBlockTestSupport.h"
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

namespace coefficientloadtest
{

using namespace dspguitest;

namespace
{
    // Hexadecimal bytes of a binary value, blank-separated, upper case.
    juce::String hexOf (const juce::var& value)
    {
        // Stays empty when the var holds no binary block, so a value that was never stored reads
        // as the empty string.
        juce::StringArray bytes;
        if (auto* block = value.getBinaryData())
            for (size_t i = 0; i < block->getSize(); ++i)
                bytes.add (juce::String::toHexString ((int) (juce::uint8) (*block)[i]).paddedLeft ('0', 2).toUpperCase());
        return bytes.joinIntoString (" ");
    }

    class CoefficientTest : public ModuleBlockTest
    {
    protected:
        void SetUp() override
        {
            ModuleBlockTest::SetUp();
            // Band count 1 gives the max of 128 taps that the question text and the 128/129 test
            // expect.
            fir = make (moduletest::C_customFir, 30);
            fir->XsetBandCount (1);
            // Regenerated so that stored() is empty before the first load, as the failure cases
            // require.
            fir->xreGenerateCurrentValueList (true, false, 0);
            block = blockOf (fir);
        }

        // Loads a file through the property and returns the texts of the boxes.
        juce::StringArray load (const juce::File& chosen)
        {
            // Cleared so that the returned texts and prompt.shown[0] belong to this load only.
            prompt.shown.clear();
            prompt.fileAnswer = chosen;
            juce::var unused;
            // The value is not read for this property. The call answers true even when the load is
            // cancelled or ends in a warning.
            EXPECT_TRUE (block->XupdatePropertyAttributes (VELMAR_PROP_LOAD_COEFFICIENTS, unused));
            return boxes();
        }

        juce::File write (const juce::String& name, const juce::String& text)
        {
            auto f = file (name);
            f.replaceWithText (text, false, false, nullptr);
            return f;
        }

        juce::String stored() const
        {
            juce::var value;
            // Reads back the coefficient entry of the preset that a successful load writes to.
            fir->XgetCurrentValuePreset()->XgetValue (0, 255, 0, 6, value);
            return hexOf (value);
        }

        // Comma-separated 0 to count-1, e.g. numbers (3) gives "0,1,2", so a file of exactly count
        // taps.
        static juce::String numbers (int count)
        {
            juce::StringArray parts;
            for (int i = 0; i < count; ++i)
                parts.add (juce::String (i));
            return parts.joinIntoString (",");
        }

        // Names the current max, so it matches only while the band count set in SetUp is in force.
        const juce::String question = "Please Select: To reload the coefficient for the FIR filter with max 128\n"
                                      "Please select the comma separated coefficient file with matching max coefficient.\n\n"
                                      "Do you want to proceed?";
        const juce::String chooser = "Select the coefficient file: ";
        XDSPCompilableComponent* fir = nullptr;
        XGUIDSPModuleComponent* block = nullptr;
    };
}

TEST_F (CoefficientTest, TheWorkedExampleIsStoredByteForByte)
{
    moduletest::RecordingListener listener;
    fir->XaddValueChangedListener (&listener);
    const auto lines = load (write ("coefficients.txt", "0.5, -0.25\n1e-3\n"));
    EXPECT_LINES (lines, (juce::StringArray { question, chooser,
                                              "Application Information: Imported coefficient data to FIR Filter. Number of Taps imported : 3" }));
    // Three values of four bytes each, in file order: a comma and a line break both act as
    // separators.
    EXPECT_EQ (stored(), "3F 00 00 00 BE 80 00 00 3A 83 12 6F");
    EXPECT_EQ (listener.own.size(), 1);   // told by the store, with the key of the value
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_QUESTION);
    EXPECT_EQ (prompt.shown[0].okText, "Ok");
    fir->XremoveValueChangedListener (&listener);
}

TEST_F (CoefficientTest, FilesOfNumbersLettersAndWords)
{
    // outcome is the tap count the info line reports, or "none" for the no-data warning. In
    // "suffix", 12abc yields 12 and the letters end the token, then +.5e1 yields 5.
    const struct { const char* name; juce::String text; const char* outcome; const char* bytes; } cases[] = {
        { "no-end", "1,2,3", "3", "3F 80 00 00 40 00 00 00 40 40 00 00" },
        { "blanks", "  7 \r\n 8\r\n", "2", "40 E0 00 00 41 00 00 00" },
        { "word", "Coefficients:\n0.5\n-2\n", "2", "3F 00 00 00 C0 00 00 00" },
        { "suffix", "12abc,+.5e1", "2", "41 40 00 00 40 A0 00 00" },
        { "huge", "1e39,-1e300", "2", "7F 7F FF FF FF 7F FF FF" },
        { "letters", "abc def\nxyz", "none", "" },
        { "empty", "", "none", "" },
        { "high bytes", juce::String::fromUTF8 ("1\xc3\xa9,2"), "1", "40 00 00 00" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared per case so that a failing case cannot see bytes stored by an earlier one.
        fir->xreGenerateCurrentValueList (true, false, 0);
        // Blanks in a case name become underscores in the file name.
        const auto lines = load (write (juce::String (c.name).replaceCharacter (' ', '_') + ".txt", c.text));
        // Success and failure alike give three boxes: question, chooser, one outcome line.
        ASSERT_EQ (lines.size(), 3);
        if (juce::String (c.outcome) == "none")
        {
            EXPECT_EQ (lines[2], "Warning Detected!: No coefficient data available in file! Please select the correct file and retry!");
            EXPECT_EQ (stored(), "");
        }
        else
        {
            EXPECT_EQ (lines[2], "Application Information: Imported coefficient data to FIR Filter. Number of Taps imported : " + juce::String (c.outcome));
            EXPECT_EQ (stored(), juce::String (c.bytes));
        }
    }
}

TEST_F (CoefficientTest, AtMostTheTapCountOfTheBandCount)
{
    // Exactly the max of 128 is accepted, and one more is refused.
    auto lines = load (write ("128.txt", numbers (128)));
    EXPECT_EQ (lines[2], "Application Information: Imported coefficient data to FIR Filter. Number of Taps imported : 128");
    // Cleared so the refused load can be shown to store nothing, rather than leaving the 128 taps
    // in place.
    fir->xreGenerateCurrentValueList (true, false, 0);
    lines = load (write ("129.txt", numbers (129)));
    EXPECT_EQ (lines[2], "Warning Detected!: Number of coefficient data is : 129 which is larger than the max number of Tap defined "
                         "in FIR filter. Either increase the number of Tap or decrease the number of coefficients in file.");
    EXPECT_EQ (stored(), "");

    // 12 bands raise the max to 4096, and the question text follows it.
    fir->XsetBandCount (12);
    lines = load (write ("4096.txt", numbers (4096)));
    EXPECT_TRUE (lines[0].contains ("with max 4096\n"));
    EXPECT_EQ (lines[2], "Application Information: Imported coefficient data to FIR Filter. Number of Taps imported : 4096");
}

TEST_F (CoefficientTest, ABandCountWithoutTapsStopsBeforeAnyFile)
{
    // With 0 or 13 bands there is no tap count, so only the warning shows, with no question or
    // chooser.
    for (int bands : { 0, 13 })
    {
        fir->XsetBandCount (bands);
        const auto lines = load (write ("one.txt", "1"));
        EXPECT_LINES (lines, (juce::StringArray { "Warning Detected!: Cannot save parameter" }));
    }
}

TEST_F (CoefficientTest, WhatCannotBeOpenedIsNeverRead)
{
    const auto folder = file ("folder");
    folder.createDirectory();
    const auto missing = file ("missing.txt");
    const auto fifo = file ("pipe");
    // A named pipe: with no writer, a plain open for reading would block. It must be refused like
    // the other three.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // One byte over the size limit, so the size alone, not the contents, causes the refusal.
    const auto big = file ("big.txt");
    {
        const int fd = ::open (big.getFullPathName().toRawUTF8(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE (fd, 0);
        ASSERT_EQ (::ftruncate (fd, XGUIDSPModuleComponent::C_maxCoefficientFileSize + 1), 0);   // sparse
        ::close (fd);
    }
    // Each of the four ends at the chooser plus the cannot-open warning with the full path, and
    // stores nothing.
    for (const auto& f : { folder, missing, fifo, big })
    {
        SCOPED_TRACE (f.getFileName());
        const auto lines = load (f);
        ASSERT_EQ (lines.size(), 3);
        EXPECT_EQ (lines[2], "Warning Detected!: Cannot open file : " + f.getFullPathName());
        EXPECT_EQ (stored(), "");
    }
}

TEST_F (CoefficientTest, CancellingStopsQuietly)
{
    // Answering no at the question stops before the chooser appears.
    prompt.okAnswer = false;
    auto lines = load (write ("one.txt", "1"));
    EXPECT_LINES (lines, (juce::StringArray { question }));
    prompt.okAnswer = true;
    // An empty File answer ends after the chooser with no warning box.
    lines = load (juce::File());
    EXPECT_LINES (lines, (juce::StringArray { question, chooser }));
    EXPECT_EQ (stored(), "");
}

TEST_F (CoefficientTest, TheModelTakesItsOwnPropertiesFirstAndOtherIDsAreRefused)
{
    juce::var value (3);
    // A property the block does not handle returns false and shows no box.
    EXPECT_FALSE (block->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_CTL_LOGIC_OUT, value));
    EXPECT_TRUE (prompt.shown.empty());
    juce::var name ("Renamed");
    // A property the model handles is applied to the model and reported as handled.
    EXPECT_TRUE (block->XupdatePropertyAttributes (VELMAR_PROP_NAME, name));
    EXPECT_EQ (fir->name, "Renamed");
    EXPECT_TRUE (prompt.shown.empty());

    // A block without a module does nothing for 177 and still answers true.
    loseModel (*block);
    juce::var unused;
    EXPECT_TRUE (block->XupdatePropertyAttributes (VELMAR_PROP_LOAD_COEFFICIENTS, unused));
    EXPECT_TRUE (prompt.shown.empty());
}

TEST (CoefficientParse, NarrowingIsClampedAndTokensEndAtSeparators)
{
    // The parser takes raw bytes, so the block is built with the exact length and no terminator.
    auto parse = [] (const char* text)
    {
        juce::MemoryBlock data (text, std::strlen (text));
        juce::StringArray out;
        for (auto f : XGUIDSPModuleComponent::XparseCoefficients (data))
            out.add (juce::String (f));
        return out.joinIntoString (" ");
    };
    EXPECT_EQ (parse ("1,2 3\n4\r5"), "1 2 3 4 5");
    // Letters around a number act as separators, so x-1y gives the single value -1.
    EXPECT_EQ (parse ("x-1y"), "-1");
    EXPECT_EQ (parse ("1.5e-3"), juce::String (0.0015f));
    // Values beyond float range clamp to the largest finite float, not to infinity.
    EXPECT_EQ (parse ("1e400"), juce::String (FLT_MAX));
    EXPECT_EQ (parse ("-1e400"), juce::String (-FLT_MAX));
    // A lone sign or dot still counts as a token and reads as 0.
    EXPECT_EQ (parse ("+,."), "0 0");
    EXPECT_EQ (parse (""), "");
}

} // namespace coefficientloadtest
