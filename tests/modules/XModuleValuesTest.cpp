#include "modules/ModuleTestSupport.h"
#include <set>

namespace xmodulevaluestest
{

using namespace moduletest;

namespace
{
    // A module kind with one parameter of each duplicate policy (and one that has none).
    const char* const C_policyModule = R"XML(
<DEFINITION ID="20" NAME="POLICY_0" DESC="Policies" CAT1="TEST" IS_MULTI_FREQUENCY="TRUE" IS_USE_AUX="TRUE">
  <IO G_1_T_0_IN="1" G_2_T_0_OUT="1" IN_1_TO_64="TRUE" OUT_1_TO_64="TRUE"/>
  <DSP_FREQUENCY FRQ_1="TRUE" FRQ_3="TRUE"/>
  <DSP_PARAMETER ID="1" NAME="Module" VT="0" DEFAULT="11" D_MIN="0" D_MAX="100" MODTYPE="0" DUPLICATE_POLICY="MODULE"/>
  <DSP_PARAMETER ID="2" NAME="Channel" VT="0" DEFAULT="22" D_MIN="0" D_MAX="100" MODTYPE="0" DUPLICATE_POLICY="CHANNEL"/>
  <DSP_PARAMETER ID="3" NAME="Aux" VT="0" DEFAULT="33" D_MIN="0" D_MAX="100" MODTYPE="0" DUPLICATE_POLICY="AUX"/>
  <DSP_PARAMETER ID="4" NAME="AuxChannel0" VT="0" DEFAULT="44" D_MIN="0" D_MAX="100" MODTYPE="0" DUPLICATE_POLICY="AUX_CHNL0"/>
  <DSP_PARAMETER ID="5" NAME="ChannelAux" VT="0" DEFAULT="55" D_MIN="0" D_MAX="100" MODTYPE="0" DUPLICATE_POLICY="CHANNEL_AUX"/>
  <DSP_PARAMETER ID="6" NAME="None" VT="0" DEFAULT="66" MODTYPE="0" DUPLICATE_POLICY="NONE"/>
  <DSP_PARAMETER ID="7" NAME="Unknown" VT="0" DEFAULT="77" MODTYPE="0" DUPLICATE_POLICY="SOMETHING"/>
  <DSP_PARAMETER ID="8" NAME="Meter" VT="0" DEFAULT="88" MODTYPE="1" DUPLICATE_POLICY="CHANNEL" NON_CURRENT_VALUE_PARAM="TRUE"/>
  <DSP_PARAMETER ID="9" NAME="Level" VT="0" DEFAULT="-20" D_MIN="-1200" D_MAX="1200" PRECISION="1" UNIT="dB" MODTYPE="1" DUPLICATE_POLICY="CHANNEL"/>
  <DSP_PARAMETER ID="10" NAME="Text" VT="3" DEFAULT="abc" MODTYPE="2" DUPLICATE_POLICY="CHANNEL" NO_PRESET="TRUE"/>
</DEFINITION>)XML";

    using KeySet = std::set<juce::int32>;

    KeySet keysOf (const XModulePreset* preset)
    {
        KeySet keys;
        if (preset != nullptr)
            for (const auto& entry : preset->XgetValues())
                keys.insert (entry.first);
        return keys;
    }

    juce::int32 key (int mt, int c, int a, int p)
    {
        return XModuleValue::XpackKey ((juce::uint8) mt, (juce::uint8) c, (juce::uint8) a, (juce::uint8) p);
    }

    // The keys a module of n channels and m auxiliary indices must hold, worked out from the
    // policy table: parameter -> (channels it exists on, auxes it exists on).
    KeySet expectedKeys (int channels, int auxes)
    {
        KeySet keys;
        keys.insert (key (0, 255, 0, 1));
        for (int c = 0; c < channels; ++c)
        {
            keys.insert (key (0, c, 0, 2));
            keys.insert (key (1, c, 0, 9));
            keys.insert (key (2, c, 0, 10));
            for (int a = 0; a < auxes; ++a)
                keys.insert (key (0, c, a, 5));
        }
        for (int a = 0; a < auxes; ++a)
        {
            keys.insert (key (0, 255, a, 3));
            keys.insert (key (0, 0, a, 4));
        }
        return keys;
    }
}

class XModuleValuesTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        definition = defineModule (C_policyModule);
    }

    XDSPCompilableComponent* policyModule (int inputs, int outputs, int bands)
    {
        auto* module = make (20, 1, VELMAR_DSP_TYPE_ORVANE, inputs, outputs);
        module->XsetBandCount (bands);
        module->xreGenerateCurrentValueList (false, false, 0);
        return module;
    }

    static int valueOf (XCompilableComponent* module, juce::int32 k)
    {
        juce::var v;
        EXPECT_TRUE (module->XgetCurrentValuePreset()->XgetValue (k, v));
        return (int) v;
    }

    XDSPModuleDefinition* definition = nullptr;
};

TEST_F (XModuleValuesTest, ShapesAndPoliciesGiveTheExpectedKeys)
{
    const struct { int inputs, outputs, bands, channels, auxes; } shapes[] = {
        { 2, 0, 3, 2, 3 },   // 1 + 2 + 3 + 3 + 6 values of the five policies
        { 0, 0, 0, 1, 1 },   // no inputs, outputs or bands: one channel, one aux
        { 3, 2, 3, 3, 2 },   // outputs win over bands
        { 1, 0, 0, 1, 1 },
    };
    for (const auto& s : shapes)
    {
        SCOPED_TRACE (juce::String (s.inputs) + "/" + juce::String (s.outputs) + "/" + juce::String (s.bands));
        schematic.children.clear();
        auto* module = policyModule (s.inputs, s.outputs, s.bands);
        EXPECT_EQ (keysOf (module->XgetCurrentValuePreset()), expectedKeys (s.channels, s.auxes));
        EXPECT_EQ (module->shapeChannels, s.channels);
        EXPECT_EQ (module->shapeAuxes, s.auxes);
    }
    // The policy table's example: 2 inputs, 0 outputs, 3 bands hold 15 values of the five
    // policies, plus the channel values of parameters 9 and 10.
    auto* example = policyModule (2, 0, 3);
    EXPECT_EQ (example->XgetCurrentValuePreset()->XgetNumValues(), 15 + 2 + 2);
}

TEST_F (XModuleValuesTest, ReshapingKeepsSurvivingValuesAndPrunesTheBank)
{
    auto* module = policyModule (2, 2, 0);
    ASSERT_TRUE (module->XsetCurrentValue (0, 1, 1, 5, juce::var (500)));
    ASSERT_TRUE (module->XsetCurrentValueToPreset (4));
    ASSERT_TRUE (module->XgetBankPreset (4)->XfindValue (key (0, 1, 1, 5)) != nullptr);

    // Three outputs: the first two auxes keep their values, the third gets defaults.
    juce::var three (3);
    ASSERT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_OUTPUT, three));
    EXPECT_EQ (valueOf (module, key (0, 1, 1, 5)), 500);
    EXPECT_EQ (valueOf (module, key (0, 1, 2, 5)), 55);
    EXPECT_EQ (keysOf (module->XgetCurrentValuePreset()), expectedKeys (2, 3));

    // Back to one output: aux 1 and 2 leave the current values and every bank preset.
    juce::var one (1);
    ASSERT_TRUE (module->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_OUTPUT, one));
    EXPECT_EQ (keysOf (module->XgetCurrentValuePreset()), expectedKeys (2, 1));
    for (auto k : keysOf (module->XgetBankPreset (4)))
        EXPECT_TRUE (expectedKeys (2, 1).count (k) == 1) << std::hex << k;
    EXPECT_EQ (module->XgetBankPreset (4)->XfindValue (key (0, 1, 1, 5)), nullptr);
}

TEST_F (XModuleValuesTest, ResetRestoresDefaultsAndValueTypes)
{
    auto* module = policyModule (1, 1, 0);
    module->XsetCurrentValue (0, 0, 0, 2, juce::var ("text"));
    EXPECT_EQ (module->XgetCurrentValuePreset()->XfindValue (key (0, 0, 0, 2))->valueType, 3);

    // Without reset nothing stored changes.
    module->xreGenerateCurrentValueList (false, false, 0);
    EXPECT_EQ (module->XgetCurrentValuePreset()->XfindValue (key (0, 0, 0, 2))->valueType, 3);

    // A reset (also one that rebuilds) gives the default and its type back.
    module->xreGenerateCurrentValueList (true, false, 0);
    EXPECT_EQ (valueOf (module, key (0, 0, 0, 2)), 22);
    EXPECT_EQ (module->XgetCurrentValuePreset()->XfindValue (key (0, 0, 0, 2))->valueType, 0);
    module->XsetCurrentValue (0, 0, 0, 2, juce::var ("again"));
    module->shapeChannels = -1;
    module->xreGenerateCurrentValueList (true, false, 0);
    EXPECT_EQ (module->XgetCurrentValuePreset()->XfindValue (key (0, 0, 0, 2))->valueType, 0);

    // A read-back from a device without live parameters sets every value to its default;
    // device ID 0 reads and resets nothing.
    module->XsetCurrentValue (0, 0, 0, 2, juce::var (1));
    module->xreGenerateCurrentValueList (false, true, 0);
    EXPECT_EQ (valueOf (module, key (0, 0, 0, 2)), 1);
    module->xreGenerateCurrentValueList (false, true, 0x1234);
    EXPECT_EQ (valueOf (module, key (0, 0, 0, 2)), 22);
}

