/*
 * Tests the dialog that edits a control's 3rd-party message parameter, opened through
 * `XopenForControl` for a control with a 3rd-party binding. Edits go through the screen's widgets,
 * found by their component IDs, into a working copy. Only OK copies that copy back into the target
 * parameter and fills the control's unset limits; Cancel leaves both untouched. The checks cover
 * the warnings shown for refused edits, which widgets each setting shows, hides or disables, the
 * connection test against a local peer, and the drawn screen. The recorder collects the opener's
 * result, which is 0 for OK and 1 for Cancel.
 */
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsole3rdPartyScreen.h"
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "dialogs/XConsole3rdPartyTestScreen.h"
#include "controls/XControlBaseComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/widgets/XModalDialog.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "localisation/XTextTables.h"
#include "protocols/generic/X3rdPartyService.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "support/XGenericDevicePeer.h"
#include "support/XTestPictures.h"
#include <gtest/gtest.h>
#include <stdexcept>

namespace xconsole3rdpartydialogtest
{

namespace
{
    using Bytes = std::vector<juce::uint8>;

    // Copies a memory block into a byte vector so expected bytes can be written as a list and
    // compared with `EXPECT_EQ`.
    Bytes bytesOf (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const juce::uint8*> (block.getData());
        return Bytes (data, data + block.getSize());
    }

