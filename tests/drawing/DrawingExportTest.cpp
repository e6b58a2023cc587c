/*
 * Checks how drawing components export to DXF and to web pages. For DXF, components write entities
 * through XprintDXF with a running handle counter. The output is wrapped in a small document, and
 * an embedded Python report returns every entity as JSON, which the tests index by handle. Images
 * registered during export live in the XDxfDocWriter list for as long as an XDxfExportScope is
 * alive; the OBJECTS section reads that list. For the web, each sizable component writes an HTML
 * fragment and a script entry. node then runs the script and returns G_objectList, so the tests
 * compare values as a browser would read them.
 */
#include "drawing/DrawingTestSupport.h"
#include "support/XDxfTestDocument.h"
#include "support/XProcessRunner.h"
#include "support/TestEnvironment.h"

namespace drawingexporttest
{

using namespace drawingtest;

namespace
{
    // For each modelspace entity the report records type, handle and true_color (-1 when unset),
    // plus per-type fields. These are: 2-D start and end for lines, points for polylines, centre
    // for ellipses, insertion point and plain text for MTEXT, path count and source-boundary
    // handles for hatches, and the definition handle for images. It uses doc, errors and json
    // without defining them.
    const char* const C_entityReport = R"PY(
out = {"errors": errors, "entities": []}
for e in doc.modelspace():
    d = {"type": e.dxftype(), "handle": e.dxf.handle, "color": e.dxf.get("true_color", -1)}
    t = e.dxftype()
    if t == "LINE":
        d["start"] = list(e.dxf.start)[:2]; d["end"] = list(e.dxf.end)[:2]
    elif t == "LWPOLYLINE":
        d["points"] = [[p[0], p[1]] for p in e.get_points()]
    elif t == "ELLIPSE":
        d["center"] = list(e.dxf.center)[:2]
    elif t == "MTEXT":
        d["insert"] = list(e.dxf.insert)[:2]; d["text"] = e.plain_text()
    elif t == "HATCH":
        d["paths"] = len(e.paths)
        d["source"] = [str(h) for p in e.paths for h in getattr(p, "source_boundary_objects", [])]
    elif t == "IMAGE":
        d["insert"] = list(e.dxf.insert)[:2]; d["def"] = e.dxf.image_def_handle
    out["entities"].append(d)
print(json.dumps(out))
)PY";