TEST_F (XModuleValuesTest, PartialCurrentValuesFromAFileGetTheirDefaults)
{
    const auto text = juce::String ("<COMPONENT DEF_ID=\"20\" COMP_ID=\"3\" NUM_IN=\"1\" NUM_OUT=\"1\">"
                                    "<PRESET DEF_ID=\"230000\" ID=\"1000\"><DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"2\" V=\"7\"/></PRESET></COMPONENT>");
    auto element = juce::XmlDocument::parse (text);
    std::unique_ptr<XDSPCompilableComponent> module (dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (20, &schematic, nullptr)));
    ASSERT_TRUE (module->XloadXML (element.get()));
    EXPECT_EQ (module->XgetCurrentValuePreset()->XgetNumValues(), 1);
    module->xreGenerateCurrentValueList (false, false, 0);
    EXPECT_EQ (keysOf (module->XgetCurrentValuePreset()), expectedKeys (1, 1));
    EXPECT_EQ (valueOf (module.get(), key (0, 0, 0, 2)), 7);
    EXPECT_EQ (valueOf (module.get(), key (0, 255, 0, 1)), 11);
}

TEST_F (XModuleValuesTest, PresetOperations)
{
    auto* module = policyModule (1, 1, 0);

    // 200 logs twice and fails; 5 is made as a copy of the current values.
    EXPECT_FALSE (module->XsetCurrentValueToPreset (200));
    EXPECT_TRUE (logLines().contains ("XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:200"));
    EXPECT_TRUE (logLines().contains ("XCompilableComponent::XsetCurrentValueToPreset: Error copying Preset ID:200"));
    EXPECT_TRUE (module->XsetCurrentValueToPreset (5));
    EXPECT_EQ (keysOf (module->XgetBankPreset (5)), keysOf (module->XgetCurrentValuePreset()));

    // One value into a preset; a key the current values lack is refused.
    module->XsetCurrentValue (0, 0, 0, 2, juce::var (3));
    EXPECT_TRUE (module->XsetCurrentValueToPreset (9, (juce::uint32) key (0, 0, 0, 2)));
    EXPECT_EQ (module->XgetBankPreset (9)->XgetNumValues(), 1);
    EXPECT_FALSE (module->XsetCurrentValueToPreset (9, 0x7F7F7F7Fu));

    // Copy: absent or empty source deletes the target; a target of 250 fails.
    EXPECT_TRUE (module->XcopyPreset (5, 6));
    EXPECT_EQ (keysOf (module->XgetBankPreset (6)), keysOf (module->XgetBankPreset (5)));
    EXPECT_TRUE (module->XcopyPreset (3, 6));
    EXPECT_EQ (module->XgetBankPreset (6), nullptr);
    EXPECT_FALSE (module->XcopyPreset (3, 250));
    EXPECT_FALSE (module->XcopyPreset (5, 250));

    // A module kind with NO_PRESET stores nothing and answers true.
    auto* input = make (C_audioIn, 2, VELMAR_DSP_TYPE_KALIMBRE);
    EXPECT_TRUE (input->XsetCurrentValueToPreset (5));
    EXPECT_EQ (input->XgetBankPreset (5), nullptr);

    // Without current values nothing is set and no listener is told.
    std::unique_ptr<XDSPCompilableComponent> bare (dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (20, &schematic, nullptr)));
    RecordingListener listener;
    bare->XaddValueChangedListener (&listener);
    EXPECT_FALSE (bare->XsetCurrentValue (0, 0, 0, 2, juce::var (1)));
    EXPECT_TRUE (listener.own.isEmpty());
    EXPECT_FALSE (bare->XsetCurrentValueToPreset (1));
    EXPECT_TRUE (logLines().contains ("XCompilableComponent::XsetCurrentValueToPreset: Current value does not exists!"));
    bare->XremoveValueChangedListener (&listener);
}

