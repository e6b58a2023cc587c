/*
 * Exercises the generic control screen on its own, without a dialog window. XsetupScreen takes an
 * optional control and a generic address, puts the address into a working copy and builds the
 * protocol, key-row and message widgets from the loaded protocol definitions. Edits, list choices
 * and protocol switches change only that working copy. XapplyToTarget writes it back to the
 * address and can fill the control's unset limits. The fixture loads the test protocols before
 * building the screen and destroys the screen before cleaning up the libraries.
 */
#include "dialogs/GenericProtocolDialogFixture.h"
#include "dialogs/XConsoleGenericControlScreen.h"
#include "controls/XControlBaseComponent.h"
#include "support/XTestPictures.h"

namespace xconsolegenericcontrolscreentest
{

using namespace genericdialogtest;

namespace
{
    struct GenericControlScreenTest : GenericDialogTest
    {
        void SetUp() override
        {
            GenericDialogTest::SetUp();
            loadProtocols();
            // Built after loadProtocols; the first test expects its protocol list to hold exactly
            // the protocols loaded at this point.
            screen = std::make_unique<XConsoleGenericControlScreen>();
            address.ipAddress = "10.77.0.10";
            address.dspMax = 100;
            address.dspMin = 0;
        }

        void TearDown() override
        {
            // The screen is destroyed before the definition libraries are cleaned up.
            screen.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // An address of the mixer protocol with its defaults and the messages chosen.
        void useMixer (int write = 1, int writeReply = 2, int read = 3, int readReply = 0)
        {
            address.protocolID = C_mixerProtocol;
            auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (C_mixerProtocol));
            ASSERT_NE (protocol, nullptr);
            // The protocol description fills the address's defaults, key attributes included; the
            // four message IDs are then set after it. A failing ASSERT_NE ends only this helper,
            // not the test.
            protocol->protocolDescription.XinitializeParameterIDData (&address);
            address.writeMsgID = write;
            address.writeReplyMsgID = writeReply;
            address.readMsgID = read;
            address.readReplyMsgID = readReply;
        }

        void accept (juce::TextEditor& editor, const juce::String& text, bool byReturn = true)
        {
            editor.setText (text, false);
            if (byReturn)
                screen->textEditorReturnKeyPressed (editor);
            else
                screen->textEditorFocusLost (editor);
        }

        // Renders each key row as name|type|value so whole rows can be compared with one expected
        // list.
        juce::StringArray keyRows() const
        {
            juce::StringArray rows;
            for (int i = 0; i < screen->XgetKeyRowCount(); ++i)
                rows.add (screen->nameLabels[i]->getText() + "|" + screen->typeLabels[i]->getText() + "|"
                          + screen->valueEditors[i]->getText());
            return rows;
        }

        juce::Array<int> messageIDs() const
        {
            const auto& w = screen->XgetWorkingCopy();
            // Order is write, write reply, read, read reply, the same as messageLists.
            return { w.writeMsgID, w.writeReplyMsgID, w.readMsgID, w.readReplyMsgID };
        }

        std::vector<juce::ComboBox*> messageLists() const
        {
            return { &screen->writeList, &screen->writeReplyList, &screen->readList, &screen->readReplyList };
        }

        XDSPGenericParameterID address;
        std::unique_ptr<XConsoleGenericControlScreen> screen;
    };

