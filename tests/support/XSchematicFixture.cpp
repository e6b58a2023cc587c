/*
 * Builds DSP schematics for tests. It registers a set of test module kinds, written as XML text
 * with exact costs, IO and parameters, in the DSP definition library. It then creates a schematic
 * container for one family with given cores and MIPS capacity and adds the family's fixed modules,
 * test modules and links. Finally it compiles the schematic into fresh netlist, preset and
 * control-configuration images, or only validates it.
 */
#include "support/XSchematicFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XDSPKalimbreNetlist.h"
#include "ids/XDSPKalimbrePreset.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "ids/XDSPOrvanePreset.h"
#include "model/XIO.h"

namespace
{
    // The cost rows of a kind, the same for both families.
    juce::String xcosts (const juce::String& attributes)
    {
        // Both families get the same attribute string, so a kind costs the same whichever family
        // the fixture compiles.
        return "<DSP_KALIMBRE_MIPS " + attributes + " /><DSP_ORVANE_MIPS " + attributes + " />";
    }

    juce::String xkind (int id, const juce::String& name, const juce::String& flags, const juce::String& io,
                        const juce::String& costs, const juce::String& parameters)
    {
        // NAME doubles as DESC, every kind is filed under the TEST category, and the flags go
        // straight into the DEFINITION tag.
        return "<DEFINITION ID=\"" + juce::String (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + "\" CAT1=\"TEST\" " + flags
             + "><IO " + io + " />" + xcosts (costs) + parameters + "</DEFINITION>";
    }

    juce::String xparameter (int id, const juce::String& policy, int modType = 0)
    {
        // Each parameter is named P plus its ID and ranges from -100 to 100 in steps of 1 with
        // default 0; modType is written as MODTYPE, and the meter kind passes 1.
        return "<DSP_PARAMETER ID=\"" + juce::String (id) + "\" NAME=\"P" + juce::String (id)
             + "\" VT=\"0\" DEFAULT=\"0\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"1\" MODTYPE=\"" + juce::String (modType)
             + "\" DUPLICATE_POLICY=\"" + policy + "\" />";
    }

    const char* const C_oneInOneOut = "G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1=\"TRUE\" OUT_1=\"TRUE\"";
    // Channel groups span inputs and outputs 1 to 64, unlike C_oneInOneOut with a single input and
    // output.
    const char* const C_channels = "G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"";

    juce::StringArray xtestKinds()
    {
        using namespace schematictest;
        const juce::String cheap ("MIPS_BASE=\"100\" MIPS_1_CH=\"0\" MIPS_ADD_CH=\"0\" MEM_BASE=\"10 0 0 0 0 0 0\"");
        juce::String manyParameters, manyMeters;
        // 64 channel-policy parameters for the parameter kind, and 17 with MODTYPE 1 for the meter
        // kind.
        for (int p = 0; p < 64; ++p)
            manyParameters += xparameter (p, "CHANNEL");
        for (int p = 0; p < 17; ++p)
            manyMeters += xparameter (p, "CHANNEL", 1);

        return {
            xkind (C_source, "T_SRC__0", "IS_SIGNAL_SOURCE=\"TRUE\"", "G_2_T_0_OUT=\"1\" OUT_1=\"TRUE\"", cheap,
                   xparameter (0, "MODULE")),
            xkind (C_process, "T_PROC_0", "", C_channels,
                   "MIPS_BASE=\"100\" MIPS_1_CH=\"0\" MIPS_ADD_CH=\"10\" MEM_BASE=\"10 0 0 0 0 0 0\" CH_ONLY=\"TRUE\"",
                   xparameter (0, "CHANNEL") + xparameter (1, "MODULE")),
            xkind (C_output, "T_OUT__0", "IS_SIGNAL_OUTPUT=\"TRUE\"", "G_1_T_0_IN=\"1\" IN_1_TO_64=\"TRUE\"", cheap,
                   xparameter (0, "MODULE")),
            xkind (C_limited, "T_LIM__0", "LIMITED_OBJ=\"TRUE\"", C_oneInOneOut,
                   "MIPS_BASE=\"1000\" MEM_BASE=\"10 0 0 0 0 0 0\" PER_CORE_LIMIT=\"2\"", xparameter (0, "MODULE")),
            xkind (C_heavy, "T_HEAVY0", "", C_oneInOneOut, "MIPS_BASE=\"500\" MEM_BASE=\"10 0 0 0 0 0 0\"",
                   xparameter (0, "MODULE")),
            xkind (C_memory, "T_MEM__0", "", C_oneInOneOut, "MIPS_BASE=\"10\" MEM_BASE=\"0 5000 0 0 0 0 0\"",
                   xparameter (0, "MODULE")),
            xkind (C_parameters, "T_PARAM0", "", C_channels, cheap, manyParameters),
            xkind (C_meters, "T_METER0", "", C_channels, cheap, manyMeters),
            xkind (C_sharedMips, "T_SHR__0", "", C_oneInOneOut,
                   "MIPS_BASE=\"200\" MEM_BASE=\"10 8 0 0 0 0 0\" SINGLE_MIPS=\"TRUE\" SINGLE_MIPS_GROUP=\"53\" "
                   "SINGLE_DM_GROUP=\"53\" SINGLE_DM_BASE=\"40 0 0 0 0 0 0\"",
                   xparameter (0, "MODULE")),
            xkind (C_ownMips, "T_OWN__0", "", C_oneInOneOut, "MIPS_BASE=\"300\" MEM_BASE=\"10 0 0 0 0 0 0\" SINGLE_MIPS=\"TRUE\"",
                   xparameter (0, "MODULE")),
            xkind (C_limitedOne, "T_LIM1_0", "LIMITED_OBJ=\"TRUE\"", C_oneInOneOut,
                   "MIPS_BASE=\"400\" MEM_BASE=\"10 0 0 0 0 0 0\" PER_CORE_LIMIT=\"1\" SINGLE_MIPS=\"TRUE\" SINGLE_MIPS_GROUP=\"54\"",
                   xparameter (0, "MODULE")),
        };
    }
}

bool schematictest::XdefineTestKinds()
{
    auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_DSP);
    if (library == nullptr)
        return false;
    bool all = true;
    for (const auto& text : xtestKinds())
    {
        // A kind that fails to parse returns false at once, leaving any kinds added before it in
        // the library.
        auto element = juce::XmlDocument::parse (text);
        if (element == nullptr)
            return false;
        // Kinds whose ID is already defined are skipped, so calling this again adds no duplicates.
        if (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) element->getIntAttribute ("ID")) != nullptr)
            continue;
        auto* definition = new XDSPModuleDefinition();
        definition->XloadXML (element.get());
        // The add is evaluated before all, so one failed add does not stop the rest being tried;
        // the result is true only if every add succeeded.
        all = library->xaddDefinition (definition) && all;
    }
    return all;
}

