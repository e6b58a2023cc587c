/*
 * Tests the device control IP dialog as a Dante device block opens it through popup item 999, in
 * the DanteViewTest fixture. SetUp installs the application's dialog openers and registers a
 * protocol with three device parameters, and marks the fixture's definition as control-mapped to
 * it. The first test edits the address and one parameter value, then ends the dialog in four ways.
 * It checks that only OK writes the edits back and marks the device modified, and that the result
 * listener gets one callback with 0 for OK and 1 otherwise. The second test checks the singleton,
 * how the screen width follows the window, and the drawn picture.
 */
#include "gui/danteview/DanteViewTestSupport.h"
#include "dialogs/GenericDialogTestSupport.h"
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "dialogs/XConsoleDeviceIPMappingScreen.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "support/XTestDialogOpeners.h"
#include "gui/widgets/XWindows.h"
#include "support/XTestPictures.h"

namespace xconsoledeviceipmappingdialogtest
{

using namespace danteviewtest;

namespace
{
    using Dialog = XConsoleDeviceIPMappingDialog;
    // The protocol ID is shared by addProtocol and the definition; the item ID is the popup action
    // that opens the dialog.
    constexpr int C_protocol = 2600002, C_controlIPItem = 999;

    struct ResultRecorder : XModalDialogResultListener
    {
        // Records every callback in order, so a duplicate or missing result shows in the vector
        // comparison.
        void XmodalDialogResultCallback (int dialogID, int result) override { results.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> results;
    };

    enum Ending { OK, CANCEL, CLOSE_BUTTON, ESCAPE };

    class IPMappingDialogTest : public DanteViewTest
    {
    protected:
        void SetUp() override
        {
            DanteViewTest::SetUp();
            openers = std::make_unique<XInstalledDialogOpeners<XApplicationDialogOpeners>>();
            // Three parameters: index 0 of type 2 defaulting to 7, index 1 of type 12 defaulting
            // to "Hall" (edited below) and index 2 of type 1 defaulting to "de ad" (checked as
            // untouched).
            addProtocol (C_protocol, "TRANSPORT=\"0\" REMOTE_PORT=\"4001\"",
                         "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Unit\" DEFAULT=\"7\"/>"
                         "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"Room\" DEFAULT=\"Hall\"/>"
                         "<DEVICE_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"1\" NAME=\"Key\" DEFAULT=\"de ad\"/>");
            definition.configMapping = false;
            definition.controlMapping = true;
            definition.controlProtocol = C_protocol;
        }

        void TearDown() override
        {
            DanteViewTest::TearDown();
            // The dialog is also deleted here, so an ASSERT that leaves a case early does not
            // leave the singleton to the next test.
            Dialog::XdeleteInstance();
            openers.reset();
        }

        // The application's dialog openers.
        std::unique_ptr<XInstalledDialogOpeners<XApplicationDialogOpeners>> openers;

        static juce::DialogWindow* window()
        {
            // Null when no dialog exists or it is not inside a DialogWindow.
            return Dialog::C_Singleton != nullptr ? Dialog::C_Singleton->findParentComponentOfClass<juce::DialogWindow>() : nullptr;
        }
    };
}

TEST_F (IPMappingDialogTest, TheDeviceBlockTakesTheAddressAndParametersOnlyFromAnOk)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    // Result 0 is expected only for OK; Cancel, the close button and Escape all give 1.
    const struct { const char* name; Ending ending; int result; } cases[] = {
        { "OK", OK, 0 },
        { "Cancel", CANCEL, 1 },
        { "close button", CLOSE_BUTTON, 1 },
        { "Escape", ESCAPE, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XScriptedUserPrompt prompt;
        auto device = make<XDanteDevice> (C_danteID);
        device->definition = &definition;
        device->XsetNumOfDanteInputOutput (1, 0, 0);
        device->XsetControlDeviceID ("10.0.0.1");
        // Cleared after setting the address, so the later check sees only what the dialog did.
        device->modified = false;
        auto* parameter = device->XgetGenericControlDeviceParameter();
        ASSERT_NE (parameter, nullptr);
        // Kept to show that endings other than OK leave index 1 as it was.
        const auto before = parameter->deviceAttributes.XgetValueText (1);
        auto block = makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, device.get());
        ASSERT_NE (block, nullptr);
        ResultRecorder recorder;
        XModalDialog::XaddDialogResultListener (&recorder);

        block->XperformPopupAction (C_controlIPItem);
        auto* shown = window();
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->getName(), "Device Control IP Setup");
        EXPECT_EQ (Dialog::C_Singleton->getWidth(), 640);
        // Three rows of 25 plus 180 gives 255.
        EXPECT_EQ (Dialog::C_Singleton->getHeight(), 3 * 25 + 180);
        auto* screen = Dialog::C_genericScreen;
        ASSERT_EQ (screen->XgetRowCount(), 3);
        EXPECT_EQ (screen->XgetAddressEditor().getText(), "10.0.0.1");
        EXPECT_EQ (screen->XgetValueEditor (1)->getText(), "Hall");