    // Unregisters itself on the first result, so each opening must pass the recorder again. `open`
    // does this on every call.
    struct ResultRecorder : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogID, int result) override
        {
            XModalDialog::XremoveDialogResultListener (this);
            // Stores the dialog ID with the result; `finish` reads only the result of the latest
            // entry.
            results.push_back ({ dialogID, result });
        }
        std::vector<std::pair<int, int>> results;
    };

    class XConsole3rdPartyDialogTest : public ::testing::Test
    {
    public:
        void SetUp() override
        {
            XGUIConstant::XinitializeConstant();
            X3rdPartyService::C_Singleton.XstartClient();
            controlObject.reset (XBaseObject::XcreateObject (115001, nullptr, nullptr));
            control = dynamic_cast<XControlBaseComponent*> (controlObject.get());
            // `ASSERT_NE` ends `SetUp` early if the created object is not a control, so nothing
            // below uses a null control.
            ASSERT_NE (control, nullptr);
            control->XsetBindingKind (XControlBaseComponent::C_3rdPartyBinding);
            target = new XDSP3rdPartyParameterID();
            target->descriptionName = "Volume";
            target->deviceIPAddress = "10.77.0.2";
            target->port = 4000;
            target->writeRaw = "V...";
            target->readRaw = "R?";
            target->readResultRaw = "V...";
            target->readEnable = true;
            target->xgenerateControlAllBinary();
            target->XregenerateProxyKey();
            control->parameterIds.add (target);
        }

        void TearDown() override
        {
            // Both dialog singletons are deleted before the control is released.
            XConsole3rdPartyTestDialog::XdeleteInstance();
            XConsole3rdPartyDialog::XdeleteInstance();
            controlObject.reset();
            X3rdPartyService::C_Singleton.XremoveClients();
            XGUIConstant::XreleaseConstant();
        }

        // `readApplies`/`writeApplies` say whether the control reads or writes. They decide which
        // blocks are shaded, as the shaded-blocks test shows.
        void open (bool readApplies = true, bool writeApplies = true)
        {
            XConsole3rdPartyDialog::XopenForControl (&recorder, control, target, readApplies, writeApplies);
            // The screen is taken from the dialog's static pointer after each opening.
            screen = XConsole3rdPartyDialog::C_3rdPartyScreen;
            ASSERT_NE (screen, nullptr);
        }

        template <typename Widget>
        Widget& widget (const char* id)
        {
            // Throws when the ID is missing, so the test fails with the widget's name instead of
            // dereferencing null.
            auto* found = dynamic_cast<Widget*> (screen->findChildWithID (id));
            if (found == nullptr)
                throw std::runtime_error (std::string ("no widget ") + id);
            return *found;
        }

        // Types a text into an editor and ends it by Return or by moving the focus away.
        void enter (const char* id, const juce::String& text, bool focusLost = false)
        {
            // The text is set without notification. The screen's Return or focus-lost handler is
            // then called directly, since these editors take their text only when editing ends.
            auto& editor = widget<juce::TextEditor> (id);
            editor.setText (text, false);
            if (focusLost)
                screen->textEditorFocusLost (editor);
            else
                screen->textEditorReturnKeyPressed (editor);
        }

        // Types a command text: every change is taken at once.
        void typeCommand (const char* id, const juce::String& text)
        {
            // The change handler is called after each text, as command editors take every change
            // at once.
            auto& editor = widget<juce::TextEditor> (id);
            editor.setText (text, false);
            screen->textEditorTextChanged (editor);
        }

        // Sends the change synchronously, so the screen has reacted when the next line runs.
        void choose (const char* id, int itemID) { widget<juce::ComboBox> (id).setSelectedId (itemID, juce::sendNotificationSync); }

        void toggle (const char* id, bool state)
        {
            // The state is set silently and the handler is called once by hand, so the click is
            // handled exactly once.
            auto& button = widget<juce::ToggleButton> (id);
            button.setToggleState (state, juce::dontSendNotification);
            screen->buttonClicked (&button);
        }

        void press (const char* id) { screen->buttonClicked (&widget<juce::Button> (id)); }

        // Lists item IDs in menu order, which is how the tests check the positions and lengths a
        // box offers.
        static std::vector<int> itemsOf (juce::ComboBox& box)
        {
            std::vector<int> ids;
            for (int i = 0; i < box.getNumItems(); ++i)
                ids.push_back (box.getItemId (i));
            return ids;
        }

        // Only the message texts; titles are checked separately.
        std::vector<juce::String> warnings() const
        {
            std::vector<juce::String> texts;
            for (const auto& shown : prompt.shown)
                texts.push_back (shown.message);
            return texts;
        }

        // Ends the dialog by its button; the opener's result.
        int finish (bool ok)
        {
            // Clicks OK or Cancel, then pumps the loop up to 10 s for the recorder. It returns -99
            // when no result came, so a dialog that never ends fails the expected 0 or 1.
            auto* dialog = XConsole3rdPartyDialog::C_Singleton;
            dialog->buttonClicked (ok ? &dialog->okButton : &dialog->cancelButton);
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return ! recorder.results.empty(); }, 10000));
            return recorder.results.empty() ? -99 : recorder.results.back().second;
        }

        // The copy the screen edits; the target changes only on OK.
        XDSP3rdPartyParameterID& working() { return screen->XgetWorkingCopy(); }

        XScriptedUserPrompt prompt;
        ResultRecorder recorder;
        std::unique_ptr<XBaseObject> controlObject;
        XControlBaseComponent* control = nullptr;
        XDSP3rdPartyParameterID* target = nullptr;
        // Points into the dialog's screen and is updated on each `open`.
        XConsole3rdPartyScreen* screen = nullptr;
    };

    // The fields the dialog edits, as text: what a case expects of the working copy and of
    // the target after OK.
    juce::String fieldsOf (const XDSP3rdPartyParameterID& p)
    {
        // All edited fields joined by "|", with the three binaries as hex. One string comparison
        // then checks that OK copied everything and Cancel changed nothing.
        juce::StringArray f;
        f.add (p.descriptionName);
        f.add (p.deviceIPAddress);
        for (auto v : { (int) p.port, (int) p.transportType, (int) p.keepTCPConnection, (int) p.valueFormat, p.dspMax, p.dspMin,
                        p.numOfDecimal, p.stringFormat, p.startByteType, (int) p.startRawByte, p.endByteType, (int) p.endRawByte,
                        p.checksumType, p.checksumStart, p.checksumLength, (int) p.writeEnable, p.writeValueStart, p.writeValueLength,
                        (int) p.readEnable, p.readResultValueStart, p.readResultValueLength })
            f.add (juce::String (v));
        f.add (p.writeRaw);
        f.add (p.readRaw);
        f.add (p.readResultRaw);
        f.add (juce::String::toHexString (p.writeBinary.getData(), (int) p.writeBinary.getSize()));
        f.add (juce::String::toHexString (p.readBinary.getData(), (int) p.readBinary.getSize()));
        f.add (juce::String::toHexString (p.readResultBinary.getData(), (int) p.readResultBinary.getSize()));
        return f.joinIntoString ("|");
    }
}

