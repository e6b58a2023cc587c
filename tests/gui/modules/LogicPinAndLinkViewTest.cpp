/*
 * Paints the logic schematic pins and checks the strokes of the logic links. Pins of each typed
 * kind are made by the factory over a point model of a given behaviour. The test then sets the
 * connection, selection and drop highlight, and requires the painted pin to match the kind's
 * shared shape for that behaviour, filled in one colour, pixel for pixel. Pins without a usable
 * model paint red. Links are driven through corner selection and loop marking, and their stroke
 * colour and width are read back after each step.
 */
#include "gui/modules/DSPGUITestSupport.h"
#include "gui/modules/XGUICTLIO.h"
#include "gui/modules/XGUICTLLink.h"

namespace logicpinandlinkviewtest
{

using namespace dspguitest;

namespace
{
    // The four looks a pin can have, set through the model's connection and the pin's selected and
    // drop flags.
    enum State { plain, linked, selected, drop };
}

TEST_F (DSPGUITest, LogicSchematicPinsTakeTheShapeOfTheirKindInTheColourOfTheirState)
{
    // Holds the addresses of the shared path pointers, dereferenced only in the loop, after SetUp
    // has filled the constants. The array is indexed by the behaviour value itself.
    const struct { int guiID; VelmarObjectID pointID; juce::Path* const* shapes[3]; } kinds[] = {
        { 500151, 280017, { &XGUIConstant::C_logicInputPath, &XGUIConstant::C_logicOutputPath, &XGUIConstant::C_logicInputOutputPath } },
        { 500152, 280018, { &XGUIConstant::C_numericInputPath, &XGUIConstant::C_numericOutputPath, &XGUIConstant::C_numericInputOutputPath } },
        { 500153, 280019, { &XGUIConstant::C_byteStreamInputPath, &XGUIConstant::C_byteStreamOutputPath, &XGUIConstant::C_byteStreamInputOutputPath } },
    };
    // plain uses the shared IO colour, which the next line checks.
    const struct { State state; juce::uint32 argb; } states[] = {
        { plain, 0x66ffc0cb },      // translucent pink
        { linked, 0xffffc0cb },     // opaque pink
        { selected, 0xffc6802f },
        { drop, 0xffff0000 },
    };
    EXPECT_EQ (XGUIConstant::C_ctlIOColour.getARGB(), 0x66ffc0cbu);
    for (const auto& k : kinds)
        for (VelmarIOBehavior behaviour : { VELMAR_IO_INPUT, VELMAR_IO_OUTPUT, VELMAR_IO_INOUT })
            for (const auto& s : states)
            {
                SCOPED_TRACE (juce::String (k.guiID) + " behaviour " + juce::String (behaviour) + " state " + juce::String ((int) s.state));
                auto model = point (k.pointID, behaviour);
                auto pin = gui<XGUIIO> (k.guiID, model.get());
                ASSERT_NE (pin, nullptr);
                // Every state but plain counts as connected, and drop also sets selected.
                model->isConnected = s.state != plain;
                pin->selected = s.state == selected || s.state == drop;
                pin->dropHighlight = s.state == drop;

                // Exactly the kind's shape for the behaviour is filled: compare with the shape
                // filled on its own.
                const auto image = paintInto (*pin, 15, 10);
                juce::Image expected (juce::Image::ARGB, 15, 10, true);
                {
                    juce::Graphics g (expected);
                    g.setColour (juce::Colour (s.argb));
                    g.fillPath (**k.shapes[behaviour]);
                }
                int differing = 0, filled = 0;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 15; ++x)
                    {
                        // Any pixel that differs in colour or alpha fails. filled keeps an empty
                        // shape from matching an empty paint.
                        differing += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
                        filled += expected.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
                    }
                EXPECT_EQ (differing, 0);
                EXPECT_GT (filled, 20);
                EXPECT_TRUE (near (dominantColour (image), juce::Colour (s.argb))) << text (dominantColour (image));
            }
}

