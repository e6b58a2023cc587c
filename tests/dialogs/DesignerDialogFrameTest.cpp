/*
 * Runs every dialog of the designer family through one table of cases. Each FrameCase says how to
 * get the singleton, fill its model and type an edit, and what title, results, model text and
 * sizes to expect. Models holds the objects those edits touch, and frameCases rebuilds the table
 * bound to it by reference, so the fixture's Models must outlive every case. The show helper
 * registers a RecordingOpener before the dialog is displayed, and the tests end each showing
 * through the support header's end helper. TearDown closes every window, deletes each singleton
 * and clears the result listener list, so no test sees another's state.
 */
#include "dialogs/DesignerDialogTestSupport.h"
#include "gui/look/XGUIConstant.h"
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "dialogs/XConsoleDocumentDataScreen.h"
#include "containers/XProjectContainer.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsole3rdPartyControlConfigScreen.h"
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "dialogs/XConsoleNativeControlStringScreen.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "containers/XProjectPresetContainer.h"
#include "controls/XControlBaseComponent.h"
#include "gui/widgets/XWindows.h"
#include "ids/XDSPVelmarParameterID.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsole3rdPartyScreen.h"
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "dialogs/XConsole3rdPartyTestScreen.h"
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "dialogs/XConsoleGenericControlDialog.h"
#include "dialogs/XConsoleGenericControlScreen.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "support/XThirdPartyNameParent.h"

namespace designerdialogframetest
{

using namespace designerdialogs;

namespace
{
    // One member of the dialog family as its opener shows it, with a model whose state after
    // each ending is checked.
    struct FrameCase
    {
        const char* name;
        std::function<XConsoleDesignerDialog*()> instance;
        // Builds the model, sets the dialog up for it and types an edit, as a user would.
        std::function<void()> setupAndEdit;
        // The model as text.
        std::function<juce::String()> model;
        // Row of the label text that becomes the window's title and name.
        int titleRow;
        bool escapeCloses;
        // Zero or less means the dialog reports no result, so no opener listens and the tests wait
        // for none.
        int dialogID;
        bool withCancel;
        // Cancel and a window closed without a button give the Cancel value.
        int okResult, cancelResult;
        // Model text expected after OK, and after every other ending.
        juce::String modelAfterOk, modelUnchanged;
        // Makes the next OK one the dialog refuses (null: it refuses none); a warning follows.
        std::function<void()> refuseOk;
        // Built size, and the least width the screen keeps when the dialog is narrowed.
        int width, height, leastScreenWidth;
        std::function<void()> deleteInstance;
    };

    // Each setupAndEdit replaces the objects it needs, so state from an earlier case or ending is
    // dropped before the next showing.
    struct Models
    {
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XProjectPresetContainer> presets;
        std::unique_ptr<XThirdPartyNameParent> device;
        std::unique_ptr<XDSPModuleComponent> module;
        std::unique_ptr<XControlBaseComponent> control;
        // The test dialog's parameter outlives every test it runs.
        std::unique_ptr<XDSP3rdPartyParameterID> testedCommand;

        // A control bound to one parameter of the given kind, which it owns.
        template <typename Parameter>
        Parameter& boundControl (int bindingKind)
        {
            // Replacing the control frees the previous one and every parameter it owned.
            control = std::make_unique<XControlBaseComponent>();
            control->XobjectInitialize();
            control->XsetBindingKind (bindingKind);
            auto* parameter = new Parameter();
            control->parameterIds.add (parameter);
            // Cleared so the model text reads clean until the dialog commits an edit.
            control->modified = false;
            return *parameter;
        }

        // Null when the control's first parameter is of another kind.
        XDSP3rdPartyParameterID* thirdPartyCommand() const
        {
            return dynamic_cast<XDSP3rdPartyParameterID*> (control->parameterIds.getFirst());
        }

        XDSPGenericParameterID* genericAddress() const
        {
            return dynamic_cast<XDSPGenericParameterID*> (control->parameterIds.getFirst());
        }

