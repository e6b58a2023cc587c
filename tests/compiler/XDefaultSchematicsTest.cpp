/*
 * Checks that each DSP device kind in the two device libraries names an embedded default schematic
 * that loads, has the expected fixed modules and compiles, and that the example design validates
 * with the expected hop levels. dspKinds collects the kinds from the definition libraries. The
 * first test then writes each kind's resource to disk for an XML check and a marker-text check. It
 * loads the resource into a fresh schematic container, inspects the fixed modules and children,
 * and compiles it against a test device with ample resources. Only one of the default schematics
 * may hold modules other than IO modules. The second test runs validation alone on the example
 * design and reads back the hop level of each module.
 */
#include "compiler/CompilerTestSupport.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "foundation/XResources.h"

namespace xdefaultschematicstest
{

using namespace compilertest;

namespace
{
    // The DSP device kinds of the device library: definitions that name a processor.
    struct DSPKind
    {
        // Definition ID within its library; it appears in the trace of every failure for this
        // kind.
        juce::uint32 id;
        // Name of the embedded resource holding the kind's default schematic; it is looked up in
        // BinaryData and also used as the file name of the disk copy.
        juce::String child;
        // DSP type the loaded schematic must report; a value of 1 also selects 65517 as the
        // expected CPU module object ID, and any other value selects 65529.
        int dspType;
    };

