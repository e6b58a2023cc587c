/*
 * Tests how an Orvane DSP device hands work to its child schematic, using the compiler test
 * fixture. Each test first registers a device definition through conntest, then builds the device
 * from the object factory. It either attaches a prepared XSchematicFixture as the device's child
 * or lets the device load its default template. The tests cover four areas: point labels reaching
 * card modules, card placement in the default schematic, preset and 3rd-party control queries with
 * and without a schematic, and card-slot property choices. RatedSchematic::rate is static, so it
 * is shared state, and each case sets it before the device loads its template.
 */
#include "compiler/CompilerTestSupport.h"
#include "model/ConnectivityTestSupport.h"
#include "devices/XOrvaneDSPDevice.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"
#include "modules/dsp/XDSP3rdPartyControlList.h"
#include "modules/XModulePreset.h"
#include "model/XIO.h"

namespace xorvanedspdeviceschematictest
{

using namespace compilertest;
using conntest::addPoint;

namespace
{
    // The schematic type given to every XSchematicFixture here; the label test later switches the
    // design to the Kalimbre type to see the device refuse it.
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;
    // Model ID that three tests register with an empty definition callback before building a
    // device from it.
    constexpr VelmarObjectID C_bareModel = 701016;
    constexpr VelmarObjectID C_templateModel = 701017;
    // Packed module-value key with all four coordinates zero, used as the control key in every
    // 3rd-party configuration call.
    const juce::int32 C_levelKey = XModuleValue::XpackKey (0, 0, 0, 0);

    // A schematic whose template reads as a schematic at the rate the test gives.
    struct RatedSchematic : XSchematicContainer
    {
        // Lets the base class load the XML, then forces the sampling rate to the static rate. The
        // rate is applied even when the load fails, and the base result is passed back unchanged.
        bool XloadContainerXMLFromResource (const char* resourceName) override
        {
            const bool loaded = XSchematicContainer::XloadContainerXMLFromResource (resourceName);
            XsetSamplingRate (rate);
            return loaded;
        }
        // Static, so every instance shares it; it starts at 0, and the default-schematic test sets
        // it per case before the template loads.
        static inline VelmarDSPSamplingRate rate = 0;
    };

    // The card module of a slot on the side that brings signals in (input) or takes them out.
    XDSPPhysicalIOCardComponent* cardIn (XSchematicContainer& schematic, juce::uint32 slot, bool input)
    {
        // Scans only direct children and returns the first card matching both slot and side;
        // callers ASSERT on the nullptr returned when none matches.
        for (auto* child : schematic.children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child))
                if (card->slotNumber == slot && card->inputCard == input)
                    return card;
        return nullptr;
    }

    // "slot:points" of the card modules of the network, preset-trigger and option slots.
    juce::String optionCards (XSchematicContainer& schematic)
    {
        // Slots are visited in ascending order 31 to 34, so the string is sorted by slot whatever
        // the child order. Empty slots are skipped, so a schematic with no such cards gives "".
        juce::StringArray cards;
        for (juce::uint32 slot = 31; slot <= 34; ++slot)
            for (auto* child : schematic.children)
                if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->slotNumber == slot)
                {
                    cards.add (juce::String (slot) + ":" + juce::String (card->pointsPerCard));
                    // Only the first card found in a slot is reported, so an input/output card
                    // pair sharing a slot appears once.
                    break;
                }
        return cards.joinIntoString (" ");
    }
}

class XOrvaneDSPDeviceSchematicTest : public CompilerTest
{
protected:
    // Builds through the factory with null parent and arguments. If the object is not an
    // XOrvaneDSPDevice, the check fails without stopping the test, the object is deleted with
    // `object`, and an empty pointer is returned. Otherwise ownership moves to the returned
    // pointer.
    std::unique_ptr<XOrvaneDSPDevice> makeDevice (VelmarObjectID model)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (model, nullptr, nullptr));
        auto* device = dynamic_cast<XOrvaneDSPDevice*> (object.get());
        EXPECT_NE (device, nullptr);
        if (device != nullptr)
            object.release();
        return std::unique_ptr<XOrvaneDSPDevice> (device);
    }

    // Hands the fixture's schematic to the device as its child.
    static XSchematicContainer* attach (XOrvaneDSPDevice& device, XSchematicFixture& fixture)
    {
        // Takes ownership from the fixture so the device holds the schematic after XaddChild; the
        // parent link is set before adding, and the returned pointer lives as long as the device.
        auto* schematic = fixture.schematic.release();
        schematic->parent = &device;
        EXPECT_TRUE (device.XaddChild (schematic));
        return schematic;
    }

};

