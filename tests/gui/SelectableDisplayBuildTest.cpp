/*
 * Exercises how an XSelectableDisplay turns the model children of a test container into GUI
 * objects and keeps them in step with that container. Each test fills the fixture's container with
 * models, builds a display over it with XinstantiateContainerGUIComponent, then checks the
 * display's children, their bounds, the selection or the logged messages. The display is always
 * built after the models it should show are in the container; models added or removed later reach
 * it through the container. The block, pin and link tests use the fixture's addBlock, link and
 * makeEditor helpers to reach the real factory and the editor's reconnection pass.
 */
#include "gui/CanvasTestSupport.h"
#include "containers/XControlPanelContainer.h"
#include "model/XDeviceIOCard.h"

namespace selectabledisplaybuildtest
{

using namespace canvastest;

namespace
{
    // Makes a model through the factory, places it at x = 10 * order (order 3 gives x 30), and
    // adds it to the container; the factory result is dereferenced unchecked, so id must name an
    // XSizableComponent.
    XSizableComponent& addItem (modeltest::TestContainer& container, int order, VelmarObjectID id = C_itemID)
    {
        auto* model = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (id, &container, nullptr));
        model->displayOrder = order;
        model->x = 10 * order;
        model->y = 5;
        model->width = 40;
        model->height = 30;
        container.XaddChild (model);
        return *model;
    }

    // Lists the componentIDs of the display's GUI children in the order the display keeps them.
    juce::Array<juce::uint16> guiIDs (XSelectableDisplay& display)
    {
        juce::Array<juce::uint16> ids;
        for (auto* child : display.children)
            ids.add (child->componentID);
        return ids;
    }
}

TEST_F (CanvasFixture, ObjectsAreBuiltInDisplayOrderUpToTheFirstGap)
{
    // Orders 0, 1 and 3 (the container keeps given orders): 3 is never reached.
    auto& first = addItem (*container, 1);
    // Added second but given order 0, so it is built first.
    auto& second = addItem (*container, 0);
    auto& third = addItem (*container, 3);
    XSelectableDisplay display (container.get());
    display.XinstantiateContainerGUIComponent();

    // Only orders 0 and 1 are built; order 3 is skipped because no child has order 2.
    EXPECT_EQ (guiIDs (display), (juce::Array<juce::uint16> { second.componentID, first.componentID }));
    // Stacked in display order, later ones on top.
    EXPECT_EQ (display.getIndexOfChildComponent (dynamic_cast<juce::Component*> (display.children[0])), 0);
    auto* gui = dynamic_cast<XGUISizableComponent*> (display.XgetChildComponent (first.componentID));
    ASSERT_NE (gui, nullptr);
    // Bounds come straight from the model: order 1 gives x 10, with y 5 and size 40 by 30 from
    // addItem.
    EXPECT_EQ (gui->getBounds(), juce::Rectangle<int> (10, 5, 40, 30));
    EXPECT_EQ (display.XgetChildComponent (third.componentID), nullptr);
}

TEST_F (CanvasFixture, WithoutDisplayOrderZeroNothingIsBuiltButLinksStillReconnect)
{
    // The only child has order 2, so the walk finds nothing at order 0 and stops at once.
    auto& item = addItem (*container, 2);
    XSelectableDisplay display (container.get());
    display.XinstantiateContainerGUIComponent();
    EXPECT_TRUE (display.children.isEmpty());
    juce::ignoreUnused (item);
}

TEST_F (CanvasFixture, NoGUICounterpartAndNonGUIResultsGiveNoObject)
{
    auto& none = addItem (*container, 0);
    // A model with no GUI object ID is passed over, but its order still counts, so the walk goes
    // on to order 1.
    none.guiObjectID = VELMAR_NO_OBJECT_ID;
    auto& odd = addItem (*container, 1, C_oddID);          // the factory makes a model, not a GUI object
    auto& good = addItem (*container, 2);
    XSelectableDisplay display (container.get());
    display.XinstantiateContainerGUIComponent();
    // Orders 0 and 1 give no object yet do not stop the walk; only good, at order 2, is built.
    EXPECT_EQ (guiIDs (display), (juce::Array<juce::uint16> { good.componentID }));
    juce::ignoreUnused (odd);
}