        // A control bound to one parameter of a module inside a device that keeps names.
        void namedControl()
        {
            // The control goes before the module, and the module before the device, so none is
            // freed while the next still points at it.
            control.reset();
            module.reset();
            device = std::make_unique<XThirdPartyNameParent>();
            module = std::make_unique<XDSPModuleComponent>();
            module->parent = device.get();
            module->componentID = 12;
            control = std::make_unique<XControlBaseComponent>();
            control->parameterIds.add (new XDSPVelmarParameterID());
        }

        juce::String deviceNames() const
        {
            juce::StringArray texts;
            // Values only, in the map's order, joined with commas; an empty map gives an empty
            // text, which is the expected model when no name was stored.
            for (const auto& [key, text] : device->names)
                texts.add (text);
            return texts.joinIntoString (",");
        }
    };

    // Built afresh on each call; the lambdas keep a reference to m, so they read whatever m holds
    // when they run.
    std::vector<FrameCase> frameCases (Models& m)
    {
        std::vector<FrameCase> cases;
        cases.push_back ({
            "document data",
            [] { return XConsoleDocumentDataDialog::XgetInstance(); },
            [&m]
            {
                m.project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
                m.project->companyName = "Acme";
                m.project->title = "Hall";
                // Clears the modified flag so the unchanged model reads clean.
                m.project->XpropagateParentModifiedState (false);
                XConsoleDocumentDataDialog::XgetInstance()->XsetupDialog (m.project.get(), m.project.get());
                // The first editor holds the company name, as the expected text Bolt|Hall|modified
                // shows.
                XConsoleDocumentDataDialog::C_documentScreen->editors[0].setText ("Bolt");
            },
            [&m] { return m.project->companyName + "|" + m.project->title + "|" + (m.project->modified ? "modified" : "clean"); },
            105, false, 1, true, 1, 0, "Bolt|Hall|modified", "Acme|Hall|clean", nullptr, 630, 490, 480,
            [] { XConsoleDocumentDataDialog::XdeleteInstance(); } });
        cases.push_back ({
            "new preset",
            [] { return XConsoleNewPresetDialog::XgetInstance(); },
            [&m]
            {
                m.presets = std::make_unique<XProjectPresetContainer>();
                juce::String day ("Day");
                m.presets->XaddProjectPresetData (0, day, false);
                auto* dialog = XConsoleNewPresetDialog::XgetInstance();
                dialog->XsetupDialog (m.presets.get(), 200, "Caption");
                // After OK the new name sits in slot 1 beside Day in slot 0, giving Day|Evening|.
                dialog->nameField.setText ("Evening");
            },
            [&m]
            {
                juce::StringArray names;
                // Three slots are read, so an empty third slot shows as a trailing bar.
                for (juce::uint16 i = 0; i < 3; ++i)
                    names.add (m.presets->XgetPresetSlotName (i));
                return names.joinIntoString ("|");
            },
            307, true, 1, true, 1, -1, "Day|Evening|", "Day||",
            [] { XConsoleNewPresetDialog::XgetInstance()->nameField.setText ({}); },
            480, 260, 0,
            [] { XConsoleNewPresetDialog::XdeleteInstance(); } });
        cases.push_back ({
            "3rd-party control name",
            [] { return XConsole3rdPartyControlConfigDialog::XgetInstance(); },
            [&m]
            {
                m.namedControl();
                // Links the control to the module whose parent is the device that stores the name.
                m.control->offlineDSPModule = m.module.get();
                XConsole3rdPartyControlConfigDialog::XgetInstance()->XsetupDialog (m.control.get());
                // false sends no change message, so the typed name reaches the device only through
                // OK.
                XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen->nameField.setText ("Gain1", false);
            },
            [&m] { return m.deviceNames(); },
            477, true, 2, true, 1, 0, "Gain1", "",
            [&m] { m.device->acceptSet = false; },
            600, 380, 580,
            [] { XConsole3rdPartyControlConfigDialog::XdeleteInstance(); } });
        cases.push_back ({
            "native control string",
            [] { return XConsoleNativeControlStringDialog::XgetInstance(); },
            [&m]
            {
                m.namedControl();
                // Called only to build the singleton and its static screen before that screen is
                // used.
                XConsoleNativeControlStringDialog::XgetInstance();
                XConsoleNativeControlStringDialog::C_nativeScreen->XshowControl (m.control.get());
            },
            [] { return juce::String(); },
            660, false, 6, false, 1, 1, "", "", nullptr, 600, 340, 580,
            [] { XConsoleNativeControlStringDialog::XdeleteInstance(); } });
        cases.push_back ({
            "3rd-party message",
            [] { return XConsole3rdPartyDialog::XgetInstance(); },
            [&m]
            {
                // The control owns the command; the reference stays valid until the next
                // boundControl or namedControl call.
                auto& command = m.boundControl<XDSP3rdPartyParameterID> (XControlBaseComponent::C_3rdPartyBinding);
                command.deviceIPAddress = "10.77.0.2";
                command.port = 4000;
                XConsole3rdPartyDialog::XsetupDialog (m.control.get(), &command, true, true);
                // The port editor is looked up by its component ID.
                auto* port = dynamic_cast<juce::TextEditor*> (XConsole3rdPartyDialog::C_3rdPartyScreen->findChildWithID ("port"));
                port->setText ("5000", false);
                // Return commits the text to the screen, yet the model still reads 4000 until OK
                // and 5000 after it. This dialog reports 0 for OK and 1 for Cancel, the reverse of
                // the document data dialog.
                XConsole3rdPartyDialog::C_3rdPartyScreen->textEditorReturnKeyPressed (*port);
            },
            [&m] { return juce::String (m.thirdPartyCommand()->port); },
            XConsole3rdPartyDialog::C_titleRow, false, XConsole3rdPartyDialog::C_dialogID, true, 0, 1, "5000", "4000", nullptr,
            845, 610, XConsole3rdPartyScreen::C_leastWidth,
            [] { XConsole3rdPartyDialog::XdeleteInstance(); } });
        cases.push_back ({
            "3rd-party test",
            [] { return XConsole3rdPartyTestDialog::XgetInstance(); },
            [&m]
            {
                // A UDP write with no client to send it: the test ends at once.
                if (m.testedCommand == nullptr)
                {
                    // Built only on the first ending; later endings reuse the same command.
                    m.testedCommand = std::make_unique<XDSP3rdPartyParameterID>();
                    m.testedCommand->transportType = 1;
                    m.testedCommand->writeRaw = "SET";
                    m.testedCommand->xgenerateControlAllBinary();
                }
                // Builds the singleton so its static screen exists before it is activated.
                XConsole3rdPartyTestDialog::XgetInstance();
                XConsole3rdPartyTestDialog::C_3rdPartyScreen->XactivateScreen (m.testedCommand.get(), false);
            },
            [] { return juce::String(); },
            XConsole3rdPartyTestDialog::C_writeTitleRow, false, 0, false, 0, 0, "", "", nullptr,
            700, 430, XConsole3rdPartyTestScreen::C_leastWidth,
            [] { XConsole3rdPartyTestDialog::XdeleteInstance(); } });
        cases.push_back ({
            "generic control",
            [] { return XConsoleGenericControlDialog::XgetInstance(); },
            [&m]
            {
                auto& address = m.boundControl<XDSPGenericParameterID> (XControlBaseComponent::C_genericBinding);
                address.ipAddress = "10.77.0.10";
                address.dspMax = 100;
                XConsoleGenericControlDialog::XgetInstance()->XsetupDialog (m.control.get(), &address);
                auto& maxEditor = XConsoleGenericControlDialog::C_genericScreen->maxEditor;
                maxEditor.setText ("250", false);
                // After OK the model reads 250|modified; on any other ending dspMax stays 100 and
                // the control stays clean.
                XConsoleGenericControlDialog::C_genericScreen->textEditorReturnKeyPressed (maxEditor);
            },
            [&m] { return juce::String (m.genericAddress()->dspMax) + "|" + (m.control->modified ? "modified" : "clean"); },
            XConsoleGenericControlDialog::C_titleRow, false, XConsoleGenericControlDialog::C_dialogID, true, 0, 1,
            "250|modified", "100|clean", nullptr, 845, 610, 825,
            [] { XConsoleGenericControlDialog::XdeleteInstance(); } });
        cases.push_back ({
            "device IP mapping",
            [] { return XConsoleDeviceIPMappingDialog::XgetInstance(); },
            []
            {
                XConsoleDeviceIPMappingDialog::XgetInstance();
                // No model objects are passed, so this case checks only the frame's title, results
                // and size.
                XConsoleDeviceIPMappingDialog::XsetupDialog ("10.77.0.20", nullptr, nullptr);
            },
            // The opener reads the typed address itself (its own test checks that).
            [] { return juce::String(); },
            XConsoleDeviceIPMappingDialog::C_titleRow, true, XConsoleDeviceIPMappingDialog::C_dialogID, true, 0, 1, "", "", nullptr,
            XConsoleDeviceIPMappingDialog::C_width, XConsoleDeviceIPMappingDialog::C_plainHeight, 620,
            [] { XConsoleDeviceIPMappingDialog::XdeleteInstance(); } });
        return cases;
    }

