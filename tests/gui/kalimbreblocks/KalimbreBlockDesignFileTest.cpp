/*
 * Checks the design-file signature and the block's import and export of design files. storedHash,
 * withHash and flipLast read and rewrite the hash digits found at XfindSignatureStart.
 * signedCases() gives one table of texts with their expected validity. The pure signature tests
 * run that table, and the fixture test writes each text to a file and imports it through popup
 * action 53. The fixture creates a test folder in SetUp and deletes it in TearDown. The scripted
 * prompt queues the answers and records every dialog shown, which the tests compare against.
 */
#include "gui/kalimbreblocks/KalimbreBlockTestSupport.h"
#include "support/FoundationTestSupport.h"

namespace kalimbreblockdesignfiletest
{

using namespace kalimbreblocks;

namespace
{
    // A signed text changed after signing, and the expected check.
    struct SignedCase
    {
        const char* name;
        std::function<juce::String()> text;
        bool valid;
    };

    // The 32 stored digits of a signed text.
    juce::String storedHash (const juce::String& text)
    {
        // The digits begin at the index the signature code itself reports, so the helpers and the
        // check always agree on where the hash lies.
        const int start = XDesignFileSignature::XfindSignatureStart (text);
        return text.substring (start, start + XDesignFileSignature::C_hashLength);
    }

    juce::String withHash (const juce::String& text, const juce::String& hash)
    {
        // Overwrites exactly C_hashLength characters in place, so the text keeps its length and
        // only the digits change.
        return text.replaceSection (XDesignFileSignature::XfindSignatureStart (text), XDesignFileSignature::C_hashLength, hash);
    }

    // The last hex digit of a hash, changed.
    juce::String flipLast (const juce::String& hash)
    {
        // Any last digit other than '0' becomes '0', and '0' becomes '1', so the result always
        // differs: for example "...7" becomes "...0".
        return hash.dropLastCharacters (1) + (hash.getLastCharacter() == '0' ? "1" : "0");
    }

    const std::vector<SignedCase>& signedCases()
    {
        // Built once. Each text is made by a lambda, so sign() runs again on every call.
        // "upper-case hash" failing shows the digits are compared case-sensitively. In "marker
        // near the end", fewer digits than C_hashLength follow the marker.
        static const std::vector<SignedCase> cases = {
            { "signed", [] { return sign (designText()); }, true },
            { "signed, hash at the very end", [] { return sign ("<X " + XUtility::C_signatureHashName + "=\"" + XUtility::C_signatureEmptyHash); }, true },
            { "signed, non-ASCII body", [] { return sign (designText (juce::String::fromUTF8 ("<S NAME=\"Sa\xc3\xa4l\"/>"))); }, true },
            { "no marker", [] { return sign (designText()).replace (XUtility::C_signatureHashName, "OTHER_KEY"); }, false },
            { "changed body", [] { return sign (designText()).replace ("Hall", "Hale"); }, false },
            { "changed hash", [] { const auto t = sign (designText()); return withHash (t, flipLast (storedHash (t))); }, false },
            { "upper-case hash", [] { const auto t = sign (designText()); return withHash (t, storedHash (t).toUpperCase()); }, false },
            { "unsigned", [] { return designText(); }, false },
            { "marker near the end", [] { return "<X/>" + XUtility::C_signatureHashName + "=\"0123456789abcdef"; }, false },
            { "marker at the end", [] { return "<X/>" + XUtility::C_signatureHashName; }, false },
            { "empty", [] { return juce::String(); }, false },
        };
        return cases;
    }

    class KalimbreDesignFileTest : public ::testing::Test, public KalimbreBlockFixture
    {
    protected:
        void SetUp() override
        {
            setUpBlocks();
            // A fresh folder per test, which TearDown removes with everything written into it.
            folder = XmakeTestFolder ("designs");
        }
        void TearDown() override
        {
            tearDownBlocks();
            folder.deleteRecursively();
        }

        juce::File writeDesign (const juce::String& name, const juce::String& text)
        {
            auto file = folder.getChildFile (name);
            // The text is written as plain 8-bit text with no Unicode header, so the file holds
            // the same characters that were signed.
            EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return file;
        }