TEST_F (XOrvaneDSPDeviceSchematicTest, PointLabelsReachTheCardModules)
{
    conntest::defineDevice ((juce::uint32) C_bareModel, [] (XOrvaneDeviceDefinition&) {});
    auto device = makeDevice (C_bareModel);
    XSchematicFixture fixture { O };
    auto* design = attach (*device, fixture);
    // Two 4-point audio input cards, one audio output card and the Dante card pair.
    design->XreplaceCardModuleToSchematic (65527, 1, 4);
    design->XreplaceCardModuleToSchematic (65527, 2, 4);
    design->XreplaceCardModuleToSchematic (65526, 3, 4);
    // The network card goes in through its own call at slot 31; the check below confirms its
    // output-side card exists alongside the input one.
    design->XreplaceNetworkCardModuleToSchematic (65525, 31, 4);
    ASSERT_NE (cardIn (*design, 1, true), nullptr);
    ASSERT_NE (cardIn (*design, 31, false), nullptr);

    // Audio and Dante inputs interleaved: the ordinal counts points of the same type only.
    const VelmarIOType inputs[] = { 4, 4, 4, 4, 2, 2, 4, 4, 4, 4, 2, 2 };
    for (auto type : inputs)
        addPoint (*device, type, VELMAR_IO_INPUT);
    for (auto type : { 4, 4, 2, 2 })
        addPoint (*device, (VelmarIOType) type, VELMAR_IO_OUTPUT);

    struct Case
    {
        VelmarIOBehavior behaviour;
        int index;                 // in the device's list
        const char* label;
        juce::uint32 slot;         // card module reached
        int cardPoint;
        const char* expected;
    };
    // Worked mapping with 4 points per card. Input index 7 has type-4 ordinal 5; 5/4 gives the
    // second audio card, slot 2, and 5%4 gives point 1. Input index 10 has type-2 ordinal 2, so it
    // is point 2 on slot 31. Output index 1 has type-4 ordinal 1, so it is slot 3, point 1. Output
    // index 2 has type-2 ordinal 0, so it is slot 31, point 0.
    const Case cases[] = {
        { VELMAR_IO_INPUT, 1, "Mic 2", 1, 1, "Mic 2" },
        // The seventh input is the fifth audio input: second card, second point.
        { VELMAR_IO_INPUT, 7, "Mic 6", 2, 1, "Mic 6" },
        // Dante points keep their ordinal on the Dante card.
        { VELMAR_IO_INPUT, 10, "Net 3", 31, 2, "Net 3" },
        { VELMAR_IO_OUTPUT, 1, "Amp 2", 3, 1, "Amp 2" },
        { VELMAR_IO_OUTPUT, 2, "Out 1", 31, 0, "Out 1" },
        // Blanks only clear the label.
        { VELMAR_IO_INPUT, 1, "   ", 1, 1, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + " " + c.label);
        const bool input = c.behaviour == VELMAR_IO_INPUT;
        // For these cases the index selects straight from the device's list for the chosen side.
        auto* point = (input ? device->inputPoints : device->outputPoints)[c.index];
        juce::String label (c.label);
        EXPECT_TRUE (device->XtriggerConnectivityComponentLabelChange (false, point, nullptr, false, label));
        // The device stores the label as given unless it trims to nothing, in which case the
        // stored label is empty.
        EXPECT_EQ (point->label, juce::String (c.label).trim().isEmpty() ? juce::String() : juce::String (c.label));
        // Only this post-processing step pushes the label to the card module; the card is checked
        // after it.
        EXPECT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (false, point, nullptr, label));
        auto* card = cardIn (*design, c.slot, input);
        ASSERT_NE (card, nullptr);
        // An input card faces the device with its output points, and an output card with its input
        // points, hence the swap.
        const auto& cardPoints = input ? card->outputPoints : card->inputPoints;
        // Guards the index into the card's point list so a short card fails the case instead of
        // reading out of range.
        ASSERT_GT (cardPoints.size(), c.cardPoint);
        EXPECT_EQ (cardPoints[c.cardPoint]->label, juce::String (c.expected));
    }

    // By ordinal: the second Dante input is found among the Dante inputs.
    auto* probe = dynamic_cast<XIO*> (XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[2], device.get(), nullptr));
    std::unique_ptr<XIO> owned (probe);
    probe->pointType = 2;
    probe->ioBehavior = VELMAR_IO_INPUT;
    probe->XsetPointIndex (1);
    juce::String label ("By ordinal");
    // With the fourth argument true, the probe is matched by type and point index: index 1 among
    // type-2 inputs is device input 5, the second of indices 4, 5, 10 and 11.
    EXPECT_TRUE (device->XtriggerConnectivityComponentLabelChange (false, probe, nullptr, true, label));
    EXPECT_EQ (device->inputPoints[5]->label, "By ordinal");
    probe->XsetPointIndex (4);
    // Index 4 is past the four type-2 inputs, so no point matches and the call reports false.
    EXPECT_FALSE (device->XtriggerConnectivityComponentLabelChange (false, probe, nullptr, true, label));
    probe->ioBehavior = VELMAR_IO_INOUT;
    // An in/out behaviour matches neither the input nor the output list, so this lookup also
    // fails.
    EXPECT_FALSE (device->XtriggerConnectivityComponentLabelChange (false, probe, nullptr, false, label));

    // A schematic of the older type is refused with a log line; the card keeps its label.
    design->XsetDSPType (VELMAR_DSP_TYPE_KALIMBRE);
    LogCapture capture;
    juce::String other ("Other");
    // Post-processing still reports true; the refusal shows only as the logged line and the
    // untouched card label.
    EXPECT_TRUE (device->XtriggerConnectivityComponentPostLabelChangeProcessing (false, device->inputPoints[0], nullptr, other));
    EXPECT_TRUE (capture.lines().contains ("XSchematicContainer::XsetPhysicalIOCardModulePointLabel: Invalid Schematic type"));
    // Point 0 of slot 1 is where input 0 (type-4 ordinal 0) maps; nothing in this test labelled
    // it, so an empty label shows "Other" never arrived.
    EXPECT_TRUE (cardIn (*design, 1, true)->outputPoints[0]->label.isEmpty());
}

