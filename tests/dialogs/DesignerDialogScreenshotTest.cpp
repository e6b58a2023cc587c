/*
 * Shows four designer dialogs with filled-in models and saves a picture of each as a test
 * artefact. The picture helper displays a dialog, lets pending messages run so it is laid out and
 * painted, and takes a snapshot. It then checks the background at one pixel and that the OK button
 * is drawn over it. NamedControl supplies the value text the control dialogs draw, and TearDown
 * closes any window left and deletes the four singletons.
 */
#include "dialogs/DesignerDialogTestSupport.h"
#include "controls/XControlOwnModuleBinding.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsole3rdPartyControlConfigScreen.h"
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "dialogs/XConsoleNativeControlStringScreen.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectPresetContainer.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XParameterDefinition.h"
#include "gui/look/XGUIConstant.h"
#include "ids/XDSPVelmarParameterID.h"
#include "support/XTestPictures.h"

namespace designerdialogscreenshottest
{

using namespace designerdialogs;

namespace
{
    struct DesignerDialogPictures : ::testing::Test
    {
        void SetUp() override { XGUIConstant::XinitializeConstant(); }

        void TearDown() override
        {
            // Windows go first, then the singletons they show.
            closeAll();
            XConsoleDocumentDataDialog::XdeleteInstance();
            XConsoleNewPresetDialog::XdeleteInstance();
            XConsole3rdPartyControlConfigDialog::XdeleteInstance();
            XConsoleNativeControlStringDialog::XdeleteInstance();
        }

        // Shows the dialog in its window, keeps a picture of the window's content and checks
        // that the frame's background shows where no widget is.
        static void picture (XConsoleDesignerDialog& dialog, int titleRow, const juce::String& file, bool framed)
        {
            // Escape closes it, and ID 0 means no opener listens.
            dialog.XdisplayDialog (XLabelText::get (titleRow), true, 0);
            auto* window = windowOf (dialog);
            ASSERT_NE (window, nullptr);
            // Layout and painting are posted as messages; running them first makes the snapshot
            // hold the drawn dialog.
            flushMessages();
            auto image = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (testpictures::writeArtefact (image, "designerdialogs", file));
            // Framed dialogs show the screen background near the bottom left; the unframed preset
            // dialog shows grey at its left edge.
            if (framed)
                EXPECT_EQ (image.getPixelAt (5, image.getHeight() - 5), XGUIConstant::C_dialogScreenBackgroundColour) << file;
            else
                EXPECT_EQ (image.getPixelAt (0, 5), juce::Colour (juce::Colours::grey)) << file;
            // Buttons are drawn where the layout puts them: not the plain background.
            const auto ok = dialog.okButton.getBounds().getCentre();
            // 25 px left of the OK centre still lies inside the 70-wide button, so that pixel must
            // differ from the background.
            EXPECT_NE (image.getPixelAt (ok.x - 25, ok.y), image.getPixelAt (5, image.getHeight() - 5)) << file;
            closeAll();
        }
    };

    struct NamedControl : XControlBaseComponent
    {
        // One decimal of a tenth of the raw value: -120 gives -12.0 dB.
        juce::String XgetDSPDisplayStirngFromDisplayRawValue (juce::int32 raw) override { return juce::String (raw / 10.0, 1) + " dB"; }
    };
}

TEST_F (DesignerDialogPictures, EachDialogAsShown)
{
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    project->companyName = "Acme Sound";
    project->companyAddress = "1 Harbour Road\nPort Town";
    project->author = "R. Diaz";
    project->description = "Main hall system";
    project->note = "Rack A holds the processors.\nRack B the amplifiers.";
    project->title = "Hall A";
    project->number = "D-17";
    project->date = "2026-12-14";
    auto* document = XConsoleDocumentDataDialog::XgetInstance();
    document->XsetupDialog (project.get(), project.get());
    picture (*document, 105, "document_data.png", true);

    XProjectPresetContainer presets;
    for (int id : { 0, 1, 2 })
    {
        juce::String name ("Scene " + juce::String (id + 1));
        // Slots 0 to 2 are named Scene 1 to Scene 3.
        presets.XaddProjectPresetData ((juce::uint16) id, name, false);
    }
    auto* preset = XConsoleNewPresetDialog::XgetInstance();
    preset->XsetupDialog (&presets, 70, XLabelText::get (309));
    picture (*preset, 307, "new_preset.png", false);

    XDSPParameterDefinition definition;
    definition.dataMax = 100;
    // A raw range of -800 to 100, which NamedControl shows as -80.0 to 10.0 dB.
    definition.dataMin = -800;
    definition.thirdType = 3;
    definition.thirdInc = true;
    NamedControl control;
    control.XsetBinding (std::make_unique<XControlOwnModuleBinding> (&definition));
    control.parameterIds.add (new XDSPVelmarParameterID());
    auto* name = XConsole3rdPartyControlConfigDialog::XgetInstance();
    name->XsetupDialog (&control);
    XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen->nameField.setText ("MainGain", false);
    picture (*name, 477, "control_name.png", true);

    auto* native = XConsoleNativeControlStringDialog::XgetInstance();
    auto& screen = *XConsoleNativeControlStringDialog::C_nativeScreen;
    // The native screen shows the same control the name dialog used.
    screen.XshowControl (&control);
    // Both fields are filled with hex byte text so the picture shows them in use.
    screen.writeField.setText ("02 10 53 45 54 20 4D 61 69 6E 47 61 69 6E 20 2D 31 32 30 03");
    screen.readField.setText ("02 08 47 45 54 20 4D 61 69 6E 47 61 69 6E 03");
    picture (*native, 660, "native_control_string.png", true);
}

} // namespace designerdialogscreenshottest
