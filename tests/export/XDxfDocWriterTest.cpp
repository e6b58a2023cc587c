/*
 * Tests the DXF entity writers by capturing their text in memory and splitting it into pairs of
 * group code and value. The tests check what is written for lines, rectangles, ellipses, texts,
 * hatches and images, how far each call moves the handle counter, and the image registry that
 * lives inside an XDxfExportScope. Every entity starts with CR LF and ends without one. The last
 * test wraps the entities in a minimal header and objects section, writes them to a file and has
 * the ezdxf library recover, audit and report them as JSON.
 */
#include <gtest/gtest.h>
#include <climits>
#include "export/XDxfDocWriter.h"
#include "support/TestEnvironment.h"
#include "support/XProcessRunner.h"

namespace xdxfdocwritertest
{

namespace
{
    using Group = std::pair<juce::String, juce::String>;

    // Writes entities into a memory stream and returns the raw text.
    juce::String capture (const std::function<void (juce::OutputStream*)>& write)
    {
        // Each call gets its own stream, so a capture holds only the entities that call wrote.
        juce::MemoryOutputStream out;
        write (&out);
        return out.toString();
    }

    // Splits entity text (every item preceded by CR LF) into code/value pairs.
    std::vector<Group> groups (const juce::String& text)
    {
        // Writers put CR LF before each item and none after, so the text opens with a separator
        // and the rest pairs up.
        EXPECT_TRUE (text.startsWith ("\r\n"));
        auto items = juce::StringArray::fromTokens (text.substring (2), "\r\n", "");
        juce::StringArray lines;
        // Every CR LF becomes one line feed before splitting, and empty tokens are kept, so an
        // empty value still counts as a line of its own.
        lines.addTokens (text.substring (2).replace ("\r\n", "\n"), "\n", "");
        std::vector<Group> pairs;
        // Lines are paired two by two. An odd count leaves the last line unpaired and fails the
        // check below.
        for (int i = 0; i + 1 < lines.size(); i += 2)
            pairs.emplace_back (lines[i], lines[i + 1]);
        EXPECT_EQ (0, lines.size() % 2) << text;
        juce::ignoreUnused (items);
        return pairs;
    }

    std::vector<juce::String> valuesOf (const std::vector<Group>& g, const char* code)
    {
        std::vector<juce::String> v;
        for (const auto& p : g)
            if (p.first == code)
                v.push_back (p.second);
        return v;
    }

    juce::String firstOf (const std::vector<Group>& g, const char* code)
    {
        const auto v = valuesOf (g, code);
        // An absent code gives "<missing>", so a missing group fails a comparison instead of
        // reading as empty.
        return v.empty() ? juce::String ("<missing>") : v.front();
    }

