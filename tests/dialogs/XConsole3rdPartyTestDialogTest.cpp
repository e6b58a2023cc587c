/*
 * Runs the third-party test dialog against the scripted peer from X3rdPartyPeerTest: prepare
 * points a parameter at the peer's TCP or UDP port, XopenTest starts a write or read test, and the
 * peer records what arrives. The message loop is then pumped until the screen reports the test
 * finished and has copied the command and reply into the parameter, after which the status line
 * and a snapshot of the reply area are checked. Each case closes the dialog with OK and delivers
 * posted messages so the next case opens a fresh one. A second test covers a peer that never
 * answers.
 */
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsole3rdPartyScreen.h"
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "dialogs/XConsole3rdPartyTestScreen.h"
#include "controls/XControlBaseComponent.h"
#include "gui/look/XGUIConstant.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "localisation/XTextTables.h"
#include "protocols/generic/X3rdPartyService.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "support/X3rdPartyPeerTest.h"
#include "support/XTestPictures.h"
#include <gtest/gtest.h>

namespace xconsole3rdpartytestdialogtest
{

namespace
{
    using Bytes = X3rdPartyPeerTest::Bytes;

    // A reply of n bytes, the last one CR.
    Bytes replyOf (size_t n)
    {
        // Fills n bytes with 'r' and overwrites the last with CR; n must be at least 1, as back()
        // on an empty vector is undefined.
        Bytes reply (n, (juce::uint8) 'r');
        reply.back() = 0x0D;
        return reply;
    }

    class XConsole3rdPartyTestDialogTest : public X3rdPartyPeerTest
    {
    protected:
        // A write "SET" (CR-terminated unless asked otherwise) to the peer.
        void prepare (XDSP3rdPartyParameterID& p, int transport, bool endMarker = true)
        {
            p.deviceIPAddress = peer.address();
            // Transport 0 picks the peer's TCP port and any other value its UDP port; the same int
            // becomes transportType.
            p.port = (juce::uint32) (transport == 0 ? peer.tcpPort() : peer.udpPort());
            p.transportType = transport;
            // The cases show the effect: with endByteType 1 the write goes out as "SET\r", with 0
            // as "SET".
            p.endByteType = endMarker ? 1 : 0;
            p.writeRaw = "SET";
            p.readRaw = "GV";
            p.readResultRaw = "V...";
            // With these read settings the "TCP read" case expects the reply "V215\r" to show as
            // "215.0dB" after the status text.
            p.valueFormat = VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT;
            p.numOfDecimal = 1;
            p.dspUnit = "dB";
            p.readResultValueStart = 2;
            p.readResultValueLength = 3;
            // Called last, after every field it may depend on has been set.
            p.xgenerateControlAllBinary();
        }

        // Dereferences the static screen pointer, so call it only while a dialog opened by
        // XopenTest exists.
        XConsole3rdPartyTestScreen& screen() { return *XConsole3rdPartyTestDialog::C_3rdPartyScreen; }