        screen->XgetAddressEditor().setText ("10.0.0.9", false);
        // Passes the edits through the return-key and focus-lost handlers; the device must still
        // be unchanged unless the ending is OK.
        screen->textEditorReturnKeyPressed (screen->XgetAddressEditor());
        screen->XgetValueEditor (1)->setText ("Studio B", false);
        screen->textEditorFocusLost (*screen->XgetValueEditor (1));

        // The SafePointer turns null once the window is deleted, so the wait below covers both the
        // callback and the deletion.
        juce::Component::SafePointer<juce::DialogWindow> watched (shown);
        switch (c.ending)
        {
            case OK:           Dialog::C_Singleton->buttonClicked (&Dialog::C_Singleton->okButton); break;
            case CANCEL:       Dialog::C_Singleton->buttonClicked (&Dialog::C_Singleton->cancelButton); break;
            case CLOSE_BUTTON: shown->closeButtonPressed(); break;
            // keyPressed returns true when the window handles Escape.
            case ESCAPE:       EXPECT_TRUE (static_cast<juce::Component*> (shown)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); break;
        }
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! recorder.results.empty() && watched == nullptr; }, 10000));
        XModalDialog::XremoveDialogResultListener (&recorder);
        // Once closed, the block is no longer a callback listener.
        EXPECT_FALSE (XModalDialog::C_callbackListener.contains (block.get()));
        EXPECT_EQ (recorder.results, (std::vector<std::pair<int, int>> { { Dialog::C_dialogID, c.result } }));

        const bool applied = c.ending == OK;
        EXPECT_EQ (device->controlIPText, applied ? "10.0.0.9" : "10.0.0.1");
        EXPECT_EQ (parameter->deviceAttributes.XgetValueText (1), applied ? juce::String ("Studio B") : before);
        // Index 2 keeps "de ad" with every ending.
        EXPECT_EQ (parameter->deviceAttributes.XgetValueText (2), "de ad");
        EXPECT_EQ (device->modified, applied);
        EXPECT_TRUE (prompt.shown.empty());
        // The block goes first, while the device it was made for still has its definition.
        block = nullptr;
        device->definition = nullptr;
    }
}

TEST_F (IPMappingDialogTest, OneDialogWhoseScreenFollowsTheWindowWidthAndPicture)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    // XgetInstance creates the dialog once and returns the same pointer on later calls.
    auto* dialog = Dialog::XgetInstance();
    EXPECT_EQ (Dialog::XgetInstance(), dialog);
    // A new instance, with no device, sits at the origin as 640 by 130.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 640, 130));
    EXPECT_TRUE (dialog->getWantsKeyboardFocus());
    // The three pairs fit a screen width of max(window width − 24, 620): 900 gives 876, while 640
    // and 500 both give 620.
    const struct { int width, screenWidth; } sizes[] = { { 900, 876 }, { 500, 620 }, { 640, 620 } };
    for (const auto& s : sizes)
    {
        dialog->setSize (s.width, 255);
        EXPECT_EQ (Dialog::C_genericScreen->getWidth(), s.screenWidth) << s.width;
    }

    auto device = make<XDanteDevice> (C_danteID);
    device->definition = &definition;
    device->XsetNumOfDanteInputOutput (1, 0, 0);
    device->XsetControlDeviceID ("192.168.10.20");
    auto block = makeBlock<XDanteDeviceGUIComponent> (C_danteBlockID, device.get());
    block->XperformPopupAction (C_controlIPItem);
    auto* shown = window();
    ASSERT_NE (shown, nullptr);
    // Waits for the window to show before the snapshot; the result is not checked.
    XpumpMessageLoopUntil ([&] { return shown->isShowing(); }, 5000);
    auto image = dialog->createComponentSnapshot (dialog->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "dialogs", "DeviceIPMappingDialog.png"));
    // Pixel (20, 20) is plain dialog background.
    EXPECT_EQ (image.getPixelAt (20, 20), XGUIConstant::C_dialogScreenBackgroundColour);
    // The parameter group's outline is drawn only with rows: at its left edge below the address group.
    // The one-pixel outline is blended over two columns: a lighter line down x 49 to 51.
    const float background = XGUIConstant::C_dialogScreenBackgroundColour.getBrightness();
    EXPECT_GE (testpictures::countWhere (image, { 49, 100, 3, 40 }, [background] (juce::Colour c)
                                         { return c.getBrightness() > background + 0.03f; }), 40);
    dialog->buttonClicked (&dialog->cancelButton);
    // Cancel closes the window asynchronously, so the loop runs until no window is found.
    XpumpMessageLoopUntil ([&] { return window() == nullptr; }, 5000);
    block = nullptr;
    device->definition = nullptr;
}

} // namespace xconsoledeviceipmappingdialogtest