    // The page's drawings as the landed DXF tests frame them: the entities, then one image
    // definition per registered picture.
    bool writePageDXF (const juce::File& file, XBaseContainer& page, juce::Point<int> origin)
    {
        // The scope spans the whole write, so pictures registered by XprintDXF are still listed
        // when the OBJECTS section is written.
        XDxfExportScope scope;
        // A JUCE FileOutputStream writes after existing content, so the old file is removed to
        // start empty.
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        auto text = [&out] (const juce::String& t) { out.write (t.toRawUTF8(), t.getNumBytesAsUTF8()); };
        // ENTITIES is left without a trailing line break because every later chunk starts with its
        // own "\r\n". This keeps DXF's code/value lines paired.
        text ("0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n9\r\n$HANDSEED\r\n5\r\nFFFFF\r\n0\r\nENDSEC\r\n"
              "0\r\nSECTION\r\n2\r\nENTITIES");
        // Handles start at 100 and each XprintDXF call advances the counter; the test below finds
        // the first ellipse at 100.
        juce::uint32 handle = 100;
        juce::Point<int> second;
        // The first failing child aborts the export and leaves a partial file.
        for (auto* child : page.children)
            if (! child->XprintDXF (&out, &origin, &second, handle))
                return false;
        // Closes the entities and writes a dictionary FFF0 whose ACAD_IMAGE_DICT entry points at
        // dictionary FFF1, which names the images.
        text ("\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nOBJECTS"
              "\r\n0\r\nDICTIONARY\r\n5\r\nFFF0\r\n100\r\nAcDbDictionary\r\n3\r\nACAD_IMAGE_DICT\r\n350\r\nFFF1"
              "\r\n0\r\nDICTIONARY\r\n5\r\nFFF1\r\n330\r\nFFF0\r\n100\r\nAcDbDictionary");
        int n = 0;
        for (auto* image : XDxfDocWriter::XgetImages())
            text ("\r\n3\r\nimage" + juce::String (n++) + "\r\n350\r\n" + juce::String (image->handle));
        // A second pass over the same list writes one IMAGEDEF per picture, owned by FFF1, with
        // the picture name as its file.
        for (auto* image : XDxfDocWriter::XgetImages())
            text ("\r\n0\r\nIMAGEDEF\r\n5\r\n" + juce::String (image->handle)
                  + "\r\n330\r\nFFF1\r\n100\r\nAcDbRasterImageDef\r\n90\r\n0\r\n1\r\n" + image->name
                  + "\r\n10\r\n20\r\n20\r\n10\r\n11\r\n1.0\r\n21\r\n1.0\r\n280\r\n1\r\n281\r\n0");
        text ("\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
        return true;
    }

    // Entity handles as the writer puts them into the file.
    juce::String hex (int value) { return juce::String (value); }
    juce::Point<double> point (const juce::var& p) { return { (double) p[0], (double) p[1] }; }
}

TEST (DrawingExport, FixturePageDXFIsReadAndAuditedByEzdxf)
{
    auto f = makeFixturePage (false);
    ASSERT_NE (f.page, nullptr);
    const auto file = XTestEnvironment::home().getChildFile ("drawings.dxf");
    // The origin's y of 1000 turns page y into 1000 - y: the rectangle at y 20 starts at 980, and
    // the line at y 170 runs at 830.
    ASSERT_TRUE (writePageDXF (file, *f.page, { 0, 1000 }));
    int code = 0;
    const auto json = dxftest::XauditDocument (file, C_entityReport, code);
    ASSERT_EQ (code, 0);
    ASSERT_TRUE (json.isObject());
    EXPECT_EQ (json["errors"].size(), 0) << juce::JSON::toString (json["errors"]);

    juce::StringArray types;
    juce::HashMap<juce::String, juce::var> byHandle;
    for (const auto& e : *json["entities"].getArray())
    {
        types.add (e["type"].toString());
        // Indexing by handle lets checks find an entity without depending on its position in the
        // file.
        byHandle.set (e["handle"].toString(), e);
    }
    // Page buttons and the web browser put nothing into the drawing.
    EXPECT_EQ (types.joinIntoString (" "),
               "ELLIPSE HATCH ELLIPSE LWPOLYLINE HATCH LWPOLYLINE HATCH HATCH LINE HATCH LWPOLYLINE MTEXT IMAGE");

    // The unfilled ellipse takes its one handle; the filled one writes its hatch first but
    // its outline carries the lower handle, which the hatch names.
    EXPECT_EQ (byHandle[hex (100)]["type"].toString(), "ELLIPSE");
    EXPECT_EQ (point (byHandle[hex (100)]["center"]), juce::Point<double> (40, 960));
    EXPECT_EQ (byHandle[hex (101)]["type"].toString(), "ELLIPSE");
    EXPECT_EQ (byHandle[hex (102)]["type"].toString(), "HATCH");
    EXPECT_EQ (byHandle[hex (102)]["source"][0].toString(), hex (101));
    // Colours are compared as 24-bit true-colour values; 0xFF0000 is red.
    EXPECT_EQ ((int) byHandle[hex (102)]["color"], 0xFF0000);

    // The rectangle at 200, 20 starts at (200, 980); "blue" is its outline colour.
    EXPECT_EQ (point (byHandle[hex (103)]["points"][0]), juce::Point<double> (200, 980));
    EXPECT_EQ ((int) byHandle[hex (103)]["color"], 0x0000FF);
    // 104 is the hatch written straight after that polyline.
    EXPECT_EQ ((int) byHandle[hex (104)]["color"], 0x00FF00);

    // Line of type 4: two arrowheads, then the line through the middle height.
    EXPECT_EQ (byHandle[hex (106)]["type"].toString(), "HATCH");
    EXPECT_EQ (byHandle[hex (107)]["type"].toString(), "HATCH");
    EXPECT_EQ (point (byHandle[hex (108)]["start"]), juce::Point<double> (10, 830));
    EXPECT_EQ (point (byHandle[hex (108)]["end"]), juce::Point<double> (210, 830));

    EXPECT_EQ (byHandle[hex (111)]["text"].toString(), "Text");
    // The image entity takes 113 after its definition has taken 112, and it names that definition.
    EXPECT_EQ (byHandle[hex (113)]["def"].toString(), hex (112));
    // Once writePageDXF has returned, its scope has ended and the image list is empty again.
    ASSERT_EQ (XDxfDocWriter::XgetImages().size(), 0);
}

TEST (DrawingExport, LineTypesColoursAndImagesInDXF)
{
    // Entities per line type: triangles and one line.
    struct Case { int type; int entities; juce::Point<int> start, end; };
    const Case cases[] = {
        { 1, 1, { 0, 90 }, { 60, 90 } }, { 2, 2, { 0, 90 }, { 60, 90 } }, { 3, 2, { 0, 90 }, { 60, 90 } },
        { 4, 3, { 0, 90 }, { 60, 90 } }, { 8, 1, { 30, 100 }, { 30, 80 } }, { 10, 1, { 0, 80 }, { 60, 100 } },
        { 13, 1, { 0, 100 }, { 60, 80 } }, { 0, 1, { 0, 0 }, { 0, 0 } }, { 17, 1, { 0, 0 }, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto line = make<XDrawingLineComponent> (70016);
        line->lineType = c.type;
        juce::MemoryOutputStream sink;
        // Starting at 1 makes handle - 1 after the write equal to the number of handles used.
        juce::uint32 handle = 1;
        // With origin y 100, page y flips to 100 - y; type 8 runs vertically from (30, 100) to
        // (30, 80).
        juce::Point<int> origin (0, 100), second;
        const auto file = XTestEnvironment::home().getChildFile ("line.dxf");
        ASSERT_TRUE (dxftest::XwriteDocument (file, [&] (juce::FileOutputStream& out)
        {
            return line->XprintDXF (&out, &origin, &second, handle);
        }));
        EXPECT_EQ ((int) handle - 1, c.entities);
        int code = 0;
        const auto json = dxftest::XauditDocument (file, C_entityReport, code);
        const auto& entities = *json["entities"].getArray();
        ASSERT_EQ (entities.size(), c.entities);
        // The line itself is the last entity, after any arrowhead triangles.
        const auto& last = entities.getReference (c.entities - 1);
        EXPECT_EQ (point (last["start"]), c.start.toDouble());
        EXPECT_EQ (point (last["end"]), c.end.toDouble());
    }

    // Colour names compare without regard to case; an unknown name draws white.
    for (auto* name : { "Red", "red", "RED" })
        EXPECT_EQ (XSizableComponent::XgetDXFColour (name), 0xFF0000u);
    EXPECT_EQ (XSizableComponent::XgetDXFColour ("no such colour"), 0xFFFFFFu);

    // Every image adds its own entry, pointing at its own bytes.
    XDxfExportScope scope;
    auto a = make<XDrawingImageComponent> (70015);
    auto b = make<XDrawingImageComponent> (112101);
    a->picture.name = "one/logo.jpg";
    b->picture.name = "two/logo.png";
    a->picture.data = pngBytes (2, 2, juce::Colours::red);
    juce::MemoryOutputStream sink;
    const auto file = XTestEnvironment::home().getChildFile ("images.dxf");
    juce::FileOutputStream out (file);
    juce::uint32 handle = 10;
    juce::Point<int> origin (0, 0), second;
    EXPECT_TRUE (a->XprintDXF (&out, &origin, &second, handle));
    EXPECT_TRUE (b->XprintDXF (&out, &origin, &second, handle));
    ASSERT_EQ (XDxfDocWriter::XgetImages().size(), 2);
    EXPECT_EQ (XDxfDocWriter::XgetImages()[0]->name, "logo.png");
    // The entry points at the component's own picture bytes; the comparison is by address.
    EXPECT_EQ (XDxfDocWriter::XgetImages()[0]->data, &a->picture.data);
}

namespace
{
    // What node reads back of a script: the list's entries with their texts.
    juce::var runScript (const juce::File& script)
    {
        // Builds an empty vm context, predefines G_objectList as an array, runs the script file
        // inside it, and prints the list as JSON. The doubled backslash becomes a \n escape inside
        // the JavaScript string.
        const juce::String program =
            "const fs = require('fs'); const vm = require('vm');"
            "const c = {}; vm.createContext(c);"
            "vm.runInContext('var G_objectList = [];\\n' + fs.readFileSync(process.argv[1], 'utf8'), c);"
            "process.stdout.write(JSON.stringify(c.G_objectList));";
        juce::String output;
        // Needs node on the path. The output is also printed when the exit code is not 0.
        const int code = XrunCommand ({ "node", "-e", program, script.getFullPathName() }, &output);
        EXPECT_EQ (code, 0) << output;
        return juce::JSON::parse (output);
    }

    struct WebFiles
    {
        juce::String page, script;
        bool ok = true;
    };

    WebFiles exportObjects (const juce::Array<XBaseObject*>& objects, int counter = 0)
    {
        const auto pageFile = XTestEnvironment::home().getChildFile ("page.html");
        const auto scriptFile = XTestEnvironment::home().getChildFile ("page.js");
        // Both files are deleted so a component that writes nothing leaves them empty.
        pageFile.deleteFile();
        scriptFile.deleteFile();
        WebFiles result;
        {
            // The streams live only in this block, so they are flushed and closed before the files
            // are read back below.
            juce::FileOutputStream page (pageFile, 0), script (scriptFile, 0);
            // One hash is shared by every object in a single export.
            XWebControlHash hash;
            int first = 0;
            for (auto* object : objects)
                if (auto* sizable = dynamic_cast<XSizableComponent*> (object))
                    result.ok = sizable->XgenerateWebFiles (&page, &script, hash, first, counter) && result.ok;
        }
        result.page = pageFile.loadFileAsString();
        result.script = scriptFile.loadFileAsString();
        return result;
    }
}

TEST (DrawingExport, WorkedWebExamples)
{
    auto ellipse = make<XDrawingEllipseComponent> (70017);
    ellipse->componentID = 12;
    ellipse->x = 10;
    ellipse->y = 20;
    // Counter 3 becomes the list index, and componentID 12 names the object X_12 and its div
    // X_12_Obj. halfWidth 30 and halfHeight 20 are half of 60 and 40.
    auto files = exportObjects ({ ellipse.get() }, 3);
    EXPECT_TRUE (files.ok);
    EXPECT_EQ (files.script, "G_objectList[3] =\n{\nobjType:\"Ellipse\", objName:\"X_12\", \n"
                             "x:10, y:50, width:60, height:40,\n"
                             "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"
                             "lineThickness:1, halfWidth:30, halfHeight:20\n\n};\n");
    EXPECT_EQ (files.page, "   <!-- Ellipse -->\n   <div class=\"XEllipseObject\" id=\"X_12_Obj\" ></div>\n");

    auto label = make<XDrawingLabelComponent> (70010);
    label->componentID = 12;
    label->labelText = "Hello";
    files = exportObjects ({ label.get() });
    EXPECT_TRUE (files.script.endsWith (",\nobjLabel:\"Hello\", labelText:\"Hello\"\n};\n"));
    EXPECT_EQ (files.page, "   <!-- Label -->\n   <div class=\"XLabelObject\" id=\"X_12_Obj\" >\n"
                           "   <div class=\"XLabelName\" id=\"X_12_Name\"></div>\n   </div>\n");

    auto button = make<XDrawingPageButtonComponent> (112016);
    button->componentID = 12;
    button->buttonType = 2;
    button->picture.name = "b.png";
    button->label = "Go";
    button->pageName = "Main Hall";
    files = exportObjects ({ button.get() });
    EXPECT_TRUE (files.script.contains ("objType:\"PageImageButton\", objName:\"X_12\", \n"));
    // The page name's blank becomes "_" in the linked file, so "Main Hall" links to
    // Main_Hall.html.
    EXPECT_TRUE (files.script.endsWith (",\nimage:\"b.png\", objLabel:\"Go\", page:\"cgi/XLogin.php?PAGE=Main_Hall.html\"\n\n};\n"));
    EXPECT_EQ (files.page, "   <!-- Page Button -->\n   <div class=\"XButtonObject\" id=\"X_12_Obj\" >\n"
                           "   <div class=\"XButtonName\" id=\"X_12_Name\"></div>\n"
                           "   <div class=\"XButtonAction\" id=\"X_12_Action\"></div>\n   </div>\n");
}

TEST (DrawingExport, WebTypeNamesAndCounters)
{
    auto rectangle = make<XDrawingRectangleComponent> (70011);
    auto filled = make<XDrawingRectangleComponent> (112102);
    filled->fillArea = true;
    auto ellipse = make<XDrawingEllipseComponent> (112104);
    ellipse->fillArea = true;
    auto line = make<XDrawingLineComponent> (70016);
    auto image = make<XDrawingImageComponent> (70015);
    auto odd = make<XDrawingPageButtonComponent> (112016);
    odd->buttonType = 5;
    auto text = make<XDrawingPageButtonComponent> (112016);
    text->pageName = "A B";
    auto browser = make<XDrawingWebBrowserComponent> (112105);
    const auto files = exportObjects ({ rectangle.get(), filled.get(), ellipse.get(), line.get(), image.get(), odd.get(),
                                        text.get(), browser.get() });
    EXPECT_TRUE (files.ok);
    const auto list = runScript (XTestEnvironment::home().getChildFile ("page.js"));
    // Eight components give seven entries because the web browser adds none.
    ASSERT_EQ (list.size(), 7);
    // Button type 5 writes an empty type name; a button given only a page name is a PageButton.
    const char* types[] = { "Rectangle", "SolidRectangle", "SolidEllipse", "Line", "Image", "", "PageButton" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (list[i]["objType"].toString(), types[i]) << i;
    EXPECT_EQ (list[6]["page"].toString(), "cgi/XLogin.php?PAGE=A_B.html");
    // The text button has no picture, so its entry has no image property.
    EXPECT_FALSE (list[6].hasProperty ("image"));
    // The web browser writes nothing, so the page and script hold only the others.
    EXPECT_EQ (files.page.indexOf ("Browser"), -1);

    // Without a stream it still fails, with the log line of the base.
    LogCapture log;
    XWebControlHash hash;
    int first = 0, counter = 0;
    // With null streams the call fails and logs the base class's message.
    EXPECT_FALSE (browser->XgenerateWebFiles (nullptr, nullptr, hash, first, counter));
    EXPECT_EQ (toLines (log.lines()), Lines ({ "XSizableComponent::XgenerateWebFiles: null file stream! Abort!" }));
}

TEST (DrawingExport, HostileTextsReadBackEqualFromTheScript)
{
    auto f = makeFixturePage (true);
    ASSERT_NE (f.page, nullptr);
    juce::Array<XBaseObject*> objects;
    for (auto* child : f.page->children)
        objects.add (child);
    const auto files = exportObjects (objects);
    EXPECT_TRUE (files.ok);
    // A raw closing script tag in the text would end an inline script early, so it must not
    // appear.
    EXPECT_FALSE (files.script.contains ("</script>"));
    const auto list = runScript (XTestEnvironment::home().getChildFile ("page.js"));
    ASSERT_EQ (list.size(), 9);
    const auto text = hostileText();
    const auto webText = XUtility::XconvertLabelStringToWebLabelString (text);
    EXPECT_EQ (list[5]["objLabel"].toString(), webText);
    EXPECT_EQ (list[5]["labelText"].toString(), webText);
    EXPECT_EQ (list[6]["image"].toString(), f.image->picture.name);
    EXPECT_EQ (list[7]["objLabel"].toString(), webText);
    // The page link percent-encodes all but the unreserved characters; decoded it names the
    // page file the export writes (blanks as "_").
    const auto link = list[7]["page"].toString();
    EXPECT_TRUE (link.startsWith ("cgi/XLogin.php?PAGE="));
    // None of these characters may appear raw in the link.
    EXPECT_FALSE (link.containsAnyOf ("&# \"\\<>'"));
    EXPECT_EQ (juce::URL::removeEscapeChars (link.fromFirstOccurrenceOf ("PAGE=", false, false)),
               f.textButton->pageName.replaceCharacter (' ', '_') + ".html");
    EXPECT_EQ (list[8]["objLabel"].toString(), webText);
    // A button without a picture gets "BlankImage_png".
    EXPECT_EQ (list[8]["image"].toString(), "BlankImage_png");
}

} // namespace drawingexporttest