// Each case edits through the widgets; the working copy takes exactly the edits that are
// valid, warnings name the refused ones; OK copies the working copy into the parameter,
// Cancel leaves the parameter as it was.
TEST_F (XConsole3rdPartyDialogTest, EditsReachTheWorkingCopyAndOnlyOkCopiesThemBack)
{
    using Fixture = XConsole3rdPartyDialogTest;
    // `edit` drives the widgets. `check` inspects the working copy before the dialog ends.
    // `warningRows` are the message rows expected, in order.
    struct Case
    {
        const char* name;
        std::function<void (Fixture&)> edit;
        std::function<void (Fixture&, XDSP3rdPartyParameterID&)> check;
        std::vector<int> warningRows;      // message rows, in order
    };
    // The message rows each kind of refused entry shows.
    const auto ipWarning = 53, portWarning = 143, maxWarning = 145, minWarning = 146;
    const std::vector<Case> cases = {
        { "description and address",
          [] (Fixture& t) { t.enter ("description", "Main volume"); t.enter ("deviceIP", "10.77.0.3", true); },
          [] (Fixture&, XDSP3rdPartyParameterID& p) { EXPECT_EQ (p.descriptionName, "Main volume"); EXPECT_EQ (p.deviceIPAddress, "10.77.0.3"); },
          {} },
        { "refused and empty addresses",
          [] (Fixture& t) { t.enter ("deviceIP", "0.0.0.0"); t.enter ("deviceIP", "1.2.3"); t.enter ("deviceIP", "", true); },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              EXPECT_EQ (p.deviceIPAddress, "10.77.0.2");
              EXPECT_EQ (t.widget<juce::TextEditor> ("deviceIP").getText(), "10.77.0.2");
          },
          { ipWarning, ipWarning } },
        { "ports",
          [] (Fixture& t)
          {
              // 65536 and 0 lie outside 1 to 65535 and are refused; 65535 is the highest port
              // accepted.
              t.enter ("port", "65536");
              t.enter ("port", "0");
              // Far past 32 bits: held at the top, so refused rather than wrapped to 1.
              t.enter ("port", "4294967297");
              t.enter ("port", "65535", true);
          },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              EXPECT_EQ (p.port, 65535u);
              // The connection test button stays visible once a valid port is set.
              EXPECT_TRUE (t.widget<juce::Button> ("connectionTest").isVisible());
          },
          { portWarning, portWarning, portWarning } },
        { "limits with two decimals",
          [] (Fixture& t)
          {
              // Item 3 of the decimals box is two decimals, so texts are stored times 100: "1.25"
              // becomes 125.
              t.choose ("valueFormat", 2);
              t.choose ("decimals", 3);
              t.enter ("valueMax", "1.25");
              // A minimum equal to the maximum is accepted. The later 1.5 (150 > 125) is refused
              // with the minimum warning, and -3 (-300 < 125) with the maximum warning.
              t.enter ("valueMin", "1.25");
              t.enter ("valueMin", "1.5");
              t.enter ("valueMax", "-3");
          },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              EXPECT_EQ (p.dspMax, 125);
              EXPECT_EQ (p.dspMin, 125);
              // The refused maximum leaves the field showing the stored 1.25.
              EXPECT_EQ (t.widget<juce::TextEditor> ("valueMax").getText(), "1.25");
          },
          { minWarning, maxWarning } },
        { "limits beyond 32 bits and texts that are no number are ignored",
          [] (Fixture& t)
          {
              t.choose ("valueFormat", 2);
              t.choose ("decimals", 3);
              // With two decimals, 30000000 is 3e9 once scaled and does not fit 32 bits. It is
              // dropped without a warning, as are -99999999999 and "12a", so only "7" is taken, as
              // 700.
              t.enter ("valueMax", "30000000");         // 3e9 once scaled
              t.enter ("valueMin", "-99999999999");
              t.enter ("valueMax", "12a");
              t.enter ("valueMax", "7", true);
          },
          [] (Fixture&, XDSP3rdPartyParameterID& p) { EXPECT_EQ (p.dspMax, 700); EXPECT_EQ (p.dspMin, 0); },
          {} },
        { "16-bit value",
          [] (Fixture& t) { t.choose ("valueFormat", 4); },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              // Format item 4 fixes both value lengths at 2: each length box offers only 2, and
              // the decimals box is hidden.
              EXPECT_EQ (p.writeValueLength, 2);
              EXPECT_EQ (p.readResultValueLength, 2);
              EXPECT_EQ (itemsOf (t.widget<juce::ComboBox> ("writeValueLength")), (std::vector<int> { 2 }));
              EXPECT_EQ (itemsOf (t.widget<juce::ComboBox> ("replyValueLength")), (std::vector<int> { 2 }));
              EXPECT_FALSE (t.widget<juce::ComboBox> ("decimals").isVisible());
              EXPECT_TRUE (t.widget<juce::TextEditor> ("valueMax").isVisible());
          },
          {} },
        { "no value format hides the value widgets",
          [] (Fixture& t) { t.choose ("valueFormat", 2); t.choose ("valueFormat", 1); },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              // Going back to item 1 stores no value format and hides every widget that places or
              // limits a value.
              EXPECT_EQ (p.valueFormat, VELMAR_3RD_PARTY_VALUE_NONE);
              for (auto* id : { "valueMax", "valueMin", "decimals", "writeValueStart", "writeValueLength", "replyValueStart" })
                  EXPECT_FALSE (t.screen->findChildWithID (id)->isVisible()) << id;
          },
          {} },
        { "markers and checksum",
          [] (Fixture& t)
          {
              // Choosing 0x02 as start byte stores type 1 with raw byte 0x02. The CR marker stores
              // end type 1, and checksum item 2 stores type 1 with length 1.
              t.choose ("startByte", 0x02);
              t.choose ("endByte", XConsole3rdPartyScreen::C_crMarkerID);
              t.choose ("checksumType", 2);
          },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              EXPECT_EQ (p.startByteType, 1);
              EXPECT_EQ (p.startRawByte, 0x02);
              EXPECT_EQ (p.endByteType, 1);
              EXPECT_EQ (p.checksumType, 1);
              EXPECT_EQ (p.checksumLength, 1);
              // The write message becomes the start byte, the four bytes of "V..." and CR: six
              // bytes from 0x02 to 0x0D.
              const auto bytes = bytesOf (p.writeBinary);
              ASSERT_EQ (bytes.size(), 6u);
              EXPECT_EQ (bytes.front(), 0x02);
              EXPECT_EQ (bytes.back(), 0x0D);
              // Shortest message "\x02R?\r": checksum start 2 to 3, length 1 to 2.
              EXPECT_EQ (itemsOf (t.widget<juce::ComboBox> ("checksumStart")), (std::vector<int> { 2, 3 }));
              EXPECT_TRUE (t.widget<juce::ComboBox> ("checksumStart").isVisible());
          },
          {} },
        { "custom end byte",
          [] (Fixture& t) { t.choose ("endByte", 0x7e); },
          [] (Fixture&, XDSP3rdPartyParameterID& p)
          {
              // An end byte other than the markers is stored as type 4 with its raw value, and it
              // ends the read message.
              EXPECT_EQ (p.endByteType, 4);
              EXPECT_EQ (p.endRawByte, 0x7e);
              EXPECT_EQ (bytesOf (p.readBinary), (Bytes { 'R', '?', 0x7e }));
          },
          {} },
        { "position choices offer exactly the fitting positions",
          [] (Fixture& t)
          {
              // "V=...." holds 6 bytes, which makes 8 with the start byte at position 1 and the
              // end byte at position 8, leaving value bytes at positions 2 to 7.
              t.choose ("valueFormat", 2);
              t.choose ("startByte", 0x02);
              t.choose ("endByte", XConsole3rdPartyScreen::C_crMarkerID);
              t.typeCommand ("writeCommand", "V=....");   // 8 bytes with the markers
          },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              // The decimal format took a value length of 4.
              EXPECT_EQ (p.writeValueLength, 4);
              // A value of length 4 fits starting at 2, 3 or 4 (4 + 3 = 7). Starting at 4 allows
              // lengths 1 to 4, and length 2 allows starts 2 to 6.
              EXPECT_EQ (itemsOf (t.widget<juce::ComboBox> ("writeValueStart")), (std::vector<int> { 2, 3, 4 }));
              t.choose ("writeValueStart", 4);
              EXPECT_EQ (p.writeValueStart, 4);
              EXPECT_EQ (itemsOf (t.widget<juce::ComboBox> ("writeValueLength")), (std::vector<int> { 1, 2, 3, 4 }));
              t.choose ("writeValueLength", 2);
              EXPECT_EQ (p.writeValueLength, 2);
              EXPECT_EQ (itemsOf (t.widget<juce::ComboBox> ("writeValueStart")), (std::vector<int> { 2, 3, 4, 5, 6 }));
          },
          {} },
        { "a shorter command clears a value position that no longer fits",
          [] (Fixture& t)
          {
              // Without markers, the value starting at 3 with length 4 covers bytes 3 to 6 of
              // "V=....". After shortening to "V=..", four bytes, it no longer fits.
              t.choose ("valueFormat", 2);
              t.typeCommand ("writeCommand", "V=....");
              t.choose ("writeValueStart", 3);
              t.choose ("writeValueLength", 4);
              t.typeCommand ("writeCommand", "V=..");
          },
          [] (Fixture&, XDSP3rdPartyParameterID& p)
          {
              // Both the value start and the value length are reset to -1, and the shorter command
              // is kept.
              EXPECT_EQ (p.writeValueStart, -1);
              EXPECT_EQ (p.writeValueLength, -1);
              EXPECT_EQ (p.writeRaw, "V=..");
          },
          {} },
        { "UDP turns reading off and hides the TCP widgets",
          [] (Fixture& t) { t.choose ("transport", 2); },
          [] (Fixture& t, XDSP3rdPartyParameterID& p)
          {
              // Transport item 2 stores type 1 (UDP). Reading is switched off and its toggle
              // disabled, and the TCP-only widgets are hidden.
              EXPECT_EQ (p.transportType, 1);
              EXPECT_FALSE (p.readEnable);
              for (auto* id : { "keepConnected", "connectionTest", "connectionStatus", "testRead" })
                  EXPECT_FALSE (t.screen->findChildWithID (id)->isVisible()) << id;
              EXPECT_FALSE (t.widget<juce::Button> ("readEnable").isEnabled());
          },
          {} },
        { "hex source format and toggles",
          [] (Fixture& t)
          {
              // The command is typed first; switching the source format to hex (item 2, stored 1)
              // reads "41 42" as the bytes 0x41 and 0x42.
              t.typeCommand ("writeCommand", "41 42");
              t.choose ("stringFormat", 2);
              t.toggle ("keepConnected", false);
              t.toggle ("readEnable", false);
          },
          [] (Fixture&, XDSP3rdPartyParameterID& p)
          {
              EXPECT_EQ (p.stringFormat, 1);
              EXPECT_EQ (bytesOf (p.writeBinary), (Bytes { 0x41, 0x42 }));
              EXPECT_FALSE (p.keepTCPConnection);
              EXPECT_FALSE (p.readEnable);
          },
          {} },
    };

    // Every case runs once ending with OK and once with Cancel.
    for (bool ok : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + (ok ? " / OK" : " / Cancel"));
            prompt.shown.clear();
            recorder.results.clear();
            XDSP3rdPartyParameterID before;
            // A snapshot of the target before the case, to compare against after Cancel and to
            // restore afterwards.
            before.XcopyFromIDObject (target);
            open();
            c.edit (*this);
            c.check (*this, working());
            std::vector<juce::String> expectedWarnings;
            for (int row : c.warningRows)
                expectedWarnings.push_back (XLiteral::get (row));
            // Warnings must match in count and order, and each one carries label 341 as its title.
            EXPECT_EQ (warnings(), expectedWarnings);
            for (const auto& shown : prompt.shown)
                EXPECT_EQ (shown.title, XLabelText::get (341));
            // Taken before the dialog ends, so the OK comparison checks that the target received
            // exactly the working copy.
            const auto edited = fieldsOf (working());
            EXPECT_EQ (finish (ok), ok ? 0 : 1);
            EXPECT_EQ (fieldsOf (*target), ok ? edited : fieldsOf (before));
            // Back to the state of the case's start for the next one.
            target->XcopyFromIDObject (&before);
        }
}