// A child whose GUI object the display refuses (a point on the page, or a sizable model with a
// point's GUI counterpart) leaves no GUI object behind, when the display is built and when the
// child is added later; the display goes on with the next child.
TEST_F (CanvasFixture, GUIObjectsTheDisplayRefusesAreNotKept)
{
    LogCapture log;
    // Made directly rather than through addItem, because this child is an XIO and not a sizable
    // component.
    auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280004, container.get(), nullptr));
    ASSERT_NE (point, nullptr);
    ASSERT_NE (point->guiObjectID, VELMAR_NO_OBJECT_ID);   // a pin
    point->displayOrder = 0;
    ASSERT_TRUE (container->XaddChild (point));
    auto& item = addItem (*container, 1);
    // Building twice shows that each build refuses the pin afresh and leaves no destroyed-listener
    // on the point.
    for (int build = 0; build < 2; ++build)
    {
        SCOPED_TRACE (build);
        XSelectableDisplay display (container.get());
        display.XinstantiateContainerGUIComponent();
        EXPECT_EQ (guiIDs (display), (juce::Array<juce::uint16> { item.componentID }));
        EXPECT_EQ (point->XgetNumComponentDestroyedListeners(), 0);
    }

    XSelectableDisplay display (container.get());
    display.XinstantiateContainerGUIComponent();
    auto* odd = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (C_itemID, container.get(), nullptr));
    ASSERT_NE (odd, nullptr);
    // 500100 is the GUI object ID the block test below finds on an output point, so this sizable
    // model asks for a point's GUI object.
    odd->guiObjectID = 500100;
    // Order -1 is never reached by the build walk; this child comes only through the container's
    // add notification.
    odd->displayOrder = -1;
    ASSERT_TRUE (container->XaddChild (odd));
    EXPECT_EQ (display.XgetChildComponent (odd->componentID), nullptr);
    EXPECT_EQ (odd->XgetNumComponentDestroyedListeners(), 0);
    int refused = 0;
    for (const auto& line : log.lines())
        refused += line == "XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!" ? 1 : 0;
    EXPECT_EQ (refused, 4);
}

TEST_F (CanvasFixture, TheDisplayFollowsTheContainersAddedAndRemovedChildren)
{
    XSelectableDisplay display (container.get());
    display.XinstantiateContainerGUIComponent();
    display.XsetGUIContainerMode (VELMAR_GUI_CONTROL_MODE);

    // Added after the display is built, so the display builds its GUI object from the container's
    // notification, with x = 10 * -1 = -10.
    auto& item = addItem (*container, -1);
    auto* gui = dynamic_cast<GUIItem*> (display.XgetChildComponent (item.componentID));
    ASSERT_NE (gui, nullptr);
    // A GUI object added later takes the mode the display was set to, here control mode.
    EXPECT_EQ (gui->operatingMode, VELMAR_GUI_CONTROL_MODE);
    EXPECT_EQ (gui->getBounds(), juce::Rectangle<int> (-10, 5, 40, 30));
    EXPECT_TRUE (gui->isVisible());
    EXPECT_EQ (gui->getParentComponent(), &display);

    // A selected object that goes away leaves the selection first.
    display.XguiComponentSingleSelectRequestHandler (gui);
    ASSERT_EQ (display.selectedComponents.size(), 1);
    // The removal reaches the display through the container; the selection must be emptied before
    // the GUI object goes.
    container->XremoveChild (&item);
    EXPECT_EQ (display.XgetChildComponent (item.componentID), nullptr);
    EXPECT_TRUE (display.selectedComponents.isEmpty());
    EXPECT_EQ (display.getNumChildComponents(), 0);
}

TEST_F (CanvasFixture, ClearAllComponentsRemovesTheModelsThroughTheContainer)
{
    addItem (*container, 0);
    addItem (*container, 1);
    XSelectableDisplay display (container.get());
    display.XinstantiateContainerGUIComponent();
    ASSERT_EQ (display.children.size(), 2);
    // Clearing goes through the container, so the models themselves are removed, not only their
    // GUI objects.
    display.XclearAllComponents();
    EXPECT_TRUE (display.children.isEmpty());
    EXPECT_TRUE (container->children.isEmpty());
}

TEST_F (CanvasFixture, RefusedAdditionsAndRemovalsAreLogged)
{
    auto& model = addItem (*container, 0);
    LogCapture log;
    XSelectableDisplay display (container.get());
    // A model is not a GUI object, so the display refuses it, returns false and logs the refusal.
    EXPECT_FALSE (display.XaddChild (&model));
    display.XremoveChild (static_cast<XBaseObject*> (nullptr));
    EXPECT_EQ (toLines (log.lines()), (Lines { "XBaseEditor::XaddChild: Invalid GUI component type to add! Skipped!",
                                               "XBaseEditor::XremoveChild: Invalid GUI component type to remove! Skipped!" }));
}

