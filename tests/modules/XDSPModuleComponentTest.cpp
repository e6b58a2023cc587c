/*
 * Tests the DSP module component layer. It covers band counts and their range, module attributes
 * read and written as XML, third-party list children, property slots chosen by definition, which
 * listeners band and point changes notify, handing out and releasing IO buffer numbers, and
 * cloning. The fixture's load wraps attributes and children in a COMPONENT element with component
 * ID 9, creates a module of that kind on the schematic and checks XloadXML's result. attributesOf
 * captures the attribute text a module writes. The buffer tests need an XIOBufferSequenceScope,
 * since without one no numbering is available.
 */
#include "modules/ModuleTestSupport.h"

namespace xdspmodulecomponenttest
{

using namespace moduletest;

class XDSPModuleComponentTest : public ModuleTest
{
protected:
    // Returns the module whether or not loading succeeded, so callers can check what a refused
    // load left behind. Pass expected as false for loads that must be refused.
    std::unique_ptr<XDSPCompilableComponent> load (VelmarObjectID id, const juce::String& attributes,
                                                  const juce::String& children = {}, bool expected = true)
    {
        const auto text = "<COMPONENT DEF_ID=\"" + juce::String (id) + "\" COMP_ID=\"9\" " + attributes + ">" + children + "</COMPONENT>";
        auto element = juce::XmlDocument::parse (text);
        EXPECT_NE (element, nullptr) << text;
        std::unique_ptr<XDSPCompilableComponent> module (dynamic_cast<XDSPCompilableComponent*> (
            XBaseObject::XcreateObject (id, &schematic, nullptr)));
        EXPECT_EQ (module->XloadXML (element.get()), expected) << text;
        return module;
    }

