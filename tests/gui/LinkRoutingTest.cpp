#include "gui/CanvasTestSupport.h"

namespace linkroutingtest
{

using namespace canvastest;

namespace
{
    // Blocks are 100 wide; output pin i of a block at (bx, by) starts a link at
    // (bx + 105, by + 45 + 10 i), input pin i ends one at (bx + 3, by + 45 + 10 i).
    struct RoutingFixture : CanvasFixture
    {
        // A block whose output pin 0 starts at (x, y) (x, y multiples of 10).
        BlockModel& sourceAt (int x, int y, int outputs = 1, int inputs = 0, int inOuts = 0)
        {
            return addBlock (inputs, outputs, x - 105, y - 45, 100, 80, inOuts);
        }
        // A block whose input pin 0 ends a link at (x, y).
        BlockModel& destinationAt (int x, int y, int inputs = 1, int outputs = 0)
        {
            return addBlock (inputs, outputs, x - 3, y - 45, 100, 80);
        }

        XGUILink* guiLinkOf (XLink* model)
        {
            for (auto* child : editor->getChildren())
                if (auto* l = dynamic_cast<XGUILink*> (child); l != nullptr && l->model == model)
                    return l;
            return nullptr;
        }

        static juce::String route (const XGUILink& l)
        {
            juce::String text = "kind " + juce::String (l.routeKind) + ":";
            for (int i = 0; i < l.cornerCount; ++i)
                text << " (" << l.cornerX[i] << "," << l.cornerY[i] << ")";
            return text;
        }