    // Encodes an orange picture as PNG, so the image writer can read its pixel size from the data.
    juce::MemoryBlock pngOfSize (int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (juce::Colours::orange);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    const juce::Point<int> origin { 0, 0 };
}

// Floats are written with about six significant digits: large and tiny values switch to exponent
// form, and whole values carry no ".0". Ints are written in full, INT_MIN included.
TEST (XDxfDocWriter, NumberForms)
{
    struct { float value; const char* text; } floats[] = {
        { 12.5f, "12.5" }, { 100.0f, "100" }, { 1234567.0f, "1.23457e+06" }, { 0.00001f, "1e-05" }, { -2.0f, "-2" }, { 0.4f, "0.4" },
    };
    for (const auto& f : floats)
        EXPECT_EQ (juce::String ("\r\n") + f.text, capture ([&] (auto* s) { XDxfDocWriter::XwriteFloat (s, f.value); }));
    EXPECT_EQ (juce::String ("\r\n-2147483648"), capture ([] (auto* s) { XDxfDocWriter::XwriteInt (s, INT_MIN); }));
    EXPECT_EQ (juce::String ("\r\n-12"), capture ([] (auto* s) { XDxfDocWriter::XwriteInt (s, -12); }));
}

// Each entity starts with its type and the current handle, then moves the handle on by one. Group
// 420 carries the colour as a decimal, and C_noColour leaves it out.
TEST (XDxfDocWriter, HeaderHandlesAndColours)
{
    juce::uint32 handle = 41;
    const auto text = capture ([&] (auto* s) { XDxfDocWriter::XwriteLine (s, handle, { -12, 3 }, { 40, -7 }, 0); });
    // One entity used one handle: 41 was written and 42 is next.
    EXPECT_EQ (42u, handle);
    EXPECT_TRUE (text.startsWith ("\r\n0\r\nLINE\r\n5\r\n41\r\n100\r\nAcDbEntity\r\n420\r\n0\r\n100\r\nAcDbLine"));
    EXPECT_FALSE (text.endsWith ("\r\n"));
    const auto g = groups (text);
    EXPECT_EQ (juce::String ("-12"), firstOf (g, "10"));
    EXPECT_EQ (juce::String ("3"), firstOf (g, "20"));
    EXPECT_EQ (juce::String ("40"), firstOf (g, "11"));
    EXPECT_EQ (juce::String ("-7"), firstOf (g, "21"));

    const auto second = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteLine (s, handle, origin, origin, XDxfDocWriter::C_noColour); }));
    EXPECT_EQ (juce::String ("42"), firstOf (second, "5"));
    EXPECT_TRUE (valuesOf (second, "420").empty());
    // No colour index (62) and no layer (8) group is written either.
    EXPECT_TRUE (valuesOf (second, "62").empty());
    EXPECT_TRUE (valuesOf (second, "8").empty());

    const auto coloured = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteLine (s, handle, origin, origin, 0x00EE33); }));
    // 0x00EE33 is 60979 in decimal.
    EXPECT_EQ (juce::String ("60979"), firstOf (coloured, "420"));
}

// A plain rectangle is a closed polyline (70 = 1) of 4 vertices with no bulges. Radius 10 makes it
// 8 vertices, with a bulge on every other one.
TEST (XDxfDocWriter, RectangleOutlines)
{
    juce::uint32 handle = 1;
    const auto plain = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteRectangle (s, handle, { 0, 100 }, 50, 20, 0, 0xFF0000); }));
    EXPECT_EQ (juce::String ("4"), firstOf (plain, "90"));
    EXPECT_EQ (juce::String ("1"), firstOf (plain, "70"));
    EXPECT_EQ (juce::String ("0.0"), firstOf (plain, "43"));
    EXPECT_TRUE (valuesOf (plain, "42").empty());
    // The rectangle hangs below its given point: from (0, 100) with height 20, its corners lie at
    // y 100 and y 80.
    EXPECT_EQ ((std::vector<juce::String> { "0", "50", "50", "0" }), valuesOf (plain, "10"));
    EXPECT_EQ ((std::vector<juce::String> { "100", "100", "80", "80" }), valuesOf (plain, "20"));

    const auto round = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteRectangle (s, handle, { 0, 100 }, 50, 20, 10, 0xFF0000); }));
    EXPECT_EQ (juce::String ("8"), firstOf (round, "90"));
    // -0.4142135623730951 is −tan 22.5°, the bulge of a quarter-circle arc turning clockwise.
    EXPECT_EQ ((std::vector<juce::String> (4, "-0.4142135623730951")), valuesOf (round, "42"));
    // Radius 10 shortens each side by 10 at both ends, giving x 0, 10, 40, 50 and y 80, 90, 100.
    EXPECT_EQ ((std::vector<juce::String> { "0", "10", "40", "50", "50", "40", "10", "0" }), valuesOf (round, "10"));
    EXPECT_EQ ((std::vector<juce::String> { "90", "100", "100", "90", "90", "80", "80", "90" }), valuesOf (round, "20"));
    // The bulge follows the "20" of P1, P3, P5 and P7.
    int index = 0;
    // index counts the 20 groups in order, so even counts are P1, P3, P5 and P7.
    for (size_t i = 0; i < round.size(); ++i)
        if (round[i].first == "20" && (index++ % 2) == 0)
        {
            EXPECT_EQ (juce::String ("42"), round[i + 1].first) << i;
        }
}