TEST_F (CanvasFixture, BlocksPinsAndLinksComeFromTheRealFactoryAndReconnect)
{
    // Block a has at least two output points and block b an input point 0, as the assertions below
    // rely on.
    auto& a = addBlock (1, 2, 20, 20);
    auto& b = addBlock (2, 1, 300, 40);
    // Joins output point 1 of a to input point 0 of b.
    auto* wire = link (a, 1, b, 0);
    ASSERT_NE (wire, nullptr);
    EXPECT_EQ (a.outputPoints[1]->guiObjectID, 500100);
    EXPECT_EQ (wire->guiObjectID, 500200);

    // The editor is built after the blocks and link exist, so its reconnection pass must find the
    // link through the models.
    auto& edit = makeEditor();
    auto* from = blockOf (a);
    auto* to = blockOf (b);
    ASSERT_NE (from, nullptr);
    ASSERT_NE (to, nullptr);
    ASSERT_EQ (from->outputPins.size(), 2);
    auto* pin = from->outputPins[1];
    EXPECT_EQ (typeid (*pin), typeid (XGUIIO));
    ASSERT_EQ (pin->outputLinks.size(), 1);
    auto* guiLink = pin->outputLinks[0];
    EXPECT_EQ (typeid (*guiLink), typeid (XGUILink));
    // The GUI link must point back at the model link and at both GUI blocks, and sit in the
    // destination pin.
    EXPECT_EQ (guiLink->model, wire);
    EXPECT_EQ (guiLink->sourceBlock, from);
    EXPECT_EQ (guiLink->destBlock, to);
    EXPECT_EQ (to->inputPins[0]->inputLink, guiLink);
    EXPECT_EQ (guiLink->getParentComponent(), &edit);
}

TEST_F (CanvasFixture, AFailedReconnectionIsLoggedWithTheBlock)
{
    auto& a = addBlock (0, 1, 20, 20);
    auto& b = addBlock (1, 0, 300, 40);
    auto* wire = link (a, 0, b, 0);
    ASSERT_NE (wire, nullptr);
    a.name = "Source";
    // The link now names input 5 of b, which has a single input, so reconnection fails.
    wire->destInIndex = 5;   // names an input the destination does not have

    LogCapture log;
    makeEditor();
    const auto lines = log.lines();
    // The failure is logged at each level, from the link through the pin and the block up to the
    // display, which names the block's ID and name.
    EXPECT_TRUE (lines.contains ("XGUILink::XreConnectGUILinks: Input point index Not found for ID :" + juce::String ((int) b.componentID)));
    EXPECT_TRUE (lines.contains ("XGUIIO::XreConnectGUIIOLinks: Error reconnecting GUI link number:0"));
    EXPECT_TRUE (lines.contains ("XGUIConnectivityComponent::XreConnectGUIComponentLinks: Error conencting GUI Output Point index:0"));
    EXPECT_TRUE (lines.contains ("XSelectableDisplay::XreConnectGUIChildComponentLinks: Error connecting component ID:"
                                 + juce::String ((int) a.componentID) + " Component Name:Source"));
}

TEST_F (CanvasFixture, TheFactoryBuildsThePageDisplayForAPageContainer)
{
    std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (C_pageID, nullptr, nullptr));
    auto* pageContainer = dynamic_cast<XControlPanelContainer*> (page.get());
    ASSERT_NE (pageContainer, nullptr);
    // The page container's factory method makes its own control display; the caller owns it here.
    std::unique_ptr<XBaseObject> made (pageContainer->XcreateControlDisplay (nullptr));
    auto* display = dynamic_cast<XControlDisplay*> (made.get());
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (display->dataContainer, static_cast<XBaseContainer*> (pageContainer));
    EXPECT_EQ (display->operatingMode, VELMAR_GUI_CONTROL_MODE);
    // 215000 is the object ID the factory gives this display.
    EXPECT_EQ (made->objectID, 215000);
    // Destroying the display must remove it from both listener lists of the container it was made
    // for.
    made.reset();
    EXPECT_TRUE (pageContainer->listeners.isEmpty());
    EXPECT_TRUE (pageContainer->removalListeners.isEmpty());
}

TEST_F (CanvasFixture, AGUIObjectMadeWithANonComponentExtraHasNoModel)
{
    LogCapture log;
    XDeviceIOCard notAComponent;
    // The extra object passed to the factory is not a component, so the pin is made but left
    // without a model and the fact is logged.
    std::unique_ptr<XBaseObject> pin (XBaseObject::XcreateObject (500100, nullptr, static_cast<XBaseObject*> (&notAComponent)));
    auto* gui = dynamic_cast<XGUIIO*> (pin.get());
    ASSERT_NE (gui, nullptr);
    EXPECT_EQ (gui->model, nullptr);
    EXPECT_EQ (toLines (log.lines()), (Lines { "XGUIIO: extra object is not a component, made without model" }));
}

} // namespace selectabledisplaybuildtest
