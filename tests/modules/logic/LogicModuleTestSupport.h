/*
 * Shared pieces for the logic module tests: their definition IDs, builders for the report rows a
 * harness pass yields, a byte-stream value builder and a scope for the pending-entry cap. It also
 * holds the fixture every logic test derives from, which starts a log capture and then loads the
 * definitions before each test.
 */
#pragma once
#include "model/ModelTestSupport.h"
#include "support/XLogicModuleHarness.h"
#include "modules/logic/XCTLBoundedList.h"

namespace logictest
{
    using Rows = XLogicModuleHarness::Rows;

    // Definition IDs of the logic modules the tests make.
    enum : VelmarObjectID
    {
        C_logicIO = 800000, C_numericIO = 800001, C_tcpServer = 800002, C_udpServer = 800003,
        C_tcpClient = 800004, C_udpClient = 800005, C_binaryIO = 800006,
        C_and = 800100, C_or = 800101, C_not = 800102, C_xor = 800103, C_delay = 800104, C_timer = 800105,
        C_trigger = 800106, C_flicker = 800107, C_flipFlop = 800108,
        C_logicFeedback = 800600, C_numericFeedback = 800601, C_binaryFeedback = 800602,
        C_logicStore = 800603, C_numericStore = 800604, C_binaryStore = 800605,
        C_script = 800800
    };

    // The target of a module with component ID 12.
    inline std::string target (const char* name, int moduleType, int channel, int parameter)
    {
        // E.g. target ("BCONST_C", 9, 1, 0) gives /CTL/BCONST_C/12/9/1/0/0; the 0 between channel
        // and parameter is always written.
        return "/CTL/" + std::string (name) + "/12/" + std::to_string (moduleType) + "/" + std::to_string (channel) + "/0/"
             + std::to_string (parameter);
    }
    inline std::string row (const char* name, int moduleType, int channel, int parameter, const std::string& text)
    {
        return target (name, moduleType, channel, parameter) + "=" + text;
    }

    inline juce::var bytes (std::initializer_list<int> list)
    {
        juce::MemoryBlock block;
        for (int b : list)
        {
            // Each value keeps only its low 8 bits, so 256 becomes 0 and −1 becomes 0xFF.
            const auto byte = (juce::uint8) b;
            block.append (&byte, 1);
        }
        return juce::var (block);
    }

    // Lowers the pending cap of the delay and queue modules for a test; restores it after.
    struct CapScope
    {
        // Reads the current cap before lowering it, and the destructor writes it back, so the cap
        // is restored even when an assertion ends the test early.
        explicit CapScope (int cap) : saved (XCTLPendingLimits::C_maxPendingEntries.load())
        {
            XCTLPendingLimits::C_maxPendingEntries = cap;
        }
        ~CapScope() { XCTLPendingLimits::C_maxPendingEntries = saved; }
        int saved;
    };

    // Each test: a log in its own data folder and the embedded definitions.
    class LogicModuleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            log = std::make_unique<modeltest::LogCapture>();
            XloadLogicModuleDefinitions();
        }

        // Counts lines, not occurrences: a line holding the fragment twice counts once.
        int countLog (const juce::String& fragment) const
        {
            int n = 0;
            for (const auto& line : log->lines())
                if (line.contains (fragment))
                    ++n;
            return n;
        }

        std::unique_ptr<modeltest::LogCapture> log;
    };
}