    juce::String attributesOf (XDSPModuleComponent& module)
    {
        // Captures only the attribute part that XupdateXMLAttribute writes, without children.
        return writeToText (file ("attr.xml"), [&] (juce::FileOutputStream* s) { return module.XupdateXMLAttribute (s, false, false); });
    }
};

TEST_F (XDSPModuleComponentTest, NewModulesTakeTheirFirstBandCount)
{
    // A new PEQ takes band count 1. It also allows IO count 9, has bit value 2 set in its paste
    // mask and starts valid.
    auto* peq = make (C_peq, 1);
    EXPECT_EQ (peq->XgetBandCount(), 1);
    EXPECT_EQ (peq->numFrequencyBands, 1);
    EXPECT_EQ (peq->allowedIOCount, 9);
    EXPECT_EQ (peq->pasteMask & 2u, 2u);
    EXPECT_TRUE (peq->XisModuleValid());
    auto* gain = make (C_gain, 2);
    // The gain module has no bands.
    EXPECT_EQ (gain->XgetBandCount(), 0);

    // An absent NUM_FRQ reads 0 whatever the definition allows; outside 0-255 is refused.
    EXPECT_EQ (load (C_peq, "NUM_IN=\"1\" NUM_OUT=\"1\"")->XgetBandCount(), 0);
    // 255 is the highest count accepted. 256 and -1 are refused, and each refusal logs one line.
    EXPECT_EQ (load (C_peq, "NUM_FRQ=\"255\"")->numFrequencyBands, 255);
    load (C_peq, "NUM_FRQ=\"256\"", {}, false);
    load (C_peq, "NUM_FRQ=\"-1\"", {}, false);
    EXPECT_EQ (countLog ("XDSPModuleComponent->XloadXML: Band count out of range"), 2);
}

TEST_F (XDSPModuleComponentTest, AttributesValidityCoreAndFigures)
{
    // "TRUE" marks a module invalid; lower case does not; only an invalid module writes it.
    EXPECT_TRUE (load (C_gain, "INVALID=\"true\"")->XisModuleValid());
    // The double space in Memory produces an empty token, so the tokens 1.5, 2, "" and 3 fill
    // figures 0 to 3 as 1.5, 2, 0 and 3.
    auto invalid = load (C_gain, "INVALID=\"TRUE\" CORE=\"1\" MIPS=\"12.5\" Memory=\"1.5 2  3\"");
    EXPECT_FALSE (invalid->XisModuleValid());
    EXPECT_EQ (invalid->coreNumber, 1u);
    EXPECT_EQ (invalid->mipsFigure, 12.5);
    // Three figures and an empty token: the first three set (the empty one to 0), the rest kept.
    EXPECT_EQ (invalid->memoryFigures[0], 1.5);
    EXPECT_EQ (invalid->memoryFigures[1], 2.0);
    EXPECT_EQ (invalid->memoryFigures[2], 0.0);
    EXPECT_EQ (invalid->memoryFigures[3], 3.0);

    const auto text = attributesOf (*invalid);
    // Attributes are written in a fixed order. Memory is always written as seven figures, each
    // followed by a space, with the figures not loaded left at 0.
    EXPECT_TRUE (text.contains (" DSP_TYPE=\"0\" NUM_FRQ=\"0\" INVALID=\"TRUE\" CORE=\"1\" MIPS=\"12.5\" Memory=\"1.5 2 0 3 0 0 0 \"")) << text;
    // A valid module leaves INVALID out.
    EXPECT_FALSE (attributesOf (*make (C_gain, 3)).contains ("INVALID"));
}

TEST_F (XDSPModuleComponentTest, ThirdPartyListChildren)
{
    // Only the first list is read; without MAX_CONFIG the limit is 100 on either family.
    auto module = load (C_gain, "DSP_TYPE=\"1\"",
                        "<DSP_3RDPARTY_LIST DEF_ID=\"230003\"><DSP_3RD_PARTY MT=\"0\" C=\"0\" A=\"0\" P=\"0\" N=\"One\"/></DSP_3RDPARTY_LIST>"
                        "<dsp_3rdparty_list DEF_ID=\"230003\" MAX_CONFIG=\"5\"/>");
    // Only the first list child is read: the upper-case one, without MAX_CONFIG, so the limit is
    // 100 even though the module is on the newer family.
    ASSERT_NE (module->XgetThirdPartyList(), nullptr);
    EXPECT_EQ (module->XgetThirdPartyList()->maximum, 100);
    EXPECT_EQ (module->XgetThirdPartyList()->XgetNumConfigs(), 1);
    // A lower-case list tag is read when it comes first, and its MAX_CONFIG of 7 applies.
    auto lowerFirst = load (C_gain, "", "<dsp_3rdparty_list DEF_ID=\"230003\" MAX_CONFIG=\"7\"/>");
    EXPECT_EQ (lowerFirst->XgetThirdPartyList()->maximum, 7);

    // The list is written after the points and presets, with or without data.
    const auto text = writeToText (file ("m.xml"), [&] (juce::FileOutputStream* s) { return module->XupdateXML (s, false, false, false); });
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT DEF_ID=\"1\""));
    // The list is the last child before the closing tag, written with its limit of 100 and its one
    // entry.
    EXPECT_TRUE (text.endsWith ("\n<DSP_3RDPARTY_LIST DEF_ID=\"230003\" MAX_CONFIG=\"100\">\n<DSP_3RD_PARTY MT=\"0\" C=\"0\" A=\"0\" P=\"0\" N=\"One\"></DSP_3RD_PARTY>\n</DSP_3RDPARTY_LIST>\n</COMPONENT>")) << text;
}

