/*
 * Tests how DSP IO points and links draw themselves and which drops they accept. Local points fill
 * with the colour of their state, and points without a usable model paint red. Physical points add
 * a letter, a tooltip and stricter drop rules based on IO type, direction, existing links and the
 * parents being joined. Local links change stroke colour and width with corner selection and loop
 * display. The last test loads a saved two-gain schematic into an editor and checks that its wires
 * are snapped to the grid and routed from output pin to input pin.
 */
#include "gui/modules/DSPGUITestSupport.h"
#include "gui/modules/XGUIDSPIO.h"
#include "gui/modules/XGUIDSPLink.h"
#include "gui/modules/XGUIDSPPhysicalIO.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "editors/XBaseEditor.h"
#include "support/ScriptedUserPrompt.h"

namespace pointandlinkviewtest
{

using namespace dspguitest;

namespace
{
    // Each state includes the one before it: connected sets only the model flag, selected adds the
    // pin's selection, and drop adds the drop highlight. The painter must therefore give drop
    // precedence over selected, selected over connected, and connected over plain.
    enum State { plain, connected, selected, drop };

    void setState (XGUIIO& pin, XIO& model, State state)
    {
        model.isConnected = state == connected || state == selected || state == drop;
        pin.selected = state == selected || state == drop;
        pin.dropHighlight = state == drop;
    }
}

TEST_F (DSPGUITest, LocalPointsAreFilledInTheColourOfTheirState)
{
    // The two arrays are paired by index, so kind i uses GUI ID `guiIDs[i]` with point ID
    // `pointIDs[i]`.
    const int guiIDs[] = { 500102, 500103, 500104 };
    const VelmarObjectID pointIDs[] = { 280000, 280001, 280006 };
    const struct { State state; juce::Colour colour; } states[] = {
        { plain, XGUIConstant::C_localIOColour },
        { connected, XGUIConstant::C_localIOConnectedColour },
        { selected, XGUIConstant::C_highlightedIOColour },
        { drop, XGUIConstant::C_allowDropIOColour },
    };
    // The exact ARGB value of the plain colour is pinned here because the per-pixel checks below
    // compare with `near()` and would accept a slightly changed constant.
    EXPECT_EQ (XGUIConstant::C_localIOColour.getARGB(), 0x66ffc0cbu);
    for (int kind = 0; kind < 3; ++kind)
        for (VelmarIOBehavior behaviour : { VELMAR_IO_INPUT, VELMAR_IO_OUTPUT, VELMAR_IO_INOUT })
            for (const auto& s : states)
            {
                SCOPED_TRACE (juce::String (guiIDs[kind]) + " behaviour " + juce::String (behaviour) + " state " + juce::String ((int) s.state));
                auto model = point (pointIDs[kind], behaviour);
                auto pin = gui<XGUIDSPIO> (guiIDs[kind], model.get());
                ASSERT_NE (pin, nullptr);
                // Every local point is created at 15 by 10, the size every `paintInto` call here
                // uses.
                EXPECT_EQ (pin->width, 15);
                EXPECT_EQ (pin->height, 10);
                setState (*pin, *model, s.state);
                const auto image = paintInto (*pin, 15, 10);
                // The centre pixel (7, 4) is compared approximately, allowing for blending of the
                // fill onto the transparent image.
                EXPECT_TRUE (near (image.getPixelAt (7, 4), s.colour)) << text (image.getPixelAt (7, 4));
                // Both bottom corners must stay fully transparent, which shows the shape does not
                // reach them.
                EXPECT_EQ (image.getPixelAt (0, 9).getAlpha(), 0);   // no outline, no text: the shape only
                EXPECT_EQ (image.getPixelAt (14, 9).getAlpha(), 0);
            }
}

TEST_F (DSPGUITest, PointsWithoutUsableModelAreRed)
{
    auto other = point (280014, VELMAR_IO_INPUT);
    // Every point kind tested in this file, including generic, local and physical, falls back to
    // painting its whole area red when it has no model.
    for (int id : { 500101, 500102, 500103, 500104, 501113, 501114, 501115 })
    {
        SCOPED_TRACE (id);
        auto pin = gui<XGUIIO> (id, nullptr);
        ASSERT_NE (pin, nullptr);
        const auto image = paintInto (*pin, 15, 10);
        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
        EXPECT_EQ (image.getPixelAt (14, 9), juce::Colours::red);
    }
    // A local point of an unknown behaviour.
    auto odd = point (280000, 7);
    auto pin = gui<XGUIIO> (500102, odd.get());
    EXPECT_EQ (paintInto (*pin, 15, 10).getPixelAt (14, 9), juce::Colours::red);
    // The generic DSP point is the base's red pin.
    auto generic = gui<XGUIIO> (500101, other.get());
    EXPECT_EQ (paintInto (*generic, 15, 10).getPixelAt (7, 4), juce::Colours::red);
}

TEST_F (DSPGUITest, PhysicalPointsShowColourLetterAndTooltip)
{
    const struct { int guiID; VelmarObjectID pointID; const char* letter; const char* tooltip; } kinds[] = {
        { 501113, 280014, "A", "Physical Audio I/O" },
        { 501114, 280015, "G", "Physical GPIO I/O" },
        { 501115, 280016, "GC", "Physical GPIO Voltage I/O" },
    };
    EXPECT_EQ (XGUIDSPPhysicalAudioIO::C_labelName, "A");
    EXPECT_EQ (XGUIDSPPhysicalLogicIO::C_labelName, "G");
    EXPECT_EQ (XGUIDSPPhysicalControlIO::C_labelName, "GC");
    EXPECT_FLOAT_EQ (XGUIDSPPhysicalControlIO::C_strokeType.getStrokeThickness(), 0.5f);
    EXPECT_EQ (XGUIDSPPhysicalAudioIO::C_strokeType.getJointStyle(), juce::PathStrokeType::mitered);
    EXPECT_EQ (XGUIDSPPhysicalLogicIO::C_strokeType.getEndStyle(), juce::PathStrokeType::butt);

    const struct { State state; juce::Colour colour; } states[] = {
        { plain, XGUIConstant::C_physicalIOColour },
        { connected, XGUIConstant::C_physicalIOConnectedColour },
        { selected, XGUIConstant::C_highlightedIOColour },
        { drop, XGUIConstant::C_allowDropIOColour },
    };
    // Each physical kind is checked across all three behaviours and all four states, giving 36
    // cases.
    for (const auto& k : kinds)
        for (VelmarIOBehavior behaviour : { VELMAR_IO_INPUT, VELMAR_IO_OUTPUT, VELMAR_IO_INOUT })
            for (const auto& s : states)
            {
                SCOPED_TRACE (juce::String (k.guiID) + " behaviour " + juce::String (behaviour) + " state " + juce::String ((int) s.state));
                auto model = point (k.pointID, behaviour);
                auto pin = gui<XGUIIO> (k.guiID, model.get());
                ASSERT_NE (pin, nullptr);
                auto* tip = dynamic_cast<juce::SettableTooltipClient*> (pin.get());
                ASSERT_NE (tip, nullptr);
                EXPECT_EQ (tip->getTooltip(), juce::String (k.tooltip));
                setState (*pin, *model, s.state);
                const auto image = paintInto (*pin, 15, 10);
                // The colour covering most pixels is compared rather than a fixed pixel, because
                // the letter is drawn over the middle of the shape.
                EXPECT_TRUE (near (dominantColour (image), s.colour)) << text (dominantColour (image));
                // The letter in light grey over the shape (above the fill in every state).
                EXPECT_GT (lightPixels (image, { 0, 0, 15, 8 }, 0x90), 0);
                // Rows 8 and 9 lie below the rectangle: nothing drawn there but its outline.
                EXPECT_EQ (image.getPixelAt (7, 9).getAlpha(), 0);
            }
}

TEST_F (DSPGUITest, PhysicalPointsAcceptOneLinkOfTheirTypeAndFittingDirection)
{
    struct Case { VelmarIOBehavior own; bool connected; VelmarIOType otherType; VelmarIOBehavior other; bool ok; };
    // For point 280014 only IO type 14 is accepted. An unlinked input accepts an output or in/out,
    // and an unlinked output accepts an input or in/out. An in/out point accepts nothing, and any
    // existing link refuses further drops.
    const Case cases[] = {
        { VELMAR_IO_INPUT, false, 14, VELMAR_IO_OUTPUT, true },
        { VELMAR_IO_INPUT, false, 14, VELMAR_IO_INOUT, true },
        { VELMAR_IO_INPUT, false, 14, VELMAR_IO_INPUT, false },
        { VELMAR_IO_INPUT, true, 14, VELMAR_IO_OUTPUT, false },    // linked: refuses every further drop
        { VELMAR_IO_INPUT, false, 15, VELMAR_IO_OUTPUT, false },   // another IO type
        { VELMAR_IO_OUTPUT, false, 14, VELMAR_IO_INPUT, true },
        { VELMAR_IO_OUTPUT, false, 14, VELMAR_IO_INOUT, true },
        { VELMAR_IO_OUTPUT, false, 14, VELMAR_IO_OUTPUT, false },
        { VELMAR_IO_OUTPUT, true, 14, VELMAR_IO_INPUT, false },    // an output with a link takes no second
        { VELMAR_IO_INOUT, false, 14, VELMAR_IO_OUTPUT, false },   // in/out takes part in no link
        { VELMAR_IO_INOUT, false, 14, VELMAR_IO_INPUT, false },
        { VELMAR_IO_INOUT, false, 14, VELMAR_IO_INOUT, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.own) + " " + juce::String ((int) c.connected) + " " + juce::String (c.otherType) + " " + juce::String (c.other));
        auto model = point (280014, c.own);
        model->isConnected = c.connected;
        auto pin = gui<XGUIIO> (501113, model.get());
        XIODescription other;
        other.ioType = c.otherType;
        other.behaviour = c.other;
        EXPECT_EQ (pin->XisDropOkay (&other), c.ok);
    }
    // Without a model, a physical pin refuses even a type-15 output.
    auto pin = gui<XGUIIO> (501114, nullptr);
    XIODescription other;
    other.ioType = 15;
    other.behaviour = VELMAR_IO_OUTPUT;
    EXPECT_FALSE (pin->XisDropOkay (&other));
    // Given point 280015 as its model, the same kind accepts type 15, so the accepted type follows
    // the point model; a null description is still refused.
    auto model = point (280015, VELMAR_IO_INPUT);
    auto modelled = gui<XGUIIO> (501114, model.get());
    EXPECT_FALSE (modelled->XisDropOkay (nullptr));
    EXPECT_TRUE (modelled->XisDropOkay (&other));
}

