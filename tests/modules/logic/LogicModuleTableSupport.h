/*
 * Runs table-driven passes over a logic module harness and compares their results as text.
 * runTable takes the steps in order. Within each step it applies the network updates, then the
 * input writes or removals, then the clock, before a single pass. describe turns each value into
 * tagged text, so int 3 and 3.0 compare as different.
 */
#pragma once
#include "modules/logic/LogicModuleTestSupport.h"
#include <cmath>
#include <limits>

namespace logictest
{
    // Quiet NaN, for tables that feed a non-number where a number is read.
    const double C_nan = std::numeric_limits<double>::quiet_NaN();

    // A value as the tables write it: "-" void, "bytes 0a0b", "true"/"false", "int 3", or the
    // double's text.
    inline std::string describe (const juce::var& v)
    {
        if (v.isVoid())
            return "-";
        // Binary data is tested before bool and number, so a byte stream always reads as bytes
        // with its hex, e.g. bytes 0a0b.
        if (const auto* block = v.getBinaryData())
            return "bytes " + juce::String::toHexString (block->getData(), (int) block->getSize(), 0).toStdString();
        if (v.isBool())
            return v ? "true" : "false";
        if (v.isInt() || v.isInt64())
            return "int " + juce::String ((juce::int64) v).toStdString();
        return juce::String ((double) v).toStdString();
    }

    // One pass of a table: network updates first (each expected accepted or ignored), then the
    // inputs written, the clock set (when not negative); the reports of the pass, and exactly
    // the outputs written in it.
    struct TableIn
    {
        int point;
        juce::var value;
        // changed defaults to true; false writes the input with its changed flag clear.
        bool changed = true;
        bool remove = false;
    };
    struct TableOut
    {
        int point;
        juce::var value;
    };
    struct TableUpdate
    {
        int channel;
        int parameter;
        const char* text;
        bool accepted;
    };
    struct TableStep
    {
        std::vector<TableIn> inputs;
        Rows expected;
        std::vector<TableOut> written;
        std::vector<TableUpdate> updates = {};
        juce::int64 time = -1;
    };

    // An entry that removes the input instead of writing it; its value is unused.
    inline TableIn absent (int point) { return { point, {}, false, true }; }

    inline void runTable (XLogicModuleHarness& h, const std::vector<TableStep>& steps)
    {
        int n = 0;
        for (const auto& step : steps)
        {
            SCOPED_TRACE ("step " + std::to_string (n++));
            auto& module = h.module();
            for (const auto& u : step.updates)
            {
                const bool before = module.XisProcessRequested();
                module.XupdateModuleParamFromNetwork ((juce::uint8) u.channel, 0, (juce::uint8) u.parameter, u.text);
                // After an accepted update the process request must be set, and a refused one must
                // leave it as it was. Once a request is already pending, a refusal cannot be told
                // apart from an acceptance.
                EXPECT_EQ (module.XisProcessRequested(), before || u.accepted)
                    << "update " << u.channel << "/" << u.parameter << " " << u.text;
            }
            for (const auto& in : step.inputs)
            {
                if (in.remove)
                    h.XremoveInput (in.point);
                else
                    h.XsetInput (in.point, in.value, in.changed);
            }
            // The default −1 leaves the harness clock where it is.
            if (step.time >= 0)
                h.XsetTime (step.time);
            EXPECT_EQ (h.Xpass(), step.expected);
            // Every buffered output is checked, so an output written but not listed fails, as does
            // one listed but not written. If a point is listed twice, the last value counts.
            for (int o = 0; o < h.module().XgetBufferedOutputCount(); ++o)
            {
                juce::var expected;
                bool listed = false;
                for (const auto& out : step.written)
                    if (out.point == o)
                    {
                        expected = out.value;
                        listed = true;
                    }
                EXPECT_EQ (h.XoutputWritten (o), listed) << "output " << o;
                // Values are compared only when both agree the output was written, so a missing
                // write fails just once.
                if (listed && h.XoutputWritten (o))
                {
                    EXPECT_EQ (describe (h.Xoutput (o)), describe (expected)) << "output " << o;
                }
            }
        }
    }

    inline std::string numberText (double value) { return juce::String (value).toStdString(); }
}
