/*
 * Writes DXF entities as group-code and value pairs to a JUCE output stream; each item is preceded
 * by CR LF, so a code and its value land on separate lines. Each entity method takes a running
 * handle counter by reference and uses one handle per entity, so a drawing keeps its handles
 * unique by sharing one counter. Outlines are polylines, ellipses and multiline text, and fills
 * are solid hatches whose boundary is written as edges; an ellipse fill refers to an ellipse
 * entity by handle. Images are first registered on the singleton's list with their own handle and
 * are then placed by reference to that handle. Y grows upward, so a box's bottom is its top minus
 * its height.
 */
#include "export/XDxfDocWriter.h"
#include "foundation/XImageDecoder.h"
#include "foundation/XResources.h"
#include <cstring>
#include <locale>
#include <sstream>

// The shared instance that holds the registered images; XaddImage adds to its list whichever
// object it is called through.
XDxfDocWriter XDxfDocWriter::C_SingletonDXF;
bool XDxfDocWriter::C_classDXFInitialized = false;

namespace
{
    // Shortest texts that read back as the nearest doubles of 2 pi and of the bulge of a
    // clockwise quarter arc, -tan(pi / 8).
    const char* const twoPiText = "6.283185307179586";
    const char* const quarterBulgeText = "-0.4142135623730951";

    // Minor to major axis ratio of a box; a box without extent gives 1 rather than 0 / 0.
    double axisRatio (int width, int height)
    {
        // Example: 40 by 10 gives 10 / 40 = 0.25, 10 by 40 gives the same, and 0 by 0 gives 1.
        const double major = width > height ? (double) width : (double) height;
        const double minor = width > height ? (double) height : (double) width;
        return major != 0.0 ? minor / major : 1.0;
    }
}

XDxfDocWriter::XDxfDocWriter() = default;
XDxfDocWriter::~XDxfDocWriter() = default;

void XDxfDocWriter::xwriteItem (juce::OutputStream* stream, const char* text)
{
    // A null stream makes every write a no-op, so the entity methods can be called without
    // checking the stream.
    if (stream == nullptr)
        return;
    // The break is written before the item, so the output starts with an empty line and ends
    // without a trailing break.
    stream->write ("\r\n", 2);
    stream->write (text, std::strlen (text));
}

void XDxfDocWriter::XwriteInt (juce::OutputStream* stream, juce::int32 value)
{
    xwriteItem (stream, juce::String (value).toRawUTF8());
}

void XDxfDocWriter::XwriteFloat (juce::OutputStream* stream, float value)
{
    // The classic locale keeps a decimal point whatever the user's locale. Precision 6 counts
    // significant digits, so 1234567 is written as 1.23457e+06.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    text.precision (6);
    text << (double) value;
    xwriteItem (stream, text.str().c_str());
}

void XDxfDocWriter::xwriteEntityHeader (juce::OutputStream* stream, juce::uint32& handle, const char* name,
                                        const char* subclass, juce::uint32 colour)
{
    // Code 0 names the entity, 5 carries its handle and 100 the subclass markers; the handle is
    // written first and then advanced.
    xwriteItem (stream, "0");
    xwriteItem (stream, name);
    xwriteItem (stream, "5");
    XwriteInt (stream, (juce::int32) handle++);
    xwriteItem (stream, "100");
    xwriteItem (stream, "AcDbEntity");
    // The colour code 420 is written only for a real colour; C_noColour writes no colour code.
    if (colour != C_noColour)
    {
        xwriteItem (stream, "420");
        XwriteInt (stream, (juce::int32) colour);
    }
    xwriteItem (stream, "100");
    xwriteItem (stream, subclass);
}

void XDxfDocWriter::XwriteLine (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> start,
                                juce::Point<int> end, juce::uint32 colour)
{
    // Codes 10 and 20 give the start point, and 11 and 21 the end point.
    xwriteEntityHeader (stream, handle, "LINE", "AcDbLine", colour);
    xwriteItem (stream, "10"); XwriteInt (stream, start.x);
    xwriteItem (stream, "20"); XwriteInt (stream, start.y);
    xwriteItem (stream, "11"); XwriteInt (stream, end.x);
    xwriteItem (stream, "21"); XwriteInt (stream, end.y);
}

