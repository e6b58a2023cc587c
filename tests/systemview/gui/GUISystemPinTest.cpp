/*
 * Tests the pins drawn for system points. For each point kind the object factory must build the
 * matching pin class, sized 15 by 10 and bound to the point. Painting picks a fill from the drop,
 * selection and connection state and a shape from the kind and direction. Pins with no point, with
 * a model that is no point, with an unknown direction, or of the plain system kind fall back to a
 * white or red rounded bar. Icon pins draw their icon, with a bar only when they have a point, and
 * an empty clip paints nothing. Each test builds points and pins through the fixture's makePoint
 * and makePin and probes pixel colour or alpha in the image returned by paintPin.
 */
#include "systemview/gui/SystemGUITestSupport.h"
#include <typeindex>

namespace guisystempintest
{

using namespace systemguitest;

namespace
{
    using PinFixture = CanvasFixture;

    // True when every channel, alpha included, differs by at most the tolerance, so a probe whose
    // red is off by 2 from the expected colour still matches.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    ::testing::AssertionResult colourIs (juce::Colour actual, juce::Colour expected)
    {
        // Wraps near in a gtest result, so a failure prints both colours as display strings that
        // include alpha.
        if (near (actual, expected))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
    }

    // One row per point kind: the IO type passed to makePoint, the GUI object ID the point must
    // carry, and the runtime class of the pin the factory must build for that ID.
    struct KindRow
    {
        VelmarIOType type;
        VelmarObjectID guiID;
        std::type_index pinClass;
    };

    // Ten kinds with consecutive GUI IDs 501102 to 501111; later tests reuse some of these IDs to
    // build pins directly.
    const KindRow kinds[] =
    {
        { C_audio, 501102, typeid (XGUISystemAudioIO) },
        { C_logic, 501103, typeid (XGUISystemLogicIO) },
        { C_control, 501104, typeid (XGUISystemControlIO) },
        { C_networkAudio, 501105, typeid (XGUISystemNetworkAudioIO) },
        { C_networkLogic, 501106, typeid (XGUISystemNetworkLogicIO) },
        { C_networkControl, 501107, typeid (XGUISystemNetworkControlIO) },
        { C_rs232, 501108, typeid (XGUISystemRS232IO) },
        { C_rs485, 501109, typeid (XGUISystemRS485IO) },
        { C_pot, 501110, typeid (XGUISystemPotIO) },
        { C_ethernet, 501111, typeid (XGUISystemEthernetIO) },
    };
}

// typeid on the dereferenced pin yields its runtime class, wrapped in type_index so it compares
// against the table. Afterwards an XIO created from ID 80002 with no parent or model must get the
// base XGUISystemIO pin.
TEST_F (PinFixture, GUISystemPinEveryPointKindGetsItsPinFromTheFactory)
{
    for (const auto& row : kinds)
    {
        auto point = makePoint (row.type, VELMAR_IO_INPUT);
        // ASSERT ends the test on null because the next lines dereference the point; streaming the
        // type names the failing kind.
        ASSERT_NE (point, nullptr) << row.type;
        EXPECT_EQ (point->guiObjectID, row.guiID) << row.type;
        auto pin = makePin (point.get(), point->guiObjectID);
        ASSERT_NE (pin, nullptr) << row.guiID;
        EXPECT_EQ (std::type_index (typeid (*pin)), row.pinClass) << row.guiID;
        EXPECT_EQ (pin->model, point.get());
        // The later probes, up to x 14 and y 9, rely on this 15 by 10 size.
        EXPECT_EQ (pin->width, 15);
        EXPECT_EQ (pin->height, 10);
    }
    // The plain system point.
    std::unique_ptr<XIO> plain (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80002, nullptr, nullptr)));
    ASSERT_NE (plain, nullptr);
    auto pin = makePin (plain.get(), plain->guiObjectID);
    ASSERT_NE (pin, nullptr);
    EXPECT_EQ (std::type_index (typeid (*pin)), std::type_index (typeid (XGUISystemIO)));
}

