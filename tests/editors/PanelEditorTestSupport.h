#pragma once
#include "editors/EditorTableFixture.h"
#include "editors/EditorTestSupport.h"
#include "editors/LibraryTestSupport.h"
#include "editors/XControlPanelEditor.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XControlPanelFamilies.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/controls/XGUIControlComponent.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPVelmarParameterID.h"

// A control-panel page of 800 x 600 owned by a device whose definition may or may not take
// newer-family controls, panel control definitions in the control library, and an editor of
// the page with its objects built.
namespace paneleditortest
{
    using canvastest::mouse;
    using canvastest::left;

    constexpr VelmarObjectID C_pageID = 130020;
    constexpr VelmarObjectID C_dialID = 112000;        // dial, in every panel family
    constexpr VelmarObjectID C_browserID = 112001;     // a dial kind flagged ORVANE_ONLY here
    constexpr VelmarObjectID C_buttonID = 112005;
    constexpr VelmarObjectID C_thirdPartyID = 115001;  // 3rd-party dial
    constexpr VelmarObjectID C_genericID = 116001;     // generic dial

    // The page's owner: a component with a device definition.
    struct PanelDevice : modeltest::TestNamed
    {
        PanelDevice() : modeltest::TestNamed ("DEVICE") {}
    };

    // A page family whose pages may refuse every child.
    struct RefusingPage : XOrvaneControlPanelContainer
    {
        bool XaddChild (XBaseObject* child) override { return ! refuse && XOrvaneControlPanelContainer::XaddChild (child); }
        bool refuse = true;
    };

    class PanelFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            XresetFoundationState();
            XOem::C_CurrentOEM = 0;
            XTextTables::XsetCurrentLanguage (0);
            XGUIConstant::XinitializeConstant();
            for (int library : librarytest::C_libraries)
                librarytest::LibraryFixture::manager().XgetLibrary (library)->XcleanupLibraries();
            addDefinition (VELMAR_DEF_LIB_CONTROL, C_dialID, "Dial");
            addDefinition (VELMAR_DEF_LIB_CONTROL, C_browserID, "Web Browser")->orvaneOnly = true;
            addDefinition (VELMAR_DEF_LIB_CONTROL, C_buttonID, "Button");
            addDefinition (VELMAR_DEF_LIB_CONTROL, XControlPanelEditor::C_presetButtonID, "Preset Button");
            addDefinition (VELMAR_DEF_LIB_3RD_PARTY_CONTROL, C_thirdPartyID, "3rd Party Dial");
            addDefinition (VELMAR_DEF_LIB_GENERIC_CONTROL, C_genericID, "Generic Dial");
            device.definition = &olderDevice;
            makePage (C_pageID);
            XBaseEditor::XclearCopyBuffer();
            XBaseEditor::C_nextPasteOffset = 1;
        }

        void TearDown() override
        {
            XGUIDragableComponent::C_draggingComponents.clear();
            editor.reset();
            page.reset();
            XBaseEditor::XclearCopyBuffer();
            XEditorSidePanels::XdeletePanels();
            XMouseMoveEventFilter::XdeleteInstance();
            for (int library : librarytest::C_libraries)
                librarytest::LibraryFixture::manager().XgetLibrary (library)->XcleanupLibraries();
            XGUIConstant::XreleaseConstant();
        }

        XControlDefinition* addDefinition (int library, VelmarObjectID id, const juce::String& description)
        {
            librarytest::Def d;
            d.library = library;
            d.id = (juce::uint32) id;
            d.desc = description;
            auto* definition = dynamic_cast<XControlDefinition*> (librarytest::makeDefinition (d));
            EXPECT_TRUE (librarytest::LibraryFixture::manager().XgetLibrary (library)->xaddDefinition (definition)) << id;
            return definition;
        }

        XControlDefinition* definitionOf (VelmarObjectID id)
        {
            return dynamic_cast<XControlDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) id));
        }

        // A page of a family (or a given page) under the device, 800 x 600.
        void makePage (VelmarObjectID id)
        {
            editor.reset();
            page.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (id, &device, nullptr)));
            ASSERT_NE (page, nullptr);
            page->XsetContainerSize (800, 600);
        }
        void usePage (XControlPanelContainer* own)
        {
            editor.reset();
            page.reset (own);
            page->XgetContainerObject()->objectID = C_pageID;
            page->XgetContainerObject()->parent = &device;
            page->XobjectInitialize();
            page->XsetContainerSize (800, 600);
        }

        // Whether the page's device takes newer-family controls.
        void allowOrvane (bool allowed)
        {
            orvaneDevice.orvaneControl = allowed;
            device.definition = &orvaneDevice;
        }

        XControlPanelEditor& makeEditor()
        {
            editor = std::make_unique<XControlPanelEditor> (page.get());
            editor->setBounds (0, 0, page->containerWidth, page->containerHeight);
            editor->XinstantiateContainerGUIComponent();
            return *editor;
        }

        // A control of a kind made by the factory on the page (its definition from the library).
        template <typename Kind = XControlBaseComponent>
        Kind& addControl (VelmarObjectID id, int x, int y, int w = 80, int h = 60)
        {
            auto* object = XBaseObject::XcreateObject (id, page->XgetContainerObject(), nullptr);
            auto* control = dynamic_cast<Kind*> (object);
            EXPECT_NE (control, nullptr) << id;
            control->x = x;
            control->y = y;
            control->width = w;
            control->height = h;
            EXPECT_TRUE (page->XaddChild (control));
            return *control;
        }

        // An own-module address of device 7, module 3.
        static XDSPVelmarParameterID* address (int parameter, int channel, int aux, VelmarDSPType type = VELMAR_DSP_TYPE_KALIMBRE)
        {
            auto* a = new XDSPVelmarParameterID();
            a->XsetDeviceProjectPermID (7);
            a->XsetModulePermID (3);
            a->XsetModuleDefinitionName (juce::String ("MIXER"));
            a->XsetDSPChannelID ((juce::uint8) channel);
            a->XsetDSPAuxID ((juce::uint8) aux);
            a->XsetDSPParamID ((juce::uint8) parameter);
            a->dspType = type;
            return a;
        }

        XGUIComponent* guiOf (const XBaseObject& model) const
        {
            return dynamic_cast<XGUIComponent*> (editor->XgetChildComponent (model.componentID));
        }

        static juce::DragAndDropTarget::SourceDetails dragOf (XDragAndDropType type, void* data, int x = 0, int y = 0)
        {
            return { juce::var (new XDragAndDropData (type, data)), nullptr, { x, y } };
        }

        // What the page and the editor hold, to compare before and after a refusal.
        struct State
        {
            int children, guiObjects, selected, undoEntries;
            bool operator== (const State& o) const
            {
                return children == o.children && guiObjects == o.guiObjects && selected == o.selected && undoEntries == o.undoEntries;
            }
        };
        State state() const
        {
            return { page->children.size(), editor->children.size(), editor->selectedComponents.size(),
                     (int) page->XgetUndoEntries().size() };
        }

        XScriptedUserPrompt prompt;
        PanelDevice device;
        XKalimbreDeviceDefinition olderDevice;
        XOrvaneDeviceDefinition orvaneDevice;
        std::unique_ptr<XControlPanelContainer> page;
        std::unique_ptr<XControlPanelEditor> editor;
    };
}
