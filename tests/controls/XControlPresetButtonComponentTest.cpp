/*
 * Tests the preset button: its defaults, how it reads and writes PRESET_ID and PRESET_NAME, and
 * its registration with a project's preset list. Each fixture builds a fresh project in SetUp, and
 * presets() reaches that project's XProjectPresetContainer. A button made inside the project joins
 * the list's presetListeners and takes its name from the list. It must leave the list when it is
 * destroyed, and it must forget the list if the list dies first. ChangeCount counts the change
 * messages that the button broadcasts asynchronously.
 */
#include "controls/ControlKindsTestSupport.h"
#include "controls/XControlPresetButtonComponent.h"
#include "controls/XControlPresetUpdateComponent.h"
#include "containers/XProjectPresetContainer.h"

namespace xcontrolpresetbuttoncomponenttest
{

using namespace kindstest;

namespace
{
    using Preset = XControlPresetButtonComponent;

    class XControlPresetButtonComponentTest : public KindsTest
    {
    protected:
        void SetUp() override
        {
            // The base SetUp has to run first; an ASSERT failure here only ends SetUp, and the
            // test body then runs with a null project.
            KindsTest::SetUp();
            project = projecttest::makeProject();
            ASSERT_NE (project, nullptr);
        }

        XProjectPresetContainer& presets() { return *project->presetList; }

        std::unique_ptr<XProjectContainer> project;
    };

    // Counts every change callback, so a test can wait until exactly one asynchronous broadcast
    // has arrived.
    struct ChangeCount : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };
}

TEST_F (XControlPresetButtonComponentTest, NewButtonDefaultsAndItsElement)
{
    // The button is made without a project, so it has no preset list to register with and
    // XgetRegisteredPresetList is null.
    auto button = make<Preset> (C_presetButtonID);
    EXPECT_EQ (button->presetId, 1000);
    EXPECT_TRUE (button->presetName.isEmpty());
    EXPECT_TRUE (button->forceWrite);
    EXPECT_FALSE (button->onlineState);
    EXPECT_EQ (button->width, 80);
    EXPECT_EQ (button->height, 40);
    EXPECT_EQ (button->XgetRegisteredPresetList(), nullptr);
    const auto text = elementText (*button);
    EXPECT_TRUE (text.contains (" PRESET_ID=\"1000\"")) << text;
    // An empty presetName is not written at all.
    EXPECT_FALSE (text.contains ("PRESET_NAME"));
}

TEST_F (XControlPresetButtonComponentTest, PresetNumbersKeepTheirLow16Bits)
{
    struct Case { const char* attribute; int id; };
    // Ids keep their low 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535. A non-numeric value
    // reads as 0, and a missing attribute keeps the default 1000.
    const Case cases[] = { { "", 1000 }, { " PRESET_ID=\"70000\"", 4464 }, { " PRESET_ID=\"-1\"", 65535 }, { " PRESET_ID=\"x\"", 0 } };
    for (const auto& c : cases)
    {
        auto button = load<Preset> (juce::String ("<COMPONENT DEF_ID=\"112012\"") + c.attribute + " PRESET_NAME=\"A&amp;B\"/>");
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->presetId, c.id) << c.attribute;
        EXPECT_EQ (button->presetName, "A&B");
        // PRESET_NAME is written before PRESET_ID, with the ampersand escaped again.
        EXPECT_TRUE (elementText (*button).contains (" PRESET_NAME=\"A&amp;B\" PRESET_ID=\"" + juce::String (c.id) + "\""));
    }
}

