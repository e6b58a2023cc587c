/*
 * Fuzzes every drawing kind. Each kind's element comes from saving a child of the fixture page. A
 * copy of it gets hostile values, random numbers or random characters in its attributes, and often
 * a damaged base-64 picture, and is then loaded into a model. Models that load get a GUI object
 * that is painted, exported to DXF and, for sizable ones, to HTML and script. Each model is then
 * saved again and the text reparsed. A fixed seed makes each run repeat the same mutations, so a
 * failing element printed with its message can be reproduced.
 */
#include "drawing/DrawingGUITestSupport.h"
#include "export/XDxfDocWriter.h"
#include "support/TestEnvironment.h"

namespace drawingfuzztest
{

using namespace drawingtest;

namespace
{
    // Values that break numbers, sizes, flags and base-64 counts.
    const char* const C_hostileValues[] = {
        "", "-1", "0", "2147483647", "-2147483648", "99999999999999999999", "1e308", "NaN", "-0", "0x7FFFFFFF",
        "TRUE", "yes", "-5.AAAA", "99999999.AAAA", "2147483647.QUJD", "12.", ".", "3.@@@@", "Red", "#12345678",
        "\xe2\x80\xa8", "../../../etc/passwd", "~/x.png", "BlankImage_png",
    };

    // Picture bytes of kinds a panel file may carry: whole, cut, damaged, or declaring a huge size.
    juce::MemoryBlock damagedPicture (juce::Random& random)
    {
        juce::MemoryBlock bytes;
        if (random.nextBool())
            bytes = pngBytes (1 + random.nextInt (40), 1 + random.nextInt (40), juce::Colour ((juce::uint32) random.nextInt()));
        else
        {
            juce::Image image (juce::Image::RGB, 1 + random.nextInt (40), 1 + random.nextInt (40), true);
            juce::MemoryOutputStream out;
            juce::JPEGImageFormat().writeImageToStream (image, out);
            bytes = out.getMemoryBlock();
        }
        auto* b = static_cast<juce::uint8*> (bytes.getData());
        // One picture in four is left whole. The others are cut short, get up to six bytes
        // overwritten at random places, or are given a huge declared size.
        switch (random.nextInt (4))
        {
            case 0: break;
            // The new length is below the old one, anywhere from zero up to one byte less, so an
            // empty block can come out.
            case 1: bytes.setSize ((size_t) random.nextInt ((int) bytes.getSize())); break;
            case 2:
                for (int n = 0; n < 1 + random.nextInt (6); ++n)
                    b[random.nextInt ((int) bytes.getSize())] = (juce::uint8) random.nextInt (256);
                break;
            default:
                // Only PNG bytes change here. A PNG begins with the byte 0x89 and keeps its width
                // and height big-endian at offsets 16 and 20, so the width becomes 0x7FFFFFF0
                // while the data stays small. JPEG bytes fall through unchanged.
                if (bytes.getSize() > 24 && b[0] == 0x89)
                {
                    putBigEndian (b + 16, 0x7FFFFFF0u);
                    putBigEndian (b + 20, (juce::uint32) random.nextInt());
                }
                break;
        }
        return bytes;
    }