// An ellipse is placed by its box. The centre is the box middle, the major axis runs from the
// centre along the longer side and the ratio is minor over major. A 10 × 4 box at the origin gives
// centre (5, −2), axis (5, 0), ratio 0.4, over a full turn of 2π.
TEST (XDxfDocWriter, Ellipses)
{
    juce::uint32 handle = 1;
    const auto wide = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteEllipse (s, handle, origin, 10, 4, 0); }));
    EXPECT_EQ (juce::String ("5"), firstOf (wide, "10"));
    EXPECT_EQ (juce::String ("-2"), firstOf (wide, "20"));
    EXPECT_EQ (juce::String ("5"), firstOf (wide, "11"));
    EXPECT_EQ (juce::String ("0.0"), firstOf (wide, "21"));
    EXPECT_EQ (juce::String ("0.4"), firstOf (wide, "40"));
    EXPECT_EQ (juce::String ("0"), firstOf (wide, "41"));
    EXPECT_EQ (juce::String ("6.283185307179586"), firstOf (wide, "42"));

    // Equal sides put the major axis on y: (0, 4) with ratio 1.
    const auto square = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteEllipse (s, handle, { 10, 30 }, 8, 8, 0); }));
    EXPECT_EQ (juce::String ("0.0"), firstOf (square, "11"));
    EXPECT_EQ (juce::String ("4"), firstOf (square, "21"));
    EXPECT_EQ (juce::String ("1"), firstOf (square, "40"));

    // A box without extent must not write NaN.
    const auto empty = capture ([&] (auto* s) { XDxfDocWriter::XwriteEllipse (s, handle, { 3, 3 }, 0, 0, 0);
                                                XDxfDocWriter::XwriteFillEllipse (s, handle, 1, { 3, 3 }, 0, 0, 0); });
    EXPECT_FALSE (empty.containsIgnoreCase ("nan"));
    EXPECT_FALSE (empty.containsIgnoreCase ("inf"));
}

// Texts are written with one \U+ escape per character, and the position depends on the alignment.
// Centred, the halves are taken in whole units: 10 + 7 / 2 = 13 and 20 − 5 / 2 = 18.
TEST (XDxfDocWriter, Texts)
{
    juce::uint32 handle = 1;
    const auto centred = groups (capture ([&] (auto* s) {
        XDxfDocWriter::XwriteString (s, handle, "Ab", { 10, 20 }, 7, 5, 2.5f, VELMAR_DXF_MIDDLE_CENTER, 0x123456); }));
    EXPECT_EQ (juce::String ("13"), firstOf (centred, "10"));
    EXPECT_EQ (juce::String ("18"), firstOf (centred, "20"));
    EXPECT_EQ (juce::String ("2.5"), firstOf (centred, "40"));
    EXPECT_EQ (juce::String ("7"), firstOf (centred, "41"));
    EXPECT_EQ (juce::String ("5"), firstOf (centred, "71"));
    EXPECT_EQ (juce::String ("1"), firstOf (centred, "72"));
    EXPECT_EQ (juce::String ("\\U+0041\\U+0062"), firstOf (centred, "1"));
    EXPECT_EQ (juce::String ("1"), firstOf (centred, "73"));
    EXPECT_EQ (juce::String ("1.0"), firstOf (centred, "44"));

    const auto left = groups (capture ([&] (auto* s) {
        XDxfDocWriter::XwriteString (s, handle, juce::String::charToString (0x1F600), { -9, 20 }, 7, 5, 3.0f, VELMAR_DXF_MIDDLE_LEFT, 0); }));
    // Left alignment keeps the given x.
    EXPECT_EQ (juce::String ("-9"), firstOf (left, "10"));
    EXPECT_EQ (juce::String ("\\U+F600"), firstOf (left, "1"));
    const auto right = groups (capture ([&] (auto* s) {
        XDxfDocWriter::XwriteString (s, handle, "", { -9, 20 }, 7, 5, 3.0f, VELMAR_DXF_MIDDLE_RIGHT, 0); }));
    // Right alignment adds the width: −9 + 7 = −2. An empty text still writes an empty group 1.
    EXPECT_EQ (juce::String ("-2"), firstOf (right, "10"));
    EXPECT_EQ (juce::String (""), firstOf (right, "1"));
}