    // The six key rows that the mixer protocol's defaults give, in row order.
    const juce::StringArray mixerRows { "Channel :|Unsigned 8 bit Integer|3", "Raw :|Binary Data (Hex)|0a 0b",
                                        "Command :|String|VOL", "Level :|Signed 32 bit Integer|-5",
                                        "Mute :|Boolean 8 bit|1", "Gain :|Float 32 bit|0.5" };
}

TEST_F (GenericControlScreenTest, BuiltWithTheProtocolsLoadedThen)
{
    EXPECT_EQ (screen->getBounds(), juce::Rectangle<int> (0, 0, 765, 370));
    // Entries read as ID:text; the none entry has ID 1 and each protocol appears under its
    // protocol ID.
    EXPECT_EQ (entriesOf (screen->protocolList),
               juce::StringArray ({ "1:None", "2600001:Mixer protocol", "2600002:Lamp protocol" }));
    // Each decimal entry's ID is its count plus one, so ID 3 means 2 decimals.
    EXPECT_EQ (entriesOf (screen->decimalList), juce::StringArray ({ "1:0", "2:1", "3:2", "4:3" }));
    EXPECT_EQ (screen->maxLabel.getText(), "Control Value Max");
    EXPECT_EQ (screen->readReplyLabel.getText(), XLabelText::get (633));
    // Before any setup the message lists are empty.
    EXPECT_EQ (screen->writeList.getNumItems(), 0);
}

TEST_F (GenericControlScreenTest, SetupShowsTheAddressWithItsProtocolsKeysAndMessages)
{
    useMixer (1, 2, 3, 0);
    address.numOfDecimal = 2;
    screen->XsetupScreen (nullptr, &address);
    drainMessages();

    EXPECT_EQ (keyRows(), mixerRows);
    // Height is 330 plus 25 per key row plus 30: six rows give 510, and with no rows it is 360.
    EXPECT_EQ (screen->getHeight(), 330 + 25 * 6 + 30);
    // Row i's editor sits at y 350 plus 25 times i, so row 5 is at 475.
    EXPECT_EQ (screen->valueEditors[5]->getBounds(), juce::Rectangle<int> (345, 330 + 20 + 125, 400, 20));
    for (auto* list : messageLists())
        EXPECT_EQ (entriesOf (*list), juce::StringArray ({ "-1:None", "1:Set level", "2:Level set", "3:Get level" }));
    EXPECT_EQ (screen->protocolList.getSelectedId(), C_mixerProtocol);
    EXPECT_EQ (screen->writeList.getSelectedId(), 1);
    // A read reply ID of 0 selects the None entry, whose ID is -1.
    EXPECT_EQ (screen->readReplyList.getSelectedId(), -1);
    EXPECT_EQ (screen->decimalList.getText(), "2");
    EXPECT_EQ (messageIDs(), juce::Array<int> ({ 1, 2, 3, 0 }));
    EXPECT_EQ (screen->ipEditor.getText(), "10.77.0.10");
    EXPECT_EQ (screen->maxEditor.getText(), "100");

    // No protocol: no key rows and lists of only "None".
    XDSPGenericParameterID none;
    screen->XsetupScreen (nullptr, &none);
    drainMessages();
    EXPECT_EQ (screen->XgetKeyRowCount(), 0);
    EXPECT_EQ (screen->getHeight(), 360);
    EXPECT_EQ (screen->protocolList.getSelectedId(), 1);
    for (auto* list : messageLists())
        EXPECT_EQ (entriesOf (*list), juce::StringArray ({ "-1:None" }));
    // The default-constructed address shows a maximum of 1.
    EXPECT_EQ (screen->maxEditor.getText(), "1");

    // A protocol that names no definition any more shows none of the previous protocol's.
    useMixer();
    screen->XsetupScreen (nullptr, &address);
    // An ID with no loaded definition, set right after a mixer setup, must leave none of the
    // mixer's rows or messages, while the working copy keeps the unknown ID.
    address.protocolID = 2699999;
    screen->XsetupScreen (nullptr, &address);
    drainMessages();
    EXPECT_EQ (screen->XgetKeyRowCount(), 0);
    for (auto* list : messageLists())
        EXPECT_EQ (entriesOf (*list), juce::StringArray ({ "-1:None" }));
    EXPECT_EQ (screen->XgetWorkingCopy().protocolID, 2699999);
}

TEST_F (GenericControlScreenTest, ChoosingAProtocolTakesItsDefaultsAndMessagesAndNoneClearsThem)
{
    useMixer (1, 2, 3, 0);
    screen->XsetupScreen (nullptr, &address);
    drainMessages();
    const auto rowEditor = screen->valueEditors[0];

    screen->protocolList.setSelectedId (C_lampProtocol, juce::sendNotificationSync);
    drainMessages();
    const auto& w = screen->XgetWorkingCopy();
    EXPECT_EQ (w.protocolID, C_lampProtocol);
    EXPECT_EQ (keyRows(), juce::StringArray ({ "Lamp :|Signed 64 bit Integer|-9000000000" }));
    // Switching protocols keeps the first row's editor object.
    EXPECT_EQ (screen->valueEditors[0], rowEditor);
    // The lamp protocol's defaults leave no device attributes; the mixer's give one, as the switch
    // back shows.
    EXPECT_EQ (w.deviceAttributes.count, 0u);
    for (auto* list : messageLists())
        EXPECT_EQ (entriesOf (*list), juce::StringArray ({ "3:Switch lamp", "9:Lamp state" }));
    // Message IDs the new protocol does not know become 0; the read message 3 stays.
    EXPECT_EQ (messageIDs(), juce::Array<int> ({ 0, 0, 3, 0 }));
    // One key row gives 330 + 25 + 30 = 385.
    EXPECT_EQ (screen->getHeight(), 330 + 25 + 30);
    // The address and limits survive the protocol switch.
    EXPECT_EQ (w.ipAddress, "10.77.0.10");
    EXPECT_EQ (w.dspMax, 100);

    screen->protocolList.setSelectedId (C_mixerProtocol, juce::sendNotificationSync);
    drainMessages();
    EXPECT_EQ (keyRows(), mixerRows);
    EXPECT_EQ (w.deviceAttributes.count, 1u);
    EXPECT_EQ (w.deviceAttributes.XgetValueText (0), "7");

    screen->writeList.setSelectedId (2, juce::sendNotificationSync);
    // Choosing None (ID -1) stores 0.
    screen->writeReplyList.setSelectedId (-1, juce::sendNotificationSync);
    EXPECT_EQ (messageIDs(), juce::Array<int> ({ 2, 0, 3, 0 }));

    screen->protocolList.setSelectedId (1, juce::sendNotificationSync);
    drainMessages();
    EXPECT_EQ (w.protocolID, 0);
    EXPECT_EQ (screen->XgetKeyRowCount(), 0);
    EXPECT_EQ (screen->getNumChildComponents(), 9 + 3 + 6);
    EXPECT_EQ (screen->getHeight(), 360);
    for (auto* list : messageLists())
        EXPECT_EQ (entriesOf (*list), juce::StringArray ({ "-1:Unknown" }));
    EXPECT_EQ (messageIDs(), juce::Array<int> ({ 0, 0, 0, 0 }));
}

TEST_F (GenericControlScreenTest, KeyValuesAreStoredAtTheirTypesWidth)
{
    useMixer();
    screen->XsetupScreen (nullptr, &address);
    // 300 in the unsigned 8 bit row wraps to 44, stored as 2c, and text that is no number stores
    // 0. In the binary row each space-separated token is one byte: a trailing space adds 00, 0x1F
    // is read as 1f and 123 keeps only 23. The signed 32 bit and float rows are stored low byte
    // first, and 5 in the Boolean row becomes 1.
    const struct { int row; const char* typed; const char* shown; const char* bytes; } cases[] = {
        { 0, "300", "44", "2c" },
        { 0, "letters", "0", "00" },
        { 1, "0a ff", "0a ff", "0a ff" },
        { 1, "1 2 ", "01 02 00", "01 02 00" },
        { 1, "0x1F", "1f", "1f" },
        { 1, "123", "23", "23" },
        { 2, "GAIN", "GAIN", "47 41 49 4e" },
        { 3, "-70000", "-70000", "90 ee fe ff" },
        { 4, "5", "1", "01" },
        { 5, "-1.5", "-1.5", "00 00 c0 bf" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + " '" + c.typed + "'");
        // Even rows are accepted by Return and odd rows by focus loss, so both paths are covered.
        accept (*screen->valueEditors[c.row], c.typed, c.row % 2 == 0);
        EXPECT_EQ (screen->valueEditors[c.row]->getText(), c.shown);
        EXPECT_EQ (bytesOf (screen->XgetWorkingCopy().keyAttributes, (juce::uint32) c.row), c.bytes);
    }
    // The later attributes kept their values while the binary and string ones changed length.
    EXPECT_EQ (keyRows()[3], "Level :|Signed 32 bit Integer|-70000");
    // The address given to setup still holds its default binary bytes.
    EXPECT_EQ (bytesOf (address.keyAttributes, 1), "0a 0b");

    // The rows' definitions are the screen's own: a reload of the libraries leaves them.
    XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
    // The row still converts by its type after the libraries are gone.
    accept (*screen->valueEditors[0], "9");
    EXPECT_EQ (keyRows()[0], "Channel :|Unsigned 8 bit Integer|9");
}

TEST_F (GenericControlScreenTest, LimitsAreRoundedAndKeptInOrder)
{
    screen->XsetupScreen (nullptr, &address);
    // Halves round upward, as 12.5 giving 13 and -1.5 giving -1 show. A maximum below the minimum
    // or a minimum above the maximum is refused with warning literal 145 or 146 and the old value
    // shown again. Text that is no plain integer within 32 bits is refused without a prompt, while
    // both 32 bit extremes are accepted.
    const struct { bool max; const char* typed; int expectMax, expectMin; int warning; } cases[] = {
        { true, "12.5", 13, 0, 0 },
        { true, "12.4", 12, 0, 0 },
        { false, "-1.5", 12, -1, 0 },
        { false, "12", 12, 12, 0 },               // equal limits are accepted
        { true, "11", 12, 12, 145 },
        { false, "13", 12, 12, 146 },
        { true, "abc", 12, 12, 0 },
        { true, "1e3", 12, 12, 0 },
        { true, "3000000000", 12, 12, 0 },        // beyond 32 bits: ignored like a non-number
        { false, "-2147483649", 12, 12, 0 },
        { true, "2147483647", 2147483647, 12, 0 },
        { false, "-2147483648", 2147483647, -2147483647 - 1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.max ? "max " : "min ") + c.typed);
        prompt.shown.clear();
        accept (c.max ? screen->maxEditor : screen->minEditor, c.typed);
        EXPECT_EQ (screen->XgetWorkingCopy().dspMax, c.expectMax);
        EXPECT_EQ (screen->XgetWorkingCopy().dspMin, c.expectMin);
        EXPECT_EQ (screen->maxEditor.getText(), juce::String (c.expectMax));
        EXPECT_EQ (screen->minEditor.getText(), juce::String (c.expectMin));
        // The prompts shown must be exactly none, or the one expected literal.
        EXPECT_EQ (messagesShown (prompt), c.warning != 0 ? juce::StringArray (XLiteral::get (c.warning)) : juce::StringArray());
    }
}