XSchematicFixture::XSchematicFixture (VelmarDSPType type, juce::uint32 cores, juce::uint32 mipsCapacity) : family (type)
{
    // The dynamic_cast yields null unless object ID 130005 creates an XSchematicContainer, which
    // the assertion checks in debug builds.
    schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
    jassert (schematic != nullptr);
    schematic->XsetDSPType (family);
    schematic->XsetNumDSPCores (cores);
    juce::uint32 memory[XSchematicContainer::C_numMemoryKinds];
    // Every memory kind starts at 100000; XsetMemoryCapacity can change one later.
    std::fill (memory, memory + XSchematicContainer::C_numMemoryKinds, 100000u);
    schematic->XsetDeviceResource (mipsCapacity, memory, 0, 0, {});
}

XSchematicFixture::~XSchematicFixture() = default;

void XSchematicFixture::XsetMemoryCapacity (int kind, juce::uint32 capacity)
{
    // The current MIPS capacity and the other memory kinds are copied, so only the chosen kind
    // changes; kind must be below C_numMemoryKinds, as it indexes the array directly.
    const auto& resources = schematic->XgetResources();
    const auto* capacities = resources.XgetMemoryCapacities();
    juce::uint32 memory[XSchematicContainer::C_numMemoryKinds];
    std::copy (capacities, capacities + XSchematicContainer::C_numMemoryKinds, memory);
    memory[kind] = capacity;
    schematic->XsetDeviceResource (resources.XgetMIPSCapacity(), memory, 0, 0, {});
}

