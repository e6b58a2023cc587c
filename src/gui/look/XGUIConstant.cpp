/*
 * Defines the storage of the shared GUI colours, pin paths, images and stop cursor, and builds or
 * frees them. Each constant is listed once in an X-macro list. Here the same lists expand into
 * definitions, into a table of name, pointer and ARGB value, and into the size and release steps.
 * XinitializeConstant must run on the message thread before any constant is drawn with: it creates
 * each path with new, sets every colour from the table, loads images from BinaryData and records
 * their sizes. XreleaseConstant deletes the paths and the cursor and empties the images.
 */
#include "gui/look/XGUIConstant.h"
#include "foundation/XResources.h"

// Each colour starts default-constructed; its value comes from C_colourTable during
// initialisation.
#define XGUI_DEFINE_COLOUR(name, argb) juce::Colour XGUIConstant::name;
XGUI_CONSTANT_COLOURS (XGUI_DEFINE_COLOUR)
#undef XGUI_DEFINE_COLOUR

#define XGUI_DEFINE_PATH(name) juce::Path* XGUIConstant::name = nullptr;
XGUI_CONSTANT_PATHS (XGUI_DEFINE_PATH)
#undef XGUI_DEFINE_PATH

#define XGUI_DEFINE_SIZED_IMAGE(name, resource, width, height) \
    juce::Image XGUIConstant::name; juce::int32 XGUIConstant::width = 0; juce::int32 XGUIConstant::height = 0;
XGUI_CONSTANT_SIZED_IMAGES (XGUI_DEFINE_SIZED_IMAGE)
#undef XGUI_DEFINE_SIZED_IMAGE

#define XGUI_DEFINE_PLAIN_IMAGE(name, resource) juce::Image XGUIConstant::name;
XGUI_CONSTANT_PLAIN_IMAGES (XGUI_DEFINE_PLAIN_IMAGE)
#undef XGUI_DEFINE_PLAIN_IMAGE

juce::MouseCursor* XGUIConstant::C_customStopCursorPtr = nullptr;

// #name turns the identifier into the table's text name, stored next to the static's address and
// its ARGB value.
#define XGUI_COLOUR_ENTRY(name, argb) { #name, &XGUIConstant::name, (juce::uint32) argb },
const XGUIConstant::XColourEntry XGUIConstant::C_colourTable[XGUIConstant::C_numColours] =
{
    XGUI_CONSTANT_COLOURS (XGUI_COLOUR_ENTRY)
};
#undef XGUI_COLOUR_ENTRY

namespace
{
    // A closed polygon through the points.
    juce::Path* xpolygon (std::initializer_list<juce::Point<float>> points)
    {
        // The caller owns the new path. Once it is stored in a static, xdeletePathsAndCursor frees
        // it.
        auto* path = new juce::Path();
        bool first = true;
        for (auto p : points)
        {
            // The first point starts the sub-path and each later point draws a line to it. Closing
            // joins the last point back to the first.
            if (first)
                path->startNewSubPath (p);
            else
                path->lineTo (p);
            first = false;
        }
        path->closeSubPath();
        return path;
    }

    juce::Path* xellipse()
    {
        auto* path = new juce::Path();
        // Fits the same 15 by 8 box as most of the pin shapes.
        path->addEllipse (0.0f, 0.0f, 15.0f, 8.0f);
        return path;
    }

    juce::Path* xrectangle()
    {
        return xpolygon ({ { 0.0f, 0.0f }, { 15.0f, 0.0f }, { 15.0f, 8.0f }, { 0.0f, 8.0f } });
    }

    juce::Path* xioDiamond()
    {
        // 15 wide and 10 high, a little taller than the 8-high pins.
        return xpolygon ({ { 7.5f, 0.0f }, { 0.0f, 5.0f }, { 7.5f, 10.0f }, { 15.0f, 5.0f } });
    }

    juce::Image xloadImage (const char* resourceName)
    {
        int size = 0;
        // An unknown name gives null data, and the function then returns an invalid image rather
        // than failing.
        if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
            return juce::ImageCache::getFromMemory (data, size);
        return {};
    }

