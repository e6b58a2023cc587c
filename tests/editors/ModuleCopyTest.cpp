#include <gtest/gtest.h>
#include "editors/XBaseEditor.h"
#include "editors/EditorTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "modules/dsp/XDSPModuleComponent.h"

namespace modulecopytest
{

namespace
{
    // Real DSP modules (embedded definitions) on an editor of a test container.
    struct EditorModules : ::testing::Test
    {
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            XBaseEditor::XclearCopyBuffer();
        }

        void TearDown() override
        {
            editor.reset();
            XBaseEditor::XclearCopyBuffer();
            XEditorSidePanels::XdeletePanels();
            container.reset();
            XMouseMoveEventFilter::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        // The gain module (definition 1) in the container.
        XDSPModuleComponent& addGain (int x, int y)
        {
            auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject (1, container.get(), nullptr));
            EXPECT_NE (module, nullptr);
            module->x = x;
            module->y = y;
            module->pasteMask = 1;
            container->XaddChild (module);
            return *module;
        }

        XScriptedUserPrompt prompt;
        std::unique_ptr<editortest::PasteContainer> container { std::make_unique<editortest::PasteContainer>() };
        std::unique_ptr<editortest::RecordingEditor> editor;
    };
}

TEST_F (EditorModules, ACopiedModuleLeavesItsThirdPartyAssignmentsBehind)
{
    auto& gain = addGain (40, 40);
    XUniqueName names;
    juce::uint32 count = 0;
    ASSERT_TRUE (gain.Xset3rdPartyConfig (0, "Main Level", names, count));
    ASSERT_NE (gain.XgetThirdPartyList(), nullptr);
    editor = std::make_unique<editortest::RecordingEditor> (container.get());
    editor->setBounds (0, 0, 800, 600);
    editor->XinstantiateContainerGUIComponent();
    auto* block = dynamic_cast<XGUISizableComponent*> (editor->XgetChildComponent (gain.componentID));
    ASSERT_NE (block, nullptr);
    editor->XguiComponentSingleSelectRequestHandler (block);

    editor->XcopySelectedDataModelComponents();
    ASSERT_EQ (XBaseEditor::C_globalCopyBuffer.size(), 1);
    auto* copy = dynamic_cast<XDSPModuleComponent*> (XBaseEditor::C_globalCopyBuffer[0]);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->XgetThirdPartyList(), nullptr);
    EXPECT_NE (gain.XgetThirdPartyList(), nullptr);

    editor->XpasteSelectedDataModelComponents();
    ASSERT_EQ (container->children.size(), 2);
    auto* pasted = dynamic_cast<XDSPModuleComponent*> (container->children[1]);
    ASSERT_NE (pasted, nullptr);
    EXPECT_EQ (pasted->XgetThirdPartyList(), nullptr);
    EXPECT_TRUE (prompt.shown.empty());

    // A double-click on the module asks the host for its module editor.
    editortest::RecordingHost host;
    editor->XaddEditorHostListener (&host);
    editor->XguiComponentDoubleClickRequestHandler (block);
    editor->XguiComponentDestroyChildEditorRequestHandler (block);
    const auto id = juce::String ((int) gain.componentID);
    juce::StringArray expected;
    expected.add ("open module " + id);
    expected.add ("close module " + id);
    EXPECT_EQ (host.calls, expected);
}

} // namespace modulecopytest
