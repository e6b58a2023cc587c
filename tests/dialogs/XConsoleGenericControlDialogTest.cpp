/*
 * Exercises the generic control dialog, a single modal window whose scrolled screen edits one
 * generic-protocol address of a control. Pressing the detail-config property on a DetailWidget
 * opens it through the installed application dialog openers, and the widget stays registered as a
 * callback listener until it closes. Each way of ending the dialog is checked for the result
 * reported to XModalDialog result listeners and for whether the edited maximum reaches the address
 * and the control. Tests that show real windows skip without an X display. TearDown deletes
 * leftover dialog windows and the singleton so the next test starts with none.
 */
#include "dialogs/GenericProtocolDialogFixture.h"
#include "dialogs/XConsoleGenericControlDialog.h"
#include "dialogs/XConsoleGenericControlScreen.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "support/XTestDialogOpeners.h"
#include "controls/XControlBaseComponent.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "gui/widgets/XModalDialog.h"
#include "gui/widgets/XWindows.h"
#include "gui/controls/XGUIControlComponent.h"
#include "support/XTestPictures.h"

namespace xconsolegenericcontroldialogtest
{

using namespace genericdialogtest;

namespace
{
    using Dialog = XConsoleGenericControlDialog;

    // A widget whose "Detail Config" entry the test presses.
    struct DetailWidget : XGUIControlComponent
    {
        using XGUIControlComponent::XGUIControlComponent;
        // Returns whether the property update handled the press; the tests expect true and an open
        // dialog when the first parameter is a generic address, false otherwise.
        bool pressDetailConfig()
        {
            juce::var value;
            return xupdateDetailConfigProperty ((VelmarPropertyID) C_detailConfigProperty, value, false, false, true);
        }
    };

    struct ResultRecorder : XModalDialogResultListener
    {
        // Keeps results in arrival order so a test can check that exactly one arrived and which
        // dialog sent it.
        void XmodalDialogResultCallback (int dialogID, int result) override { results.push_back ({ dialogID, result }); }
        std::vector<std::pair<int, int>> results;
    };

    // The four ways a test ends the dialog; ESCAPE is followed by Cancel because Escape alone
    // leaves the dialog open.
    enum Ending { OK, CANCEL, CLOSE_BUTTON, ESCAPE };

    struct GenericControlDialogTest : GenericDialogTest
    {
        void SetUp() override
        {
            GenericDialogTest::SetUp();
            loadProtocols();
            // Installs the application's openers so the detail-config press finds the dialog to
            // open; TearDown resets them.
            openers = std::make_unique<XInstalledDialogOpeners<XApplicationDialogOpeners>>();
        }

        void TearDown() override
        {
            // Walks from the last top-level window down, because deleting one removes it from that
            // list and would shift later indices.
            for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
                if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    delete window;
            // The singleton goes after its windows, then the openers and the loaded libraries, so
            // nothing carries over to the next test.
            Dialog::XdeleteInstance();
            openers.reset();
            XDefinitionLibraryManager::C_Singleton.XcleanupLibraries();
        }

        // The application's dialog openers.
        std::unique_ptr<XInstalledDialogOpeners<XApplicationDialogOpeners>> openers;

        // A control bound to one generic-protocol address of the mixer protocol.
        static std::unique_ptr<XControlBaseComponent> genericControl()
        {
            auto control = std::make_unique<XControlBaseComponent>();
            control->XobjectInitialize();
            control->XsetBindingKind (XControlBaseComponent::C_genericBinding);
            auto* address = new XDSPGenericParameterID();
            address->ipAddress = "10.77.0.10";
            address->dspMax = 100;
            address->protocolID = C_mixerProtocol;
            // The mixer protocol's defaults fill the address, giving the six key rows the dialog
            // shows.
            if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (C_mixerProtocol)))
                protocol->protocolDescription.XinitializeParameterIDData (address);
            address->writeMsgID = 1;
            control->parameterIds.add (address);
            // Cleared so a test can see whether applying marks the control as modified.
            control->modified = false;
            return control;
        }

        static juce::DialogWindow* window()
        {
            // The window that hosts the dialog, or null when there is no dialog or it sits in no
            // dialog window.
            return Dialog::C_Singleton != nullptr ? Dialog::C_Singleton->findParentComponentOfClass<juce::DialogWindow>() : nullptr;
        }

        // Only the DISPLAY environment variable is checked before showing real windows.
        static bool hasDisplay() { return std::getenv ("DISPLAY") != nullptr; }
    };
}