TEST_F (GenericControlScreenTest, AddressDecimalsAndEditsWithoutATarget)
{
    screen->XsetupScreen (nullptr, &address);
    // Each invalid address warns and puts the previous text back.
    for (const char* bad : { "256.1.1.1", "0.0.0.0" })
    {
        prompt.shown.clear();
        accept (screen->ipEditor, bad);
        EXPECT_EQ (messagesShown (prompt), juce::StringArray ("Invalid IP address format. Please retry!")) << bad;
        EXPECT_EQ (screen->ipEditor.getText(), "10.77.0.10");
    }
    // An empty address accepted by focus loss keeps the stored address.
    accept (screen->ipEditor, "", false);
    EXPECT_EQ (screen->XgetWorkingCopy().ipAddress, "10.77.0.10");
    accept (screen->ipEditor, "192.168.001.002", false);
    EXPECT_EQ (screen->XgetWorkingCopy().ipAddress, "192.168.001.002");

    // Entry ID 3 stores 2 decimals.
    screen->decimalList.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (screen->XgetWorkingCopy().numOfDecimal, 2);

    // A stored count the list does not offer shows no entry and stays.
    address.numOfDecimal = 7;
    screen->XsetupScreen (nullptr, &address);
    drainMessages();
    // No entry is selected, so the selected ID is 0.
    EXPECT_EQ (screen->decimalList.getSelectedId(), 0);
    EXPECT_EQ (screen->XgetWorkingCopy().numOfDecimal, 7);

    // Without a target, typed texts are dropped while list changes still count.
    screen->XsetupScreen (nullptr, nullptr);
    // The maximum stays at 100 from the earlier setup.
    accept (screen->maxEditor, "55");
    EXPECT_EQ (screen->XgetWorkingCopy().dspMax, 100);
    screen->decimalList.setSelectedId (2, juce::sendNotificationSync);
    // Entry ID 2 stores 1 decimal.
    EXPECT_EQ (screen->XgetWorkingCopy().numOfDecimal, 1);
}

