/*
 * Checks that building an XMainComponent prepares the process through the XSystemSetting
 * singleton: it installs a look-and-feel as the framework default, creates the FirmwareCache
 * folder and sets the title. It also sizes itself at 800 x 480 or from a stored Settings.xml.
 * Destroying it removes that look-and-feel again; each test first resets the shared foundation
 * state.
 */
#include <gtest/gtest.h>
#include "support/FoundationTestSupport.h"
#include "app/XMainComponent.h"

TEST (XMainComponent, PreparesTheProcessAndInstallsTheLookAndFeelUntilDestroyed)
{
    XresetFoundationState();
    auto& settings = XSystemSetting::C_Singleton;
    {
        XMainComponent component;
        ASSERT_NE (settings.lookAndFeel, nullptr);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), settings.lookAndFeel.get());
        EXPECT_TRUE (juce::File (settings.dataFolder).getChildFile ("FirmwareCache").isDirectory());
        EXPECT_EQ (settings.applicationTitle, "Starharbor Control");
        EXPECT_EQ (component.getWidth(), 800);
        EXPECT_EQ (component.getHeight(), 480);

        const auto image = component.createComponentSnapshot (component.getLocalBounds());
        EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::lightgrey);
    }
    // Leaving the scope destroyed the component, which must clear the stored look-and-feel.
    EXPECT_EQ (settings.lookAndFeel, nullptr);
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), nullptr);
}

TEST (XMainComponent, TakesItsSizeFromTheStoredWidthAndHeight)
{
    XresetFoundationState();
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("StarharborControl");
    folder.createDirectory();
    // Written before construction because the component reads it when built; 1024 x 600 differs
    // from the 800 x 480 default, so the two are told apart.
    folder.getChildFile ("Settings.xml").replaceWithText (
        "<VELMAR><SYSTEM_SETTINGS LAST_CONTROL_WIDTH=\"1024\" LAST_CONTROL_HEIGTH=\"600\"/></VELMAR>");
    XMainComponent component;
    EXPECT_EQ (component.getWidth(), 1024);
    EXPECT_EQ (component.getHeight(), 600);
}