TEST_F (XOrvaneDSPDeviceSchematicTest, DefaultSchematicPlacesTheModelsCards)
{
    conntest::defineCard (600100, "DANTE_A", {}, true, 4, 4, 16, 65525);
    conntest::defineCard (600101, "DANTE_B", {}, true, 4, 8, 32, 65525);
    conntest::defineCard (600102, "DANTE_C", {}, true, 4, 2, 6, 65525);
    conntest::defineCard (600103, "NET_LOGIC", {}, true, 4, 3, 16, 65511);
    conntest::defineCard (600104, "NET_VOLT", {}, true, 4, 2, 8, 65509);
    // Every schematic the factory builds is now a RatedSchematic, so the template loaded by
    // XcreateDefaultChild takes RatedSchematic::rate.
    XObjectFactory::XregisterCreator ("XSchematicContainer", [] (const void*) -> XBaseObject* { return new RatedSchematic(); });

    struct Case
    {
        const char* name;
        int rate;
        juce::StringArray danteNames;
        bool danteOption, fixedArchi, gpio, fixedMods, presetTrigger;
        const char* cards;     // option-slot card modules, "slot:points"
        juce::uint32 dante;    // DANTE_NUM_PTS afterwards
    };
    // The rate picks the default Dante name. Rate 1 picks DANTE_B, giving "31:8" and 8 points.
    // Rate 3 is past three names and falls back to DANTE_A, giving "31:4". In the GPIO case,
    // DANTE_C gives 31:2, NET_LOGIC gives 33:3 and NET_VOLT gives 34:2, with the preset-trigger
    // card at 32:8.
    const Case cases[] = {
        { "rate beyond the three names takes the first", 3, { "DANTE_A", "DANTE_B", "DANTE_C" }, false, false, false, false, false, "31:4", 4 },
        { "second rate, second name", 1, { "DANTE_A", "DANTE_B", "DANTE_C" }, false, false, false, false, false, "31:8", 8 },
        { "a short list gives no card", 2, { "DANTE_A", "DANTE_B" }, false, false, false, false, false, "", 0 },
        { "a name of no board gives no card", 0, { "NOBODY" }, false, false, false, false, false, "", 0 },
        { "optional Dante places nothing", 0, { "DANTE_A" }, true, false, false, false, false, "", 0 },
        { "fixed architecture clamps but places nothing", 0, { "DANTE_A" }, false, true, true, false, true, "32:8", 4 },
        { "network GPIO and preset trigger", 0, { "DANTE_C" }, false, false, true, false, true, "31:2 32:8 33:3 34:2", 2 },
        { "fixed modules keep the preset trigger out", 0, {}, true, false, false, true, true, "", 0 },
    };
    // Model IDs the factory builds as newer-family processors.
    const VelmarObjectID models[] = { 701016, 701017, 701018, 701019, 701020, 701022, 700700, 702101 };
    // Each case needs its own model ID, so the two lists must stay the same length.
    ASSERT_EQ (std::size (models), std::size (cases));
    int next = 0;
    for (const auto& c : cases)
    {
        const auto model = models[next++];
        SCOPED_TRACE (c.name);
        // Must be set before the device loads its template, since the rate is applied during the
        // resource load.
        RatedSchematic::rate = c.rate;
        auto* definition = conntest::defineDevice ((juce::uint32) model, [&] (XOrvaneDeviceDefinition& d)
        {
            d.childResource = "OrvaneDSP16Schematic_xml";
            d.hwPanelName = "PANEL_16";
            d.maxHWChannels = 6;
            d.maxHWMicPreChannels = 4;
            d.maxHWLogicOutChannels = 2;
            d.dspDeviceType = 1;
            d.danteOptionAvailable = c.danteOption;
            // Only the first danteNames.size() entries are written; later entries keep whatever
            // the definition already held.
            for (int i = 0; i < c.danteNames.size(); ++i)
                d.danteDefaultCard[i] = c.danteNames[i];
            d.fixedArchitecture = c.fixedArchi;
            d.networkGPIOAvailable = c.gpio;
            d.networkLogicCard = "NET_LOGIC";
            d.networkVoltageCard = "NET_VOLT";
            d.fixedModules = c.fixedMods;
            d.presetTrigger = c.presetTrigger;
        });
        ASSERT_NE (definition, nullptr);
        auto device = makeDevice (model);
        // Loads the definition's template resource into a new schematic and adds it as the
        // device's child.
        auto* design = dynamic_cast<XSchematicContainer*> (device->XcreateDefaultChild());
        ASSERT_NE (design, nullptr);
        EXPECT_EQ (device->XgetSchematic(), design);
        // The device reports the rate that RatedSchematic applied after loading, so this confirms
        // the value passes through.
        EXPECT_EQ (device->XgetComponentSamplingRate(), c.rate);
        EXPECT_EQ (optionCards (*design), juce::String (c.cards));
        EXPECT_EQ (device->danteNumPoints, c.dante);
        // The fixed components follow the model.
        EXPECT_EQ (design->hardwarePanelName, "PANEL_16");
        ASSERT_NE (design->XgetHardwareModule(), nullptr);
        EXPECT_EQ (design->XgetHardwareModule()->numInputGroups, 6);
        EXPECT_EQ (design->XgetHardwareModule()->XgetHardwareMicPreChannelCount(), 4);
        EXPECT_EQ (design->XgetHardwareModule()->XgetHardwareLogicOutChannelCount(), 2);
        EXPECT_EQ (design->XgetNumDSPCores(), 1u);
        // The device gave the schematic its type, as the older family's console does.
        EXPECT_TRUE (design->XisDSPTypeSet());
    }
}