    void mutate (juce::XmlElement& element, juce::Random& random)
    {
        // One to four attribute changes are made; an element without attributes gets none, only
        // the picture below.
        const int changes = 1 + random.nextInt (4);
        for (int n = 0; n < changes && element.getNumAttributes() > 0; ++n)
        {
            const auto name = element.getAttributeName (random.nextInt (element.getNumAttributes()));
            // DEF_ID is never changed, so the factory can still build the kind. A skipped pick
            // still uses up one of the changes.
            if (name == "DEF_ID")
                continue;
            juce::String value;
            switch (random.nextInt (3))
            {
                case 0: value = juce::String::fromUTF8 (C_hostileValues[random.nextInt ((int) std::size (C_hostileValues))]); break;
                case 1: value = juce::String (random.nextInt64()); break;
                default:
                    for (int k = random.nextInt (40); k > 0; --k)
                        value += juce::String::charToString ((juce::juce_wchar) (1 + random.nextInt (0x3000)));
                    break;
            }
            element.setAttribute (name, value);
        }
        // About one element in three also gets an IMAGE_DATA attribute, whether or not its kind
        // holds a picture.
        if (random.nextInt (3) == 0)
            element.setAttribute ("IMAGE_DATA", damagedPicture (random).toBase64Encoding());
    }
}

// Mutated elements of every drawing kind are loaded, shown, painted, exported to DXF and the web
// and written again; nothing may crash or read outside its memory (run under AddressSanitizer).
TEST_F (DrawingGUIFixture, MutatedDrawingsLoadPaintAndExportWithoutCrashing)
{
    auto fixture = makeFixturePage (true);
    ASSERT_NE (fixture.page, nullptr);
    const auto file = XTestEnvironment::home().getChildFile ("fuzz.xml");
    std::vector<std::unique_ptr<juce::XmlElement>> originals;
    for (auto* child : fixture.page->children)
    {
        // Writing a page child and reparsing the file gives the element form the loader reads; its
        // COMPONENT child is kept as the seed.
        auto root = juce::parseXML (writeObject (file, *child));
        ASSERT_NE (root, nullptr);
        auto* element = root->getChildByName ("COMPONENT");
        ASSERT_NE (element, nullptr);
        originals.push_back (std::make_unique<juce::XmlElement> (*element));
    }

    juce::Random random (2026);
    int loaded = 0;
    for (int round = 0; round < 60; ++round)
        for (const auto& original : originals)
        {
            juce::XmlElement element (*original);
            mutate (element, random);
            // The kind comes from the unmutated DEF_ID, so the factory must produce a model every
            // time.
            std::unique_ptr<XBaseObject> model (XBaseObject::XcreateObject (element.getIntAttribute ("DEF_ID"), nullptr, nullptr));
            ASSERT_NE (model, nullptr);
            // A refused element is allowed; only models that load are counted and go on to
            // painting and export.
            if (! model->XloadXML (&element))
                continue;
            ++loaded;

            // The GUI object is made from the model's GUI ID with the model as its data, so it
            // must be destroyed before the model.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (model->guiObjectID, nullptr, model.get()));
            if (auto* gui = dynamic_cast<XGUIComponent*> (object.get()))
            {
                gui->XinstantiateGUIChildObject();
                // A small transparent ARGB canvas runs the paint paths without any window.
                juce::Image canvas (juce::Image::ARGB, 64, 64, true);
                juce::Graphics g (canvas);
                if (auto* component = dynamic_cast<juce::Component*> (object.get()))
                    component->paintEntireComponent (g, true);
            }

            {
                // The block limits the export scope and the stream to the DXF write, and closes
                // the stream before the file is deleted and reused below.
                XDxfExportScope scope;
                // A JUCE FileOutputStream appends to an existing file, so each write starts from a
                // deleted one.
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::Point<int> origin, second;
                juce::uint32 handle = 100;
                model->XprintDXF (&out, &origin, &second, handle);
            }
            if (auto* sizable = dynamic_cast<XSizableComponent*> (model.get()))
            {
                const auto script = XTestEnvironment::home().getChildFile ("fuzz.js");
                file.deleteFile();
                script.deleteFile();
                juce::FileOutputStream html (file), js (script);
                XWebControlHash hash;
                int first = 0, counter = 0;
                sizable->XgenerateWebFiles (&html, &js, hash, first, counter);
            }
            // The GUI object goes first, so the final save sees the model alone.
            object.reset();
            // The saved mutated model must still be XML the parser accepts. On failure the mutated
            // element is printed so the case can be run again.
            EXPECT_TRUE (juce::parseXML (writeObject (file, *model)) != nullptr) << element.toString().toStdString();
        }
    // Most mutated elements still load; the run must have exercised the painting and export paths.
    EXPECT_GT (loaded, 300);
}

} // namespace drawingfuzztest
