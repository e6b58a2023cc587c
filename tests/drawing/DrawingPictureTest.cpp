/*
 * Tests how an XDrawingPicture turns its name into image bytes and how drawings load picture
 * files. Folders builds a fresh test root with a data folder holding a green PNG, a red PNG
 * outside it, a symbolic link to the outside PNG and a FIFO, then points the XSystemSetting
 * singleton's data folder there. Each test constructs Folders first, so every name is resolved
 * against that layout. It then calls XfillImageData, XloadImageDataFromFile or XgetDXFImageName
 * and checks the return value, the bytes held in picture.data, the error text and whether anything
 * was logged.
 */
#include "drawing/DrawingTestSupport.h"
#include "foundation/XSystemSetting.h"
#include <sys/stat.h>
#include <unistd.h>

namespace drawingpicturetest
{

using namespace drawingtest;

namespace
{
    // A data folder of the test's own with a picture inside and one outside it.
    struct Folders
    {
        Folders()
        {
            LogCapture logFirst;   // the log's own folder is set before the data folder
            root = XmakeTestFolder ("drawing-picture");
            data = root.getChildFile ("data");
            data.getChildFile ("pictures").createDirectory();
            outside = root.getChildFile ("outside.png");
            inside = data.getChildFile ("pictures/in.png");
            inside.replaceWithData (inBytes.getData(), inBytes.getSize());
            outside.replaceWithData (outBytes.getData(), outBytes.getSize());
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.dataFolder = data.getFullPathName();
            // symlink fails when the path already exists, so any link left by an earlier run is
            // removed first; mkfifo's failure on an existing FIFO is ignored because the old one
            // still serves.
            juce::File (data.getChildFile ("pictures/link.png")).deleteFile();
            ::symlink (outside.getFullPathName().toRawUTF8(), data.getChildFile ("pictures/link.png").getFullPathName().toRawUTF8());
            ::mkfifo (data.getChildFile ("pictures/fifo.png").getFullPathName().toRawUTF8(), 0600);
        }

