#include "modules/ModuleTestSupport.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPOrvanePreset.h"

namespace xmoduleimagelimitstest
{

using namespace moduletest;

namespace
{
    juce::Array<int> coreWords (XDSPVelmarNetlist& netlist, juce::uint32 from)
    {
        juce::Array<int> words;
        const auto* block = netlist.XgetBuffer();
        for (juce::uint32 p = from; p < netlist.XgetNetlistPos (0); p += 2)
            words.add ((block[p] << 8) | block[p + 1]);
        return words;
    }
}

class XModuleImageLimitsTest : public ModuleTest
{
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        kalimbre.XinitializeNetlistHeader (1, 1);
        orvane.XinitializeNetlistHeader (1, 1);
    }

    XDSPKalimbreNetlist kalimbre;
    XDSPOrvaneNetlist orvane;
    XIOBufferReMap audioMap, logicMap;
};

TEST_F (XModuleImageLimitsTest, RecordWordsPaddingAndReMapping)
{
    // A gain record has 6 words (no padding); a mixer of 1 in and 2 out has 7 (one 0 word).
    auto* gain = make (C_gain, 1);
    auto* mixer = make (C_mixer, 2, VELMAR_DSP_TYPE_ORVANE, 1, 2);
    auto* control = make (C_gain, 3);
    juce::uint16 counter = 0, tally = 0;
    for (auto* module : { gain, mixer, control })
        module->XcompileInitialization (counter, tally);
    in (gain, 0)->ioBuffer = 0x0012;
    out (gain, 0)->ioBuffer = 0x1005;
    in (mixer, 0)->ioBuffer = 0x20;
    out (mixer, 0)->ioBuffer = 0x21;
    out (mixer, 1)->ioBuffer = 0x22;
    audioMap[0x1005] = 0x1002;

    EXPECT_EQ (gain->XwriteNetlistData (&orvane, true, audioMap, logicMap), 24 + 12);
    EXPECT_LIST (coreWords (orvane, 24), juce::Array<int> ({ 1, 1, 1, 0, 0x0012, 0x1002 }));
    EXPECT_EQ (mixer->XwriteNetlistData (&orvane, false, audioMap, logicMap), 24 + 12 + 16);
    EXPECT_LIST (coreWords (orvane, 36), juce::Array<int> ({ 2, 1, 2, 0, 0x20, 0x21, 0x22, 0 }));

    // A buffer of 0x1000 or more with no entry gives 0, and the record is padded.
    in (control, 0)->pointType = 1;
    in (control, 0)->ioBuffer = 0x0012;
    out (control, 0)->ioBuffer = 0x1777;
    const auto before = orvane.XgetNetlistPos (0);
    control->XwriteNetlistData (&orvane, true, audioMap, logicMap);
    const auto words = coreWords (orvane, before);
    // The definition expects an audio input: the logic one is logged and left out.
    EXPECT_LIST (words, juce::Array<int> ({ 1, 1, 1, 0, 0, 0 }));
    EXPECT_TRUE (logLines().contains ("XDSPCompilableComponent::XwriteNetlistData: unmatch Input point type:0"));

    // A null netlist or an invalid core fails the overflow check instead of passing it.
    EXPECT_EQ (gain->XwriteNetlistData (nullptr, false, audioMap, logicMap), 0xFFFF);
    gain->XsetCoreNumber (1);
    EXPECT_EQ (gain->XwriteNetlistData (&orvane, false, audioMap, logicMap), 0xFFFF);
    EXPECT_TRUE (logLines().contains ("XDSPVelmarNetlist::XgetNetlistPos: Invalid core number :1"));
}

TEST_F (XModuleImageLimitsTest, AFullCoreBlockEndsTheRecord)
{
    auto* gain = make (C_gain, 1);
    juce::uint16 counter = 0, tally = 0;
    gain->XcompileInitialization (counter, tally);
    while (kalimbre.XgetNetlistPos (0) < 4096 - 6)
        kalimbre.XwriteBinaryDataArray (0, 0);
    EXPECT_EQ (gain->XwriteNetlistData (&kalimbre, false, audioMap, logicMap), 4096);
}

