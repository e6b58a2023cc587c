/*
 * Tests the I/O-card configuration dialog and the card-mismatch warning dialog, both reached
 * through their static singletons. Each test starts from a reset foundation state with six card
 * definitions registered in the global definition library. defineModel registers a processor
 * model, and makeDevice builds a design device of that model through the object factory. The
 * configuration tests set the shared config screen up with that device, then check section layout,
 * box contents, validation prompts and the OK callback. The warning tests compare the cards fitted
 * on a proxy's identity with the design's cards, and TearDown deletes both dialogs before the
 * libraries are cleaned and the GUI constants released.
 */
#include <gtest/gtest.h>
#include "support/TestEnvironment.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XTestPictures.h"
#include "dialogs/XDeviceCardConfigDialog.h"
#include "dialogs/XDeviceCardConfigWarningDialog.h"
#include "devices/XOrvaneDSPDevice.h"
#include "compiler/XSchematicContainer.h"
#include "live/XOrvanePhysicalDevices.h"
#include "live/XOrvaneDeviceProxy.h"
#include "ids/XOrvaneDeviceID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/widgets/XModalDialog.h"
#include "localisation/XTextTables.h"

namespace xdevicecardconfigdialogtest
{

namespace
{
    // Cards of the tests' library (IDs the object factory builds cards for): (ID, name, description).
    struct Card { int id; const char* name; const char* description; };
    // Option IDs in the model lists are these IDs less 600000, so AIN8 becomes option 1 and AIO4
    // option 3.
    const Card C_cards[] = {
        { 600001, "AIN8", "8 analogue inputs" },
        { 600002, "AOUT8", "8 analogue outputs" },
        { 600003, "AIO4", "4 in, 4 out" },
        { 600004, "AOUT8B", "8 outputs, rev. B" },
        { 600010, "DANTE64", "Dante 64" },
        { 600011, "DANTE32", "Dante 32" },
    };
    // Short names for the card IDs; in the case tables below, 0 stands for no card.
    constexpr int C_A = 600001, C_B = 600002, C_C = 600003, C_D = 600004, C_dante64 = 600010, C_dante32 = 600011;
    constexpr VelmarObjectID C_model = 701016;   // a newer-family processor for the factory

    // Registers one card definition in the IO-board library and hands back its pointer, which the
    // cards map keeps for building model lists and design cards.
    XIOBoardDefinition* addCard (const Card& c)
    {
        auto* card = new XIOBoardDefinition();
        card->definitionID = (juce::uint32) c.id;
        card->name = c.name;
        card->description = c.description;
        XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD)->xaddDefinition (card);
        return card;
    }

    struct CardDialogsTest : ::testing::Test
    {
        // The foundation state is reset before anything is registered, and the GUI constants exist
        // before any dialog is built.
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
            for (const auto& c : C_cards)
                cards[c.id] = addCard (c);
            // B's related boards include D: a design with D matches a fitted B.
            cards[C_B]->affiliates.add (C_D);
        }
        // The dialog singletons go first, so neither dialog remains while the libraries and GUI
        // constants are torn down.
        void TearDown() override
        {
            XDeviceCardConfigDialog::XdeleteInstance();
            XDeviceCardConfigWarningDialog::XdeleteInstance();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        // The processor model: slot cards per rate (rate 1 lists them in another order), Dante
        // cards, the project roles; registered under the model's object ID.
        XOrvaneDeviceDefinition* defineModel (int slots, bool dante, bool scheduler, bool controller, int maxAnalogIn = 0)
        {
            // Each slot gets two lists. Rate 0 offers A, B and C with their plain descriptions.
            // Rate 1 offers C then A, with "@96k " before each description. The option ID is the
            // card ID less 600000, so AIO4, 600003, becomes 3.
            auto* d = new XOrvaneDeviceDefinition();
            d->definitionID = (juce::uint32) C_model;
            d->name = "MODEL_" + juce::String (C_model);
            // A model with zero slots is not card-configurable; the tests then expect the card
            // section hidden.
            d->ioCardConfigurable = slots > 0;
            d->ioCardMax = slots;
            d->danteOptionAvailable = dante;
            d->scheduler = scheduler;
            d->controller = controller;
            d->maxAnalogIn = (juce::uint16) maxAnalogIn;
            // Lists are filled only for slots below the definition's slot count, so a 30-slot
            // model gets no lists past that count.
            for (int s = 0; s < juce::jmin (slots, XOrvaneDeviceDefinition::C_numSlots); ++s)
            {
                for (int id : { C_A, C_B, C_C })
                    d->slotCardOptions[s][0].add (cards[id]->name, cards[id]->description, id - 600000);
                for (int id : { C_C, C_A })
                    d->slotCardOptions[s][1].add (cards[id]->name, "@96k " + cards[id]->description, id - 600000);
            }
            // Dante options go into the first list only, as IDs 10 and 11.
            for (int id : { C_dante64, C_dante32 })
                d->danteCardOptions[0].add (cards[id]->name, cards[id]->description, id - 600000);
            XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_ORVANE_DEVICE)->xaddDefinition (d);
            return d;
        }

