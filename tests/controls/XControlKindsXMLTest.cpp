/*
 * Checks the control kinds' XML reading and writing against one table of fixtures. Each element is
 * loaded and written to a file that xmllint must accept, and the written text is searched for
 * required and forbidden substrings. That text is then reloaded and written again, and the second
 * file must equal the first byte for byte. Further tests pin the text-box constructor defaults and
 * what reading does to them, and the class check in XobjectClone. A seeded mutation run over the
 * same fixtures demands well-formed output only from the loads that succeed.
 */
#include "controls/ControlKindsTestSupport.h"
#include "controls/XControlCTLTextBoxComponent.h"
#include "controls/XControlCTLTextEditorComponent.h"
#include "controls/XControlGraphComponent.h"
#include "controls/XControlTextBoxComponent.h"

namespace xcontrolkindsxmltest
{

using namespace kindstest;

namespace
{
    class XControlKindsXMLTest : public KindsTest {};

    // One control element per kind, some in the older forms the reader still takes, with what
    // the saved element must and must not hold.
    struct Fixture
    {
        const char* name;
        const char* element;
        // Substrings the first written text must contain. A leading space makes each one match a
        // whole attribute, and the two spaces before REVERSE and AS_ACTION also pin the spacing
        // the writer puts before those attributes.
        std::vector<const char*> present;
        // Substrings that must not appear. This is how the table shows an older attribute
        // (MOD_DEF_NAME, 3RD_PARTY) being dropped from the element, or a value at its default
        // (TEXT_VT="0", no LOAD_FILE) being left out.
        std::vector<const char*> absent;
    };