TEST_F (DSPGUITest, NoLinkJoinsOneCardToAnother)
{
    auto* analogIn = make<XDSPPhysicalIOCardComponent> (moduletest::C_analogInCard, 40);
    auto* analogOut = make<XDSPPhysicalIOCardComponent> (moduletest::C_analogOutCard, 41);
    auto* audioIn = make<XDSPIOModuleComponent> (moduletest::C_orvaneAudioIn, 10, VELMAR_DSP_TYPE_ORVANE, 2);
    auto* gain = make (moduletest::C_gain, 20);
    auto model = point (280014, VELMAR_IO_INPUT);
    // The physical rule: a drop between a component and itself, or between two null parents, is
    // refused, and so is a drop joining two cards. A card paired with null or with a module is
    // accepted in either order.
    for (int id : { 501113, 501114, 501115 })
    {
        auto pin = gui<XGUIIO> (id, model.get());
        SCOPED_TRACE (id);
        EXPECT_FALSE (pin->XisDropParentOkay (analogIn, analogIn));
        EXPECT_FALSE (pin->XisDropParentOkay (nullptr, nullptr));
        EXPECT_TRUE (pin->XisDropParentOkay (nullptr, analogIn));
        EXPECT_FALSE (pin->XisDropParentOkay (analogIn, analogOut));
        EXPECT_TRUE (pin->XisDropParentOkay (analogIn, audioIn));
        EXPECT_TRUE (pin->XisDropParentOkay (audioIn, analogOut));
        EXPECT_TRUE (pin->XisDropParentOkay (audioIn, gain));
    }
    // The local points keep the base rule: two different components.
    auto local = point (280000, VELMAR_IO_INPUT);
    auto localPin = gui<XGUIIO> (500102, local.get());
    // Local pins accept a card-to-card drop that physical pins refuse, but still reject joining a
    // component to itself.
    EXPECT_TRUE (localPin->XisDropParentOkay (analogIn, analogOut));
    EXPECT_FALSE (localPin->XisDropParentOkay (gain, gain));
}