    struct DesignerDialogFrame : ::testing::Test
    {
        void TearDown() override
        {
            closeAll();
            // A fresh table is built only to reach each case's deleter.
            for (auto& c : frameCases (models))
                c.deleteInstance();
            // Drops any listener still registered, such as one left by a showing that reported
            // nothing.
            XModalDialog::C_callbackListener.clear();
        }

        // Shows the dialog as its opener does, with a recording opener where the dialog
        // reports a result.
        XConsoleDesignerDialog* show (const FrameCase& c, RecordingOpener& opener)
        {
            // Registered before the dialog shows, so its result reaches the opener.
            if (c.dialogID > 0)
                opener.listen();
            auto* dialog = c.instance();
            // Setup runs after the instance exists, since it writes into the singleton's screens.
            c.setupAndEdit();
            dialog->XdisplayDialog (XLabelText::get (c.titleRow), c.escapeCloses, c.dialogID);
            return dialog;
        }

        void SetUp() override { XGUIConstant::XinitializeConstant(); }

        XScriptedUserPrompt prompt;
        Models models;
    };
}

TEST_F (DesignerDialogFrame, EachEndingReportsTheDialogsOwnResultAndLeavesTheModelAsItShould)
{
    // Each case is shown afresh for each of the four endings, and setupAndEdit rebuilds its model
    // each time.
    for (const auto& c : frameCases (models))
    {
        for (auto ending : { Ending::ok, Ending::cancel, Ending::closeButton, Ending::escape })
        {
            const auto what = juce::String (c.name) + ", " + name (ending);
            RecordingOpener opener;
            auto* dialog = show (c, opener);
            auto* window = windowOf (*dialog);
            ASSERT_NE (window, nullptr) << what;
            EXPECT_EQ (window->getName(), XLabelText::get (c.titleRow)) << what;
            // For a dialog without Cancel, that ending is closed unchecked.
            if (ending == Ending::cancel && ! dialog->XgetShape().withCancel)
            {
                closeAll();
                continue;
            }
            // Escape ends the showing only where escapeCloses is set; every other ending closes.
            const bool closes = ending != Ending::escape || c.escapeCloses;
            EXPECT_EQ (end (*dialog, ending), closes) << what;
            if (! closes)
            {
                // Escape did nothing: the window is still there, its close button ends it.
                EXPECT_TRUE (opener.results.empty()) << what;
                EXPECT_EQ (windowOf (*dialog), window) << what;
                ASSERT_TRUE (end (*dialog, Ending::closeButton)) << what;
            }
            // Results arrive through the message loop; a dialog with no ID reports nothing, so the
            // wait stops at once for it.
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.results.empty() || c.dialogID <= 0; }, 3000)) << what;
            // Every ending but OK, including the close button and an ignored Escape, expects
            // cancelResult; the native control string dialog gives 1 for both.
            const int expected = ending == Ending::ok ? c.okResult : c.cancelResult;
            if (c.dialogID > 0)
            {
                // Exactly one result, so no ending reports twice.
                ASSERT_EQ (opener.results.size(), 1u) << what;
                EXPECT_EQ (opener.results[0], std::make_pair (c.dialogID, expected)) << what;
            }
            EXPECT_EQ (c.model(), ending == Ending::ok ? c.modelAfterOk : c.modelUnchanged) << what;
            // The opener removes itself when told a result, so it must no longer be registered.
            EXPECT_FALSE (XModalDialog::C_callbackListener.contains (&opener)) << what;
        }
    }
}

