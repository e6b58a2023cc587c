/*
 * Test doubles and a fixture for editor tests. SetUp registers the EditItem and PointBlock
 * creators under two factory class names and gives each test a fresh PasteContainer. It also
 * empties the shared copy buffer and resets the paste offset to 1, and TearDown empties the buffer
 * again and deletes the side panels. RecordingEditor and RecordingHost turn what an editor does
 * into lists a test can compare: side-panel refreshes, paste offers and host requests as short
 * strings. surfaceOf builds editors on containers the fixture owns, and further helpers select
 * objects, read positions and count undo groups.
 */
#pragma once
#include "gui/CanvasTestSupport.h"
#include "editors/XBaseEditor.h"
#include "editors/XEditorHostListener.h"
#include "editors/XEditorSidePanels.h"
#include "model/XIO.h"

namespace editortest
{
    using namespace canvastest;

    // A placed test object that may refuse deletion or copying.
    class EditItem : public modeltest::TestNamed
    {
    public:
        EditItem() : modeltest::TestNamed ("DRAWING") {}
        // The two flags let a test make one item refuse deletion or copying while its neighbours
        // still allow it.
        bool XallowDelete() override { return deletable; }
        bool XallowCopy() override { return copyable; }
        bool deletable = true;
        bool copyable = true;
    };

    // A test block whose points follow its counts when it is cloned (as a definition would
    // rebuild them): inputs first, then outputs.
    class PointBlock : public BlockModel
    {
    public:
        // Adds only the missing points, inputs before outputs, and keeps existing or extra ones;
        // with numInputs 3 and one input point, two input points are added. It always reports
        // success.
        bool XreConstructIOPointsFromDefinition() override
        {
            const int inputs = numInputs, outputs = numOutputs;
            if (inputPoints.size() < inputs)
                addPoints (inputs - inputPoints.size(), VELMAR_IO_INPUT);
            if (outputPoints.size() < outputs)
                addPoints (outputs - outputPoints.size(), VELMAR_IO_OUTPUT);
            return true;
        }
    };

    // Factory creators; the argument is ignored and each call makes a new object.
    inline XBaseObject* createEditItem (const void*) { return new EditItem(); }
    inline XBaseObject* createPointBlock (const void*) { return new PointBlock(); }

    // An undoable container that accepts pastes of the mask bits it is given and may refuse
    // every child.
    class PasteContainer : public modeltest::TestContainer
    {
    public:
        // A paste is accepted when its mask shares a bit with acceptMask; items from addItem carry
        // mask 1, so the default accepts them and setting acceptMask to 0 refuses every paste.
        bool XallowComponentPaste (juce::uint32 mask) override { return (mask & acceptMask) != 0; }
        bool XaddChild (XBaseObject* child) override
        {
            // When set, every child is refused before the base container sees it, so a paste can
            // still fail after its mask was accepted.
            if (refuseChildren)
                return false;
            return modeltest::TestContainer::XaddChild (child);
        }
        juce::uint32 acceptMask = 1;
        bool refuseChildren = false;
    };

    // What a host window is told, one short line each.
    struct RecordingHost : XEditorHostListener
    {
        static juce::String idOf (juce::uint16 id) { return juce::String ((int) id); }
        void XopenObjectEditorRequest (juce::uint16 id, int kind, XBaseContainer* c, bool flag) override
        {
            calls.add ("open " + idOf (id) + " " + juce::String (kind) + " " + juce::String ((int) flag));
            // Only the container and device open and close requests record a container, so the
            // indexes of containers and calls line up only when no other request came in between.
            containers.add (c);
        }
        void XcloseContainerEditorRequest (juce::uint16 id, XBaseContainer* c) override
        {
            calls.add ("close " + idOf (id));
            containers.add (c);
        }
        void XopenDeviceEditorRequest (juce::uint16 id, XBaseContainer* c) override
        {
            calls.add ("open device " + idOf (id));
            containers.add (c);
        }
        void XcloseDeviceEditorRequest (juce::uint16 id, XBaseContainer* c) override
        {
            calls.add ("close device " + idOf (id));
            containers.add (c);
        }
        void XopenModuleEditorRequest (juce::uint16 id, XDSPModuleComponent*) override { calls.add ("open module " + idOf (id)); }
        void XcloseModuleEditorRequest (juce::uint16 id, XDSPModuleComponent*) override { calls.add ("close module " + idOf (id)); }
        void XopenLogicModuleEditorRequest (juce::uint16 id, XCTLModuleComponent*) override { calls.add ("open logic " + idOf (id)); }
        void XcomponentDeletedHandler (juce::uint16 id) override { calls.add ("deleted " + idOf (id)); }
        void XeditorSizeChangedHandler (int w, int h) override { calls.add ("size " + juce::String (w) + " " + juce::String (h)); }
        void XeditorDragMoveHandler (int x, int y) override { calls.add ("drag " + juce::String (x) + " " + juce::String (y)); }
        juce::StringArray calls;
        juce::Array<XBaseContainer*> containers;
    };