TEST_F (XModuleImageLimitsTest, OlderFamilyParameterTableAndLimits)
{
    auto* gain = make (C_gain, 1, VELMAR_DSP_TYPE_KALIMBRE);
    juce::uint32 parameters = 0, meters = 0;

    // The tables hold 4094 entries: the 4095th fails before the parameter limit does.
    while (kalimbre.XgetNumOfSlotsWritten() < 4092)
        kalimbre.XwriteParameterSlot (9, 0, 0, 0, 0, 0);
    EXPECT_FALSE (gain->XwriteNetlistParam (parameters, meters, &kalimbre));
    EXPECT_EQ (kalimbre.XgetNumOfSlotsWritten(), 4094);

    // The parameter limit 0xFFE: a count of 0xFFE before the step passes, 0xFFF fails.
    XDSPKalimbreNetlist fresh;
    fresh.XinitializeNetlistHeader (1, 1);
    parameters = 0xFFE - 3;
    EXPECT_TRUE (gain->XwriteNetlistParam (parameters, meters, &fresh));
    EXPECT_EQ (parameters, 0xFFEu + 1);
    parameters = 0xFFF;
    EXPECT_FALSE (gain->XwriteNetlistParam (parameters, meters, &fresh));

    // Meters: the CPU's master mute is of module type 5; 0x400 passes, 0x401 fails.
    auto* cpu = make (C_kalimbreCpu, 2, VELMAR_DSP_TYPE_KALIMBRE);
    XDSPKalimbreNetlist third;
    third.XinitializeNetlistHeader (1, 1);
    parameters = 0;
    meters = 0x400;
    EXPECT_TRUE (cpu->XwriteNetlistParam (parameters, meters, &third));
    EXPECT_FALSE (cpu->XwriteNetlistParam (parameters, meters, &third));

    // A netlist of the other family is not written.
    juce::uint32 p2 = 0, m2 = 0;
    EXPECT_FALSE (gain->XwriteNetlistParam (p2, m2, &orvane));
    EXPECT_TRUE (logLines().contains ("XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to"));
}

TEST_F (XModuleImageLimitsTest, NewerFamilyTextSectionAndTriggers)
{
    // A full text section fails the write.
    auto* gain = make (C_gain, 1);
    while (orvane.XwriteParameterTarget ("/DSP/FILL____/1/0/0/0/0", 123456789)) {}
    juce::uint32 parameters = 0, meters = 0;
    EXPECT_FALSE (gain->XwriteNetlistParam (parameters, meters, &orvane));

    // Channel 64 armed fails; unarmed it does not.
    auto* cpu = make<XDSPActionTriggerCompilableComponent> (C_orvaneCpu, 2, VELMAR_DSP_TYPE_ORVANE, 65);
    XDSPOrvaneNetlist fresh;
    fresh.XinitializeNetlistHeader (1, 1);
    EXPECT_TRUE (cpu->XwriteActionTriggerParam (&fresh));
    cpu->XsetCurrentValue (7, 64, 0, 8, juce::var (3));
    cpu->XsetCurrentValue (7, 64, 0, 7, juce::var (1));
    EXPECT_FALSE (cpu->XwriteActionTriggerParam (&fresh));
    EXPECT_FALSE (cpu->XwriteActionTriggerParam (&kalimbre));
    EXPECT_FALSE (cpu->XwriteActionTriggerParam (nullptr));
}

