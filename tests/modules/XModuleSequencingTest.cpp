/*
 * Checks how the module compile driver orders modules on small schematics built with the fixture's
 * make and link helpers. Each test wires modules, compiles them into a fresh netlist, and checks
 * the order, hop levels, pin tally and buffer numbers that result. The fixture supplies a device
 * description, an initialized netlist and a helper that turns a sequence into component IDs so a
 * whole order compares at once. The failure cases check the error code, the log line and that the
 * shared buffer numberings are taken out again. The two-core case reads the written core block
 * back word by word.
 */
#include "modules/ModuleTestSupport.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPOrvaneNetlist.h"

namespace xmodulesequencingtest
{

using namespace moduletest;

class XModuleSequencingTest : public ModuleTest
{
protected:
    // Every test but the Kalimbre one compiles against this device; the two-core test passes the
    // same core count here and to orvaneNetlist.
    XModuleCompileDriver::Device newer (juce::uint32 cores = 1)
    {
        XModuleCompileDriver::Device d;
        d.family = VELMAR_DSP_TYPE_ORVANE;
        d.cores = cores;
        return d;
    }

    std::unique_ptr<XDSPOrvaneNetlist> orvaneNetlist (juce::uint32 cores = 1)
    {
        auto netlist = std::make_unique<XDSPOrvaneNetlist>();
        // The header is set up with the requested core count before the netlist goes to a compile,
        // so the two-core test can read core 1's position afterwards.
        netlist->XinitializeNetlistHeader (0x1234, cores);
        return netlist;
    }