    // The base editor, counting its side-panel refreshes and with a gate that can refuse.
    class RecordingEditor : public XBaseEditor
    {
    public:
        using XBaseEditor::XBaseEditor;
        void xupdatePropertyEditor (bool editing) override
        {
            // Records the editing flag of each refresh, then runs the base refresh so the side
            // panels still update.
            refreshes.add (editing);
            XBaseEditor::xupdatePropertyEditor (editing);
        }
        bool XdropOrPasteComponentToContainer (XSizableComponent* component) override
        {
            ++offered;
            // Every offer is counted, refused ones too; with refuseGate set the base method is
            // never called, so nothing reaches the container.
            return ! refuseGate && XBaseEditor::XdropOrPasteComponentToContainer (component);
        }
        juce::Array<bool> refreshes;
        bool refuseGate = false;
        int offered = 0;
    };

    // Editors of undoable test containers, with the test kinds, a scripted prompt and an
    // empty copy buffer.
    struct EditorFixture : CanvasFixture
    {
        void SetUp() override
        {
            CanvasFixture::SetUp();
            XObjectFactory::XregisterCreator ("XDrawingLabelComponent", &createEditItem);
            XObjectFactory::XregisterCreator ("XDSPCompilableComponent", &createPointBlock);
            container = std::make_unique<PasteContainer>();
            // The copy buffer is static and shared by all editors, so it is emptied here and again
            // in TearDown to keep one test's copies out of the next.
            XBaseEditor::XclearCopyBuffer();
            // Pastes are offset from this shared static value, so starting it at 1 in every test
            // keeps pasted positions the same whichever test runs first.
            XBaseEditor::C_nextPasteOffset = 1;
        }

        void TearDown() override
        {
            // Editors hold pointers to their containers, so they are destroyed before the panels,
            // the extra containers and the base fixture's container.
            surfaces.clear();
            XBaseEditor::XclearCopyBuffer();
            XEditorSidePanels::XdeletePanels();
            others.clear();
            CanvasFixture::TearDown();
        }

        PasteContainer& paste() { return static_cast<PasteContainer&> (*container); }

        // An item model in a container at a place and size, pasteable into mask-1 containers.
        EditItem& addItem (XBaseContainer& target, int x, int y, int w = 40, int h = 30)
        {
            auto* model = dynamic_cast<EditItem*> (XBaseObject::XcreateObject (C_itemID, target.XgetContainerObject(), nullptr));
            model->x = x;
            model->y = y;
            model->width = w;
            model->height = h;
            // Mask 1 meets PasteContainer's default acceptMask, so copies of the item can be
            // pasted into any fixture container.
            model->pasteMask = 1;
            target.XaddChild (model);
            return *model;
        }
        EditItem& addItem (int x, int y, int w = 40, int h = 30) { return addItem (*container, x, y, w, h); }

        // A recording editor of a container, sized and built.
        RecordingEditor& surfaceOf (XBaseContainer& target)
        {
            surfaces.push_back (std::make_unique<RecordingEditor> (&target));
            auto& made = *surfaces.back();
            // The editor is sized to the container before its GUI children are built; the refresh
            // record is then cleared so a test counts only the refreshes its own steps cause.
            made.setBounds (0, 0, target.containerWidth, target.containerHeight);
            made.XinstantiateContainerGUIComponent();
            made.refreshes.clear();
            return made;
        }
        RecordingEditor& surface() { return surfaceOf (*container); }

        // A second container of the same kind.
        PasteContainer& otherContainer()
        {
            others.push_back (std::make_unique<PasteContainer>());
            return *others.back();
        }

        XGUISizableComponent* guiOf (XBaseEditor& on, const XBaseObject& model) const
        {
            // Finds the editor's GUI child by the model's componentID; the result is null when
            // that child is not an XGUISizableComponent.
            return dynamic_cast<XGUISizableComponent*> (on.XgetChildComponent (model.componentID));
        }

        void select (XBaseEditor& on, const XBaseObject& model)
        {
            // Goes through the multiple-select handler, so each call adds to the selection instead
            // of replacing it; GestureTest selects two items this way and drags both.
            on.XguiComponentMultipleSelectRequestHandler (guiOf (on, model));
        }

        // The positions of a container's items, in child order, as "x,y" texts.
        static juce::StringArray positions (XBaseContainer& of)
        {
            // Children that are not XSizableComponent are skipped, so the result can be shorter
            // than the child list.
            juce::StringArray result;
            for (auto* child : of.children)
                if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                    result.add (juce::String (sizable->x) + "," + juce::String (sizable->y));
            return result;
        }

        static int groupStarts (const XUndoableContainer& of)
        {
            int n = 0;
            // One group start is recorded per undoable gesture, so this counts gestures; null
            // entries are skipped.
            for (auto& entry : of.XgetUndoEntries())
                if (entry != nullptr && entry->action == VELMAR_UNDO_GROUP_START)
                    ++n;
            return n;
        }

        // Builds a command-modified key press, so command('z') is the undo shortcut sent to an
        // editor.
        static juce::KeyPress command (int key) { return juce::KeyPress (key, juce::ModifierKeys::commandModifier, 0); }

        std::vector<std::unique_ptr<PasteContainer>> others;
        std::vector<std::unique_ptr<RecordingEditor>> surfaces;
    };
}