void XDxfDocWriter::XwriteRectangle (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                     int width, int height, juce::uint16 cornerRadius, juce::uint32 colour)
{
    const int x = topLeft.x, y = topLeft.y, r = cornerRadius;
    // Example: top-left (0, 100), 50 wide and 30 high gives right 50 and bottom 70.
    const int right = x + width, bottom = y - height;

    xwriteEntityHeader (stream, handle, "LWPOLYLINE", "AcDbPolyline", colour);
    // 8 vertices with rounded corners and 4 without; code 70 = 1 closes the polyline, and 43 gives
    // a constant width of 0.
    xwriteItem (stream, "90"); XwriteInt (stream, r != 0 ? 8 : 4);
    xwriteItem (stream, "70"); xwriteItem (stream, "1");
    xwriteItem (stream, "43"); xwriteItem (stream, "0.0");

    // The quarter bulge on a vertex turns the segment to the next vertex into a clockwise quarter
    // arc, so it is set on the vertex where each corner's arc begins.
    auto vertex = [stream] (int vx, int vy, bool arcStart)
    {
        xwriteItem (stream, "10"); XwriteInt (stream, vx);
        xwriteItem (stream, "20"); XwriteInt (stream, vy);
        if (arcStart)
        {
            xwriteItem (stream, "42");
            xwriteItem (stream, quarterBulgeText);
        }
    };

    if (r == 0)
    {
        vertex (x, y, false);
        vertex (right, y, false);
        vertex (right, bottom, false);
        vertex (x, bottom, false);
        return;
    }
    // Each rounded corner is an arc between points r in from the corner on its two edges, with
    // straight edges between them. The path runs clockwise, starting on the left edge just below
    // the top-left corner.
    vertex (x, y - r, true);
    vertex (x + r, y, false);
    vertex (right - r, y, true);
    vertex (right, y - r, false);
    vertex (right, bottom + r, true);
    vertex (right - r, bottom, false);
    vertex (x + r, bottom, true);
    vertex (x, bottom + r, false);
}

void XDxfDocWriter::XwriteEllipse (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                   int width, int height, juce::uint32 colour)
{
    // The centre is the middle of the box, measured downward from the top edge.
    const double cx = topLeft.x + width * 0.5;
    const double cy = topLeft.y - height * 0.5;

    xwriteEntityHeader (stream, handle, "ELLIPSE", "AcDbEllipse", colour);
    xwriteItem (stream, "10"); XwriteFloat (stream, (float) cx);
    xwriteItem (stream, "20"); XwriteFloat (stream, (float) cy);
    // Codes 11 and 21 give the major axis endpoint relative to the centre: along x for a wide box,
    // otherwise along y, so a square uses y. Example: 40 by 10 at (0, 10) gives centre (20, 5),
    // major axis (20, 0) and ratio 0.25.
    if (width > height)
    {
        xwriteItem (stream, "11"); XwriteFloat (stream, (float) (cx - topLeft.x));
        xwriteItem (stream, "21"); xwriteItem (stream, "0.0");
    }
    else
    {
        xwriteItem (stream, "11"); xwriteItem (stream, "0.0");
        xwriteItem (stream, "21"); XwriteFloat (stream, (float) (topLeft.y - cy));
    }
    xwriteItem (stream, "40"); XwriteFloat (stream, (float) axisRatio (width, height));
    // Parameters from 0 to 2 pi make a full ellipse.
    xwriteItem (stream, "41"); xwriteItem (stream, "0");
    xwriteItem (stream, "42"); xwriteItem (stream, twoPiText);
}

