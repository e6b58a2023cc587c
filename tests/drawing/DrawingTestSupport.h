/*
 * Shared helpers for drawing tests: definition libraries are loaded once, objects are built by
 * definition ID through XBaseObject::XcreateObject, and objects are written as XML between the
 * common header and footer and parsed back. A fixture page holds one drawing of every kind. Each
 * builder calls ensureDefinitions before using the factory, so the order in which tests call them
 * does not matter. Parsing helpers return nullptr or an empty list on text they cannot read, so a
 * test fails on its expectations rather than crashing.
 */
#pragma once
#include <gtest/gtest.h>
#include "model/ModelTestSupport.h"
#include "drawing/XDrawingImageComponent.h"
#include "drawing/XDrawingLabelComponent.h"
#include "drawing/XDrawingPageButtonComponent.h"
#include "drawing/XDrawingShapeComponents.h"
#include "drawing/XDrawingWebBrowserComponent.h"
#include "containers/XBaseContainer.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "foundation/XResources.h"
#include "foundation/XUtility.h"
#include "export/XDxfDocWriter.h"
#include <memory>

// Drawing objects made by the factory, written under the common XML header and read back,
// and a page holding one drawing of every kind.
namespace drawingtest
{
    using modeltest::LogCapture;
    using modeltest::Lines;
    using modeltest::toLines;

    // Definition IDs of each kind (the first of two where there are two).
    constexpr VelmarObjectID C_labelID = 70010, C_rectangleID = 70011, C_imageID = 70015, C_lineID = 70016,
                             C_ellipseID = 70017, C_pageButtonID = 112016, C_webBrowserID = 112105;
    // The control page kind the fixture page is made of.
    constexpr VelmarObjectID C_pageID = 130020;

    // The embedded definition libraries, loaded once per process.
    inline void ensureDefinitions()
    {
        // A function-local static is initialised once per process, so later calls skip the load; a
        // failed load is not retried.
        static const bool loaded = XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
        (void) loaded;
    }

    // Returns nullptr both when the factory gives nothing and when the object is not a T; in the
    // second case the unique_ptr still deletes it.
    template <typename T = XBaseObject>
    std::unique_ptr<T> make (VelmarObjectID id)
    {
        ensureDefinitions();
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* typed = dynamic_cast<T*> (object.get());
        if (typed == nullptr)
            return nullptr;
        // Ownership moves to the typed pointer only after the cast succeeds, so no path leaks or
        // frees the object twice.
        object.release();
        return std::unique_ptr<T> (typed);
    }

    // A small PNG of one colour.
    inline juce::MemoryBlock pngBytes (int width, int height, juce::Colour colour)
    {
        // Cleared to the colour so every pixel is the same, e.g. pngBytes (2, 2, green) encodes
        // four green pixels.
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // The object's element under the common header, as a file's text; ok tells whether
    // every write succeeded.
    inline juce::String writeDocument (const juce::File& file, const std::function<bool (juce::FileOutputStream*)>& body,
                                       bool* ok = nullptr)
    {
        return modeltest::writeToText (file, [&] (juce::FileOutputStream* out)
        {
            // The && chain stops at the first failing write, so neither body nor footer runs after
            // a failed header and false reaches writeToText.
            return XXMLUtility::XwriteXMLHeader (out, VELMAR_XML_CONTROL_PANEL) && body (out)
                && XXMLUtility::XwriteXMLFooter (out);
        }, ok);
    }

    inline juce::String writeObject (const juce::File& file, XBaseObject& object, bool* ok = nullptr)
    {
        return writeDocument (file, [&] (juce::FileOutputStream* out) { return object.XupdateXML (out, true, true, true); }, ok);
    }

    // The object the first COMPONENT element of a document's text makes, built from its DEF_ID.
    inline std::unique_ptr<XBaseObject> loadObject (const juce::String& text)
    {
        ensureDefinitions();
        // Returns nullptr for unparsable text, for a missing COMPONENT element, or when XloadXML
        // rejects the element; a missing DEF_ID reads as 0.
        auto root = juce::parseXML (text);
        if (root == nullptr)
            return nullptr;
        auto* element = root->getChildByName ("COMPONENT");
        if (element == nullptr)
            return nullptr;
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (element->getIntAttribute ("DEF_ID"), nullptr, nullptr));
        // A null object from an unknown DEF_ID falls through and is returned as nullptr.
        if (object != nullptr && ! object->XloadXML (element))
            return nullptr;
        return object;
    }

