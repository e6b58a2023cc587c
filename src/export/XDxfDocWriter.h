#pragma once
#include "foundation/XJuceHeaders.h"

// Horizontal placement of an MTEXT: DXF attachment point codes.
enum VelmarDXFStringAlignment
{
    VELMAR_DXF_MIDDLE_LEFT = 4,
    VELMAR_DXF_MIDDLE_CENTER = 5,
    VELMAR_DXF_MIDDLE_RIGHT = 6
};

// A picture registered for IMAGE entities: its name, the handle of its image definition and,
// when the caller holds the bytes itself, those bytes (null: the embedded file of that name).
struct ImageInfo
{
    juce::String name;
    juce::uint32 handle = 0;
    juce::MemoryBlock* data = nullptr;
};

// Writes DXF entity records (group code and value lines, each item preceded by CR LF) to an
// open stream. Boxes are given by their top-left corner in drawing coordinates (y up), a width
// and a height; every entity takes its handle from the caller's counter. The colour 0xFF000000
// means "no colour of its own"; any other value is written as a 24-bit true colour.
class XDxfDocWriter
{
public:
    XDxfDocWriter();
    ~XDxfDocWriter();

    static XDxfDocWriter C_SingletonDXF;
    static bool C_classDXFInitialized;
    static constexpr juce::uint32 C_noColour = 0xFF000000u;

    static void XwriteInt (juce::OutputStream* stream, juce::int32 value);
    static void XwriteFloat (juce::OutputStream* stream, float value);

    static void XwriteLine (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> start,
                            juce::Point<int> end, juce::uint32 colour);
    static void XwriteRectangle (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                 int width, int height, juce::uint16 cornerRadius, juce::uint32 colour);
    static void XwriteEllipse (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                               int width, int height, juce::uint32 colour);
    static void XwriteString (juce::OutputStream* stream, juce::uint32& handle, const juce::String& text,
                              juce::Point<int> topLeft, int width, int height, float textHeight,
                              VelmarDXFStringAlignment alignment, juce::uint32 colour);

    // Solid HATCH fills.
    static void XwriteFillRectangle (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                     int width, int height, juce::uint16 cornerRadius, juce::uint32 colour);
    static void XwriteFillEllipse (juce::OutputStream* stream, juce::uint32& handle, juce::uint32 boundaryHandle,
                                   juce::Point<int> topLeft, int width, int height, juce::uint32 colour);
    static void XwriteFillTriangle (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                                    int width, int height, bool pointsLeft, juce::uint32 colour);

    // Images: register a picture (its definition takes a handle), then place it in a box.
    static ImageInfo* XaddImage (const juce::String& name, juce::uint32& handle);
    static void XwriteImage (juce::OutputStream* stream, juce::uint32& handle, juce::Point<int> topLeft,
                             int width, int height, ImageInfo image);

    // The pictures registered by the export in progress, in order of registration.
    static const juce::OwnedArray<ImageInfo>& XgetImages() { return C_SingletonDXF.images; }
    // Empties the registry; an export does this when it ends (see XDxfExportScope).
    static void XclearImages() { C_SingletonDXF.images.clear(); }

    // Writer state; the container print sets the drawing origin (xOffset, yBase).
    juce::String reservedText1;
    juce::String reservedText2;
    juce::int32 reservedNumber = 50;
    juce::int32 xOffset = 0;
    juce::int32 yBase = 0;
    juce::String reservedText3;
    juce::OwnedArray<ImageInfo> images;

private:
    static void xwriteItem (juce::OutputStream* stream, const char* text);
    static void xwriteEntityHeader (juce::OutputStream* stream, juce::uint32& handle, const char* name,
                                    const char* subclass, juce::uint32 colour);
    static void xwriteHatchStart (juce::OutputStream* stream, juce::uint32& handle, juce::uint32 colour, int edges);
    static void xwriteHatchEnd (juce::OutputStream* stream, bool ellipse, juce::uint32 boundaryHandle);

    JUCE_DECLARE_NON_COPYABLE (XDxfDocWriter)
};

// The image registry belongs to one export: this scope empties it when the export starts and
// again when it ends, so entries (and the caller-held bytes they point to) never outlive it.
class XDxfExportScope
{
public:
    XDxfExportScope() { XDxfDocWriter::XclearImages(); }
    ~XDxfExportScope() { XDxfDocWriter::XclearImages(); }

    JUCE_DECLARE_NON_COPYABLE (XDxfExportScope)
};