// The fill by state, first match: drop target, selected, connected, unconnected; for each pair
// of colours (system, network, Ethernet), probed where the shape or the bar is solid and no
// icon covers it.
TEST_F (PinFixture, GUISystemPinFillFollowsDropHighlightSelectionAndConnection)
{
    // The probe is a pin pixel where the shape is solid and uncovered. The icon kinds use (13, 8)
    // because a 10-wide icon drawn from x 2 covers only x 2 to 11.
    struct Pair
    {
        VelmarIOType type;
        juce::Point<int> probe;
        juce::Colour unconnected, connected;
    };
    const Pair pairs[] =
    {
        { C_audio, { 5, 4 }, XGUIConstant::C_systemIOColour, XGUIConstant::C_systemIOConnectedColour },
        { C_logic, { 3, 4 }, XGUIConstant::C_systemIOColour, XGUIConstant::C_systemIOConnectedColour },
        { C_control, { 7, 4 }, XGUIConstant::C_systemIOColour, XGUIConstant::C_systemIOConnectedColour },
        { C_networkAudio, { 5, 4 }, XGUIConstant::C_networkIOColour, XGUIConstant::C_networkIOConnectedColour },
        { C_networkLogic, { 3, 4 }, XGUIConstant::C_networkIOColour, XGUIConstant::C_networkIOConnectedColour },
        { C_networkControl, { 7, 4 }, XGUIConstant::C_networkIOColour, XGUIConstant::C_networkIOConnectedColour },
        { C_rs232, { 13, 8 }, XGUIConstant::C_ethernetIOColour, XGUIConstant::C_ethernetIOConnectedColour },
        { C_rs485, { 13, 8 }, XGUIConstant::C_ethernetIOColour, XGUIConstant::C_ethernetIOConnectedColour },
        { C_pot, { 13, 8 }, XGUIConstant::C_ethernetIOColour, XGUIConstant::C_ethernetIOConnectedColour },
        { C_ethernet, { 13, 8 }, XGUIConstant::C_ethernetIOColour, XGUIConstant::C_ethernetIOConnectedColour },
    };
    // Rows are matched in priority order: drop beats selected, which beats connected. For example,
    // {true, true, true} expects index 0, the drop colour, even though the pin is also selected
    // and connected.
    struct State
    {
        bool drop, selected, connected;
        int expected;   // 0 red, 1 highlight, 2 connected, 3 unconnected
    };
    const State states[] =
    {
        { true, true, true, 0 }, { true, false, false, 0 }, { false, true, true, 1 }, { false, true, false, 1 },
        { false, false, true, 2 }, { false, false, false, 3 },
    };
    // The unconnected Ethernet colour is pink at alpha 0x66, so that probe expects a translucent
    // pixel; colourIs compares alpha as well.
    EXPECT_EQ (XGUIConstant::C_ethernetIOColour, juce::Colours::pink.withAlpha ((juce::uint8) 0x66));

    for (const auto& pair : pairs)
    {
        auto point = makePoint (pair.type, VELMAR_IO_INPUT);
        auto pin = makePin (point.get(), point->guiObjectID);
        ASSERT_NE (pin, nullptr);
        for (const auto& state : states)
        {
            pin->dropHighlight = state.drop;
            pin->selected = state.selected;
            // Connection is read from the point, while drop and selection are fields of the pin.
            point->isConnected = state.connected;
            // The order matches State::expected: 0 drop, 1 highlight, 2 connected, 3 unconnected.
            const juce::Colour expected[] = { XGUIConstant::C_allowDropIOColour, XGUIConstant::C_highlightedIOColour,
                                              pair.connected, pair.unconnected };
            const auto image = paintPin (*pin);
            EXPECT_TRUE (colourIs (image.getPixelAt (pair.probe.x, pair.probe.y), expected[state.expected]))
                << "type " << pair.type << " drop " << state.drop << " selected " << state.selected << " connected "
                << state.connected;
            // Painting leaves the state as it was.
            EXPECT_EQ (pin->dropHighlight, state.drop);
            EXPECT_EQ (pin->selected, state.selected);
        }
    }
    // The highlight colour's packed ARGB value has an alpha byte of FF, so it is fully opaque.
    EXPECT_EQ (XGUIConstant::C_highlightedIOColour.getARGB(), 0xFFC6802Fu);
}

