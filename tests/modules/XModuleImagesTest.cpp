/*
 * Compiles small schematics for both DSP families and decodes the images they produce with
 * XdecodeImage, to compare exact contents. Each test creates the CPU, hardware and system modules
 * with system(), builds and links regular modules, and sets values and presets. It then runs
 * XModuleCompileDriver with those system modules. The netlist, the preset cache file and the
 * 3rd-party buffer go to files and come back as var trees. The older-family test checks netlist
 * words, parameter slots, ID entries, stored presets and a 3rd-party record. The newer-family test
 * adds physical cards, target entries and action triggers.
 */
#include "modules/ModuleTestSupport.h"
#include "ids/XDeviceImageFile.h"
#include "support/XImageDecoder.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPOrvanePreset.h"

namespace xmoduleimagestest
{

using namespace moduletest;

namespace
{
    // The first argument names the image format and the second is the file path. Some formats take
    // one more argument, as the calls below show.
    juce::var decode (const juce::StringArray& arguments) { return XdecodeImage (arguments); }

    // Writes the data into the file and returns it, so a call can chain getFullPathName.
    juce::File writeBytes (const juce::File& file, const void* data, size_t size)
    {
        file.deleteFile();
        file.replaceWithData (data, size);
        return file;
    }

    juce::Array<int> intsOf (const juce::var& list)
    {
        juce::Array<int> result;
        // A var that is not an array, such as a missing key, yields an empty list, so a missing
        // section shows up as a list mismatch rather than a crash.
        if (auto* array = list.getArray())
            for (const auto& v : *array)
                result.add ((int) v);
        return result;
    }

    // Flattens a slot as "perm type channel aux param default". For example, perm 11, param 0 and
    // default -6000 give "11 0 0 0 0 -6000".
    juce::String slotText (const juce::var& slot)
    {
        return juce::String ((int) slot["perm"]) + " " + juce::String ((int) slot["type"]) + " " + juce::String ((int) slot["channel"]) + " "
             + juce::String ((int) slot["aux"]) + " " + juce::String ((int) slot["param"]) + " " + juce::String ((int) slot["default"]);
    }

    // The name is appended only when present: older-family entries carry one ("1 514 CPU____0")
    // and newer-family entries do not ("1 1026").
    juce::String idText (const juce::var& entry)
    {
        return juce::String ((int) entry["perm"]) + " " + juce::String ((int) entry["dynamic"])
             + (entry.hasProperty ("name") ? " " + entry["name"].toString() : juce::String());
    }
}

class XModuleImagesTest : public ModuleTest
{
protected:
    // Creates a module with the schematic as its parent but never calls XaddChild. owned deletes
    // it when the fixture ends. The ID, DSP type and input-group count are set before
    // XreConstructIOPointsFromDefinition, which rebuilds the points from them.
    template <typename T = XDSPCompilableComponent>
    T* system (VelmarObjectID id, juce::uint16 componentID, VelmarDSPType type, int inputs)
    {
        auto* object = XBaseObject::XcreateObject (id, &schematic, nullptr);
        auto* module = dynamic_cast<T*> (object);
        EXPECT_NE (module, nullptr);
        owned.add (object);
        module->componentID = componentID;
        module->XsetDSPType (type);
        module->numInputGroups = inputs;
        module->XreConstructIOPointsFromDefinition();
        return module;
    }

    // Unlike system(), the card is added to the schematic and fixed to the newer family. The slot
    // and point count are set after it is added.
    template <typename T>
    T* card (VelmarObjectID id, juce::uint16 componentID, juce::uint32 slot, juce::uint32 points)
    {
        auto* object = XBaseObject::XcreateObject (id, &schematic, nullptr);
        auto* result = dynamic_cast<T*> (object);
        result->componentID = componentID;
        result->XsetDSPType (VELMAR_DSP_TYPE_ORVANE);
        schematic.XaddChild (result);
        result->XsetCardSlotNumber (slot, points);
        return result;
    }

