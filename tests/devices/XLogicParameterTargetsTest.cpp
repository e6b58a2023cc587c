/*
 * Checks the parameter-target section that XgenerateNetlistParam writes for logic modules of a
 * control schematic. kindWith builds a module definition from XML with one CTL_PARAMETER per
 * entry, addModule puts a module using that definition into the schematic with given input and
 * output group counts, and entriesOf splits the netlist's section text back into entries. The
 * tests compare the entries in order, and for failures the status, the appended message and the
 * log line. Each test clears the schematic before its definitions are destroyed, since the modules
 * point at them.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "containers/XControlSchematicContainer.h"
#include "definitions/XDSPModuleDefinition.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "localisation/XTextTables.h"
#include "modules/XModulePreset.h"

namespace xlogicparametertargetstest
{

using namespace logictest;

namespace
{
    // One CTL_PARAMETER of a test kind: its ID and DUPLICATE_POLICY text, then MODTYPE, VT and
    // DEFAULT, which default to 0, 0 and "0".
    struct Parameter
    {
        int id;
        const char* policy;
        int modType = 0;
        int valueType = 0;
        const char* defaultValue = "0";
    };

    // A logic kind with the given parameters, in that order.
    std::unique_ptr<XDSPModuleDefinition> kindWith (const std::vector<Parameter>& parameters)
    {
        // Every kind has ID 899000 and name T_POLICY, which is why each expected entry starts with
        // /CTL/T_POLICY.
        juce::String text ("<DEFINITION ID=\"899000\" NAME=\"T_POLICY\" DESC=\"T\" CAT1=\"TEST\">");
        for (const auto& p : parameters)
            text << "<CTL_PARAMETER ID=\"" << p.id << "\" NAME=\"P" << p.id << "\" VT=\"" << p.valueType << "\" DEFAULT=\""
                 << p.defaultValue << "\" MODTYPE=\"" << p.modType << "\" DUPLICATE_POLICY=\"" << p.policy << "\"/>";
        text << "</DEFINITION>";
        auto element = juce::parseXML (text);
        auto definition = std::make_unique<XDSPModuleDefinition>();
        definition->XloadXML (element.get());
        return definition;
    }

    // The entries of the netlist's parameter-target section, in order.
    juce::StringArray entriesOf (XDSPOrvaneNetlist& netlist)
    {
        const auto* text = netlist.XgetParameterSection();
        juce::StringArray entries;
        // A missing or empty section yields no entries.
        if (text == nullptr || netlist.XgetTextLength() == 0)
            return entries;
        juce::String current;
        for (juce::uint32 i = 0; i < netlist.XgetTextLength(); ++i)
        {
            const char c = (char) text[i];
            // Entries end at ';' or the closing NUL; what follows the last one is no entry.
            if (c == ';' || c == 0 || (juce::uint8) c == 0xFF)
            {
                // A piece that does not start with '/' is discarded, such as the empty piece
                // between two terminators.
                if (current.startsWith ("/"))
                    entries.add (current);
                current.clear();
                continue;
            }
            // Each byte is widened as unsigned, so bytes above 127 keep their value rather than
            // turning negative.
            current += juce::String::charToString ((juce::juce_wchar) (juce::uint8) c);
        }
        // The text may end without a terminator; a final piece that starts with '/' still counts.
        if (current.startsWith ("/"))
            entries.add (current);
        return entries;
    }

    class XLogicParameterTargetsTest : public LogicModuleTest
    {
    public:
        // A logic module of the control schematic, given the kind; channels and auxes as given.
        XCTLCompilableComponent* addModule (XDSPModuleDefinition* kind, juce::uint16 componentID, int channels, int auxes)
        {
            // Each module is created as C_and and then given the test kind as its definition, so
            // the test kind decides the parameters.
            auto* object = XBaseObject::XcreateObject (C_and, &schematic, nullptr);
            auto* module = dynamic_cast<XCTLCompilableComponent*> (object);
            EXPECT_NE (module, nullptr);
            module->componentID = componentID;
            module->moduleDefinition = kind;
            // Channels set the input groups and auxes the output groups.
            module->numInputGroups = channels;
            module->numOutputGroups = auxes;
            schematic.XaddChild (module);
            return module;
        }

    protected:
        void SetUp() override
        {
            LogicModuleTest::SetUp();
            schematic.objectID = 130022;
            schematic.XobjectInitialize();
            // The header is initialised before any generation, as it is for every fresh netlist
            // below.
            netlist->XinitializeNetlistHeader (0x77, 1);
        }

    public:
        XControlSchematicContainer schematic;
        XDSPOrvaneNetlist::Ptr netlist { new XDSPOrvaneNetlist() };
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
    };
}

TEST_F (XLogicParameterTargetsTest, PassesAuxesAndPoliciesInOrder)
{
    auto kind = kindWith ({ { 1, "MODULE" }, { 2, "CHANNEL" }, { 3, "AUX" }, { 4, "AUX_CHNL0" }, { 5, "CHANNEL_AUX" },
                            { 6, "NONE" } });
    addModule (kind.get(), 12, 2, 1);
    ASSERT_TRUE (schematic.XgenerateNetlistParam (netlist.get(), status, message));
    // With two channels and one aux: CHANNEL and CHANNEL_AUX (2 and 5) come per channel for
    // channels 0 and 1, then MODULE and AUX (1 and 3) on channel 255, then AUX_CHNL0 (4) on
    // channel 0 only, and NONE (6) writes nothing.
    const juce::StringArray expected ({
        "/CTL/T_POLICY/12/0/0/0/2:0", "/CTL/T_POLICY/12/0/0/0/5:0",
        "/CTL/T_POLICY/12/0/1/0/2:0", "/CTL/T_POLICY/12/0/1/0/5:0",
        "/CTL/T_POLICY/12/0/255/0/1:0", "/CTL/T_POLICY/12/0/255/0/3:0", "/CTL/T_POLICY/12/0/0/0/4:0" });
    EXPECT_EQ (entriesOf (*netlist).joinIntoString ("|"), expected.joinIntoString ("|"));
    EXPECT_EQ (status, VELMAR_RESULT_OK);
    EXPECT_TRUE (message.isEmpty());
    schematic.XclearContainer();
}

TEST_F (XLogicParameterTargetsTest, ValuesDefaultsAndEmptyTexts)
{
    auto kind = kindWith ({ { 1, "MODULE", 0, 0, "7" }, { 2, "MODULE", 0, 3, "" }, { 3, "MODULE", 1, 3, "on" } });
    // No channels counts as one; without a stored value the default is written; an empty text
    // becomes one blank.
    auto* module = addModule (kind.get(), 12, 0, 0);
    ASSERT_TRUE (schematic.XgenerateNetlistParam (netlist.get(), status, message));
    // Parameter 3's MODTYPE of 1 appears as the segment after component ID 12, and parameter 2's
    // empty default is written as one blank after the colon.
    EXPECT_EQ (entriesOf (*netlist).joinIntoString ("|"),
               juce::StringArray ({ "/CTL/T_POLICY/12/0/255/0/1:7", "/CTL/T_POLICY/12/0/255/0/2: ",
                                    "/CTL/T_POLICY/12/1/255/0/3:on" }).joinIntoString ("|"));

    // A stored current value wins over the default.
    if (module->XgetCurrentValuePreset() == nullptr)
        module->xreGenerateCurrentValueList (true, false, 0);
    auto* values = module->XgetCurrentValuePreset();
    ASSERT_NE (values, nullptr);
    // When the preset has no record for channel 255, parameter 1, a new record is added, and it is
    // deleted here if the preset refuses it.
    if (! values->XsetValue (0, 255, 0, 1, juce::var (42)))
    {
        auto* record = new XModuleValue();
        record->description.channel = 255;
        record->description.param = 1;
        record->value = 42;
        if (! values->XaddValue (record))
            delete record;
    }
    // A fresh netlist is used, so the first entry comes from the second generation alone.
    XDSPOrvaneNetlist::Ptr again (new XDSPOrvaneNetlist());
    again->XinitializeNetlistHeader (0x77, 1);
    ASSERT_TRUE (schematic.XgenerateNetlistParam (again.get(), status, message));
    EXPECT_EQ (entriesOf (*again)[0], "/CTL/T_POLICY/12/0/255/0/1:42");
    schematic.XclearContainer();
}

TEST_F (XLogicParameterTargetsTest, FailuresNameTheLimitPassed)
{
    // The texts of rows 65 and 164 each start a line of a limit failure, and each line ends with a
    // number.
    const auto parameterRow = XLiteral::get (65), maximumRow = XLiteral::get (164);
    struct Case
    {
        const char* name;
        std::function<void (XLogicParameterTargetsTest&, std::vector<std::unique_ptr<XDSPModuleDefinition>>&)> build;
        juce::String message;
        const char* logLine;
    };
    // 75 parameters with texts of 7000 bytes: the section overflows at the 150th.
    auto bulky = [] (std::vector<std::unique_ptr<XDSPModuleDefinition>>& kinds)
    {
        // The text is static, so the pointer stored in every Parameter stays valid.
        static const std::string text (7000, 'x');
        std::vector<Parameter> parameters;
        for (int id = 0; id < 75; ++id)
            parameters.push_back ({ id, "MODULE", 0, 3, text.c_str() });
        // Kinds are kept in the caller's vector so that the definitions outlive the modules built
        // from them.
        kinds.push_back (kindWith (parameters));
        return kinds.back().get();
    };
    const Case cases[] = {
        { "the target section overflows",
          [&] (XLogicParameterTargetsTest& t, auto& kinds) { auto* k = bulky (kinds); t.addModule (k, 12, 1, 1); t.addModule (k, 13, 1, 1); },
          parameterRow + "150\n" + maximumRow + "100\n",
          "XControlSchematicContainer::XgenerateNetlistParam: Parameter count exceed system limit. Count is:150" },
        { "a module without definition",
          [] (XLogicParameterTargetsTest& t, auto&) { t.addModule (nullptr, 12, 1, 1); },
          XLiteral::get (71) + "SCH0006\n",
          "XControlSchematicContainer::XgenerateNetlistParam: Unknown compile error!" },
        { "more parameters than a netlist takes",
          [] (XLogicParameterTargetsTest& t, auto& kinds)
          {
              // 100 CHANNEL parameters on 64 channels make 6400 entries per module, so the third
              // module passes the limit at 16385, which is 2 × 6400 + 3585.
              std::vector<Parameter> parameters;
              for (int id = 0; id < 100; ++id)
                  parameters.push_back ({ id, "CHANNEL" });
              kinds.push_back (kindWith (parameters));
              for (juce::uint16 n = 0; n < 3; ++n)
                  t.addModule (kinds.back().get(), (juce::uint16) (12 + n), 64, 1);
          },
          parameterRow + "16385\n" + maximumRow + "100\n",
          "XControlSchematicContainer::XgenerateNetlistParam: Parameter count exceed system limit. Count is:16385" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        schematic.XclearContainer();
        std::vector<std::unique_ptr<XDSPModuleDefinition>> kinds;
        c.build (*this, kinds);
        XDSPOrvaneNetlist::Ptr image (new XDSPOrvaneNetlist());
        image->XinitializeNetlistHeader (0x77, 1);
        status = VELMAR_RESULT_OK;
        // The message starts non-empty, which shows that a failure appends to it and does not
        // replace it.
        message = "before\n";
        EXPECT_FALSE (schematic.XgenerateNetlistParam (image.get(), status, message));
        EXPECT_EQ (status, VELMAR_RESULT_ERROR);
        EXPECT_EQ (message, "before\n" + c.message);
        EXPECT_TRUE (log->lines().contains (c.logLine)) << log->lines().joinIntoString ("\n");
        // Cleared before kinds goes out of scope, since the modules point at those definitions.
        schematic.XclearContainer();
    }
}

} // namespace xlogicparametertargetstest