        juce::File folder;
    };
}

TEST (DesignFileSignature, SignaturesAreCheckedOverTheWholeText)
{
    // The empty hash must fill the digit slot exactly, or the "hash at the very end" case would
    // not end on the last digit.
    ASSERT_EQ (XUtility::C_signatureEmptyHash.length(), XDesignFileSignature::C_hashLength);
    for (const auto& c : signedCases())
    {
        SCOPED_TRACE (c.name);
        const auto text = c.text();
        EXPECT_EQ (XDesignFileSignature::XisSignatureValid (text), c.valid);
    }
}

TEST (DesignFileSignature, TheDigestIsOnlyTakenInsideTheText)
{
    const auto text = "<X " + XUtility::C_signatureHashName + "=\"" + XUtility::C_signatureEmptyHash;
    const int start = XDesignFileSignature::XfindSignatureStart (text);
    // "<X " is three characters, so the digits start C_hashOffset after the marker's own position.
    EXPECT_EQ (start, 3 + XDesignFileSignature::C_hashOffset);
    EXPECT_EQ (XDesignFileSignature::XcomputeSignature (text, start).length(), 32);
    // One position later, the 32 digits would run past the end of the text, so no digest is
    // computed; the same holds for a start of -1.
    EXPECT_TRUE (XDesignFileSignature::XcomputeSignature (text, start + 1).isEmpty());
    EXPECT_TRUE (XDesignFileSignature::XcomputeSignature (text, -1).isEmpty());
    EXPECT_EQ (XDesignFileSignature::XfindSignatureStart ("<X/>"), -1);
}

TEST (DesignFileSignature, AMarkerAnywhereIsSignedExactlyWhenItsDigitsFitTheText)
{
    // Seeded random texts with the marker at every kind of position, up to the very end.
    juce::Random random (4711);
    for (int round = 0; round < 300; ++round)
    {
        juce::String text;
        const int length = random.nextInt (120);
        for (int i = 0; i < length; ++i)
            text << juce::String::charToString ((juce::juce_wchar) (0x20 + random.nextInt (0x5e)));
        const int position = random.nextInt (text.length() + 1);
        text = text.substring (0, position) + XUtility::C_signatureHashName + text.substring (position);
        // If the random text already held the marker before the insert point, the first marker is
        // not the inserted one, and the round is skipped.
        if (text.indexOf (XUtility::C_signatureHashName) != position)
            continue;
        SCOPED_TRACE (text);
        // The marker at position p is signable only if p + C_hashOffset + C_hashLength does not
        // pass the text's length.
        const bool fits = position + XDesignFileSignature::C_hashOffset + XDesignFileSignature::C_hashLength <= text.length();
        // The bare text, with the marker but no signed digits, must fail.
        EXPECT_FALSE (XDesignFileSignature::XisSignatureValid (text));
        EXPECT_EQ (XDesignFileSignature::XisSignatureValid (sign (text)), fits);
    }
}

TEST_F (KalimbreDesignFileTest, AFixedArchitectureDeviceImportsOnlySignedFiles)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    int n = 0;
    for (const auto& c : signedCases())
    {
        SCOPED_TRACE (c.name);
        const auto file = writeDesign ("case" + juce::String (n++) + ".xml", c.text());
        prompt.shown.clear();
        recorder.calls.clear();
        design->imported.clear();
        // The chooser's answer is queued before action 53, which asks the question, opens the
        // chooser, then reports.
        prompt.fileAnswers.push_back (file);
        block->XperformPopupAction (53);
        ASSERT_EQ (prompt.shown.size(), 3u);
        EXPECT_EQ (prompt.shown[0].message, XLiteral::get (138));     // the question first
        EXPECT_EQ (prompt.shown[0].okText, XLabelText::get (81));
        EXPECT_EQ (prompt.shown[1].title, XLiteral::get (139));       // then the chooser
        if (c.valid)
        {
            EXPECT_EQ (design->imported, juce::StringArray ({ c.text() }));
            EXPECT_EQ (recorder.calls, juce::StringArray ({ "destroy editor" }));
            EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_INFO);
            EXPECT_EQ (prompt.shown[2].message, XLiteral::get (141));
        }
        else
        {
            // An invalid signature stops the import before the device gets the text: nothing is
            // imported and no editor is destroyed.
            EXPECT_TRUE (design->imported.isEmpty());                 // refused before the device is touched
            EXPECT_TRUE (recorder.calls.isEmpty());
            EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
            EXPECT_EQ (prompt.shown[2].message, XLiteral::get (142));
        }
    }
}