TEST_F (XOrvaneDSPDeviceSchematicTest, NoDefaultSchematicWithoutATemplate)
{
    conntest::defineDevice (701016, [] (XOrvaneDeviceDefinition&) {});
    conntest::defineDevice (701017, [] (XOrvaneDeviceDefinition& d) { d.childResource = "NoSuchSchematic_xml"; });
    for (VelmarObjectID model : { 701016, 701017 })
    {
        LogCapture capture;
        auto device = makeDevice (model);
        // A definition with no template and one naming an unknown resource both give no child.
        // Both write the same log line, which carries the Kalimbre device's prefix.
        EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
        EXPECT_TRUE (device->children.isEmpty());
        EXPECT_TRUE (capture.lines().contains ("XKalimbreDSPDevice::XcreateDefaultChild: Error creating child schematic"));
    }
}

TEST_F (XOrvaneDSPDeviceSchematicTest, PresetAndThirdPartyQuestionsWithoutASchematic)
{
    conntest::defineDevice ((juce::uint32) C_bareModel, [] (XOrvaneDeviceDefinition&) {});
    auto device = makeDevice (C_bareModel);
    XDSPBaseDevice& dsp = *device;
    EXPECT_TRUE (dsp.XgetDSPModuleName (11).isEmpty());
    EXPECT_TRUE (dsp.XgetDSPModuleParamName (11, 0).isEmpty());
    // Sentinel values: with no schematic, the range query must leave every output as it was.
    double minimum = 7, maximum = 8;
    int rawMinimum = 9, rawMaximum = 10;
    juce::String unit ("kept");
    dsp.XgetDSPModuleParameterRange (11, 0, minimum, maximum, rawMinimum, rawMaximum, unit);
    EXPECT_EQ (minimum, 7);
    EXPECT_EQ (unit, "kept");
    EXPECT_FALSE (dsp.XhasPresetDefined (0));
    EXPECT_FALSE (dsp.Xhas3rdPartyConfigDefined());
    // With no schematic, the preset and 3rd-party mutators still report success, and the count
    // stays zero.
    EXPECT_TRUE (dsp.XsetCurrentValueToPreset (1));
    EXPECT_TRUE (dsp.XcopyPresetValues (1, 2));
    EXPECT_TRUE (dsp.XremovePresetValues (1));
    juce::String name ("Level");
    EXPECT_TRUE (dsp.Xset3rdPartyControlConfig (C_levelKey, 11, name));
    EXPECT_TRUE (dsp.Xremove3rdPartyControlConfig (C_levelKey, 11));
    EXPECT_EQ (dsp.Xget3rdPartyControlConfigCount(), 0u);
    // Not mapped: nothing to send; offline: nothing to apply.
    EXPECT_TRUE (dsp.XactivateDevicePreset (true, 3));
    EXPECT_TRUE (dsp.XactivateDevicePreset (false, 3));
}