TEST_F (DSPGUITest, LocalLinksFollowSelectionAndLoops)
{
    const struct { int guiID; VelmarObjectID linkID; } kinds[] = { { 500202, 290000 }, { 500203, 290001 }, { 500204, 290006 } };
    auto strokeOf = [] (XGUILink& l) { return l.getStrokeFill().colour; };
    auto widthOf = [] (XGUILink& l) { return l.getStrokeType().getStrokeThickness(); };
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.guiID);
        std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (k.linkID, nullptr, nullptr));
        auto link = gui<XGUILink> (k.guiID, model.get());
        ASSERT_NE (link, nullptr);
        EXPECT_EQ (strokeOf (*link), XGUIConstant::C_localLinkColour);
        EXPECT_FLOAT_EQ (widthOf (*link), 1.0f);

        // Selection counts as whole only when every corner up to `cornerCount` is flagged; with
        // one of two corners flagged, the stroke stays plain and 1 wide.
        link->cornerCount = 2;
        link->cornerSelected[0] = true;
        link->XsetSelectState (true);                   // one of two corners: not wholly selected
        EXPECT_EQ (strokeOf (*link), XGUIConstant::C_localLinkColour);
        EXPECT_FLOAT_EQ (widthOf (*link), 1.0f);
        link->XsetSelectState (false);
        link->cornerSelected[0] = link->cornerSelected[1] = true;
        link->XsetSelectState (true);                   // both corners: the whole link
        EXPECT_EQ (strokeOf (*link), XGUIConstant::C_highlightedLinkColour);
        EXPECT_FLOAT_EQ (widthOf (*link), 4.0f);
        // Setting the same select state again must leave the stroke as it is.
        link->XsetSelectState (true);                   // unchanged: nothing happens
        EXPECT_FLOAT_EQ (widthOf (*link), 4.0f);

        // Loop display overrides only the colour; the width of 4 set by selection stays.
        link->XshowLinkLoop (true);
        EXPECT_EQ (strokeOf (*link), juce::Colours::red);
        EXPECT_FLOAT_EQ (widthOf (*link), 4.0f);
        // Turning the loop off restores the plain colour and width 1 even though the link was
        // still selected.
        link->XshowLinkLoop (false);                    // even while selected
        EXPECT_EQ (strokeOf (*link), XGUIConstant::C_localLinkColour);
        EXPECT_FLOAT_EQ (widthOf (*link), 1.0f);

        // Deselecting also clears the corner flags, so a later selection starts from unflagged
        // corners.
        link->XsetSelectState (false);
        EXPECT_FALSE (link->cornerSelected[0]);
        EXPECT_EQ (strokeOf (*link), XGUIConstant::C_localLinkColour);
        EXPECT_FLOAT_EQ (widthOf (*link), 1.0f);

        // With zero corners the "every corner flagged" condition holds at once, so the link
        // highlights immediately.
        link->cornerCount = 0;                          // no corners: fully selected at once
        link->XsetSelectState (true);
        EXPECT_EQ (strokeOf (*link), XGUIConstant::C_highlightedLinkColour);
    }
    // The generic DSP link gets no stroke of its own.
    std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (90001, nullptr, nullptr));
    // The generic GUI link 500201 is an `XGUIDSPLink` but does not take the local link colour.
    auto generic = gui<XGUILink> (500201, model.get());
    ASSERT_NE (generic, nullptr);
    EXPECT_NE (dynamic_cast<XGUIDSPLink*> (generic.get()), nullptr);
    EXPECT_NE (generic->getStrokeFill().colour, XGUIConstant::C_localLinkColour);
}

