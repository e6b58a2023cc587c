#include <gtest/gtest.h>
#include "support/XApplicationProcess.h"
#include "support/XApplicationRunLock.h"
#include "support/FoundationTestSupport.h"
#include "localisation/XTextTables.h"
#include "support/XTestPictures.h"

namespace controllanguagescreentest
{

namespace
{
    // The status message of an unconfigured panel is drawn in grey on the canvas; the start-up
    // message before it in black.
    bool showsStatusMessage (const juce::Image& image)
    {
        if (! image.isValid())
            return false;
        int grey = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getRed() < 0x60 && c.getGreen() < 0x60 && c.getBlue() < 0x60)
                    return false;
                if (c == juce::Colours::grey)
                    ++grey;
            }
        return grey > 100;
    }


    // The drawn part of the screen with a margin, its grey text on the grey canvas stretched to
    // black on white and enlarged three times: what a text recogniser reads best.
    juce::Image forRecognition (const juce::Image& screen)
    {
        const int text = juce::Colours::grey.getGreen(), canvas = 0xcb;
        juce::Rectangle<int> drawn;
        for (int y = 0; y < screen.getHeight(); ++y)
            for (int x = 0; x < screen.getWidth(); ++x)
                if (screen.getPixelAt (x, y).getGreen() < canvas)
                    drawn = drawn.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : drawn.getUnion ({ x, y, 1, 1 });
        const auto area = drawn.expanded (20).getIntersection (screen.getBounds());

        juce::Image stretched (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const int green = screen.getPixelAt (area.getX() + x, area.getY() + y).getGreen();
                const auto level = (juce::uint8) juce::jlimit (0, 255, (green - text) * 255 / (canvas - text));
                stretched.setPixelAt (x, y, juce::Colour (level, level, level));
            }
        return stretched.rescaled (area.getWidth() * 3, area.getHeight() * 3, juce::Graphics::highResamplingQuality);
    }

    // The text without white space, for comparing what OCR read with what was drawn.
    juce::String withoutWhiteSpace (const juce::String& text)
    {
        return text.removeCharacters (" \t\r\n");
    }
}

// The real binary, started with LANGUAGE 1, 2 and 3 in "Settings.xml" on a display of its own:
// a screenshot of its start-up screen per language is kept in the build's test-artefacts
// folder; where tesseract has the language's data, the recognised text holds the first line of
// the message of an unconfigured panel.
TEST (ControlLanguageScreens, StartUpScreenOfTheRealBinaryPerLanguage)
{
    if (juce::SystemStats::getEnvironmentVariable ("STARHARBOR_NETNS", {}) != "1")
        GTEST_SKIP() << "runs the application: only inside the private network namespace (tools/netns-run.sh)";
    ASSERT_TRUE (juce::File (STARHARBOR_APP_BINARY).existsAsFile());
    const juce::File artefacts (STARHARBOR_TEST_ARTEFACTS);

    struct Case
    {
        int language;
        const char* ocrLanguage;
    };
    const Case cases[] = { { 1, "chi_sim" }, { 2, "chi_tra" }, { 3, "deu" } };

    juce::String ocrLanguages;
    XrunCommand ({ "tesseract", "--list-langs" }, &ocrLanguages);
    juce::StringArray notRecognised;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("LANGUAGE " + juce::String (c.language).toStdString());
        const auto home = XmakeTestFolder ("languagehome");
        const auto dataFolder = home.getChildFile (".config/StarharborControl");
        ASSERT_TRUE (dataFolder.createDirectory());
        ASSERT_TRUE (dataFolder.getChildFile ("Settings.xml").replaceWithText (
            "<VELMAR><SYSTEM_SETTINGS LANGUAGE=\"" + juce::String (c.language) + "\" LAST_USED_IP=\"10.77.0.1\"/></VELMAR>"));

        XPrivateDisplay display (1024, 768);
        ASSERT_TRUE (display.XgetName().isNotEmpty()) << "Xvfb did not start";
        juce::Image screen;
        {
            const XApplicationRunLock runLock;
            const pid_t pid = XstartApplication (home, display.XgetName());
            ASSERT_GT (pid, 0);
            screen = display.XcaptureWhen (showsStatusMessage, 30000);
            XstopApplication (pid, 10000);
        }
        ASSERT_TRUE (showsStatusMessage (screen)) << "the status message did not appear within 30 s";
        const auto png = artefacts.getChildFile ("startup-language-" + juce::String (c.language) + ".png");
        ASSERT_TRUE (testpictures::writePng (screen, png));

        if (! juce::StringArray::fromLines (ocrLanguages).contains (c.ocrLanguage))
        {
            notRecognised.add (c.ocrLanguage);
            continue;
        }
        const auto enlarged = png.getSiblingFile (png.getFileNameWithoutExtension() + "-ocr.png");
        ASSERT_TRUE (testpictures::writePng (forRecognition (screen), enlarged));
        juce::String recognised;
        EXPECT_EQ (XrunCommand ({ "env", "OMP_THREAD_LIMIT=1", "tesseract", enlarged.getFullPathName(), "stdout", "-l", c.ocrLanguage }, &recognised, 60000), 0);
        const auto expected = XLiteral::C_Literal[18][c.language].upToFirstOccurrenceOf ("\n", false, false)
                                  .trimCharactersAtEnd ("!！");
        EXPECT_TRUE (withoutWhiteSpace (recognised).contains (withoutWhiteSpace (expected)))
            << "recognised: " << recognised << "\nexpected: " << expected;
    }
    if (! notRecognised.isEmpty())
        GTEST_SKIP() << "screenshots written to " << artefacts.getFullPathName() << "; text recognition skipped, "
                     << "no tesseract data for: " << notRecognised.joinIntoString (", ")
                     << " (tesseract-ocr and tesseract-ocr-chi-sim/-chi-tra/-deu)";
}

} // namespace controllanguagescreentest
