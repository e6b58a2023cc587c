/*
 * Drives XDeviceSetupCardConfigScreen against devices built in the test, checking which sections
 * it shows and where, what its slot and Dante fields say, and how its sampling-rate box asks
 * before it sends. The fixture registers three IO board definitions and one device definition in
 * the library singletons. Each test then builds a device whose proxy caches a definition owned by
 * the fixture, writes identity fields through report, and activates the screen on it. Later
 * reports reach the screen only through sendSynchronousChangeMessage. RecordingDSPProxy keeps
 * remote commands so they can be read back, and prompt records each question shown, replying with
 * okAnswer.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XTestPictures.h"
#include "dialogs/XDeviceSetupDialog.h"
#include "dialogs/XDeviceSetupCardConfigScreen.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "localisation/XTextTables.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"

namespace xdevicesetupcardconfigscreentest
{

namespace
{
    using Screen = XDeviceSetupCardConfigScreen;

    // A DSP proxy that records the commands handed to it instead of queueing them.
    class RecordingDSPProxy : public XOrvaneDSPDeviceProxy
    {
    public:
        // The proxy gets a fresh XOrvaneDeviceID, so the dynamic_cast in report finds one.
        RecordingDSPProxy() : XOrvaneDSPDeviceProxy (new XOrvaneDeviceID()) {}
        // Stores mode, command and argument as ints and reports success without calling the base
        // class, so commands stay in the list in the order they were sent.
        bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1) override
        {
            commands.push_back ({ (int) mode, (int) command, (int) a1 });
            return true;
        }
        using XOrvaneDSPDeviceProxy::XprocessRemoteCommand;
        std::vector<std::array<int, 3>> commands;
    };

    // Sets identity fields of the proxy as a device report would.
    void report (XDeviceProxy& proxy, const std::function<void (XOrvaneDeviceID&)>& fill)
    {
        // Assumes the proxy's identity is an XOrvaneDeviceID; fill edits it in place through
        // XwithDeviceID.
        proxy.XwithDeviceID ([&] (XDeviceID* identity) { fill (*dynamic_cast<XOrvaneDeviceID*> (identity)); return 0; });
    }

    // C_notACard is added to the device library, not the IO board library, so the screen must not
    // take it for a card.
    constexpr int C_cardA = 880001, C_cardB = 880002, C_danteCard = 880010, C_notACard = 880099;

    struct CardConfigScreenTest : ::testing::Test
    {
        void SetUp() override
        {
            // Clears singleton state left by earlier tests before the libraries are filled again.
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
            addCard (C_cardA, "AIN8");
            addCard (C_cardB, "AOUT8");
            addCard (C_danteCard, "DANTE64");
            // A known definition of another kind: not a card.
            auto* other = new XOrvaneDeviceDefinition();
            other->definitionID = C_notACard;
            other->name = "NOT_A_CARD";
            XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (other);
            // Rate indices the processor supports; with {0, 1} the first two rate box items are
            // enabled and the third is not.
            processor.sampleRates = { 0, 1 };
            // The width of 600 is checked later to be kept; the height is replaced when a device
            // is activated.
            screen.setSize (600, 10);
        }
        void TearDown() override
        {
            // Detaches the screen before the libraries it reads card names from are cleared.
            screen.XdeActivateScreen();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        static void addCard (int id, const juce::String& name)
        {
            auto* card = new XIOBoardDefinition();
            card->definitionID = (juce::uint32) id;
            card->name = name;
            XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (card);
        }

        // A device definition held by the test (the proxy only caches it).
        XOrvaneDeviceDefinition& definition (int slots, bool dante)
        {
            // Held in definitions for the whole test so the pointer cached by the proxy stays
            // valid; unique_ptr keeps each address fixed when the vector grows.
            auto d = std::make_unique<XOrvaneDeviceDefinition>();
            // Zero slots also turns card configuration off, which hides the card section.
            d->ioCardConfigurable = slots > 0;
            d->ioCardMax = slots;
            d->danteOptionAvailable = dante;
            d->processor = &processor;
            definitions.push_back (std::move (d));
            return *definitions.back();
        }

        // Proxy defaults to XOrvaneDeviceProxy, and DSP devices pass XOrvaneDSPDeviceProxy; online
        // defaults to true so the rate box starts enabled.
        template <typename Device, typename Proxy = XOrvaneDeviceProxy>
        std::unique_ptr<Device> device (int slots, bool dante, bool online = true)
        {
            auto* proxy = new Proxy (new XOrvaneDeviceID());
            proxy->XsetDeviceDefinitionCache (&definition (slots, dante));
            proxy->XsetProxyOnlineStatus (online);
            return std::make_unique<Device> (proxy);
        }

        // Like device, but hands the recording proxy back through proxy so the test can read its
        // commands and change its online state.
        std::unique_ptr<XOrvaneDSPPhysicalDevice> dspDevice (int slots, bool dante, RecordingDSPProxy*& proxy, bool online = true)
        {
            proxy = new RecordingDSPProxy();
            proxy->XsetDeviceDefinitionCache (&definition (slots, dante));
            proxy->XsetProxyOnlineStatus (online);
            return std::make_unique<XOrvaneDSPPhysicalDevice> (proxy);
        }

        // Counts slot fields that are both children of the screen and visible, since a field can
        // sit in slotFields without being shown.
        int visibleSlotFields() const
        {
            int count = 0;
            for (auto& field : screen.slotFields)
                count += field->getParentComponent() == &screen && field->isVisible() ? 1 : 0;
            return count;
        }

        // Declared before definitions, which point at it, so it is destroyed after them.
        XDeviceProcessorDefinition processor;
        std::vector<std::unique_ptr<XOrvaneDeviceDefinition>> definitions;
        Screen screen;
        XScriptedUserPrompt prompt;
    };

    struct Layout
    {
        bool options; int cardTop, cardHeight; int danteTop; int height; int slots;
    };

    // Hidden sections report -1 for top and height, so one comparison covers both shown and hidden
    // sections.
    Layout layoutOf (const Screen& s)
    {
        return { s.XgetOptionsSection().shown,
                 s.XgetCardSection().shown ? s.XgetCardSection().top : -1, s.XgetCardSection().shown ? s.XgetCardSection().height : -1,
                 s.XgetDanteSection().shown ? s.XgetDanteSection().top : -1, s.getHeight(), s.XgetSlotCount() };
    }
}

// The expected values fit a card section of 50 plus 25 per slot (8 slots: 250, 4: 150), 10 pixels
// after it, a Dante section of 65, and a top of 75 with rate options or 10 without; the first case
// gives 75 + 250 + 10 + 65 = 400, with Dante at 335.
TEST_F (CardConfigScreenTest, SectionsAndHeightsFollowTheDeviceKindAndItsDefinition)
{
    struct Case { const char* name; std::function<std::unique_ptr<XPhysicalDevice>()> make; Layout expected; int fields; bool danteField; };
    const Case cases[] = {
        { "DSP, 8 slots, Dante", [&] { return device<XOrvaneDSPPhysicalDevice, XOrvaneDSPDeviceProxy> (8, true); },
          { true, 75, 250, 335, 400, 8 }, 8, true },
        { "DSP, no cards", [&] { return device<XOrvaneDSPPhysicalDevice, XOrvaneDSPDeviceProxy> (0, false); },
          { true, -1, -1, -1, 75, 0 }, 0, false },
        { "wall controller, 4 slots", [&] { return device<XTolvaPhysicalDevice> (4, false); },
          { false, 10, 150, -1, 170, 4 }, 4, false },
        { "wall controller, Dante only", [&] { return device<XTolvaPhysicalDevice> (0, true); },
          { false, -1, -1, 10, 75, 0 }, 0, true },
        { "24 slots", [&] { return device<XTolvaPhysicalDevice> (24, false); },
          { false, 10, 650, -1, 670, 24 }, 24, false },
        { "30 slots: 24 fields", [&] { return device<XTolvaPhysicalDevice> (30, false); },
          { false, 10, 800, -1, 820, 30 }, 24, false },
        { "older-family kind of a newer device", [&] { return device<XOrvaneControlPhysicalDevice> (8, true); },
          { false, -1, -1, -1, 45, 0 }, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto d = c.make();
        screen.XactivateScreen (d.get());
        const auto got = layoutOf (screen);
        EXPECT_EQ (got.options, c.expected.options);
        EXPECT_EQ (got.cardTop, c.expected.cardTop);
        EXPECT_EQ (got.cardHeight, c.expected.cardHeight);
        EXPECT_EQ (got.danteTop, c.expected.danteTop);
        EXPECT_EQ (got.height, c.expected.height);
        EXPECT_EQ (got.slots, c.expected.slots);
        EXPECT_EQ (screen.getWidth(), 600);
        // The 30-slot case sizes the card section for all 30 (50 + 25 × 30 = 800) but shows only
        // 24 fields; the older-family kind shows no section and ends at 45.
        EXPECT_EQ (visibleSlotFields(), c.fields);
        // Dante and rate controls are checked by parenting: a hidden section takes its control off
        // the screen.
        EXPECT_EQ (screen.danteField.getParentComponent() == &screen, c.danteField);
        EXPECT_EQ (screen.samplingRateBox.getParentComponent() == &screen, c.expected.options);
        if (c.fields > 0)
        {
            // Slot fields start 45 below the card section top at x 195 and are 335 wide (600 -
            // 265), each next one 25 lower.
            EXPECT_EQ (screen.slotFields[0]->getBounds(), juce::Rectangle<int> (195, c.expected.cardTop + 45, 335, 20));
            EXPECT_EQ (screen.slotFields[(size_t) c.fields - 1]->getY(), c.expected.cardTop + 45 + 25 * (c.fields - 1));
        }
        // Detaches before d goes out of scope, so the next case starts from an unattached screen.
        screen.XdeActivateScreen();
    }
}

// Slots 2 to 5 hold an empty code, an id missing from the library, a non-board definition and a
// negative id; all read as the empty-slot text, and slot 2's version is dropped with no card.
TEST_F (CardConfigScreenTest, SlotFieldsShowTheFittedCardsAndTheirVersions)
{
    auto d = device<XTolvaPhysicalDevice> (6, true);
    report (*d->XgetDeviceProxy(), [] (XOrvaneDeviceID& id)
    {
        id.slotCards[0] = C_cardA;
        id.slotCards[1] = C_cardB;  id.cardVersions[1] = "2.1";
        id.slotCards[2] = 0;        id.cardVersions[2] = "9.9";
        id.slotCards[3] = 777777;   // unknown to the library
        id.slotCards[4] = C_notACard;
        id.slotCards[5] = -5;
        id.slotCards[6] = C_cardA;  // beyond the definition's slots
        id.danteCard = C_danteCard;
    });
    screen.XactivateScreen (d.get());

    const juce::String empty = XLabelText::get (676);
    ASSERT_EQ (empty, "Empty Slot");
    // A reported version follows the name as " ( Version: 2.1)"; fitted cards get
    // C_fieldDisabledColour as background and empty slots C_fieldEnabledColour, while every field
    // is disabled either way.
    const std::pair<juce::String, bool> expected[] = {
        { "AIN8", true }, { "AOUT8 ( Version: 2.1)", true }, { empty, false }, { empty, false }, { empty, false }, { empty, false },
    };
    for (int j = 0; j < 6; ++j)
    {
        SCOPED_TRACE (j);
        auto& field = *screen.slotFields[(size_t) j];
        EXPECT_EQ (field.getText(), expected[j].first);
        EXPECT_FALSE (field.isEnabled());
        EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId),
                   expected[j].second ? XGUIConstant::C_fieldDisabledColour : XGUIConstant::C_fieldEnabledColour);
    }
    // The seventh field exists, but with six slots in the definition it is not shown.
    EXPECT_FALSE (screen.slotFields[6]->isVisible() && screen.slotFields[6]->getParentComponent() == &screen);
    EXPECT_EQ (screen.danteField.getText(), "DANTE64");

    // A report that takes a card out shows at once.
    report (*d->XgetDeviceProxy(), [] (XOrvaneDeviceID& id) { id.slotCards[0] = 0; id.danteCard = 0; });
    // The screen rereads the identity only on the device's change message.
    d->sendSynchronousChangeMessage();
    EXPECT_EQ (screen.slotFields[0]->getText(), empty);
    EXPECT_EQ (screen.danteField.getText(), empty);
}

// Item ids are rate index + 1: with sampleRates {0, 1}, ids 1 and 2 are enabled, 3 is not, and
// reported index 1 selects id 2.
TEST_F (CardConfigScreenTest, TheRateBoxListsEveryRateEnablesTheSupportedOnesAndFollowsTheOnlineState)
{
    RecordingDSPProxy* proxy = nullptr;
    auto d = dspDevice (2, false, proxy);
    report (*proxy, [] (XOrvaneDeviceID& id) { id.samplingRate = 1; });
    screen.XactivateScreen (d.get());

    auto& box = screen.samplingRateBox;
    ASSERT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (0), "48KHz");
    EXPECT_EQ (box.getItemText (2), "192KHz");
    EXPECT_TRUE (box.isItemEnabled (1));
    EXPECT_TRUE (box.isItemEnabled (2));
    EXPECT_FALSE (box.isItemEnabled (3));
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_TRUE (box.isEnabled());
    // The box shares the slot fields' x of 195 and their width of width - 265.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (195, 35, screen.getWidth() - 265, 20));

    // Going off line disables the box once the change message arrives.
    proxy->XsetProxyOnlineStatus (false);
    d->sendSynchronousChangeMessage();
    EXPECT_FALSE (box.isEnabled());
    // A choice made while off line does nothing.
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (prompt.shown.empty());
    EXPECT_TRUE (proxy->commands.empty());
}

TEST_F (CardConfigScreenTest, ARateChangeIsSentOnlyAfterYesAndNeverTo192KWithADanteCard)
{
    RecordingDSPProxy* proxy = nullptr;
    auto d = dspDevice (2, true, proxy);
    // Adds index 2 so 192 kHz is enabled; only the reported Dante card stands in its way.
    processor.sampleRates = { 0, 1, 2 };
    report (*proxy, [] (XOrvaneDeviceID& id) { id.samplingRate = 0; id.danteCard = C_danteCard; });
    screen.XactivateScreen (d.get());
    auto& box = screen.samplingRateBox;

    // The running rate: nothing.
    box.setSelectedId (3, juce::dontSendNotification);
    // The silent move to id 3 above makes this a real change, since the box notifies only when its
    // selection changes; id 1 is the running rate, so no prompt follows.
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (prompt.shown.empty());

    // 192 kHz with a Dante card: the warning, back to the running rate, nothing sent.
    box.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
    EXPECT_TRUE (prompt.shown[0].message.startsWith ("To run the device at 192K sampling rate"));
    // Reverts to id 1, the running index 0 plus one.
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_TRUE (proxy->commands.empty());

    // "No": back to the running rate.
    prompt.okAnswer = false;
    // Id 2 is rate index 1; the reply comes from prompt.okAnswer.
    box.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_EQ (prompt.shown.size(), 2u);
    EXPECT_EQ (prompt.shown[1].icon, XUserPrompt::XICON_QUESTION);
    EXPECT_EQ (prompt.shown[1].title, "Please Select");
    EXPECT_EQ (prompt.shown[1].okText, "Yes");
    EXPECT_EQ (prompt.shown[1].cancelText, "No");
    EXPECT_TRUE (prompt.shown[1].message.startsWith ("!!!WARNING!!!"));
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_TRUE (proxy->commands.empty());

    // "Yes": command 36 with the new index, pooled; the box keeps the new rate.
    prompt.okAnswer = true;
    box.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_EQ (proxy->commands.size(), 1u);
    // The argument is the rate index, id 2 minus 1.
    EXPECT_EQ (proxy->commands[0], (std::array<int, 3> { XPROXY_MODE_POOLED, XPROXY_CMD_SET_SAMPLING_RATE, 1 }));
    EXPECT_EQ (box.getSelectedId(), 2);

    // Without the Dante card 192 kHz is asked for like any other rate.
    report (*proxy, [] (XOrvaneDeviceID& id) { id.danteCard = 0; });
    // The change message makes the screen reread the Dante card before the next choice.
    d->sendSynchronousChangeMessage();
    box.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (proxy->commands.size(), 2u);
    // With okAnswer still true, id 3 sends index 2 and no 192K warning is shown first.
    EXPECT_EQ (proxy->commands[1][2], 2);
}

// The card tab (index 2) is made current before the device is set, so the card screen is the one
// the dialog activates.
TEST_F (CardConfigScreenTest, ScreenshotInTheSetupDialog)
{
    RecordingDSPProxy* proxy = nullptr;
    auto d = dspDevice (4, true, proxy);
    report (*proxy, [] (XOrvaneDeviceID& id)
    {
        id.samplingRate = 1;
        id.slotCards[0] = C_cardA;
        id.slotCards[1] = C_cardB;
        id.cardVersions[1] = "2.1";
        id.danteCard = C_danteCard;
    });
    // ORs a bit into localStatusFlags, keeping the others; the red notice checked below depends on
    // it.
    proxy->XwithDeviceID ([] (XDeviceID* id) { id->localStatusFlags |= 0x20; return 0; });

    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    dialog->setCurrentTabIndex (2);
    dialog->XsetPhysicalDevice (d.get());
    auto* cardScreen = XDeviceSetupDialog::C_cardConfigScreen;
    ASSERT_EQ (cardScreen->XgetPhysicalDevice(), d.get());
    // Options 75, four slots 150 plus the 10 after them, and the Dante section 65.
    EXPECT_EQ (cardScreen->getHeight(), 75 + 160 + 65);
    auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "device-card-config-screen.png"));
    // The old-BIOS notice is drawn in red inside the card section.
    const int red = testpictures::countWhere (picture, { 200, 120, 300, 30 }, [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 80; });
    EXPECT_GT (red, 20);
    // Detaches the device and removes the look and feel before the singleton is deleted, while d
    // is still alive.
    dialog->XsetPhysicalDevice (nullptr);
    dialog->setLookAndFeel (nullptr);
    XDeviceSetupDialog::XdeleteInstance();
}

} // namespace xdevicesetupcardconfigscreentest