void XDxfDocWriter::XwriteString (juce::OutputStream* stream, juce::uint32& handle, const juce::String& text,
                                  juce::Point<int> topLeft, int width, int height, float textHeight,
                                  VelmarDXFStringAlignment alignment, juce::uint32 colour)
{
    // The insertion x follows the alignment: the left edge by default, the middle for
    // middle-centre and the right edge for middle-right. The y is the box's vertical middle.
    int insertX = topLeft.x;
    if (alignment == VELMAR_DXF_MIDDLE_CENTER)
        insertX = topLeft.x + width / 2;
    else if (alignment == VELMAR_DXF_MIDDLE_RIGHT)
        insertX = topLeft.x + width;

    xwriteEntityHeader (stream, handle, "MTEXT", "AcDbMText", colour);
    xwriteItem (stream, "10"); XwriteInt (stream, insertX);
    xwriteItem (stream, "20"); XwriteInt (stream, topLeft.y - height / 2);
    xwriteItem (stream, "40"); XwriteFloat (stream, textHeight);
    xwriteItem (stream, "41"); XwriteInt (stream, width);
    // The alignment value is written directly as code 71.
    xwriteItem (stream, "71"); XwriteInt (stream, (juce::int32) alignment);
    xwriteItem (stream, "72"); xwriteItem (stream, "1");

    juce::String escaped;
    // Every character, ASCII included, is written as a 7-byte \U+XXXX escape, hence the
    // preallocation; 'A' becomes \U+0041.
    escaped.preallocateBytes ((size_t) text.length() * 7 + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty(); )
    {
        char unit[16];
        std::snprintf (unit, sizeof (unit), "\\U+%04X", (unsigned int) (p.getAndAdvance() & 0xFFFF));
        escaped += unit;
    }
    xwriteItem (stream, "1");
    xwriteItem (stream, escaped.toRawUTF8());
    // Fixed line-spacing codes close the text entity.
    xwriteItem (stream, "73"); xwriteItem (stream, "1");
    xwriteItem (stream, "44"); xwriteItem (stream, "1.0");
}

//==============================================================================
void XDxfDocWriter::xwriteHatchStart (juce::OutputStream* stream, juce::uint32& handle, juce::uint32 colour, int edges)
{
    xwriteEntityHeader (stream, handle, "HATCH", "AcDbHatch", colour);
    // The fixed part of a solid hatch with one boundary path. Code 93 then gives the edge count,
    // which must match the edges the caller writes before xwriteHatchEnd: 8 for a rectangle, 1 for
    // an ellipse, 3 for a triangle.
    static const char* const fixed[] = { "10", "0.0", "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0",
                                         "2", "SOLID", "70", "1", "71", "1", "91", "1", "92", "1" };
    for (auto item : fixed)
        xwriteItem (stream, item);
    xwriteItem (stream, "93");
    XwriteInt (stream, edges);
}

void XDxfDocWriter::xwriteHatchEnd (juce::OutputStream* stream, bool ellipse, juce::uint32 boundaryHandle)
{
    xwriteItem (stream, "97");
    // Code 97 counts the source boundary objects: one for an ellipse fill, followed by 330 with
    // the ellipse's handle, and none otherwise.
    if (ellipse)
    {
        xwriteItem (stream, "1");
        xwriteItem (stream, "330");
        XwriteInt (stream, (juce::int32) boundaryHandle);
    }
    else
    {
        xwriteItem (stream, "0");
    }
    xwriteItem (stream, "75"); xwriteItem (stream, ellipse ? "1" : "0");
    xwriteItem (stream, "76"); xwriteItem (stream, "1");
    static const char* const seed[] = { "98", "1", "10", "0.0", "20", "0.0", "450", "0", "451", "0", "460", "0.0", "461", "0.0" };
    for (auto item : seed)
        xwriteItem (stream, item);
    xwriteItem (stream, "452"); xwriteItem (stream, ellipse ? "0" : "1");
    static const char* const gradient[] = { "462", "1.0", "453", "2", "463", "0.0", "463", "1.0", "470", "LINEAR" };
    for (auto item : gradient)
        xwriteItem (stream, item);
}

