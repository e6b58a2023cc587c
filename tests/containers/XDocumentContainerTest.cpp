/*
 * Tests the document container: how its width and height follow its children, how its title-block
 * texts are written to and read from XML and exposed as properties, and how it prints itself as
 * DXF. makeDocument registers the test kinds and initialises a document; addChild, writeFile and
 * RecordingListener come from the container test support. DXF output is written by
 * dxftest::XwriteDocument and read back by ezdxf running kListEntities. The resulting JSON report
 * is then split into texts, outlines and lines by the helpers below. Each DXF test also expects
 * ezdxf to report no errors.
 */
#include "containers/ContainerTestSupport.h"
#include "export/XDxfDocWriter.h"
#include "localisation/XTextTables.h"
#include "support/XDxfTestDocument.h"

namespace xdocumentcontainertest
{

using namespace containertest;

namespace
{
    // The object ID is set before XobjectInitialize; T defaults to TestDocument, and TestProject
    // is used where the title block needs project fields.
    template <typename T = TestDocument>
    std::unique_ptr<T> makeDocument()
    {
        registerContainerTestKinds();
        auto document = std::make_unique<T>();
        document->objectID = 130005;
        document->XobjectInitialize();
        return document;
    }

    // The entities of the drawing as ezdxf reads them.
    const char* const kListEntities = R"PY(
out = {"errors": errors, "entities": []}
for e in doc.modelspace():
    d = {"type": e.dxftype()}
    if e.dxftype() == "LINE":
        d["start"] = list(e.dxf.start)[:2]; d["end"] = list(e.dxf.end)[:2]
    elif e.dxftype() == "LWPOLYLINE":
        d["points"] = [[p[0], p[1]] for p in e.get_points()]
    elif e.dxftype() == "MTEXT":
        d["text"] = e.plain_text()
    out["entities"].append(d)
print(json.dumps(out))
)PY";

    // Prints the object as a DXF file and reads it back with ezdxf.
    juce::var printAndAudit (XBaseObject& object, const juce::String& name, juce::Point<int>& origin)
    {
        const auto file = testFile (name);
        EXPECT_TRUE (dxftest::XwriteDocument (file, [&] (juce::FileOutputStream& out)
        {
            juce::Point<int> second (0, 0);
            juce::uint32 handle = 100;
            // origin is the caller's point, so the shift the print applies to it is visible after
            // the call; the second point starts at 0,0 and handles at 100.
            return object.XprintDXF (&out, &origin, &second, handle);
        }));
        int code = 0;
        // code receives the exit status of the ezdxf run, and any value but 0 fails the test.
        const auto report = dxftest::XauditDocument (file, kListEntities, code);
        EXPECT_EQ (code, 0) << "ezdxf could not read " << file.getFullPathName();
        EXPECT_TRUE (report.isObject());
        EXPECT_EQ (report["errors"].size(), 0) << juce::JSON::toString (report["errors"]);
        return report;
    }

    juce::Array<juce::var> entitiesOfType (const juce::var& report, const juce::String& type)
    {
        juce::Array<juce::var> result;
        // A report without an entities array gives an empty result rather than a failure.
        if (auto* entities = report["entities"].getArray())
            for (const auto& e : *entities)
                if (e["type"].toString() == type)
                    result.add (e);
        return result;
    }

    juce::StringArray textsOf (const juce::var& report)
    {
        juce::StringArray result;
        for (const auto& t : entitiesOfType (report, "MTEXT"))
            result.add (t["text"].toString());
        return result;
    }

    // An outline as (left, top, width, height).
    juce::Array<juce::Rectangle<double>> boxesOf (const juce::var& report)
    {
        juce::Array<juce::Rectangle<double>> result;
        for (const auto& outline : entitiesOfType (report, "LWPOLYLINE"))
        {
            // Sentinels of plus and minus 1e9 let the first point set all four bounds.
            double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
            for (const auto& p : *outline["points"].getArray())
            {
                left = juce::jmin (left, (double) p[0]);
                right = juce::jmax (right, (double) p[0]);
                bottom = juce::jmin (bottom, (double) p[1]);
                top = juce::jmax (top, (double) p[1]);
            }
            // DXF y grows upward, so top is the largest y and the height is top minus bottom;
            // points (1000,0), (1300,0), (1300,200), (1000,200) give (1000, 200, 300, 200).
            result.add ({ left, top, right - left, top - bottom });
        }
        return result;
    }
}

