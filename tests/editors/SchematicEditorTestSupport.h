#pragma once
#include <gtest/gtest.h>
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "editors/XBaseEditor.h"
#include "editors/XEditorSidePanels.h"
#include "containers/XUndoableContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XGUISizableComponent.h"
#include "gui/surface/XMouseMoveEventFilter.h"
#include "gui/widgets/XTreeItems.h"
#include "model/XObjectFactory.h"
#include "model/XSizableComponent.h"

// What the tests of the two schematic editors share: drags as the object library's leaves
// describe them, model objects that count themselves, and what a refused drop must leave.
namespace schematiceditortest
{
    // The drag description of a library leaf holding a definition, dropped at a point.
    struct LeafDrop
    {
        LeafDrop (XObjectDefinition* definition, XDragAndDropType kind)
        {
            leaf.userData = definition;
            leaf.dragType = kind;
            leaf.enabled = true;
        }
        juce::DragAndDropTarget::SourceDetails at (int x, int y) { return { leaf.getDragSourceDescription(), nullptr, { x, y } }; }
        XTreeLeafItem leaf;
    };

    // A drag description of a kind with untyped data, at a point.
    inline juce::DragAndDropTarget::SourceDetails dragOf (XDragAndDropType kind, void* data, int x = 0, int y = 0)
    {
        return { juce::var (new XDragAndDropData (kind, data)), nullptr, { x, y } };
    }

    // Counts the live objects of a model class the factory makes while it is installed.
    template <typename Model>
    struct Counted : Model
    {
        Counted() { ++live(); }
        ~Counted() override { --live(); }
        static int& live()
        {
            static int count = 0;
            return count;
        }
    };

    // What an editor and its container hold: children, GUI objects, selection, undo entries,
    // area. A refused drop or paste leaves all of it as it was.
    struct EditorState
    {
        static EditorState of (XBaseEditor& editor)
        {
            EditorState s;
            auto* container = editor.dataContainer;
            s.children = container->children.size();
            for (auto* child : editor.getChildren())
                s.guiObjects += dynamic_cast<XGUISizableComponent*> (child) != nullptr ? 1 : 0;
            s.selected = editor.selectedComponents.size();
            if (auto* undoable = dynamic_cast<XUndoableContainer*> (container))
                s.undoEntries = (int) undoable->XgetUndoEntries().size();
            s.width = container->containerWidth;
            s.height = container->containerHeight;
            return s;
        }
        bool operator== (const EditorState& o) const
        {
            return children == o.children && guiObjects == o.guiObjects && selected == o.selected
                   && undoEntries == o.undoEntries && width == o.width && height == o.height;
        }
        int children = 0, guiObjects = 0, selected = 0, undoEntries = 0, width = 0, height = 0;
    };

    inline std::ostream& operator<< (std::ostream& o, const EditorState& s)
    {
        return o << "children " << s.children << ", gui " << s.guiObjects << ", selected " << s.selected << ", undo "
                 << s.undoEntries << ", area " << s.width << "x" << s.height;
    }

    // The GUI object an editor shows for a model child.
    inline XGUISizableComponent* guiOf (XBaseEditor& editor, const XBaseObject& model)
    {
        return dynamic_cast<XGUISizableComponent*> (editor.XgetChildComponent (model.componentID));
    }

    inline juce::KeyPress command (int key) { return juce::KeyPress (key, juce::ModifierKeys::commandModifier, 0); }

    // A left-button mouse event on a component, pressed at down.
    inline juce::MouseEvent leftMouse (juce::Component& c, juce::Point<float> position, juce::Point<float> down)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c,
                                 &c, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, position != down);
    }
    inline juce::MouseEvent leftMouse (juce::Component& c, juce::Point<float> position) { return leftMouse (c, position, position); }

    // The one editor the factory makes for a container (with the expected panel kind), sized
    // to the container and built; null when there is none of that class.
    template <typename Editor, typename Container>
    std::unique_ptr<Editor> factoryEditor (Container& target, VelmarEditingPanelType expectedKind)
    {
        VelmarEditingPanelType panelKind = -1;
        juce::Array<XBaseObject*> made;
        EXPECT_TRUE (target.XcreateObjectEditor (nullptr, panelKind, made));
        EXPECT_EQ (panelKind, expectedKind);
        EXPECT_EQ (made.size(), 1);
        std::unique_ptr<Editor> editor (made.size() == 1 ? dynamic_cast<Editor*> (made.getFirst()) : nullptr);
        EXPECT_NE (editor, nullptr);
        if (editor != nullptr)
        {
            editor->setBounds (0, 0, target.containerWidth, target.containerHeight);
            editor->XinstantiateContainerGUIComponent();
        }
        return editor;
    }

    // The canvas constants, a scripted prompt and a clean copy buffer and side panels.
    struct SchematicEditorBase : ::testing::Test
    {
        void SetUp() override
        {
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
            XBaseEditor::XclearCopyBuffer();
            XBaseEditor::C_nextPasteOffset = 1;
        }
        void TearDown() override
        {
            XBaseEditor::XclearCopyBuffer();
            XEditorSidePanels::XdeletePanels();
            XMouseMoveEventFilter::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }
        // The messages of the boxes shown so far, and forgets them.
        juce::StringArray takeMessages()
        {
            juce::StringArray messages;
            for (auto& shown : prompt.shown)
                messages.add (shown.message);
            prompt.shown.clear();
            return messages;
        }
        XScriptedUserPrompt prompt;
    };
}