        // Builds the model's object through the factory. release moves ownership to the returned
        // pointer only when the cast succeeds. Otherwise the unique_ptr deletes the wrong-typed
        // object and null is returned, which the tests assert against.
        static std::unique_ptr<XOrvaneDSPDevice> makeDevice()
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_model, nullptr, nullptr));
            auto* device = dynamic_cast<XOrvaneDSPDevice*> (object.get());
            if (device != nullptr)
                object.release();
            return std::unique_ptr<XOrvaneDSPDevice> (device);
        }

        // Maps each card ID to its definition in the current library; it is refilled whenever the
        // libraries are cleaned inside a test.
        std::map<int, XIOBoardDefinition*> cards;
        // Records in shown each user prompt that the code under test raises, and answers questions
        // with okAnswer.
        XScriptedUserPrompt prompt;
    };

    // XgetInstance is called for its side effect: it builds the dialog, which sets C_configScreen
    // before it is dereferenced.
    XDeviceCardConfigScreen& configScreen()
    {
        XDeviceCardConfigDialog::XgetInstance();
        return *XDeviceCardConfigDialog::C_configScreen;
    }

    // A box counts as shown only when its combo box is a child of this screen and is visible.
    bool shown (XStringComboBox& box, juce::Component& screen)
    {
        return box.comboBox.getParentComponent() == &screen && box.comboBox.isVisible();
    }

    // Chooses an item of a property box as the user does.
    void choose (XStringComboBox& box, const juce::String& text)
    {
        // Matches by displayed text, which is the card description, not the card name. The
        // selection sends a synchronous notification, so the screen's change handler, its
        // validation and any prompt all run before choose returns.
        for (int i = 0; i < box.comboBox.getNumItems(); ++i)
            if (box.comboBox.getItemText (i) == text)
            {
                box.comboBox.setSelectedItemIndex (i, juce::sendNotificationSync);
                return;
            }
        // A missing item fails the test without stopping it.
        ADD_FAILURE() << "no item " << text;
    }
}

// ---- Card configuration dialog ----