// On OK, only the control's unset limits and step are filled: max and min from the parameter, and
// step with 1. `modified` is set only when something was filled.
TEST_F (XConsole3rdPartyDialogTest, OkGivesAControlWithoutLimitsTheParameterLimitsAndStepOne)
{
    // Example: max 50, unset min and step 5 keep 50 and 5 but take -20 as min, so the control
    // counts as modified.
    struct Case { juce::int32 max, min, step; juce::int32 expectedMax, expectedMin, expectedStep; bool modified; };
    const Case cases[] = {
        { XControlBaseComponent::C_unsetMax, XControlBaseComponent::C_unsetMin, XControlBaseComponent::C_unsetStep, 700, -20, 1, true },
        { 50, XControlBaseComponent::C_unsetMin, 5, 50, -20, 5, true },
        { 50, 10, 5, 50, 10, 5, false },
    };
    for (const auto& c : cases)
    {
        control->maxValue = c.max;
        control->minValue = c.min;
        control->stepValue = c.step;
        control->modified = false;
        recorder.results.clear();
        open();
        // Every case enters max 700 and min -20, so a filled limit shows which values came from
        // the parameter.
        enter ("valueMax", "700");
        enter ("valueMin", "-20");
        EXPECT_EQ (finish (true), 0);
        EXPECT_EQ (control->maxValue, c.expectedMax);
        EXPECT_EQ (control->minValue, c.expectedMin);
        EXPECT_EQ (control->stepValue, c.expectedStep);
        EXPECT_EQ (control->modified, c.modified);
    }
    // Cancel touches neither the parameter nor the control.
    control->maxValue = XControlBaseComponent::C_unsetMax;
    recorder.results.clear();
    open();
    enter ("valueMax", "900");
    EXPECT_EQ (finish (false), 1);
    EXPECT_EQ (control->maxValue, XControlBaseComponent::C_unsetMax);
    // The target still holds 700 from the last OK; Cancel dropped the 900.
    EXPECT_EQ (target->dspMax, 700);
}