    // The preset fixture's PRESET_ID of 70000 is expected back as 4464, which is 70000 − 65536,
    // the value kept in 16 bits. The older graph element with GRAPH_TYPE 100 must come out holding
    // GRAPH_TYPE 0, 5 and 6 and no 100. LOAD_FILE must appear in the output only when the input
    // gave upper-case TRUE.
    const Fixture C_fixtures[] = {
        { "graph, current form",
          "<COMPONENT DEF_ID=\"112010\" COMP_ID=\"1\" X=\"10\" Y=\"20\"><DSP_CONTROL DSP_TYPE=\"1\" MN=\"PEQ____0\" MID=\"12\" DEVICE_PHYSICAL_ID=\"4660\" P=\"3\"/>"
          "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"12\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\" GRAPH_NUM_BAND=\"2\" GRAPH_GAIN_PARAM_ID=\"3\" GRAPH_FREQ_PARAM_ID=\"2\"/></COMPONENT>",
          { "<GRAPH_CONTROL", "GRAPH_TYPE=\"0\"", "<DSP_CONTROL" }, {} },
        { "graph, older console loudspeaker form on the element",
          "<COMPONENT DEF_ID=\"112010\" COMP_ID=\"2\" GRAPH_TYPE=\"100\" MOD_DEF_NAME=\"PEQ____0\" DEVICE_PERM_ID=\"3\" MOD_ID=\"4\" PARAM_ID=\"3\""
          " GRAPH_GAIN_PARAM_ID=\"3\" GRAPH_FREQ_PARAM_ID=\"2\" GRAPH_BAND_PARAM_ID=\"4\" GRAPH_BYPASS_PARAM_ID=\"5\""
          " GRAPH_HP_FREQ_PARAM_ID=\"2\" GRAPH_LP_FREQ_PARAM_ID=\"2\"/>",
          { "GRAPH_TYPE=\"0\"", "GRAPH_TYPE=\"5\"", "GRAPH_TYPE=\"6\"", "<DSP_CONTROL" }, { "MOD_DEF_NAME", "GRAPH_TYPE=\"100\"" } },
        { "wall-controller slot with quoted options and the older 3rd-party marker",
          "<COMPONENT DEF_ID=\"113003\" COMP_ID=\"3\" 3RD_PARTY=\"TRUE\" CONTROLLER_ID=\"7\" TOLVA_LABEL=\"Vol &amp; &quot;Main&quot;\""
          " REVERSE=\"1\" ACTION_TYPE=\"5\" TOGGLE_ON_TEXT=\"&lt;on&gt;\" TOGGLE_OFF_TEXT=\"off\" ADVANCE=\"TRUE\" OPT_STR=\"a,'b, c',,d\">"
          "<3RD_PARTY_CONTROL IP=\"10.77.0.9\" PORT=\"5000\" DSP_MAX=\"10\" DSP_MIN=\"0\"/></COMPONENT>",
          { " THIRD_PARTY=\"TRUE\"", " TOLVA_LABEL=\"Vol &amp; &quot;Main&quot;\"", " OPT_STR=\"a,&apos;b, c&apos;,,d\"", "<THIRD_PARTY_CONTROL" },
          { "3RD_PARTY" } },
        { "wall-controller slot with an inverted value other than 1",
          "<COMPONENT DEF_ID=\"113003\" COMP_ID=\"4\" REVERSE=\"2\" ACTION_TYPE=\"-3\"/>",
          { " ACTION_TYPE=\"-3\"" }, { "REVERSE" } },
        { "small-panel button with an older binding on the element",
          "<COMPONENT DEF_ID=\"113000\" COMP_ID=\"5\" CONTROLLER_ID=\"1\" MINI_LABEL=\"Button 1\" REVERSE=\"3\" AS_ACTION=\"TRUE\""
          " MOD_DEF_NAME=\"GAIN___0\" MOD_ID=\"2\" DEV_ID=\"1\" PARAM_ID=\"1\"/>",
          { "  REVERSE=\"3\"", "  AS_ACTION=\"TRUE\"", "<DSP_CONTROL" }, { "MOD_DEF_NAME" } },
        { "small-panel dial", "<COMPONENT DEF_ID=\"113001\" COMP_ID=\"6\" CONTROLLER_ID=\"2\" MINI_LABEL=\"Dial 1\" REVERSE=\"1\"/>",
          { " MINI_LABEL=\"Dial 1\"" }, { "REVERSE" } },
        { "CAN button", "<COMPONENT DEF_ID=\"113004\" COMP_ID=\"7\" CONTROL_ID=\"4\"/>", { " CONTROL_ID=\"4\"" }, {} },
        { "CAN dial", "<COMPONENT DEF_ID=\"113005\" COMP_ID=\"8\"/>", {}, { "CONTROL_ID" } },
        { "preset button", "<COMPONENT DEF_ID=\"112012\" COMP_ID=\"9\" PRESET_ID=\"70000\" PRESET_NAME=\"It&apos;s &lt;late&gt;\"/>",
          { " PRESET_NAME=\"It&apos;s &lt;late&gt;\" PRESET_ID=\"4464\"" }, {} },
        { "preset update button", "<COMPONENT DEF_ID=\"112015\" COMP_ID=\"10\" MAX=\"5\"/>", { " MAX=\"5\"" }, {} },
        { "generic text box", "<COMPONENT DEF_ID=\"116004\" COMP_ID=\"11\" GENERIC=\"TRUE\" CTRL_DESC=\"a&quot;b\"/>",
          { " GENERIC=\"TRUE\"", " CTRL_DESC=\"a&quot;b\"" }, {} },
        { "logic text box", "<COMPONENT DEF_ID=\"116005\" COMP_ID=\"12\" TEXT_VT=\"-1\" HEX_CONV=\"3\"/>",
          { " TEXT_VT=\"-1\" HEX_CONV=\"3\"" }, {} },
        { "logic text box with defaults", "<COMPONENT DEF_ID=\"116005\" COMP_ID=\"13\" TEXT_VT=\"0\"/>", {}, { "TEXT_VT", "HEX_CONV" } },
        { "logic text editor without LOAD_FILE", "<COMPONENT DEF_ID=\"116006\" COMP_ID=\"14\"/>", {}, { "LOAD_FILE" } },
        { "logic text editor with lower-case true", "<COMPONENT DEF_ID=\"116006\" COMP_ID=\"15\" LOAD_FILE=\"true\"/>", {}, { "LOAD_FILE" } },
        { "logic text editor with LOAD_FILE", "<COMPONENT DEF_ID=\"116006\" COMP_ID=\"16\" LOAD_FILE=\"TRUE\"/>", { " LOAD_FILE=\"TRUE\"" }, {} },
    };
}

TEST_F (XControlKindsXMLTest, EveryKindRoundTripsByteIdenticallyThroughAWellFormedFile)
{
    for (const auto& f : C_fixtures)
    {
        // Tags every failure with the fixture's name, since a single test walks the whole table.
        SCOPED_TRACE (f.name);
        bool loaded = false;
        auto control = load (f.element, &loaded);
        // ASSERT rather than EXPECT, because the rest of the loop dereferences the control.
        ASSERT_NE (control, nullptr);
        EXPECT_TRUE (loaded);
        const auto first = testFile ("first.xml");
        // The returned text of the written file is used both by the substring checks and by the
        // reload below.
        const auto text = fileText (*control, first);
        EXPECT_TRUE (xmllintAccepts (first));
        for (auto* p : f.present)
            EXPECT_TRUE (text.contains (p)) << p << "\n" << text;
        for (auto* a : f.absent)
            EXPECT_FALSE (text.contains (a)) << a << "\n" << text;

        // Reloading the written text and writing it again must give identical text, so the
        // writer's output is a fixed point of read-then-write. Older forms may change only on the
        // first pass.
        auto again = load (text, &loaded);
        ASSERT_NE (again, nullptr);
        EXPECT_TRUE (loaded);
        EXPECT_EQ (fileText (*again, testFile ("second.xml")), text);
    }
}

TEST_F (XControlKindsXMLTest, TextBoxDefaultsAndLogicEditorReading)
{
    auto box = make<XControlTextBoxComponent> (C_textBoxID);
    EXPECT_FALSE (box->onlineState);
    EXPECT_EQ (box->width, 100);
    EXPECT_EQ (box->height, 30);
    auto logic = make<XControlCTLTextBoxComponent> (C_ctlTextBoxID);
    EXPECT_FALSE (logic->onlineState);
    EXPECT_EQ (logic->width, 100);
    EXPECT_EQ (logic->textValueType, 0);
    auto editor = make<XControlCTLTextEditorComponent> (C_ctlTextEditorID);
    // Of the three text-box kinds, only the editor starts online with loadFile set, and it is
    // narrower than the other two.
    EXPECT_TRUE (editor->onlineState);
    EXPECT_TRUE (editor->loadFile);
    EXPECT_EQ (editor->width, 60);

    // Reading an element without LOAD_FILE clears loadFile even though the constructor sets it, so
    // reading does not keep the constructor default for this attribute.
    auto read = load<XControlCTLTextEditorComponent> ("<COMPONENT DEF_ID=\"116006\"/>");
    EXPECT_FALSE (read->loadFile);
    // A non-numeric HEX_CONV reads as 0, while TEXT_VT keeps its negative value.
    auto typed = load<XControlCTLTextBoxComponent> ("<COMPONENT DEF_ID=\"116005\" TEXT_VT=\"-1\" HEX_CONV=\"x\"/>");
    EXPECT_EQ (typed->textValueType, -1);
    EXPECT_EQ (typed->hexConversion, 0);
}

TEST_F (XControlKindsXMLTest, TextBoxClonesWithinTheirOwnClassOnly)
{
    auto box = make<XControlTextBoxComponent> (C_textBoxID);
    auto other = make<XControlTextBoxComponent> (C_textBoxID);
    {
        // Each LogCapture lives in its own block, so it sees only the lines logged by the one
        // clone call inside it.
        LogCapture log;
        box->XobjectClone (other.get(), false);
        EXPECT_TRUE (log.lines().isEmpty()) << log.lines().joinIntoString ("\n");
    }
    struct Case { XControlBaseComponent* from; XControlBaseComponent* to; const char* line; };
    auto logic = make<XControlCTLTextBoxComponent> (C_ctlTextBoxID);
    auto editor = make<XControlCTLTextEditorComponent> (C_ctlTextEditorID);
    // The cases form a cycle, so each class is tried once as source and once as target against a
    // different class. The expected line names the source class.
    const Case cases[] = {
        { box.get(), logic.get(), "XControlTextBoxComponent::XobjectClone: Invalid object type!" },
        { logic.get(), editor.get(), "XControlCTLTextBoxComponent::XobjectClone: Invalid object type!" },
        { editor.get(), box.get(), "XControlCTLTextEditorComponent::XobjectClone: Invalid object type!" },
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        c.from->XobjectClone (c.to, false);
        EXPECT_TRUE (log.lines().contains (c.line)) << c.line;
    }
    // Non-default values, so the copy can only match if XobjectClone carried them across.
    logic->textValueType = 4;
    logic->hexConversion = 1;
    auto logicCopy = make<XControlCTLTextBoxComponent> (C_ctlTextBoxID);
    logic->XobjectClone (logicCopy.get(), false);
    EXPECT_EQ (logicCopy->textValueType, 4);
    EXPECT_EQ (logicCopy->hexConversion, 1);
    // false differs from the editor's constructor default of true, so the copy's false can only
    // come from the clone.
    editor->loadFile = false;
    auto editorCopy = make<XControlCTLTextEditorComponent> (C_ctlTextEditorID);
    editor->XobjectClone (editorCopy.get(), false);
    EXPECT_FALSE (editorCopy->loadFile);
}

TEST_F (XControlKindsXMLTest, MutatedElementsOfEveryKindLoadOrFailWithoutHarm)
{
    // A bounded fuzz: attribute values and children of the fixtures replaced by hostile texts.
    const char* const texts[] = { "", "-", "99999999999999999999", "-2147483648", "TRUE", "\"'<>&", "'", ",,,", "1e9", "\xc3\xa9" };
    // A fixed seed gives the same mutations on every run, so a failure can be replayed.
    juce::Random random (24);
    for (const auto& f : C_fixtures)
    {
        auto base = componentOf (f.element);
        ASSERT_NE (base, nullptr);
        for (int round = 0; round < 12; ++round)
        {
            // Each round starts from a fresh copy of the parsed fixture, so mutations from earlier
            // rounds never accumulate.
            juce::XmlElement element (*base);
            // DEF_ID is never replaced, so the factory below builds the fixture's own kind. Every
            // other attribute is replaced with a chance of one in three by a text drawn from the
            // list.
            for (int i = 0; i < element.getNumAttributes(); ++i)
                if (element.getAttributeName (i) != "DEF_ID" && random.nextInt (3) == 0)
                    element.setAttribute (element.getAttributeName (i),
                                          juce::CharPointer_UTF8 (texts[random.nextInt ((int) std::size (texts))]));
            // Attributes of the direct children are replaced more often, with a chance of one in
            // two.
            for (auto* child : element.getChildIterator())
                for (int i = 0; i < child->getNumAttributes(); ++i)
                    if (random.nextInt (2) == 0)
                        child->setAttribute (child->getAttributeName (i),
                                             juce::CharPointer_UTF8 (texts[random.nextInt ((int) std::size (texts))]));
            auto control = make<XControlBaseComponent> ((VelmarObjectID) element.getIntAttribute ("DEF_ID"));
            ASSERT_NE (control, nullptr);
            // A refused load is an accepted outcome. Only a control that reports success must then
            // write a file xmllint accepts, and that text is compared with nothing.
            if (control->XloadXML (&element))
            {
                const auto file = testFile ("fuzz.xml");
                fileText (*control, file);
                EXPECT_TRUE (xmllintAccepts (file)) << f.name;
            }
        }
    }
}

} // namespace xcontrolkindsxmltest
