/*
 * Shared fixture and helpers for the canvas GUI tests. registerTestKinds ties the model and GUI
 * class names to the creators here, so the object IDs below yield BlockModel, GUIBlock, GUIItem or
 * a non-GUI object. CanvasFixture resets foundation state, the look constants and the static drag
 * flags in SetUp. Tests then add block models to its container with addBlock, join them with link,
 * and call makeEditor to build the GUI objects, which blockOf finds by component ID. TearDown
 * destroys the editor before the container it shows, and the recording listeners and mouse helpers
 * let tests drive GUI objects and read back their requests.
 */
#pragma once
#include <gtest/gtest.h>
#include "model/ModelTestSupport.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"
#include "editors/XBaseEditor.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/surface/XGUILink.h"
#include "model/XLink.h"
#include "model/XModuleConnectivityComponent.h"
#include "model/XObjectFactory.h"

namespace canvastest
{
    using modeltest::LogCapture;
    using modeltest::Lines;
    using modeltest::toLines;

    // Object IDs of the test kinds and the classes the factory builds for them.
    constexpr VelmarObjectID C_blockID = 1;        // model XDSPCompilableComponent -> GUI 500000
    constexpr VelmarObjectID C_itemID = 70010;     // model XDrawingLabelComponent -> GUI 501304
    constexpr VelmarObjectID C_oddID = 70015;      // model XDrawingImageComponent -> GUI 501305 (no GUI object)
    constexpr VelmarObjectID C_pointID = 80000;    // XIO -> XGUIIO
    constexpr VelmarObjectID C_pageID = 130020;    // a control-panel page

    // A block model whose points are made by the test; it answers the loop check by walking its
    // links downstream, as the compilable modules do.
    class BlockModel : public modeltest::Element<XModuleConnectivityComponent>
    {
    public:
        BlockModel() : modeltest::Element<XModuleConnectivityComponent> ("COMPONENT") {}

        // Appends points of a direction (0 input, 1 output, 2 in/out among the inputs).
        void addPoints (int count, VelmarIOBehavior behaviour, VelmarIOType type = 0)
        {
            // Every behaviour but output, in/out included, goes into the input list.
            auto& list = behaviour == VELMAR_IO_OUTPUT ? outputPoints : inputPoints;
            for (int i = 0; i < count; ++i)
            {
                auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (C_pointID, this, nullptr));
                point->ioBehavior = behaviour;
                point->pointType = type;
                // Numbers and labels come from the list's current size, so later calls continue
                // the count: two inputs and then one in/out are numbered 0, 1, 2 and labelled "in
                // 0" to "in 2".
                point->pointNumber = list.size();
                point->label = (behaviour == VELMAR_IO_OUTPUT ? "out " : "in ") + juce::String (list.size());
                list.add (point);
            }
            // Both counts are reset from the lists after each call, so numInputs includes in/out
            // points.
            numInputs = inputPoints.size();
            numOutputs = outputPoints.size();
        }

        // Returns false when target is this block or lies downstream of it. A stamp already seen
        // means this block was walked in the same check, so it answers true and a cycle ends.
        // Otherwise every output link's destination is asked in turn, any false is passed straight
        // up, and flag is only handed on.
        bool XcheckLinkLoop (XComponent* target, bool flag, juce::uint32 stamp) override
        {
            if (visit == stamp)
                return true;
            visit = stamp;
            if (this == target)
                return false;
            // The loops run over copies of the point and link arrays rather than over the lists
            // themselves.
            for (auto* point : juce::Array<XIO*> (outputPoints))
                for (auto* link : juce::Array<XLink*> (point->outputLinks))
                    if (link->destComponent != nullptr && ! link->destComponent->XcheckLinkLoop (target, flag, stamp))
                        return false;
            return true;
        }