// A filled rounded rectangle is a hatch with one boundary of 8 edges, alternating arcs (72 = 2)
// and lines (72 = 1). Arcs give a centre, radius and angles; lines give a start in 10/20 and an
// end in 11/21.
TEST (XDxfDocWriter, HatchFills)
{
    juce::uint32 handle = 1;
    const auto rect = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteFillRectangle (s, handle, { 0, 100 }, 50, 20, 5, 0x00FF00); }));
    EXPECT_EQ (juce::String ("8"), firstOf (rect, "93"));
    EXPECT_EQ ((std::vector<juce::String> { "2", "1", "2", "1", "2", "1", "2", "1" }), valuesOf (rect, "72"));
    // First arc centre, then every edge's start and end in order.
    const auto tens = valuesOf (rect, "10");     // elevation, 8 edge starts/centres, seed
    const auto twenties = valuesOf (rect, "20");
    ASSERT_EQ (10u, tens.size());
    // With radius 5, the first arc's centre is (5, 95) and the first line starts at (5, 100).
    EXPECT_EQ (juce::String ("5"), tens[1]);
    EXPECT_EQ (juce::String ("95"), twenties[1]);
    EXPECT_EQ (juce::String ("5"), tens[2]);
    EXPECT_EQ (juce::String ("100"), twenties[2]);
    EXPECT_EQ ((std::vector<juce::String> { "45", "50", "5", "0" }), valuesOf (rect, "11"));
    EXPECT_EQ ((std::vector<juce::String> { "100", "85", "80", "95" }), valuesOf (rect, "21"));
    // The last line starts at (0, 85) and ends at (0, 95), back at the first arc.
    EXPECT_EQ (juce::String ("0"), tens[8]);
    EXPECT_EQ (juce::String ("85"), twenties[8]);
    // Arc angles are in degrees and only ever grow, so the third arc runs from 360 to 450 instead
    // of wrapping to 0.
    EXPECT_EQ ((std::vector<juce::String> { "180", "270", "360", "90" }), valuesOf (rect, "50"));
    EXPECT_EQ ((std::vector<juce::String> { "270", "360", "450", "180" }), valuesOf (rect, "51"));
    EXPECT_EQ (juce::String ("0"), firstOf (rect, "97"));
    EXPECT_EQ (juce::String ("0"), firstOf (rect, "75"));
    EXPECT_EQ (juce::String ("1"), firstOf (rect, "452"));
    EXPECT_EQ (juce::String ("LINEAR"), rect.back().second);

    // Radius 0 keeps all 8 edges, as 4 arcs of radius 0.
    const auto zero = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteFillRectangle (s, handle, { 0, 100 }, 50, 20, 0, 0); }));
    EXPECT_EQ (juce::String ("8"), firstOf (zero, "93"));
    EXPECT_EQ ((std::vector<juce::String> (4, "0")), valuesOf (zero, "40"));

    // Reserved boundary handle 7 with the counter at 8.
    handle = 8;
    const auto ellipse = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteFillEllipse (s, handle, 7, origin, 10, 4, XDxfDocWriter::C_noColour); }));
    EXPECT_EQ (9u, handle);
    EXPECT_EQ (juce::String ("8"), firstOf (ellipse, "5"));
    EXPECT_TRUE (valuesOf (ellipse, "420").empty());
    EXPECT_EQ (juce::String ("1"), firstOf (ellipse, "97"));
    // The hatch refers to its boundary object by the reserved handle in group 330 and sets 97 = 1,
    // while the hatch itself takes handle 8 from the counter.
    EXPECT_EQ (juce::String ("7"), firstOf (ellipse, "330"));
    EXPECT_EQ (juce::String ("1"), firstOf (ellipse, "75"));
    EXPECT_EQ (juce::String ("0"), firstOf (ellipse, "452"));
    EXPECT_EQ (juce::String ("0.4"), firstOf (ellipse, "40"));
    EXPECT_EQ (juce::String ("360"), firstOf (ellipse, "51"));

    // Triangle 15 wide and 6 high at (10, 20). With true, the lone vertex sits on the left at
    // mid-height: (10, 17), (25, 14), (25, 20). The leading and trailing 0.0 are the elevation and
    // the seed point.
    const auto left = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteFillTriangle (s, handle, { 10, 20 }, 15, 6, true, 0); }));
    EXPECT_EQ (juce::String ("3"), firstOf (left, "93"));
    const auto xs = valuesOf (left, "10"), ys = valuesOf (left, "20");
    EXPECT_EQ ((std::vector<juce::String> { "0.0", "10", "25", "25", "0.0" }), xs);
    EXPECT_EQ ((std::vector<juce::String> { "0.0", "17", "14", "20", "0.0" }), ys);
    const auto rightward = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteFillTriangle (s, handle, { 10, 20 }, 15, 6, false, 0); }));
    // With false, the lone vertex moves to the right edge: (10, 20), (25, 17), (10, 14).
    EXPECT_EQ ((std::vector<juce::String> { "0.0", "10", "25", "10", "0.0" }), valuesOf (rightward, "10"));
    EXPECT_EQ ((std::vector<juce::String> { "0.0", "20", "17", "14", "0.0" }), valuesOf (rightward, "20"));
}

