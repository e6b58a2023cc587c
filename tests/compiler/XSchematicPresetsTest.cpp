/*
 * Tests the schematic calls that spread preset and third-party config work over its modules. Each
 * test starts from an Orvane design with fixed modules and two processing modules, 11 and 12. The
 * tests cover storing, copying, finding and removing presets, routing a data value by component
 * ID, and applying an offline preset that restores values and notifies listeners. They also cover
 * setting, counting, listing, name-checking and removing third-party configs, and building the
 * preset list.
 */
#include "compiler/CompilerTestSupport.h"
#include "ids/XUniqueName.h"

namespace xschematicpresetstest
{

using namespace compilertest;

namespace
{
    constexpr auto O = VELMAR_DSP_TYPE_ORVANE;
    // The key under which module values and third-party configs are set in these tests.
    const juce::int32 C_levelKey = XModuleValue::XpackKey (0, 0, 0, 0);
}

// Fixed modules 1 to 4 and two processing modules 11 and 12.
class XSchematicPresetsTest : public CompilerTest
{
protected:
    void SetUp() override
    {
        // The base setup runs before the fixture is filled, because the fixture member already
        // exists by the time SetUp runs.
        CompilerTest::SetUp();
        fixture.XaddFixedModules();
        first = fixture.Xadd (C_process, 11, 1, 1);
        second = fixture.Xadd (C_process, 12, 1, 1);
    }

    XSchematicContainer& schematic() { return *fixture.schematic; }
    XDSPCompilableComponent* cpu() { return schematic().XgetCPUModule(); }

    // Built with the test object, before SetUp adds any module to it.
    XSchematicFixture fixture { O };
    XDSPCompilableComponent* first = nullptr;
    XDSPCompilableComponent* second = nullptr;
};

TEST_F (XSchematicPresetsTest, PresetPresenceStoreCopyAndRemove)
{
    // Only the CPU module holds preset 0.
    EXPECT_FALSE (schematic().XhasPresetDefined (0));
    // Storing the CPU module's current values as preset 0 is enough to make the schematic report
    // preset 0.
    cpu()->XsetCurrentValueToPreset (0);
    EXPECT_TRUE (schematic().XhasPresetDefined (0));
    EXPECT_FALSE (schematic().XhasPresetDefined (200));
    EXPECT_FALSE (schematic().XhasPresetDefined (1));

    // Every visited module stores, copies and removes.
    first->XsetCurrentValue (0, 0, 0, 0, juce::var (7));
    // The schematic-level store reaches the hardware, system, system core 2 and CPU modules as
    // well as both children, as the loop below checks.
    EXPECT_TRUE (schematic().XsetCurrentValueToPreset (9));
    for (auto* module : { schematic().XgetHardwareModule(), schematic().XgetSystemModule(), schematic().XgetSystemCore2Module(),
                          cpu(), first, second })
        EXPECT_NE (module->XgetBankPreset (9), nullptr) << module->objectID;
    EXPECT_TRUE (schematic().XcopyPresetValues (9, 10));
    juce::var value;
    ASSERT_NE (first->XgetBankPreset (10), nullptr);
    EXPECT_TRUE (first->XgetBankPreset (10)->XgetValue (0, 0, 0, 0, value));
    EXPECT_EQ ((int) value, 7);

    // Removing a preset nobody holds changes nothing; 9 goes from every module.
    EXPECT_TRUE (schematic().XremovePresetValues (50));
    EXPECT_TRUE (schematic().XhasPresetDefined (10));
    EXPECT_TRUE (schematic().XremovePresetValues (9));
    EXPECT_FALSE (schematic().XhasPresetDefined (9));
    // Preset 300 is above the range the data-value test accepts, and its removal still returns
    // true.
    EXPECT_TRUE (schematic().XremovePresetValues (300));
}

TEST_F (XSchematicPresetsTest, DataValuesReachTheModuleOfTheComponentID)
{
    struct Row
    {
        juce::uint16 preset, componentID;
        XDSPCompilableComponent* module;   // where the value lands; null for nowhere
    };
    // Component 2 routes to the hardware module and 4 to the system core 2 module. Component 99
    // matches no module, and preset 200 is refused.
    const Row rows[] = {
        // The hardware module gets a preset it had not.
        { 4, 2, schematic().XgetHardwareModule() },
        { 4, 12, second },
        { 199, 4, schematic().XgetSystemCore2Module() },
        { 4, 99, nullptr },
        { 200, 11, nullptr },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.preset) + " " + juce::String (row.componentID));
        juce::var value (-12);
        LogCapture rowLog;
        schematic().XsetDataValueToPreset (row.preset, row.componentID, 0, 0, 0, 1, value);
        // For the row with component 99, only the return of the call is checked.
        if (row.module != nullptr)
        {
            auto* preset = row.module->XgetBankPreset (row.preset);
            ASSERT_NE (preset, nullptr);
            juce::var stored;
            EXPECT_TRUE (preset->XgetValue (0, 0, 0, 1, stored));
            EXPECT_EQ ((int) stored, -12);
        }
        else if (row.preset > 199)
        {
            EXPECT_EQ (first->XgetBankPreset (row.preset), nullptr);
            // The refusal is logged when the empty preset is about to be created.
            EXPECT_TRUE (rowLog.lines()[0].startsWith ("XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:"));
        }
    }
    // A second value replaces the first under the same key.
    juce::var replaced (5);
    schematic().XsetDataValueToPreset (4, 12, 0, 0, 0, 1, replaced);
    juce::var stored;
    // The row loop has already created preset 4 on the second module, so the pointer is not null.
    second->XgetBankPreset (4)->XgetValue (0, 0, 0, 1, stored);
    EXPECT_EQ ((int) stored, 5);
}