TEST_F (GenericControlScreenTest, ApplyingCopiesTheWorkingCopyAndFillsUnsetLimits)
{
    struct Case { const char* name; juce::int32 binding; bool unset; bool marked; };
    // Only a generic binding with unset limits gets its limits filled from the address and is
    // marked modified.
    const Case cases[] = {
        { "generic, unset limits", XControlBaseComponent::C_genericBinding, true, true },
        { "generic, limits set", XControlBaseComponent::C_genericBinding, false, false },
        { "own binding, unset limits", XControlBaseComponent::C_ownModuleBinding, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XControlBaseComponent control;
        control.XsetBindingKind (c.binding);
        auto* bound = new XDSPGenericParameterID();
        control.parameterIds.add (bound);
        useMixer();
        // bound starts as a copy of the mixer address, so the screen edits an object the control
        // owns.
        bound->XcopyFromIDObject (&address);
        if (! c.unset)
        {
            control.maxValue = 10;
            control.minValue = 2;
            control.stepValue = 3;
        }
        screen->XsetupScreen (&control, bound);
        accept (screen->maxEditor, "250");
        accept (screen->minEditor, "-20");
        accept (*screen->valueEditors[1], "ab cd ef");
        // The protocol switch comes after the edits; read message 3 survives it because the lamp
        // protocol also knows that message.
        screen->protocolList.setSelectedId (C_lampProtocol, juce::sendNotificationSync);
        drainMessages();
        // Copies the working copy to bound and, for a generic control with unset limits, sets max
        // 250, min -20 and step 1.
        screen->XapplyToTarget();

        EXPECT_EQ (bound->protocolID, C_lampProtocol);
        EXPECT_EQ (bound->dspMax, 250);
        EXPECT_EQ (bound->dspMin, -20);
        EXPECT_EQ (bound->readMsgID, 3);
        expectSameAttributes (bound->keyAttributes, screen->XgetWorkingCopy().keyAttributes);
        const bool filled = c.unset && c.binding == XControlBaseComponent::C_genericBinding;
        // With limits already set the control keeps 10, 2 and 3, and an own-module binding keeps
        // the unset markers.
        EXPECT_EQ (control.maxValue, filled ? 250 : (c.unset ? XControlBaseComponent::C_unsetMax : 10));
        EXPECT_EQ (control.minValue, filled ? -20 : (c.unset ? XControlBaseComponent::C_unsetMin : 2));
        EXPECT_EQ (control.stepValue, filled ? 1 : (c.unset ? XControlBaseComponent::C_unsetStep : 3));
        EXPECT_EQ (control.modified, c.marked);
    }
}

TEST_F (GenericControlScreenTest, PictureOfTheScreenWithKeyRows)
{
    useMixer (1, 2, 3, 0);
    address.numOfDecimal = 1;
    screen->setSize (825, screen->getHeight());
    screen->XsetupScreen (nullptr, &address);
    drainMessages();
    // Snapshot of the full screen with the six mixer key rows.
    const auto image = screen->createComponentSnapshot (screen->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "dialogs", "GenericControlScreen.png"));
    EXPECT_EQ (image.getPixelAt (20, 20), XGUIConstant::C_dialogScreenBackgroundColour);
    // Each group's left outline at x 50, from its top to its bottom.
    for (int top : { 10, 75, 165, 330 })
        EXPECT_GT (testpictures::countWhere (image, { 49, top + 10, 3, 20 },
                                             [] (juce::Colour c) { return c != XGUIConstant::C_dialogScreenBackgroundColour; }), 0) << top;
    // The key rows' editors are drawn with the light editor background.
    const auto editor = screen->valueEditors[2]->getBounds().reduced (2);
    // More than half of the inset editor area must be the editor background colour.
    EXPECT_GT (testpictures::countWhere (image, editor, [] (juce::Colour c) { return c == XGUIConstant::C_dialogEditorBackgroundColour; }),
               editor.getWidth() * editor.getHeight() / 2);
}

} // namespace xconsolegenericcontrolscreentest