        juce::String statusLine()
        {
            // XgetStatusLine also hands back a colour; only the text is compared.
            juce::Colour colour;
            return screen().XgetStatusLine (colour);
        }
    };
}

// Write and read tests against a scripted device: what was sent, what came back and the
// status line, once the screen's refresh has taken the worker's outcome.
TEST_F (XConsole3rdPartyTestDialogTest, TestsShowWhatWentOutAndWhatCameBack)
{
    struct Case
    {
        const char* name;
        int transport;
        bool readTest, endMarker;
        Bytes reply;          // empty: no scripted reply
        int replyDelayMs;
        Bytes expectedSent, expectedReply;
        int statusRow;        // literal row; 0: no status line (UDP)
        const char* valueText;
    };
    // The 99- and 100-byte replies are both recorded in full, but the status row goes from 151 to
    // 148 and only the shorter one gets a reply area. Without an end marker the scripted reply is
    // not recorded, and the 5-byte reply is delayed by 200.
    const Case cases[] = {
        { "UDP write", 1, false, true, {}, 0, textBytes ("SET\r"), {}, 0, "" },
        { "TCP write, 5-byte reply", 0, false, true, replyOf (5), 200, textBytes ("SET\r"), replyOf (5), 151, "" },
        { "TCP write, 99-byte reply", 0, false, true, replyOf (99), 0, textBytes ("SET\r"), replyOf (99), 151, "" },
        { "TCP write, 100-byte reply", 0, false, true, replyOf (100), 0, textBytes ("SET\r"), replyOf (100), 148, "" },
        { "TCP write without end marker", 0, false, false, textBytes ("ignored"), 0, textBytes ("SET"), {}, 148, "" },
        { "TCP read", 0, true, true, textBytes ("V215\r"), 0, textBytes ("GV\r"), textBytes ("V215\r"), 149, "215.0dB" },
        { "TCP read, reply not as expected", 0, true, true, textBytes ("X215\r"), 0, textBytes ("GV\r"), textBytes ("X215\r"), 150, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clearing script and records makes front() below this case's first message.
        peer.clearScript();
        peer.clearRecords();
        peer.setReplyDelay (c.replyDelayMs);
        if (! c.reply.empty())
            peer.replyToAny ((Peer::Transport) c.transport, c.reply);
        XDSP3rdPartyParameterID p;
        prepare (p, c.transport, c.endMarker);
        XConsole3rdPartyTestDialog::XopenTest (&p, c.readTest);
        ASSERT_TRUE (peer.waitForCount ((Peer::Transport) c.transport, 1, 10000));
        EXPECT_EQ (peer.received().front().bytes, c.expectedSent);
        // Worker and refresh both have to finish: the parameter's lastTestCommand and
        // lastTestReply must match before the status line is read.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! screen().XisTestRunning() && bytesOf (p.lastTestCommand) == c.expectedSent
                                                         && bytesOf (p.lastTestReply) == c.expectedReply; }, 20000));
        // Gives the refresh timer a short chance to restart; the result is not checked.
        XpumpMessageLoopUntil ([&] { return screen().isTimerRunning(); }, 100);
        // For a status row, the expected text is that row's literal followed by the value text,
        // e.g. row 149 plus "215.0dB".
        const auto expectedStatus = c.statusRow == 0 ? juce::String() : XLiteral::get (c.statusRow) + c.valueText;
        EXPECT_EQ (statusLine(), expectedStatus);
        auto image = screen().createComponentSnapshot (screen().getLocalBounds());
        // Spaces and commas become underscores, e.g. "TCP write, 5-byte reply" gives
        // "3rdPartyTest_TCP_write__5-byte_reply.png".
        testpictures::writeArtefact (image, "dialogs", juce::String ("3rdPartyTest_") + juce::String (c.name).replaceCharacters (" ,", "__") + ".png");
        // The reply area is drawn for TCP replies of 1 to 99 bytes only: its first hex cell.
        const bool replyDrawn = c.transport == 0 && ! c.expectedReply.empty() && c.expectedReply.size() < 100;
        const int replyTop = XConsole3rdPartyTestScreen::C_groupTop + 195;
        // Samples a 30 by 12 area at x 180, 16 below the reply area's top; any pixel darker than
        // 0.3 brightness counts as a drawn cell.
        const int dark = testpictures::countWhere (image, { 180, replyTop + 16, 30, 12 }, [] (juce::Colour k)
                                                   { return k.getBrightness() < 0.3f; });
        EXPECT_EQ (dark > 0, replyDrawn);
        auto* dialog = XConsole3rdPartyTestDialog::C_Singleton;
        dialog->buttonClicked (&dialog->okButton);
        // Lets the OK close finish before the next case opens the dialog again.
        XdeliverPostedMessages();
    }
}

TEST_F (XConsole3rdPartyTestDialogTest, ASilentDeviceKeepsTheTestRunningUntilTheDialogGoes)
{
    // The peer takes the write but never answers, so the worker keeps waiting.
    peer.setSilent (true);
    XDSP3rdPartyParameterID p;
    prepare (p, 0);
    XConsole3rdPartyTestDialog::XopenTest (&p, false);
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 1, 10000));
    // A non-empty lastTestCommand shows the refresh has already taken the sent bytes.
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return p.lastTestCommand.getSize() > 0; }, 10000));
    EXPECT_TRUE (screen().XisTestRunning());
    // While the reply is awaited, the status line is exactly row 148 with no value text.
    EXPECT_EQ (statusLine(), XLiteral::get (148));

    // A second test while the first waits: the screen takes the new parameter and stops its
    // refresh, the busy warning shows, and nothing new starts.
    XDSP3rdPartyParameterID q;
    prepare (q, 0);
    XConsole3rdPartyTestDialog::XopenTest (&q, true);
    ASSERT_EQ (prompt.shown.size(), 1u);
    EXPECT_EQ (prompt.shown[0].message, XLiteral::get (158));
    EXPECT_EQ (prompt.shown[0].title, XLabelText::get (341));
    EXPECT_EQ (screen().XgetParameter(), &q);
    EXPECT_FALSE (screen().isTimerRunning());
    EXPECT_TRUE (screen().XisTestRunning());
    // The count stays at 1 because the second test does not send anything.
    EXPECT_EQ (peer.count (Peer::TCP), 1u);

    // Going away mid-test stops the worker at its next poll of the reply.
    XConsole3rdPartyTestDialog::XdeleteInstance();
    EXPECT_EQ (XConsole3rdPartyTestDialog::C_Singleton, nullptr);
    // Deleting the instance leads to no further sends.
    EXPECT_EQ (peer.count (Peer::TCP), 1u);
}

} // namespace xconsole3rdpartytestdialogtest
