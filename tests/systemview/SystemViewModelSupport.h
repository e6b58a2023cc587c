#pragma once
#include "model/ModelTestSupport.h"
#include "support/XDxfTestDocument.h"
#include "support/XSystemViewFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailLink.h"
#include <memory>

// What the system view's model tests share: the design tool's definitions, objects of the
// factory, element texts written to a file and read back, and a DXF document with the image
// definitions its pictures need.
namespace systemviewtest
{
    using namespace modeltest;

    inline void loadDefinitions()
    {
        XSystemViewFixture::XdefineDefinitions();
    }

    // An object of the factory as the class expected; null (with a failure) otherwise.
    template <typename T>
    std::unique_ptr<T> make (VelmarObjectID id, const XBaseObject* parent = nullptr)
    {
        loadDefinitions();
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, parent, nullptr));
        auto* typed = dynamic_cast<T*> (object.get());
        EXPECT_NE (typed, nullptr) << id;
        if (typed != nullptr)
            object.release();
        return std::unique_ptr<T> (typed);
    }

    inline juce::File testFile (const juce::String& name)
    {
        return XTestEnvironment::home().getChildFile (name);
    }

    // What the object writes as its element.
    inline juce::String elementText (XBaseObject& object, bool* result = nullptr)
    {
        return writeToText (testFile ("element.xml"),
                            [&] (juce::FileOutputStream* out) { return object.XupdateXML (out, false, false, false); },
                            result);
    }

    // The object's attribute chain as written (without the closing ">").
    inline juce::String attributeText (XBaseObject& object)
    {
        return writeToText (testFile ("attributes.xml"),
                            [&] (juce::FileOutputStream* out) { return object.XupdateXMLAttribute (out, false, false); });
    }

    inline std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    // A stream on which every write fails.
    inline std::unique_ptr<juce::FileOutputStream> failingStream()
    {
        return std::make_unique<juce::FileOutputStream> (juce::File ("/dev/full"), 0);
    }

    // A DXF document around the entities, with the image definitions of the pictures they
    // registered, so that ezdxf resolves every IMAGE.
    inline bool writeDxf (const juce::File& file, const std::function<bool (juce::FileOutputStream&)>& entities)
    {
        XDxfExportScope scope;
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        auto text = [&out] (const juce::String& t) { return out.write (t.toRawUTF8(), t.getNumBytesAsUTF8()); };
        if (! text ("0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n9\r\n$HANDSEED\r\n5\r\nFFFFF\r\n0\r\nENDSEC\r\n"
                    "0\r\nSECTION\r\n2\r\nENTITIES")
            || ! entities (out))
            return false;
        text ("\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nOBJECTS"
              "\r\n0\r\nDICTIONARY\r\n5\r\nFFF0\r\n100\r\nAcDbDictionary\r\n3\r\nACAD_IMAGE_DICT\r\n350\r\nFFF1"
              "\r\n0\r\nDICTIONARY\r\n5\r\nFFF1\r\n330\r\nFFF0\r\n100\r\nAcDbDictionary");
        int n = 0;
        for (auto* image : XDxfDocWriter::XgetImages())
            text ("\r\n3\r\nIMAGE" + juce::String (n++) + "\r\n350\r\n" + juce::String ((int) image->handle));
        for (auto* image : XDxfDocWriter::XgetImages())
            text ("\r\n0\r\nIMAGEDEF\r\n5\r\n" + juce::String ((int) image->handle)
                  + "\r\n330\r\nFFF1\r\n100\r\nAcDbRasterImageDef\r\n90\r\n0\r\n1\r\n" + image->name
                  + ".png\r\n10\r\n10.0\r\n20\r\n8.0\r\n11\r\n1.0\r\n21\r\n1.0\r\n280\r\n1\r\n281\r\n0");
        return text ("\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    }

    // Every entity of the document as ezdxf reads it, with the audit's errors:
    // {"errors": [...], "entities": [{"type", "colour", "points" | "insert", "size", "u", "text", "fill"}]}.
    inline juce::var readDxf (const juce::File& file)
    {
        static const char* const body = R"PY(
out = {"errors": errors, "entities": []}
for e in doc.modelspace():
    item = {"type": e.dxftype(), "colour": e.dxf.get("true_color", -1)}
    t = e.dxftype()
    if t == "LWPOLYLINE":
        item["points"] = [[p[0], p[1]] for p in e.get_points()]
    elif t == "MTEXT":
        item["text"] = e.plain_text()
        item["insert"] = [e.dxf.insert.x, e.dxf.insert.y]
        item["width"] = e.dxf.get("width", 0)
        item["attachment"] = e.dxf.get("attachment_point", 0)
        item["height"] = e.dxf.get("char_height", 0)
    elif t == "IMAGE":
        item["insert"] = [e.dxf.insert.x, e.dxf.insert.y]
        item["u"] = e.dxf.u_pixel.x
        item["size"] = [e.dxf.image_size.x, e.dxf.image_size.y]
    elif t == "HATCH":
        pts = []
        for path in e.paths:
            if hasattr(path, "edges"):
                for edge in path.edges:
                    if hasattr(edge, "start"):
                        pts.append([edge.start[0], edge.start[1]])
            elif hasattr(path, "vertices"):
                pts += [[v[0], v[1]] for v in path.vertices]
        item["points"] = pts
    out["entities"].append(item)
print(json.dumps(out))
)PY";
        int code = 0;
        auto json = dxftest::XauditDocument (file, body, code);
        EXPECT_EQ (code, 0) << "ezdxf could not read " << file.getFullPathName();
        return json;
    }

    // The entities of one DXF type.
    inline juce::Array<juce::var> entitiesOf (const juce::var& json, const juce::String& type)
    {
        juce::Array<juce::var> result;
        if (auto* all = json["entities"].getArray())
            for (const auto& e : *all)
                if (e["type"].toString() == type)
                    result.add (e);
        return result;
    }
}