void XDxfDocWriter::XwriteFillRectangle (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                         int width, int height, juce::uint16 cornerRadius, juce::uint32 colour)
{
    const int x = topLeft.x, y = topLeft.y, r = cornerRadius;
    const int right = x + width, bottom = y - height;

    // Eight edges: four corner arcs alternating with four sides, clockwise from the top-left
    // corner.
    xwriteHatchStart (stream, handle, colour, 8);
    // Arc edges are type 2 with centre, radius and start and end angles in degrees; 73 = 0 sets
    // the counterclockwise flag off.
    auto arc = [stream, r] (int cx, int cy, int start, int end)
    {
        xwriteItem (stream, "72"); xwriteItem (stream, "2");
        xwriteItem (stream, "10"); XwriteInt (stream, cx);
        xwriteItem (stream, "20"); XwriteInt (stream, cy);
        xwriteItem (stream, "40"); XwriteInt (stream, r);
        xwriteItem (stream, "50"); XwriteInt (stream, start);
        xwriteItem (stream, "51"); XwriteInt (stream, end);
        xwriteItem (stream, "73"); xwriteItem (stream, "0");
    };
    auto line = [stream] (int x1, int y1, int x2, int y2)
    {
        xwriteItem (stream, "72"); xwriteItem (stream, "1");
        xwriteItem (stream, "10"); XwriteInt (stream, x1);
        xwriteItem (stream, "20"); XwriteInt (stream, y1);
        xwriteItem (stream, "11"); XwriteInt (stream, x2);
        xwriteItem (stream, "21"); XwriteInt (stream, y2);
    };
    // Each corner's centre sits r in from that corner on both axes, e.g. (x + r, y - r) for the
    // top-left.
    arc (x + r, y - r, 180, 270);
    line (x + r, y, right - r, y);
    arc (right - r, y - r, 270, 360);
    line (right, y - r, right, bottom + r);
    arc (right - r, bottom + r, 360, 450);
    line (right - r, bottom, x + r, bottom);
    arc (x + r, bottom + r, 90, 180);
    line (x, bottom + r, x, y - r);
    xwriteHatchEnd (stream, false, 0);
}

void XDxfDocWriter::XwriteFillEllipse (juce::OutputStream* stream, juce::uint32& handle, juce::uint32 boundaryHandle,
                                       juce::Point<int> topLeft, int width, int height, juce::uint32 colour)
{
    const double cx = topLeft.x + width * 0.5;
    const double cy = topLeft.y - height * 0.5;

    xwriteHatchStart (stream, handle, colour, 1);
    // One edge of type 3: an elliptic arc from 0 to 360 degrees with the counterclockwise flag
    // set, so the edge closes on itself.
    xwriteItem (stream, "72"); xwriteItem (stream, "3");
    xwriteItem (stream, "10"); XwriteFloat (stream, (float) cx);
    xwriteItem (stream, "20"); XwriteFloat (stream, (float) cy);
    if (width > height)
    {
        xwriteItem (stream, "11"); XwriteFloat (stream, (float) (cx - topLeft.x));
        xwriteItem (stream, "21"); xwriteItem (stream, "0.0");
    }
    else
    {
        xwriteItem (stream, "11"); xwriteItem (stream, "0.0");
        xwriteItem (stream, "21"); XwriteFloat (stream, (float) (topLeft.y - cy));
    }
    xwriteItem (stream, "40"); XwriteFloat (stream, (float) axisRatio (width, height));
    xwriteItem (stream, "50"); xwriteItem (stream, "0.0");
    xwriteItem (stream, "51"); xwriteItem (stream, "360");
    xwriteItem (stream, "73"); xwriteItem (stream, "1");
    // The boundary handle links the hatch to the ellipse entity with that handle.
    xwriteHatchEnd (stream, true, boundaryHandle);
}

void XDxfDocWriter::XwriteFillTriangle (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                        int width, int height, bool pointsLeft, juce::uint32 colour)
{
    const double x = topLeft.x, y = topLeft.y;
    const double right = x + width, bottom = y - height, middle = y - height * 0.5;
    juce::Point<double> corners[3];
    // Pointing left puts the tip at the middle of the left edge and the base on the right edge;
    // pointing right is the mirror. Example: top-left (0, 10), 10 by 10 pointing right gives (0,
    // 10), (10, 5) and (0, 0).
    if (pointsLeft)
    {
        corners[0] = { x, middle };
        corners[1] = { right, bottom };
        corners[2] = { right, y };
    }
    else
    {
        corners[0] = { x, y };
        corners[1] = { right, middle };
        corners[2] = { x, bottom };
    }

    xwriteHatchStart (stream, handle, colour, 3);
    // Three line edges, each from one corner to the next; the last wraps back to the first to
    // close the triangle.
    for (int i = 0; i < 3; ++i)
    {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % 3];
        xwriteItem (stream, "72"); xwriteItem (stream, "1");
        xwriteItem (stream, "10"); XwriteFloat (stream, (float) a.x);
        xwriteItem (stream, "20"); XwriteFloat (stream, (float) a.y);
        xwriteItem (stream, "11"); XwriteFloat (stream, (float) b.x);
        xwriteItem (stream, "21"); XwriteFloat (stream, (float) b.y);
    }
    xwriteHatchEnd (stream, false, 0);
}