        // Moves a block model and lets its GUI block and links follow, as the editor does.
        void moveBlock (BlockModel& model, int dx, int dy)
        {
            auto* block = blockOf (model);
            block->XstartMoveResize();
            block->XdragMoveResize (dx, dy, 0, 0, true);
            block->XendMoveResize();
            for (auto* pin : block->outputPins)
                for (auto* l : pin->outputLinks)
                    l->XupdateStartPointPosition();
            for (auto* pin : block->inputPins)
                if (pin->inputLink != nullptr)
                    pin->inputLink->XupdateEndPointPosition();
        }
    };
}

TEST_F (RoutingFixture, ANewForwardLinkTakesALaneNearItsSource)
{
    auto& a = sourceAt (100, 60, 2);
    auto& b = destinationAt (300, 120, 2);
    makeEditor();
    auto* first = guiLinkOf (link (a, 0, b, 0));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (route (*first), "kind 2: (130,60) (130,120)");
    EXPECT_TRUE (first->routed);
    EXPECT_EQ (juce::Array<int> ({ first->startX, first->startY, first->endX, first->endY }), juce::Array<int> ({ 100, 60, 300, 120 }));
    auto* model = dynamic_cast<XLink*> (first->model);
    EXPECT_EQ (model->linkType, 2);
    EXPECT_EQ (model->numLinkPoints, 2);
    EXPECT_EQ (model->xCoord[1], 130);

    // A second link of the same block finds 130 taken.
    auto* second = guiLinkOf (link (a, 1, b, 1));
    EXPECT_EQ (route (*second), "kind 2: (140,70) (140,130)");
}

TEST_F (RoutingFixture, LanesTakenAtTheDestinationAreAvoidedToo)
{
    auto& a = sourceAt (100, 60, 2);
    auto& b = destinationAt (300, 120, 3);
    auto& c = sourceAt (110, 200, 1);   // its link arrives at b's input 2 on lane 140
    makeEditor();
    guiLinkOf (link (a, 0, b, 0));                      // lane 130 at a
    auto* arriving = guiLinkOf (link (c, 0, b, 2));
    EXPECT_EQ (route (*arriving), "kind 2: (140,200) (140,140)");
    auto* next = guiLinkOf (link (a, 1, b, 1));         // 130 taken at a, 140 taken at b
    EXPECT_EQ (route (*next), "kind 2: (150,70) (150,130)");
}

TEST_F (RoutingFixture, LevelEndsGiveAStraightLinkAndPartingEndsBringTheRouteBack)
{
    auto& a = sourceAt (100, 60);
    auto& b = destinationAt (300, 60);
    makeEditor();
    auto* straight = guiLinkOf (link (a, 0, b, 0));
    EXPECT_EQ (route (*straight), "kind 1:");

    // The destination moves down: the straight link is routed.
    moveBlock (b, 0, 50);
    EXPECT_EQ (route (*straight), "kind 2: (130,60) (130,110)");

    // Level again: straightened, the two corners remembered; parting: the corners come back
    // with the new end heights.
    straight->cornerX[0] = straight->cornerX[1] = 170;
    moveBlock (b, 0, -50);
    EXPECT_EQ (route (*straight), "kind 1:");
    moveBlock (b, 0, 30);
    EXPECT_EQ (route (*straight), "kind 2: (170,60) (170,90)");
}

TEST_F (RoutingFixture, ATwoCornerLinkKeepsItsCornersWhenLevelEndsRunBackwards)
{
    auto& a = sourceAt (300, 60);
    auto& b = destinationAt (100, 120);
    makeEditor();
    auto* wire = guiLinkOf (link (a, 0, b, 0));
    wire->routeKind = 2;
    wire->cornerCount = 2;
    wire->cornerX[0] = wire->cornerX[1] = 350;
    wire->cornerY[1] = 120;
    moveBlock (b, 0, -60);
    EXPECT_EQ (route (*wire), "kind 2: (350,60) (350,60)");
}

TEST_F (RoutingFixture, BackwardLinksRunAboveOrBelowTheSourceBlock)
{
    // Source block at (295, 195); destination block at (97, 95), higher and to the left.
    auto& a = sourceAt (400, 240, 2);
    auto& up = destinationAt (100, 140);
    auto& down = destinationAt (100, 400);
    makeEditor();
    auto* above = guiLinkOf (link (a, 0, up, 0));
    EXPECT_EQ (route (*above), "kind 3: (430,240) (430,180) (80,180) (80,140)");
    EXPECT_EQ (above->routeKind, 3);

    // A second backward link from the same block: the lane 180 is taken, the next is 170.
    auto& up2 = destinationAt (150, 100);
    auto* higher = guiLinkOf (link (a, 1, up2, 0));
    EXPECT_EQ (route (*higher), "kind 3: (430,250) (430,170) (130,170) (130,100)");

    // Destination lower: the lane runs below the source block (y 195 + 80 + 10).
    auto* below = guiLinkOf (link (a, 0, down, 0));
    EXPECT_EQ (below->routeKind, 3);
    EXPECT_EQ (below->cornerY[1], 280);
    EXPECT_EQ (below->cornerY[3], 400);
}

TEST_F (RoutingFixture, InOutLinksRouteLeftOfTheirPins)
{
    // An in/out pin (input list, index 0) of a block at x 100 starts at (100, 60).
    auto& a = addBlock (0, 0, 100, 15, 100, 80, 1);
    auto& b = destinationAt (300, 120);
    makeEditor();
    auto* made = a.inputPoints[0]->XcreateNewInputAndOutputSourceLink (a.componentID, 0, b.componentID, 0);
    auto* wire = guiLinkOf (dynamic_cast<XLink*> (made));
    ASSERT_NE (wire, nullptr);
    EXPECT_EQ (wire->linkBehavior, VELMAR_LINK_INOUT);
    EXPECT_EQ (juce::Array<int> ({ wire->startX, wire->startY }), juce::Array<int> ({ 100, 60 }));
    EXPECT_EQ (route (*wire), "kind 2: (60,60) (60,120)");
    EXPECT_EQ (blockOf (a)->inputPins[0]->inOutSourceLinks, (juce::Array<XGUILink*> { wire }));
}

TEST_F (RoutingFixture, FourCornerRoutesKeepTheirCornersWhenTheEndsMove)
{
    auto& a = sourceAt (400, 240);
    auto& b = destinationAt (100, 140);
    makeEditor();
    auto* wire = guiLinkOf (link (a, 0, b, 0));
    ASSERT_EQ (wire->routeKind, 3);
    moveBlock (a, 0, 20);
    EXPECT_EQ (route (*wire), "kind 3: (430,260) (430,180) (80,180) (80,140)");
}

TEST_F (RoutingFixture, LaneSearchesEndAfterThirtyTwoSteps)
{
    auto& a = sourceAt (100, 60, 2);
    auto& b = destinationAt (300, 120);
    makeEditor();
    // Forty links leave output 1 on the lanes 130 to 520.
    auto* busy = blockOf (a)->outputPins[1];
    for (int i = 0; i < 40; ++i)
    {
        auto* fake = new XGUILink (nullptr);
        fake->cornerCount = 2;
        fake->cornerX[0] = 130 + 10 * i;
        busy->XaddOutputLink (fake);
    }
    auto* wire = guiLinkOf (link (a, 0, b, 0));
    EXPECT_EQ (wire->cornerX[0], 130 + 32 * 10);
}

// Links already in the model when the editor is built (a loaded document) are routed once the
// blocks at both ends are on the editor, as a link made on the editor is; a stored route keeps
// its corners while its ends go onto the pins, wherever the file had put them.
TEST_F (RoutingFixture, LinksInTheModelBeforeTheEditorRunFromPinToPin)
{
    struct Row
    {
        const char* what;
        std::function<XLink* (RoutingFixture&)> build;
        juce::Array<int> ends;     // start x, y, end x, y
        const char* route;
    };
    const Row rows[] =
    {
        { "forward", [] (RoutingFixture& f) { return f.link (f.sourceAt (100, 60), 0, f.destinationAt (300, 120), 0); },
          { 100, 60, 300, 120 }, "kind 2: (130,60) (130,120)" },
        { "level", [] (RoutingFixture& f) { return f.link (f.sourceAt (100, 60), 0, f.destinationAt (300, 60), 0); },
          { 100, 60, 300, 60 }, "kind 1:" },
        { "backward", [] (RoutingFixture& f) { return f.link (f.sourceAt (400, 240), 0, f.destinationAt (100, 140), 0); },
          { 400, 240, 100, 140 }, "kind 3: (430,240) (430,180) (80,180) (80,140)" },
        { "in/out", [] (RoutingFixture& f)
          {
              auto& a = f.addBlock (0, 0, 100, 15, 100, 80, 1);
              auto& b = f.destinationAt (300, 120);
              return dynamic_cast<XLink*> (a.inputPoints[0]->XcreateNewInputAndOutputSourceLink (a.componentID, 0, b.componentID, 0));
          },
          { 100, 60, 300, 120 }, "kind 2: (60,60) (60,120)" },
        { "stored route, ends off the pins", [] (RoutingFixture& f)
          {
              auto* l = f.link (f.sourceAt (100, 60), 0, f.destinationAt (300, 120), 0);
              l->xStart = 11;
              l->yStart = 13;
              l->xEnd = 17;
              l->yEnd = 19;
              l->linkType = 2;
              l->numLinkPoints = 2;
              l->xCoord[0] = l->xCoord[1] = 200;
              l->yCoord[0] = 13;
              l->yCoord[1] = 19;
              l->hasLinkPoints = true;
              return l;
          },
          { 100, 60, 300, 120 }, "kind 2: (200,60) (200,120)" },
        { "tagged", [] (RoutingFixture& f)
          {
              auto* l = f.link (f.sourceAt (100, 60), 0, f.destinationAt (300, 120), 0);
              l->isTag = true;
              l->tagName = "Bus";
              return l;
          },
          { 100, 60, 300, 120 }, "kind 2: (130,60) (130,120)" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        editor.reset();
        container = std::make_unique<modeltest::TestContainer>();
        auto* model = row.build (*this);
        ASSERT_NE (model, nullptr);
        makeEditor();
        auto* wire = guiLinkOf (model);
        ASSERT_NE (wire, nullptr);
        ASSERT_NE (wire->sourceBlock, nullptr);
        ASSERT_NE (wire->destBlock, nullptr);
        EXPECT_EQ (juce::Array<int> ({ wire->startX, wire->startY, wire->endX, wire->endY }), row.ends);
        EXPECT_EQ (route (*wire), row.route);
        EXPECT_EQ (drawnEnds (*wire), row.ends);
        // The model holds what is drawn.
        EXPECT_EQ (juce::Array<int> ({ model->xStart, model->yStart, model->xEnd, model->yEnd }), row.ends);
        EXPECT_EQ (model->linkType, wire->routeKind);
        if (model->isTag)
        {
            ASSERT_NE (wire->startLabel, nullptr);
            ASSERT_NE (wire->endLabel, nullptr);
            EXPECT_EQ (wire->startLabel->getBounds(), juce::Rectangle<int> (row.ends[0] + 10, row.ends[1] - 5, 50, 10));
            EXPECT_EQ (wire->endLabel->getBounds(), juce::Rectangle<int> (row.ends[2] - 60, row.ends[3] - 5, 50, 10));
        }
    }
}

// A link whose destination is not on the editor keeps its stored points.
TEST_F (RoutingFixture, ALinkWithoutItsDestinationBlockKeepsItsStoredPoints)
{
    auto& a = sourceAt (100, 60);
    auto& b = destinationAt (300, 120);
    auto* model = link (a, 0, b, 0);
    model->xStart = 20;
    model->yStart = 30;
    model->xEnd = 240;
    model->yEnd = 30;
    model->linkType = 1;
    b.guiObjectID = VELMAR_NO_OBJECT_ID;    // the destination gets no GUI object
    makeEditor();
    auto* wire = guiLinkOf (model);
    ASSERT_NE (wire, nullptr);
    EXPECT_EQ (wire->destBlock, nullptr);
    EXPECT_EQ (juce::Array<int> ({ wire->startX, wire->startY, wire->endX, wire->endY }), juce::Array<int> ({ 20, 30, 240, 30 }));
    EXPECT_EQ (drawnEnds (*wire), juce::Array<int> ({ 20, 30, 240, 30 }));
    EXPECT_EQ (route (*wire), "kind 1:");
}

} // namespace linkroutingtest
