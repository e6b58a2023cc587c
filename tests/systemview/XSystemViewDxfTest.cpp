/*
 * Tests the DXF output of system view objects by writing a file through XDxfDocWriter, reading it
 * back as JSON and checking its entities. drawn() sets the writer singleton's origin, gives the
 * drawing callback a starting handle of 100 and requires the reader to report no errors. boxOf
 * measures a hatch by its points. The tests cover cable labels and their boxes, cable line
 * colours, pin shapes for each IO kind, and a full project drawing checked by the ezdxf audit.
 */
#include "systemview/SystemViewModelSupport.h"

namespace xsystemviewdxftest
{

using namespace systemviewtest;

namespace
{
    // Draws one object at the writer origin (0, 1000) and reads the drawing back.
    juce::var drawn (const std::function<bool (juce::FileOutputStream&, juce::uint32&)>& draw, bool* result = nullptr)
    {
        const auto file = testFile ("drawn.dxf");
        // The shared singleton's offsets are set before every drawing, so each drawing starts from
        // the same origin whatever an earlier test left there.
        XDxfDocWriter::C_SingletonDXF.xOffset = 0;
        XDxfDocWriter::C_SingletonDXF.yBase = 1000;
        bool ok = false;
        EXPECT_TRUE (writeDxf (file, [&] (juce::FileOutputStream& out)
        {
            juce::uint32 handle = 100;
            // The callback's own result is kept apart and the writer is always told to go on, so a
            // failed draw still leaves a readable file.
            ok = draw (out, handle);
            return true;
        }));
        if (result != nullptr)
            *result = ok;
        auto json = readDxf (file);
        EXPECT_EQ (json["errors"].size(), 0) << juce::JSON::toString (json["errors"]);
        return json;
    }