TEST_F (CardDialogsTest, TheConfigurationDialogIsBuiltOnceWithItsRoleBoxesAndSize)
{
    auto* dialog = XDeviceCardConfigDialog::XgetInstance();
    // A second call returns the same instance, so the dialog is built only once until
    // XdeleteInstance.
    ASSERT_EQ (dialog, XDeviceCardConfigDialog::XgetInstance());
    auto* screen = XDeviceCardConfigDialog::C_configScreen;
    // The 750 by 760 dialog is a 750 by 720 scroll area over a 40-pixel strip holding OK, which is
    // centred at (750 - 70) / 2 = 340.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 750, 760));
    EXPECT_EQ (dialog->XgetDialogType(), -1);
    EXPECT_EQ (XDeviceCardConfigDialog::C_configScroll->getViewedComponent(), screen);
    EXPECT_EQ (XDeviceCardConfigDialog::C_configScroll->getBounds(), juce::Rectangle<int> (0, 0, 750, 720));
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (340, 720, 70, 30));
    EXPECT_EQ (dialog->okButton.getButtonText(), "Ok");
    EXPECT_TRUE (screen->introduction.getText().startsWith ("This device is I/O card configurable"));
    EXPECT_TRUE (screen->schedulerDescription.getText().startsWith ("Project scheduler functionality"));
    EXPECT_TRUE (screen->controllerDescription.getText().startsWith ("Project controller functionality"));
    EXPECT_EQ (screen->introduction.getJustificationType(), juce::Justification::centredTop);
    // Both project-role boxes offer the same two options, with IDs 1 and 2, and have no selection
    // before any device is set.
    for (auto* box : { &screen->schedulerBox, &screen->controllerBox })
    {
        EXPECT_EQ (box->optionNames, juce::StringArray ({ "Disable", "Enable as Master" }));
        EXPECT_EQ (box->optionIDs, juce::Array<int> ({ 1, 2 }));
        EXPECT_EQ (box->comboBox.getSelectedItemIndex(), -1);   // nothing chosen yet
    }
    EXPECT_EQ (screen->schedulerBox.propertyID, 165);
    EXPECT_EQ (screen->controllerBox.propertyID, 166);
}

TEST_F (CardDialogsTest, SectionsAndHeightsFollowTheModel)
{
    struct Case { const char* name; int slots; bool dante, scheduler, controller;
                  int cardTop, cardHeight, danteTop, projectTop, projectHeight, height; };
    // The card section starts at 80 and is 25 per model slot plus 30 tall, so 8 slots give 230 and
    // 30 slots give 780, though only 24 boxes show. Each later section starts 10 below the end of
    // the one before (80 + 230 + 10 = 320). The Dante section is 55 tall. The project section is
    // 105 with the scheduler alone and 180 with the controller. The screen ends 10 below its last
    // section, or is 45 tall with no sections.
    const Case cases[] = {
        { "8 slots and Dante", 8, true, false, false, 80, 230, 320, -1, -1, 385 },
        { "scheduler only", 0, false, true, false, -1, -1, -1, 80, 105, 195 },
        { "controller only", 0, false, false, true, -1, -1, -1, 80, 180, 270 },
        { "everything, 24 slots", 24, true, true, true, 80, 630, 720, 785, 180, 975 },
        { "30 slots: 24 boxes", 30, false, false, false, 80, 780, -1, -1, -1, 870 },
        { "nothing", 0, false, false, false, -1, -1, -1, -1, -1, 45 },
    };
    auto& screen = configScreen();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case registers the model afresh under the same ID, after the previous case's
        // cleanup.
        defineModel (c.slots, c.dante, c.scheduler, c.controller);
        auto device = makeDevice();
        ASSERT_NE (device, nullptr);
        screen.XsetupConfigScreen (device.get());
        // A hidden section reports -1 for both top and height, matching the table's marks.
        auto part = [] (const XDeviceCardConfigScreen::Section& s, bool height) { return s.shown ? (height ? s.height : s.top) : -1; };
        EXPECT_EQ (part (screen.XgetCardSection(), false), c.cardTop);
        EXPECT_EQ (part (screen.XgetCardSection(), true), c.cardHeight);
        EXPECT_EQ (part (screen.XgetDanteSection(), false), c.danteTop);
        EXPECT_EQ (part (screen.XgetProjectSection(), false), c.projectTop);
        EXPECT_EQ (part (screen.XgetProjectSection(), true), c.projectHeight);
        EXPECT_EQ (screen.getHeight(), c.height);
        EXPECT_EQ (screen.getWidth(), 750);

        int boxes = 0;
        for (int s = 0; s < XDeviceCardConfigScreen::C_numSlotBoxes; ++s)
            boxes += shown (*screen.slotBoxes[(size_t) s], screen) ? 1 : 0;
        // The screen holds at most 24 slot boxes, so a 30-slot model shows 24.
        EXPECT_EQ (boxes, juce::jmin (c.slots, 24));
        if (c.slots > 0)
        {
            EXPECT_EQ (screen.slotBoxes[0]->propertyID, 113);
            // The first slot box sits 25 below the card section's top of 80.
            EXPECT_EQ (screen.slotBoxes[0]->comboBox.getBounds(), juce::Rectangle<int> (195, 105, 485, 20));
        }
        EXPECT_EQ (shown (screen.danteBox, screen), c.dante);
        EXPECT_EQ (shown (screen.schedulerBox, screen), c.scheduler);
        EXPECT_EQ (shown (screen.controllerBox, screen), c.controller);
        EXPECT_EQ (screen.controllerDescription.isVisible(), c.controller);
        if (c.controller)
        {
            EXPECT_EQ (screen.controllerBox.comboBox.getY(), c.projectTop + 100);   // with or without the scheduler
        }

        // The design device goes before the libraries are cleaned. The cards are then registered
        // again, so the map points into the fresh library for the next case.
        device.reset();
        XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        for (const auto& card : C_cards)
            cards[card.id] = addCard (card);
    }
    // Leaves the shared screen holding no device, since the singleton outlives this test's device.
    screen.XsetupConfigScreen (nullptr);
}

