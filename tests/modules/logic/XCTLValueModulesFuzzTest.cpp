/*
 * Fuzzes the logic modules listed below through the test harness. The first test writes random
 * settings into each module's current values, initialises it, and then runs twenty passes. Each
 * pass removes inputs or sets them to random values or streams, sends network updates and sets a
 * random time. Every row a pass returns must start with "/CTL/". The second test runs passes while
 * another thread keeps sending network updates, and it succeeds when nothing crashes or hangs.
 */
#include "modules/logic/LogicModuleTableSupport.h"
#include <thread>

namespace xctlvaluemodulesfuzztest
{

using namespace logictest;

namespace
{
    // The byte-stream modules, the converters and the numeric and user-interface modules whose
    // settings are numbers: their definition IDs.
    const VelmarObjectID C_fuzzedKinds[] = {
        800400, 800401, 800402, 800403, 800404, 800405, 800406, 800407, 800408, 800409,
        800501, 800502, 800503, 800504, 800505, 800506, 800507, 800508,
        800300, 800301, 800302, 800303, 800304, 800305, 800306, 800307, 800309, 800311, 800312, 800313, 800314,
        800700, 800701, 800702, 800703, 800800
    };

    // Texts cover the empty string, numbers at and beyond the 32-bit limits, values beyond double
    // range, NaN and the infinities, hex-like and non-numeric text, fractions, a backslash
    // sequence written as two characters and the smallest subnormal double.
    const char* const C_texts[] = { "", "0", "1", "-1", "255", "1024", "2147483647", "-2147483648", "99999999999999999999",
                                    "-99999999999999999999", "nan", "inf", "-inf", "1e308", "-1e308", "0x0d", "zz", "f",
                                    "0a0b0c", "1.5", "-0.0009", "\\r", "4.9e-324" };

    // Ten equally likely cases: NaN, plus or minus infinity, plus or minus 1e300, a 64-bit integer
    // as a double, a 32-bit int, a bool. Cases 7 to 9 give a double in [-0.5, 0.5) scaled by 10 to
    // a power from 0 to 11. For example, nextDouble 0.75 with power 3 gives 0.25 * 1000 = 250.
    juce::var randomNumber (juce::Random& random)
    {
        switch (random.nextInt (10))
        {
            case 0: return std::numeric_limits<double>::quiet_NaN();
            case 1: return std::numeric_limits<double>::infinity();
            case 2: return -std::numeric_limits<double>::infinity();
            case 3: return 1.0e300 * (random.nextBool() ? 1 : -1);
            case 4: return (double) random.nextInt64();
            case 5: return random.nextInt();
            case 6: return random.nextBool();
            default: return (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt (12));
        }
    }

    juce::var randomStream (juce::Random& random)
    {
        // One stream in ten is 0 to 4095 bytes long and the rest are 0 to 23, so length 0 (an
        // empty block) can occur. On average one byte in eight is 0x2c, and the others are uniform
        // over 0 to 255.
        const int length = random.nextInt (10) == 0 ? random.nextInt (4096) : random.nextInt (24);
        juce::MemoryBlock block ((size_t) length);
        for (int k = 0; k < length; ++k)
            block[k] = (char) (random.nextInt (8) == 0 ? 0x2c : random.nextInt (256));
        return juce::var (block);
    }

    juce::var randomValue (juce::Random& random)
    {
        // Six equal cases: a void var, a text from C_texts, a stream (two cases) or a number (two
        // cases). Streams and numbers therefore each come a third of the time.
        switch (random.nextInt (6))
        {
            case 0: return {};
            case 1: return juce::String (C_texts[random.nextInt ((int) (sizeof (C_texts) / sizeof (C_texts[0])))]);
            case 2: case 3: return randomStream (random);
            default: return randomNumber (random);
        }
    }