TEST_F (DesignerDialogFrame, ARefusedOkWarnsAndStaysOpenReportingNothing)
{
    for (const auto& c : frameCases (models))
    {
        // Only cases with a way to make OK fail are checked.
        if (c.refuseOk == nullptr)
            continue;
        RecordingOpener opener;
        auto* dialog = show (c, opener);
        c.refuseOk();
        // Earlier prompts are cleared so only the refused OK's warning is checked.
        prompt.shown.clear();
        dialog->buttonClicked (&dialog->okButton);
                // Still one modal window: OK did not close it.
                EXPECT_EQ (numModal(), 1) << c.name;
        EXPECT_NE (windowOf (*dialog), nullptr) << c.name;
        EXPECT_TRUE (opener.results.empty()) << c.name;
        ASSERT_FALSE (prompt.shown.empty()) << c.name;
        // The warning uses label row 341 as its title.
        EXPECT_EQ (prompt.shown.back().title, XLabelText::get (341)) << c.name;
        EXPECT_EQ (prompt.shown.back().icon, XUserPrompt::XICON_WARNING) << c.name;
        closeAll();
    }
}

TEST_F (DesignerDialogFrame, OneInstanceIsBuiltWithItsButtonsAndSize)
{
    for (const auto& c : frameCases (models))
    {
        auto* dialog = c.instance();
        // A second call returns the same singleton.
        EXPECT_EQ (c.instance(), dialog) << c.name;
        // Built at the origin with the case's size, before any showing.
        EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height)) << c.name;
        EXPECT_EQ (dialog->okButton.getButtonText(), XLabelText::get (79)) << c.name;
        EXPECT_EQ (dialog->okButton.getParentComponent(), dialog) << c.name;
        // Cancel is a child only for dialogs that have Cancel.
        EXPECT_EQ (dialog->cancelButton.getParentComponent() == dialog, c.withCancel) << c.name;
        if (c.withCancel)
        {
            EXPECT_EQ (dialog->cancelButton.getButtonText(), XLabelText::get (80)) << c.name;
        }
        // Every dialog in the family reports type -1.
        EXPECT_EQ (dialog->XgetDialogType(), -1) << c.name;
    }
}

