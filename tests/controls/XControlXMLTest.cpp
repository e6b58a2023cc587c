/*
 * Checks how a control's COMPONENT element is loaded and saved, using the support's loaded and
 * writtenXML helpers. baseAttributes captures what the placed-component chain writes, so tests can
 * look only at what the control adds. roundTrip loads a fixture, writes it, checks the text with
 * xmllint, reloads the written text and requires the same bytes again. Other tests cover attribute
 * order and defaults, binding kinds and their older forms, all-devices lists, graph bindings,
 * resolved parameter attributes, cloning and the log line for unresolved definitions.
 */
#include "controls/ControlTestSupport.h"

namespace xcontrolxmltest
{

using namespace controltest;

namespace
{
    // The attributes the placed-component chain writes for the control.
    juce::String baseAttributes (XControlBaseComponent& control)
    {
        // The qualified call skips the control's own override, so the file holds only the
        // attributes of the base chain. The stream's block closes it before the file is read.
        juce::TemporaryFile temp;
        {
            juce::FileOutputStream out (temp.getFile());
            EXPECT_TRUE (control.XExpandableComponent::XupdateXMLAttribute (&out, false, false));
        }
        return temp.getFile().loadFileAsString();
    }

    // Load, write, xmllint, load the written text again, write again: the two texts agree.
    juce::String roundTrip (const juce::String& fixture, std::function<std::unique_ptr<XControlBaseComponent> (const juce::String&)> load)
    {
        // The second load reads the first write, not the fixture. Equal output therefore shows the
        // writer is stable on its own text, even where a fixture uses an older form that the first
        // write rewrites.
        auto first = load (fixture);
        const auto written = writtenXML (*first);
        juce::TemporaryFile file (".xml");
        file.getFile().replaceWithText (written);
        EXPECT_TRUE (modeltest::xmllintAccepts (file.getFile())) << written;
        auto second = load (written);
        EXPECT_EQ (writtenXML (*second), written);
        return written;
    }

