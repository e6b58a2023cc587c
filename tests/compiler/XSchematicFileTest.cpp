/*
 * Tests how the schematic container writes and reads its XML design files, and its related
 * behaviour. Covered: a byte-exact save/load/save round trip, how header attributes are parsed,
 * fixed-module elements, load refusals with their log lines, failed saves, device resources and
 * physical IO labels, cloning, paste rules and properties. Each test builds a design through
 * `XSchematicFixture` or `freshSchematic`. It then drives the container's load or save calls and
 * checks the returned flag, the file text and the exact lines captured by `LogCapture` or
 * `logLines`. Files come from the `CompilerTest` base through `file`.
 */
#include "compiler/CompilerTestSupport.h"
#include "modules/dsp/XDSPIOModuleComponent.h"
#include "ids/XUniqueName.h"
#include <sys/resource.h>
#include <csignal>

namespace xschematicfiletest
{

using namespace compilertest;

namespace
{
    // Short aliases for the two DSP families; every test that uses O builds it with two cores and
    // expects a second system module for it.
    constexpr auto K = VELMAR_DSP_TYPE_KALIMBRE;
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;

    // Makes an empty container through the object factory with ID 130005, the same DEF_ID the
    // hand-written XML below uses for SCHEMATIC. The dynamic_cast leaves the pointer null if the
    // factory returns another type.
    std::unique_ptr<XSchematicContainer> freshSchematic()
    {
        return std::unique_ptr<XSchematicContainer> (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
    }

    // A schematic with fixed modules, a linked design, presets, a 3rd-party configuration and
    // texts that need escaping.
    void buildRich (XSchematicFixture& f)
    {
        // The fixed modules come first; the hardware module is dereferenced without a check near
        // the end of this function.
        f.XaddFixedModules();
        auto& schematic = *f.schematic;
        // Quotes, ampersands and angle brackets must be escaped by the writer; the first test
        // looks for `&quot;A&quot; &amp; &lt;B&gt;` in the output.
        schematic.name = "Hall \"A\" & <B>";
        schematic.title = "Title & more";
        schematic.XgetCompiler().XsetIOBuffers (9, 4);
        auto* source = f.Xadd (C_source, 11);
        // Child IDs 11, 12 and 13 are fixed so the round trip can find the process again as child
        // 12 after reloading.
        auto* process = f.Xadd (C_process, 12, 2, 2);
        auto* output = f.Xadd (C_output, 13, 2);
        process->name = "Level <1> & \"2\"";
        XSchematicFixture::Xlink (source, 0, process, 0);
        // Source output 0 feeds both process inputs, so `inputPoints[1]` has a link that the
        // reload must restore.
        XSchematicFixture::Xlink (source, 0, process, 1);
        XSchematicFixture::Xlink (process, 0, output, 0);
        XSchematicFixture::Xlink (process, 1, output, 1);
        // The value at key (0, 1, 0, 0) is changed and then stored into preset 4, so the saved
        // file carries a non-default preset.
        process->XsetCurrentValue (0, 1, 0, 0, juce::var (-25));
        process->XsetCurrentValueToPreset (4);
        schematic.XgetHardwareModule()->XsetCurrentValueToPreset (0);
        XUniqueName names;
        juce::uint32 count = 0;
        // The same packed key gets a 3rd-party name with an ampersand, another text the writer
        // must escape; `names` and `count` are scratch state passed by reference.
        process->Xset3rdPartyConfig ((juce::uint32) XModuleValue::XpackKey (0, 1, 0, 0), "Level & Co", names, count);
    }

    // Order matters: load, then reconnect child links, then save. Each step uses EXPECT rather
    // than ASSERT, so a failed step still returns whatever text ends up in the target file.
    juce::String loadAndSave (const juce::File& from, const juce::File& to, XSchematicContainer& schematic)
    {
        EXPECT_TRUE (schematic.XloadSchematicXML (from));
        EXPECT_TRUE (schematic.XreConnectChildComponentLinks());
        EXPECT_TRUE (schematic.XsaveSchematicXML (to, true));
        return to.loadFileAsString();
    }

    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        // `getNumBytesAsUTF8` excludes the terminator, so the block holds exactly the text's
        // bytes; "<<<<<" gives a size of 5, which appears in the parse-error log line checked
        // later.
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // Feeds text through the in-memory buffer path instead of a file.
    bool loadText (XSchematicContainer& schematic, const juce::String& text)
    {
        const auto bytes = bytesOf (text);
        return schematic.XloadContainerXMLFromDataBuffer ((const juce::uint8*) bytes.getData(), (juce::uint32) bytes.getSize());
    }
}

class XSchematicFileTest : public CompilerTest {};

TEST_F (XSchematicFileTest, WriteLintReadAndWriteTheSameBytes)
{
    // The same checks run for both families; SCOPED_TRACE tags any failure with the family number.
    for (auto family : { K, O })
    {
        SCOPED_TRACE ((int) family);
        XSchematicFixture fixture (family, family == O ? 2 : 1, 20000);
        buildRich (fixture);
        const auto first = file ("first.xml");
        // On failure the captured log is printed to show why the save refused.
        ASSERT_TRUE (fixture.schematic->XsaveSchematicXML (first, true)) << logLines().joinIntoString ("\n");
        ASSERT_TRUE (xmllintAccepts (first));
        const auto text = first.loadFileAsString();
        EXPECT_TRUE (text.contains ("<VELMAR_HEADER XML_TYPE=\"1\""));
        // The header names the generic model, and the hash attribute is written as 32 spaces.
        EXPECT_TRUE (text.contains (" MODEL=\"Generic\" FILE_HASH=\"" + juce::String::repeatedString (" ", 32) + "\">"));
        EXPECT_TRUE (text.contains ("NAME=\"Hall &quot;A&quot; &amp; &lt;B&gt;\""));
        // One figure per core.
        const auto mips = text.fromFirstOccurrenceOf (" MIPS=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        // Example: an O design with two cores must write two space-separated MIPS figures, a K
        // design one.
        EXPECT_EQ (juce::StringArray::fromTokens (mips, " ", {}).size(), family == O ? 2 : 1) << mips;
        // A successful save clears the modified flag.
        EXPECT_FALSE (fixture.schematic->modified);

        auto loaded = freshSchematic();
        const auto second = loadAndSave (first, file ("second.xml"), *loaded);
        // The second save must equal the first byte for byte, so nothing is lost or reordered
        // through load and save.
        EXPECT_EQ (second, text);
        EXPECT_EQ (loaded->XgetDSPType(), family);
        EXPECT_EQ (loaded->XgetNumDSPCores(), family == O ? 2u : 1u);
        // Core index 1 is compared, which for K means the second slot that a single-core design
        // still keeps.
        EXPECT_EQ (loaded->XgetResources().XgetMIPSUse (1), fixture.schematic->XgetResources().XgetMIPSUse (1));
        EXPECT_EQ (loaded->XgetCompiler().XgetAudioIOBuffers(), fixture.schematic->XgetCompiler().XgetAudioIOBuffers());
        ASSERT_NE (loaded->XgetCPUModule(), nullptr);
        EXPECT_NE (loaded->XgetHardwareModule()->XgetBankPreset (0), nullptr);
        // Only the O family has the core-2 system module.
        EXPECT_EQ (loaded->XgetSystemCore2Module() != nullptr, family == O);
        auto* process = dynamic_cast<XDSPCompilableComponent*> (loaded->XgetChildComponent (12));
        ASSERT_NE (process, nullptr);
        EXPECT_EQ (process->XgetDSPType(), family);
        EXPECT_NE (process->inputPoints[1]->inputLink, nullptr);
        EXPECT_EQ (countLog ("Error"), 0) << logLines().joinIntoString ("\n");
    }
}

TEST_F (XSchematicFileTest, AttributesAsTheReaderTakesThem)
{
    // One row per header variant: its attributes and the values the reader should leave behind.
    struct Row
    {
        const char* attributes;
        int dspType;
        juce::uint32 cores;
        int rate, audio, logic;
        // `mips1` and `mips2` are the MIPS use of cores 0 and 1; `memory3` is the use of memory
        // kind index 2 on core 0, which the XML calls Memory3.
        double mips1, mips2, memory3;
    };
    // Before each load the figures are 5 (MIPS) and 6 (memory kind 3).
    const Row rows[] = {
        { "", 0, 1, 0, 0, 0, 5, 5, 6 },
        { " DSP_TYPE=\"1x\" NUM_DSP_CORE=\"2\" SAMPLING_RATE=\"2\" AUDIO_IO_BUFFER=\"12\" LOGIC_IO_BUFFER=\"-3\"", 1, 2, 2, 12, -3, 5, 5, 6 },
        { " NUM_DSP_CORE=\"abc\" MIPS=\"1.5 2.5 9\" Memory3=\"7\"", 0, 0, 0, 0, 0, 1.5, 2.5, 7 },
        // Two separators in a row make an empty token, read as 0.
        { " MIPS=\"1.5  2.5\"", 0, 1, 0, 0, 0, 1.5, 0, 6 },
        { " MIPS=\"3\t4\n5\"", 0, 1, 0, 0, 0, 3, 4, 6 },
        { " MIPS=\"\"", 0, 1, 0, 0, 0, 0, 5, 6 },
        // An older writer's attributes are ignored.
        { " IO_BUFFER=\"7\" READ_ONLY=\"TRUE\" IS_LIBRARY=\"1\" SAVED_TIME=\"1999\" MODEL=\"X\" FILE_HASH=\"y\"", 0, 1, 0, 0, 0, 5, 5, 6 },
    };
    // Example from the rows: "1x" reads as 1 and "abc" as 0. A MIPS list with three tokens fills
    // only the two slots checked, and an empty MIPS list sets core 0 to 0 but leaves core 1 at 5.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.attributes);
        auto design = freshSchematic();
        // Both cores are seeded with 5 and 6 so a row that omits a figure shows it untouched
        // rather than zero.
        design->XgetResources().XsetMIPSUse (0, 5);
        design->XgetResources().XsetMIPSUse (1, 5);
        design->XgetResources().XsetMemoryUse (0, 2, 6);
        design->XgetResources().XsetMemoryUse (1, 2, 6);
        // The row's attributes go inside a minimal document whose only node is SCHEMATIC.
        ASSERT_TRUE (loadText (*design, "<VELMAR><SCHEMATIC DEF_ID=\"130005\"" + juce::String (row.attributes) + "/></VELMAR>"));
        EXPECT_EQ ((int) design->XgetDSPType(), row.dspType);
        EXPECT_EQ (design->XgetNumDSPCores(), row.cores);
        EXPECT_EQ (design->XgetSamplingRate(), row.rate);
        EXPECT_EQ (design->XgetCompiler().XgetAudioIOBuffers(), row.audio);
        EXPECT_EQ (design->XgetCompiler().XgetLogicIOBuffers(), row.logic);
        EXPECT_EQ (design->XgetResources().XgetMIPSUse (0), row.mips1);
        EXPECT_EQ (design->XgetResources().XgetMIPSUse (1), row.mips2);
        EXPECT_EQ (design->XgetResources().XgetMemoryUse (0, 2), row.memory3);
    }

    // The next save drops the older attributes; no core writes empty figures.
    auto design = freshSchematic();
    // Zero cores and only older attributes: the next save must show what the writer does with
    // neither.
    ASSERT_TRUE (loadText (*design, "<VELMAR><SCHEMATIC IO_BUFFER=\"7\" READ_ONLY=\"TRUE\" NUM_DSP_CORE=\"0\"/></VELMAR>"));
    const auto saved = file ("older.xml");
    ASSERT_TRUE (design->XsaveSchematicXML (saved, false));
    const auto text = saved.loadFileAsString();
    EXPECT_FALSE (text.contains ("IO_BUFFER=\"7\""));
    EXPECT_FALSE (text.contains ("READ_ONLY"));
    // With zero cores the figure lists are written empty rather than left out.
    EXPECT_TRUE (text.contains (" MIPS=\"\" Memory1=\"\""));
    // The older IO_BUFFER is not carried into the audio or logic buffer, so both are written as 0.
    EXPECT_TRUE (text.contains (" AUDIO_IO_BUFFER=\"0\" LOGIC_IO_BUFFER=\"0\" MODEL=\"Generic\""));
}

// Fixed-module element names are matched in any letter case; a component that lacks or has a bad
// DEF_ID makes the whole load fail with a line naming the module.
TEST_F (XSchematicFileTest, FixedModuleElementsInAnyCaseAndTheirFailures)
{
    struct Row
    {
        const char* element;
        const char* component;
        bool loads;
        const char* logLine;
    };
    const Row rows[] = {
        { "cpu_comp", "<component DEF_ID=\"65517\" COMP_ID=\"1\"/>", true, "" },
        { "Hw_Comp", "<COMPONENT DEF_ID=\"65519\" COMP_ID=\"2\"/>", true, "" },
        { "CPU_COMP", "<COMPONENT COMP_ID=\"1\"/>", false, "XSchematicContainer::XloadXML: Error loading in cpu module." },
        { "HW_COMP", "<COMPONENT DEF_ID=\"1234567\"/>", false, "XSchematicContainer::XloadXML: Error loading in hardward module." },
        { "SYS_COMP", "<COMPONENT DEF_ID=\"130005\"/>", false, "XSchematicContainer::XloadXML: Error loading in system module." },
        { "SYS_COMP_CORE2", "<COMPONENT DEF_ID=\"x\"/>", false, "XSchematicContainer::XloadXML: Error loading in system module core2." },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.element);
        LogCapture rowLog;
        auto design = freshSchematic();
        // The component sits inside its named element, which sits directly inside SCHEMATIC.
        const juce::String text ("<VELMAR><SCHEMATIC DSP_TYPE=\"1\"><" + juce::String (row.element) + ">" + row.component + "</"
                                 + row.element + "></SCHEMATIC></VELMAR>");
        EXPECT_EQ (loadText (*design, text), row.loads);
        // A loaded CPU module answers to child ID 1 and a hardware module to ID 2.
        if (row.loads)
            EXPECT_NE (design->XgetChildComponent ((juce::uint16) (juce::String (row.element).startsWithIgnoreCase ("cpu") ? 1 : 2)),
                       nullptr);
        else
            EXPECT_TRUE (rowLog.lines().contains (row.logLine)) << rowLog.lines().joinIntoString ("\n");
    }
}

TEST_F (XSchematicFileTest, LoadRefusalsAndWhereTheElementMayStand)
{
    const auto folder = XTestEnvironment::home();
    struct Row
    {
        const char* name;
        juce::String content;   // written to the file; "-" for no file
        bool loads;
        const char* logLine;
    };
    // A SCHEMATIC node is found only as a direct child of the root. The root's own name is not
    // checked, and a lower-case "schematic" is accepted; a SCHEMATIC nested one level deeper is
    // refused like a missing node.
    const Row rows[] = {
        { "missing.xml", "-", false, "XSchematicContainer::XloadSchematicXML: Schematic file does not exists!" },
        { "not-xml.xml", "just text", false, "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!" },
        { "no-node.xml", "<VELMAR><PANEL/></VELMAR>", false,
          "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!" },
        { "deeper.xml", "<VELMAR><X><SCHEMATIC/></X></VELMAR>", false,
          "XSchematicContainer::XloadSchematicXML: Schematic Node not found, Invalid XML file!" },
        { "other-root.xml", "<ROOT><VELMAR_HEADER XML_TYPE=\"4\"/><schematic DSP_TYPE=\"1\"/></ROOT>", true, "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        LogCapture rowLog;
        const auto target = folder.getChildFile (row.name);
        // The "-" row skips writing, so that file does not exist.
        if (row.content != "-")
            target.replaceWithText (row.content);
        auto design = freshSchematic();
        EXPECT_EQ (design->XloadSchematicXML (target), row.loads);
        if (! row.loads)
        {
            // Each refusal must log exactly its one line.
            EXPECT_EQ (toLines (rowLog.lines()), Lines { row.logLine });
        }
    }
    // A directory and a default-constructed File are both refused, with one log line each.
    LogCapture directoryLog;
    EXPECT_FALSE (freshSchematic()->XloadSchematicXML (folder));
    EXPECT_FALSE (freshSchematic()->XloadSchematicXML (juce::File()));
    EXPECT_EQ (directoryLog.lines().size(), 2);

    // Buffers and embedded files.
    LogCapture bufferLog;
    auto design = freshSchematic();
    // A null pointer with a non-zero size and a valid pointer with size 0 both count as "No data".
    EXPECT_FALSE (design->XloadContainerXMLFromDataBuffer (nullptr, 10));
    const juce::uint8 byte = '<';
    EXPECT_FALSE (design->XloadContainerXMLFromDataBuffer (&byte, 0));
    EXPECT_FALSE (loadText (*design, "<<<<<"));
    // Well-formed XML without a SCHEMATIC node fails after parsing, with a different line than a
    // parse error.
    EXPECT_FALSE (loadText (*design, "<VELMAR><PANEL/></VELMAR>"));
    EXPECT_FALSE (design->XloadContainerXMLFromResource ("NoSuchSchematic_xml"));
    const auto lines = bufferLog.lines();
    ASSERT_EQ (lines.size(), 5);
    EXPECT_TEXT (lines[0], "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data.");
    EXPECT_TEXT (lines[1], "XSchematicContainer->XloadContainerXMLFromDataBuffer: No data.");
    EXPECT_TRUE (lines[2].startsWith ("XSchematicContainer->XloadContainerXMLFromDataBuffer: Cannot Parse XML from buffer. Buffer size:5 *** Error : "))
        << lines[2];
    EXPECT_TEXT (lines[3], "XSchematicContainer->XloadContainerXMLFromDataBuffer: Node NOT found:");
    EXPECT_TRUE (lines[4].startsWith ("XSchematicContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:NoSuchSchematic_xml *** Error : "))
        << lines[4];
    // None of these failed loads leaves children behind.
    EXPECT_EQ (design->children.size(), 0);
}

TEST_F (XSchematicFileTest, AFailedSaveKeepsTheTargetAndLeavesNoTemporary)
{
    XSchematicFixture fixture (O);
    // Long chains make the design big enough to exceed the size limit set below.
    fixture.XbuildChains (500, 500);
    const auto folder = XTestEnvironment::home().getChildFile ("saves");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto target = folder.getChildFile ("design.xml");
    target.replaceWithText ("old design");

    // Files may not grow past 16 KiB more than the log holds while it runs; the design is
    // larger.
    ASSERT_TRUE (fixture.schematic->XsaveSchematicXML (folder.getChildFile ("size.xml"), true));
    const auto limit = XLogger::C_logFilePtr->getSize() + 16384;
    ASSERT_GT (folder.getChildFile ("size.xml").getSize(), limit);
    ASSERT_TRUE (folder.getChildFile ("size.xml").deleteFile());
    ::signal (SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit (RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, which lets the process restore the old limit afterwards.
    small.rlim_cur = (rlim_t) limit;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);
    LogCapture saveLog;
    const bool saved = fixture.schematic->XsaveSchematicXML (target, true);
    ::setrlimit (RLIMIT_FSIZE, &old);
    EXPECT_FALSE (saved);
    // The failed save must leave the existing target untouched.
    EXPECT_TEXT (target.loadFileAsString(), "old design");
    // Counting with and without hidden files and finding one entry both times shows the temporary
    // file was removed.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (saveLog.lines().size(), 1) << saveLog.lines().joinIntoString ("\n");
    EXPECT_TRUE (saveLog.lines()[0].startsWith ("XSchematicContainer::XsaveSchematicXML: Error writing")) << saveLog.lines()[0];

    // A folder that is not there: no temporary file can be made.
    LogCapture missingLog;
    // A missing folder fails earlier, when the temporary file is created, with its own log line.
    EXPECT_FALSE (fixture.schematic->XsaveSchematicXML (folder.getChildFile ("none/design.xml"), true));
    EXPECT_EQ (toLines (missingLog.lines()), Lines { "XSchematicContainer::XsaveSchematicXML: Error creating temp file" });

    // A good save replaces the target and clears the modified state.
    fixture.schematic->XpropagateChildModifiedState (true);
    ASSERT_TRUE (fixture.schematic->XsaveSchematicXML (target, true));
    EXPECT_TRUE (target.loadFileAsString().contains ("<SCHEMATIC"));
    EXPECT_FALSE (fixture.schematic->modified);
    EXPECT_FALSE (dynamic_cast<XComponent*> (fixture.schematic->children[0])->modified);
}

TEST_F (XSchematicFileTest, DeviceFactsRatesAndPhysicalIO)
{
    XSchematicFixture fixture (K);
    auto& design = *fixture.schematic;
    // Rate 2 is set, but it reads 0 once the device offers only rates {0, 1}.
    design.XsetSamplingRate (2);
    const juce::uint32 memory[7] = { 1, 2, 3, 4, 5, 6, 7 };
    design.XsetDeviceResource (5000, memory, 16, 32, { 0, 1 });
    EXPECT_EQ (design.XgetSamplingRate(), 0);
    EXPECT_EQ (design.XgetResources().XgetMIPSCapacity(), 5000u);
    EXPECT_EQ (design.XgetResources().XgetMemoryCapacities()[6], 7u);
    EXPECT_EQ (design.XgetResources().XgetDeviceIOBuffers(), 16u);
    EXPECT_EQ (design.XgetResources().XgetDeviceNetworkIOBuffers(), 32u);
    EXPECT_FALSE (design.XgetResources().XisStale());
    // 5000 x 0.13: the reserve alone.
    EXPECT_DOUBLE_EQ (design.XgetResources().XgetMIPSUse (0), 649.0 * 100.0 / 5000.0);
    // Without a processor every capacity is 0 and the rates are empty.
    design.XsetDeviceResource (0, nullptr, 0, 0, {});
    EXPECT_TRUE (design.XgetSupportedSamplingRates().isEmpty());

    auto* input = dynamic_cast<XDSPIOModuleComponent*> (fixture.Xadd (3, 11, 2));
    auto* output = dynamic_cast<XDSPIOModuleComponent*> (fixture.Xadd (4, 12, 2));
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);
    // The same first argument 4 is passed to the queries and label calls below.
    design.XsetAvailablePhysicalIO (4, 6, 7);
    // The device's inputs feed the input module's output points; its outputs are fed by the
    // output module's input points.
    EXPECT_EQ (input->XgetPhysicalOutputConnection(), 6);
    EXPECT_EQ (input->XgetPhysicalInputConnection(), 0);
    EXPECT_EQ (output->XgetPhysicalInputConnection(), 7);
    EXPECT_EQ (output->XgetPhysicalOutputConnection(), 0);
    EXPECT_EQ (design.XgetAvailablePhysicalInputs (4), 6);
    EXPECT_EQ (design.XgetAvailablePhysicalOutputs (4), 7);

    // Channel names on the points.
    struct Row
    {
        VelmarIOBehavior behaviour;
        int index;
        juce::String label;
        XIO* point;
        juce::String expected;
    };
    // Labels are set by channel index on the point the row names. A label that is only spaces
    // becomes empty, other spaces are kept, and an index of 2 on two points or a behaviour value
    // of 2 changes nothing.
    const Row rows[] = {
        { VELMAR_IO_INPUT, 1, "Mic 2", input->outputPoints[1], "Mic 2" },
        { VELMAR_IO_OUTPUT, 0, " Zone A ", output->inputPoints[0], " Zone A " },
        { VELMAR_IO_OUTPUT, 0, "   ", output->inputPoints[0], "" },
        // An index equal to the count changes nothing.
        { VELMAR_IO_OUTPUT, 2, "Never", output->inputPoints[1], "" },
        { (VelmarIOBehavior) 2, 0, "Never", input->outputPoints[0], "" },
    };
    for (const auto& row : rows)
    {
        // The setter takes the label by non-const reference, so each row passes a copy.
        auto label = row.label;
        design.XsetIOModulePointLabel (4, row.behaviour, row.index, label);
        EXPECT_TEXT (row.point->label, row.expected) << row.label;
    }
    // After switching to the O family, label calls are refused and logged.
    design.XsetDSPType (O);
    juce::String label ("x");
    design.XsetIOModulePointLabel (4, VELMAR_IO_INPUT, 0, label);
    EXPECT_TEXT (input->outputPoints[0]->label, "");
    EXPECT_TRUE (logLines().contains ("XSchematicContainer::XsetIOModulePointLabel: Invalid Schematic type"));
}

TEST_F (XSchematicFileTest, ChildrenFixedModulesClonePasteAndProperties)
{
    XSchematicFixture fixture (O, 2);
    fixture.XaddFixedModules();
    auto& design = *fixture.schematic;
    // Replacing the card module adds exactly one child, whose ID is kept to find its copy in the
    // clone.
    design.XreplaceCardModuleToSchematic (65527, 1, 4);
    ASSERT_EQ (design.children.size(), 1);
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (design.children[0]);
    ASSERT_NE (card, nullptr);
    const auto cardID = card->componentID;

    // IDs 1 to 4 reach the fixed modules unless a child carries the ID.
    EXPECT_EQ (design.XgetChildComponent (2), design.XgetHardwareModule());
    EXPECT_EQ (design.XgetChildComponent (4), design.XgetSystemCore2Module());
    EXPECT_EQ (design.XgetChildComponent (5), nullptr);
    // A child with ID 3 takes precedence over the fixed module with that ID, and its name is the
    // one reported.
    auto* child = fixture.Xadd (C_source, 3);
    EXPECT_EQ (design.XgetChildComponent (3), child);
    EXPECT_TEXT (design.XgetChildComponentName (3), "M3");
    EXPECT_EQ (design.children.size(), 2);

    EXPECT_TRUE (design.XallowComponentPaste (2));
    EXPECT_FALSE (design.XallowComponentPaste (256));
    // The CPU module is not among the children, so no editor is made for it and the miss is
    // logged.
    EXPECT_EQ (design.XcreateObjectEditorForChild (nullptr, design.XgetCPUModule()), nullptr);
    EXPECT_TRUE (logLines().contains ("XSchematicContainer->XcreateObjectEditorForChild: Child not found!"));

    // A clone has its own fixed modules, and its cards refer to them.
    auto copy = freshSchematic();
    // Cloning must give the copy its own fixed modules and point the copied card's hardware link
    // at the copy's module, while the original card keeps the original's.
    design.XcontainerClone (copy.get());
    EXPECT_EQ (copy->XgetDSPType(), O);
    ASSERT_NE (copy->XgetHardwareModule(), nullptr);
    EXPECT_NE (copy->XgetHardwareModule(), design.XgetHardwareModule());
    EXPECT_EQ (copy->XgetSystemCore2Module()->objectID, 65516);
    auto* copiedCard = dynamic_cast<XDSPPhysicalIOCardComponent*> (copy->XgetChildComponent (cardID));
    ASSERT_NE (copiedCard, nullptr);
    EXPECT_EQ (copiedCard->hardwareComponent, copy->XgetHardwareModule());
    EXPECT_EQ (card->hardwareComponent, design.XgetHardwareModule());
    EXPECT_EQ (copy->XgetNumDSPCores(), 1u);

    // The modified state reaches the fixed modules.
    design.XpropagateChildModifiedState (true);
    EXPECT_TRUE (design.XgetCPUModule()->modified);

    // Properties: figures of two cores and the sampling rates offered.
    design.XsetDeviceResource (100000, design.XgetResources().XgetMemoryCapacities(), 0, 0, { 0, 2 });
    XPropertyDataList list;
    ASSERT_TRUE (design.XloadPropertyAttributes (list, true, true));
    for (int id = 44; id <= 59; ++id)
        EXPECT_TRUE (list.slots[id].present) << id;
    EXPECT_TRUE (list.slots[43].present);
    EXPECT_EQ ((int) list.slots[43].value, 1);
    EXPECT_EQ (list.slots[43].optionIDs, juce::Array<int> ({ 1, 3 }));
    EXPECT_EQ (list.slots[43].optionNames, juce::StringArray ({ "48KHz", "192KHz" }));
    // Editable only with both flags (the rule of every component).
    EXPECT_FALSE (list.slots[44].readOnly);
    XPropertyDataList shown;
    ASSERT_TRUE (design.XloadPropertyAttributes (shown, true, false));
    EXPECT_TRUE (shown.slots[44].readOnly);
    EXPECT_TRUE (shown.slots[43].readOnly);

    // Clearing the modified state first lets the checks show that only a changed value sets it and
    // returns true, and that the change leaves the resources not stale.
    design.XpropagateChildModifiedState (false);
    juce::var same (1), other (3);
    EXPECT_FALSE (design.XupdatePropertyAttributes (VELMAR_PROP_SAMPLING_RATE, same));
    EXPECT_FALSE (design.modified);
    EXPECT_TRUE (design.XupdatePropertyAttributes (VELMAR_PROP_SAMPLING_RATE, other));
    EXPECT_EQ (design.XgetSamplingRate(), 2);
    EXPECT_TRUE (design.modified);
    EXPECT_FALSE (design.XgetResources().XisStale());
}

} // namespace xschematicfiletest
