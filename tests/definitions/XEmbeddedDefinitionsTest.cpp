/*
 * Checks the embedded definition set that the control-mode library load builds, as seen through
 * the manager singleton. A fixture loads the libraries before each test. The tests then look
 * definitions up by ID, name, boot ID and library, and check their dynamic types and names. They
 * also check the links resolved between definitions: device to model and processor, model to boot
 * ID and proxy kind, and DSP module to its parameters.
 */
#include "definitions/DefinitionTestSupport.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "definitions/XSimpleDefinitions.h"

namespace xembeddeddefinitionstest
{

using D = XDefinitionTestData;

// What the runtime and the later subsystems instantiate from the embedded set (mode 1).
class XEmbeddedDefinitions : public ::testing::Test
{
protected:
    // Runs before every test, so each test sees the control-mode load made just before it.
    void SetUp() override
    {
        D::useDataFolder();
        manager().XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
    }
    static XDefinitionLibraryManager& manager() { return XDefinitionLibraryManager::C_Singleton; }
};

TEST_F (XEmbeddedDefinitions, ControlDeviceAndPageContainer)
{
    // This embedded control device has a fixed I/O card setup, a model whose proxy ID is set, and
    // no processor, and it is found again by its own name.
    auto* device = dynamic_cast<XOrvaneDeviceDefinition*> (manager().XgetDefinition (701003u));
    ASSERT_NE (device, nullptr);
    EXPECT_FALSE (device->ioCardConfigurable);
    EXPECT_EQ (device->masterIOCard, "");
    ASSERT_NE (device->deviceModel, nullptr);
    EXPECT_GT (device->deviceModel->proxyID, 0);
    EXPECT_EQ (device->processor, nullptr);
    EXPECT_EQ (manager().XgetDefinition (device->name), device);

    // 130020 must be a container definition.
    EXPECT_NE (dynamic_cast<XContainerDefinition*> (manager().XgetDefinition (130020u)), nullptr);
}

TEST_F (XEmbeddedDefinitions, EveryControlAndDrawingKind)
{
    // Four ID ranges, bounds inclusive, whose members must each resolve to a control definition;
    // the ID is printed for any that does not.
    juce::Array<int> controls;
    for (int id = 112000; id <= 112021; ++id)
        controls.add (id);
    for (int id = 113000; id <= 113005; ++id)
        controls.add (id);
    for (int id = 115000; id <= 115003; ++id)
        controls.add (id);
    for (int id = 116000; id <= 116006; ++id)
        controls.add (id);
    for (auto id : controls)
        EXPECT_NE (dynamic_cast<XControlDefinition*> (manager().XgetDefinition ((juce::uint32) id)), nullptr) << id;

    // Drawing IDs paired with the names their definitions must carry; the names are compared
    // exactly as written.
    const std::pair<juce::uint32, const char*> drawings[] = {
        { 112016, "PageButton" }, { 112100, "Label" }, { 112101, "Image" }, { 112102, "Rectangle" },
        { 112103, "Line" }, { 112104, "Ellispe" }, { 112105, "WebBrowser" },
        { 70010, "SYSTEM_LABEL" }, { 70011, "SYSTEM_RECTANGLE" }, { 70015, "SYSTEM_IMAGE" },
        { 70016, "SYSTEM_LINE" }, { 70017, "SYSTEM_ELLIPSE" },
    };
    for (const auto& [id, name] : drawings)
    {
        auto* definition = manager().XgetDefinition (id);
        ASSERT_NE (definition, nullptr) << id;
        EXPECT_EQ (definition->name, name) << id;
    }
}

TEST_F (XEmbeddedDefinitions, OneDeviceModelPerProxyKind)
{
    // Every embedded model must have a non-zero boot ID that the boot-ID index maps back to that
    // same model, so no two embedded models share a boot ID. The distinct proxy IDs are collected
    // along the way.
    juce::Array<int> proxies;
    for (auto id : manager().XgetDefinitionIDList (VELMAR_DEF_LIB_DEVICE_MODEL))
    {
        auto* model = dynamic_cast<XDeviceModelDefinition*> (manager().XgetDefinition ((juce::uint32) id));
        ASSERT_NE (model, nullptr) << id;
        EXPECT_NE (model->bootID, 0) << id;
        EXPECT_EQ (manager().XgetDeviceModelByBootID (model->bootID), model) << id;
        proxies.addIfNotAlreadyThere (model->proxyID);
    }
    // Every proxy ID from 300000 through 300012 must be used by at least one model.
    for (int proxy = 300000; proxy <= 300012; ++proxy)
        EXPECT_TRUE (proxies.contains (proxy)) << proxy;

    // Every device of library 13 that names a boot ID finds its model.
    for (auto id : manager().XgetDefinitionIDList (VELMAR_DEF_LIB_ORVANE_DEVICE))
    {
        auto* device = dynamic_cast<XOrvaneDeviceDefinition*> (manager().XgetDefinition ((juce::uint32) id));
        ASSERT_NE (device, nullptr) << id;
        // Devices with boot ID 0 are not required to have a model.
        if (device->bootID != 0)
        {
            EXPECT_NE (device->deviceModel, nullptr) << id;
        }
    }
}

TEST_F (XEmbeddedDefinitions, DSPParametersCoverValueTypesFormatsAndMaps)
{
    // Flags indexed by value type, set for each type from 0 to 4 met in any parameter of any
    // embedded DSP module; types outside that range are ignored.
    bool valueTypes[5] = {};
    bool mapString = false, choices = false;
    juce::StringArray formats;
    for (auto id : manager().XgetDefinitionIDList (VELMAR_DEF_LIB_DSP))
    {
        auto* module = dynamic_cast<XDSPModuleDefinition*> (manager().XgetDefinition ((juce::uint32) id));
        ASSERT_NE (module, nullptr) << id;
        // parameterOrder lists the keys of the module's parameters, and each key must resolve to a
        // definition.
        for (auto key : module->parameterOrder)
        {
            auto* parameter = module->XgetParameterDefinition (key);
            ASSERT_NE (parameter, nullptr);
            if (parameter->valueType >= 0 && parameter->valueType <= 4)
                valueTypes[parameter->valueType] = true;
            // A mapped-string parameter counts only if it has at least one value string. A choice
            // parameter counts only if it is not mapped and has more than one option text.
            mapString = mapString || (parameter->mapString && parameter->valueStrings.size() > 0);
            choices = choices || (! parameter->mapString && parameter->optionTexts.size() > 1);
            formats.addIfNotAlreadyThere (parameter->displayFormat);
        }
    }
    for (int type = 0; type < 5; ++type)
        EXPECT_TRUE (valueTypes[type]) << "value type " << type;
    EXPECT_TRUE (mapString);
    EXPECT_TRUE (choices);
    // Each of these printf-style display formats must occur somewhere in the embedded set.
    for (const auto* format : { "%.0f", "%.1f", "%.2f", "%.3f" })
        EXPECT_TRUE (formats.contains (format)) << format;

    // The CTL library must also hold at least one definition.
    EXPECT_GT (manager().XgetDefinitionIDList (VELMAR_DEF_LIB_CTL).size(), 0);
}

} // namespace xembeddeddefinitionstest
