/*
 * Tests of drawing and web output. They write the fixture document as DXF and read it back through
 * an ezdxf script, check the DXF of one module's outline, labels and pins, check the JavaScript
 * object lines a component writes for its web page, and check the escaping that
 * XescapeForJavaScript applies to text placed in scripts. Files go to the test home folder through
 * writeToText or XwriteDocument and are checked either as text or as the JSON that the audit
 * script prints.
 */
#include "model/ConnectivityTestSupport.h"
#include "model/ConnectivityFixture.h"
#include "support/XDxfTestDocument.h"

namespace xcomponentexporttest
{

using namespace conntest;

namespace
{
    // Python run by XauditDocument on the written file. It uses doc, errors and json without
    // defining them, so the audit must supply them. It prints the errors, the vertex lists of
    // every LWPOLYLINE, the plain text of every MTEXT and an entity count as one JSON object.
    const char* const kListEntities = R"PY(
out = {"errors": errors, "polylines": [], "texts": [], "count": 0}
for e in doc.modelspace():
    out["count"] += 1
    if e.dxftype() == "LWPOLYLINE":
        out["polylines"].append([[p[0], p[1]] for p in e.get_points()])
    elif e.dxftype() == "MTEXT":
        out["texts"].append(e.plain_text())
print(json.dumps(out))
)PY";
}

// The fixture drawn as a DXF document: components, labels, pins and wires.
TEST (XComponentExport, SmallDocumentDxfPassesTheEzdxfAudit)
{
    defineFixtureKinds();
    bool ok = false;
    auto container = loadDocument (C_fixture, &ok);
    ASSERT_TRUE (ok);

    const auto file = XTestEnvironment::home().getChildFile ("document.dxf");
    // The writer is a static singleton whose offsets carry over between tests. Setting them to
    // match the origin (0, 1000) fixes the coordinates that the polyline checks expect.
    XDxfDocWriter::C_SingletonDXF.xOffset = 0;
    XDxfDocWriter::C_SingletonDXF.yBase = 1000;
    ASSERT_TRUE (dxftest::XwriteDocument (file, [&] (juce::FileOutputStream& out)
    {
        juce::Point<int> origin (0, 1000), size (0, 0);
        juce::uint32 handle = 100;
        return container->XprintContainerDXF (&out, &origin, &size, handle);
    }));

    int code = 0;
    const auto json = dxftest::XauditDocument (file, kListEntities, code);
    // A non-zero exit code means the script could not open the file, so the JSON checks would be
    // meaningless.
    ASSERT_EQ (0, code) << "ezdxf could not read " << file.getFullPathName();
    ASSERT_TRUE (json.isObject());
    EXPECT_EQ (0, json["errors"].size()) << juce::JSON::toString (json["errors"]);

    // The two wires among the outlines: the routed one with two corners, and the straight
    // one from the older form (no geometry stored: both ends at the drawing origin).
    const auto* polylines = json["polylines"].getArray();
    ASSERT_NE (polylines, nullptr);
    int routed = 0, straight = 0;
    for (const auto& line : *polylines)
    {
        // The routed wire has four vertices, starts at (110, 960), turns at x 150 and ends at x
        // 200.
        if (line.size() == 4 && (double) line[0][0] == 110.0 && (double) line[0][1] == 960.0
            && (double) line[1][0] == 150.0 && (double) line[3][0] == 200.0)
            ++routed;
        if (line.size() == 2 && (double) line[0][0] == 0.0 && (double) line[1][1] == 1000.0)
            ++straight;
    }
    EXPECT_EQ (1, routed);
    EXPECT_EQ (1, straight);
    auto texts = juce::StringArray();
    for (const auto& t : *json["texts"].getArray())
        texts.add (t.toString());
    EXPECT_TRUE (texts.contains ("Source"));
    // The ampersand and quotes come back as plain text from MTEXT, so the writer's escaping
    // survives a read by another program.
    EXPECT_TRUE (texts.contains ("Feed & \"mix\""));
    EXPECT_TRUE (texts.contains ("In B"));
}