TEST_F (KalimbreDesignFileTest, AFreeArchitectureDeviceImportsWithoutCheck)
{
    auto* design = makeDesign();
    // With fixedArchitecture off, the same unsigned text is imported without a signature check.
    design->fixedArchitecture = false;
    auto* block = blockOf (design);
    const auto file = writeDesign ("plain.xml", designText());
    prompt.fileAnswers.push_back (file);
    block->XperformPopupAction (53);
    EXPECT_EQ (design->imported, juce::StringArray ({ designText() }));
    // Question, chooser (whose message is empty), then the success message.
    EXPECT_EQ (messages (prompt).joinIntoString ("|"), XLiteral::get (138) + "||" + XLiteral::get (141));

    // A failing import shows the device's reason.
    prompt.shown.clear();
    // The failure message is the reason the device gives, not a fixed literal.
    design->importSucceeds = false;
    prompt.fileAnswers.push_back (file);
    block->XperformPopupAction (53);
    ASSERT_EQ (prompt.shown.size(), 3u);
    EXPECT_EQ (prompt.shown[2].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[2].message, "the design does not fit");
}

TEST_F (KalimbreDesignFileTest, NoAnswerFolderOrMissingFileImportsNothing)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    // The file answer of 0 marks cases that end with no message of their own. A folder and a
    // missing file both end with literal 395.
    struct Case { const char* name; bool yes; juce::File file; int literal; };
    const Case cases[] = {
        { "No", false, folder.getChildFile ("x.xml"), 0 },
        { "chooser cancelled", true, juce::File(), 0 },
        { "folder", true, folder, 395 },
        { "missing", true, folder.getChildFile ("missing.xml"), 395 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prompt.shown.clear();
        prompt.okAnswers.push_back (c.yes);
        prompt.fileAnswers.push_back (c.file);
        block->XperformPopupAction (53);
        EXPECT_TRUE (design->imported.isEmpty());
        // Without a message of its own, a case shows at most the question and the chooser.
        if (c.literal != 0)
            EXPECT_EQ (prompt.shown.back().message, XLiteral::get (c.literal));
        else
            EXPECT_LE (prompt.shown.size(), 2u);
        // After "No" the chooser never opens, so the queued file is dropped here rather than
        // answering the next case.
        prompt.fileAnswers.clear();
    }
}

TEST_F (KalimbreDesignFileTest, ExportGoesToTheChosenFile)
{
    auto* design = makeDesign();
    auto* block = blockOf (design);
    const auto file = folder.getChildFile ("out.xml");
    prompt.fileAnswers.push_back (file);
    // Export has no question: the chooser comes first, then the result.
    block->XperformPopupAction (55);
    EXPECT_EQ (design->exported, juce::StringArray ({ file.getFullPathName() }));
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[0].title, XLiteral::get (135));
    EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_INFO);
    EXPECT_EQ (prompt.shown[1].message, XLiteral::get (137));

    design->exportSucceeds = false;
    prompt.shown.clear();
    prompt.fileAnswers.push_back (file);
    block->XperformPopupAction (55);
    EXPECT_EQ (prompt.shown.back().icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown.back().message, XLiteral::get (136));

    prompt.shown.clear();
    design->exported.clear();
    // A cancelled chooser leaves only the chooser itself in the record.
    prompt.fileAnswers.push_back (juce::File());                      // chooser cancelled
    block->XperformPopupAction (55);
    EXPECT_TRUE (design->exported.isEmpty());
    EXPECT_EQ (prompt.shown.size(), 1u);
}

} // namespace kalimbreblockdesignfiletest