void XSchematicFixture::XaddFixedModules()
{
    // The Kalimbre family gets three fixed modules, with a CPU module of no input groups. Any
    // other family gets a CPU module with 4 input groups and a fourth, second system-core module.
    // These use component IDs 1 to 4; XbuildChains starts above them at 11.
    const bool older = family == VELMAR_DSP_TYPE_KALIMBRE;
    auto make = [this] (VelmarObjectID id, juce::uint16 componentID, int inputs)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
        jassert (module != nullptr);
        // The IDs, family and group count are set before the IO points are rebuilt from the
        // definition.
        module->componentID = componentID;
        module->XsetDSPType (family);
        module->numInputGroups = inputs;
        module->XreConstructIOPointsFromDefinition();
        return module;
    };
    schematic->XsetCPUModule (make (older ? 65529 : 65517, 1, older ? 0 : 4));
    schematic->XsetHardwareModule (make (older ? 65531 : 65519, 2, 2));
    schematic->XsetSystemModule (make (older ? 65530 : 65518, 3, 0));
    if (! older)
        schematic->XsetSystemCore2Module (make (65516, 4, 0));
}

XDSPCompilableComponent* XSchematicFixture::Xadd (VelmarObjectID id, juce::uint16 componentID, int inputs, int outputs)
{
    // The unique_ptr deletes the object if it is not a compilable component or the schematic
    // refuses it; only after XaddChild succeeds is it released and left with the schematic.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, schematic.get(), nullptr));
    auto* module = dynamic_cast<XDSPCompilableComponent*> (object.get());
    if (module == nullptr)
        return nullptr;
    module->componentID = componentID;
    module->name = "M" + juce::String ((int) componentID);
    // A negative count keeps whatever group count the new module already has.
    if (inputs >= 0)
        module->numInputGroups = inputs;
    if (outputs >= 0)
        module->numOutputGroups = outputs;
    module->XreConstructIOPointsFromDefinition();
    if (! schematic->XaddChild (module))
        return nullptr;
    object.release();
    return module;
}

bool XSchematicFixture::Xlink (XConnectivityComponent* a, int i, XConnectivityComponent* b, int j)
{
    // A null module on either side gives false without touching outputPoints; i must be a valid
    // output index of a.
    auto* point = a != nullptr && b != nullptr ? a->outputPoints[i] : nullptr;
    return point != nullptr && point->XcreateNewOutputLink (a->componentID, i, b->componentID, j) != nullptr;
}

void XSchematicFixture::XbuildChains (int chained, int total, VelmarObjectID sourceKind, VelmarObjectID chainKind)
{
    // Every tenth chained module is a new source, and each other one links its input 0 to output 0
    // of the module before. With chained 25 and total 30, the sources are 11, 21 and 31; the
    // chains run 12 to 20, 22 to 30 and 32 to 35. Modules 36 to 40 are unlinked, with no groups.
    juce::uint16 id = 11;
    XDSPCompilableComponent* previous = nullptr;
    for (int i = 0; i < chained; ++i)
    {
        auto* module = i % 10 == 0 ? Xadd (sourceKind, id++) : Xadd (chainKind, id++, 1, 1);
        if (i % 10 != 0)
            Xlink (previous, 0, module, 0);
        previous = module;
    }
    for (int i = chained; i < total; ++i)
        Xadd (chainKind, id++, 0, 0);
}

XSchematicFixture::Compiled XSchematicFixture::XmakeImages() const
{
    Compiled images;
    // Kalimbre gets its own image classes; any other family type gets the Orvane ones.
    if (family == VELMAR_DSP_TYPE_KALIMBRE)
    {
        images.netlist = std::make_unique<XDSPKalimbreNetlist>();
        images.presets = std::make_unique<XDSPKalimbrePreset>();
        images.configuration = std::make_unique<XDSPKalimbre3rdPartyControlConfig>();
    }
    else
    {
        images.netlist = std::make_unique<XDSPOrvaneNetlist>();
        images.presets = std::make_unique<XDSPOrvanePreset>();
        images.configuration = std::make_unique<XDSPOrvane3rdPartyControlConfig>();
    }
    // Both headers take the same fixed value for both families, and the netlist header also takes
    // the schematic's core count.
    images.netlist->XinitializeNetlistHeader (0x42, schematic->XgetNumDSPCores());
    images.presets->XinitializePresetHeader (0x42);
    images.configuration->XinitializeBuffer();
    return images;
}

XSchematicFixture::Compiled XSchematicFixture::Xcompile()
{
    auto result = XmakeImages();
    // The compile fills the three images, status and message for the caller to inspect; ok holds
    // the compiler's result.
    result.ok = schematic->XcompileSchematic (&device, result.netlist.get(), result.presets.get(), result.configuration.get(),
                                              result.status, result.message);
    return result;
}

bool XSchematicFixture::Xvalidate (VelmarResultStatus& status, juce::String& message)
{
    // Validation uses the same device member as Xcompile but produces no images.
    return schematic->XvalidateSchematic (&device, status, message);
}