TEST_F (CardDialogsTest, BoxesShowTheDesignDevicesChoicesFromItsRatesList)
{
    // Three slots, with Dante, scheduler and controller all present; the options shown come from
    // the first list.
    defineModel (3, true, true, true);
    auto device = makeDevice();
    ASSERT_NE (device, nullptr);
    device->slotCardNames[0] = "AIO4";
    device->slotCardNames[1] = "UNLISTED";
    device->danteCardName = "DANTE32";
    device->scheduleOption = true;
    auto& screen = configScreen();
    screen.XsetupConfigScreen (device.get());

    EXPECT_EQ (screen.slotBoxes[0]->optionNames, juce::StringArray ({ "8 analogue inputs", "8 analogue outputs", "4 in, 4 out" }));
    EXPECT_EQ (screen.slotBoxes[0]->optionIDs, juce::Array<int> ({ 1, 2, 3 }));
    // The device stores card names. The box selects the option with the matching name and shows
    // its description, so AIO4 appears as "4 in, 4 out".
    EXPECT_EQ (screen.slotBoxes[0]->comboBox.getText(), "4 in, 4 out");
    // A name absent from the list leaves the box with nothing selected.
    EXPECT_EQ (screen.slotBoxes[1]->comboBox.getSelectedItemIndex(), -1);
    EXPECT_EQ (screen.danteBox.comboBox.getText(), "Dante 32");
    EXPECT_EQ (screen.danteBox.propertyID, 161);
    // scheduleOption set to true selects "Enable as Master"; the controller option, left as
    // created, shows "Disable".
    EXPECT_EQ (screen.schedulerBox.comboBox.getText(), "Enable as Master");
    EXPECT_EQ (screen.controllerBox.comboBox.getText(), "Disable");

    // A card name the lists lack leaves the box's selection as it was.
    device->slotCardNames[0] = "UNLISTED";
    // Re-reads the device's card names into the existing boxes.
    screen.XupdateCardSelection();
    EXPECT_EQ (screen.slotBoxes[0]->comboBox.getText(), "4 in, 4 out");
    screen.XsetupConfigScreen (nullptr);
}