    // The attributes of the first COMPONENT element, in order, as "NAME=value".
    inline Lines attributes (const juce::String& text)
    {
        // Stays empty when the text does not parse or has no COMPONENT element.
        Lines result;
        auto root = juce::parseXML (text);
        if (root == nullptr)
            return result;
        if (auto* element = root->getChildByName ("COMPONENT"))
            for (int i = 0; i < element->getNumAttributes(); ++i)
                result.push_back ((element->getAttributeName (i) + "=" + element->getAttributeValue (i)).toStdString());
        return result;
    }

    // Writes a 32-bit value most significant byte first (picture headers).
    inline void putBigEndian (void* at, juce::uint32 value)
    {
        auto* b = static_cast<juce::uint8*> (at);
        // For 0x01020304 the bytes written are 01, 02, 03, 04.
        b[0] = (juce::uint8) (value >> 24); b[1] = (juce::uint8) (value >> 16); b[2] = (juce::uint8) (value >> 8); b[3] = (juce::uint8) value;
    }

    inline bool hasAttribute (const juce::String& text, const char* name)
    {
        // Matching "NAME=" rather than the bare name keeps "X" from matching an attribute called
        // "XY".
        for (auto& line : attributes (text))
            if (juce::String (line).startsWith (juce::String (name) + "="))
                return true;
        return false;
    }

    // Texts a page name or label may hold that break markup, scripts and links.
    inline juce::String hostileText()
    {
        // Quotes, a backslash, a closing script tag, an entity start, CR LF, U+2028 (the Unicode
        // line separator) and angle brackets each break a different kind of escaping.
        return juce::String ("q\"b\\s</script>&#c\r\nl") + juce::String::charToString ((juce::juce_wchar) 0x2028) + "'<>end";
    }

    // One drawing of every kind, placed apart on a page; hostile puts the hostile texts into
    // every text field. The pointers stay owned by the page.
    struct FixturePage
    {
        // Owns the page, which owns every drawing added to it; the typed pointers below borrow
        // from it.
        std::unique_ptr<XBaseObject> pageObject;
        XBaseContainer* page = nullptr;
        XDrawingEllipseComponent* ellipse = nullptr;
        XDrawingEllipseComponent* filledEllipse = nullptr;
        XDrawingRectangleComponent* rectangle = nullptr;
        XDrawingRectangleComponent* filledRectangle = nullptr;
        XDrawingLineComponent* line = nullptr;
        XDrawingLabelComponent* label = nullptr;
        XDrawingImageComponent* image = nullptr;
        XDrawingPageButtonComponent* textButton = nullptr;
        XDrawingPageButtonComponent* imageButton = nullptr;
        XDrawingWebBrowserComponent* browser = nullptr;
    };