        juce::File root, data, outside, inside;
        // The two PNGs differ in size and colour, so comparing picture.data with either block
        // shows which file was actually read.
        juce::MemoryBlock inBytes = pngBytes (2, 2, juce::Colours::green);
        juce::MemoryBlock outBytes = pngBytes (3, 3, juce::Colours::red);
    };
}

// A stored name is accepted only when it lands inside the data folder. Escapes through "..", "~",
// absolute outside paths or a link to the outside fail and log. A FIFO fails without logging, and
// a bare name can fall back to an embedded resource.
TEST (DrawingPicture, NamesFromAFileResolveOnlyInsideTheDataFolder)
{
    Folders f;
    int blankSize = 0;
    // blankSize receives the byte count of the embedded resource that "BlankImage.png" should
    // resolve to.
    BinaryData::getNamedResource ("BlankImage_png", blankSize);
    enum Outcome { INSIDE, RESOURCE, NOTHING };
    struct Case { juce::String name; Outcome outcome; bool logged; };
    const Case cases[] = {
        { "pictures/in.png", INSIDE, false },
        { f.inside.getFullPathName(), INSIDE, false },
        { "../outside.png", NOTHING, true },
        { f.outside.getFullPathName(), NOTHING, true },
        { "pictures/../../outside.png", NOTHING, true },
        { "a/../../outside.png", NOTHING, true },
        { "~/outside.png", NOTHING, true },
        { "pictures/link.png", NOTHING, true },
        { "pictures/fifo.png", NOTHING, false },
        { "BlankImage.png", RESOURCE, false },
        { "../BlankImage.png", NOTHING, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XDrawingPicture picture;
        picture.name = c.name;
        // A fresh capture per case, so the logged check counts only lines from this one call.
        LogCapture log;
        const bool filled = picture.XfillImageData();
        EXPECT_EQ (filled, c.outcome != NOTHING);
        if (c.outcome == INSIDE)
        {
            EXPECT_EQ (picture.data, f.inBytes);
        }
        if (c.outcome == RESOURCE)
        {
            EXPECT_EQ ((int) picture.data.getSize(), blankSize);
        }
        if (c.outcome == NOTHING)
        {
            EXPECT_TRUE (picture.data.isEmpty());
        }
        EXPECT_EQ (log.lines().size() > 0, c.logged);
    }
}

// With reload set, a name is opened as given even outside the data folder, unlike the stored names
// above, and a successful load clears reload.
TEST (DrawingPicture, ANameJustEnteredOpensWhereItIs)
{
    Folders f;
    XDrawingPicture picture;
    picture.name = f.outside.getFullPathName();
    picture.reload = true;
    EXPECT_TRUE (picture.XfillImageData());
    EXPECT_EQ (picture.data, f.outBytes);
    EXPECT_FALSE (picture.reload);

    // Relative to the data folder when not found where it is.
    XDrawingPicture second;
    second.name = "pictures/in.png";
    second.reload = true;
    EXPECT_TRUE (second.XfillImageData());
    EXPECT_EQ (second.data, f.inBytes);

    // Stored bytes with no reload pending are kept, whatever the name says.
    XDrawingPicture stored;
    // Without a pending reload, existing data short-circuits the lookup, so a missing file still
    // returns true.
    stored.name = "gone.png";
    stored.data = f.outBytes;
    EXPECT_TRUE (stored.XfillImageData());
    EXPECT_EQ (stored.data, f.outBytes);
}

// The limit is inclusive: 0x200000 (2097152) bytes load, one byte more is rejected and the message
// reports 2097153.
TEST (DrawingPicture, FileLoadMessagesAndSizeLimit)
{
    Folders f;
    const auto exact = f.root.getChildFile ("exact.bin");
    const auto over = f.root.getChildFile ("over.bin");
    // The second argument zero-fills the block, and the later setSize with true zeroes the one
    // added byte.
    juce::MemoryBlock bytes (0x200000, true);
    exact.replaceWithData (bytes.getData(), bytes.getSize());
    bytes.setSize (0x200001, true);
    over.replaceWithData (bytes.getData(), bytes.getSize());

    struct Case { juce::String name; bool ok; juce::String message; };
    const Case cases[] = {
        { exact.getFullPathName(), true, "unchanged" },
        { over.getFullPathName(), false, "Image File larger than 2M image size limit, size =2097153" },
        { "", false, "Image File Not Found:" },
        { f.root.getChildFile ("none.png").getFullPathName(), false, "Image File Not Found:" + f.root.getChildFile ("none.png").getFullPathName() },
        { f.data.getFullPathName(), false, "Image File Not Found:" + f.data.getFullPathName() },
        { f.data.getChildFile ("pictures/fifo.png").getFullPathName(), false,
          "Error opening image file :" + f.data.getChildFile ("pictures/fifo.png").getFullPathName() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto image = make<XDrawingImageComponent> (70015);
        // Preset bytes show that every failure leaves data untouched and that error is written
        // only on failure.
        image->picture.data = f.inBytes;
        juce::String error ("unchanged");
        EXPECT_EQ (image->XloadImageDataFromFile (c.name, error), c.ok);
        EXPECT_EQ (error, c.message);
        EXPECT_EQ (image->picture.data.getSize(), c.ok ? (size_t) 0x200000 : f.inBytes.getSize());
    }
    // The page button reads files the same way.
    auto button = make<XDrawingPageButtonComponent> (112016);
    juce::String error;
    EXPECT_TRUE (button->XloadImageDataFromFile (f.inside.getFullPathName(), error));
    EXPECT_EQ (button->picture.data, f.inBytes);
}

// The DXF name keeps only the file name, drops the last extension and appends ".png". "x.y.gif"
// keeps "x.y", and an empty name gives just ".png".
TEST (DrawingPicture, DXFNames)
{
    struct Case { const char* name; const char* dxf; };
    const Case cases[] = { { "a/b/logo.jpeg", "logo.png" }, { "logo", "logo.png" }, { "x.y.gif", "x.y.png" }, { "", ".png" } };
    for (const auto& c : cases)
    {
        XDrawingPicture picture;
        picture.name = c.name;
        EXPECT_EQ (picture.XgetDXFImageName(), c.dxf) << c.name;
    }
}

} // namespace drawingpicturetest