// Which pixels each shape covers tells the shapes apart: the audio bar rounded at the right,
// the left or both ends; triangles pointing right or left and a diamond; ellipses and the
// diamond 10 high, the only shape reaching below 8.
TEST_F (PinFixture, GUISystemPinShapeFollowsTheKindAndTheDirection)
{
    // Solid probes need alpha above 200 and empty ones below 40. Antialiased edges fall between
    // the two, so probes sit away from edges.
    struct Row
    {
        VelmarIOType type;
        VelmarIOBehavior direction;
        std::vector<juce::Point<int>> solid, empty;
    };
    // Audio input is solid at (0, 0) and (0, 7) but empty at (14, 0) and (14, 7), so it is square
    // on the left and rounded on the right. Audio is empty at (5, 8), whereas control in/out is
    // solid at (7, 8), which shows only the diamond reaches below row 8.
    const std::vector<Row> rows =
    {
        { C_audio, VELMAR_IO_INPUT, { { 0, 0 }, { 0, 7 }, { 10, 4 } }, { { 14, 0 }, { 14, 7 }, { 5, 8 } } },
        { C_audio, VELMAR_IO_OUTPUT, { { 14, 0 }, { 14, 7 }, { 4, 4 } }, { { 0, 0 }, { 0, 7 }, { 5, 8 } } },
        { C_audio, VELMAR_IO_INOUT, { { 7, 0 }, { 7, 7 }, { 3, 4 }, { 11, 4 } }, { { 0, 0 }, { 14, 0 }, { 14, 7 }, { 0, 7 } } },
        { C_networkAudio, VELMAR_IO_INPUT, { { 0, 0 }, { 10, 4 } }, { { 14, 0 } } },
        { C_logic, VELMAR_IO_INPUT, { { 1, 1 }, { 1, 6 }, { 7, 4 } }, { { 13, 1 }, { 13, 6 } } },
        { C_logic, VELMAR_IO_OUTPUT, { { 13, 1 }, { 13, 6 }, { 7, 4 } }, { { 1, 1 }, { 1, 6 } } },
        { C_logic, VELMAR_IO_INOUT, { { 7, 4 }, { 7, 1 } }, { { 1, 1 }, { 13, 1 }, { 1, 6 }, { 13, 6 } } },
        { C_networkLogic, VELMAR_IO_OUTPUT, { { 13, 1 }, { 13, 6 } }, { { 1, 1 }, { 1, 6 } } },
        { C_control, VELMAR_IO_INPUT, { { 7, 4 }, { 1, 4 }, { 13, 4 } }, { { 0, 0 }, { 14, 7 }, { 7, 8 } } },
        { C_control, VELMAR_IO_OUTPUT, { { 7, 4 }, { 1, 4 }, { 13, 4 } }, { { 0, 0 }, { 14, 7 }, { 7, 8 } } },
        { C_control, VELMAR_IO_INOUT, { { 7, 4 }, { 7, 8 }, { 2, 4 } }, { { 0, 0 }, { 14, 9 }, { 1, 8 } } },
        { C_networkControl, VELMAR_IO_INOUT, { { 7, 8 } }, { { 14, 9 } } },
    };
    for (const auto& row : rows)
    {
        auto point = makePoint (row.type, row.direction);
        // Connected, so every shape is filled with its connected colour while the alpha thresholds
        // are checked.
        point->isConnected = true;
        auto pin = makePin (point.get(), point->guiObjectID);
        ASSERT_NE (pin, nullptr);
        const auto image = paintPin (*pin);
        for (auto p : row.solid)
            EXPECT_GT (image.getPixelAt (p.x, p.y).getAlpha(), 200) << "type " << row.type << " dir " << row.direction
                                                                    << " at " << p.toString();
        for (auto p : row.empty)
            EXPECT_LT (image.getPixelAt (p.x, p.y).getAlpha(), 40) << "type " << row.type << " dir " << row.direction
                                                                   << " at " << p.toString();
    }
}

// The fallback bar: white (red while selected) with rounded corners over the whole pin, for a
// shape pin without a point, whose model is no point or whose point has an unknown direction,
// and for the plain system pin whatever its point.
TEST_F (PinFixture, GUISystemPinFallbackBar)
{
    auto unknownDirection = makePoint (C_audio, 7);
    auto connectedPlain = std::unique_ptr<XIO> (dynamic_cast<XIO*> (XBaseObject::XcreateObject (80002, nullptr, nullptr)));
    connectedPlain->isConnected = true;
    // A named model that is not an XIO.
    modeltest::TestNamed notAPoint ("DRAWING");

    struct Row
    {
        const char* what;
        XComponent* model;
        VelmarObjectID guiID;
    };
    // Each row builds its GUI object straight from the factory, with the row's model as the third
    // argument.
    const Row rows[] =
    {
        { "audio pin without point", nullptr, 501102 },
        { "logic pin with a model that is no point", &notAPoint, 501103 },
        { "network control pin, unknown direction", unknownDirection.get(), 501107 },
        { "plain pin of a connected point", connectedPlain.get(), 501101 },
    };
    for (const auto& row : rows)
    {
        // The object stays owned by the unique_ptr; the pin is only a cast view of it.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.guiID, nullptr, row.model));
        auto* pin = dynamic_cast<XGUIIO*> (object.get());
        ASSERT_NE (pin, nullptr) << row.what;
        for (bool selected : { false, true })
        {
            pin->selected = selected;
            const auto image = paintPin (*pin);
            const auto colour = selected ? juce::Colours::red : juce::Colours::white;
            // Exact equality at the centre pixel (7, 5). The bottom-right pixel (14, 9) must be
            // partly transparent, which shows the corners are rounded. The bottom-row pixel (3, 9)
            // must be filled, unlike the shape bars that stop above row 8.
            EXPECT_EQ (image.getPixelAt (7, 5), colour) << row.what;
            EXPECT_EQ (image.getPixelAt (14, 9).getAlpha() < 255, true) << row.what << ": corners are rounded";
            EXPECT_EQ (image.getPixelAt (3, 9), colour) << row.what << ": the bar fills the whole height";
        }
    }
}