TEST_F (XOrvaneDSPDeviceSchematicTest, PresetAndThirdPartyQuestionsAnsweredByTheSchematic)
{
    conntest::defineDevice ((juce::uint32) C_bareModel, [] (XOrvaneDeviceDefinition&) {});
    auto device = makeDevice (C_bareModel);
    device->name = "Processor";
    device->componentID = 21;
    XSchematicFixture fixture { O };
    fixture.XaddFixedModules();
    // Module 11 supplies the name "M11", parameter "P1" and raw range -100 to 100 checked below;
    // module 12 is present but not queried.
    auto* first = fixture.Xadd (schematictest::C_process, 11, 1, 1);
    fixture.Xadd (schematictest::C_process, 12, 1, 1);
    attach (*device, fixture);

    EXPECT_EQ (device->XgetDSPModuleName (11), "M11");
    EXPECT_TRUE (device->XgetDSPModuleName (77).isEmpty());
    EXPECT_EQ (device->XgetDSPModuleParamName (11, 1), "P1");
    EXPECT_TRUE (device->XgetDSPModuleParamName (11, 9).isEmpty());
    double minimum = 0, maximum = 0;
    int rawMinimum = 0, rawMaximum = 0;
    juce::String unit;
    device->XgetDSPModuleParameterRange (11, 0, minimum, maximum, rawMinimum, rawMaximum, unit);
    EXPECT_EQ (rawMinimum, -100);
    EXPECT_EQ (rawMaximum, 100);
    EXPECT_LT (minimum, maximum);

    // Presets: stored, copied, applied offline and removed across the schematic.
    first->XsetCurrentValue (0, 0, 0, 0, juce::var (7));
    EXPECT_FALSE (device->XhasPresetDefined (5));
    EXPECT_TRUE (device->XsetCurrentValueToPreset (5));
    EXPECT_TRUE (device->XhasPresetDefined (5));
    EXPECT_TRUE (device->XcopyPresetValues (5, 6));
    juce::Array<XModuleValue*> values;
    // The list is filled with pointers to the modules' own value records for preset 6, not copies
    // owned by the caller.
    device->XfillDevicePresetList (values, 6);
    // The records stay the modules' own.
    EXPECT_FALSE (values.isEmpty());
    first->XsetCurrentValue (0, 0, 0, 0, juce::var (1));
    EXPECT_TRUE (device->XactivateDevicePreset (false, 6));
    juce::var value;
    ASSERT_NE (first->XgetCurrentValuePreset(), nullptr);
    EXPECT_TRUE (first->XgetCurrentValuePreset()->XgetValue (0, 0, 0, 0, value));
    EXPECT_EQ ((int) value, 7);
    EXPECT_TRUE (device->XremovePresetValues (5));
    EXPECT_FALSE (device->XhasPresetDefined (5));

    // 3rd-party configurations: names checked without letter case, counted, listed.
    juce::String level ("Level");
    // True means the name is still free; after "Level" is set, "LEVEL" reads as taken, so names
    // are compared without case.
    EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName (level));
    EXPECT_TRUE (device->Xset3rdPartyControlConfig (C_levelKey, 11, level));
    juce::String upper ("LEVEL");
    EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName (upper));
    juce::String nobody ("Nobody");
    // Module 77 is not in the schematic, so the configuration is refused and the count stays at 1.
    EXPECT_FALSE (device->Xset3rdPartyControlConfig (C_levelKey, 77, nobody));
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 1u);
    EXPECT_TRUE (device->Xhas3rdPartyConfigDefined());
    juce::Array<XDSP3rdPartyConfigData*> list;
    device->XfillDevice3rdPartyControlConfigList (list);
    ASSERT_EQ (list.size(), 1);
    // Each listed entry carries the component ID and name given to the device earlier in this
    // test.
    EXPECT_EQ (list[0]->deviceComponentID, 21);
    EXPECT_EQ (list[0]->deviceName, "Processor");
    // Rebuilt from the schematic as after reading.
    device->thirdPartyNames.names.clear();
    device->Xregenerate3rdPartyControlNameChecker();
    EXPECT_FALSE (device->Xcheck3rdPartyControlConfigName (upper));
    juce::uint32 count = 0;
    // Recounts from the schematic into the out parameter.
    device->Xcheck3rdPartyControlConfigCount (count);
    EXPECT_EQ (count, 1u);
    EXPECT_TRUE (device->Xremove3rdPartyControlConfig (C_levelKey, 11));
    EXPECT_EQ (device->Xget3rdPartyControlConfigCount(), 0u);
    // Once the only configuration is removed, the name is free again.
    EXPECT_TRUE (device->Xcheck3rdPartyControlConfigName (upper));
}

