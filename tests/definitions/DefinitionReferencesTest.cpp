/*
 * Reloads the definition libraries for each of three library modes and checks that the names and
 * numbers definitions refer to resolve within that mode's set. Device models must point to device
 * definitions and factory classes. Devices are checked against classes, images, control protocols
 * and CHILD template resources, and controls against factory classes. Graph types are checked
 * against the module parameters named in XControlGraphID::C_graphTypeValueParam. SetUp and
 * TearDown clean the shared manager, so each mode starts with only its own libraries loaded.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"
#include "ids/XControlGraphID.h"
#include "model/XObjectIDTable.h"
#include "foundation/XResources.h"

namespace definitionreferencestest
{

using D = XDefinitionTestData;

namespace
{
    // There is one manager for the whole process, so each test depends on SetUp having reloaded
    // it.
    XDefinitionLibraryManager& manager() { return XDefinitionLibraryManager::C_Singleton; }

    template <typename Definition>
    juce::Array<Definition*> definitionsOf (int libraryType)
    {
        juce::Array<Definition*> list;
        // The IDs are listed per library type; the dynamic_cast keeps only definitions of the
        // requested type and skips the rest.
        for (auto id : manager().XgetDefinitionIDList (libraryType))
            if (auto* d = dynamic_cast<Definition*> (manager().XgetDefinition ((juce::uint32) id)))
                list.add (d);
        return list;
    }

    juce::String factoryClass (int objectID)
    {
        // A row without a class name gives an empty string, which the checks treat as no factory
        // class.
        const auto row = XObjectIDTable::XfindRow ((VelmarObjectID) objectID);
        return row.className != nullptr ? juce::String (row.className) : juce::String();
    }

    bool isResource (const juce::String& name)
    {
        int size = 0;
        // The size check makes an empty embedded resource count as missing.
        return name.isNotEmpty() && BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr && size > 0;
    }

    // The first child element of an embedded VELMAR file, after its header; empty when the
    // resource is missing or does not parse.
    juce::String pageElementOf (const juce::String& resource)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resource.toRawUTF8(), size);
        if (data == nullptr)
            return {};
        auto root = juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
        if (root == nullptr || ! root->hasTagName ("VELMAR"))
            return {};
        // The header child is skipped; the first other child's tag is the answer, and a file
        // holding only the header gives an empty string.
        for (auto* child : root->getChildIterator())
            if (! child->hasTagName ("VELMAR_HEADER"))
                return child->getTagName();
        return {};
    }

    // The device kinds that build their first child from the CHILD resource, and the element
    // that resource must hold.
    juce::String templateElementFor (const juce::String& deviceClass)
    {
        // Device classes not named here return an empty string; their CHILD resource only has to
        // exist, and only when it is set.
        if (deviceClass == "XKalimbreDSPDevice" || deviceClass == "XOrvaneDSPDevice")
            return "SCHEMATIC";
        if (deviceClass == "XKalimbreMiniDevice")
            return "MINI_PANEL";
        if (deviceClass == "XTolvaDevice")
            return "TOLVA_PANEL";
        return {};
    }

    class DefinitionReferences : public ::testing::TestWithParam<VelmarLibraryMode>
    {
    protected:
        void SetUp() override
        {
            // The data folder is chosen first, then the old libraries are dropped before the
            // mode's own are loaded, so no definitions from an earlier mode remain.
            D::useDataFolder();
            manager().XcleanupLibraries();
            manager().XinitLibraries (GetParam());
        }
        void TearDown() override { manager().XcleanupLibraries(); }
    };
}

// Every name a definition of the mode's set refers to resolves within that set, or is one of
// those that find nothing by design: processors and IO boards come from libraries whose files
// the system does not carry.
TEST_P (DefinitionReferences, EveryReferenceResolvesInTheSetOfTheMode)
{
    for (auto* model : definitionsOf<XDeviceModelDefinition> (VELMAR_DEF_LIB_DEVICE_MODEL))
    {
        SCOPED_TRACE (model->name);
        for (const auto& name : model->modelNames)
            EXPECT_NE (dynamic_cast<XOrvaneDeviceDefinition*> (manager().XgetDefinition (name)), nullptr)
                << "model " << name << " has no device definition";
        // Both the proxy ID and the nvGUI ID must name rows of the object ID table.
        EXPECT_TRUE (factoryClass (model->proxyID).isNotEmpty()) << model->proxyID;
        EXPECT_TRUE (factoryClass (model->nvGUI).isNotEmpty()) << model->nvGUI;
    }

    const auto protocols = manager().XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL);
    for (auto* device : definitionsOf<XOrvaneDeviceDefinition> (VELMAR_DEF_LIB_ORVANE_DEVICE))
    {
        SCOPED_TRACE (device->name);
        const auto deviceClass = factoryClass ((int) device->definitionID);
        EXPECT_TRUE (deviceClass.isNotEmpty());
        // A device with a nonzero bootID must have a device model.
        if (device->bootID != 0)
        {
            EXPECT_NE (device->deviceModel, nullptr);
        }
        if (device->image.isNotEmpty())
        {
            EXPECT_TRUE (isResource (device->image)) << device->image;
        }
        // 9999999 passes without a protocol definition; any other value must be a listed protocol
        // ID.
        EXPECT_TRUE (device->controlProtocol == 9999999 || protocols.contains (device->controlProtocol))
            << "CTL_PCOL " << device->controlProtocol;

        const auto expectedElement = templateElementFor (deviceClass);
        if (expectedElement.isNotEmpty())
            EXPECT_EQ (pageElementOf (device->childResource), expectedElement) << "CHILD \"" << device->childResource << "\"";
        else if (device->childResource.isNotEmpty())
        {
            EXPECT_TRUE (isResource (device->childResource)) << device->childResource;
        }

        // Found nowhere by design.
        if (device->processorName.isNotEmpty() && device->processorName != XOrvaneDeviceDefinition::C_noProcessorString)
        {
            EXPECT_EQ (manager().XgetDefinition (device->processorName), nullptr) << device->processorName;
        }
        if (device->masterIOCard.isNotEmpty())
        {
            EXPECT_EQ (manager().XgetDefinition (device->masterIOCard), nullptr) << device->masterIOCard;
        }
    }

    for (auto* control : definitionsOf<XControlDefinition> (VELMAR_DEF_LIB_CONTROL))
    {
        SCOPED_TRACE (control->name);
        const auto controlClass = factoryClass ((int) control->definitionID);
        EXPECT_TRUE (controlClass.isNotEmpty());
        // A control built as XDrawingWebBrowserComponent must be marked orvaneOnly.
        if (controlClass == "XDrawingWebBrowserComponent")
        {
            EXPECT_TRUE (control->orvaneOnly);
        }
    }
}

// Each graph type finds a module whose parameters a graph binding names: the numbers of the
// fixed kinds of types 8 and 9, and a module per type for the others.
TEST_P (DefinitionReferences, EveryGraphTypeFindsAModuleWithTheParametersItBinds)
{
    if (GetParam() != VELMAR_LIBRARY_MODE_CONTROL)
        return;   // only the runtime's set carries the DSP modules

    // Each pair gives a slot kind and the number of the module parameter that kind binds.
    struct Binding { int graphType; const char* module; std::vector<std::pair<int, int>> kindParameters; };
    const Binding bindings[] = {
        { 0, "PEQ____0", { { 0, 3 }, { 1, 2 }, { 2, 4 }, { 5, 5 } } },
        { 1, "PEQ____0", { { 0, 3 }, { 1, 2 }, { 2, 4 }, { 5, 5 } } },
        { 2, "PEQ____0", { { 0, 3 }, { 1, 2 }, { 2, 4 }, { 5, 5 } } },
        { 3, "APF1___0", { { 1, 1 }, { 4, 2 }, { 5, 0 } } },
        { 4, "APF2___0", { { 1, 1 }, { 2, 2 }, { 5, 0 } } },
        { 5, "HPF____0", { { 1, 1 }, { 3, 2 }, { 5, 0 }, { 6, 3 } } },
        { 6, "LPF____0", { { 1, 1 }, { 3, 2 }, { 5, 0 }, { 6, 3 } } },
        { 7, "GEQ____0", { { 0, 1 }, { 5, 2 } } },
        // The reader fixes these numbers for types 8 and 9.
        { 8, "FIR____0", { { 7, 0 }, { 8, 1 }, { 9, 3 }, { 10, 4 } } },
        { 9, "CUSTFIR0", { { 11, 6 } } },
    };
    for (const auto& b : bindings)
    {
        SCOPED_TRACE (juce::String ("graph type ") + juce::String (b.graphType));
        auto* module = dynamic_cast<XDSPModuleDefinition*> (manager().XgetDefinition (juce::String (b.module)));
        ASSERT_NE (module, nullptr) << b.module;
        juce::Array<int> kinds;
        for (const auto& [kind, parameter] : b.kindParameters)
        {
            kinds.add (kind);
            // Each listed kind must be flagged in the table row for the graph type, and the module
            // must define that parameter.
            EXPECT_TRUE (XControlGraphID::C_graphTypeValueParam[b.graphType][kind]) << "kind " << kind;
            auto* p = module->XgetParameterDefinition (parameter);
            ASSERT_NE (p, nullptr) << b.module << " parameter " << parameter;
            if (kind == 11)
            {
                // The kind 11 parameter must also have value type 4.
                EXPECT_EQ (p->valueType, 4);
            }
        }
        // In the other direction, every kind the table flags for the type must appear in the list,
        // so table and list agree both ways.
        for (int kind = 0; kind < XControlGraphID::NUM_PARAM_SLOTS; ++kind)
            if (XControlGraphID::C_graphTypeValueParam[b.graphType][kind])
            {
                EXPECT_TRUE (kinds.contains (kind)) << "kind " << kind << " of the type has no parameter";
            }
    }
}

// Both tests run once per mode, each time against freshly loaded libraries.
INSTANTIATE_TEST_SUITE_P (Modes, DefinitionReferences,
                          ::testing::Values (VELMAR_LIBRARY_MODE_CONSOLE, VELMAR_LIBRARY_MODE_CONTROL, VELMAR_LIBRARY_MODE_REDUCED));

} // namespace definitionreferencestest