    juce::OwnedArray<XBaseObject> owned;
};

// The older family: records, parameter slots, IDs and names, presets and 3rd-party records.
TEST_F (XModuleImagesTest, OlderFamilyFixture)
{
    const auto K = VELMAR_DSP_TYPE_KALIMBRE;
    auto* cpu = system (C_kalimbreCpu, 1, K, 0);
    auto* hardware = system (C_kalimbreHardware, 2, K, 2);
    auto* sys = system (65530, 3, K, 0);
    hardware->XsetHardwareMicPreChannelCount (1);
    hardware->XsetHardwareLogicOutChannelCount (2);

    auto* input = make<XDSPIOModuleComponent> (C_audioIn, 10, K, 2);
    input->XsetPhysicalOutputConnection (2);
    auto* gain = make (C_gain, 11, K);
    auto* mixer = make (C_mixer, 12, K, 1, 2);
    auto* output = make<XDSPIOModuleComponent> (C_audioOut, 13, K, 2);
    output->XsetPhysicalInputConnection (2);
    // The chain runs input to gain to mixer, and both mixer outputs feed the two output channels.
    // The buffer numbers in the expected words follow from this wiring.
    link (input, 0, gain, 0);
    link (gain, 0, mixer, 0);
    link (mixer, 0, output, 0);
    link (mixer, 1, output, 1);

    // The gain's values at params 0 and 1 are copied into preset 0, which takes the first name,
    // Show.
    gain->XsetCurrentValue (0, 0, 0, 0, juce::var (-6000));
    gain->XsetCurrentValue (0, 0, 0, 1, juce::var (true));
    gain->XsetCurrentValueToPreset (0);
    mixer->XsetCurrentValue (0, 0, 1, 0, juce::var (-500));
    // The mixer's -500 at aux 1 is copied into preset 3, named by the fourth entry, Night.
    mixer->XsetCurrentValueToPreset (3);
    XUniqueName names;
    juce::uint32 count = 0;
    // The record is keyed by the packed key of param 1, so the decoded record below shows perm 11,
    // param 1.
    ASSERT_TRUE (gain->Xset3rdPartyConfig ((juce::uint32) XModuleValue::XpackKey (0, 0, 0, 1), "Mute", names, count));

    XModuleCompileDriver::Device device;
    device.family = K;
    XModuleCompileDriver driver (schematic, device, { cpu, hardware, sys, nullptr });
    XDSPKalimbreNetlist netlist;
    netlist.XinitializeNetlistHeader (0x42, 1);
    XDSPKalimbrePreset presets;
    presets.XinitializePresetHeader (0x42);
    XDSPKalimbre3rdPartyControlConfig configuration;
    // On failure, driver.message gives the reason.
    ASSERT_TRUE (driver.XcompileSchematic (netlist, &presets, &configuration, { "Show", "", "", "Night" })) << driver.message;

    // The whole capacity is written, not just the used part. The decoder reports the used length
    // separately.
    const auto image = decode ({ "kalimbre-netlist", writeBytes (file ("k.dat"), netlist.XgetBuffer(), netlist.XgetCapacity()).getFullPathName() });
    // Generic buffers from 18 (analog 0-7 in, 8-15 out; empty input 16, empty output 17).
    const juce::Array<int> words {
        3, 2, 2, 0, 0, 18, 1, 17,           // audio input: hardware number, then the point's buffer
        1, 1, 1, 0, 18, 19,                 // gain
        2, 1, 2, 0, 19, 18, 20, 0,          // mixer, ended on a multiple of 4 bytes
        4, 2, 2, 0, 18, 8, 20, 9 };         // audio output: the point's buffer, then the hardware number
    EXPECT_LIST (intsOf (image["words"]), words);
    // 24 header bytes plus 2 bytes per word: 30 words give 84.
    EXPECT_EQ ((int) image["used"], 24 + 2 * words.size());
    // Four records, matching the four lines of words. The system modules add none.
    EXPECT_EQ ((int) image["modules"], 4);

    juce::StringArray slots;
    for (const auto& slot : *image["slots"].getArray())
        slots.add (slotText (slot));
    const juce::StringArray expectedSlots {
        "1 7 255 0 0 0", "1 5 255 0 1 0",                                   // CPU: preset, master mute
        "2 3 0 0 0 0", "2 4 0 0 1 0", "2 2 0 0 2 0", "2 2 1 0 2 0",         // hardware: mic-pre only on channel 0
        "11 0 0 0 0 -6000", "11 0 0 0 1 1", "11 0 0 0 2 0", "11 0 255 0 3 0",
        "12 0 0 0 0 -1000", "12 0 0 0 1 1", "12 0 0 1 0 -500", "12 0 0 1 1 1",
        "12 0 255 0 2 0", "12 0 0 0 3 0", "12 0 255 1 2 0", "12 0 0 1 3 0" };
    // The order is part of the check: CPU slots first, then hardware, gain and mixer.
    EXPECT_LIST (slots, expectedSlots);

    juce::StringArray ids;
    for (const auto& entry : *image["id_entries"].getArray())
        ids.add (idText (entry));
    EXPECT_LIST (ids, juce::StringArray ({ "1 514 CPU____0", "2 513 HW_____0", "3 511 SYS____0", "10 1 AUDIN__0",
                                         "11 2 GAIN___0", "12 3 MIXER__0", "13 4 AUDOUT_0" }));
    // One parameter per expected slot: 2 + 4 + 4 + 8 = 18.
    EXPECT_EQ (driver.parameterCount, 18u);
    EXPECT_EQ (driver.meterCount, 1u);   // master mute is of module type 5

    // Presets: one slot per visited parameter in the same order (no NO_PRESET ones).
    ASSERT_TRUE (presets.XwriteToCacheFile());
    // The presets are read back from the cache file written for image 0x42, not from memory.
    const auto stored = decode ({ "kalimbre-presets", XDeviceImageFile::XgetCacheFile (0x42, "_Preset.dat").getFullPathName() });
    const auto& records = *stored["records"].getArray();
    ASSERT_TRUE ((bool) records[0]["present"]);
    EXPECT_TEXT (records[0]["name"].toString(), "Show");
    const auto show = records[0]["values"];
    // The keys are 1-based slot positions. The gain's four slots are 7 to 10, after the 2 CPU and
    // 4 hardware slots, so key 7 holds -6000 and key 8 holds 1.
    EXPECT_EQ (show.getDynamicObject()->getProperties().size(), 4);
    EXPECT_EQ ((int) show["7"], -6000);
    EXPECT_EQ ((int) show["8"], 1);
    EXPECT_EQ ((int) show["10"], 0);
    EXPECT_EQ (presets.XgetFillCount (0), 19);
    const auto night = records[3]["values"];
    // Night holds the mixer's 8 slots, 11 to 18. Its third slot, aux 1 param 0, is key 13 with
    // -500.
    EXPECT_EQ (night.getDynamicObject()->getProperties().size(), 8);
    EXPECT_EQ ((int) night["13"], -500);
    // No module set preset 1, so its record is absent even though the name list has an entry for
    // it.
    EXPECT_FALSE ((bool) records[1]["present"]);

    const auto thirdParty = decode ({ "third-party", writeBytes (file ("3k.dat"), configuration.XgetBuffer(), configuration.XgetBufferSize()).getFullPathName(), "kalimbre" });
    ASSERT_EQ ((int) thirdParty["count"], 1);
    const auto record = thirdParty["records"][0];
    EXPECT_TEXT (record["name"].toString(), "Mute");
    EXPECT_EQ ((int) record["flags"], 1 + 4 * 1 + 16);
    EXPECT_EQ ((int) record["scale"], 1);
    EXPECT_EQ ((int) record["max"], 1);
    EXPECT_EQ ((int) record["perm"], 11);
    EXPECT_EQ ((int) record["param"], 1);
    EXPECT_TRUE ((bool) thirdParty["rest_is_ff"]);
}

// The newer family: cards behind the IO modules, target entries, triggers, presets, records.
TEST_F (XModuleImagesTest, NewerFamilyFixture)
{
    const auto O = VELMAR_DSP_TYPE_ORVANE;
    // 64 input groups match the 64 CPU channels that the expected target entries loop over.
    auto* cpu = system<XDSPActionTriggerCompilableComponent> (C_orvaneCpu, 1, O, 64);
    auto* hardware = system (C_orvaneHardware, 2, O, 2);
    auto* sys = system (65518, 3, O, 0);
    hardware->XsetHardwareMicPreChannelCount (2);
    hardware->XsetHardwareLogicOutChannelCount (2);
    // Channels 2 and 3 both get values at params 7 and 8, yet the decoded image holds only the
    // channel 2 trigger.
    cpu->XsetCurrentValue (7, 2, 0, 7, juce::var (1));
    cpu->XsetCurrentValue (7, 2, 0, 8, juce::var (5));
    cpu->XsetCurrentValue (7, 3, 0, 7, juce::var (2));
    cpu->XsetCurrentValue (7, 3, 0, 8, juce::var (7));

    auto* cardIn = card<XDSPAudioPhysicalIOCardComponent> (C_analogInCard, 20, 1, 2);
    auto* cardOut = card<XDSPAudioPhysicalIOCardComponent> (C_analogOutCard, 21, 1, 2);
    auto* input = make<XDSPIOModuleComponent> (C_orvaneAudioIn, 10, O, 2);
    auto* gain = make (C_gain, 11, O);
    auto* output = make<XDSPIOModuleComponent> (C_orvaneAudioOut, 13, O, 2);
    // The serial module is left unlinked. Its unconnected logic input still yields the last record
    // in the words.
    make (C_serial, 14, O);
    link (cardIn, 0, input, 0);
    link (cardIn, 1, input, 1);
    link (input, 0, gain, 0);
    link (gain, 0, output, 0);
    link (output, 0, cardOut, 0);
    link (output, 1, cardOut, 1);
    gain->XsetCurrentValue (0, 0, 0, 0, juce::var (-6000));
    gain->XsetCurrentValue (0, 0, 0, 1, juce::var (true));
    gain->XsetCurrentValueToPreset (0);
    XUniqueName names;
    juce::uint32 count = 0;
    ASSERT_TRUE (gain->Xset3rdPartyConfig (0, "Main Level", names, count));

    // Uses the default Device, with the newer-family netlist, preset and 3rd-party objects passed
    // below.
    XModuleCompileDriver driver (schematic, XModuleCompileDriver::Device(), { cpu, hardware, sys, nullptr });
    XDSPOrvaneNetlist netlist;
    netlist.XinitializeNetlistHeader (0x43, 1);
    XDSPOrvanePreset presets;
    presets.XinitializePresetHeader (0x43);
    XDSPOrvane3rdPartyControlConfig configuration;
    ASSERT_TRUE (driver.XcompileSchematic (netlist, &presets, &configuration, { "Show" })) << driver.message;

    // Only XgetNetlistSize bytes are written here. The "1" argument goes to the decoder, which
    // returns per-core results under cores.
    const auto image = decode ({ "orvane-netlist", writeBytes (file ("o.dat"), netlist.XgetBuffer(), netlist.XgetNetlistSize()).getFullPathName(), "1" });
    const juce::Array<int> words {
        116, 2, 2, 0, 0, 0x1002, 1, 0x1001,      // card buffer of the hardware point, then the local point
        1, 1, 1, 0, 0x1002, 0x1003,
        117, 2, 2, 0, 0x1003, 0, 0x1000, 1,      // local point, then the card buffer behind it
        10, 1, 0, 0, 0x9000, 0 };                // the serial output's unconnected logic input
    EXPECT_LIST (intsOf (image["cores"][0]["words"]), words);
    EXPECT_EQ ((int) image["cores"][0]["modules"], 4);

    juce::StringArray ids;
    for (const auto& entry : *image["ids"].getArray())
        ids.add (idText (entry));
    // Newer-family ID entries carry no names, so idText adds none.
    EXPECT_LIST (ids, juce::StringArray ({ "1 1026", "2 1025", "3 1023", "10 1", "11 2", "13 3", "14 4" }));

    ASSERT_EQ (image["triggers"].size(), 1);
    EXPECT_EQ ((int) image["triggers"][0]["channel"], 2);
    EXPECT_EQ ((int) image["triggers"][0]["preset"], 5);
    EXPECT_TRUE ((bool) image["triggers"][0]["rest_ff"]);

    // The target entries, built here from the definitions' policies.
    juce::StringArray expected;
    // Uses the same "target=value" format, with " (text)" for text-typed entries, as the written
    // entries below, so the two lists compare directly.
    auto entry = [&] (const juce::String& target, const juce::String& value, bool string)
    {
        expected.add (target + "=" + value + (string ? " (text)" : ""));
    };
    // Expected entries in write order: three entries for each of CPU channels 0 to 63, two CPU
    // globals, then each hardware channel, the gain and the serial module.
    for (int c = 0; c < 64; ++c)
    {
        entry ("/DSP/ORVCPU_0/1/8/" + juce::String (c) + "/0/1", "0", false);
        entry ("/DSP/ORVCPU_0/1/7/" + juce::String (c) + "/0/7", c == 2 ? "1" : c == 3 ? "2" : "0", false);
        entry ("/DSP/ORVCPU_0/1/7/" + juce::String (c) + "/0/8", c == 2 ? "5" : c == 3 ? "7" : "0", false);
    }
    entry ("/DSP/ORVCPU_0/1/7/255/0/0", "0", false);
    entry ("/DSP/ORVCPU_0/1/5/255/0/2", "0", true);   // a boolean goes as text
    for (int c = 0; c < 2; ++c)
    {
        entry ("/DSP/ORVHW__0/2/3/" + juce::String (c) + "/0/0", "0", false);
        entry ("/DSP/ORVHW__0/2/4/" + juce::String (c) + "/0/1", "0", true);
        entry ("/DSP/ORVHW__0/2/2/" + juce::String (c) + "/0/2", "1", false);
        // Hardware params 3 to 6 go under /D_B as text holding a single space.
        for (int p = 3; p <= 6; ++p)
            entry ("/D_B/ORVHW__0/2/0/" + juce::String (c) + "/0/" + juce::String (p), " ", true);
    }
    entry ("/DSP/GAIN___0/11/0/0/0/0", "-6000", false);
    entry ("/DSP/GAIN___0/11/0/0/0/1", "1", true);
    entry ("/DSP/GAIN___0/11/0/0/0/2", "0", true);
    entry ("/DSP/GAIN___0/11/0/255/0/3", "0", false);
    // The serial module's entries are all text, including the "0d0a" value under /D_B.
    entry ("/DSP/SERIAL_0/14/0/0/0/0", "Command", true);
    entry ("/D_B/SERIAL_0/14/0/0/0/1", "0d0a", true);
    entry ("/DSP/SERIAL_0/14/8/0/0/2", "0", true);
    juce::StringArray written;
    for (const auto& e : *image["entries"].getArray())
        written.add (e[0].toString() + "=" + e[1].toString() + ((bool) e[2] ? " (text)" : ""));
    EXPECT_LIST (written, expected);
    EXPECT_TRUE ((bool) image["ends_with_cr"]);

    ASSERT_TRUE (presets.XwriteToCacheFile());
    const auto stored = decode ({ "orvane-presets", XDeviceImageFile::XgetCacheFile (0x43, "_Preset.dat").getFullPathName() });
    ASSERT_EQ (stored["records"].size(), 1);
    const auto show = stored["records"][0];
    EXPECT_TEXT (show["name"].toString(), "Show");
    juce::StringArray presetEntries;
    for (const auto& e : *show["entries"].getArray())
        presetEntries.add (e[0].toString() + ":" + e[1].toString());
    // The stored preset holds only the gain's four targets, with no CPU or hardware entries.
    EXPECT_LIST (presetEntries, juce::StringArray ({ "/DSP/GAIN___0/11/0/0/0/0:-6000", "/DSP/GAIN___0/11/0/0/0/1:1",
                                                   "/DSP/GAIN___0/11/0/0/0/2:0", "/DSP/GAIN___0/11/0/255/0/3:0" }));

    const auto thirdParty = decode ({ "third-party", writeBytes (file ("3o.dat"), configuration.XgetBuffer(), configuration.XgetBufferSize()).getFullPathName(), "orvane" });
    ASSERT_EQ ((int) thirdParty["count"], 1);
    const auto record = thirdParty["records"][0];
    EXPECT_TEXT (record["name"].toString(), "Main Level");
    EXPECT_EQ ((int) record["flags"], 2 * 1 + 4 * 3 + 16);
    EXPECT_EQ ((int) record["decimals"], 1);
    EXPECT_EQ ((int) record["scale"], 1000);
    EXPECT_EQ ((int) record["min"], -80000);
    EXPECT_TEXT (record["target"].toString(), "/DSP/GAIN___0/11/0/0/0/0");
    EXPECT_TEXT (record["tail"].toString(), "ffffffffffffffffffffffffffffffff");
    // cardOut is only linked and never read afterwards, so it is marked unused.
    juce::ignoreUnused (cardOut);
}

} // namespace xmoduleimagestest