TEST_F (XConsole3rdPartyDialogTest, ShadedBlocksFollowWhatTheControlDoes)
{
    // `reads`/`writes` are passed to `open`. The other fields are the expected enabled or visible
    // states of the read and write widgets.
    struct Case { bool reads, writes; bool writeToggleEnabled, readToggleEnabled, writeEditorEnabled, testReadVisible; };
    const Case cases[] = {
        { true, true, true, true, true, true },      // dial
        { true, false, false, true, false, true },   // LED, meter
        { false, true, true, false, true, false },   // a button that does not read
    };
    // Each opening is ended with Cancel, and the recorder is cleared before the next one.
    for (const auto& c : cases)
    {
        open (c.reads, c.writes);
        EXPECT_EQ (widget<juce::Button> ("writeEnable").isEnabled(), c.writeToggleEnabled);
        EXPECT_EQ (widget<juce::Button> ("readEnable").isEnabled(), c.readToggleEnabled);
        EXPECT_EQ (widget<juce::TextEditor> ("writeCommand").isEnabled(), c.writeEditorEnabled);
        EXPECT_EQ (widget<juce::Button> ("testRead").isVisible(), c.testReadVisible);
        EXPECT_EQ (finish (false), 1);
        recorder.results.clear();
    }
}

TEST_F (XConsole3rdPartyDialogTest, ConnectionTestConnectedRefusedAndBusy)
{
    // A local peer gives the connection test a real TCP address to connect to.
    XGenericDevicePeer peer;
    ASSERT_TRUE (peer.start());
    target->deviceIPAddress = peer.address();
    target->port = (juce::uint32) peer.tcpPort();
    open();
    auto& status = widget<juce::Label> ("connectionStatus");
    auto& button = widget<juce::Button> ("connectionTest");
    // Label 510 is the status before any test in this opening.
    EXPECT_EQ (status.getText(), XLabelText::get (510));
    ASSERT_TRUE (button.isVisible());

    struct Case { const char* name; std::function<void()> prepare; int expectedRow; };
    // "connected" tests against the running peer (label 512, state 2). "refused" stops the peer
    // first (label 513, state 3).
    const Case cases[] = {
        { "connected", [] {}, 512 },
        { "refused", [&] { peer.stop(); }, 513 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.prepare();
        press ("connectionTest");
        // While a test runs, the status shows 511 and the button is disabled. Both must change
        // back once the result arrives.
        EXPECT_EQ (status.getText(), XLabelText::get (511));
        EXPECT_FALSE (button.isEnabled());
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return status.getText() != XLabelText::get (511); }, 20000));
        EXPECT_EQ (status.getText(), XLabelText::get (c.expectedRow));
        EXPECT_TRUE (button.isEnabled());
        EXPECT_EQ (working().testStatus, c.expectedRow == 512 ? 2u : 3u);
    }

    // Busy: a second press while the first test still waits for its connect (nobody answers
    // on the stand-in LAN) warns and starts nothing.
    enter ("deviceIP", "10.77.0.99", true);
    EXPECT_EQ (status.getText(), XLabelText::get (510));
    press ("connectionTest");
    ASSERT_TRUE (screen->XisConnectionTestRunning());
    // A second press while a test runs must only warn with row 158.
    press ("connectionTest");
    ASSERT_EQ (warnings(), (std::vector<juce::String> { XLiteral::get (158) }));
    // The first test still ends, with state 3 and label 513.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return working().testStatus == 3u; }, 20000));
    EXPECT_EQ (status.getText(), XLabelText::get (513));
    EXPECT_EQ (finish (false), 1);
    // Nothing of the tests reaches the parameter.
    EXPECT_EQ (target->testStatus, 0u);
}

