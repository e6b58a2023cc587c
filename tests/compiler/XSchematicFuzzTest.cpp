/*
 * Checks that damaged schematic files are either loaded or refused by the buffer loader, and never
 * harm what follows. Two seed schematics are built and saved as XML, one per DSP family, each with
 * a preset and a third-party config. Then 400 rounds each take one seed, mutate it, sometimes cut
 * it short or break a byte, and load it into a fresh container. A design that loads is relinked,
 * saved and validated, and the test checks that no sequence pointer is left set.
 */
#include "compiler/CompilerTestSupport.h"
#include "support/XDocumentMutation.h"
#include "ids/XUniqueName.h"

namespace xschematicfuzztest
{

using namespace compilertest;

class XSchematicFuzzTest : public CompilerTest {};

// Damaged schematic files given to the buffer loader: each loads or is refused, and whatever
// loaded can be saved and validated. Run under the sanitizers by tools/run-sanitizers.sh.
TEST_F (XSchematicFuzzTest, MutatedSchematicsLoadSaveAndValidateWithoutHarm)
{
    juce::StringArray seeds;
    // The Orvane fixture is given two cores and the Kalimbre fixture one.
    for (auto family : { VELMAR_DSP_TYPE_KALIMBRE, VELMAR_DSP_TYPE_ORVANE })
    {
        XSchematicFixture fixture (family, family == VELMAR_DSP_TYPE_ORVANE ? 2 : 1);
        fixture.XaddFixedModules();
        XConnectivityComponent* previous = fixture.Xadd (C_source, 11);
        for (juce::uint16 id = 12; id < 16; ++id)
        {
            // Even IDs 12 and 14 get C_process and odd IDs 13 and 15 get C_limited, so the chain
            // runs 11, 12, 13, 14, 15, 16.
            auto* module = fixture.Xadd (id % 2 == 0 ? C_process : C_limited, id, 1, 1);
            XSchematicFixture::Xlink (previous, 0, module, 0);
            previous = module;
        }
        auto* output = fixture.Xadd (C_output, 16, 2);
        XSchematicFixture::Xlink (previous, 0, output, 0);
        // Module 12 is a C_process added just above, so the cast is not checked.
        auto* process = dynamic_cast<XDSPCompilableComponent*> (fixture.schematic->XgetChildComponent (12));
        process->XsetCurrentValueToPreset (2);
        XUniqueName names;
        juce::uint32 count = 0;
        process->Xset3rdPartyConfig ((juce::uint32) XModuleValue::XpackKey (0, 0, 0, 0), "Fuzz", names, count);
        if (family == VELMAR_DSP_TYPE_ORVANE)
            fixture.schematic->XreplaceCardModuleToSchematic (65507, 2, 2);
        // Both families write the same file, so its text is read back at once.
        const auto seedFile = file ("seed.xml");
        ASSERT_TRUE (fixture.schematic->XsaveSchematicXML (seedFile, true));
        seeds.add (seedFile.loadFileAsString());
    }

    const juce::StringArray elementNames { "COMPONENT", "CPU_COMP", "HW_COMP", "SYS_COMP", "SYS_COMP_CORE2", "SCHEMATIC", "PRESET",
                                           "LINK", "IN", "OUT" };
    // A fixed seed makes all 400 rounds repeat exactly from run to run.
    juce::Random random (20240915);
    XSchematicTestDevice device;
    int loaded = 0, refused = 0;
    for (int i = 0; i < 400; ++i)
    {
        // Even rounds take the Kalimbre seed and odd rounds the Orvane seed.
        auto text = seeds[i % seeds.size()];
        // nextInt (4) gives 0 to 3, so one to four mutations are stacked.
        for (int n = 1 + random.nextInt (4); --n >= 0;)
            text = xmlfuzz::XmutateDocument (text, random, elementNames);
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        // Now and then a cut at any byte, or bytes that are not UTF-8.
        if (random.nextInt (8) == 0)
            bytes.setSize ((size_t) random.nextInt ((int) bytes.getSize() + 1));
        // A cut may leave zero bytes, and the size check keeps nextInt from being asked for a
        // range of 0.
        if (random.nextInt (8) == 0 && bytes.getSize() > 0)
            static_cast<juce::uint8*> (bytes.getData())[random.nextInt ((int) bytes.getSize())] = (juce::uint8) (0x80 + random.nextInt (128));

        // A fresh container each round keeps an earlier load from leaking into this one, and the
        // unique_ptr frees it on the refused path too.
        std::unique_ptr<XSchematicContainer> design (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
        const bool ok = design->XloadContainerXMLFromDataBuffer ((const juce::uint8*) bytes.getData(), (juce::uint32) bytes.getSize());
        if (! ok)
        {
            ++refused;
            continue;
        }
        ++loaded;
        design->XreConnectChildComponentLinks();
        EXPECT_TRUE (design->XsaveSchematicXML (file ("again.xml"), false));
        VelmarResultStatus status = VELMAR_RESULT_OK;
        juce::String message;
        // The status and message are not checked; the call only has to return.
        design->XvalidateSchematic (&device, status, message);
        EXPECT_TRUE (sequencePointersAreNull());
    }
    // Both bounds are needed so that the mutations neither always break nor never break the file.
    EXPECT_GT (loaded, 50);
    EXPECT_GT (refused, 50);
}

} // namespace xschematicfuzztest