    void xdeletePathsAndCursor()
    {
// Deleting a null pointer does nothing, so this runs both before the first initialisation and
// between repeated ones. The pointers are reset so that a later delete finds null.
#define XGUI_DELETE_PATH(name) delete XGUIConstant::name; XGUIConstant::name = nullptr;
        XGUI_CONSTANT_PATHS (XGUI_DELETE_PATH)
#undef XGUI_DELETE_PATH
        delete XGUIConstant::C_customStopCursorPtr;
        XGUIConstant::C_customStopCursorPtr = nullptr;
    }
}

void XGUIConstant::XinitializeConstant()
{
    JUCE_ASSERT_MESSAGE_THREAD
    xdeletePathsAndCursor();

    // Pin shapes: audio, logic, control, percentage, numeric, byte stream (input, output,
    // input-output each), the two Dante detail shapes and the two physical ones.
    {
        auto* path = new juce::Path();
        path->startNewSubPath (0.0f, 0.0f);
        path->lineTo (11.25f, 0.0f);
        // The control point (15, 4) rounds the right end, giving a shape with a flat left side.
        // The output path mirrors this on the left, and the input-output path rounds both ends.
        path->quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
        path->lineTo (0.0f, 8.0f);
        path->closeSubPath();
        C_audioInputPath = path;
    }
    {
        auto* path = new juce::Path();
        path->startNewSubPath (15.0f, 0.0f);
        path->lineTo (15.0f, 8.0f);
        path->lineTo (3.75f, 8.0f);
        path->quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
        path->closeSubPath();
        C_audioOutputPath = path;
    }
    {
        auto* path = new juce::Path();
        path->startNewSubPath (7.5f, 0.0f);
        path->lineTo (11.25f, 0.0f);
        path->quadraticTo (15.0f, 4.0f, 11.25f, 8.0f);
        path->lineTo (3.75f, 8.0f);
        path->quadraticTo (0.0f, 4.0f, 3.75f, 0.0f);
        path->closeSubPath();
        C_audioInputOutputPath = path;
    }
    // A triangle pointing right with its tip at (15, 4); the output triangle points left.
    C_logicInputPath = xpolygon ({ { 0.0f, 0.0f }, { 15.0f, 4.0f }, { 0.0f, 8.0f } });
    C_logicOutputPath = xpolygon ({ { 0.0f, 4.0f }, { 15.0f, 0.0f }, { 15.0f, 8.0f } });
    C_logicInputOutputPath = xpolygon ({ { 0.0f, 4.0f }, { 7.5f, 0.0f }, { 15.0f, 4.0f }, { 7.5f, 8.0f } });
    C_controlInputPath = xellipse();
    C_controlOutputPath = xellipse();
    C_controlInputOutputPath = xioDiamond();
    C_percentageInputPath = xellipse();
    C_percentageOutputPath = xellipse();
    C_percentageInputOutputPath = xioDiamond();
    // Trapeziums 15 wide and 9 high, narrowing towards the right for input and towards the left
    // for output.
    C_numericInputPath = xpolygon ({ { 0.0f, 0.0f }, { 15.0f, 2.0f }, { 15.0f, 7.0f }, { 0.0f, 9.0f } });
    C_numericOutputPath = xpolygon ({ { 0.0f, 2.0f }, { 15.0f, 0.0f }, { 15.0f, 9.0f }, { 0.0f, 7.0f } });
    C_numericInputOutputPath = xioDiamond();
    C_byteStreamInputPath = xrectangle();
    C_byteStreamOutputPath = xrectangle();
    C_byteStreamInputOutputPath = xrectangle();
    // Example: third is 13.33 and twoThirds is 6.67. The transmit shape is then 12 wide and 20
    // high with its tip at (6, 20). The receive shape is the same outline turned to point left, 20
    // wide and 12 high with its tip at (0, 6).
    const float third = 40.0f / 3.0f, twoThirds = 20.0f / 3.0f;
    C_danteDetailTransmitPath = xpolygon ({ { 12.0f, 0.0f }, { 12.0f, third }, { 6.0f, 20.0f }, { 0.0f, third }, { 0.0f, 0.0f } });
    C_danteDetailReceivePath = xpolygon ({ { 20.0f, 0.0f }, { 20.0f, 12.0f }, { twoThirds, 12.0f }, { 0.0f, 6.0f }, { twoThirds, 0.0f } });
    C_physicalInputPath = xrectangle();
    C_physicalOutputPath = xrectangle();

    // Writes each colour through the table's pointer into its static.
    for (const auto& entry : C_colourTable)
        *entry.colour = juce::Colour (entry.argb);

    // Unlike the pin shapes, this one sits at fixed coordinates: a left-pointing triangle 10 wide
    // and 20 high with its tip at (257, 50).
    C_danteOverviewIOPath = xpolygon ({ { 257.0f, 50.0f }, { 267.0f, 40.0f }, { 267.0f, 60.0f } });

    // Images in table order, then the size statics of the valid ones.
    C_interfaceOnImageData = xloadImage ("NetworkPortOn_png");
    C_interfaceOffImageData = xloadImage ("NetworkPortOff_png");
    C_interfaceIOImageData = xloadImage ("NetworkInterface_png");
    C_rs232IOImageData = xloadImage ("RS232_png");
    C_rs485IOImageData = xloadImage ("RS485_png");
    C_potIOImageData = xloadImage ("Pot_png");
    C_deviceBusyImageData = xloadImage ("PleaseWait_png");
    C_deviceWarningImageData = xloadImage ("Warning_png");
    C_deviceStopImageData = xloadImage ("Stop_png");
    C_readyImageData = xloadImage ("Ready_png");
    C_readyIconImageData = xloadImage ("ReadyIcon_png");
    C_deviceMuteImageData = xloadImage ("MuteIcon_png");
    C_deviceClockOKImageData = xloadImage ("ClockOkIcon_png");
    C_deviceClockErrorImageData = xloadImage ("ClockWarningIcon_png");
    C_modifiedImageData = xloadImage ("ModifiedIcon_png");
    C_lockImageData = xloadImage ("LockIcon_png");
    C_unlockImageData = xloadImage ("UnlockIcon_png");
    C_warningIconImageData = xloadImage ("WarningIcon_png");
    C_errorIconImageData = xloadImage ("ErrorIcon_png");
    C_danteLogoImageData = xloadImage ("device_dante_png");
    C_danteIconImageData = xloadImage ("DanteIcon_png");
    C_editorTileImageData = xloadImage ("Tile_png");
    C_editorTileBlackImageData = xloadImage ("TransparentTileBlack_png");
    // This image also becomes a mouse cursor with hotspot (10, 10) below. When it fails to load,
    // the cursor pointer stays null, because the delete at the start reset it.
    C_customStopCursorImageData = xloadImage ("StopCursor_png");

// Sizes are taken only from images that loaded. A missing image keeps its previous width and
// height, which are 0 at start.
#define XGUI_TAKE_SIZE(name, resource, width, height) \
    if (name.isValid()) { width = name.getWidth(); height = name.getHeight(); }
    XGUI_CONSTANT_SIZED_IMAGES (XGUI_TAKE_SIZE)
#undef XGUI_TAKE_SIZE

    if (C_customStopCursorImageData.isValid())
        C_customStopCursorPtr = new juce::MouseCursor (C_customStopCursorImageData, 10, 10);
    else
        C_customStopCursorImageData = juce::Image();
}

void XGUIConstant::XreleaseConstant()
{
    JUCE_ASSERT_MESSAGE_THREAD
    xdeletePathsAndCursor();
#define XGUI_RELEASE_SIZED_IMAGE(name, resource, width, height) name = juce::Image();
    XGUI_CONSTANT_SIZED_IMAGES (XGUI_RELEASE_SIZED_IMAGE)
#undef XGUI_RELEASE_SIZED_IMAGE
#define XGUI_RELEASE_PLAIN_IMAGE(name, resource) name = juce::Image();
    XGUI_CONSTANT_PLAIN_IMAGES (XGUI_RELEASE_PLAIN_IMAGE)
#undef XGUI_RELEASE_PLAIN_IMAGE
}