// An icon pin shows its icon at (2, 0) with or without a point; the bar behind it only with one.
TEST_F (PinFixture, GUISystemPinIconWithAndWithoutPoint)
{
    struct Row
    {
        VelmarObjectID guiID;
        VelmarIOType type;
        const juce::Image* icon;
    };
    const Row rows[] =
    {
        { 501108, C_rs232, &XGUIConstant::C_rs232IOImageData }, { 501109, C_rs485, &XGUIConstant::C_rs485IOImageData },
        { 501110, C_pot, &XGUIConstant::C_potIOImageData }, { 501111, C_ethernet, &XGUIConstant::C_interfaceIOImageData },
    };
    for (const auto& [guiID, type, icon] : rows)
    {
        // At 10 by 8 and drawn from (2, 0), the icon covers x 2 to 11 and y 0 to 7 of the pin.
        ASSERT_TRUE (icon->isValid()) << guiID;
        EXPECT_EQ (icon->getWidth(), 10);
        EXPECT_EQ (icon->getHeight(), 8);
        // The pixels of the icon that are opaque, seen at (2, 0) on the pin.
        juce::Array<juce::Point<int>> opaque;
        // Only fully opaque icon pixels are collected, because translucent ones blend with
        // whatever lies under them.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                if (icon->getPixelAt (x, y).getAlpha() == 255)
                    opaque.add ({ x + 2, y });
        ASSERT_FALSE (opaque.isEmpty());

        // No parent and no model, so this pin has no point.
        std::unique_ptr<XBaseObject> bare (XBaseObject::XcreateObject (guiID, nullptr, nullptr));
        auto* pin = dynamic_cast<XGUIIO*> (bare.get());
        ASSERT_NE (pin, nullptr);
        auto image = paintPin (*pin);
        for (auto p : opaque)
            EXPECT_EQ (image.getPixelAt (p.x, p.y), icon->getPixelAt (p.x - 2, p.y)) << guiID << " " << p.toString();
        // (13, 8) lies right of and below the icon, and (0, 9) is the bottom-left pixel; both must
        // stay transparent without a point.
        EXPECT_EQ (image.getPixelAt (13, 8).getAlpha(), 0) << guiID << ": no bar without a point";
        EXPECT_EQ (image.getPixelAt (0, 9).getAlpha(), 0) << guiID;

        // A connected output, so the bar behind the icon is drawn at (13, 8) and must be opaque
        // pink.
        auto point = makePoint (type, VELMAR_IO_OUTPUT);
        point->isConnected = true;
        auto withPoint = makePin (point.get(), guiID);
        image = paintPin (*withPoint);
        EXPECT_TRUE (colourIs (image.getPixelAt (13, 8), juce::Colours::pink)) << guiID;
        // The icon is painted over the bar: its opaque pixels come out unchanged.
        for (auto p : opaque)
            EXPECT_EQ (image.getPixelAt (p.x, p.y), icon->getPixelAt (p.x - 2, p.y)) << guiID << " " << p.toString();
    }
}

// Nothing is drawn outside the clip; an empty clip draws nothing at all.
TEST_F (PinFixture, GUISystemPinDrawsNothingIntoAnEmptyClip)
{
    auto point = makePoint (C_audio, VELMAR_IO_INPUT);
    point->isConnected = true;
    auto pin = makePin (point.get(), point->guiObjectID);
    // The last argument clears the image, so every pixel starts with alpha 0.
    juce::Image image (juce::Image::ARGB, 15, 10, true);
    {
        // The Graphics is scoped so it is destroyed before the image is read.
        juce::Graphics g (image);
        g.reduceClipRegion (juce::Rectangle<int>());
        pin->paint (g);
    }
    // Counts the pixels whose alpha is not 0 and expects none.
    EXPECT_EQ (testpictures::countWhere (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
}

} // namespace guisystempintest