TEST_F (XDSPModuleComponentTest, PropertiesByDefinition)
{
    struct Case { VelmarObjectID id; int property; bool options; };
    // Each kind is paired with a property slot it must show, and whether that slot gets options.
    const Case cases[] = { { C_peq, 12, true }, { C_roomCombiner, 167, true }, { C_firFilter, 176, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Empties the schematic so that each kind is made under the same component ID 1.
        schematic.children.clear();
        auto* module = make (c.id, 1);
        XPropertyDataList list;
        module->XloadPropertyAttributes (list, true, true);
        EXPECT_TRUE (list.slots[c.property].present);
        EXPECT_EQ (list.slots[c.property].optionsSet, c.options);
        EXPECT_FALSE (list.slots[c.property].readOnly);
        // Slot 60 is read-only with value 1 for every kind, slot 68 is shown, and slot 177 is not
        // shown.
        EXPECT_TRUE (list.slots[60].present && list.slots[60].readOnly);
        EXPECT_EQ ((int) list.slots[60].value, 1);
        EXPECT_TRUE (list.slots[68].present);
        EXPECT_FALSE (list.slots[177].present);
    }

    // The custom FIR filter shows the taps of its coefficient data.
    auto* custom = make (C_customFir, 2);
    // Stores a 10-byte coefficient block at channel 255, parameter 6.
    custom->XsetCurrentValue (0, 255, 0, 6, juce::var (juce::MemoryBlock (10)));
    XPropertyDataList list;
    custom->XloadPropertyAttributes (list, false, true);
    EXPECT_TEXT (list.slots[177].value.toString(), "Load Coefficients");
    // The tap count of 2 is read-only and follows from the 10-byte block. Slot 176, editable on
    // the plain FIR filter, is read-only here.
    EXPECT_EQ ((int) list.slots[178].value, 2);
    EXPECT_TRUE (list.slots[178].readOnly);
    EXPECT_TRUE (list.slots[176].readOnly);
}

TEST_F (XDSPModuleComponentTest, BandChangesTellTheRightListeners)
{
    juce::StringArray journal;
    RecordingListener resources ("R ", &journal), values ("V ", &journal);
    auto* fir = make (C_firFilter, 4);
    fir->XaddResourceChangedListener (&resources);
    fir->XaddValueChangedListener (&values);
    juce::var seven (7);
    ASSERT_TRUE (fir->XupdatePropertyAttributes (VELMAR_PROP_NUMBER_OF_TAPS, seven));
    // Changing the tap count first tells resource listeners, with component ID 4, then tells value
    // listeners the new band count of 7. numFrequencyBands follows the taps.
    EXPECT_LIST (journal, juce::StringArray ({ "R resource 4", "V bands 7" }));
    EXPECT_EQ (fir->numFrequencyBands, 7);

    journal.clear();
    juce::var two (2);
    ASSERT_TRUE (fir->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_BANDS, two));
    // A direct band change tells only the resource listeners.
    EXPECT_LIST (journal, juce::StringArray ({ "R resource 4" }));
    juce::var tooMany (300);
    // 300 is refused and the band count stays at 2, matching the 0 to 255 range enforced on load.
    EXPECT_FALSE (fir->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_BANDS, tooMany));
    EXPECT_EQ (fir->numFrequencyBands, 2);

    // A rebuild of the points tells the resource listeners too.
    journal.clear();
    juce::var inputs (3);
    ASSERT_TRUE (fir->XupdatePropertyAttributes (VELMAR_PROP_NUM_OF_INPUT, inputs));
    EXPECT_LIST (journal, juce::StringArray ({ "R resource 4" }));
    fir->XremoveResourceChangedListener (&resources);
    fir->XremoveValueChangedListener (&values);
}

TEST_F (XDSPModuleComponentTest, IOBufferHandOut)
{
    auto* module = make (C_gain, 1);
    XUniqueOrvaneAudioIOBufferID audio;
    XUniqueOrvaneLogicIOBufferID logic;
    // The scope installs both numberings, so modules can draw buffer numbers until it ends.
    XIOBufferSequenceScope scope (&audio, &logic);
    juce::uint16 audioHigh = 0, logicHigh = 0;

    // Audio from the audio numbering, logic and control from the logic one.
    EXPECT_EQ (module->XgetNextIOBuffer (0, audioHigh, logicHigh), 0x1002);
    EXPECT_EQ (module->XgetNextIOBuffer (0, audioHigh, logicHigh), 0x1003);
    EXPECT_EQ (module->XgetNextIOBuffer (6, audioHigh, logicHigh), 0x1002);
    EXPECT_EQ (audioHigh, 0x1003);
    EXPECT_EQ (logicHigh, 0x1002);
    // Empty-buffer requests give 0x1000 for input type 1 and 0x1001 for output type 0, apart from
    // the numbers handed out above.
    EXPECT_EQ (module->XgetEmptyInputIOBuffer (1, audioHigh, logicHigh), 0x1000);
    EXPECT_EQ (module->XgetEmptyOutputIOBuffer (0, audioHigh, logicHigh), 0x1001);

    // A released number is the next one handed out; releasing one not in use changes nothing.
    module->XreleaseIOBuffer (0, 0x1002);
    module->XreleaseIOBuffer (0, 0x2222);
    EXPECT_EQ (module->XgetNextIOBuffer (0, audioHigh, logicHigh), 0x1002);
    EXPECT_EQ (module->XgetNextIOBuffer (0, audioHigh, logicHigh), 0x1004);

    // Another point type: 0, the line, neither mark changed.
    const auto before = std::make_pair (audioHigh, logicHigh);
    // Point type 2 is rejected: it returns 0, logs one line, leaves both high marks unchanged and
    // does not set the exhaustion flag.
    EXPECT_EQ (module->XgetNextIOBuffer (2, audioHigh, logicHigh), 0);
    EXPECT_EQ (std::make_pair (audioHigh, logicHigh), before);
    EXPECT_TRUE (logLines().contains ("XDSPModuleComponent::XgetNextIOBuffer: Invalid point type!"));
    EXPECT_FALSE (XCompilableComponent::XisIOBufferExhausted());

    // A binary value uses the binary DSP process type, and a string value uses the plain DSP type.
    EXPECT_EQ (module->XdetermineOrvaneProcessType (VELMAR_VALUE_BINARY), ORVANE_PROCESS_DSP_BINARY);
    EXPECT_EQ (module->XdetermineOrvaneProcessType (VELMAR_VALUE_STRING), ORVANE_PROCESS_DSP);
}