TEST_F (DesignerDialogFrame, ResizingWidensTheScreenButNeverBelowItsLeastWidth)
{
    for (const auto& c : frameCases (models))
    {
        auto* dialog = c.instance();
        auto* scroll = dialog->XgetScrollWindow();
        auto* screen = dialog->XgetScreenComponent();
        // A dialog without a scroll window has no screen layout to check.
        if (scroll == nullptr)
            continue;
        ASSERT_EQ (scroll->getViewedComponent(), screen) << c.name;
        ASSERT_EQ (scroll->getParentComponent(), dialog) << c.name;
        struct Size { int w, h; };
        // Wider and taller, the built size, and narrower than the least width; document data, for
        // example, goes to 930x590, 630x490 and 380x300.
        for (auto size : { Size { c.width + 300, c.height + 100 }, Size { c.width, c.height }, Size { c.leastScreenWidth - 100, 300 } })
        {
            const auto what = juce::String (c.name) + " " + juce::String (size.w) + "x" + juce::String (size.h);
            const int screenHeight = screen->getHeight();
            dialog->setSize (size.w, size.h);
            // The scroll area gives up 4 px of width and 54 px of height to the frame and buttons:
            // 930x590 gives 926x536.
            EXPECT_EQ (scroll->getBounds(), juce::Rectangle<int> (0, 0, size.w - 4, size.h - 54)) << what;
            // Screen width follows the window less 24 but never drops below the least width: at
            // 380 wide document data gets jmax (356, 480) = 480.
            EXPECT_EQ (screen->getWidth(), juce::jmax (size.w - 24, c.leastScreenWidth)) << what;
            // Resizing never changes the screen's height.
            EXPECT_EQ (screen->getHeight(), screenHeight) << what;
            // Buttons sit 39 px above the bottom edge, 30 px tall.
            const int buttonTop = size.h - 39;
            if (c.withCancel)
            {
                // Both 70x30 buttons sit about the middle of the w - 4 width: at 630 wide the
                // middle is 313, so OK starts at 203 and Cancel at 353.
                EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> ((size.w - 4) / 2 - 110, buttonTop, 70, 30)) << what;
                EXPECT_EQ (dialog->cancelButton.getBounds(), juce::Rectangle<int> ((size.w - 4) / 2 + 40, buttonTop, 70, 30)) << what;
            }
            else
            {
                // A lone OK is centred: (600 - 74) / 2 = 263 for a dialog 600 wide.
                EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> ((size.w - 74) / 2, buttonTop, 70, 30)) << what;
            }
        }
        // Back to the built size, so the instance is left as it was built.
        dialog->setSize (c.width, c.height);
    }
}