TEST (XComponentExport, DxfOfPointsAndComponents)
{
    registerTestKinds();
    defineModule (5, { { 0, 0, 0, 4, {} }, { 0, 0, 1, 1, {} } });
    std::unique_ptr<TestModule> module (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (5, nullptr, nullptr)));
    ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
    module->x = 10;
    module->y = 20;
    module->width = 100;
    module->fontSize = 16;
    // An unknown colour name must not stop the drawing.
    module->borderColour = "NoSuchColour";
    module->inputPoints[3]->label = "   ";
    // The blank label is announced through the label-change trigger before baseLabel is set.
    module->inputPoints[3]->XtriggerConnectivityComponentLabelChange (false, nullptr, nullptr, false, module->inputPoints[3]->label);
    module->inputPoints[3]->baseLabel = "Fourth";

    juce::MemoryOutputStream memory;
    const auto dxf = writeToText (XTestEnvironment::home().getChildFile ("pins.dxf"), [&] (juce::FileOutputStream* s)
    {
        juce::Point<int> origin (0, 500), size (0, 0);
        juce::uint32 handle = 1;
        return module->XprintDXF (s, &origin, &size, handle);
    });
    // Outline in white for an unknown border colour; label text height half the font size.
    EXPECT_TRUE (dxf.contains ("\r\n420\r\n16777215")) << dxf.substring (0, 400);
    EXPECT_TRUE (dxf.contains ("\r\n40\r\n8.0") || dxf.contains ("\r\n40\r\n8\r\n"));
    // The fourth input's text sits 30 units below the first: y = 500 - 20 - 37 - 30 - 1 - 3.
    EXPECT_TRUE (dxf.contains ("\r\n10\r\n27\r\n20\r\n409\r\n"));
}

TEST (XComponentExport, WebScriptLines)
{
    registerTestKinds();
    LogCapture log;
    defineModule (5, {});
    std::unique_ptr<TestModule> module (dynamic_cast<TestModule*> (XBaseObject::XcreateObject (5, nullptr, nullptr)));
    module->x = 10;
    module->y = 20;
    module->width = 100;
    module->height = 50;
    module->name = "Line one\nsays \"hi\" </script>";
    const auto html = XTestEnvironment::home().getChildFile ("page.html");
    const auto script = XTestEnvironment::home().getChildFile ("page.js");
    XWebControlHash hash;
    int a = 0, b = 0;
    {
        // The inner scope closes both streams before the files are read.
        juce::FileOutputStream h (html), s (script);
        ASSERT_TRUE (module->XgenerateWebFiles (&h, &s, hash, a, b));
    }
    EXPECT_TEXT ("x:10, y:50, width:100, height:50,\n"
               "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"
               "objLabel:\"Line one says \\\"hi\\\" \\u003C/script\\u003E\",\n",
               script.loadFileAsString());
    EXPECT_EQ (0, html.getSize());

    module->definition = nullptr;
    juce::FileOutputStream h (html), s (script);
    // With no definition the call returns false and logs the line checked below.
    EXPECT_FALSE (module->XgenerateWebFiles (&h, &s, hash, a, b));
    EXPECT_TRUE (log.lines().contains ("XSizableComponent::XgenerateWebFiles: null file stream! Abort!"));
}

TEST (XComponentExport, ScriptTextEscapingByteForByte)
{
    struct Case
    {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        { "", "" },
        { "plain text", "plain text" },
        { "\\", "\\\\" },
        { "\"'", "\\\"\\'" },
        { "\n\r", "\\n\\r" },
        { "<a>&b", "\\u003Ca\\u003E\\u0026b" },
        // Other control characters in four lower-case hex digits; DEL is kept.
        { "\t\x01\x1f\x7f", "\\u0009\\u0001\\u001f\x7f" },
        // The two line separators, then other letters beyond ASCII kept as they are.
        { "a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u2028b\\u2029" },
        { "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\x9a", "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\x9a" },
        { "\xc3\xa9<\xc3\xa9>\xc3\xa9", "\xc3\xa9\\u003C\xc3\xa9\\u003E\xc3\xa9" },
        { "</script>", "\\u003C/script\\u003E" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The input is built with fromUTF8 and the result compared as std::string, so multibyte
        // sequences are checked byte for byte.
        EXPECT_EQ (XSizableComponent::XescapeForJavaScript (juce::String::fromUTF8 (c.text)).toStdString(), std::string (c.escaped));
    }

    // A long label: every piece in place, in order.
    std::string label, expected;
    // 20000 pieces, each with a quote, so any dropped or reordered piece shows up in the
    // comparison.
    for (int i = 0; i < 20000; ++i)
    {
        label += "x\"" + std::to_string (i);
        expected += "x\\\"" + std::to_string (i);
    }
    EXPECT_EQ (XSizableComponent::XescapeForJavaScript (juce::String (label)).toStdString(), expected);
}

} // namespace xcomponentexporttest