// A finished connection test reports its result once: a later address change or an opening
// for the control is not overwritten by the screen's refresh.
TEST_F (XConsole3rdPartyDialogTest, AFinishedConnectionTestReportsItsResultOnce)
{
    // Once a test has finished, its result must not come back after an address change or a new
    // opening, even though the screen's timer keeps refreshing.
    XGenericDevicePeer peer;
    ASSERT_TRUE (peer.start());
    target->deviceIPAddress = peer.address();
    target->port = (juce::uint32) peer.tcpPort();
    open();
    auto& status = widget<juce::Label> ("connectionStatus");
    press ("connectionTest");
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return status.getText() == XLabelText::get (512); }, 20000));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! screen->XisConnectionTestRunning(); }, 20000));
    EXPECT_EQ (working().testStatus, 2u);
    // The timer still runs after the test ends, which is why a later refresh could bring the old
    // result back.
    ASSERT_TRUE (screen->isTimerRunning());

    // Another address: the state goes back to 0 and the refresh keeps it there.
    enter ("deviceIP", "10.77.0.99", true);
    EXPECT_EQ (working().testStatus, 0u);
    // The refresh is called by hand, so the check does not wait on the timer.
    screen->timerCallback();
    EXPECT_EQ (working().testStatus, 0u);
    EXPECT_EQ (status.getText(), XLabelText::get (510));

    // The same for a new opening.
    finish (false);
    // A new opening starts from state 0 and label 510 although the previous opening's test
    // connected.
    open();
    EXPECT_EQ (working().testStatus, 0u);
    screen->timerCallback();
    EXPECT_EQ (working().testStatus, 0u);
    EXPECT_EQ (widget<juce::Label> ("connectionStatus").getText(), XLabelText::get (510));
    finish (false);
}