TEST (XDxfDocWriter, Images)
{
    XDxfExportScope exportScope;
    juce::uint32 handle = 20;
    // XaddImage gives the entry the current handle and moves the counter on. XwriteImage takes one
    // more handle for the IMAGE entity and refers to the entry in group 340.
    auto* entry = XDxfDocWriter::XaddImage ("wide.png", handle);
    EXPECT_EQ (20u, entry->handle);
    auto picture = pngOfSize (200, 100);
    entry->data = &picture;
    const auto wide = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteImage (s, handle, origin, 100, 999, *entry); }));
    EXPECT_EQ (22u, handle);
    EXPECT_EQ (juce::String ("21"), firstOf (wide, "5"));
    EXPECT_EQ (juce::String ("20"), firstOf (wide, "340"));
    EXPECT_TRUE (valuesOf (wide, "420").empty());
    EXPECT_EQ (juce::String ("0"), firstOf (wide, "10"));
    // The picture is scaled to the box width, 100 / 200 = 0.5. It hangs below the top edge: 0 −
    // 100 × 0.5 = −50.
    EXPECT_EQ (juce::String ("-50"), firstOf (wide, "20"));
    EXPECT_EQ (juce::String ("0.5"), firstOf (wide, "11"));
    EXPECT_EQ (juce::String ("0.5"), firstOf (wide, "22"));
    EXPECT_EQ (juce::String ("200"), firstOf (wide, "13"));
    EXPECT_EQ (juce::String ("100"), firstOf (wide, "23"));
    EXPECT_EQ ((std::vector<juce::String> { "0", "200" }), valuesOf (wide, "14"));
    EXPECT_EQ ((std::vector<juce::String> { "0", "100" }), valuesOf (wide, "24"));

    auto small = pngOfSize (50, 20);
    auto* second = XDxfDocWriter::XaddImage ("small.png", handle);
    second->data = &small;
    const auto narrow = groups (capture ([&] (auto* s) { XDxfDocWriter::XwriteImage (s, handle, { 10, 300 }, 100, 0, *second); }));
    // The scale is capped at 1 here even though the box is twice the picture's width.
    EXPECT_EQ (juce::String ("1"), firstOf (narrow, "11"));
    // The picture is centred across the box: 10 + (100 − 50) / 2 = 35, and 300 − 20 = 280.
    EXPECT_EQ (juce::String ("35"), firstOf (narrow, "10"));
    EXPECT_EQ (juce::String ("280"), firstOf (narrow, "20"));

    // Embedded picture by name.
    const auto embedded = groups (capture ([&] (auto* s) {
        XDxfDocWriter::XwriteImage (s, handle, origin, 800, 0, *XDxfDocWriter::XaddImage ("BlankImage_png", handle)); }));
    // The embedded picture, found by name, is 400 pixels wide and fits the 800 box at scale 1.
    EXPECT_EQ (juce::String ("400"), firstOf (embedded, "13"));
    EXPECT_EQ (juce::String ("1"), firstOf (embedded, "11"));

    // Unknown picture: 0 x 0 pixels, scale 1, centred on the box's top edge; also with width 0.
    const auto none = groups (capture ([&] (auto* s) {
        XDxfDocWriter::XwriteImage (s, handle, { 10, 50 }, 30, 0, *XDxfDocWriter::XaddImage ("NoSuchPicture_png", handle)); }));
    EXPECT_EQ (juce::String ("0"), firstOf (none, "13"));
    EXPECT_EQ (juce::String ("0"), firstOf (none, "23"));
    EXPECT_EQ (juce::String ("1"), firstOf (none, "11"));
    EXPECT_EQ (juce::String ("25"), firstOf (none, "10"));
    EXPECT_EQ (juce::String ("50"), firstOf (none, "20"));
    const auto zeroText = capture ([&] (auto* s) {
        XDxfDocWriter::XwriteImage (s, handle, { 10, 50 }, 0, 0, *XDxfDocWriter::XaddImage ("NoSuchPicture_png", handle)); });
    EXPECT_FALSE (zeroText.containsIgnoreCase ("nan"));

    // Every registration is an entry of its own with consecutive handles.
    const auto before = handle;
    auto* a = XDxfDocWriter::XaddImage ("same", handle);
    auto* b = XDxfDocWriter::XaddImage ("same", handle);
    EXPECT_NE (a, b);
    EXPECT_EQ (before, a->handle);
    EXPECT_EQ (before + 1, b->handle);
    EXPECT_EQ (before + 2, handle);
    // The seven entries are wide, small, the embedded one, two unknown pictures and the two "same"
    // registrations.
    EXPECT_EQ (7, XDxfDocWriter::XgetImages().size());
}