TEST (XDocumentContainer, TheAreaFollowsTheChildren)
{
    auto document = makeDocument();
    RecordingListener listener;
    document->XaddContainerListener (&listener);
    // Before any child is added, the width is 3000.
    EXPECT_EQ (document->containerWidth, 3000);

    auto* child = addChild<TestControl> (*document, C_controlID, [] (TestControl& c)
    {
        c.x = 900; c.y = 100; c.width = 100; c.height = 800;
    });
    // The size fits the children: right edge 900+100 plus 300 gives 1300, and bottom 100+800 plus
    // 200 gives 1100.
    EXPECT_EQ (document->containerWidth, 1300);
    EXPECT_EQ (document->containerHeight, 1100);
    document->XremoveChild (child);
    // With no children the size falls back to 700 by 700, the floor every test here sees.
    EXPECT_EQ (document->containerWidth, 700);
    EXPECT_EQ (document->containerHeight, 700);
    // Adding the child reports the addition and the new size; the removal reports only the size.
    EXPECT_EQ (toLines (listener.lines()), toLines ({ "L added 1", "L size 1300x1100", "L size 700x700" }));

    // Sums of coordinates read from a file do not overflow.
    addChild<TestControl> (*document, C_controlID, [] (TestControl& c)
    {
        // x+width exceeds the int range and is expected to clamp to 2147483647; the bottom, -5+2
        // plus 200, stays under the 700 floor.
        c.x = 2147483000; c.width = 2147483000; c.y = -5; c.height = 2;
    });
    EXPECT_EQ (document->containerWidth, 2147483647);
    EXPECT_EQ (document->containerHeight, 700);
}

TEST (XDocumentContainer, LoadingRefitsTheSavedSize)
{
    auto document = makeDocument();
    auto xml = juce::parseXML ("<TEST_DOCUMENT DEF_ID=\"130005\" CONTAINER_WIDTH=\"5000\" CONTAINER_HEIGHT=\"4000\">"
                               "<COMPONENT DEF_ID=\"112000\" X=\"700\" WIDTH=\"100\" HEIGHT=\"50\"/></TEST_DOCUMENT>");
    ASSERT_TRUE (document->XloadXML (xml.get()));
    // The saved 5000 by 4000 is replaced by the fitted size: 700+100+300 gives 1100 wide, and
    // 50+200 stays under the 700 floor.
    EXPECT_EQ (document->containerWidth, 1100);
    EXPECT_EQ (document->containerHeight, 700);
    EXPECT_TRUE (document->XgetUndoEntries().empty());
}

TEST (XDocumentContainer, TextsAreWrittenEscapedAndOnlyWhenSet)
{
    auto document = makeDocument();
    document->title = "Rock & Roll <Hall> \"main\"";
    document->date = "2024-01-02";
    addChild<TestControl> (*document, C_controlID, [] (TestControl& c) { c.name = "Gain & \"trim\""; c.x = 40; });
    addChild<TestNamed> (*document, C_labelID, [] (TestNamed& n) { n.name = "<label>"; });

    const auto first = testFile ("document.xml");
    const auto text = writeFile (*document, first, VELMAR_XML_SCHEMATIC);
    EXPECT_TRUE (xmllintAccepts (first));
    // Title and date are written escaped at the end of the start tag, in that order.
    EXPECT_TRUE (text.contains (" DOC_TITLE=\"Rock &amp; Roll &lt;Hall&gt; &quot;main&quot;\" DOC_DATE=\"2024-01-02\">"));
    // The number is empty, so its attribute is left out entirely and reads back empty.
    EXPECT_FALSE (text.contains ("DOC_NUMBER"));

    auto root = juce::parseXML (text);
    auto reread = makeDocument();
    ASSERT_TRUE (reread->XloadXML (root->getChildByName ("TEST_DOCUMENT")));
    EXPECT_EQ (reread->title, document->title);
    EXPECT_TRUE (reread->number.isEmpty());
    EXPECT_EQ (reread->children.size(), 2);
    // Rewriting the reread document gives identical text.
    EXPECT_EQ (writeFile (*reread, testFile ("document2.xml"), VELMAR_XML_SCHEMATIC), text);
}