// Sets every block, including markers, checksum and a decimal value inside "SET VOL=..." at
// positions 10 to 12, then draws the screen. The pictures are written as artefacts, and a few
// pixels of the write preview are checked.
TEST_F (XConsole3rdPartyDialogTest, TheScreenWithEveryBlockIsDrawn)
{
    target->startByteType = 1;
    target->startRawByte = 0x02;
    target->endByteType = 1;
    target->checksumType = 2;
    target->checksumStart = 2;
    target->checksumLength = 1;
    target->valueFormat = VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT;
    target->numOfDecimal = 1;
    target->dspMax = 100;
    target->writeRaw = "SET VOL=...";
    target->writeValueStart = 10;
    target->writeValueLength = 3;
    target->readRaw = "GET VOL";
    target->readResultRaw = "VOL=...";
    target->readResultValueStart = 6;
    target->readResultValueLength = 3;
    // The binaries are built again after the raw texts and markers change, before opening.
    target->xgenerateControlAllBinary();
    open();
    auto image = screen->createComponentSnapshot (screen->getLocalBounds());
    ASSERT_TRUE (testpictures::writeArtefact (image, "dialogs", "3rdPartyMessageDialog.png"));
    // The value bytes of the write preview: cells 10 to 12 in the data colour.
    const int top = XConsole3rdPartyScreen::C_commandTop + 195;
    for (int p : { 10, 11, 12 })
    {
        // The start byte is drawn one cell left of the row, at 232, so position 2 sits at 262, and
        // each cell is 30 wide. Example: position 10 is at 262 + 8 × 30 = 502.
        const int x = 262 + (p - 2) * 30;
        // 21 pixels below the preview's top lies the lower half of the cell, which shows its
        // background colour.
        EXPECT_EQ (image.getPixelAt (x + 2, top + 21).getARGB(), XGUIConstant::C_3rdPartyDataColour.getARGB()) << p;
    }
    // The start byte cell, at x 232, has the start byte colour.
    EXPECT_EQ (image.getPixelAt (232 + 2, top + 21).getARGB(), XGUIConstant::C_3rdPartyStartByteColour.getARGB());
    auto dialogImage = XConsole3rdPartyDialog::C_Singleton->createComponentSnapshot (XConsole3rdPartyDialog::C_Singleton->getLocalBounds());
    testpictures::writeArtefact (dialogImage, "dialogs", "3rdPartyMessageDialogWindow.png");
    EXPECT_EQ (finish (false), 1);
}

} // namespace xconsole3rdpartydialogtest