TEST_F (DSPGUITest, LogicSchematicPinsWithoutUsableModelAreRed)
{
    for (int id : { 500150, 500151, 500152, 500153 })
    {
        SCOPED_TRACE (id);
        // Without a model, the whole area is red; two opposite corners are checked.
        auto pin = gui<XGUIIO> (id, nullptr);
        ASSERT_NE (pin, nullptr);
        const auto image = paintInto (*pin, 15, 10);
        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
        EXPECT_EQ (image.getPixelAt (14, 9), juce::Colours::red);
    }
    // A typed pin of an unknown behaviour, and the untyped pin with a point.
    auto odd = point (280018, 5);
    EXPECT_EQ (paintInto (*gui<XGUIIO> (500152, odd.get()), 15, 10).getPixelAt (14, 9), juce::Colours::red);
    // A point of ID 80003 under the untyped pin also paints red.
    auto logic = point (80003, VELMAR_IO_INPUT);
    EXPECT_EQ (paintInto (*gui<XGUIIO> (500150, logic.get()), 15, 10).getPixelAt (7, 4), juce::Colours::red);
}

TEST_F (DSPGUITest, LogicSchematicLinksFollowSelectionAndLoops)
{
    const struct { int guiID; VelmarObjectID linkID; } kinds[] = { { 500251, 290014 }, { 500252, 290015 }, { 500253, 290016 } };
    // Read from the link's current stroke, which the select and loop calls update.
    auto strokeOf = [] (XGUILink& l) { return l.getStrokeFill().colour; };
    auto widthOf = [] (XGUILink& l) { return l.getStrokeType().getStrokeThickness(); };
    const auto blue = juce::Colour (0xff00008b), orange = juce::Colours::orange;
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.guiID);
        std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (k.linkID, nullptr, nullptr));
        auto link = gui<XGUILink> (k.guiID, model.get());
        ASSERT_NE (link, nullptr);
        EXPECT_EQ (strokeOf (*link), blue);
        EXPECT_FLOAT_EQ (widthOf (*link), 1.0f);

        // Three corners, one not selected: selected, handles asked for, still thin and blue.
        link->cornerCount = 3;
        link->cornerSelected[0] = link->cornerSelected[2] = true;
        link->XsetSelectState (true);
        EXPECT_TRUE (link->selected);
        EXPECT_FALSE (link->wholeSelected);
        EXPECT_EQ (strokeOf (*link), blue);
        EXPECT_FLOAT_EQ (widthOf (*link), 1.0f);
        // Deselecting also clears the corner flags.
        link->XsetSelectState (false);
        EXPECT_FALSE (link->cornerSelected[0]);
        EXPECT_FALSE (link->cornerSelected[2]);

        // Every corner selected as well: orange and 4 wide.
        for (int i = 0; i < 3; ++i)
            link->cornerSelected[i] = true;
        link->XsetSelectState (true);
        EXPECT_EQ (strokeOf (*link), orange);
        EXPECT_FLOAT_EQ (widthOf (*link), 4.0f);

        // A loop marks it red; unmarking leaves it dark blue while it stays selected.
        link->XshowLinkLoop (true);
        EXPECT_EQ (strokeOf (*link), juce::Colours::red);
        EXPECT_FLOAT_EQ (widthOf (*link), 4.0f);
        link->XshowLinkLoop (false);
        // Unmarking gives blue and 1 wide, even though the link is still selected.
        EXPECT_EQ (strokeOf (*link), blue);
        EXPECT_FLOAT_EQ (widthOf (*link), 1.0f);
        link->XsetSelectState (true);                   // unchanged: nothing happens
        EXPECT_EQ (strokeOf (*link), blue);

        link->XsetSelectState (false);
        EXPECT_EQ (strokeOf (*link), blue);
        link->cornerCount = 0;                          // no corners: wholly selected at once
        link->XsetSelectState (true);
        EXPECT_EQ (strokeOf (*link), orange);
        EXPECT_FLOAT_EQ (widthOf (*link), 4.0f);
    }
    // The untyped link keeps the base behaviour.
    std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (90003, nullptr, nullptr));
    auto generic = gui<XGUILink> (500250, model.get());
    ASSERT_NE (generic, nullptr);
    // Unmarking the untyped link gives the base black, not the logic blue.
    generic->XshowLinkLoop (false);
    EXPECT_EQ (strokeOf (*generic), juce::Colours::black);
}

} // namespace logicpinandlinkviewtest