TEST_F (DesignerDialogFrame, DeletingAnInstanceClearsItsStatics)
{
    XConsoleDocumentDataDialog::XgetInstance();
    // Building the instance sets its static screen, so the test below sees it cleared.
    ASSERT_NE (XConsoleDocumentDataDialog::C_documentScreen, nullptr);
    XConsoleDocumentDataDialog::XdeleteInstance();
    EXPECT_EQ (XConsoleDocumentDataDialog::C_Singleton, nullptr);
    EXPECT_EQ (XConsoleDocumentDataDialog::C_documentScreen, nullptr);
    EXPECT_EQ (XConsoleDocumentDataDialog::C_documentScroll, nullptr);
}

TEST_F (DesignerDialogFrame, AScreenActionConfirmsOrDismissesAsTheButtonsDo)
{
    struct ActionDialog : XConsoleDesignerDialog
    {
        // A 300x200 shape with Cancel, whose results 7 and 8 are the ones the listener is expected
        // to get.
        ActionDialog() : XConsoleDesignerDialog ({ 300, 200, 0, true, 7, 8 }) {}
        // Hands every action to the base handler, which decides which actions end the dialog.
        void XdialogScreenActionHandler (VelmarDialogScreenAction a) override { xperformScreenAction (a); }
    };
    struct ButtonLog : XDialogButtonListener
    {
        void XdialogButtonPressedHandler (int type, int result) override { log.push_back ({ type, result }); }
        std::vector<std::pair<int, int>> log;
    };
    ActionDialog dialog;
    ButtonLog listener;
    dialog.XaddDialogButtonListener (&listener);
    // Four actions go in; only two reach the listener, as (-1, 7) then (-1, 8), with -1 as the
    // dialog type.
    for (VelmarDialogScreenAction a : { 0, 1, 3, 4 })
        dialog.XdialogScreenActionHandler (a);
    const std::vector<std::pair<int, int>> expected { { -1, 7 }, { -1, 8 } };
    EXPECT_EQ (listener.log, expected);
}

} // namespace designerdialogframetest