    // A definition counts only if its processor name is neither empty nor "NO_PROCESSOR".
    // Definitions of any other class fail both casts and are skipped, so the result can be empty.
    std::vector<DSPKind> dspKinds()
    {
        std::vector<DSPKind> kinds;
        auto& libraries = XDefinitionLibraryManager::C_Singleton;
        for (auto library : { VELMAR_DEF_LIB_ORVANE_DEVICE, VELMAR_DEF_LIB_KALIMBRE_DEVICE })
            for (auto id : libraries.XgetDefinitionIDList (library))
            {
                // Each listed ID is cast to the uint32 that the lookup takes and is stored in that
                // form in the result.
                auto* definition = libraries.XgetDefinition ((juce::uint32) id);
                if (auto* orvane = dynamic_cast<XOrvaneDeviceDefinition*> (definition))
                {
                    if (orvane->processorName.isNotEmpty() && orvane->processorName != "NO_PROCESSOR")
                        kinds.push_back ({ (juce::uint32) id, orvane->childResource, orvane->dspDeviceType });
                }
                else if (auto* kalimbre = dynamic_cast<XKalimbreDeviceDefinition*> (definition))
                {
                    if (kalimbre->processorName.isNotEmpty() && kalimbre->processorName != "NO_PROCESSOR")
                        kinds.push_back ({ (juce::uint32) id, kalimbre->childResource, kalimbre->dspDeviceType });
                }
            }
        return kinds;
    }
}

class XDefaultSchematicsTest : public CompilerTest {};

TEST_F (XDefaultSchematicsTest, EveryDSPDeviceKindNamesAnEmbeddedSchematicThatLoadsAndCompiles)
{
    const auto kinds = dspKinds();
    // At least four kinds must be found, so a library that loads nothing fails here instead of
    // passing with zero iterations.
    ASSERT_GE (kinds.size(), 4u);
    int examples = 0;
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (juce::String (kind.id) + " " + kind.child);
        ASSERT_TRUE (kind.child.isNotEmpty());
        int size = 0;
        // size receives the byte count; an unknown resource name gives null, which stops this kind
        // at the next assertion.
        const char* data = BinaryData::getNamedResource (kind.child.toRawUTF8(), size);
        ASSERT_NE (data, nullptr);
        // The copy on disk lets xmllint accept or reject the text and lets the marker comment
        // about the reserved first ten module IDs be searched for.
        const auto copy = file (kind.child + ".xml");
        copy.replaceWithData (data, (size_t) size);
        EXPECT_TRUE (xmllintAccepts (copy));
        EXPECT_TRUE (copy.loadFileAsString().contains ("First 10 module ID are allocated for special use"));

        // Creates object kind 130005 with no parent and casts it to a schematic container; the
        // unique_ptr owns it for this iteration only.
        std::unique_ptr<XSchematicContainer> design (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
        ASSERT_TRUE (design->XloadContainerXMLFromResource (kind.child.toRawUTF8()));
        ASSERT_TRUE (design->XreConnectChildComponentLinks());
        EXPECT_EQ ((int) design->XgetDSPType(), kind.dspType);
        ASSERT_NE (design->XgetCPUModule(), nullptr);
        ASSERT_NE (design->XgetHardwareModule(), nullptr);
        ASSERT_NE (design->XgetSystemModule(), nullptr);
        // The CPU, hardware and system modules must hold component IDs 1 to 3, which fall inside
        // the reserved range named by the marker text.
        EXPECT_EQ (design->XgetCPUModule()->componentID, 1);
        EXPECT_EQ (design->XgetHardwareModule()->componentID, 2);
        EXPECT_EQ (design->XgetSystemModule()->componentID, 3);
        EXPECT_EQ (design->XgetCPUModule()->objectID, kind.dspType == 1 ? 65517 : 65529);
        bool processing = false;
        // Every child must be compilable and must have a component ID above the reserved ten. Any
        // child that is not an IO module marks the schematic as holding processing.
        for (auto* child : design->children)
        {
            auto* module = dynamic_cast<XDSPCompilableComponent*> (child);
            ASSERT_NE (module, nullptr);
            EXPECT_GT (module->componentID, 10);
            processing = processing || dynamic_cast<XDSPIOModuleComponent*> (module) == nullptr;
        }
        if (processing)
            ++examples;

        // It compiles for a device with room for it.
        const juce::uint32 memory[7] = { 100000, 100000, 100000, 100000, 100000, 100000, 1000000 };
        // Gives the design enough MIPS and memory that no resource question should be shown; the
        // empty prompt list is checked after the compile.
        design->XsetDeviceResource (200000, memory, 0, 0, {});
        // The images are sized for this schematic's own DSP type and core count.
        XSchematicFixture images ((VelmarDSPType) kind.dspType, design->XgetNumDSPCores());
        auto compiled = images.XmakeImages();
        XSchematicTestDevice device;
        device.audio = 16;
        device.network = 32;
        // On failure the compile message and the whole log are printed.
        ASSERT_TRUE (design->XcompileSchematic (&device, compiled.netlist.get(), compiled.presets.get(),
                                                   compiled.configuration.get(), compiled.status, compiled.message))
            << compiled.message << logLines().joinIntoString ("\n");
        EXPECT_TRUE (prompt.shown.empty());
    }
    // Exactly one default schematic may hold processing modules; every other one holds only IO
    // modules.
    EXPECT_EQ (examples, 1);
    // No compile across all the kinds may have logged an error line.
    EXPECT_EQ (countLog ("Error"), 0) << logLines().joinIntoString ("\n");
}

TEST_F (XDefaultSchematicsTest, TheExampleDesignRunsFromInputToOutput)
{
    std::unique_ptr<XSchematicContainer> design (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
    // Validation alone, with no images, is enough to assign hop levels.
    ASSERT_TRUE (design->XloadContainerXMLFromResource ("OrvaneDSP16Schematic_xml"));
    ASSERT_TRUE (design->XreConnectChildComponentLinks());
    XSchematicTestDevice device;
    VelmarResultStatus status = VELMAR_RESULT_OK;
    juce::String message;
    ASSERT_TRUE (design->XvalidateSchematic (&device, status, message)) << message;
    // Input, gain, equaliser, matrix; the outputs last.
    const std::pair<int, int> levels[] = { { 11, 1 }, { 15, 2 }, { 16, 3 }, { 17, 4 } };
    // Modules 11, 15, 16 and 17 must be at levels 1 to 4 along the signal path.
    for (const auto& level : levels)
        EXPECT_EQ (dynamic_cast<XDSPCompilableComponent*> (design->XgetChildComponent ((juce::uint16) level.first))->hopLevel,
                   level.second) << level.first;
    // Output modules 12 and 18 take the child count as their level, so they sort after every
    // processing module whatever the design's length.
    const int count = design->children.size();
    EXPECT_EQ (dynamic_cast<XDSPCompilableComponent*> (design->XgetChildComponent (12))->hopLevel, count);
    EXPECT_EQ (dynamic_cast<XDSPCompilableComponent*> (design->XgetChildComponent (18))->hopLevel, count);
}

} // namespace xdefaultschematicstest