TEST_F (XControlPresetButtonComponentTest, AButtonMadeInAProjectFollowsItsPresetList)
{
    const int others = presets().presetListeners.size();     // the project listens too
    auto button = make<Preset> (C_presetButtonID, project.get());
    ASSERT_EQ (button->XgetRegisteredPresetList(), &presets());
    EXPECT_TRUE (presets().presetListeners.contains (button.get()));
    // A second initialisation must not register again, so the listener count stays at one more
    // than before.
    button->XobjectInitialize();      // not twice
    EXPECT_EQ (presets().presetListeners.size(), others + 1);

    ChangeCount changes;
    button->addChangeListener (&changes);
    button->presetId = 4;
    juce::String name ("Evening");
    // Adding data for the button's preset id renames the button at once, while its change
    // broadcast only arrives through the message loop.
    ASSERT_TRUE (presets().XaddProjectPresetData (4, name, false));
    EXPECT_EQ (button->presetName, "Evening");
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return changes.count == 1; }, 5000));

    button->presetId = 1000;
    // Preset id 1000 takes the list's last power-off name.
    button->XpresetModified (&presets());
    EXPECT_EQ (button->presetName, XProjectPresetContainer::XgetLastPowerOffName());
    button->presetId = 77;
    // An id that the list doesn't know gives "Invalid Preset".
    button->XpresetModified (&presets());
    EXPECT_EQ (button->presetName, "Invalid Preset");
    // A null sender clears the name, and so does a sender that is not a preset list, such as the
    // project.
    button->XpresetModified (nullptr);
    EXPECT_TRUE (button->presetName.isEmpty());
    button->XpresetModified (project.get());
    EXPECT_TRUE (button->presetName.isEmpty());
    button->removeChangeListener (&changes);
}

TEST_F (XControlPresetButtonComponentTest, ADestroyedButtonLeavesThePresetList)
{
    const int others = presets().presetListeners.size();
    auto first = make<Preset> (C_presetButtonID, project.get());
    auto second = make<Preset> (C_presetButtonID, project.get());
    ASSERT_EQ (presets().presetListeners.size(), others + 2);
    // Destroying a button also removes one of the list's component-destroyed listeners, so both
    // counts fall by one.
    const int destroyedBefore = presets().XgetNumComponentDestroyedListeners();
    first.reset();
    EXPECT_EQ (presets().presetListeners.size(), others + 1);
    EXPECT_EQ (presets().XgetNumComponentDestroyedListeners(), destroyedBefore - 1);

    // The preset list goes on telling its listeners: only the living button hears it.
    juce::String name ("Morning");
    second->presetId = 2;
    ASSERT_TRUE (presets().XaddProjectPresetData (2, name, false));
    EXPECT_EQ (second->presetName, "Morning");
    // The button with change messages pending goes as well.
    ChangeCount changes;
    second->addChangeListener (&changes);
    // This queues a change message, and the button is then destroyed before delivery, so
    // delivering the posted messages must not reach the freed button.
    second->XpresetModified (&presets());
    second->removeChangeListener (&changes);
    second.reset();
    XdeliverPostedMessages();
    EXPECT_EQ (presets().presetListeners.size(), others);
}

TEST_F (XControlPresetButtonComponentTest, APresetListDestroyedFirstIsForgotten)
{
    auto button = make<Preset> (C_presetButtonID, project.get());
    ASSERT_NE (button->XgetRegisteredPresetList(), nullptr);
    // Destroying the project takes the preset list with it, and the button must drop its pointer
    // so that its own destruction doesn't touch the list.
    project.reset();
    EXPECT_EQ (button->XgetRegisteredPresetList(), nullptr);
    button.reset();
}

TEST_F (XControlPresetButtonComponentTest, CloneCopiesNumberAndNameButNotTheRegistration)
{
    auto button = make<Preset> (C_presetButtonID, project.get());
    button->presetId = 9;
    button->presetName = "N";
    auto outside = make<Preset> (C_presetButtonID);
    // The target is outside any project, so it gets the number and name but no preset-list
    // registration.
    button->XobjectClone (outside.get(), false);
    EXPECT_EQ (outside->presetId, 9);
    EXPECT_EQ (outside->presetName, "N");
    EXPECT_EQ (outside->XgetRegisteredPresetList(), nullptr);

    LogCapture log;
    auto update = make<XControlPresetUpdateComponent> (C_presetUpdateID);
    // A preset update component is not a preset button, so the clone is refused with a log line.
    button->XobjectClone (update.get(), false);
    EXPECT_TRUE (log.lines().contains ("XControlPresetButtonComponent::XobjectClone: Invalid object type!"));
}

} // namespace xcontrolpresetbuttoncomponenttest
