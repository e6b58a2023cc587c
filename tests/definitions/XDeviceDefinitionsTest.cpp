/*
 * Checks how device definitions read their XML attributes, and how the shared
 * XDefinitionLibraryManager singleton indexes and links them. Each test builds one DEFINITION
 * element through the load helper, which also checks the returned ID, and then compares the parsed
 * fields. Library text loaded into the singleton stays there, so the Orvane test first loads the
 * model and processors that its device names. The cases pin defaults, case-sensitive keywords,
 * 16-bit truncation, and how bad or absent values fall back.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDeviceProcessorDefinition.h"
#include "definitions/XIOBoardDefinition.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"

namespace xdevicedefinitionstest
{

using D = XDefinitionTestData;

namespace
{
    // Every library load and lookup in this file goes through this one shared instance, so state
    // left by one test is visible to the next.
    XDefinitionLibraryManager& manager() { return XDefinitionLibraryManager::C_Singleton; }

    // Parses a lone DEFINITION element built from the given attribute text into a fresh object.
    // XloadXML must return expectedID, and the attribute text is printed when it does not. The
    // object is returned even on a mismatch, so the caller's checks still run.
    template <class Definition>
    std::unique_ptr<Definition> load (const juce::String& attributes, juce::uint32 expectedID = 77)
    {
        auto definition = std::make_unique<Definition>();
        auto element = D::xml ("<DEFINITION " + attributes + "/>");
        EXPECT_EQ (definition->XloadXML (element.get()), expectedID) << attributes;
        return definition;
    }
}

TEST (XDeviceModelDefinition, FieldsAndBootIDIndex)
{
    D::useDataFolder();
    // T_n and IO_BOARD_T_n are indexed keys. The T_ values present become modelNames in order, and
    // T_17 is not taken in. ioBoardTypes keeps its slots, with 0 wherever no key is given.
    auto model = load<XDeviceModelDefinition> ("ID=\"77\" NAME=\"M\" CPU_FW=\"5_4_1\" ANALOG_FW=\"6:7\" PANEL_FW=\"1\""
                                               " BOOT_ID=\"0x2020\" PROXY_ID=\"300009\" NV_GUI=\"410009\" T_1=\"Alpha\""
                                               " T_3=\"Gamma\" T_17=\"never\" IO_BOARD_T_0=\"600000\" IO_BOARD_T_22=\"601095\"");
    EXPECT_EQ (model->bootID, 0x2020);
    EXPECT_EQ (model->cpuFirmware, "5_4_1");
    EXPECT_EQ (model->analogFirmware, "6:7");
    EXPECT_EQ (model->proxyID, 300009);
    EXPECT_EQ (model->nvGUI, 410009);
    EXPECT_EQ (model->modelNames, juce::StringArray ({ "Alpha", "Gamma" }));
    EXPECT_EQ (model->ioBoardTypes[0], 600000);
    EXPECT_EQ (model->ioBoardTypes[5], 0);
    EXPECT_EQ (model->ioBoardTypes[22], 601095);
    // BOOT_ID is read as hex: "2020" without a prefix gives 0x2020, and non-hex characters are
    // dropped, so "x2g0z2q1" reads as 2021. A missing BOOT_ID gives 0, and only the low 16 bits
    // are kept, so 0x12345 becomes 0x2345.
    EXPECT_EQ (load<XDeviceModelDefinition> ("ID=\"77\" BOOT_ID=\"2020\"")->bootID, 0x2020);
    EXPECT_EQ (load<XDeviceModelDefinition> ("ID=\"77\" BOOT_ID=\"x2g0z2q1\"")->bootID, 0x2021);
    EXPECT_EQ (load<XDeviceModelDefinition> ("ID=\"77\"")->bootID, 0);
    EXPECT_EQ (load<XDeviceModelDefinition> ("ID=\"77\" BOOT_ID=\"0x12345\"")->bootID, 0x2345);

    auto& library = manager().XgetDeviceModelLibrary();
    // The second definition reuses the first's boot ID, and the third reuses the first's
    // definition ID; the load as a whole still reports success.
    EXPECT_TRUE (library.XloadLibraryText (D::libraryText (
        "<DEFINITION ID=\"240001\" NAME=\"First\" BOOT_ID=\"0x3010\"/>"
        "<DEFINITION ID=\"240002\" NAME=\"Second\" BOOT_ID=\"0x3010\"/>"
        "<DEFINITION ID=\"240001\" NAME=\"SameID\" BOOT_ID=\"0x3011\"/>"), "test"));
    // 12304 is 0x3010 written in decimal; exactly one complaint is logged, for the second model.
    EXPECT_EQ (D::countLogLines ("XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID=12304"), 1);
    // On a duplicate boot ID the first model keeps the index entry, while the second model still
    // loads and is found by name and by ID.
    EXPECT_EQ (manager().XgetDeviceModelByBootID (0x3010)->name, "First");
    EXPECT_EQ (manager().XgetDefinition ("Second")->definitionID, 240002u);
    EXPECT_EQ (manager().XgetDefinition (240002u)->name, "Second");
    // A model refused for its ID does not enter the boot-ID index.
    EXPECT_EQ (manager().XgetDeviceModelByBootID (0x3011), nullptr);

    // Removing a model also drops its boot-ID entry, and cleaning up the libraries does not bring
    // it back.
    library.xremoveDefinition (manager().XgetDefinition ("First"));
    EXPECT_EQ (manager().XgetDeviceModelByBootID (0x3010), nullptr);
    library.XcleanupLibraries();
    EXPECT_EQ (manager().XgetDeviceModelByBootID (0x3010), nullptr);
}

TEST (XDeviceProcessorDefinition, Fields)
{
    // MAX_MEM fills maxMemory from the space-separated list and leaves later slots at 0.
    // MAX_AUDIO_IO keeps only its low 16 bits, so 65537 gives 1, while 65517 fits and is kept. The
    // double space in SAMPLE_RATES makes an empty token that reads as 0.
    auto p = load<XDeviceProcessorDefinition> ("ID=\"77\" NAME=\"ORVANE_SHARC_1\" MAX_MIPS=\"400\" MAX_MEM=\"10 20 30\""
                                               " MAX_AUDIO_IO=\"65537\" CPU_MOD_DEF=\"65517\" SAMPLE_RATES=\"0 1  2\"");
    // Without NUM_OF_DSP_CORE the processor counts one core.
    EXPECT_EQ (p->numCores, 1);
    EXPECT_EQ (p->maxMIPS, 400);
    EXPECT_EQ (p->maxMemory[2], 30);
    EXPECT_EQ (p->maxMemory[3], 0);
    EXPECT_EQ (p->maxAudioIO, 1);
    EXPECT_EQ (p->cpuModuleDefinition, 65517);
    EXPECT_EQ (p->sampleRates, juce::Array<int> ({ 0, 1, 0, 2 }));
    EXPECT_EQ (load<XDeviceProcessorDefinition> ("ID=\"77\" NUM_OF_DSP_CORE=\"4\"")->numCores, 4);
}

TEST (XIOBoardDefinition, PointCountChoicesAndDefaults)
{
    // IOFIX accepts only upper-case TRUE, so "true" leaves ioFix false. Without MIN_NUM_OF_POINTS
    // no choice list is built and minNumPoints equals NUM_OF_POINTS. supportRate defaults to 4 and
    // cardModuleID to 9999999.
    auto plain = load<XIOBoardDefinition> ("ID=\"77\" NUM_OF_POINTS=\"8\" IOFIX=\"true\"");
    EXPECT_TRUE (plain->pointCountChoices.isEmpty());
    EXPECT_EQ (plain->minNumPoints, 8);
    EXPECT_EQ (plain->supportRate, 4);
    EXPECT_EQ (plain->cardModuleID, 9999999);
    EXPECT_FALSE (plain->ioFix);

    // With a minimum of 2 and 8 points, the choices run from 2 to 8 inclusive, seven entries, each
    // with its number as text. AFFELIATES is read under that spelling.
    auto ranged = load<XIOBoardDefinition> ("ID=\"77\" NUM_OF_POINTS=\"8\" MIN_NUM_OF_POINTS=\"2\" IOFIX=\"TRUE\" MASTER=\"TRUE\""
                                            " CARD_MODULE_ID=\"65505\" SUPPORT_RATE=\"1\" AFFELIATES=\"600001 600002\" SKU=\"X-1\"");
    EXPECT_EQ (ranged->pointCountChoices, juce::Array<int> ({ 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ (ranged->pointCountTexts[0], "2");
    EXPECT_TRUE (ranged->ioFix && ranged->master);
    EXPECT_EQ (ranged->cardModuleID, 65505);
    EXPECT_EQ (ranged->supportRate, 1);
    EXPECT_EQ (ranged->affiliates, juce::Array<int> ({ 600001, 600002 }));
    EXPECT_EQ (ranged->sku, "X-1");

    // A minimum of 0 counts as no minimum and builds no choices.
    EXPECT_TRUE (load<XIOBoardDefinition> ("ID=\"77\" NUM_OF_POINTS=\"8\" MIN_NUM_OF_POINTS=\"0\"")->pointCountChoices.isEmpty());
    // A negative count reads as a huge unsigned one; the choice list stays bounded.
    EXPECT_EQ (load<XIOBoardDefinition> ("ID=\"77\" NUM_OF_POINTS=\"-1\" MIN_NUM_OF_POINTS=\"1\"")->pointCountChoices.size(),
               XIOBoardDefinition::C_maxPointCountChoices);
}

TEST (XKalimbreDeviceDefinition, Fields)
{
    // MAX_DM, MAX_PM and MAX_EM land in deviceMemory slots 0, 2 and 6, and the other slots stay 0.
    // NUM_IN keeps its low 16 bits: 70000 - 65536 = 4464. CHILD goes to childResource.
    auto k = load<XKalimbreDeviceDefinition> ("ID=\"77\" NAME=\"K\" MAX_DM=\"1024\" MAX_PM=\"2048\" MAX_EM=\"4096\""
                                              " COMPILE_TYPE=\"KALIMBRE_SITE_MANAGER\" NUM_IN=\"70000\" EXPORT_DSG=\"TRUE\""
                                              " MAX_IO=\"32\" ORVANE_CTL=\"TRUE\" CHILD=\"child_xml\"");
    const juce::uint32 memory[7] = { 1024, 0, 2048, 0, 0, 0, 4096 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (k->deviceMemory[i], memory[i]);
    EXPECT_EQ (k->compileType, 5);
    EXPECT_EQ (k->numIn, 4464);
    // Defaults when absent: processor name NO_PROCESSOR, a single sampling rate of 0, and
    // importDesign false.
    EXPECT_EQ (k->processorName, "NO_PROCESSOR");
    EXPECT_EQ (k->samplingRates, juce::Array<int> ({ 0 }));
    EXPECT_TRUE (k->exportDesign && k->orvaneControl);
    EXPECT_FALSE (k->importDesign);
    EXPECT_EQ (k->maxAudioIO, 32);
    EXPECT_EQ (k->childResource, "child_xml");

    // COMPILE_TYPE names map to fixed numbers. The match is case-sensitive, so the lower-case site
    // manager name falls back to 0 instead of 5.
    struct Case { const char* text; int value; };
    for (const auto& c : { Case { "KALIMBRE_DSP", 1 }, Case { "KALIMBRE_TOUCH", 2 }, Case { "KALIMBRE_MINI", 3 },
                           Case { "KALIMBRE_PC", 4 }, Case { "ORVANE_CONTROL", 6 }, Case { "ORVANE_DSP", 7 },
                           Case { "kalimbre_site_manager", 0 } })
        EXPECT_EQ (load<XKalimbreDeviceDefinition> (juce::String ("ID=\"77\" COMPILE_TYPE=\"") + c.text + "\"")->compileType, c.value);
}

TEST (XOrvaneDeviceDefinition, FieldsAndReferences)
{
    // The model and processors are loaded first because the device resolves BOOT_ID and PROCESSOR
    // against these libraries while it loads; ASSERT stops the test if they cannot be loaded.
    ASSERT_TRUE (manager().XgetLibrary (VELMAR_DEF_LIB_DEVICE_MODEL)->XloadLibraryText (
        D::libraryText ("<DEFINITION ID=\"243001\" NAME=\"Model\" BOOT_ID=\"0x2021\"/>"), "test"));
    ASSERT_TRUE (manager().XgetLibrary (VELMAR_DEF_LIB_DEVICE_PROCESSOR)->XloadLibraryText (
        D::libraryText ("<DEFINITION ID=\"250001\" NAME=\"NO_PROCESSOR\"/><DEFINITION ID=\"250002\" NAME=\"SHARC\" NUM_OF_DSP_CORE=\"2\"/>"), "test"));

    // MUTE accepts only upper-case TRUE, so it stays false. FWTYPE is matched case-sensitively,
    // and Orvane_xfw gives 4.
    auto o = load<XOrvaneDeviceDefinition> ("ID=\"77\" NAME=\"O\" BOOT_ID=\"0x2021\" PROCESSOR=\"SHARC\" NUM_IN=\"70000\""
                                            " FWTYPE=\"Orvane_xfw\" MUTE=\"true\" EXPORT_DSG=\"TRUE\" DANTE=\"TRUE\""
                                            " MAX_ANALOG_IN=\"16\" BASE_NAME=\"base\" PHYSICAL_MODEL=\"PM\"");
    // The boot ID finds the model loaded above through the boot-ID index. The processor name finds
    // SHARC, whose two cores XgetNumberOfDSPCores reports.
    EXPECT_EQ (o->bootID, 0x2021);
    ASSERT_NE (o->deviceModel, nullptr);
    EXPECT_EQ (o->deviceModel->definitionID, 243001u);
    ASSERT_NE (o->processor, nullptr);
    EXPECT_EQ (o->processor->numCores, 2);
    EXPECT_EQ (o->XgetNumberOfDSPCores(), 2);
    EXPECT_EQ (o->numIn, 4464);
    EXPECT_EQ (o->firmwareType, 4);
    EXPECT_FALSE (o->mute);
    EXPECT_TRUE (o->exportDesign && o->dante);
    EXPECT_FALSE (o->importDesign);
    // Without CTL_PCOL the control protocol is 9999999.
    EXPECT_EQ (o->controlProtocol, 9999999);
    EXPECT_EQ (o->maxAnalogIn, 16);
    EXPECT_EQ (o->baseName, "base");
    EXPECT_EQ (o->physicalModel, "PM");

    // Without PROCESSOR the name "NO_PROCESSOR" is looked up; an empty one is not.
    auto bare = load<XOrvaneDeviceDefinition> ("ID=\"77\" FWTYPE=\"orvane_xfw\" CTL_PCOL=\"2000001\"");
    // Lower-case orvane_xfw matches no firmware name and gives 0; CTL_PCOL is kept as given.
    EXPECT_EQ (bare->processorName, "NO_PROCESSOR");
    ASSERT_NE (bare->processor, nullptr);
    EXPECT_EQ (bare->processor->definitionID, 250001u);
    EXPECT_EQ (bare->deviceModel, nullptr);
    EXPECT_EQ (bare->firmwareType, 0);
    EXPECT_EQ (bare->controlProtocol, 2000001);
    // An explicit empty PROCESSOR resolves to nothing, and a boot ID that has no model in the
    // index leaves deviceModel null.
    auto empty = load<XOrvaneDeviceDefinition> ("ID=\"77\" PROCESSOR=\"\" BOOT_ID=\"0x9999\"");
    EXPECT_EQ (empty->processorName, "");
    EXPECT_EQ (empty->processor, nullptr);
    // With no processor, the core count falls back to 1.
    EXPECT_EQ (empty->XgetNumberOfDSPCores(), 1);
    EXPECT_EQ (empty->deviceModel, nullptr);

    // The remaining firmware names and the numbers they map to.
    for (const auto& [text, value] : { std::pair<const char*, int> { "Kalimbre_img", 1 }, { "Kalimbre_zip", 2 }, { "Android_zip", 3 } })
        EXPECT_EQ (load<XOrvaneDeviceDefinition> (juce::String ("ID=\"77\" FWTYPE=\"") + text + "\"")->firmwareType, value);
}

} // namespace xdevicedefinitionstest