    juce::String randomText (juce::Random& random)
    {
        // One text in four is built from 0 to 39 characters with codes 1 to 255. Code 0 never
        // appears, so no character acts as a terminator. The other texts come from C_texts.
        if (random.nextInt (4) == 0)
        {
            juce::String text;
            const int length = random.nextInt (40);
            for (int k = 0; k < length; ++k)
                text << (juce::juce_wchar) (1 + random.nextInt (255));
            return text;
        }
        return C_texts[random.nextInt ((int) (sizeof (C_texts) / sizeof (C_texts[0])))];
    }
}

class XCTLValueModulesFuzzTest : public LogicModuleTest {};

// Random streams, numbers and texts on every input, random settings (negative, huge, NaN) in the
// current values and random network updates: the modules read nothing outside a stream, report
// in pairs and write only their own outputs.
TEST_F (XCTLValueModulesFuzzTest, RandomInputsSettingsAndUpdates)
{
    // A fixed seed makes each run draw the same sequence, so a failure under its trace repeats.
    juce::Random random (20261213);
    for (auto id : C_fuzzedKinds)
    {
        for (int round = 0; round < 12; ++round)
        {
            SCOPED_TRACE (juce::String ((int) id) + " round " + juce::String (round));
            XLogicModuleHarness h (id, 1 + random.nextInt (5));
            // For this ID, each of types 17 to 19 gets 0 to 2 user inputs and outputs, and the
            // points are rebuilt from those counts. The buffered counts are known only after the
            // rebuild, so buffers are wired only then: inputs to 1, 2, ... and outputs from
            // C_firstOutputBuffer on.
            if (id == 800800)
            {
                auto& module = h.module();
                for (int type = 17; type <= 19; ++type)
                {
                    module.userInputCounts[type] = random.nextInt (3);
                    module.userOutputCounts[type] = random.nextInt (3);
                }
                module.XreConstructIOPointsFromDefinition();
                for (int k = 0; k < module.XgetBufferedInputCount(); ++k)
                    h.XsetInputBuffer (k, k + 1);
                for (int k = 0; k < module.XgetBufferedOutputCount(); ++k)
                    h.XsetOutputBuffer (k, XLogicModuleHarness::C_firstOutputBuffer + k);
            }
            // Settings are written before Xinitialize so that initialisation reads them. For each
            // p from 0 to 7, values go at 255 and at 0 to 4, under both 0 and 9: 8 × 12 = 96
            // values per module.
            for (int p = 0; p < 8; ++p)
            {
                h.XsetCurrentValue (0, 255, 0, (juce::uint8) p, randomValue (random));
                h.XsetCurrentValue (9, 255, 0, (juce::uint8) p, randomValue (random));
                for (int c = 0; c < 5; ++c)
                {
                    h.XsetCurrentValue (0, (juce::uint8) c, 0, (juce::uint8) p, randomValue (random));
                    h.XsetCurrentValue (9, (juce::uint8) c, 0, (juce::uint8) p, randomValue (random));
                }
            }
            h.Xinitialize();
            const int inputs = h.module().XgetBufferedInputCount();
            for (int pass = 0; pass < 20; ++pass)
            {
                for (int k = 0; k < inputs; ++k)
                {
                    // 0 removes the input, 1 sets a random value, 2 sets a random stream, and 3
                    // leaves the input as the previous pass had it.
                    const int what = random.nextInt (4);
                    if (what == 0)
                        h.XremoveInput (k);
                    else if (what == 1)
                        h.XsetInput (k, randomValue (random), random.nextBool());
                    else if (what == 2)
                        h.XsetInput (k, randomStream (random), random.nextBool());
                }
                // Zero to two updates per pass, half aimed at 255 and the rest at 0 to 7, each
                // carrying a random text.
                for (int u = random.nextInt (3); u > 0; --u)
                    h.module().XupdateModuleParamFromNetwork ((juce::uint8) (random.nextBool() ? 255 : random.nextInt (8)), 0,
                                                              (juce::uint8) random.nextInt (8), randomText (random));
                // The time is drawn anew each pass from -1000 to 98999, so it can run backwards or
                // below zero.
                h.XsetTime (random.nextInt (100000) - 1000);
                const auto rows = h.Xpass();
                // rfind from position 0 only matches at the start, so this is a prefix check.
                for (const auto& line : rows)
                    EXPECT_EQ (line.rfind ("/CTL/", 0), 0u) << line;
            }
            // Half the rounds initialise a second time, so Xcleanup runs after both one and two
            // initialisations.
            if (random.nextBool())
                h.Xinitialize();
            h.Xcleanup();
        }
    }
}

// Network updates arrive on other threads while this thread runs passes and re-initialises: the
// settings they write and the passes that read them are kept apart by the module lock.
TEST_F (XCTLValueModulesFuzzTest, UpdatesFromOtherThreadsDuringPasses)
{
    const VelmarObjectID kinds[] = { 800400, 800401, 800408, 800403, 800301, 800302, 800303, 800404, 800405, 800309,
                                     800503, 800504, 800505, 800507, 800508, 800701, 800700, 800800 };
    for (auto id : kinds)
    {
        SCOPED_TRACE ((int) id);
        XLogicModuleHarness h (id, 3);
        h.Xinitialize();
        std::atomic<bool> stop { false };
        auto& module = h.module();
        // The writer has its own Random, so no generator is shared between the threads. It keeps
        // sending updates until stop is set.
        std::thread writer ([&]
        {
            juce::Random random (7);
            while (! stop.load())
                module.XupdateModuleParamFromNetwork ((juce::uint8) (random.nextBool() ? 255 : random.nextInt (3)), 0,
                                                      (juce::uint8) random.nextInt (6), randomText (random));
        });
        juce::Random random (11);
        for (int pass = 0; pass < 300; ++pass)
        {
            for (int k = 0; k < module.XgetBufferedInputCount(); ++k)
                h.XsetInput (k, random.nextBool() ? randomStream (random) : randomNumber (random));
            h.XsetTime (pass * 10);
            h.Xpass();
            // Every hundredth pass re-initialises while the writer is still sending.
            if (pass % 100 == 99)
                h.Xinitialize();
        }
        // The writer refers to the module, and destroying a joinable std::thread ends the program.
        // It must therefore be stopped and joined before the harness leaves scope.
        stop = true;
        writer.join();
    }
}

} // namespace xctlvaluemodulesfuzztest