TEST_F (XOrvaneDSPDeviceSchematicTest, CardSlotChoicesPlaceCardModules)
{
    conntest::defineCard (600105, "AUDIO_IN4", { { 0, 0, 4 } }, true, 4, 4, 4, 65527);
    conntest::defineCard (600106, "DANTE_A", {}, true, 4, 4, 16, 65525);
    struct Case
    {
        VelmarObjectID model;
        bool fixedArchi;
        const char* slots;   // "slot:points" of the card modules afterwards
    };
    const Case cases[] = {
        { 701016, false, "1:4 31:4" },
        // A fixed architecture keeps the Dante card out of the schematic; slot cards still go in.
        { 701017, true, "1:4" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fixedArchi ? "fixed architecture" : "open architecture");
        conntest::defineDevice ((juce::uint32) c.model, [&] (XOrvaneDeviceDefinition& d)
        {
            d.dspDeviceType = 1;
            d.ioCardConfigurable = true;
            d.ioCardMax = 2;
            // The first option of slot 1 pairs the AUDIO_IN4 card with the display text that the
            // property choice below selects.
            d.slotCardOptions[0][0].add ("AUDIO_IN4", "Audio in 4", 1);
            d.danteOptionAvailable = true;
            d.danteCardOptions[0].add ("DANTE_A", "Dante A", 1);
            d.fixedArchitecture = c.fixedArchi;
        });
        auto device = makeDevice (c.model);
        XSchematicFixture fixture { O };
        auto* design = attach (*device, fixture);

        juce::var slotChoice ("Audio in 4"), danteChoice ("Dante A");
        // The property value is the option's display text; the device places the matching card
        // module in slot 1.
        EXPECT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_CARD_SLOT_1, slotChoice));
        EXPECT_TRUE (device->XupdatePropertyAttributes (VELMAR_PROP_DANTE_OPTION_CARD, danteChoice));
        juce::StringArray slots;
        // Only input-side cards are listed, so each placed card pair shows once as "slot:points".
        for (auto* child : design->children)
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->inputCard)
                slots.add (juce::String (card->slotNumber) + ":" + juce::String (card->pointsPerCard));
        EXPECT_EQ (slots.joinIntoString (" "), juce::String (c.slots));
    }
}

} // namespace xorvanedspdeviceschematictest