TEST_F (CardDialogsTest, AProcessorWhoseSchematicRunsAt96kUsesTheSecondListSet)
{
    defineModel (2, false, false, false);
    auto device = makeDevice();
    ASSERT_NE (device, nullptr);
    // A schematic child with the object ID the device looks for and sampling rate 1 gives the
    // device a component rate of 1. This switches the slot boxes to the second list set.
    auto* schematic = new XSchematicContainer();
    schematic->objectID = XOrvaneDSPDevice::C_schematicObjectID;
    schematic->XsetSamplingRate (1);
    schematic->parent = device.get();
    ASSERT_TRUE (device->XaddChild (schematic));
    ASSERT_EQ (device->XgetComponentSamplingRate(), 1);
    device->slotCardNames[0] = "AIN8";
    device->slotCardNames[1] = "AOUT8";   // not offered at this rate
    auto& screen = configScreen();
    screen.XsetupConfigScreen (device.get());
    for (int s : { 0, 1 })
    {
        // The rate-1 list keeps its defined order, C before A, with IDs 3 and 1.
        EXPECT_EQ (screen.slotBoxes[(size_t) s]->optionNames, juce::StringArray ({ "@96k 4 in, 4 out", "@96k 8 analogue inputs" }));
        EXPECT_EQ (screen.slotBoxes[(size_t) s]->optionIDs, juce::Array<int> ({ 3, 1 }));
    }
    // AIN8 is in both lists, so its selection survives, shown with the @96k description.
    EXPECT_EQ (screen.slotBoxes[0]->comboBox.getText(), "@96k 8 analogue inputs");
    // AOUT8 is absent at this rate, so slot 1 shows nothing.
    EXPECT_EQ (screen.slotBoxes[1]->comboBox.getSelectedItemIndex(), -1);
    screen.XsetupConfigScreen (nullptr);
}

TEST_F (CardDialogsTest, ACardChoiceIsValidatedThenWrittenAndARefusedOneLeavesTheDeviceAlone)
{
    // At most 4 analogue inputs: the 8-input card is refused in any slot.
    defineModel (2, false, false, false, 4);
    // Gives card A a point count of 8 under key 192. With the model's maximum of 4 analogue
    // inputs, this makes A a refused choice.
    cards[C_A]->pointCounts.set (192, 8);
    auto device = makeDevice();
    ASSERT_NE (device, nullptr);
    auto& screen = configScreen();
    screen.XsetupConfigScreen (device.get());

    // An allowed choice is written straight to the device's slot name without any prompt.
    choose (*screen.slotBoxes[1], "8 analogue outputs");
    EXPECT_EQ (device->slotCardNames[1], "AOUT8");
    EXPECT_TRUE (prompt.shown.empty());

    // The refused choice raises one warning. The device keeps AOUT8, and the box is put back to
    // its previous text.
    choose (*screen.slotBoxes[1], "8 analogue inputs");
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
    EXPECT_EQ (prompt.shown[0].title, "Warning Detected!");
    EXPECT_FALSE (prompt.shown[0].message.isEmpty());
    EXPECT_EQ (device->slotCardNames[1], "AOUT8");
    EXPECT_EQ (screen.slotBoxes[1]->comboBox.getText(), "8 analogue outputs");
    screen.XsetupConfigScreen (nullptr);
}

TEST_F (CardDialogsTest, OkEndsTheWindowWithZeroReportedUnderDialogID2)
{
    // Records each (dialog ID, result) pair the modal dialog reports.
    struct Recorder : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int id, int result) override { results.push_back ({ id, result }); }
        std::vector<std::pair<int, int>> results;
    } recorder;
    defineModel (4, true, true, true);
    auto device = makeDevice();
    ASSERT_NE (device, nullptr);
    // Opens the dialog for the device with the recorder as listener; the window appears only once
    // the message loop runs, hence the pumping.
    XDeviceCardConfigDialog::XopenDialog (device.get(), &recorder);
    auto* dialog = XDeviceCardConfigDialog::C_Singleton;
    ASSERT_TRUE (XpumpMessageLoopUntil ([dialog] { return dialog->findParentComponentOfClass<juce::DialogWindow>() != nullptr; }, 5000));
    // The application's look and feel is set only for the snapshot and removed again before the
    // test ends.
    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "device-card-config-dialog.png"));

    // OK closes the window, and the result callback arrives through the message loop.
    dialog->okButton.triggerClick();
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! recorder.results.empty(); }, 5000));
    // The configuration dialog reports ID 2, and OK gives result 0.
    EXPECT_EQ (recorder.results[0], std::make_pair (2, 0));
    // The recorder lives on the stack, so it is unregistered before it goes out of scope.
    XModalDialog::XremoveDialogResultListener (&recorder);
    dialog->setLookAndFeel (nullptr);
    // Clears the shared screen's device pointer before the device is destroyed at scope end.
    XDeviceCardConfigDialog::C_configScreen->XsetupConfigScreen (nullptr);
}

