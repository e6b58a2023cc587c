/*
 * Feeds randomly mutated XML to two import paths and requires them to either succeed or fail
 * without leaving partial state. The first test exports a mixer's current values and imports 400
 * mutated copies into a second mixer. After each failed import the current-value preset pointer
 * must be unchanged. The second test mutates a whole every-kind document 300 times, bounds each
 * module's point counts, and rewrites and compiles every document that loads. Fixed Random seeds
 * make every run repeat the same mutations.
 */
#include "modules/ModuleFixture.h"
#include "ids/XDSPOrvaneNetlist.h"
#include "support/XDocumentMutation.h"
#include "support/TestEnvironment.h"

namespace xmodulefuzztest
{

using namespace moduletest;

namespace
{
    // Applies one XmutateDocument step, passing the element names it may target. The static list
    // is built once for all calls.
    juce::String mutate (const juce::String& text, juce::Random& random)
    {
        static const juce::StringArray names { "PRESET", "DSP_V", "EDIT_ATTR", "DSP_3RDPARTY_LIST", "LA_LNK", "PA_OUT", "COMPONENT" };
        return xmlfuzz::XmutateDocument (text, random, names);
    }
}

class XModuleFuzzTest : public EveryKindTest {};

TEST_F (XModuleFuzzTest, MutatedValueFilesNeverCrashOrHalfImport)
{
    auto* source = make (C_mixer, 1, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    // One integer and one string value, so the exported file carries both kinds.
    source->XsetCurrentValue (0, 1, 1, 0, juce::var (-250));
    source->XsetCurrentValue (0, 0, 0, 0, juce::var ("text"));
    juce::String error;
    const auto original = file ("original.dspxml");
    ASSERT_TRUE (source->XexportCurrentValueToFile (original, error));
    const auto text = original.loadFileAsString();

    // The imports go into a second mixer, so the source stays untouched.
    auto* target = make (C_mixer, 2, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    juce::Random random (20240601);
    int imported = 0;
    for (int i = 0; i < 400; ++i)
    {
        auto mutated = text;
        // The loop runs n times with n from 1 to 3. For example, nextInt returning 2 stacks three
        // mutations.
        for (int n = 1 + random.nextInt (3); --n >= 0;)
            mutated = mutate (mutated, random);
        const auto input = file ("mutated.dspxml");
        input.replaceWithText (mutated);
        // If an import fails, the preset pointer must match the one taken here, so a half-done
        // import that replaced the preset is caught.
        auto* before = target->XgetCurrentValuePreset();
        const bool ok = target->XimportCurrentValueFromFile (input, error);
        if (ok)
            ++imported;
        else
            EXPECT_EQ (target->XgetCurrentValuePreset(), before) << i;
        ASSERT_NE (target->XgetCurrentValuePreset(), nullptr);
        // Regenerating after every attempt, whether it succeeded or not, also runs the list
        // builder on whatever was imported.
        target->xreGenerateCurrentValueList (false, false, 0);
    }
    // At least one mutated file must import, so the loop does more than test rejection.
    EXPECT_GT (imported, 0);
}

TEST_F (XModuleFuzzTest, MutatedModuleElementsLoadOrFailCleanly)
{
    buildEveryKind();
    const auto text = writeDocument (file ("every.xml"));
    juce::Random random (20240602);
    // The framework's parser asserts on mutated element names that are no XML names.
    XTolerateFrameworkAssertions tolerate ("juce_XmlElement.cpp");
    int loadedCount = 0;
    for (int i = 0; i < 300; ++i)
    {
        auto mutated = text;
        for (int n = 1 + random.nextInt (4); --n >= 0;)
            mutated = mutate (mutated, random);
        bool ok = false;
        // loaded is used whether or not ok is set, so the point bounds below are checked on failed
        // loads too.
        auto loaded = loadDocument (mutated, &ok);
        for (auto* child : loaded->children)
            if (auto* module = dynamic_cast<XConnectivityComponent*> (child))
            {
                EXPECT_LE (module->inputPoints.size(), 256) << i;
                EXPECT_LE (module->outputPoints.size(), 256) << i;
            }
        if (ok)
        {
            ++loadedCount;
            // What loaded also writes and compiles without harm.
            writeToText (file ("again.xml"), [&] (juce::FileOutputStream* s) { return loaded->XupdateXML (s, true, false, false); });
            // The compile result is not checked: the compile only has to return.
            XModuleCompileDriver driver (*loaded, XModuleCompileDriver::Device());
            XDSPOrvaneNetlist netlist;
            netlist.XinitializeNetlistHeader (1, 1);
            driver.XcompileSchematic (netlist);
        }
    }
    EXPECT_GT (loadedCount, 0);
}

} // namespace xmodulefuzztest
