/*
 * Checks what the control widget's popup items do through the application's dialog openers: each
 * item opens a modal dialog and registers the widget as its callback listener. SetUp builds a
 * project, parents a DSP module to it, adds a bound dial control and hooks PresetCopies to the
 * widget to record requests to copy values into a preset. TearDown closes the dialogs and deletes
 * the dialog singletons. endShown ends a dialog and pumps the message loop until the widget stops
 * listening, which marks the result as delivered.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "dialogs/DesignerDialogTestSupport.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsole3rdPartyControlConfigScreen.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "dialogs/XApplicationDialogOpeners.h"
#include "support/XTestDialogOpeners.h"
#include "containers/XProjectContainer.h"
#include "modules/dsp/XDSPModuleComponent.h"

namespace controldialogopenerstest
{

using namespace widgettest;
using designerdialogs::Ending;

namespace
{
    // Records the preset a widget asks to copy its values into.
    struct PresetCopies : canvastest::RecordingListener
    {
        void XguiComponentCopyValueToPresetRequestHandler (juce::uint16 preset) override { copies.add (preset); }
        // One entry per copy request, in order; the preset test clears it before each case.
        juce::Array<int> copies;
    };

    class ControlDialogOpeners : public WidgetTest
    {
    protected:
        void SetUp() override
        {
            WidgetTest::SetUp();
            // Installs the application's openers for the test; TearDown resets them after the
            // dialog singletons are deleted.
            openers = std::make_unique<XInstalledDialogOpeners<XApplicationDialogOpeners>>();
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            // Parenting the module to the project is what lets the preset item find the project's
            // preset list; the last test shows a module without it opens nothing.
            module.parent = project.get();
            control = addControl (C_dialModelID);
            makeDisplay();
            bind (*control, 1);
            // Cleared after binding so the tests can check that closing a dialog without OK leaves
            // the control unmodified.
            control->modified = false;
            widget = widgetOf (*control);
            widget->XaddGUIComponentEditListener (&copies);
        }

        void TearDown() override
        {
            // Dialogs are closed before the listener is removed and the singletons are deleted.
            designerdialogs::closeAll();
            widget->XremoveGUIComponentEditListener (&copies);
            XConsoleNewPresetDialog::XdeleteInstance();
            XConsole3rdPartyControlConfigDialog::XdeleteInstance();
            openers.reset();
            XModalDialog::C_callbackListener.clear();
            WidgetTest::TearDown();
        }

        // The application's dialog openers.
        std::unique_ptr<XInstalledDialogOpeners<XApplicationDialogOpeners>> openers;

        // The widget stays on the static listener list while its dialog is open; endShown treats
        // its removal as the result having arrived.
        bool listening() const { return XModalDialog::C_callbackListener.contains (widget); }

        // Ends the shown dialog and lets its result reach the widget.
        bool endShown (XConsoleDesignerDialog& dialog, Ending ending)
        {
            if (! designerdialogs::end (dialog, ending))
                return false;
            // Waits at most 3000 for the widget to leave the list.
            return XpumpMessageLoopUntil ([this] { return ! listening(); }, 3000);
        }

        std::unique_ptr<XProjectContainer> project;
        XDSPModuleComponent module;
        XControlBaseComponent* control = nullptr;
        XGUIControlComponent* widget = nullptr;
        PresetCopies copies;
    };
}

TEST_F (ControlDialogOpeners, TheNameItemsOpenTheNameDialogForTheControl)
{
    // The create item and the change item open the same dialog.
    for (int item : { XGUIControlComponent::C_popupCreate3rdPartyName, XGUIControlComponent::C_popupChange3rdPartyName })
    {
        // Only endings without OK are tried, so neither a preset copy nor a change to the control
        // may follow.
        for (auto ending : { Ending::cancel, Ending::closeButton, Ending::escape })
        {
            widget->XperformPopupAction (item);
            ASSERT_TRUE (listening()) << item;
            auto* dialog = XConsole3rdPartyControlConfigDialog::XgetInstance();
            EXPECT_EQ (XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen->control, control);
            auto* window = designerdialogs::windowOf (*dialog);
            ASSERT_NE (window, nullptr);
            EXPECT_EQ (window->getName(), "3rd Party Control Configuration");
            ASSERT_TRUE (endShown (*dialog, ending)) << item << " " << designerdialogs::name (ending);
            EXPECT_TRUE (copies.calls.isEmpty());
            EXPECT_FALSE (control->modified);
        }
    }
}

TEST_F (ControlDialogOpeners, CreateNewPresetAddsThePresetAndCopiesTheValuesIntoItOnlyOnOk)
{
    // A preset is added at slot 0 first, so the first free slots are 1 and 2.
    juce::String day ("Day");
    project->presetList->XaddProjectPresetData (0, day, false);
    struct Case { VelmarDSPType family; Ending ending; int slots, offered, copied; };
    // The slot count follows the DSP family: 70 for KALIMBRE and 200 for ORVANE. Offered is one
    // less while only slot 0 is taken, and the ORVANE OK row offers 198 because the KALIMBRE OK
    // row has already taken slot 1. Each OK copies into the next free slot, 1 and then 2.
    const Case cases[] = {
        { VELMAR_DSP_TYPE_KALIMBRE, Ending::cancel, 70, 69, -1 },
        { VELMAR_DSP_TYPE_KALIMBRE, Ending::closeButton, 70, 69, -1 },
        { VELMAR_DSP_TYPE_ORVANE, Ending::escape, 200, 199, -1 },
        { VELMAR_DSP_TYPE_KALIMBRE, Ending::ok, 70, 69, 1 },
        { VELMAR_DSP_TYPE_ORVANE, Ending::ok, 200, 198, 2 },
    };
    control->offlineDSPModule = &module;
    for (const auto& c : cases)
    {
        const auto what = juce::String (designerdialogs::name (c.ending)) + " " + juce::String ((int) c.family);
        // The family is switched on the control's first parameter ID before each case.
        dynamic_cast<XDSPVelmarParameterID*> (control->parameterIds[0])->dspType = c.family;
        copies.copies.clear();
        widget->XperformPopupAction (XGUIControlComponent::C_popupCreatePreset);
        ASSERT_TRUE (listening()) << what;
        auto* dialog = XConsoleNewPresetDialog::XgetInstance();
        EXPECT_EQ (dialog->presetContainer, project->presetList.get()) << what;
        EXPECT_EQ (dialog->numSlots, (juce::uint32) c.slots) << what;
        EXPECT_EQ (dialog->numberList.getNumItems(), c.offered) << what;
        EXPECT_EQ (dialog->caption.getText(), "Create a New Preset for the Project") << what;
        EXPECT_EQ (designerdialogs::windowOf (*dialog)->getName(), "Create New Preset") << what;
        ASSERT_TRUE (endShown (*dialog, c.ending)) << what;
        if (c.copied < 0)
            EXPECT_TRUE (copies.copies.isEmpty()) << what;
        else
            EXPECT_EQ (copies.copies, juce::Array<int> ({ c.copied })) << what;
    }
    // Only the two OK rows created presets, each named from its slot plus one, so slot 1 is
    // "Preset 2".
    EXPECT_EQ (project->presetList->XgetPresetSlotName (1), "Preset 2");
    EXPECT_EQ (project->presetList->XgetPresetSlotName (2), "Preset 3");
}

TEST_F (ControlDialogOpeners, CreateNewPresetNeedsAModuleInsideAProject)
{
    XDSPModuleComponent loose;
    // Neither a missing module nor a module without a project parent may open a dialog or register
    // the widget.
    for (XCompilableComponent* m : { (XCompilableComponent*) nullptr, (XCompilableComponent*) &loose })
    {
        control->offlineDSPModule = m;
        widget->XperformPopupAction (XGUIControlComponent::C_popupCreatePreset);
        EXPECT_FALSE (listening());
        EXPECT_EQ (designerdialogs::numModal(), 0);
    }
}

} // namespace controldialogopenerstest
