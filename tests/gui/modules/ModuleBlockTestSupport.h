#pragma once
#include "gui/modules/DSPGUITestSupport.h"
#include "gui/modules/XGUIDSPIOModuleComponent.h"
#include "gui/modules/XGUIDSPPhysicalIOCardComponent.h"
#include "gui/CanvasTestSupport.h"
#include "gui/BlockTestSupport.h"
#include "gui/surface/XSelectableDisplay.h"
#include "containers/XProjectContainer.h"
#include "support/ScriptedUserPrompt.h"

namespace dspguitest
{
    using canvastest::FakeNewPresetDialog;

    // A component above the modules that records the 3rd-party removal requests passed up.
    struct RequestRecorder : modeltest::Element<XSizableComponent>
    {
        RequestRecorder() : modeltest::Element<XSizableComponent> ("RECORDER") {}
        bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, juce::uint16 device, juce::uint16 module) override
        {
            requests.add (juce::String (key) + " " + juce::String (device) + " " + juce::String (module));
            return true;
        }
        void XpropagateParentModifiedState (bool parentModified) override
        {
            if (parentModified)
                ++modifiedCount;
        }
        juce::StringArray requests;
        int modifiedCount = 0;
    };

    // Module blocks on a display of their own, in a project with a preset list.
    class ModuleBlockTest : public DSPGUITest
    {
    protected:
        void SetUp() override
        {
            DSPGUITest::SetUp();
            XCompilableComponent::C_globalModuleParamCopyBuffer.XclearBuffer();
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            ASSERT_NE (project, nullptr);
            display = std::make_unique<XSelectableDisplay> (nullptr);
            display->XaddSelectableDisplayListener (&owner);
        }

        void TearDown() override
        {
            blocks.clear();
            display.reset();
            DSPGUITest::TearDown();
            XCompilableComponent::C_globalModuleParamCopyBuffer.XclearBuffer();
        }

        // What a model's destruction does to its block (it leaves the model's lists and is told),
        // with the model itself kept for the fixture's teardown.
        static void loseModel (XGUIComponent& block)
        {
            auto* model = block.model;
            if (model == nullptr)
                return;
            model->XremoveComponentDestroyedListener (&block);
            model->removeChangeListener (&block);
            block.XcomponentDestroyedHandler (model);
        }

        // Names project preset ID n.
        void namePreset (int n, const juce::String& name)
        {
            juce::String text (name);
            ASSERT_TRUE (project->presetList->XaddProjectPresetData ((juce::uint16) n, text, false));
        }

        // The module is placed in the project (the schematic's parent is the project).
        void intoProject() { schematic.parent = project.get(); }

        // A block made by the factory for a model, on the display, selected alone unless asked.
        template <typename Block = XGUIDSPModuleComponent>
        Block* blockOf (XComponent* module, bool select = true)
        {
            auto* object = XBaseObject::XcreateObject (module->guiObjectID, display.get(), static_cast<XBaseObject*> (module));
            auto* block = dynamic_cast<Block*> (object);
            EXPECT_NE (block, nullptr) << module->guiObjectID;
            if (block == nullptr)
            {
                delete object;
                return nullptr;
            }
            blocks.add (block);
            block->XaddGUIComponentEditListener (&recorder);
            block->XobtainDataFromModel();
            if (select)
                display->selectedComponents.add (block);
            return block;
        }

        // The block's popup as lines: "id text [off] [ticked]", "--", ">text" before a submenu's
        // lines (indented) .
        static juce::StringArray menuOf (XGUIComponent& block)
        {
            juce::PopupMenu menu;
            EXPECT_TRUE (block.XpreparePopup (&menu));
            juce::StringArray lines;
            flatten (menu, lines, {});
            return lines;
        }

        static void flatten (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent)
        {
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                if (item.isSeparator)
                {
                    lines.add (indent + "--");
                    continue;
                }
                if (item.subMenu != nullptr)
                {
                    lines.add (indent + ">" + item.text);
                    flatten (*item.subMenu, lines, indent + "  ");
                    continue;
                }
                lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " [off]")
                           + (item.isTicked ? " [ticked]" : ""));
            }
        }

        static int countOf (const juce::StringArray& lines, const juce::String& fragment)
        {
            int n = 0;
            for (const auto& line : lines)
                if (line.contains (fragment))
                    ++n;
            return n;
        }

        // The texts of the boxes shown, "title: message".
        juce::StringArray boxes() const
        {
            juce::StringArray texts;
            for (const auto& s : prompt.shown)
                texts.add (s.title + ": " + s.message);
            return texts;
        }

        XScriptedUserPrompt prompt;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XSelectableDisplay> display;
        canvastest::RecordingListener recorder;
        canvastest::DisplayOwner owner;
        juce::OwnedArray<XGUIComponent> blocks;
    };
}

#define EXPECT_LINES(a, b) EXPECT_EQ (juce::StringArray (a).joinIntoString ("\n").toStdString(), juce::StringArray (b).joinIntoString ("\n").toStdString())