TEST (XDxfDocWriter, ImageRegistryIsEmptiedAfterAnExport)
{
    juce::uint32 handle = 1;
    {
        XDxfExportScope exportScope;
        XDxfDocWriter::XaddImage ("BlankImage_png", handle);
        EXPECT_EQ (1, XDxfDocWriter::XgetImages().size());
    }
    // Leaving the XDxfExportScope empties the registry, so registrations do not carry over into
    // the next export.
    EXPECT_EQ (0, XDxfDocWriter::XgetImages().size());
}

namespace
{
    // The Debian ezdxf check: recover, audit, then report every entity as JSON.
    const char* const kEzdxfScript = R"PY(
import json, sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
errors = [str(e.message) for e in auditor.errors]
audit = doc.audit()
errors += [str(e.message) for e in audit.errors]
out = {"errors": errors, "entities": []}
for e in doc.modelspace():
    d = {"type": e.dxftype(), "handle": e.dxf.handle}
    t = e.dxftype()
    if t == "LINE":
        d["start"] = list(e.dxf.start)[:2]; d["end"] = list(e.dxf.end)[:2]
    elif t == "LWPOLYLINE":
        d["points"] = [[p[0], p[1], p[4]] for p in e.get_points()]; d["closed"] = e.closed
    elif t == "ELLIPSE":
        d["center"] = list(e.dxf.center)[:2]; d["major"] = list(e.dxf.major_axis)[:2]; d["ratio"] = e.dxf.ratio
    elif t == "MTEXT":
        d["insert"] = list(e.dxf.insert)[:2]; d["text"] = e.plain_text()
    elif t == "HATCH":
        d["paths"] = len(e.paths); d["solid"] = e.dxf.solid_fill
    elif t == "IMAGE":
        d["insert"] = list(e.dxf.insert)[:2]; d["size"] = list(e.dxf.image_size)[:2]; d["def"] = e.dxf.image_def_handle
    out["entities"].append(d)
print(json.dumps(out))
)PY";

    // Writes the raw bytes without the terminating zero.
    void writeText (juce::OutputStream& out, const char* text) { out.write (text, std::strlen (text)); }
}