TEST_F (GenericControlDialogTest, EachEndingGivesTheOpenerItsResultAndLeavesTheModelAccordingly)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    // OK reports 0 and applies the edit; every other ending reports 1 and applies nothing.
    const struct { const char* name; Ending ending; int result; } cases[] = {
        { "OK", OK, 0 },
        { "Cancel", CANCEL, 1 },
        { "close button", CLOSE_BUTTON, 1 },
        { "Escape, then Cancel", ESCAPE, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto control = genericControl();
        auto* address = dynamic_cast<XDSPGenericParameterID*> (control->parameterIds[0]);
        ResultRecorder recorder;
        // Registered before the dialog opens so the result of its closing is caught.
        XModalDialog::XaddDialogResultListener (&recorder);
        {
            DetailWidget widget (control.get());
            ASSERT_TRUE (widget.pressDetailConfig());
            auto* shown = window();
            ASSERT_NE (shown, nullptr);
            EXPECT_TRUE (shown->isCurrentlyModal());
            EXPECT_EQ (shown->getName(), "3rd Party Control Device Config");
            EXPECT_EQ (Dialog::C_genericScreen->XgetKeyRowCount(), 6);
            EXPECT_TRUE (XModalDialog::C_callbackListener.contains (&widget));

            auto& maxEditor = Dialog::C_genericScreen->maxEditor;
            maxEditor.setText ("250", false);
            // Accepting 250 changes only the screen's working copy; the address keeps 100 unless
            // OK applies it.
            Dialog::C_genericScreen->textEditorReturnKeyPressed (maxEditor);

            // Becomes null once the window is deleted, which the wait below uses to know the
            // dialog has fully closed.
            juce::Component::SafePointer<juce::DialogWindow> watched (shown);
            switch (c.ending)
            {
                case OK:           Dialog::C_Singleton->buttonClicked (&Dialog::C_Singleton->okButton); break;
                case CANCEL:       Dialog::C_Singleton->buttonClicked (&Dialog::C_Singleton->cancelButton); break;
                case CLOSE_BUTTON: shown->closeButtonPressed(); break;
                case ESCAPE:
                    // Called through Component, the virtual call still reaches the window's own
                    // key handler; the dialog must then stay modal with no result yet.
                    static_cast<juce::Component*> (shown)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
                    EXPECT_TRUE (shown->isCurrentlyModal());
                    EXPECT_TRUE (recorder.results.empty());
                    Dialog::C_Singleton->buttonClicked (&Dialog::C_Singleton->cancelButton);
                    break;
            }
            // Closing completes asynchronously, so the loop runs until a result has arrived and
            // the window is gone, failing after 10000 ms.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! recorder.results.empty() && watched == nullptr; }, 10000));
            EXPECT_FALSE (XModalDialog::C_callbackListener.contains (&widget));
        }
        XModalDialog::XremoveDialogResultListener (&recorder);
        // Exactly one result, carrying the dialog's ID and the ending's code.
        EXPECT_EQ (recorder.results, (std::vector<std::pair<int, int>> { { Dialog::C_dialogID, c.result } }));
        const bool applied = c.ending == OK;
        EXPECT_EQ (address->dspMax, applied ? 250 : 100);
        // On OK the control's unset limits are filled from the applied address, max 250 and step
        // 1; otherwise they keep the unset markers.
        EXPECT_EQ (control->maxValue, applied ? 250 : XControlBaseComponent::C_unsetMax);
        EXPECT_EQ (control->stepValue, applied ? 1 : XControlBaseComponent::C_unsetStep);
        EXPECT_EQ (control->modified, applied);
    }
}

TEST_F (GenericControlDialogTest, OneDialogWhoseScreenFollowsTheWindowWidthDownToItsLeast)
{
    auto* dialog = Dialog::XgetInstance();
    EXPECT_EQ (Dialog::XgetInstance(), dialog);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 845, 610));
    ASSERT_NE (Dialog::C_genericScroll, nullptr);
    EXPECT_EQ (Dialog::C_genericScroll->getViewedComponent(), Dialog::C_genericScreen);
    // The screen takes the window width less 24 but never less than 825: 1000 gives 976, while 700
    // and 845 both give 825; the scroll view is always 54 pixels shorter than the window.
    const struct { int width, height, screenWidth; } sizes[] = { { 1000, 700, 976 }, { 700, 400, 825 }, { 845, 610, 825 } };
    for (const auto& s : sizes)
    {
        dialog->setSize (s.width, s.height);
        EXPECT_EQ (Dialog::C_genericScreen->getWidth(), s.screenWidth) << s.width;
        EXPECT_EQ (Dialog::C_genericScroll->getHeight(), s.height - 54);
    }
    // Deleting the instance sets all three statics back to null.
    Dialog::XdeleteInstance();
    EXPECT_EQ (Dialog::C_Singleton, nullptr);
    EXPECT_EQ (Dialog::C_genericScreen, nullptr);
    EXPECT_EQ (Dialog::C_genericScroll, nullptr);
}

TEST_F (GenericControlDialogTest, OnlyAGenericFirstParameterOpensTheDialog)
{
    auto control = genericControl();
    control->parameterIds.clear();
    // A non-generic first parameter makes the press report false and opens nothing.
    control->parameterIds.add (new XDSP3rdPartyParameterID());
    DetailWidget widget (control.get());
    EXPECT_FALSE (widget.pressDetailConfig());
    EXPECT_EQ (Dialog::C_Singleton, nullptr);
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (&widget));
}

TEST_F (GenericControlDialogTest, Picture)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto control = genericControl();
    DetailWidget widget (control.get());
    ASSERT_TRUE (widget.pressDetailConfig());
    auto* shown = window();
    ASSERT_NE (shown, nullptr);
    // Waits up to 5000 ms for the window to show before taking the snapshot.
    XpumpMessageLoopUntil ([&] { return shown->isShowing(); }, 5000);
    auto image = Dialog::C_Singleton->createComponentSnapshot (Dialog::C_Singleton->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "dialogs", "GenericControlDialog.png"));
    // The screen's background around the groups, and the key rows' editors drawn light.
    EXPECT_EQ (image.getPixelAt (20, 20), XGUIConstant::C_dialogScreenBackgroundColour);
    const auto editor = Dialog::C_genericScreen->valueEditors[2]->getBounds();
    // Some pixel inside the third key row's editor, inset by 3, must be brighter than 0.9.
    EXPECT_GT (testpictures::countWhere (image, editor.reduced (3), [] (juce::Colour c) { return c.getBrightness() > 0.9f; }), 0);
    // Cancel ends the modal dialog this test opened.
    Dialog::C_Singleton->buttonClicked (&Dialog::C_Singleton->cancelButton);
}

} // namespace xconsolegenericcontroldialogtest