    inline FixturePage makeFixturePage (bool hostile)
    {
        ensureDefinitions();
        FixturePage f;
        f.pageObject.reset (XBaseObject::XcreateObject (C_pageID, nullptr, nullptr));
        f.page = dynamic_cast<XBaseContainer*> (f.pageObject.get());
        // When the page kind is not a container, every drawing pointer stays null.
        if (f.page == nullptr)
            return f;
        // Large enough for every drawing: the farthest, the browser, reaches 400+300=700 across
        // and 220+200=420 down.
        f.page->containerWidth = 1000;
        f.page->containerHeight = 750;
        // Each drawing is created with the page as parent and filled by the callback before
        // XaddChild, so it is complete when added.
        auto add = [&f] (VelmarObjectID id, int x, int y, int w, int h, const std::function<void (XDrawingComponent&)>& fill)
        {
            auto* object = dynamic_cast<XDrawingComponent*> (XBaseObject::XcreateObject (id, f.pageObject.get(), nullptr));
            object->x = x; object->y = y; object->width = w; object->height = h;
            fill (*object);
            f.page->XaddChild (object);
            return object;
        };
        // One text feeds the label, both button labels, the hostile image and page names and the
        // browser URL.
        const juce::String text = hostile ? hostileText() : juce::String ("Text");
        f.ellipse = dynamic_cast<XDrawingEllipseComponent*> (add (C_ellipseID, 10, 20, 60, 40, [] (XDrawingComponent&) {}));
        // 112104 is the second ellipse kind, made filled with a thicker red line.
        f.filledEllipse = dynamic_cast<XDrawingEllipseComponent*> (add (112104, 100, 20, 80, 50, [] (XDrawingComponent& o)
        {
            auto& e = dynamic_cast<XDrawingEllipseComponent&> (o); e.fillArea = true; e.lineThickness = 3; e.componentColour = "Red";
        }));
        f.rectangle = dynamic_cast<XDrawingRectangleComponent*> (add (C_rectangleID, 200, 20, 100, 100, [] (XDrawingComponent& o)
        {
            dynamic_cast<XDrawingRectangleComponent&> (o).lineThickness = 5; o.borderColour = "blue";
        }));
        // 112102 is the second rectangle kind, made filled in lime.
        f.filledRectangle = dynamic_cast<XDrawingRectangleComponent*> (add (112102, 320, 20, 60, 60, [] (XDrawingComponent& o)
        {
            dynamic_cast<XDrawingRectangleComponent&> (o).fillArea = true; o.componentColour = "lime";
        }));
        f.line = dynamic_cast<XDrawingLineComponent*> (add (C_lineID, 10, 150, 200, 40, [] (XDrawingComponent& o)
        {
            auto& l = dynamic_cast<XDrawingLineComponent&> (o); l.lineType = 4; l.lineThickness = 6; o.borderColour = "red";
        }));
        f.label = dynamic_cast<XDrawingLabelComponent*> (add (C_labelID, 250, 150, 120, 40, [&text] (XDrawingComponent& o)
        {
            auto& l = dynamic_cast<XDrawingLabelComponent&> (o); l.labelText = text; l.dynamicLabelText = text; o.fontSize = 16;
            o.componentColour = "navy";
        }));
        f.image = dynamic_cast<XDrawingImageComponent*> (add (C_imageID, 10, 220, 150, 100, [&text, hostile] (XDrawingComponent& o)
        {
            auto& i = dynamic_cast<XDrawingImageComponent&> (o);
            // In hostile mode the picture name embeds the hostile text between "pictures/" and
            // ".png".
            i.picture.name = hostile ? "pictures/" + text + ".png" : juce::String ("pictures/green.png");
            i.picture.data = pngBytes (20, 10, juce::Colours::green);
        }));
        f.textButton = dynamic_cast<XDrawingPageButtonComponent*> (add (C_pageButtonID, 200, 220, 80, 40, [&text, hostile] (XDrawingComponent& o)
        {
            auto& b = dynamic_cast<XDrawingPageButtonComponent&> (o);
            b.pageName = hostile ? "A&B #" + text : juce::String ("Main Hall");
            b.label = text;
        }));
        f.imageButton = dynamic_cast<XDrawingPageButtonComponent*> (add (C_pageButtonID, 300, 220, 80, 40, [&text] (XDrawingComponent& o)
        {
            auto& b = dynamic_cast<XDrawingPageButtonComponent&> (o);
            // The picture name is the embedded resource's identifier, not a file path.
            b.buttonType = 2; b.pageName = "Second"; b.label = text; b.picture.name = "BlankImage_png";
        }));
        f.browser = dynamic_cast<XDrawingWebBrowserComponent*> (add (C_webBrowserID, 400, 220, 300, 200, [&text] (XDrawingComponent& o)
        {
            // Only the first three characters go into the query, "Tex" or q"b, so the URL stays
            // short while still carrying a quote in hostile mode.
            auto& w = dynamic_cast<XDrawingWebBrowserComponent&> (o); w.homeURL = "http://127.0.0.1/?a=1&b=" + text.substring (0, 3);
            w.showMenuBar = w.showBack = true;
        }));
        return f;
    }
}
