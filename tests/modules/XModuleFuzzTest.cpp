#include "modules/ModuleFixture.h"
#include "ids/XDSPOrvaneNetlist.h"

using namespace moduletest;

namespace
{
    // Numbers that probe counts, indices and sizes.
    const char* const C_hostileNumbers[] = { "-1", "0", "255", "256", "257", "65535", "65536", "2147483647", "-2147483648",
                                             "4294967295", "99999999999999999999", "1e9", "", "x" };

    // One random change of a document's text: a flipped character, a removed or repeated run,
    // a number replaced by a hostile one, or an element name changed.
    juce::String mutate (const juce::String& text, juce::Random& random)
    {
        const int length = text.length();
        if (length == 0)
            return text;
        const int at = random.nextInt (length);
        switch (random.nextInt (5))
        {
            case 0:
                return text.substring (0, at) + juce::String::charToString ((juce::juce_wchar) (32 + random.nextInt (95)))
                     + text.substring (at + 1);
            case 1:
                return text.substring (0, at) + text.substring (juce::jmin (length, at + 1 + random.nextInt (200)));
            case 2:
            {
                const auto run = text.substring (at, at + 1 + random.nextInt (400));
                return text.substring (0, at) + run + run + text.substring (at + run.length());
            }
            case 3:
            {
                // The next quoted value becomes a hostile number.
                const int open = text.indexOf (at, "=\"");
                const int close = open >= 0 ? text.indexOf (open + 2, "\"") : -1;
                if (close < 0)
                    return text;
                const auto* number = C_hostileNumbers[random.nextInt ((int) std::size (C_hostileNumbers))];
                return text.substring (0, open + 2) + number + text.substring (close);
            }
            default:
            {
                const juce::StringArray names { "PRESET", "DSP_V", "EDIT_ATTR", "DSP_3RDPARTY_LIST", "LA_LNK", "PA_OUT", "COMPONENT" };
                const int open = text.indexOf (at, "<");
                if (open < 0)
                    return text;
                return text.substring (0, open + 1) + names[random.nextInt (names.size())] + " " + text.substring (open + 1);
            }
        }
    }
}

class XModuleFuzzTest : public EveryKindTest {};

TEST_F (XModuleFuzzTest, MutatedValueFilesNeverCrashOrHalfImport)
{
    auto* source = make (C_mixer, 1, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    source->XsetCurrentValue (0, 1, 1, 0, juce::var (-250));
    source->XsetCurrentValue (0, 0, 0, 0, juce::var ("text"));
    juce::String error;
    const auto original = file ("original.dspxml");
    ASSERT_TRUE (source->XexportCurrentValueToFile (original, error));
    const auto text = original.loadFileAsString();

    auto* target = make (C_mixer, 2, VELMAR_DSP_TYPE_ORVANE, 2, 2);
    juce::Random random (20240601);
    int imported = 0;
    for (int i = 0; i < 400; ++i)
    {
        auto mutated = text;
        for (int n = 1 + random.nextInt (3); --n >= 0;)
            mutated = mutate (mutated, random);
        const auto input = file ("mutated.dspxml");
        input.replaceWithText (mutated);
        auto* before = target->XgetCurrentValuePreset();
        const bool ok = target->XimportCurrentValueFromFile (input, error);
        if (ok)
            ++imported;
        else
            EXPECT_EQ (target->XgetCurrentValuePreset(), before) << i;
        ASSERT_NE (target->XgetCurrentValuePreset(), nullptr);
        target->xreGenerateCurrentValueList (false, false, 0);
    }
    EXPECT_GT (imported, 0);
}

TEST_F (XModuleFuzzTest, MutatedModuleElementsLoadOrFailCleanly)
{
    buildEveryKind();
    const auto text = writeDocument (file ("every.xml"));
    juce::Random random (20240602);
    int loadedCount = 0;
    for (int i = 0; i < 300; ++i)
    {
        auto mutated = text;
        for (int n = 1 + random.nextInt (4); --n >= 0;)
            mutated = mutate (mutated, random);
        bool ok = false;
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
            XModuleCompileDriver driver (*loaded, XModuleCompileDriver::Device());
            XDSPOrvaneNetlist netlist;
            netlist.XinitializeNetlistHeader (1, 1);
            driver.XcompileSchematic (netlist);
        }
    }
    EXPECT_GT (loadedCount, 0);
}