TEST_F (XModuleValuesTest, ListingAPresetSortsAndCopiesNames)
{
    auto* first = policyModule (2, 1, 0);
    first->XsetCurrentValueToPreset (1);
    first->name = "Zeta";
    auto* second = make (20, 2, VELMAR_DSP_TYPE_ORVANE, 1, 1);
    second->name = "Alpha";
    second->XsetCurrentValueToPreset (1);

    juce::Array<XModuleValue*> list;
    {
        const juce::String device ("Device A");
        first->XfillModulePresetList (list, 1, device);
        second->XfillModulePresetList (list, 1, device);
    }
    // Meter parameter 9 (module type 1) and the NO_PRESET text are left out.
    for (auto* record : list)
    {
        EXPECT_NE ((int) record->description.param, 9);
        EXPECT_NE ((int) record->description.param, 10);
        EXPECT_TEXT (record->deviceName, "Device A");   // a copy that outlives the caller's text
    }
    // Two channels and one aux: 1 + 2 + 1 + 1 + 2 listed values; one channel: 5.
    EXPECT_EQ (list.size(), 7 + 5);
    for (int i = 1; i < list.size(); ++i)
    {
        const auto& a = *list[i - 1];
        const auto& b = *list[i];
        const auto order = a.moduleName.compare (b.moduleName) != 0 ? a.moduleName.compare (b.moduleName)
                         : a.listedChannel != b.listedChannel ? a.listedChannel - b.listedChannel
                         : a.listedAux != b.listedAux ? a.listedAux - b.listedAux : (int) a.description.param - (int) b.description.param;
        EXPECT_LE (order, 0) << i;
    }
    EXPECT_TEXT (list.getFirst()->moduleName, "Alpha");
    auto* record = second->XgetBankPreset (1)->XfindValue (key (0, 0, 0, 2));
    EXPECT_TRUE (record->listed);
    EXPECT_TEXT (record->parameterName, "Channel");
    EXPECT_EQ (record->listedAux, 0);

    // A second listing adds the records again; a renamed module shows its new name.
    second->name = "Beta";
    second->XfillModulePresetList (list, 1, "Device B");
    EXPECT_TEXT (record->moduleName, "Beta");
    EXPECT_EQ (list.size(), 12 + 5);
}

TEST_F (XModuleValuesTest, NoPresetResetAndCopyBufferAndRange)
{
    auto* module = policyModule (2, 1, 0);
    module->XsetCurrentValue (2, 1, 0, 10, juce::var ("changed"));
    juce::StringArray journal;
    RecordingListener listener ("", &journal);
    module->XaddValueChangedListener (&listener);
    module->XresetNoPresetValueParamToModule (1);
    juce::var v;
    EXPECT_TRUE (module->XgetCurrentValuePreset()->XgetValue (2, 1, 0, 10, v));
    EXPECT_TEXT (v.toString(), "abc");
    EXPECT_LIST (journal, juce::StringArray ("value 0 all"));
    module->XremoveValueChangedListener (&listener);

    ASSERT_TRUE (module->XsetCurrentValueToParamCopyBuffer());
    auto& buffer = XCompilableComponent::C_globalModuleParamCopyBuffer;
    EXPECT_TEXT (buffer.moduleDefinitionName, "POLICY_0");
    EXPECT_EQ (buffer.inputCount, 2);
    EXPECT_EQ (buffer.outputCount, 1);
    EXPECT_EQ (keysOf (&buffer), keysOf (module->XgetCurrentValuePreset()));

    double first = 0, second = 0;
    int rawFirst = 0, rawSecond = 0;
    juce::String unit;
    module->XgetModuleParameterRange (9, first, second, rawFirst, rawSecond, unit);
    EXPECT_EQ (first, 120.0);
    EXPECT_EQ (second, -120.0);
    EXPECT_EQ (rawFirst, 1200);
    EXPECT_EQ (rawSecond, -1200);
    EXPECT_TEXT (unit, "dB");
    module->XgetModuleParameterRange (99, first, second, rawFirst, rawSecond, unit);
    EXPECT_EQ (first, 0.0);
    EXPECT_TEXT (unit, "");
}

} // namespace xmodulevaluestest