    // The edges start inverted at plus or minus 1e9, so the first point sets all four; a hatch
    // with no points returns the box unchanged.
    struct Box { double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9; };
    Box boxOf (const juce::var& hatch)
    {
        Box box;
        if (auto* points = hatch["points"].getArray())
            for (const auto& p : *points)
            {
                box.left = juce::jmin (box.left, (double) p[0]);
                box.right = juce::jmax (box.right, (double) p[0]);
                box.bottom = juce::jmin (box.bottom, (double) p[1]);
                box.top = juce::jmax (box.top, (double) p[1]);
            }
        return box;
    }
}

// Cable label texts, widths (characters x 4.7 + 1, cut) and their side of the start point.
TEST (SystemCable, TheDxfLabelShowsTypeAndIDBesideTheStart)
{
    // Widths follow the rule above: "CAT6 ID:12" has 10 characters, 10 x 4.7 + 1 = 48; "ID:12"
    // gives 24.5, cut to 24; "CAT6" and the 4-character "Über" both give 19.8, cut to 19.
    struct Case { const char* type; const char* id; const char* label; int width; bool leftOfStart; };
    const Case cases[] = {
        { "CAT6", "12", "CAT6 ID:12", 48, false },
        { "", "12", "ID:12", 24, false },
        { "CAT6", "", "CAT6", 19, false },
        { "CAT6", "12", "CAT6 ID:12", 48, true },
        { "\xc3\x9c" "ber", "", "\xc3\x9c" "ber", 19, true },
        { "", "", "", 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto cable = make<XSystemLink> (290004);
        cable->cableType = juce::String::fromUTF8 (c.type);
        cable->cableID = c.id;
        cable->xStart = 100;
        cable->yStart = 200;
        cable->xEnd = 400;
        cable->yEnd = 260;
        cable->linkType = 2;
        cable->numLinkPoints = 2;
        // The two link points share one x, 50 or 250, which puts them left or right of the start
        // at x 100 and so decides which side the label goes on.
        cable->xCoord[0] = cable->xCoord[1] = c.leftOfStart ? 50 : 250;
        cable->yCoord[0] = 200;
        cable->yCoord[1] = 260;
        juce::Point<int> origin (0, 1000), position (0, 0);
        bool ok = false;
        const auto json = drawn ([&] (juce::FileOutputStream& out, juce::uint32& handle)
        {
            return cable->XprintDXFAttribute (&out, &origin, &position, handle, 0x123456u);
        }, &ok);
        EXPECT_TRUE (ok);
        ASSERT_EQ (entitiesOf (json, "LWPOLYLINE").size(), 1);
        const auto texts = entitiesOf (json, "MTEXT");
        const auto hatches = entitiesOf (json, "HATCH");
        // With no type and no ID, neither a label nor its box is drawn.
        if (c.width == 0)
        {
            EXPECT_TRUE (texts.isEmpty());
            EXPECT_TRUE (hatches.isEmpty());
            continue;
        }
        ASSERT_EQ (texts.size(), 1);
        ASSERT_EQ (hatches.size(), 1);
        EXPECT_EQ (texts[0]["text"].toString(), juce::String::fromUTF8 (c.label));
        EXPECT_EQ ((int) texts[0]["width"], c.width);
        EXPECT_EQ ((int) texts[0]["attachment"], 4);
        EXPECT_EQ ((double) texts[0]["height"], 5.0);
        EXPECT_EQ ((int) texts[0]["colour"], 0);
        // The label is drawn in colour 0 on a hatch of 0xFFFF00 behind it.
        EXPECT_EQ ((int) hatches[0]["colour"], 0xFFFF00);
        const auto box = boxOf (hatches[0]);
        // y = 1000 - 200 - 1 is the top; 6 high.
        EXPECT_EQ (box.top, 799);
        EXPECT_EQ (box.bottom, 793);
        EXPECT_EQ (box.right - box.left, c.width);
        // The box sits 2 units from the start: to the right it begins at 102, and to the left it
        // ends at 98, so a width of 48 starts at 50.
        EXPECT_EQ (box.left, c.leftOfStart ? 100 - 2 - c.width : 102);
        // The text is inserted 1 unit inside the box's left edge.
        EXPECT_EQ ((double) texts[0]["insert"][0], box.left + 1);
    }
}

// The line colour: the named colour, the default for none, and for a name no one knows.
TEST (SystemCable, TheDxfLineTakesTheCableColourAndFallsBackToTheDefaultOnce)
{
    // resolved: the screen colour for a kind whose default is 0xFF202020.
    struct Case { const char* colour; int expected; int logLines; juce::uint32 resolved; };
    // expected is the DXF colour: an empty, "transparentBlack" or unknown name draws as 0x2020A0,
    // while the resolved colour falls back to whatever default is passed in.
    const Case cases[] = {
        { "", 0x2020A0, 0, 0xFF202020u }, { "red", 0xFF0000, 0, 0xFFFF0000u }, { "Lime", 0x00FF00, 0, 0xFF00FF00u },
        { "black", 0x000000, 0, 0xFF000000u }, { "transparentBlack", 0x2020A0, 1, 0xFF202020u },
        { "no such colour", 0x2020A0, 1, 0xFF202020u },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.colour);
        LogCapture log;
        auto cable = make<XSystemLink> (290004);
        cable->cableColour = c.colour;
        juce::Point<int> origin (0, 1000), position (0, 0);
        // Drawing twice checks that the colour stays the same on a repeat draw and that an unknown
        // name is logged only once across both passes.
        for (int pass = 0; pass < 2; ++pass)
        {
            const auto json = drawn ([&] (juce::FileOutputStream& out, juce::uint32& handle)
            {
                return cable->XprintDXFAttribute (&out, &origin, &position, handle, 0u);
            });
            const auto lines = entitiesOf (json, "LWPOLYLINE");
            ASSERT_EQ (lines.size(), 1);
            EXPECT_EQ ((int) lines[0]["colour"], c.expected);
        }
        // XresolveCableColour returns a known name's colour with full alpha, or the given default
        // when the name is empty or unknown.
        EXPECT_EQ (cable->XresolveCableColour (0xFF202020u), c.resolved);
        // The text is kept as it was; an unknown name is logged once for the cable.
        EXPECT_EQ (cable->cableColour, c.colour);
        EXPECT_EQ (log.lines().size(), c.logLines) << log.lines().joinIntoString ("\n");
    }
    // A colour set to "DEFAULT" draws in the default.
    auto cable = make<XSystemLink> (290004);
    juce::var value ("DEFAULT");
    // "DEFAULT" is stored as empty, so resolving returns the given default and no CABLE_COLOR
    // attribute is written.
    cable->XupdatePropertyAttributes (VELMAR_PROP_CABLE_COLOR, value);
    EXPECT_EQ (cable->XresolveCableColour (0xFF2020A0u), 0xFF2020A0u);
    EXPECT_FALSE (attributeText (*cable).contains ("CABLE_COLOR"));
}

// Pin shapes and colours by kind, direction and connection, drawn at (50, 700).
TEST (SystemPoint, TheDxfPinOfEachKindByDirectionAndConnection)
{
    struct Case { VelmarIOType type; int io; bool connected; const char* shapes; int colour; const char* picture; };
    // shapes: "R w" filled rectangle of width w, "T w" filled triangle of width w, in order.
    const Case cases[] = {
        { 4, 0, true, "R13", 0x2020A0, "" }, { 4, 1, false, "R13", 0x8F8FD1, "" }, { 4, 2, true, "R13", 0x2020A0, "" },
        { 2, 0, true, "R13", 0x202020, "" }, { 2, 2, false, "R13", 0x787878, "" },
        { 8, 0, true, "R9 T4", 0x2020A0, "" }, { 8, 1, false, "T4 R9", 0x8F8FD1, "" }, { 8, 2, true, "", 0, "" },
        { 5, 0, false, "T13", 0x8F8FD1, "" }, { 5, 1, true, "T13", 0x2020A0, "" }, { 5, 2, true, "", 0, "" },
        { 9, 0, true, "", 0, "NetworkInterface_png" }, { 9, 2, false, "", 0, "NetworkInterface_png" },
        { 12, 1, true, "", 0, "Pot_png" }, { 10, 0, false, "", 0, "RS232_png" }, { 11, 2, true, "", 0, "RS485_png" },
        { 3, 1, true, "", 0, "" }, { 7, 0, true, "", 0, "" }, { 13, 1, true, "", 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + "/" + juce::String (c.io) + (c.connected ? " connected" : ""));
        // The IO type indexes XIO::C_IOTypeToObjectID to pick which object is made; io becomes
        // ioBehavior.
        auto point = make<XIO> (XIO::C_IOTypeToObjectID[c.type]);
        ASSERT_NE (point, nullptr);
        point->ioBehavior = c.io;
        point->isConnected = c.connected;
        point->label = "pin";
        juce::Point<int> position (50, 700), size (60, 10);
        juce::StringArray pictures;
        bool ok = false;
        const auto json = drawn ([&] (juce::FileOutputStream& out, juce::uint32& handle)
        {
            const bool result = point->XprintDXFAttribute (&out, &position, &size, handle, 0x00FF00u);
            // The names of the images the writer registered are collected inside the callback,
            // right after the draw.
            for (auto* image : XDxfDocWriter::XgetImages())
                pictures.add (image->name);
            return result;
        }, &ok);
        EXPECT_TRUE (ok);
        // The label always.
        const auto texts = entitiesOf (json, "MTEXT");
        ASSERT_EQ (texts.size(), 1);
        EXPECT_EQ (texts[0]["text"].toString(), "pin");

        juce::StringArray shapes;
        // Shapes must run left to right with no gaps: the first starts at the pin's x of 50, each
        // later one where the previous one ended, and all span y 694 to 700.
        double x = 50;
        for (const auto& hatch : entitiesOf (json, "HATCH"))
        {
            const auto box = boxOf (hatch);
            // A hatch with three points counts as a triangle and any other as a rectangle; its
            // width is rounded to the nearest unit.
            const bool triangle = hatch["points"].size() == 3;
            shapes.add ((triangle ? "T" : "R") + juce::String ((int) std::lround (box.right - box.left)));
            EXPECT_EQ ((int) hatch["colour"], c.colour);
            EXPECT_EQ (box.left, x);
            EXPECT_EQ (box.top, 700);
            EXPECT_EQ (box.bottom, 694);
            x = box.right;
        }
        EXPECT_EQ (shapes.joinIntoString (" "), c.shapes);
        EXPECT_EQ (pictures.joinIntoString (" "), c.picture);
        const auto images = entitiesOf (json, "IMAGE");
        // Exactly one IMAGE entity exists when a picture is expected, and none otherwise.
        EXPECT_EQ (images.size(), juce::String (c.picture).isEmpty() ? 0 : 1);
        for (const auto& image : images)
            EXPECT_LE ((double) image["size"][0] * (double) image["u"], 13.01);
    }
}

// The whole fixture drawn by its project: ezdxf recovers and audits it without error.
TEST (SystemViewFixture, TheProjectDrawingPassesTheEzdxfAudit)
{
    XSystemViewFixture fixture;
    ASSERT_NE (fixture.project, nullptr);
    const auto file = testFile ("fixture.dxf");
    bool ok = false;
    ASSERT_TRUE (writeDxf (file, [&] (juce::FileOutputStream& out)
    {
        // The project is drawn from origin (0, 2000) with a zero size.
        juce::Point<int> origin (0, 2000), size (0, 0);
        juce::uint32 handle = 100;
        ok = fixture.project->XprintContainerDXF (&out, &origin, &size, handle);
        return true;
    }));
    EXPECT_TRUE (ok);
    const auto json = readDxf (file);
    EXPECT_EQ (json["errors"].size(), 0) << juce::JSON::toString (json["errors"]);
    // One line per cable (start, two corners, end; the blocks' outlines have eight points),
    // in the cable's colour, and one label per cable (every cable has a type and an ID).
    juce::Array<int> colours;
    for (const auto& line : entitiesOf (json, "LWPOLYLINE"))
        if (line["points"].size() == 4)
            colours.add ((int) line["colour"]);
    ASSERT_EQ (colours.size(), fixture.cables.size());
    juce::Array<int> expected;
    for (int n = 0; n < fixture.cables.size(); ++n)
        expected.add ((int) (fixture.cables[n]->XresolveCableColour (0) & 0xFFFFFFu));
    // Both lists are sorted so that the comparison ignores the order the cables were drawn in.
    colours.sort();
    expected.sort();
    EXPECT_EQ (colours, expected);
    juce::StringArray texts;
    for (const auto& t : entitiesOf (json, "MTEXT"))
        texts.add (t["text"].toString());
    for (int n = 0; n < fixture.cables.size(); ++n)
        EXPECT_TRUE (texts.contains (XSystemViewFixture::XcableText (n, 1) + " ID:" + XSystemViewFixture::XcableText (n, 0))) << n;
    EXPECT_TRUE (texts.contains ("Source rack"));
    EXPECT_TRUE (texts.contains ("Destination rack"));
}

} // namespace xsystemviewdxftest