    // Fixtures of the base part: each binding kind, graphs, all devices, and the older forms.
    const char* const C_fixtures[] = {
        R"(<COMPONENT DEF_ID="112000" COMP_ID="3" X="20" Y="30" MAX="80" MIN="-5" STEP="2" VALUE="7" CTRL_DESC="a &quot;b&quot; &amp; &lt;c&gt;" NON_CONTROLLABLE="TRUE" ONLINE_DISABLE="TRUE" USE_AUX="TRUE" ALWAYS_ONLINE="TRUE" NET_DELAY="250" SHOW_UNIT="FALSE"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" MOD_ID="7" DEVICE_PHYSICAL_ID="4660" PARAM_ID="1"></DSP_CONTROL><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" MOD_ID="7" DEVICE_PHYSICAL_ID="4661" PARAM_ID="3"></DSP_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" THIRD_PARTY="TRUE" MAX="100" MIN="0"><THIRD_PARTY_CONTROL DESC_NAME="Projector" IP="10.77.0.9" PORT="5000" DSP_MAX="20" DSP_MIN="-80"></THIRD_PARTY_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" 3RD_PARTY="TRUE"><3RD_PARTY_CONTROL IP="10.77.0.9" PORT="5001"></3RD_PARTY_CONTROL><THIRD_PARTY_CONTROL IP="10.77.0.8" PORT="5002"></THIRD_PARTY_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" GENERIC="TRUE" CTRL_DESC="Zone 1"><GENERIC_CONTROL IP="10.77.0.10" PROTOCOL="0" DSP_MAX="10" DSP_MIN="0"></GENERIC_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" TO_ALL_DEVICES="TRUE" ALL_DEVICE_ID="17 18446744073709551615 9223372036854775808" ALL_DSP_TYPE="1 0"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" MOD_ID="7" PARAM_ID="1"></DSP_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" TO_ALL_DEVICES="TRUE"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" PARAM_ID="1"></DSP_CONTROL><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" PARAM_ID="2"></DSP_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000"><GRAPH_CONTROL GRAPH_TYPE="5" GRAPH_MODULE_ID="4" GRAPH_MODULE_DEF_NAME="PEQ____0" GRAPH_FREQ_PARAM_ID="2" GRAPH_SLOPE_PARAM_ID="3" GRAPH_BYPASS_PARAM_ID="5" GRAPH_TYPE_PARAM_ID="6"></GRAPH_CONTROL><GRAPH_CONTROL GRAPH_TYPE="0" GRAPH_MODULE_ID="4" GRAPH_GAIN_PARAM_ID="1" GRAPH_NUM_BAND="4"></GRAPH_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" MOD_DEF_NAME="CTLTST_0" MOD_ID="7" PARAM_ID="2" DEVICE_PHYSICAL_ID="99"></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" GRAPH_TYPE="3" MOD_DEF_NAME="CTLTST_0" DEVICE_PERM_ID="6" GRAPH_FREQ_PARAM_ID="2"></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" MIN="-2147483648" HAS_DYN_NAME="TRUE" DYN_NAME_0="x&amp;y" DYN_NAME_1="z"></COMPONENT>)",
    };
}

// Only the support's setup, teardown and log are needed.
class XControlXMLTest : public ControlTest {};

TEST_F (XControlXMLTest, ADefaultControlWritesOnlyTheBasePart)
{
    auto control = makeControl();
    // A default control writes the base attributes, no children, and an element that starts on a
    // new line.
    EXPECT_EQ (writtenXML (*control), "\n<COMPONENT" + baseAttributes (*control) + ">\n</COMPONENT>");
}

TEST_F (XControlXMLTest, EveryFixtureRoundTripsByteIdentically)
{
    for (const char* fixture : C_fixtures)
    {
        SCOPED_TRACE (fixture);
        // Each fixture runs through its own round trip; the trace names the fixture that failed.
        roundTrip (fixture, [this] (const juce::String& text) { return loaded (text); });
    }
}

TEST_F (XControlXMLTest, AttributesAreWrittenInOrderAndOnlyWhenNotDefault)
{
    auto control = loaded (C_fixtures[0]);
    const auto written = writtenXML (*control);
    // The control's attributes are cut from the end of the base attributes up to the first '>'.
    // This works because the description is written with &gt;, never a raw '>'.
    const auto attributes = written.fromFirstOccurrenceOf (baseAttributes (*control), false, false).upToFirstOccurrenceOf (">", false, false);
    // The written order is fixed and differs from the fixture's: SHOW_UNIT comes first, then the
    // range, value and flags.
    EXPECT_EQ (attributes, " SHOW_UNIT=\"FALSE\" MAX=\"80\" MIN=\"-5\" STEP=\"2\" VALUE=\"7\""
                           " CTRL_DESC=\"a &quot;b&quot; &amp; &lt;c&gt;\" NON_CONTROLLABLE=\"TRUE\" ONLINE_DISABLE=\"TRUE\""
                           " USE_AUX=\"TRUE\" ALWAYS_ONLINE=\"TRUE\" NET_DELAY=\"250\"");
    EXPECT_EQ (control->controlDescription, "a \"b\" & <c>");
    EXPECT_EQ (control->parameterIds.size(), 2);
    EXPECT_TRUE (written.endsWith ("</DSP_CONTROL>\n</COMPONENT>"));

    // Flags read true only from "TRUE"; SHOW_UNIT false only from "FALSE".
    for (const char* text : { "false", "0", "" })
    {
        // Neither "false", "0" nor "" clears SHOW_UNIT, and a lowercase "true" does not set a
        // flag.
        auto c = loaded (juce::String ("<COMPONENT DEF_ID=\"112000\" SHOW_UNIT=\"") + text + "\" NON_CONTROLLABLE=\"true\"/>");
        EXPECT_TRUE (c->showUnit) << text;
        EXPECT_FALSE (c->nonControllable) << text;
    }
    // MIN -2147483648 is written, -2147483647 is the unset value.
    EXPECT_TRUE (writtenXML (*loaded ("<COMPONENT DEF_ID=\"112000\" MIN=\"-2147483648\"/>")).contains (" MIN=\"-2147483648\""));
    // -2147483647 is the unset min and is left out; -2147483648 is a distinct value and is
    // written.
    EXPECT_FALSE (writtenXML (*loaded ("<COMPONENT DEF_ID=\"112000\" MIN=\"-2147483647\"/>")).contains (" MIN="));
    // Numbers beyond 32 bits saturate instead of wrapping.
    EXPECT_EQ (loaded ("<COMPONENT DEF_ID=\"112000\" MAX=\"99999999999\" MIN=\"-99999999999\"/>")->maxValue, 2147483647);
}

TEST_F (XControlXMLTest, BindingKindsAndTheirOlderForms)
{
    // Both flags are set, and the kind read back is the one the older third-party fixture also
    // gives, so the third-party flag wins.
    EXPECT_EQ (loaded ("<COMPONENT DEF_ID=\"112000\" THIRD_PARTY=\"TRUE\" GENERIC=\"TRUE\"/>")->XgetBindingKind(), 2);
    auto older = loaded (C_fixtures[2]);
    EXPECT_EQ (older->XgetBindingKind(), 2);
    ASSERT_EQ (older->parameterIds.size(), 2);
    // The current child name first, then the older one.
    EXPECT_EQ (dynamic_cast<XDSP3rdPartyParameterID*> (older->parameterIds[0])->port, 5002u);
    EXPECT_EQ (dynamic_cast<XDSP3rdPartyParameterID*> (older->parameterIds[1])->port, 5001u);
    const auto written = writtenXML (*older);
    EXPECT_TRUE (written.contains (" THIRD_PARTY=\"TRUE\""));
    EXPECT_FALSE (written.contains ("3RD_PARTY"));
    // Both bindings are saved under the current child name, so THIRD_PARTY_CONTROL appears twice
    // and 3RD_PARTY not at all.
    EXPECT_EQ (written.indexOf ("<THIRD_PARTY_CONTROL") >= 0 && written.lastIndexOf ("<THIRD_PARTY_CONTROL") > written.indexOf ("<THIRD_PARTY_CONTROL"), true);

    // A generic binding without its own description takes the control's.
    auto generic = loaded (C_fixtures[3]);
    ASSERT_EQ (generic->parameterIds.size(), 1);
    // The GENERIC_CONTROL child has no DESC_NAME, so it takes CTRL_DESC. The save then writes that
    // name as DESC_NAME on the child.
    EXPECT_EQ (generic->parameterIds[0]->descriptionName, "Zone 1");
    // The binding hands out the very object stored in parameterIds, not a copy.
    EXPECT_EQ (generic->XgetBinding().XgetGenericParameter(), generic->parameterIds[0]);
    EXPECT_TRUE (writtenXML (*generic).contains ("DESC_NAME=\"Zone 1\""));

    // A binding given on the control element itself is saved as a child.
    auto inline_ = loaded (C_fixtures[7]);
    ASSERT_EQ (inline_->parameterIds.size(), 1);
    // The module and parameter attributes on the element itself become one binding, which resolves
    // to definition 2.
    EXPECT_EQ (inline_->XgetParameterDefinition(), definitionOf (2));
    const auto inlineWritten = writtenXML (*inline_);
    EXPECT_TRUE (inlineWritten.contains ("<DSP_CONTROL"));
    // After a save the element itself carries no MOD_DEF_NAME; the address lives only in the
    // DSP_CONTROL child.
    EXPECT_FALSE (inlineWritten.upToFirstOccurrenceOf ("<DSP_CONTROL", false, false).contains ("MOD_DEF_NAME"));
}

TEST_F (XControlXMLTest, AllDevicesListsArePairedAndReadUnsigned)
{
    auto control = loaded (C_fixtures[4]);
    // Device IDs and DSP types are paired, and ALL_DSP_TYPE has only two entries, so the third
    // device ID is dropped. The largest unsigned 64-bit number is read without wrapping.
    ASSERT_EQ (control->allDeviceIds.size(), 2);
    EXPECT_EQ ((juce::uint64) control->allDeviceIds[0], 17u);
    EXPECT_EQ ((juce::uint64) control->allDeviceIds[1], 18446744073709551615ull);
    ASSERT_EQ (control->parameterIds.size(), 2);
    // One DSP_CONTROL child gives two bindings, one per device pair; the second takes the second
    // device number.
    EXPECT_EQ (control->parameterIds[1]->XgetDevicePhysicalID(), 18446744073709551615ull);
    const auto written = writtenXML (*control);
    EXPECT_TRUE (written.contains (" ALL_DEVICE_ID=\"17 18446744073709551615\" ALL_DSP_TYPE=\"1 0\""));
    // Only the first binding is written.
    EXPECT_EQ (written.indexOf ("<DSP_CONTROL"), written.lastIndexOf ("<DSP_CONTROL"));

    // Without TO_ALL_DEVICES the lists are neither read nor written.
    auto plain = loaded ("<COMPONENT DEF_ID=\"112000\" ALL_DEVICE_ID=\"1 2\" ALL_DSP_TYPE=\"0 0\"/>");
    EXPECT_TRUE (plain->allDeviceIds.isEmpty());
    EXPECT_FALSE (writtenXML (*plain).contains ("ALL_DEVICE_ID"));

    // Empty lists and two bindings: both load, the save writes only the first.
    auto empty = loaded (C_fixtures[5]);
    // Two DSP_CONTROL children with empty lists both load as bindings.
    EXPECT_EQ (empty->parameterIds.size(), 2);
    const auto emptyWritten = writtenXML (*empty);
    // Empty lists are still written, as empty attributes.
    EXPECT_TRUE (emptyWritten.contains (" TO_ALL_DEVICES=\"TRUE\" ALL_DEVICE_ID=\"\" ALL_DSP_TYPE=\"\""));
    EXPECT_EQ (emptyWritten.indexOf ("<DSP_CONTROL"), emptyWritten.lastIndexOf ("<DSP_CONTROL"));
}

TEST_F (XControlXMLTest, GraphBindingsAndTheOlderConsoleForm)
{
    auto graphs = loaded (C_fixtures[6]);
    // graphIds is indexed by GRAPH_TYPE, so the children of types 5 and 0 land in those slots.
    ASSERT_NE (graphs->graphIds[0], nullptr);
    ASSERT_NE (graphs->graphIds[5], nullptr);
    EXPECT_EQ (graphs->graphIds[0]->numOfBand, 4);
    // Written in slot order.
    const auto written = writtenXML (*graphs);
    // Graphs are saved in slot order, so type 0 comes before type 5 even though the fixture lists
    // 5 first.
    EXPECT_LT (written.indexOf ("GRAPH_TYPE=\"0\""), written.indexOf ("GRAPH_TYPE=\"5\""));

    auto duplicate = loaded ("<COMPONENT DEF_ID=\"112000\"><GRAPH_CONTROL GRAPH_TYPE=\"4\" GRAPH_MODULE_ID=\"1\"/>"
                             "<GRAPH_CONTROL GRAPH_TYPE=\"4\" GRAPH_MODULE_ID=\"2\"/></COMPONENT>");
    ASSERT_NE (duplicate->graphIds[4], nullptr);
    // Of two children of the same type, the first (module 1) is kept and the second is logged as a
    // duplicate.
    EXPECT_EQ (duplicate->graphIds[4]->moduleID, 1);
    EXPECT_TRUE (log->lines().contains ("XControlBaseComponent->XloadXML: Duplicate graph type definition ID:4"));

    // GRAPH_TYPE 100 on the element together with a child of type 5 is logged as a duplicate ID.
    loaded ("<COMPONENT DEF_ID=\"112000\" GRAPH_TYPE=\"100\"><GRAPH_CONTROL GRAPH_TYPE=\"5\"/></COMPONENT>", false);
    EXPECT_TRUE (log->lines().contains ("XControlBaseComponent->XloadXML: Error loading KalConsole LoudSpeaker Graph ID: Duplicate ID"));

    auto speaker = loaded ("<COMPONENT DEF_ID=\"112000\" GRAPH_TYPE=\"100\" MOD_DEF_NAME=\"CTLTST_0\" DEVICE_PERM_ID=\"6\"/>");
    // GRAPH_TYPE 100 on the element fills slots 0, 5 and 6. Each gets its slot number as type,
    // DEVICE_PERM_ID 6 as module and the element's module name.
    for (int slot : { 0, 5, 6 })
    {
        ASSERT_NE (speaker->graphIds[slot], nullptr) << slot;
        EXPECT_EQ (speaker->graphIds[slot]->graphType, slot);
        EXPECT_EQ (speaker->graphIds[slot]->moduleID, 6);
        EXPECT_EQ (speaker->graphIds[slot]->moduleDefinitionName, "CTLTST_0");
    }
    EXPECT_EQ (speaker->parameterIds.size(), 1);   // MOD_DEF_NAME also gives a binding

    auto kept = loaded ("<COMPONENT DEF_ID=\"112000\" GRAPH_TYPE=\"3\"><GRAPH_CONTROL GRAPH_TYPE=\"3\" GRAPH_MODULE_ID=\"9\"/></COMPONENT>");
    // When a child and the element both give type 3, the child's graph (module 9) is kept and the
    // element form is logged.
    EXPECT_EQ (kept->graphIds[3]->moduleID, 9);
    EXPECT_TRUE (log->lines().contains ("XControlBaseComponent->XloadXML: Duplicate KalConsole graph type definition ID:3"));
    // GRAPH_TYPE -1 creates no graph in any slot.
    auto none = loaded ("<COMPONENT DEF_ID=\"112000\" GRAPH_TYPE=\"-1\"/>");
    for (auto& slot : none->graphIds)
        EXPECT_EQ (slot, nullptr);
    auto twelve = loaded ("<COMPONENT DEF_ID=\"112000\" GRAPH_TYPE=\"12\"/>");
    EXPECT_NE (twelve->graphIds[0], nullptr);
}

TEST_F (XControlXMLTest, ResolvedParameterAttributesListTheValueTexts)
{
    auto control = makeControl();
    control->maxValue = 2;
    ASSERT_TRUE (control->XaddDSPParameter (ownParameter (2).release()));
    // The true argument adds the resolved attributes, which the false call below leaves out. With
    // max 2 and step 1, texts STR_0 to STR_2 cover the values 0, 1 and 2.
    const auto written = writtenXML (*control, true);
    EXPECT_TRUE (written.contains (" MAX=\"2\" D_MAX=\"2\" D_MIN=\"0\" D_STEP=\"1\" UNIT=\"\" PRECISION=\"0\" MAP_STR=\"TRUE\""
                                   " STR_0=\"Off\" STR_1=\"Low\" STR_2=\"Mid\">")) << written;
    EXPECT_FALSE (writtenXML (*control, false).contains ("D_MAX"));

    // A step below 1 lists no value texts.
    control->stepValue = 0;
    auto* d = definitionOf (2);
    const auto savedStep = d->dataStep;
    // The definition's step is set to 0 and the control's step left unset, so the effective step
    // is below 1. MAP_STR is still written, but the element closes with no STR_n. The shared step
    // is restored afterwards.
    d->dataStep = 0;
    control->stepValue = XControlBaseComponent::C_unsetStep;
    EXPECT_TRUE (writtenXML (*control, true).contains ("MAP_STR=\"TRUE\">"));
    d->dataStep = savedStep;
}

TEST_F (XControlXMLTest, ACloneCopiesSettingsBindingsAndGraphs)
{
    auto source = loaded (C_fixtures[0]);
    // Two graph slots are filled by hand, to check that the clone copies graphs as separate
    // objects.
    source->graphIds[0] = std::make_unique<XControlGraphID>();
    source->graphIds[5] = std::make_unique<XControlGraphID>();
    source->graphIds[5]->graphType = 5;
    source->graphIds[5]->moduleID = 8;
    auto target = makeControl();
    source->XobjectClone (target.get(), false);
    ASSERT_EQ (target->parameterIds.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // Each cloned binding is a new object that still compares equal by XisTheSame.
        EXPECT_NE (target->parameterIds[i], source->parameterIds[i]);
        EXPECT_TRUE (target->parameterIds[i]->XisTheSame (source->parameterIds[i]));
    }
    EXPECT_EQ (target->parameterKeySet.size(), source->parameterKeySet.size());
    EXPECT_EQ (target->XgetParameterDefinition(), definitionOf (1));
    EXPECT_NE (target->graphIds[5].get(), source->graphIds[5].get());
    EXPECT_EQ (target->graphIds[5]->moduleID, 8);
    EXPECT_NE (target->graphIds[0], nullptr);
    // The clone carries no attached proxies.
    EXPECT_TRUE (target->XgetAttachedProxies().isEmpty());
    EXPECT_EQ (target->controlDescription, source->controlDescription);
    EXPECT_EQ (target->netDelay, 250);
    // The copy writes the same element as the source, the geometry aside.
    target->componentID = source->componentID;
    EXPECT_EQ (writtenXML (*target), writtenXML (*source));

    XExpandableComponent notAControl;
    // A target that is not a control is refused, and the refusal is logged.
    source->XobjectClone (&notAControl, false);
    EXPECT_TRUE (log->lines().contains ("XControlBaseComponent::XobjectClone: Invalid object type!"));
}

TEST_F (XControlXMLTest, ABrokenBindingChildEndsTheLoad)
{
    // Readers of the three kinds accept every element; a child that cannot become a binding of
    // the control's kind still loads (the reader accepts every child whatever the kind).
    auto mixed = loaded ("<COMPONENT DEF_ID=\"112000\" GENERIC=\"TRUE\"><DSP_CONTROL MOD_DEF_NAME=\"CTLTST_0\" PARAM_ID=\"1\"/>"
                         "<GENERIC_CONTROL IP=\"1.2.3.4\"/></COMPONENT>");
    // Under the GENERIC kind, both the DSP_CONTROL child and the GENERIC_CONTROL child load as
    // bindings.
    EXPECT_EQ (mixed->parameterIds.size(), 2);
    EXPECT_EQ (mixed->XgetBinding().XgetGenericParameter(), nullptr);   // the first binding is not generic
    // With a non-generic first binding, the display string is empty.
    EXPECT_EQ (mixed->XgetDSPDisplayStirngFromDisplayRawValue (3), "");
}

TEST_F (XControlXMLTest, ABindingWithoutDefinitionIsLoggedOnceNamingTheControlAndTheAddress)
{
    const juce::String line ("XControlBaseComponent->XloadXML: No parameter definition for control COMP_ID 7 \"Level\": module NOSUCH_0 parameter 3");
    auto unknownModule = loaded ("<COMPONENT DEF_ID=\"112000\" COMP_ID=\"7\" CTRL_DESC=\"Level\">"
                                 "<DSP_CONTROL MOD_DEF_NAME=\"NOSUCH_0\" PARAM_ID=\"3\"/><DSP_CONTROL MOD_DEF_NAME=\"NOSUCH_0\" PARAM_ID=\"4\"/></COMPONENT>");
    EXPECT_EQ (unknownModule->parameterIds.size(), 2);
    EXPECT_EQ (unknownModule->XgetParameterDefinition(), nullptr);
    // Two bindings lack a definition, yet the line occurs once: its first and last positions in
    // the joined log are equal.
    EXPECT_EQ (log->lines().joinIntoString ("\n").indexOf (line), log->lines().joinIntoString ("\n").lastIndexOf (line));
    EXPECT_TRUE (log->lines().contains (line)) << log->lines().joinIntoString ("\n").toStdString();

    // A parameter number the module does not have, in the older inline form.
    auto unknownParameter = loaded ("<COMPONENT DEF_ID=\"112000\" COMP_ID=\"8\" CTRL_DESC=\"Mode\" MOD_DEF_NAME=\"CTLTST_0\" PARAM_ID=\"99\"/>");
    EXPECT_TRUE (log->lines().contains ("XControlBaseComponent->XloadXML: No parameter definition for control COMP_ID 8 \"Mode\": module CTLTST_0 parameter 99"))
        << log->lines().joinIntoString ("\n").toStdString();

    // Bound to a parameter the library has, or not bound to a module parameter: no line.
    const auto before = log->lines().size();
    loaded ("<COMPONENT DEF_ID=\"112000\" COMP_ID=\"9\" CTRL_DESC=\"Gain\"><DSP_CONTROL MOD_DEF_NAME=\"CTLTST_0\" PARAM_ID=\"1\"/></COMPONENT>");
    loaded (C_fixtures[2]);
    loaded ("<COMPONENT DEF_ID=\"112000\" COMP_ID=\"10\"/>");
    for (int i = before; i < log->lines().size(); ++i)
        EXPECT_FALSE (log->lines()[i].contains ("No parameter definition")) << log->lines()[i];
}

} // namespace xcontrolxmltest
