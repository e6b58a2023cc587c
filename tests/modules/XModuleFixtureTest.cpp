/*
 * Runs the every-kind schematic from the EveryKindTest fixture through two outputs: an XML round
 * trip and a DXF export. The round-trip test writes the schematic and checks the file with
 * xmllint. It then loads the file back, rewrites the loaded copy with the same header, body and
 * footer calls, and requires identical text before probing restored components by their IDs. The
 * DXF test lays the sizable modules out across the sheet, prints the container into a DXF file and
 * runs a Python snippet through the ezdxf audit helper. That helper reports the audit errors and a
 * count of entities for each DXF type.
 */
#include "modules/ModuleFixture.h"
#include "support/XDxfTestDocument.h"

namespace xmodulefixturetest
{

using namespace moduletest;

namespace
{
    // Python body handed to XauditDocument. It tallies modelspace entities by dxftype and prints
    // one JSON object, which the test reads back as json["errors"] and json["kinds"]. The names
    // doc, errors and json are used without being defined here, so the script depends on the
    // harness to supply them.
    const char* const kCountKinds = R"PY(
kinds = {}
for e in doc.modelspace():
    kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
print(json.dumps({"errors": errors, "kinds": kinds}))
)PY";
}

// An empty subclass gives these tests their own fixture name while reusing the EveryKindTest
// builder, file and log helpers.
class XModuleFixtureTest : public EveryKindTest {};

TEST_F (XModuleFixtureTest, EveryKindWritesReadsAndWritesTheSameBytes)
{
    buildEveryKind();
    // first is both the input to the load and the expected output of the second write, so any
    // field the writer emits but the loader drops shows up as a byte difference.
    const auto first = writeDocument (file ("first.xml"));
    ASSERT_TRUE (xmllintAccepts (file ("first.xml")));

    bool ok = false;
    auto loaded = loadDocument (first, &ok);
    ASSERT_TRUE (ok) << logLines().joinIntoString ("\n");
    // Checking the child count first separates a lost component from a difference inside one
    // component's text.
    ASSERT_EQ (loaded->children.size(), schematic.children.size());
    const auto second = writeToText (file ("second.xml"), [&] (juce::FileOutputStream* s)
    {
        // The && chain stops at the first write step that returns false, and that makes the whole
        // lambda return false.
        return XXMLUtility::XwriteXMLHeader (s, VELMAR_XML_SCHEMATIC) && loaded->XupdateXML (s, true, false, false)
            && XXMLUtility::XwriteXMLFooter (s);
    });
    // The second write must reproduce the first exactly, byte for byte.
    EXPECT_EQ (second, first);

    // What the text carries came back: card links, presets, lists, attributes, names.
    auto* audioIn = dynamic_cast<XDSPIOModuleComponent*> (loaded->XgetChildComponent (10));
    // The numeric arguments must match the IDs that buildEveryKind gave these components.
    ASSERT_NE (audioIn, nullptr);
    // Input point 1 must come back linked, and its source must be a physical IO card, so links to
    // card components survive the reload.
    ASSERT_NE (audioIn->inputPoints[1]->inputLink, nullptr);
    EXPECT_NE (dynamic_cast<XDSPPhysicalIOCardComponent*> (audioIn->inputPoints[1]->inputLink->sourceComponent), nullptr);
    auto* cardIn = dynamic_cast<XDSPPhysicalIOCardComponent*> (loaded->XgetChildComponent (40));
    ASSERT_NE (cardIn, nullptr);
    // Exactly one outgoing link is allowed: a link duplicated on reload would make this 2.
    EXPECT_EQ (cardIn->outputPoints[0]->outputLinks.size(), 1);
    auto* cardOut = dynamic_cast<XDSPPhysicalIOCardComponent*> (loaded->XgetChildComponent (41));
    // The name contains & and double quotes, which must survive XML escaping and unescaping.
    EXPECT_TEXT (cardOut->nameOverride, "Stage & \"Left\"");
    auto* gain = dynamic_cast<XDSPCompilableComponent*> (loaded->XgetChildComponent (20));
    ASSERT_NE (gain->XgetBankPreset (0), nullptr);
    ASSERT_NE (gain->XgetBankPreset (5), nullptr);
    juce::var v;
    EXPECT_TRUE (gain->XgetBankPreset (0)->XgetValue (0, 0, 0, 0, v));
    EXPECT_EQ ((int) v, -2500);
    juce::String name;
    EXPECT_TRUE (gain->Xget3rdPartyConfigName (0, name));
    EXPECT_TEXT (name, "Main & Level");
    auto* peq = dynamic_cast<XDSPCompilableComponent*> (loaded->XgetChildComponent (21));
    // This module stays invalid after the reload, yet its editing attributes must still come back,
    // as graphMinimum -60 shows.
    EXPECT_FALSE (peq->XisModuleValid());
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (peq->editingAttributes.get());
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->graphMinimum, -60.0);
    // Module 25 must be rebuilt as the action-trigger subclass, not as a plain compilable
    // component.
    EXPECT_NE (dynamic_cast<XDSPActionTriggerCompilableComponent*> (loaded->XgetChildComponent (25)), nullptr);
    EXPECT_EQ (countLog ("Error"), 0) << logLines().joinIntoString ("\n");
}

TEST_F (XModuleFixtureTest, SchematicDxfPassesTheEzdxfAudit)
{
    buildEveryKind();
    auto* audioOut = dynamic_cast<XDSPIOModuleComponent*> (schematic.XgetChildComponent (11));
    audioOut->XsetPhysicalInputConnection (2);
    // Places modules left to right, 120 apart, as 100x60 boxes. y follows x modulo 300: x 10 gives
    // y 30, 130 gives 150, 250 gives 270, and 370 drops back to 90.
    int x = 10;
    for (auto* child : schematic.children)
        if (auto* module = dynamic_cast<XSizableComponent*> (child))
        {
            module->x = x;
            module->y = 20 + (x % 300);
            module->width = 100;
            module->height = 60;
            x += 120;
        }

    const auto dxf = file ("schematic.dxf");
    ASSERT_TRUE (dxftest::XwriteDocument (dxf, [&] (juce::FileOutputStream& out)
    {
        // origin and size are passed by pointer and handle by reference, so the printer can update
        // them as it goes. Handles start at 100.
        juce::Point<int> origin (0, 2000), size (0, 0);
        juce::uint32 handle = 100;
        return schematic.XprintContainerDXF (&out, &origin, &size, handle);
    }));
    int code = 0;
    const auto json = dxftest::XauditDocument (dxf, kCountKinds, code);
    // The audit results mean something only when the exit code shows that ezdxf read the file.
    ASSERT_EQ (0, code) << "ezdxf could not read " << dxf.getFullPathName();
    EXPECT_EQ (0, json["errors"].size()) << juce::JSON::toString (json["errors"]);
    // More than 40 hatches and 40 texts are required, so a print that leaves out most modules
    // fails even with no audit errors.
    EXPECT_GT ((int) json["kinds"]["HATCH"], 40);
    EXPECT_GT ((int) json["kinds"]["MTEXT"], 40);
}

} // namespace xmodulefixturetest