TEST_F (XSchematicPresetsTest, OfflinePresetsCopyValuesTellListenersAndMarkModified)
{
    // Preset 6 holds 30, and the current value is then moved to 1, so the apply has to bring back
    // 30.
    first->XsetCurrentValue (0, 0, 0, 0, juce::var (30));
    first->XsetCurrentValueToPreset (6);
    first->XsetCurrentValue (0, 0, 0, 0, juce::var (1));
    // The modified flags are cleared so that only the apply can set them again.
    schematic().XpropagateChildModifiedState (false);

    juce::StringArray journal;
    // A shared journal records the order of calls across both listeners.
    RecordingListener early ("early ", &journal), late ("late ", &journal);
    first->XaddValueChangedListener (&early);
    first->XaddValueChangedListener (&late);
    schematic().XapplyOfflinePreset (6);
    juce::var value;
    first->XgetCurrentValuePreset()->XgetValue (0, 0, 0, 0, value);
    EXPECT_EQ ((int) value, 30);
    // Last registered first; all values changed.
    EXPECT_LIST (journal, juce::StringArray ({ "late value 0 all", "early value 0 all" }));
    EXPECT_TRUE (first->modified);
    // A module without the preset is left alone.
    EXPECT_FALSE (second->modified);
    first->XremoveValueChangedListener (&early);
    first->XremoveValueChangedListener (&late);

    // Without listeners the module is only marked modified.
    second->XsetCurrentValueToPreset (7);
    schematic().XapplyOfflinePreset (7);
    EXPECT_TRUE (second->modified);
    // Preset 250 is held by no module; the call only has to return.
    schematic().XapplyOfflinePreset (250);
}

TEST_F (XSchematicPresetsTest, ThirdPartyConfigurationsOfAllModules)
{
    XUniqueName names;
    juce::uint32 count = 0;
    juce::uint32 total = 0;
    // total is zeroed before each count, as again below, so the figure read belongs to that call.
    schematic().Xcheck3rdPartyControlConfigCount (total);
    EXPECT_EQ (total, 0u);
    EXPECT_FALSE (schematic().Xhas3rdPartyConfigDefined());

    EXPECT_TRUE (schematic().Xset3rdPartyControlConfig (C_levelKey, 12, "Level", names, count));
    EXPECT_TRUE (schematic().Xset3rdPartyControlConfig (C_levelKey, 11, "First Level", names, count));
    // Component 77 is not in the design, so the call returns false.
    EXPECT_FALSE (schematic().Xset3rdPartyControlConfig (C_levelKey, 77, "Nobody", names, count));
    EXPECT_TRUE (schematic().Xhas3rdPartyConfigDefined());
    total = 0;
    schematic().Xcheck3rdPartyControlConfigCount (total);
    EXPECT_EQ (total, 2u);

    // Listed in visiting order: fixed modules, then children in child order.
    juce::Array<XDSP3rdPartyConfigData*> list;
    juce::int32 index = 0;
    // Module 12 was configured first, yet 11 is listed first. The index moves from 0 to 2, and
    // each entry is stamped with component 900.
    schematic().XfillSchematic3rdPartyControlConfigList (list, index, 900, "Device");
    ASSERT_EQ (list.size(), 2);
    EXPECT_TEXT (list[0]->moduleName, "M11");
    EXPECT_TEXT (list[1]->moduleName, "M12");
    EXPECT_EQ (list[1]->deviceComponentID, 900);
    EXPECT_EQ (index, 2);

    // The names go into a checker; a name already there is refused and logged.
    XUniqueName checker;
    checker.XaddName ("level");
    LogCapture namesLog;
    schematic().Xregenerate3rdPartyControlNameChecker (checker);
    // One log line for two names means exactly one of them clashed with "level".
    EXPECT_EQ (namesLog.lines().size(), 1);

    // Removal by module, and by key from every module.
    EXPECT_FALSE (schematic().Xremove3rdPartyControlConfig (C_levelKey, 77, names, count));
    EXPECT_TRUE (schematic().Xremove3rdPartyControlConfig (C_levelKey, 12, names, count));
    // Component 0 removes the key from every module, which leaves no config defined.
    EXPECT_TRUE (schematic().Xremove3rdPartyControlConfig (C_levelKey, 0, names, count));
    EXPECT_FALSE (schematic().Xhas3rdPartyConfigDefined());
    // Key (0,0,0,3) was never set, and removing it from every module still returns true.
    EXPECT_TRUE (schematic().Xremove3rdPartyControlConfig (XModuleValue::XpackKey (0, 0, 0, 3), 0, names, count));
}

TEST_F (XSchematicPresetsTest, PresetListsAndValuesFromAPhysicalDevice)
{
    first->XsetCurrentValueToPreset (8);
    cpu()->XsetCurrentValueToPreset (8);
    juce::Array<XModuleValue*> list;
    schematic().XfillSchematicPresetList (list, 8, "Device");
    juce::StringArray modules;
    // Values are grouped by module name, since a module can give several values.
    for (auto* value : list)
        modules.addIfNotAlreadyThere (value->moduleName);
    // Both lists are sorted the same way, so the comparison ignores order. The second module holds
    // no preset 8 and must not appear.
    modules.sort (false);
    juce::StringArray expected { cpu()->name, juce::String ("M11") };
    expected.sort (false);
    EXPECT_LIST (modules, expected);
    EXPECT_TRUE (schematic().XsetCurrentValueFromPhysicalDevice (0x1234));
}

} // namespace xschematicpresetstest