// ---- Card configuration warning ----

TEST_F (CardDialogsTest, TheWarningMarksSlotsWhoseCardsDifferAndAreNotRelated)
{
    // Four slots and a Dante option; the same model definition serves every case.
    auto* model = defineModel (4, true, false, false);
    struct Case { const char* name; std::array<int, 4> fitted, designed; int fittedDante, designedDante;
                  std::array<bool, 4> matches; bool danteMatch; };
    // A slot matches when the fitted and designed cards are the same, or when the designed card is
    // among the fitted card's affiliates. Fitted B with designed D matches, but fitted D with
    // designed B does not, since only B lists D. Empty against empty matches, while a card against
    // an empty slot does not. A design card with a null definition counts as empty. A definition
    // the library lacks still matches by its ID.
    const Case cases[] = {
        { "related board", { C_A, C_B, 0, C_C }, { C_A, C_D, 0, 0 }, C_dante64, C_dante64, { true, true, true, false }, true },
        { "relation one way only", { C_D, 0, 0, 0 }, { C_B, 0, 0, 0 }, 0, C_dante32, { false, true, true, true }, false },
        { "a design card without definition counts as none", { 0, 0, 0, 0 }, { -1, 0, 0, 0 }, C_dante32, 0,
          { true, true, true, true }, false },
        { "a card unknown to the library", { 777777, 777777, 0, 0 }, { 777777, C_A, 0, 0 }, 0, 0, { true, false, true, true }, true },
    };
    // Lives for the whole loop, outlasting every design that points at it.
    XIOBoardDefinition unknown;   // a card definition the library does not hold
    unknown.definitionID = 777777;
    unknown.name = "UNKNOWN";
    XDeviceCardConfigWarningDialog::XgetInstance();
    auto* warningScreen = XDeviceCardConfigWarningDialog::C_warningScreen;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case builds a fresh proxy and identity, so no fitted card carries over from the
        // previous case.
        auto* proxy = new XOrvaneDeviceProxy (new XOrvaneDeviceID());
        proxy->XsetDeviceDefinitionCache (model);
        // Writes the fitted slot cards and the fitted Dante card into the proxy's identity.
        proxy->XwithDeviceID ([&] (XDeviceID* identity)
        {
            auto* id = dynamic_cast<XOrvaneDeviceID*> (identity);
            for (int s = 0; s < 4; ++s)
                id->slotCards[s] = c.fitted[(size_t) s];
            // This card lies past the model's four slots; the checks below expect it neither shown
            // nor counted as a mismatch.
            id->slotCards[4] = C_A;   // beyond the model's slots
            id->danteCard = c.fittedDante;
            return 0;
        });
        XOrvaneDSPPhysicalDevice physical (proxy);
        auto design = makeDevice();
        ASSERT_NE (design, nullptr);
        for (int s = 0; s < 4; ++s)
        {
            const int id = c.designed[(size_t) s];
            if (id != 0)
                design->slotCards[s] = std::make_unique<XDeviceIOCard> (id < 0 ? nullptr : (id == 777777 ? &unknown : cards[id]));
        }
        if (c.designedDante != 0)
            design->danteCard = std::make_unique<XDeviceIOCard> (cards[c.designedDante]);

        // Fills the warning screen from the design and the physical device; the matches and
        // colours are read right after.
        warningScreen->XactivateScreen (design.get(), &physical);
        for (int s = 0; s < 4; ++s)
        {
            SCOPED_TRACE (s);
            EXPECT_EQ (warningScreen->XisMatching (s), c.matches[(size_t) s]);
            // Mismatched slots colour both fields pink, while matching ones use the disabled-field
            // colour.
            const auto colour = c.matches[(size_t) s] ? XGUIConstant::C_fieldDisabledColour : juce::Colours::pink;
            EXPECT_EQ (warningScreen->physicalFields[(size_t) s]->findColour (juce::TextEditor::backgroundColourId), colour);
            EXPECT_EQ (warningScreen->designFields[(size_t) s]->findColour (juce::TextEditor::backgroundColourId), colour);
            EXPECT_EQ (warningScreen->physicalFields[(size_t) s]->getParentComponent(), warningScreen);
        }
        // Index 4 lies past the model's slots and reads as matching, with its field left off the
        // screen.
        EXPECT_TRUE (warningScreen->XisMatching (4));
        EXPECT_NE (warningScreen->physicalFields[4]->getParentComponent(), warningScreen);
        // Index 24 holds the Dante comparison.
        EXPECT_EQ (warningScreen->XisMatching (24), c.danteMatch);
    }
}

