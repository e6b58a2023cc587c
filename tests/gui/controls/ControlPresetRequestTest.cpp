/*
 * Tests the display's copy-to-preset and remove-preset requests for a selected dial that is
 * offline and bound to two parameters of the test module. The fixture binds the dial and adds a
 * second parameter. It fills a design module's current-value preset with the two bound values and
 * one unbound value, points the dial at that module and selects the dial's widget. Each test then
 * sends a request with a preset number and reads that bank preset back as hex "key=value" text, to
 * see which values were written or removed.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "controls/XControlOwnModuleBinding.h"
#include "modules/dsp/XDSPModuleComponent.h"
#include "modules/XModulePreset.h"

namespace controlpresetrequesttest
{

using namespace widgettest;

namespace
{
    // A dial bound to the test module's "Level" and "Gain", offline, over a design module of
    // the test module's kind that holds both current values.
    class ControlPresetRequestTest : public WidgetTest
    {
    protected:
        void SetUp() override
        {
            WidgetTest::SetUp();
            control = addControl (C_dialModelID);
            makeDisplay();
            bind (*control, 1);
            // The added parameter becomes parameterIds[1]; the asserts below check that the two
            // keys differ only in the last packed field, 1 for the bound parameter and 3 for the
            // added one.
            control->XaddDSPParameter (onlineParameter (3, 3).release());
            ASSERT_EQ (control->parameterIds.size(), 2);
            ASSERT_NE (control->XgetParameterDefinition(), nullptr);
            levelKey = control->parameterIds[0]->XgenerateParamKey();
            gainKey = control->parameterIds[1]->XgenerateParamKey();
            ASSERT_EQ (levelKey, (juce::uint32) XModuleValue::XpackKey (0, 0, 0, 1));
            ASSERT_EQ (gainKey, (juce::uint32) XModuleValue::XpackKey (0, 0, 0, 3));

            module.XobjectInitialize();
            module.definition = XDefinitionLibraryManager::C_Singleton.XgetDefinition (juce::String (controltest::C_testModuleName));
            ASSERT_NE (module.XgetDSPModuleDefinition(), nullptr);
            module.xreGenerateCurrentValueList (true, false, 0);
            ASSERT_NE (module.XgetCurrentValuePreset(), nullptr);
            // Clearing first leaves exactly the three values set below, so the preset texts can be
            // compared whole; key 2 belongs to neither bound parameter and shows what a request
            // must leave alone.
            module.XgetCurrentValuePreset()->XremoveAllValues();
            module.XgetCurrentValuePreset()->XsetValue ((juce::int32) levelKey, 35);
            module.XgetCurrentValuePreset()->XsetValue ((juce::int32) gainKey, -7);
            module.XgetCurrentValuePreset()->XsetValue (XModuleValue::XpackKey (0, 0, 0, 2), 2);

            control->offlineDSPModule = &module;
            control->onlineState = false;
            widget = widgetOf (*control);
            ASSERT_NE (widget, nullptr);
            // The preset requests in the tests go to the display, not to the control, so the
            // dial's widget is selected here first.
            display->XguiComponentMultipleSelectRequestHandler (widget);
        }

        void TearDown() override
        {
            // Cases set noPreset on the definition the control points to; it is reset so a failing
            // test does not leave it set.
            if (control != nullptr && control->XgetParameterDefinition() != nullptr)
                control->XgetParameterDefinition()->noPreset = false;
            WidgetTest::TearDown();
        }

        // The preset's values as "key=value" texts; "none" without the preset.
        juce::String presetText (int n) const
        {
            auto* preset = module.XgetBankPreset (n);
            if (preset == nullptr)
                return "none";
            juce::StringArray texts;
            for (const auto& entry : preset->XgetValues())
            {
                juce::var value;
                preset->XgetValue (entry.first, value);
                // Keys print in hex, so the keys packed with a last field of 1 and 3 read as "1=35
                // 3=-7".
                texts.add (juce::String::toHexString (entry.first) + "=" + value.toString());
            }
            return texts.joinIntoString (" ");
        }

        XDSPModuleComponent module;
        XControlBaseComponent* control = nullptr;
        XGUIControlComponent* widget = nullptr;
        juce::uint32 levelKey = 0, gainKey = 0;
    };
}

TEST_F (ControlPresetRequestTest, CopyingTakesTheBoundValuesOfAnOfflineControlIntoThePreset)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* preset;
    };
    const Case cases[] = {
        { "offline with module", [] {}, "1=35 3=-7" },
        { "online", [this] { control->onlineState = true; }, "none" },
        { "NO_PRESET parameter", [this] { control->XgetParameterDefinition()->noPreset = true; }, "none" },
        { "no offline module", [this] { control->offlineDSPModule = nullptr; }, "none" },
        { "another binding kind", [this] { control->XsetBindingKind (XControlBaseComponent::C_3rdPartyBinding); }, "none" },
    };
    auto* definition = control->XgetParameterDefinition();
    // Each case writes to its own preset number, from 5 up, so values from an earlier case cannot
    // appear in a later case's text.
    juce::uint16 n = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.arrange();
        display->XguiComponentCopyValueToPresetRequestHandler (n);
        // Only the first case writes, and it writes only the two bound values: the unbound key 2
        // stays out of the preset.
        EXPECT_EQ (presetText (n), c.preset);
        // Every case's change is undone here, so each later case starts from the offline,
        // module-backed, presetable state.
        control->onlineState = false;
        // Another kind drops the cached definition: bind it again.
        if (control->XgetBindingKind() != XControlBaseComponent::C_ownModuleBinding)
            control->XsetBinding (std::make_unique<XControlOwnModuleBinding> (definition));
        control->XgetParameterDefinition()->noPreset = false;
        control->offlineDSPModule = &module;
        ++n;
    }
}

TEST_F (ControlPresetRequestTest, RemovingTakesOutOnlyTheBoundValuesAndDropsAnEmptiedPreset)
{
    // Preset 4 holds the two bound values and the unbound "Mode".
    ASSERT_TRUE (module.XsetCurrentValueToPreset (4));
    // Copying the current values without a key takes all three, the unbound key 2 included.
    EXPECT_EQ (presetText (4), "1=35 2=2 3=-7");

    // Online, without module or with a preset number above 199: nothing is removed.
    control->onlineState = true;
    display->XguiComponentRemovePresetRequestHandler (4);
    control->onlineState = false;
    control->offlineDSPModule = nullptr;
    display->XguiComponentRemovePresetRequestHandler (4);
    control->offlineDSPModule = &module;
    // Preset 200 lies above the accepted range, so this request changes nothing either.
    display->XguiComponentRemovePresetRequestHandler (200);
    EXPECT_EQ (presetText (4), "1=35 2=2 3=-7");

    // The parameter definition is not consulted for a removal.
    control->XgetParameterDefinition()->noPreset = true;
    display->XguiComponentRemovePresetRequestHandler (4);
    // Only the bound keys 1 and 3 go, although noPreset is set; key 2 stays.
    EXPECT_EQ (presetText (4), "2=2");

    // A preset left with nothing but the bound values goes with them.
    module.XgetBankPreset (4)->XremoveAllValues();
    ASSERT_TRUE (module.XsetCurrentValueToPreset (4, levelKey));
    EXPECT_EQ (presetText (4), "1=35");
    // Removing the last values drops the preset itself, so XgetBankPreset returns null and the
    // text reads "none".
    display->XguiComponentRemovePresetRequestHandler (4);
    EXPECT_EQ (presetText (4), "none");
    // A preset that does not exist is no fault.
    display->XguiComponentRemovePresetRequestHandler (4);
    EXPECT_EQ (presetText (4), "none");
}

} // namespace controlpresetrequesttest