    // Turns the compiled order into component IDs as strings, so a whole sequence compares in one
    // EXPECT_EQ; modules 1, 5 and 2 give {"1", "5", "2"}.
    static juce::StringArray idsOf (const juce::Array<XDSPCompilableComponent*>& sequence)
    {
        juce::StringArray ids;
        for (auto* module : sequence)
            ids.add (juce::String ((int) module->componentID));
        return ids;
    }
};

// A fans out to B and C, which join at D. B and C share hop level 2, one hop from A, and D waits
// for both and lands at 3. The tie between B and C shows up as 2 then 3 in the sequence.
TEST_F (XModuleSequencingTest, DiamondFromOneSource)
{
    auto* a = make (C_generator, 1, VELMAR_DSP_TYPE_ORVANE, -1, 2);
    auto* b = make (C_gain, 2);
    auto* c = make (C_gain, 3);
    auto* d = make (C_mixer, 4, VELMAR_DSP_TYPE_ORVANE, 2, 1);
    link (a, 0, b, 0);
    link (a, 1, c, 0);
    link (b, 0, d, 0);
    link (c, 0, d, 1);

    XModuleCompileDriver driver (schematic, newer());
    auto netlist = orvaneNetlist();
    ASSERT_TRUE (driver.XcompileSchematic (*netlist)) << driver.message;
    EXPECT_EQ (idsOf (driver.sequence), juce::StringArray ({ "1", "2", "3", "4" }));
    EXPECT_EQ (a->hopLevel, 1);
    EXPECT_EQ (b->hopLevel, 2);
    EXPECT_EQ (c->hopLevel, 2);
    EXPECT_EQ (d->hopLevel, 3);
    EXPECT_EQ (driver.moduleCounter, 4);
    // Pins: A 2 outputs (no inputs: 2 + 2 + 1), B and C 1 + 1 + 1, D 2 + 1 + 1.
    EXPECT_EQ (driver.pinTally, 5 + 3 + 3 + 4);

    // D's inputs carry B's and C's buffers; its unconnected output has the empty output number.
    EXPECT_EQ (in (d, 0)->ioBuffer, out (b, 0)->ioBuffer);
    EXPECT_EQ (in (d, 1)->ioBuffer, out (c, 0)->ioBuffer);
    EXPECT_EQ (out (d, 0)->ioBuffer, 0x1001);
    // B's and C's outputs are both still unread until D runs, so they must hold distinct buffers.
    EXPECT_NE (out (b, 0)->ioBuffer, out (c, 0)->ioBuffer);
    // A single core needs no remapping, so the audio map stays empty.
    EXPECT_TRUE (driver.audioMap.empty());
}

// Both of B's inputs read the same output of A. B must still appear once in the sequence, each
// input is one hop away, and both inputs share A's buffer.
TEST_F (XModuleSequencingTest, FanOutToOneModuleIsCompiledOnce)
{
    auto* a = make (C_generator, 1, VELMAR_DSP_TYPE_ORVANE, -1, 1);
    auto* b = make (C_mixer, 2, VELMAR_DSP_TYPE_ORVANE, 2, 1);
    link (a, 0, b, 0);
    link (a, 0, b, 1);
    XModuleCompileDriver driver (schematic, newer());
    auto netlist = orvaneNetlist();
    ASSERT_TRUE (driver.XcompileSchematic (*netlist)) << driver.message;
    EXPECT_EQ (in (b, 0)->hopCount, 1);
    EXPECT_EQ (in (b, 1)->hopCount, 1);
    EXPECT_EQ (b->hopLevel, 2);
    EXPECT_EQ (in (b, 0)->ioBuffer, in (b, 1)->ioBuffer);
    EXPECT_EQ (driver.sequence.size(), 2);
}

// The X-Y loop has no path from a source, so neither module gets a hop level and both stay at -1.
// Sequencing stops after S and A, a sequence of 2, with error CMP0001.
TEST_F (XModuleSequencingTest, ACycleWithoutSourceFailsCleanly)
{
    auto* s = make (C_generator, 1, VELMAR_DSP_TYPE_ORVANE, -1, 1);
    auto* a = make (C_gain, 2);
    auto* x = make (C_gain, 3);
    auto* y = make (C_gain, 4);
    link (s, 0, a, 0);
    link (x, 0, y, 0);
    link (y, 0, x, 0);
    XModuleCompileDriver driver (schematic, newer());
    auto netlist = orvaneNetlist();
    EXPECT_FALSE (driver.XcompileSchematic (*netlist));
    EXPECT_TEXT (driver.message, "Internal Error! Code=CMP0001");
    EXPECT_EQ (x->hopLevel, -1);
    EXPECT_EQ (y->hopLevel, -1);
    EXPECT_EQ (driver.sequence.size(), 2);
    EXPECT_TRUE (logLines().contains ("XSchematicContainer::xpreCompileSchematic: Invalid Sequence!"));
    // The numberings are taken out again: another compile can run.
    EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
    EXPECT_EQ (XCompilableComponent::C_logicIOBufferSequencePtr, nullptr);
}

// A chain S, A, B, M plus one unconnected module. A buffer comes back once every reader of it is
// sequenced, so B can take S's buffer after A has run.
TEST_F (XModuleSequencingTest, BuffersAreReusedOnceEveryReaderIsSequenced)
{
    auto* s = make (C_generator, 1, VELMAR_DSP_TYPE_ORVANE, -1, 1);
    auto* a = make (C_gain, 2);
    auto* b = make (C_gain, 3);
    auto* m = make (C_meter, 4);
    auto* lone = make (C_gain, 5);   // neither connected: empty buffers, level 1
    link (s, 0, a, 0);
    link (a, 0, b, 0);
    link (b, 0, m, 0);
    XModuleCompileDriver driver (schematic, newer());
    auto netlist = orvaneNetlist();
    ASSERT_TRUE (driver.XcompileSchematic (*netlist)) << driver.message;

    EXPECT_EQ (out (s, 0)->ioBuffer, 0x1002);
    EXPECT_EQ (out (a, 0)->ioBuffer, 0x1003);   // A's output before A's input went back
    EXPECT_EQ (out (b, 0)->ioBuffer, 0x1002);   // S's buffer reused
    EXPECT_EQ (in (m, 0)->ioBuffer, 0x1002);
    EXPECT_EQ (m->hopLevel, (int) driver.moduleCounter);
    // The unconnected module sits at level 1 with the source, so it comes right after S and before
    // A.
    EXPECT_EQ (idsOf (driver.sequence).joinIntoString (" "), "1 5 2 3 4");
    EXPECT_EQ (in (lone, 0)->ioBuffer, 0x1000);
    EXPECT_EQ (out (lone, 0)->ioBuffer, 0x1001);
    EXPECT_EQ (lone->hopLevel, 1);
    // Past the two empty numbers only 0x1002 and 0x1003 are ever handed out, so the highest is
    // 0x1003.
    EXPECT_EQ (driver.audioHigh, 0x1003);
}

TEST_F (XModuleSequencingTest, TwoCoresRemapCrossingBuffersFirst)
{
    auto* s = make (C_generator, 1, VELMAR_DSP_TYPE_ORVANE, -1, 1);
    auto* a = make (C_gain, 2);
    auto* b = make (C_mixer, 3, VELMAR_DSP_TYPE_ORVANE, 1, 2);
    auto* c = make (C_gain, 4);
    auto* d = make (C_gain, 5);
    link (s, 0, a, 0);
    link (a, 0, b, 0);
    link (b, 0, c, 0);
    link (b, 1, d, 0);
    XModuleCompileDriver driver (schematic, newer (2));
    // S and A on core 0; B, C and D on core 1: only A's output crosses.
    driver.coreOf = [] (XDSPCompilableComponent& module, int) { return module.componentID <= 2 ? 0u : 1u; };
    auto netlist = orvaneNetlist (2);
    ASSERT_TRUE (driver.XcompileSchematic (*netlist)) << driver.message;

    EXPECT_TRUE (driver.reMapped);
    // A's output is the only buffer read on another core; it is remapped first and so takes the
    // counter's first number.
    const auto crossing = out (a, 0)->ioBuffer;
    ASSERT_EQ (driver.audioMap.count (crossing), 1u);
    EXPECT_EQ (driver.audioMap.at (crossing), 0x1002);   // the first number of the counter
    // Every connected output's buffer is listed once; reused numbers share their entry.
    for (auto* module : { s, b })
        for (auto* point : module->outputPoints)
            EXPECT_EQ (driver.audioMap.count (dynamic_cast<XCompilableIO*> (point)->ioBuffer), 1u);
    // The empty input and output numbers never get a map entry.
    EXPECT_EQ (driver.audioMap.count (0x1000), 0u);
    EXPECT_EQ (driver.audioMap.count (0x1001), 0u);

    // B's record on core 1 names its input by the re-mapped number.
    const auto* block = netlist->XgetBuffer() + XDSPOrvaneNetlist::C_blockSize;
    // Reads core 1's block, one C_blockSize past the start of the buffer, as big-endian 16-bit
    // words from byte 24 up to core 1's write position.
    juce::Array<int> words;
    for (juce::uint32 p = 24; p < netlist->XgetNetlistPos (1); p += 2)
        words.add ((block[p] << 8) | block[p + 1]);
    // B (the mixer, definition 2) is first on core 1: one input, two outputs, no bands; its
    // input carries A's crossing buffer, its outputs their own; one 0 word ends the record.
    const juce::Array<int> expected { 2, 1, 2, 0, 0x1002, driver.audioMap.at (out (b, 0)->ioBuffer),
                                      driver.audioMap.at (out (b, 1)->ioBuffer), 0 };
    juce::Array<int> firstRecord;
    // Only the first record is compared; the loop stops at the shorter list, so a short block
    // fails the comparison instead of reading past the words.
    for (int i = 0; i < expected.size() && i < words.size(); ++i)
        firstRecord.add (words[i]);
    EXPECT_LIST (firstRecord, expected);
}

// S's two outputs and A's output are all live once A runs, which needs three generic numbers where
// only two exist. Numbering therefore fails with CMP0002 before any module record is written.
TEST_F (XModuleSequencingTest, ExhaustedNumberingsFailTheCompileWithoutWritingThem)
{
    auto* s = make (C_generator, 1, VELMAR_DSP_TYPE_KALIMBRE, -1, 2);
    auto* a = make (C_gain, 2, VELMAR_DSP_TYPE_KALIMBRE);
    auto* b = make (C_gain, 3, VELMAR_DSP_TYPE_KALIMBRE);
    auto* c = make (C_gain, 4, VELMAR_DSP_TYPE_KALIMBRE);
    link (s, 0, a, 0);
    link (s, 1, b, 0);
    link (a, 0, c, 0);
    XModuleCompileDriver::Device device;
    device.family = VELMAR_DSP_TYPE_KALIMBRE;
    device.analogCount = device.networkCount = 0;
    device.reservedCount = 0xFFF0;   // generic numbers 0xFFF2 and 0xFFF3 only
    XModuleCompileDriver driver (schematic, device);
    auto netlist = std::make_unique<XDSPKalimbreNetlist>();
    netlist->XinitializeNetlistHeader (1, 1);
    EXPECT_FALSE (driver.XcompileSchematic (*netlist));
    EXPECT_TEXT (driver.message, "Internal Error! Code=CMP0002");
    EXPECT_TRUE (logLines().contains ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"));
    // Nothing was written: the core block holds no module record.
    EXPECT_EQ (netlist->XgetNetlistPos (0), XDSPVelmarNetlist::C_coreHeaderSize);
    EXPECT_EQ (XCompilableComponent::C_audioIOBufferSequencePtr, nullptr);
}

// The inner compile runs from the outer one's beforeSequencing hook while the outer is in
// progress, and it is refused with CMP0003. The outer compile still numbers S's output from 0x1002
// as usual.
TEST_F (XModuleSequencingTest, ACompileStartedInsideAnotherIsRefused)
{
    auto* s = make (C_generator, 1, VELMAR_DSP_TYPE_ORVANE, -1, 1);
    auto* a = make (C_gain, 2);
    link (s, 0, a, 0);
    XModuleCompileDriver outer (schematic, newer());
    XModuleCompileDriver inner (schematic, newer());
    bool innerResult = true;
    auto innerNetlist = orvaneNetlist();
    outer.beforeSequencing = [&] { innerResult = inner.XcompileSchematic (*innerNetlist); };
    auto netlist = orvaneNetlist();
    ASSERT_TRUE (outer.XcompileSchematic (*netlist)) << outer.message;
    EXPECT_FALSE (innerResult);
    EXPECT_TEXT (inner.message, "Internal Error! Code=CMP0003");
    EXPECT_EQ (out (s, 0)->ioBuffer, 0x1002);
}

} // namespace xmodulesequencingtest