// The warning shows the state at filling: it paints the same whatever the physical device
// reports afterwards, and after that device is gone.
TEST_F (CardDialogsTest, TheWarningPaintsWhatItWasFilledWithWhenThePhysicalDeviceChangesOrGoes)
{
    auto* model = defineModel (2, false, false, false);
    // The test keeps its own reference, so it can change the proxy's cache and still hold the
    // proxy after the physical device is destroyed.
    juce::ReferenceCountedObjectPtr<XOrvaneDeviceProxy> proxy (new XOrvaneDeviceProxy (new XOrvaneDeviceID()));
    proxy->XsetDeviceDefinitionCache (model);
    proxy->XwithDeviceID ([&] (XDeviceID* identity)
    {
        dynamic_cast<XOrvaneDeviceID*> (identity)->slotCards[0] = C_A;
        return 0;
    });
    auto physical = std::make_unique<XOrvaneDSPPhysicalDevice> (proxy.get());
    auto design = makeDevice();
    ASSERT_NE (design, nullptr);
    design->slotCards[0] = std::make_unique<XDeviceIOCard> (cards[C_A]);

    XDeviceCardConfigWarningDialog::XgetInstance();
    auto* screen = XDeviceCardConfigWarningDialog::C_warningScreen;
    screen->XactivateScreen (design.get(), physical.get());
    ASSERT_TRUE (screen->XgetCardSection().shown);
    // The red notice of a device without card slots sits where the card section's title is.
    auto redPixels = [screen]
    {
        // Counts strongly red pixels (red above 200, green below 80) in the strip of the card
        // section's title.
        const auto picture = screen->createComponentSnapshot (screen->getLocalBounds());
        return testpictures::countWhere (picture, { 55, 22, 400, 15 },
                                         [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 80; });
    };
    // A matching slot 0 means no notice at first.
    EXPECT_EQ (redPixels(), 0);
    // Without a definition the device would read as having no card slots, yet the screen still
    // paints what it was filled with.
    proxy->XsetDeviceDefinitionCache (nullptr);
    EXPECT_EQ (redPixels(), 0);
    physical.reset();
    EXPECT_EQ (redPixels(), 0);
}