        // The stamp of the last check that reached this block; it starts at 0, so a check stamped
        // 0 finds every block already visited.
        juce::uint32 visit = 0;
    };

    // The GUI block of the test blocks, filled like a module block.
    class GUIBlock : public XGUIConnectivityComponent
    {
    public:
        explicit GUIBlock (XComponent* block) : XGUIConnectivityComponent (block) {}
        // The base initialisation runs first and then the fill is replaced with the module base
        // colour, which the screenshot test expects on block bodies.
        void XobjectInitialize() override
        {
            XGUIConnectivityComponent::XobjectInitialize();
            fillColour = XGUIConstant::C_dspModuleDefaultBaseColour;
        }
    };

    // A plain dragable GUI object for sizable models, recording its control gestures.
    class GUIItem : public XGUIDragableComponent
    {
    public:
        explicit GUIItem (XComponent* item) : XGUIDragableComponent (item) {}
        // Each gesture appends a fixed phrase, so tests can compare the whole sequence of calls.
        void xcontrolMouseDown (const juce::MouseEvent&) override { calls.add ("control down"); }
        void xcontrolMouseUp (const juce::MouseEvent&) override { calls.add ("control up"); }
        void xcontrolMouseDoubleClick (const juce::MouseEvent&) override { calls.add ("control double"); }
        void xcontrolMosueDrag (const juce::MouseEvent&) override { calls.add ("control drag"); }
        void xeditMouseDoubleClick (const juce::MouseEvent&) override { calls.add ("edit double"); }
        juce::StringArray calls;
    };

    inline XBaseObject* createBlockModel (const void*) { return new BlockModel(); }
    inline XBaseObject* createItemModel (const void*) { return new modeltest::TestNamed ("DRAWING"); }
    inline XBaseObject* createBlock (const void* extra)
    {
        // The extra argument is the model the GUI object is made for; it is cast back to
        // XBaseObject and then down to XComponent, which gives null for a model that is not a
        // component.
        return new GUIBlock (dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra))));
    }
    inline XBaseObject* createItem (const void* extra)
    {
        return new GUIItem (dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra))));
    }
    // Not a GUI object: what the display must throw away.
    inline XBaseObject* createNotGUI (const void*) { return new modeltest::TestNamed ("DRAWING"); }

    inline void registerTestKinds()
    {
        // Each key is the class name the factory is asked to build; CardFixture registers these
        // again after its base SetUp.
        XObjectFactory::XregisterCreator ("XDSPCompilableComponent", &createBlockModel);
        XObjectFactory::XregisterCreator ("XGUIDSPModuleComponent", &createBlock);
        XObjectFactory::XregisterCreator ("XDrawingLabelComponent", &createItemModel);
        XObjectFactory::XregisterCreator ("XGUIDrawingLabelComponent", &createItem);
        XObjectFactory::XregisterCreator ("XDrawingImageComponent", &createItemModel);
        XObjectFactory::XregisterCreator ("XGUIDrawingImageComponent", &createNotGUI);
    }

    // A mouse event on a component: position and press position in its coordinates.
    inline juce::MouseEvent mouse (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                                   juce::Point<float> down = { -1.0f, -1.0f }, int clicks = 1)
    {
        // A press position with negative x stands for none given, so the event is pressed where it
        // is; the last argument marks it dragged only when the two positions differ.
        if (down.x < 0.0f)
            down = position;
        // Pressure, orientation, rotation and both tilts are zero, and the component is both event
        // source and originator, so positions are in its coordinates; press time equals event
        // time.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), down,
                                 juce::Time::getCurrentTime(), clicks, position != down);
    }

    inline juce::ModifierKeys left (bool ctrl = false)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | (ctrl ? juce::ModifierKeys::ctrlModifier : 0));
    }
    inline juce::ModifierKeys right()
    {
        return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    }

    // Records what a display tells its owner.
    struct DisplayOwner : XSelectableDisplayListener, XControlPanelPageChangeListener
    {
        // Only a selection request keeps the display as well, in last.
        void XdisplaySelectedRequest (XBaseContainer* display) override { calls.add ("selected"); last = display; }
        void XdisplayPresetModifiedRequest (juce::uint16 preset) override { calls.add ("preset " + juce::String (preset)); }
        void XdisplaySwipeRequest (VelmarSwipeType swipe) override { calls.add ("swipe " + juce::String (swipe)); }
        // The step is written with two decimals, so 0.5 is recorded as "zoom 0.50".
        void XdisplayZoomChangeRequest (float step) override { calls.add ("zoom " + juce::String (step, 2)); }
        void XpageChangeRequestHandler (const juce::String& page) override { calls.add ("page " + page); }
        juce::StringArray calls;
        XBaseContainer* last = nullptr;
    };

    // The first and the last point of a link's drawn path (display coordinates): start x, y,
    // end x, y, rounded; empty without a path.
    inline juce::Array<int> drawnEnds (const XGUILink& l)
    {
        juce::Point<float> first, last;
        bool started = false;
        juce::Path::Iterator it (l.getPath());
        while (it.next())
        {
            juce::Point<float> p;
            // Each element's end point is taken: the one point of a move or line, the second of a
            // quadratic and the third of a cubic; closing elements carry none and are skipped.
            switch (it.elementType)
            {
                case juce::Path::Iterator::startNewSubPath:
                case juce::Path::Iterator::lineTo: p = { it.x1, it.y1 }; break;
                case juce::Path::Iterator::quadraticTo: p = { it.x2, it.y2 }; break;
                case juce::Path::Iterator::cubicTo: p = { it.x3, it.y3 }; break;
                default: continue;
            }
            // first is taken from the first element with a point only, and last is overwritten by
            // every such element.
            if (! started)
                first = p;
            started = true;
            last = p;
        }
        if (! started)
            return {};
        return { juce::roundToInt (first.x), juce::roundToInt (first.y), juce::roundToInt (last.x), juce::roundToInt (last.y) };
    }

    // Records every request a GUI object makes of its display, one short line each.
    struct RecordingListener : XGUIComponentListener
    {
        // Every handler goes through add, so a test's onCall runs right after each request is
        // recorded.
        void add (const juce::String& line) { calls.add (line); if (onCall) onCall(); }
        void XguiAutoSelectNewlyCreatedComponentRequestHandler (bool b) override { add ("autoselect " + juce::String ((int) b)); }
        void XguiContainerMultiObjectUndo (bool b) override { add ("undo " + juce::String ((int) b)); }
        void XguiStartSelectRequestHandler() override { add ("start"); }
        void XguiEndSelectRequestHandler() override { add ("end"); }
        void XguiComponentDeSelectRequestHandler (XBaseObject*) override { add ("deselect"); }
        void XguiComponentSingleSelectRequestHandler (XBaseObject*) override { add ("single"); }
        void XguiComponentMultipleSelectRequestHandler (XBaseObject*) override { add ("multiple"); }
        void XguiComponentToggleSelectRequestHandler (XBaseObject*) override { add ("toggle"); }
        void XguiIODeSelectRequestHandler (XBaseObject*) override { add ("io deselect"); }
        void XguiIOSingleSelectRequestHandler (XBaseObject*) override { add ("io single"); }
        void XguiIOMultipleSelectRequestHandler (XBaseObject*) override { add ("io multiple"); }
        void XguiIOToggleSelectRequestHandler (XBaseObject*) override { add ("io toggle"); }
        void XguiLinkDeSelectRequestHandler (XBaseObject*) override { add ("link deselect"); }
        void XguiLinkSingleSelectRequestHandler (XBaseObject*) override { add ("link single"); }
        void XguiLinkMultipleSelectRequestHandler (XBaseObject*) override { add ("link multiple"); }
        void XguiLinkToggleSelectRequestHandler (XBaseObject*) override { add ("link toggle"); }
        void XguiLinkStartEndSelectRequestHandler (XBaseObject*) override { add ("end select"); }
        void XguiLinkStartEndDeSelectRequestHandler (XBaseObject*) override { add ("end deselect"); }
        void XguiComponentDoubleClickRequestHandler (XBaseObject*) override { add ("double"); }
        void XguiComponentSpecialActionRequestHandler (XBaseObject*, VelmarGUIAction) override { add ("special"); }
        void XguiComponentDestroyChildEditorRequestHandler (XBaseObject*) override { add ("destroy editor"); }
        void XguiComponentClearSelectionHandler (XBaseObject*) override { add ("clear"); }
        void XguiComponentClearIOSelectionHandler (XBaseObject*) override { add ("clear io"); }
        void XguiComponentClearLinkSelectionHandler (XBaseObject*) override { add ("clear link"); }
        void XguiComponentDanteConnectionRequestHandler (XBaseObject*, int, int) override { add ("dante"); }
        void XguiComponentDanteLocateIOObjectRequestHandler (XBaseObject*, int, int, XBaseObject*&) override { add ("locate"); }
        void XguiComponentParentContainerRepaintRequestHandler() override { add ("repaint"); }
        // Hands the caller whatever the test put in selection, appended to the list it passes
        // without clearing that list.
        void XguiComponentParentSelectedComponentRequestHandler (juce::Array<XBaseObject*>& list) override
        {
            add ("selected list");
            list.addArray (selection);
        }
        void XguiComponentGainFocusRequestHandler() override { add ("focus"); }
        void XguiComponentStartMoveResizeRequestHandler() override { add ("move start"); }
        void XguiComponentEndMoveResizeRequestHandler() override { add ("move end"); }
        void XguiComponentDragRequestHandler (int a, int b, int c, int d) override
        {
            // The four drag values are recorded in the order given.
            add ("drag " + juce::String (a) + " " + juce::String (b) + " " + juce::String (c) + " " + juce::String (d));
        }
        void XguiComponentDeleteRequestHandler() override { add ("delete"); }
        void XguiComponentCopyRequestHandler() override { add ("copy"); }
        void XguiComponentPasteRequestHandler() override { add ("paste"); }
        void XguiComponentMoveToTopRequestHandler() override { add ("top"); }
        void XguiComponentMoveToBackRequestHandler() override { add ("back"); }
        void XguiComponentCopyValueToPresetRequestHandler (juce::uint16) override { add ("copy preset"); }
        void XguiComponentRemovePresetRequestHandler (juce::uint16) override { add ("remove preset"); }

        juce::StringArray calls;
        juce::Array<XBaseObject*> selection;
        std::function<void()> onCall;
    };

    // The canvas with its look constants, the test kinds and a scripted prompt.
    struct CanvasFixture : ::testing::Test
    {
        // The drags are made of events handed to the components, with no pointer held down: the
        // framework's drag container asserts on that and starts no drag image.
        XTolerateFrameworkAssertions tolerateHandedInDrags { "juce_DragAndDropContainer.cpp" };

        void SetUp() override
        {
            // State left by earlier tests is reset before the constants are made and the test
            // kinds registered.
            XresetFoundationState();
            XGUIConstant::XinitializeConstant();
            registerTestKinds();
            // These static flags are shared by all GUI objects and outlive a test, so a test that
            // ended mid-drag or mid-split would otherwise leave the next one in that state.
            XGUIIO::C_draggingIO = false;
            XGUIDragableComponent::C_draggingComponent = false;
            XGUILink::C_splittingLink = XGUILink::C_movingSingleCorner = false;
        }

        void TearDown() override
        {
            // The editor goes before the container it was built over; the mouse move filter and
            // then the look constants are released after it.
            editor.reset();
            container.reset();
            XMouseMoveEventFilter::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        // A block model in the container with inputs and outputs, at a place and size.
        BlockModel& addBlock (int inputs, int outputs, int x, int y, int width = 100, int height = 80, int inOuts = 0)
        {
            // The model gets the container as parent and is added to it only after inputs, in/outs
            // and outputs, in that order, and its bounds are set.
            auto* model = dynamic_cast<BlockModel*> (XBaseObject::XcreateObject (C_blockID, container.get(), nullptr));
            model->addPoints (inputs, VELMAR_IO_INPUT);
            model->addPoints (inOuts, VELMAR_IO_INOUT);
            model->addPoints (outputs, VELMAR_IO_OUTPUT);
            model->x = x;
            model->y = y;
            model->width = width;
            model->height = height;
            container->XaddChild (model);
            return *model;
        }

        // An editor of the container, shown in a component of its size, with its objects built.
        XBaseEditor& makeEditor()
        {
            // Replaces any earlier editor; its 600 x 400 bounds are set before the GUI objects are
            // built.
            editor = std::make_unique<XBaseEditor> (container.get());
            editor->setBounds (0, 0, 600, 400);
            editor->XinstantiateContainerGUIComponent();
            return *editor;
        }

        // The GUI block of a model on the editor.
        GUIBlock* blockOf (const XComponent& model) const
        {
            // Needs makeEditor first, since editor is used directly; null when the editor has no
            // child with the model's ID or the child is not a GUIBlock.
            return dynamic_cast<GUIBlock*> (editor->XgetChildComponent (model.componentID));
        }

        // Links output o of one model to input i of another through the model.
        XLink* link (BlockModel& from, int output, BlockModel& to, int input)
        {
            // The source output point makes the link from both component IDs and point numbers;
            // the result is null if the made object is not an XLink.
            auto* made = from.outputPoints[output]->XcreateNewOutputLink (from.componentID, output, to.componentID, input);
            return dynamic_cast<XLink*> (made);
        }

        XScriptedUserPrompt prompt;
        // A fresh container is made with each fixture, while editor stays empty until makeEditor
        // is called.
        std::unique_ptr<modeltest::TestContainer> container { std::make_unique<modeltest::TestContainer>() };
        std::unique_ptr<XBaseEditor> editor;
    };
}