TEST (XDocumentContainer, Properties)
{
    auto document = makeDocument();
    document->title = "T";
    XPropertyDataList list;
    document->XloadPropertyAttributes (list, true, true);
    for (int absent : { 0, 1, 3, 4, 5, 6, 7, 8, 9, 22 })
        EXPECT_FALSE (list.slots[absent].present) << absent;
    EXPECT_TRUE (list.slots[2].present);
    // Slot 155 carries the title and is editable when the second argument is true.
    EXPECT_EQ (list.slots[155].value.toString(), "T");
    EXPECT_FALSE (list.slots[155].readOnly);

    XPropertyDataList readOnly;
    document->XloadPropertyAttributes (readOnly, false, true);
    // With the second argument false, slot 157 is marked read-only.
    EXPECT_TRUE (readOnly.slots[157].readOnly);

    juce::var value (42);
    // The integer 42 is stored as the string "42" and marks the document modified, while
    // VELMAR_PROP_DOCUMENT_DETAILS is refused.
    EXPECT_TRUE (document->XupdatePropertyAttributes (VELMAR_PROP_NUMBER, value));
    EXPECT_EQ (document->number, "42");
    EXPECT_TRUE (document->modified);
    EXPECT_FALSE (document->XupdatePropertyAttributes (VELMAR_PROP_DOCUMENT_DETAILS, value));
}

TEST (XDocumentContainer, DxfFrameTitleBlockAndChildrenPassTheAudit)
{
    // Language 0 is selected so the printed labels match the strings checked below.
    XTextTables::XsetCurrentLanguage (0);
    auto project = makeDocument<TestProject>();
    project->name = "Stadium";
    project->address = "1 Harbour Road";
    project->author = "R. & D.";
    project->title = "Main <hall>";
    project->number = "7";
    project->date = "2024";
    addChild<TestControl> (*project, C_controlID, [] (TestControl& c)
    {
        c.name = "Fader 1"; c.x = 800; c.y = 50; c.width = 200; c.height = 100;
    });
    // The fader's right edge 1000 plus 300 gives 1300; its bottom 150 plus 200 stays under the 700
    // floor.
    const int w = project->containerWidth, h = project->containerHeight;
    ASSERT_EQ (w, 1300);
    ASSERT_EQ (h, 700);

    juce::Point<int> origin (0, 0);
    const auto json = printAndAudit (*project, "project.dxf", origin);
    EXPECT_EQ (origin, juce::Point<int> (0, h));   // moved up by the document height

    const auto texts = textsOf (json);
    // Each label and each filled field appears as its own MTEXT, with & and < printed unescaped.
    for (auto* expected : { "Title :", "Number :", "Author :", "Date :", "Stadium", "1 Harbour Road", "Main <hall>", "7",
                            "R. & D.", "2024", "Fader 1" })
        EXPECT_TRUE (texts.contains (expected)) << expected << " in " << texts.joinIntoString ("|");

    // The frame and the block outline, and the four row lines of the block.
    const auto boxes = boxesOf (json);
    // The frame spans the whole document with its top at y = h; the block is 300 by 200 in the
    // lower right corner, with its top at y = 200.
    EXPECT_TRUE (boxes.contains ({ 0.0, (double) h, (double) w, (double) h }));
    EXPECT_TRUE (boxes.contains ({ w - 300.0, 200.0, 300.0, 200.0 }));
    const auto lines = entitiesOfType (json, "LINE");
    // The drawing holds exactly four LINE entities, running across the block's 300 width at y =
    // 80, 60, 40 and 20 for i = 0 to 3.
    ASSERT_EQ (lines.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ ((double) lines[i]["start"][0], w - 300.0);
        EXPECT_EQ ((double) lines[i]["end"][0], (double) w);
        EXPECT_EQ ((double) lines[i]["start"][1], 80.0 - 20.0 * i);
    }
}

TEST (XDocumentContainer, TitleBlockWithoutAProjectAndWithoutACompanyName)
{
    // A schematic on its own: labels only.
    auto schematic = makeDocument();
    schematic->title = "Unseen";
    juce::Point<int> origin (0, 0);
    auto json = printAndAudit (*schematic, "schematic.dxf", origin);
    auto texts = textsOf (json);
    // Without a project only the four labels are printed, and the schematic's own title is not
    // among them.
    EXPECT_EQ (texts, juce::StringArray ({ "Title :", "Number :", "Author :", "Date :" }));

    // A schematic inside a project without a company name: the project's name on top.
    auto project = makeDocument<TestProject>();
    project->name = "Arena";
    project->company = "";
    // The factory gets a creator for XSchematicContainer so a child with ID 130005 can be made
    // inside the project.
    XObjectFactory::XregisterCreator ("XSchematicContainer", [] (const void*) -> XBaseObject* { return new TestDocument(); });
    auto* inner = addChild<TestDocument> (*project, 130005, [] (TestDocument& d) { d.title = "Inner"; });
    juce::Point<int> again (0, 0);
    json = printAndAudit (*inner, "inner.dxf", again);
    texts = textsOf (json);
    // With the company empty, the project's name is printed along with the inner title.
    EXPECT_TRUE (texts.contains ("Arena"));
    EXPECT_TRUE (texts.contains ("Inner"));
}

} // namespace xdocumentcontainertest
