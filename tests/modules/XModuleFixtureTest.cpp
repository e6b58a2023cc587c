#include "modules/ModuleFixture.h"
#include "export/XDxfDocWriter.h"
#include "support/XProcessRunner.h"

using namespace moduletest;

namespace
{
    const char* const kAuditScript = R"PY(
import json, sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
errors = [str(e.message) for e in auditor.errors]
audit = doc.audit()
errors += [str(e.message) for e in audit.errors]
kinds = {}
for e in doc.modelspace():
    kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
print(json.dumps({"errors": errors, "kinds": kinds}))
)PY";

    void text (juce::OutputStream& out, const char* t) { out.write (t, std::strlen (t)); }
}

class XModuleFixtureTest : public EveryKindTest {};

TEST_F (XModuleFixtureTest, EveryKindWritesReadsAndWritesTheSameBytes)
{
    buildEveryKind();
    const auto first = writeDocument (file ("first.xml"));
    ASSERT_TRUE (xmllintAccepts (file ("first.xml")));

    bool ok = false;
    auto loaded = loadDocument (first, &ok);
    ASSERT_TRUE (ok) << logLines().joinIntoString ("\n");
    ASSERT_EQ (loaded->children.size(), schematic.children.size());
    const auto second = writeToText (file ("second.xml"), [&] (juce::FileOutputStream* s)
    {
        return XXMLUtility::XwriteXMLHeader (s, VELMAR_XML_SCHEMATIC) && loaded->XupdateXML (s, true, false, false)
            && XXMLUtility::XwriteXMLFooter (s);
    });
    EXPECT_EQ (second, first);

    // What the text carries came back: card links, presets, lists, attributes, names.
    auto* audioIn = dynamic_cast<XDSPIOModuleComponent*> (loaded->XgetChildComponent (10));
    ASSERT_NE (audioIn, nullptr);
    ASSERT_NE (audioIn->inputPoints[1]->inputLink, nullptr);
    EXPECT_NE (dynamic_cast<XDSPPhysicalIOCardComponent*> (audioIn->inputPoints[1]->inputLink->sourceComponent), nullptr);
    auto* cardIn = dynamic_cast<XDSPPhysicalIOCardComponent*> (loaded->XgetChildComponent (40));
    ASSERT_NE (cardIn, nullptr);
    EXPECT_EQ (cardIn->outputPoints[0]->outputLinks.size(), 1);
    auto* cardOut = dynamic_cast<XDSPPhysicalIOCardComponent*> (loaded->XgetChildComponent (41));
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
    EXPECT_FALSE (peq->XisModuleValid());
    auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (peq->editingAttributes.get());
    ASSERT_NE (attributes, nullptr);
    EXPECT_EQ (attributes->graphMinimum, -60.0);
    EXPECT_NE (dynamic_cast<XDSPActionTriggerCompilableComponent*> (loaded->XgetChildComponent (25)), nullptr);
    EXPECT_EQ (countLog ("Error"), 0) << logLines().joinIntoString ("\n");
}

TEST_F (XModuleFixtureTest, SchematicDxfPassesTheEzdxfAudit)
{
    buildEveryKind();
    auto* audioOut = dynamic_cast<XDSPIOModuleComponent*> (schematic.XgetChildComponent (11));
    audioOut->XsetPhysicalInputConnection (2);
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
    {
        XDxfExportScope scope;
        dxf.deleteFile();
        juce::FileOutputStream out (dxf);
        ASSERT_TRUE (out.openedOk());
        text (out, "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n9\r\n$HANDSEED\r\n5\r\nFFFFF\r\n0\r\nENDSEC\r\n"
                   "0\r\nSECTION\r\n2\r\nENTITIES");
        juce::Point<int> origin (0, 2000), size (0, 0);
        juce::uint32 handle = 100;
        ASSERT_TRUE (schematic.XprintContainerDXF (&out, &origin, &size, handle));
        text (out, "\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
    }
    int code = 0;
    const auto output = XrunProcess ({ XdebianPython(), "-c", kAuditScript, dxf.getFullPathName() }, code);
    ASSERT_EQ (0, code) << "ezdxf could not read " << dxf.getFullPathName();
    const auto json = juce::JSON::parse (output.toString());
    EXPECT_EQ (0, json["errors"].size()) << juce::JSON::toString (json["errors"]);
    EXPECT_GT ((int) json["kinds"]["HATCH"], 40);
    EXPECT_GT ((int) json["kinds"]["MTEXT"], 40);
}
