#include "dialogs/XConsole3rdPartyScreen.h"
#include "dialogs/XConsole3rdPartyTestScreen.h"
#include "controls/XControlBaseComponent.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "support/TestEnvironment.h"
#include "support/X3rdPartyPeerTest.h"

namespace xdsp3rdpartytesteditingtest
{

// The message dialog's tests run on a worker while the designer edits on; these tests run
// with the thread checks of the live-device tests.
namespace
{
    using XDSP3rdPartyTestEditingTest = X3rdPartyPeerTest;
}

// The test works on its own copy: the designer keeps editing the working copy meanwhile
// (run under ThreadSanitizer).
TEST_F (XDSP3rdPartyTestEditingTest, EditingWhileATestRunsTouchesNothingTheWorkerUses)
{
    peer.setSilent (true);
    std::unique_ptr<XBaseObject> controlObject (XBaseObject::XcreateObject (115001, nullptr, nullptr));
    auto* control = dynamic_cast<XControlBaseComponent*> (controlObject.get());
    ASSERT_NE (control, nullptr);
    control->XsetBindingKind (XControlBaseComponent::C_3rdPartyBinding);
    auto* target = new XDSP3rdPartyParameterID();
    target->deviceIPAddress = peer.address();
    target->port = (juce::uint32) peer.tcpPort();
    target->endByteType = 1;
    target->writeRaw = "SET";
    target->xgenerateControlAllBinary();
    control->parameterIds.add (target);
    XConsole3rdPartyDialog::XopenForControl (nullptr, control, target, true, true);
    auto* messageScreen = XConsole3rdPartyDialog::C_3rdPartyScreen;
    auto& working = messageScreen->XgetWorkingCopy();

    messageScreen->buttonClicked (dynamic_cast<juce::Button*> (messageScreen->findChildWithID ("testWrite")));
    ASSERT_TRUE (peer.waitForCount (Peer::TCP, 1, 10000));
    auto* writeEditor = dynamic_cast<juce::TextEditor*> (messageScreen->findChildWithID ("writeCommand"));
    auto* ipEditor = dynamic_cast<juce::TextEditor*> (messageScreen->findChildWithID ("deviceIP"));
    for (int i = 0; i < 20; ++i)
    {
        writeEditor->setText ("SET " + juce::String (i), false);
        messageScreen->textEditorTextChanged (*writeEditor);
        ipEditor->setText ("10.77.0." + juce::String (10 + i), false);
        messageScreen->textEditorFocusLost (*ipEditor);
        XdeliverPostedMessages();
    }
    EXPECT_EQ (working.writeRaw, "SET 19");
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return bytesOf (working.lastTestCommand) == textBytes ("SET\r"); }, 10000));
    EXPECT_TRUE (XConsole3rdPartyTestDialog::C_3rdPartyScreen->XisTestRunning());
    // A connection test on the edited address runs beside the write test.
    messageScreen->buttonClicked (dynamic_cast<juce::Button*> (messageScreen->findChildWithID ("connectionTest")));
    writeEditor->setText ("SET 20", false);
    messageScreen->textEditorTextChanged (*writeEditor);
    EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return working.testStatus == 3u; }, 20000));
    XConsole3rdPartyTestDialog::XdeleteInstance();
    XConsole3rdPartyDialog::XdeleteInstance();
}

} // namespace xdsp3rdpartytesteditingtest