//==============================================================================
ImageInfo* XDxfDocWriter::XaddImage (const juce::String& name, juce::uint32& handle)
{
    // The entry takes the next handle from the counter and is stored on the singleton's list; the
    // returned pointer is the stored entry.
    auto* entry = new ImageInfo();
    entry->name = name;
    entry->handle = handle++;
    return C_SingletonDXF.images.add (entry);
}

void XDxfDocWriter::XwriteImage (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                 int width, int height, ImageInfo image)
{
    // Height is unused: the picture's own aspect ratio and the box width alone fix its size.
    juce::ignoreUnused (height);

    const void* bytes = nullptr;
    size_t size = 0;
    // The bytes come from the entry's own data when set, otherwise from the embedded resource of
    // the same name; a negative resource size counts as none.
    if (image.data != nullptr)
    {
        bytes = image.data->getData();
        size = image.data->getSize();
    }
    else
    {
        int resourceSize = 0;
        bytes = BinaryData::getNamedResource (image.name.toRawUTF8(), resourceSize);
        size = (size_t) juce::jmax (0, resourceSize);
    }

    float pixelWidth = 0.0f, pixelHeight = 0.0f;
    // The picture is decoded only for its pixel size; a missing or undecodable picture stays 0 by
    // 0.
    if (bytes != nullptr && size > 0)
    {
        const auto picture = XImageDecoder::XdecodeImage (bytes, size);
        if (picture.isValid())
        {
            pixelWidth = (float) picture.getWidth();
            pixelHeight = (float) picture.getHeight();
        }
    }

    // A picture without pixels is placed at scale 1 (no 0 / 0).
    const float scale = pixelWidth > 0.0f ? juce::jmin (1.0f, (float) width / pixelWidth) : 1.0f;
    // The picture is only ever scaled down to fit the width, never up, and is centred across the
    // box. Its insertion point is its lower-left corner, the top minus the scaled height. Example:
    // a 200-pixel-wide picture in a 100-wide box gets scale 0.5 and x at the box's left edge; if
    // it is 100 pixels high, its bottom sits 50 below the top.
    const float insertX = (float) topLeft.x + ((float) width - pixelWidth * scale) * 0.5f;
    const float insertY = (float) topLeft.y - pixelHeight * scale;

    // A header of its own with no colour code, using one handle.
    xwriteItem (stream, "0"); xwriteItem (stream, "IMAGE");
    xwriteItem (stream, "5"); XwriteInt (stream, (juce::int32) handle++);
    xwriteItem (stream, "100"); xwriteItem (stream, "AcDbEntity");
    xwriteItem (stream, "100"); xwriteItem (stream, "AcDbRasterImage");
    xwriteItem (stream, "10"); XwriteFloat (stream, insertX);
    xwriteItem (stream, "20"); XwriteFloat (stream, insertY);
    // Both pixel vectors have length scale, so each pixel is scale units square. Codes 13 and 23
    // give the pixel size, and 340 refers to the handle that XaddImage gave the image.
    xwriteItem (stream, "11"); XwriteFloat (stream, scale);
    xwriteItem (stream, "21"); xwriteItem (stream, "0.0");
    xwriteItem (stream, "31"); xwriteItem (stream, "0.0");
    xwriteItem (stream, "12"); xwriteItem (stream, "0.0");
    xwriteItem (stream, "22"); XwriteFloat (stream, scale);
    xwriteItem (stream, "32"); xwriteItem (stream, "0.0");
    xwriteItem (stream, "13"); XwriteInt (stream, (juce::int32) pixelWidth);
    xwriteItem (stream, "23"); XwriteInt (stream, (juce::int32) pixelHeight);
    xwriteItem (stream, "340"); XwriteInt (stream, (juce::int32) image.handle);
    // Code 71 = 1 is followed by a rectangular clip from (0, 0) to the pixel size.
    xwriteItem (stream, "71"); xwriteItem (stream, "1");
    xwriteItem (stream, "14"); xwriteItem (stream, "0");
    xwriteItem (stream, "24"); xwriteItem (stream, "0");
    xwriteItem (stream, "14"); XwriteInt (stream, (juce::int32) pixelWidth);
    xwriteItem (stream, "24"); XwriteInt (stream, (juce::int32) pixelHeight);
}