// A schematic read from its document and then opened: its wires run from the output pins to
// the input pins they join, routed on the grid.
TEST_F (DSPGUITest, TheLinksOfALoadedSchematicRunFromPinToPin)
{
    XScriptedUserPrompt prompt;
    auto* first = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_KALIMBRE, 2, 2);
    auto* second = make (moduletest::C_gain, 21, VELMAR_DSP_TYPE_KALIMBRE, 2, 2);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    first->x = 40;
    first->y = 40;
    second->x = 320;
    second->y = 160;
    for (auto* m : { first, second })
    {
        m->width = 110;
        m->height = 70;
    }
    // Channels 0 and 1 of the first gain each feed the same channel of the second, giving two
    // wires to check.
    ASSERT_NE (link (first, 0, second, 0), nullptr);
    ASSERT_NE (link (first, 1, second, 1), nullptr);
    bool loaded = false;
    // The schematic is written to a file and read back, and `loaded` reports whether reading
    // succeeded; the editor then works only on the copy that was read.
    auto schematicRead = loadDocument (writeDocument (file ("wires.xml")), &loaded);
    ASSERT_TRUE (loaded);

    XBaseEditor editor (schematicRead.get());
    editor.setBounds (0, 0, 600, 400);
    // Building the editor's GUI creates the blocks and their wires, which are then found by
    // component IDs 20 and 21.
    editor.XinstantiateContainerGUIComponent();
    auto* from = dynamic_cast<XGUIConnectivityComponent*> (editor.XgetChildComponent (20));
    auto* to = dynamic_cast<XGUIConnectivityComponent*> (editor.XgetChildComponent (21));
    ASSERT_NE (from, nullptr);
    ASSERT_NE (to, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_EQ (from->outputPins[i]->outputLinks.size(), 1);
        auto* wire = from->outputPins[i]->outputLinks[0];
        EXPECT_NE (dynamic_cast<XGUIDSPLink*> (wire), nullptr);
        // The pin positions are in container coordinates, and each wire end is snapped down to a
        // multiple of 10; for example, a pin at x 157 gives 157 / 10 * 10 = 150.
        int sx = 0, sy = 0, ex = 0, ey = 0;
        ASSERT_TRUE (from->XgetOutputPointContainerPosition (i, sx, sy));
        ASSERT_TRUE (to->XgetInputPointContainerPosition (i, ex, ey));
        // Both ends on the grid, within a step of the pin.
        EXPECT_EQ (juce::Array<int> ({ wire->startX, wire->startY, wire->endX, wire->endY }),
                   juce::Array<int> ({ sx / 10 * 10, sy / 10 * 10, ex / 10 * 10, ey / 10 * 10 }));
        EXPECT_EQ (wire->routeKind, 2);
        // With the second gain placed to the right of the first, the route has two corners and its
        // first corner lies strictly between the start and end x.
        ASSERT_EQ (wire->cornerCount, 2);
        EXPECT_GT (wire->cornerX[0], wire->startX);
        EXPECT_LT (wire->cornerX[0], wire->endX);
        // The drawn path leaves the start and reaches the end.
        const auto bounds = wire->getPath().getBounds();
        EXPECT_NEAR (bounds.getX(), (float) wire->startX, 0.01f);
        EXPECT_NEAR (bounds.getRight(), (float) wire->endX, 0.01f);
        // The path's bounds must contain the point at the first corner's x and half the height
        // between start and end, which the vertical segment between the two corners passes
        // through.
        EXPECT_TRUE (wire->getPath().getBounds().contains ((float) wire->cornerX[0], (float) (wire->startY + wire->endY) / 2.0f));
    }
}

} // namespace pointandlinkviewtest