TEST_F (CardDialogsTest, TheWarningShowsCardNamesAndItsSectionsAndIsPictured)
{
    auto* model = defineModel (4, true, false, false);
    auto* proxy = new XOrvaneDeviceProxy (new XOrvaneDeviceID());
    proxy->XsetDeviceDefinitionCache (model);
    // Fitted: A, B, empty, C and Dante 64. The design has A, D, empty, empty and Dante 32.
    proxy->XwithDeviceID ([&] (XDeviceID* identity)
    {
        auto* id = dynamic_cast<XOrvaneDeviceID*> (identity);
        id->slotCards[0] = C_A;
        id->slotCards[1] = C_B;
        id->slotCards[3] = C_C;
        id->danteCard = C_dante64;
        return 0;
    });
    XOrvaneDSPPhysicalDevice physical (proxy);
    auto design = makeDevice();
    ASSERT_NE (design, nullptr);
    design->slotCards[0] = std::make_unique<XDeviceIOCard> (cards[C_A]);
    design->slotCards[1] = std::make_unique<XDeviceIOCard> (cards[C_D]);
    design->danteCard = std::make_unique<XDeviceIOCard> (cards[C_dante32]);

    // Opens the dialog with both devices; the names below are read right after opening.
    XDeviceCardConfigWarningDialog::XopenDialog (design.get(), &physical);
    auto* dialog = XDeviceCardConfigWarningDialog::C_Singleton;
    auto* screen = XDeviceCardConfigWarningDialog::C_warningScreen;
    ASSERT_TRUE (XpumpMessageLoopUntil ([dialog] { return dialog->findParentComponentOfClass<juce::DialogWindow>() != nullptr; }, 5000));
    // The 600-wide dialog centres OK at (600 - 70) / 2 = 265, below the notice.
    EXPECT_EQ (dialog->getBounds().getWidth(), 600);
    EXPECT_EQ (dialog->notice.getBounds(), juce::Rectangle<int> (20, 360, 560, 60));
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (265, 420, 70, 30));
    EXPECT_TRUE (dialog->notice.getText().startsWith ("Trying to map a physical device"));

    // The card section runs from 10 and is 175 tall. The Dante section starts 10 below it, at 195,
    // and is 100 tall. The screen ends 10 below that, at 305.
    EXPECT_EQ (screen->XgetCardSection().top, 10);
    EXPECT_EQ (screen->XgetCardSection().height, 175);
    EXPECT_EQ (screen->XgetDanteSection().top, 195);
    EXPECT_EQ (screen->XgetDanteSection().height, 100);
    EXPECT_EQ (screen->getHeight(), 305);
    const juce::String empty = "Empty Slot";
    // A slot without a card shows "Empty Slot". D shows under its own name, AOUT8B, even though it
    // matches fitted B.
    const juce::String physicalNames[] = { "AIN8", "AOUT8", empty, "AIO4", "DANTE64" };
    const juce::String designNames[] = { "AIN8", "AOUT8B", empty, empty, "DANTE32" };
    for (int s : { 0, 1, 2, 3 })
    {
        EXPECT_EQ (screen->physicalFields[(size_t) s]->getText(), physicalNames[s]) << s;
        EXPECT_EQ (screen->designFields[(size_t) s]->getText(), designNames[s]) << s;
        EXPECT_FALSE (screen->physicalFields[(size_t) s]->isEnabled());
    }
    // Field index 24 holds the Dante cards.
    EXPECT_EQ (screen->physicalFields[24]->getText(), physicalNames[4]);
    EXPECT_EQ (screen->designFields[24]->getText(), designNames[4]);
    // Physical and design fields sit side by side, each 167 wide with a 10 gap: 195 + 167 + 10 =
    // 372.
    EXPECT_EQ (screen->physicalFields[0]->getBounds(), juce::Rectangle<int> (195, 60, 167, 20));
    EXPECT_EQ (screen->designFields[0]->getBounds(), juce::Rectangle<int> (372, 60, 167, 20));

    dialog->setLookAndFeel (&XLookAndFeel::XinstallApplicationLookAndFeel());
    auto picture = dialog->createComponentSnapshot (dialog->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (picture, "dialogs", "device-card-config-warning.png"));
    // Slot 4's caption and the Dante caption are red; pink fields beside them.
    EXPECT_GT (testpictures::countWhere (picture, { 75, 135, 100, 20 }, [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 80; }), 5);

    auto* window = dialog->findParentComponentOfClass<juce::DialogWindow>();
    // The call goes through the Component base, and virtual dispatch still reaches the window's
    // own handler, where Escape closes it.
    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (XpumpMessageLoopUntil ([dialog] { return dialog->getParentComponent() == nullptr; }, 5000));
    dialog->setLookAndFeel (nullptr);
}

} // namespace xdevicecardconfigdialogtest