TEST_F (XDSPModuleComponentTest, ExhaustedOrMissingNumberingsAreNoted)
{
    auto* module = make (C_gain, 1);
    juce::uint16 audioHigh = 0, logicHigh = 0;
    {
        // Outside a compile there is no numbering: exhaustion, never a number.
        XCompilableComponent::C_ioBufferExhausted = false;
        EXPECT_EQ (module->XgetNextIOBuffer (0, audioHigh, logicHigh), 0xFFFF);
        EXPECT_TRUE (XCompilableComponent::XisIOBufferExhausted());
    }
    audioHigh = 0;
    // The Kalimbre audio numbering is built with 0xFFEE as its third argument, and the logic
    // numbering with zeros.
    XUniqueKalimbreAudioIOBufferID audio (0, 0, 0xFFEE);
    XUniqueKalimbreLogicIOBufferID logic (0, 0, 0);
    XIOBufferSequenceScope scope (&audio, &logic);
    EXPECT_FALSE (XCompilableComponent::XisIOBufferExhausted());
    int handed = 0;
    // The limit of 100 only stops the loop if exhaustion never comes.
    while (module->XgetNextIOBuffer (0, audioHigh, logicHigh) != 0xFFFF && handed < 100)
        ++handed;
    // Four numbers are handed out before 0xFFFF. The audio high mark then holds 0xFFFF, so the
    // exhausted result is recorded as well.
    EXPECT_EQ (handed, 0xFFF3 - 0xFFF0 + 1);
    EXPECT_TRUE (XCompilableComponent::XisIOBufferExhausted());
    EXPECT_EQ (audioHigh, 0xFFFF);
    EXPECT_TRUE (logLines().contains ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"));
}

TEST_F (XDSPModuleComponentTest, CloneCopiesListAndFigures)
{
    auto* source = make (C_gain, 1, VELMAR_DSP_TYPE_ORVANE);
    XUniqueName names;
    juce::uint32 count = 0;
    ASSERT_TRUE (source->Xset3rdPartyConfig (0x00000000u, "Gain", names, count));
    // The source has a list limit of 250, is marked invalid and has core 1 and MIPS 3.5.
    source->XgetThirdPartyList()->maximum = 250;
    source->XsetModuleValid (false);
    source->coreNumber = 1;
    source->mipsFigure = 3.5;

    auto* target = make (C_gain, 2, VELMAR_DSP_TYPE_KALIMBRE);
    source->XobjectClone (target, true);
    ASSERT_NE (target->XgetThirdPartyList(), nullptr);
    // The target is on the other family, yet it keeps the source's limit of 250 instead of the
    // limit for its own family.
    EXPECT_EQ (target->XgetThirdPartyList()->maximum, 250);
    EXPECT_EQ (target->XgetThirdPartyList()->XgetNumConfigs(), 1);
    EXPECT_FALSE (target->XisModuleValid());
    EXPECT_EQ (target->coreNumber, 1u);
    EXPECT_EQ (target->mipsFigure, 3.5);

    // A source without a list takes the target's away.
    auto* plain = make (C_gain, 3);
    // Cloning from a module without a list removes the target's list.
    plain->XobjectClone (target, true);
    EXPECT_EQ (target->XgetThirdPartyList(), nullptr);
}

} // namespace xdspmodulecomponenttest