TEST_F (XModuleImageLimitsTest, PresetsNotStoredAndFullImages)
{
    auto* older = make (C_gain, 1, VELMAR_DSP_TYPE_KALIMBRE);
    XDSPKalimbrePreset kalimbrePresets;
    kalimbrePresets.XinitializePresetHeader (1);
    kalimbrePresets.XenablePreset (2, "P", false);
    EXPECT_TRUE (older->XwritePresetData (2, &kalimbrePresets));
    EXPECT_EQ (kalimbrePresets.XgetFillCount (2), 4);   // every visited parameter a disabled slot
    juce::int32 value = 0;
    EXPECT_FALSE (kalimbrePresets.XgetPresetDataValue (2, 0, value));

    // A full older-family preset: the 4095th value fails.
    older->XsetCurrentValueToPreset (3);
    kalimbrePresets.XenablePreset (3, "Full", false);
    while (kalimbrePresets.XgetFillCount (3) < 4092)
        kalimbrePresets.XwriteNextDisabledPresetValue (3);
    EXPECT_FALSE (older->XwritePresetData (3, &kalimbrePresets));

    auto* newer = make (C_gain, 2, VELMAR_DSP_TYPE_ORVANE);
    XDSPOrvanePreset orvanePresets;
    orvanePresets.XinitializePresetHeader (1);
    orvanePresets.XenablePreset (2, "P", false);
    EXPECT_TRUE (newer->XwritePresetData (2, &orvanePresets));
    EXPECT_EQ (orvanePresets.XgetFillCount (2), 0);
    EXPECT_FALSE (newer->XwritePresetData (2, nullptr));
}

TEST_F (XModuleImageLimitsTest, ThirdPartyRecordsNamesAndLimits)
{
    auto* gain = make (C_gain, 1, VELMAR_DSP_TYPE_KALIMBRE);
    XDSPKalimbre3rdPartyControlConfig config;
    const auto untouched = config.XgenerateHash();
    EXPECT_TRUE (gain->Xwrite3rdPartyControlConfigData (&config));   // no list
    XUniqueName names;
    juce::uint32 count = 0;
    gain->Xset3rdPartyConfig (0, "A", names, count);
    gain->Xremove3rdPartyConfig (-1, names, count);
    EXPECT_TRUE (gain->Xwrite3rdPartyControlConfigData (&config));   // an empty list
    EXPECT_EQ (config.XgenerateHash(), untouched);

    // 40 bytes are cut to 33; 10 are followed by zeros.
    const juce::String longName ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    ASSERT_TRUE (gain->Xset3rdPartyConfig (0, longName, names, count));
    ASSERT_TRUE (gain->Xset3rdPartyConfig (1, "0123456789", names, count));
    ASSERT_TRUE (gain->Xwrite3rdPartyControlConfigData (&config));
    const auto* buffer = config.XgetBuffer();
    EXPECT_EQ (buffer[0], 2);
    juce::StringArray names33;
    for (int r = 0; r < 2; ++r)
    {
        const auto* name = (const char*) buffer + 1 + 64 * r;
        names33.add (juce::String::fromUTF8 (name, (int) strnlen (name, 33)));
    }
    EXPECT_TRUE (names33.contains (longName.substring (0, 33)));
    EXPECT_TRUE (names33.contains ("0123456789"));
    for (int r = 0; r < 2; ++r)
        if (buffer[1 + 64 * r] == '0')
        {
            for (int i = 10; i < 33; ++i)
                EXPECT_EQ (buffer[1 + 64 * r + i], 0) << i;
        }

    // A full older-family image fails with its line.
    XDSPKalimbre3rdPartyControlConfig full;
    for (int i = 0; i < 100; ++i)
        full.XwriteKalimbreNextConfigValue ("x", 0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE (gain->Xwrite3rdPartyControlConfigData (&full));
    EXPECT_TRUE (logLines().contains ("XDSPKalimbre3rdPartyControlConfig->XwriteKalimbreNextConfigValue: reached max number of 3rd Party control config :100"));

    // A parameter number without a definition ends the write.
    gain->Xset3rdPartyConfig (0x7F, "Missing", names, count);
    XDSPKalimbre3rdPartyControlConfig other;
    EXPECT_FALSE (gain->Xwrite3rdPartyControlConfigData (&other));
}

} // namespace xmoduleimagelimitstest
