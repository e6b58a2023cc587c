/*
 * Tests reading, writing and copying of object definitions through the base class and a few
 * subclasses. It covers how ID text becomes a number and when a record is refused, which
 * attributes are matched exactly and how flags parse, what XupdateXML writes and how it escapes
 * values, and which fields XcloneObject copies between classes. writtenAttributes captures
 * XupdateXML's output through a temporary file so it can be compared as text.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XSimpleDefinitions.h"
#include "definitions/XParameterDefinition.h"
#include "definitions/XDSPModuleDefinition.h"
#include "foundation/XXMLUtility.h"

namespace xobjectdefinitiontest
{

using D = XDefinitionTestData;

namespace
{
    // Writes what XupdateXML appends into a temporary file and returns the text.
    template <class Definition>
    juce::String writtenAttributes (Definition& definition, bool& ok)
    {
        // The output stream lives in its own block, so it is flushed and closed before the file is
        // read back; the temporary file is deleted when the helper returns.
        juce::TemporaryFile temp;
        {
            juce::FileOutputStream out (temp.getFile());
            ok = definition.XupdateXML (&out);
        }
        return temp.getFile().loadFileAsString();
    }
}

TEST (XObjectDefinition, IDReadingAndRefusal)
{
    D::useDataFolder();
    struct Case { const char* xml; juce::uint32 expected; };
    // Leading digits are read and the rest ignored ("12abc" gives 12, "  +7" gives 7); "-1" wraps
    // to the largest uint32; text, empty, zero or missing IDs give 0, which refuses the record.
    const Case cases[] = {
        { "<DEFINITION ID=\"12abc\" NAME=\"A\"/>", 12 },
        { "<DEFINITION ID=\"  +7\" NAME=\"A\"/>", 7 },
        { "<DEFINITION ID=\"-1\" NAME=\"A\"/>", 4294967295u },
        { "<DEFINITION ID=\"abc\" NAME=\"A\"/>", 0 },
        { "<DEFINITION ID=\"\" NAME=\"A\"/>", 0 },
        { "<DEFINITION ID=\"0\" NAME=\"A\"/>", 0 },
        { "<DEFINITION NAME=\"A\"/>", 0 },
    };
    for (const auto& c : cases)
    {
        XObjectDefinition definition;
        auto element = D::xml (c.xml);
        EXPECT_EQ (definition.XloadXML (element.get()), c.expected) << c.xml;
        EXPECT_EQ (definition.definitionID, c.expected) << c.xml;
        // A refused record keeps its other fields unread.
        EXPECT_EQ (definition.name, c.expected != 0 ? "A" : "") << c.xml;
    }
    // Four of the seven cases are refused: "abc", the empty ID, "0" and the missing ID.
    EXPECT_EQ (D::countLogLines ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"), 4);

    XObjectDefinition definition;
    // A null element returns 0 and logs its own line.
    EXPECT_EQ (definition.XloadXML (nullptr), 0u);
    EXPECT_EQ (D::countLogLines ("XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!"), 1);
}

TEST (XObjectDefinition, AttributesAreExactAndFlagsNeedUpperCaseTRUE)
{
    auto element = D::xml ("<DEFINITION ID=\"5\" name=\"lower\" DESC=\"d\" HIDDEN=\"true\" CAT1=\"c1\" CAT2=\"c2\""
                           " MANUFACTURER=\"M\" OEM=\"A B\" REGION=\"Europe Asia\" IMAGE=\"img.png\" DRAG_CUR=\"cur\""
                           " DRAG_TYPE=\"VelmarDSPTreeItem\" LIMITED_OBJ=\"True\" TEMPLATE=\"ControlDialTemplate\""
                           " ORVANE_ONLY=\"TRUE\"/>");
    XControlDefinition control;
    EXPECT_EQ (control.XloadXML (element.get()), 5u);
    // Attribute names are matched exactly, so lower-case "name" leaves the name empty while the
    // record is still accepted.
    EXPECT_EQ (control.name, "");
    // Only the exact text "TRUE" sets a flag: "true" and "True" both leave theirs false.
    EXPECT_FALSE (control.hidden);
    EXPECT_EQ (control.description, "d");
    EXPECT_EQ (control.category1, "c1");
    EXPECT_EQ (control.category2, "c2");
    EXPECT_EQ (control.manufacturer, "M");
    EXPECT_EQ (control.oem, "A B");
    EXPECT_EQ (control.region, "Europe Asia");
    EXPECT_EQ (control.image, "img.png");
    EXPECT_EQ (control.dragCursor, "cur");
    EXPECT_EQ (control.dragType, "VelmarDSPTreeItem");
    EXPECT_EQ (control.displayOrder, 0);
    EXPECT_FALSE (control.limited);
    EXPECT_EQ (control.totalLimit, 0);
    EXPECT_EQ (control.templateName, "ControlDialTemplate");
    EXPECT_TRUE (control.orvaneOnly);

    auto hiddenElement = D::xml ("<DEFINITION ID=\"6\" HIDDEN=\"TRUE\" LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"16\""
                                 " DISPLAY_ORDER=\"-3\" WIDTH=\"320\" HEIGHT=\"240\"/>");
    XMiniPanelDefinition panel;
    EXPECT_EQ (panel.XloadXML (hiddenElement.get()), 6u);
    EXPECT_TRUE (panel.hidden);
    EXPECT_TRUE (panel.limited);
    EXPECT_EQ (panel.totalLimit, 16);
    // Numeric attributes are read as signed, so a negative display order is kept.
    EXPECT_EQ (panel.displayOrder, -3);
    EXPECT_EQ (panel.width, 320);
    EXPECT_EQ (panel.height, 240);
}

TEST (XObjectDefinition, ParameterRecordsAcceptIDZero)
{
    auto element = D::xml ("<DSP_PARAMETER NAME=\"Gain\" DESC=\"g\" UNIT=\"dB\"/>");
    XParameterDefinition parameter;
    // Unlike the base definition, a parameter record with no ID returns 0 yet still reads its
    // other fields.
    EXPECT_EQ (parameter.XloadXML (element.get()), 0u);
    EXPECT_EQ (parameter.name, "Gain");
    EXPECT_EQ (parameter.unit, "dB");
}

TEST (XObjectDefinition, UpdateWritesOnlyManufacturerAttributesEscaped)
{
    auto element = D::xml ("<DEFINITION ID=\"17\" NAME=\"A&amp;B\" DESC=\"&lt;x&gt; &quot;q&quot; 'a'\" HIDDEN=\"TRUE\""
                           " CAT1=\"c\" MANUFACTURER=\"M\" OEM=\"O\" REGION=\"R\" IMAGE=\"i\"/>");
    XDSPModuleDefinition module;
    ASSERT_EQ (module.XloadXML (element.get()), 17u);
    bool ok = false;
    // Each attribute is written with a leading space; HIDDEN, CAT1 and IMAGE are dropped, and the
    // apostrophe is written as &apos; although the input had it bare.
    EXPECT_EQ (writtenAttributes (module, ok),
               " ID=\"17\" NAME=\"A&amp;B\" DESC=\"&lt;x&gt; &quot;q&quot; &apos;a&apos;\" MANUFACTURER=\"M\" OEM=\"O\" REGION=\"R\"");
    EXPECT_TRUE (ok);

    XObjectDefinition plain;
    plain.XloadXML (element.get());
    // The base class writes only ID, NAME and DESC; the manufacturer fields come from the module
    // class.
    EXPECT_EQ (writtenAttributes (plain, ok), " ID=\"17\" NAME=\"A&amp;B\" DESC=\"&lt;x&gt; &quot;q&quot; &apos;a&apos;\"");
}

TEST (XObjectDefinition, CloneCopiesBySharedClass)
{
    auto element = D::xml ("<DEFINITION ID=\"9\" NAME=\"N\" DESC=\"D\" HIDDEN=\"TRUE\" CAT1=\"1\" CAT2=\"2\""
                           " MANUFACTURER=\"M\" OEM=\"O\" REGION=\"R\" IMAGE=\"i\"/>");
    XControlDefinition source;
    source.XloadXML (element.get());

    XObjectDefinition plain;
    // Copying into a base-class target copies the base fields, hidden flag and categories
    // included.
    source.XcloneObject (&plain);
    EXPECT_EQ (plain.definitionID, 9u);
    EXPECT_EQ (plain.name, "N");
    EXPECT_TRUE (plain.hidden);
    EXPECT_EQ (plain.category2, "2");

    XControlDefinition other;
    source.XcloneObject (&other);
    EXPECT_EQ (other.manufacturer, "M");
    EXPECT_EQ (other.region, "R");
    EXPECT_EQ (other.image, "");   // dragable fields are not copied

    // A null target is accepted; the test requires only that the call returns.
    source.XcloneObject (nullptr);
}

} // namespace xobjectdefinitiontest