TEST (XDxfDocWriter, EzdxfReadsAFramedDrawing)
{
    const auto file = XTestEnvironment::home().getChildFile ("drawing.dxf");
    auto picture = pngOfSize (200, 100);
    {
        XDxfExportScope exportScope;
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // A FileOutputStream opens an existing file at its end, so it is rewound and truncated
        // before writing.
        out.setPosition (0);
        out.truncate();

        // Minimal framing: header, the entities, one image definition per registered picture.
        writeText (out, "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n9\r\n$HANDSEED\r\n5\r\nFFFFF\r\n0\r\nENDSEC\r\n"
                        "0\r\nSECTION\r\n2\r\nENTITIES");
        juce::uint32 handle = 100;
        XDxfDocWriter::XwriteLine (&out, handle, { -12, 3 }, { 40, -7 }, 0x00EE33);
        XDxfDocWriter::XwriteRectangle (&out, handle, { 0, 100 }, 50, 20, 0, 0xFF0000);
        XDxfDocWriter::XwriteRectangle (&out, handle, { 0, 100 }, 50, 20, 10, XDxfDocWriter::C_noColour);
        XDxfDocWriter::XwriteFillRectangle (&out, handle, { 0, 100 }, 50, 20, 5, 0x00FF00);
        const auto reserved = handle++;
        XDxfDocWriter::XwriteFillEllipse (&out, handle, reserved, { 0, 0 }, 10, 4, 0x0000FF);
        // The outline ellipse is written with a copy of the counter set to 104, so it becomes the
        // reserved boundary, while the main counter stays at 106.
        juce::uint32 outline = reserved;
        XDxfDocWriter::XwriteEllipse (&out, outline, { 0, 0 }, 10, 4, 0);
        // Next come the circle at 106, the triangles at 107 and 108, and the text at 109. The wide
        // image is registered at 110 and drawn at 111, and the embedded image at 112 and 113.
        XDxfDocWriter::XwriteEllipse (&out, handle, { 10, 30 }, 8, 8, 0);
        XDxfDocWriter::XwriteFillTriangle (&out, handle, { 10, 20 }, 15, 6, true, 0x333333);
        XDxfDocWriter::XwriteFillTriangle (&out, handle, { 10, 20 }, 15, 6, false, XDxfDocWriter::C_noColour);
        XDxfDocWriter::XwriteString (&out, handle, "Ab", { 10, 20 }, 7, 5, 2.5f, VELMAR_DXF_MIDDLE_CENTER, 0x123456);
        auto* wide = XDxfDocWriter::XaddImage ("wide.png", handle);
        wide->data = &picture;
        XDxfDocWriter::XwriteImage (&out, handle, { 0, 0 }, 100, 50, *wide);
        XDxfDocWriter::XwriteImage (&out, handle, { 10, 300 }, 500, 400, *XDxfDocWriter::XaddImage ("BlankImage_png", handle));
        // The objects section holds a root dictionary FFF0, whose ACAD_IMAGE_DICT entry points to
        // dictionary FFF1.
        writeText (out, "\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nOBJECTS"
                        "\r\n0\r\nDICTIONARY\r\n5\r\nFFF0\r\n100\r\nAcDbDictionary\r\n3\r\nACAD_IMAGE_DICT\r\n350\r\nFFF1"
                        "\r\n0\r\nDICTIONARY\r\n5\r\nFFF1\r\n330\r\nFFF0\r\n100\r\nAcDbDictionary");
        for (auto* image : XDxfDocWriter::XgetImages())
            writeText (out, ("\r\n3\r\n" + image->name.upToFirstOccurrenceOf (".", false, false) + "\r\n350\r\n" + juce::String (image->handle)).toRawUTF8());
        for (auto* image : XDxfDocWriter::XgetImages())
        {
            // Pixel sizes go into groups 10 and 20: 200 × 100 for the generated PNG and 400 × 400
            // for the embedded picture.
            const auto size = image->name == "wide.png" ? juce::String ("200\r\n20\r\n100") : juce::String ("400\r\n20\r\n400");
            writeText (out, ("\r\n0\r\nIMAGEDEF\r\n5\r\n" + juce::String (image->handle) + "\r\n330\r\nFFF1\r\n100\r\nAcDbRasterImageDef\r\n90\r\n0\r\n1\r\n"
                             + image->name + ".png\r\n10\r\n" + size + "\r\n11\r\n1.0\r\n21\r\n1.0\r\n280\r\n1\r\n281\r\n0").toRawUTF8());
        }
        writeText (out, "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    }

    int code = 0;
    // Runs the script with the file's path as its argument; a non-zero exit code means ezdxf could
    // not read the file.
    const auto output = XrunProcess ({ XdebianPython(), "-c", kEzdxfScript, file.getFullPathName() }, code);
    ASSERT_EQ (0, code) << "ezdxf could not read " << file.getFullPathName();
    ASSERT_GT (output.getSize(), 0u);
    const auto json = juce::JSON::parse (output.toString());
    ASSERT_TRUE (json.isObject()) << output.toString();

    const auto* errors = json["errors"].getArray();
    ASSERT_NE (nullptr, errors);
    // Both the recovery and the audit must report nothing.
    EXPECT_EQ (0, errors->size()) << juce::JSON::toString (json["errors"]);

    juce::HashMap<juce::String, juce::var> byHandle;
    // Entities are indexed by their handle as text, for the lookups below.
    for (const auto& e : *json["entities"].getArray())
        byHandle.set (e["handle"].toString(), e);
    // Twelve entities: handles 100 to 109, plus the two IMAGE entities 111 and 113. The image
    // definitions live in the objects section.
    ASSERT_EQ (12, json["entities"].getArray()->size()) << output.toString();

    auto point = [] (const juce::var& p) { return juce::Point<double> ((double) p[0], (double) p[1]); };
    const auto line = byHandle["100"];
    EXPECT_EQ (juce::String ("LINE"), line["type"].toString());
    EXPECT_EQ (juce::Point<double> (-12, 3), point (line["start"]));
    EXPECT_EQ (juce::Point<double> (40, -7), point (line["end"]));

    const auto plain = byHandle["101"];
    EXPECT_EQ (4, plain["points"].size());
    EXPECT_TRUE ((bool) plain["closed"]);
    const auto round = byHandle["102"];
    ASSERT_EQ (8, round["points"].size());
    // The script reports points as x, y and bulge, so index 2 is the first vertex's bulge.
    EXPECT_NEAR (-0.41421356, (double) round["points"][0][2], 1e-6);
    EXPECT_EQ (juce::Point<double> (0, 90), point (round["points"][0]));

    EXPECT_EQ (juce::String ("HATCH"), byHandle["103"]["type"].toString());
    const auto fill = byHandle["105"];
    EXPECT_EQ (juce::String ("HATCH"), fill["type"].toString());
    EXPECT_EQ (1, (int) fill["paths"]);
    const auto outlineEllipse = byHandle["104"];
    EXPECT_EQ (juce::String ("ELLIPSE"), outlineEllipse["type"].toString());
    // ezdxf reads back the same centre, axis and ratio as the in-memory check of the 10 × 4 box.
    EXPECT_EQ (juce::Point<double> (5, -2), point (outlineEllipse["center"]));
    EXPECT_EQ (juce::Point<double> (5, 0), point (outlineEllipse["major"]));
    EXPECT_NEAR (0.4, (double) outlineEllipse["ratio"], 1e-6);
    const auto circle = byHandle["106"];
    // Box at (10, 30), 8 wide: centre (10 + 4, 30 − 4) = (14, 26).
    EXPECT_EQ (juce::Point<double> (14, 26), point (circle["center"]));
    EXPECT_EQ (juce::Point<double> (0, 4), point (circle["major"]));

    const auto text = byHandle["109"];
    EXPECT_EQ (juce::String ("MTEXT"), text["type"].toString());
    EXPECT_EQ (juce::Point<double> (13, 18), point (text["insert"]));

    const auto image = byHandle["111"];
    EXPECT_EQ (juce::String ("IMAGE"), image["type"].toString());
    // The IMAGE entity 111 refers to its definition, the wide registration at 110.
    EXPECT_EQ (juce::String ("110"), image["def"].toString());
    EXPECT_EQ (juce::Point<double> (0, -50), point (image["insert"]));
    EXPECT_EQ (juce::Point<double> (200, 100), point (image["size"]));
    const auto blank = byHandle["113"];
    // Box at (10, 300), 500 wide, for a 400 × 400 picture: x = 10 + (500 − 400) / 2 = 60 and y =
    // 300 − 400 = −100.
    EXPECT_EQ (juce::Point<double> (60, -100), point (blank["insert"]));
    EXPECT_EQ (juce::Point<double> (400, 400), point (blank["size"]));
}

} // namespace xdxfdocwritertest
