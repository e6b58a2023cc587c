// Response curves of the graph control against textbook computations run in Python (numpy).
#include <gtest/gtest.h>
#include "controls/XControlGraphComponent.h"
#include "gui/controls/XControlGraphPlot.h"
#include "support/XProcessRunner.h"
#include <cstdio>

namespace graphresponsetest
{

namespace
{
    // The kinds index the middle dimension of the model's band arrays (value[type][kind][band]).
    // The FIR tests use fixed slots 1 and 2 as the high-pass and low-pass enables, read from the
    // raw array, and fixed slots 3 and 4 as the matching edge frequencies.
    constexpr int C_kindGain = XControlGraphID::SLOT_GAIN;
    constexpr int C_kindFrequency = XControlGraphID::SLOT_FREQUENCY;
    constexpr int C_kindBandwidth = XControlGraphID::SLOT_BANDWIDTH;
    constexpr int C_kindSlope = XControlGraphID::SLOT_SLOPE;
    constexpr int C_kindAngle = XControlGraphID::SLOT_ANGLE;
    constexpr int C_kindBypass = XControlGraphID::SLOT_BYPASS;
    constexpr int C_kindFilterType = XControlGraphID::SLOT_FILTER_TYPE;
    constexpr int C_kindHighEnable = XControlGraphID::SLOT_FIXED_1;
    constexpr int C_kindLowEnable = XControlGraphID::SLOT_FIXED_2;
    constexpr int C_kindHighFrequency = XControlGraphID::SLOT_FIXED_3;
    constexpr int C_kindLowFrequency = XControlGraphID::SLOT_FIXED_4;

    // The points compared on a 300-point plot (100 points per decade from 20 Hz).
    constexpr int C_width = 300;
    // Point i of a 300-point plot sits at 20·10^(i/100) Hz. So 0 is 20 Hz, 100 is 200 Hz, 170 is
    // about 1002 Hz, 200 is 2 kHz and 299 is about 19.5 kHz.
    const std::vector<int> C_points { 0, 17, 50, 83, 100, 131, 150, 170, 185, 200, 230, 260, 299 };

    // These are the frequencies of C_points in the same order, so reference and plotted curves
    // line up index by index.
    std::vector<double> pointFrequencies()
    {
        std::vector<double> f;
        for (int i : C_points)
            f.push_back (20.0 * std::pow (10.0, i / 100.0));
        return f;
    }

    // Seventeen significant digits let a double round-trip exactly through the JSON read by the
    // Python script, so the reference sees the same inputs as the model.
    juce::String number (double v)
    {
        char text[40];
        std::snprintf (text, sizeof (text), "%.17g", v);
        return text;
    }

    // Builds a JSON array text, for example {20, 200} gives "[20,200]".
    juce::String numberList (const std::vector<double>& values)
    {
        juce::StringArray items;
        for (double v : values)
            items.add (number (v));
        return "[" + items.joinIntoString (",") + "]";
    }

    // Magnitudes are in dB, as the -3.0103 dB cutoff check shows, and phases are in radians, as
    // phaseDistance folds by 2·pi. Either vector may be left empty.
    struct Curve
    {
        std::vector<double> magnitude, phase;
    };

    // Cases for graph_reference.py, run once per test.
    class Reference
    {
    public:
        // fields: JSON members after the kind, such as "\"f0\": 1000, \"gain\": 6".
        int add (const juce::String& kind, const juce::String& fields, const std::vector<double>& frequencies)
        {
            // Each case becomes one complete JSON object. The comma after the fields is added only
            // when there are fields, so a kind without fields still yields valid JSON. The
            // returned index is the case's position in results after run.
            cases.add ("{\"kind\": \"" + kind + "\", " + fields + (fields.isEmpty() ? "" : ", ")
                       + "\"freqs\": " + numberList (frequencies) + "}");
            return cases.size() - 1;
        }

        // Empty with a reason when Python or numpy is missing.
        bool run (juce::String& problem)
        {
            // The code starts at -1, so only a reported exit code of zero lets the run continue.
            int code = -1;
            // This probe runs a one-line import of numpy. A nonzero exit means the reference
            // curves cannot be computed and the test is skipped, not failed.
            XrunProcess ({ XdebianPython(), "-c", "import numpy" }, code);
            if (code != 0)
            {
                problem = "Debian's python3 with numpy is needed for the reference curves (tools/install-deps.sh installs python3-numpy)";
                return false;
            }
            // All cases go to the script at once through a temporary file. The file is deleted
            // right after the script returns, whatever its exit code.
            auto input = juce::File::createTempFile (".json");
            input.replaceWithText ("[" + cases.joinIntoString (",\n") + "]");
            const auto script = juce::File (STARHARBOR_TEST_SOURCE_DIR).getChildFile ("gui/controls/graph_reference.py");
            const auto output = XrunProcess ({ XdebianPython(), script.getFullPathName(), input.getFullPathName() }, code, 120000);
            input.deleteFile();
            if (code != 0)
            {
                problem = "graph_reference.py failed with code " + juce::String (code);
                return false;
            }
            // The script's output must be a JSON array with exactly one object per case, in the
            // order the cases were added. Each object carries "mag" and "phase" arrays at the
            // requested frequencies.
            const auto parsed = juce::JSON::parse (output.toString());
            if (! parsed.isArray() || parsed.size() != cases.size())
            {
                problem = "graph_reference.py gave no answer per case";
                return false;
            }
            for (int c = 0; c < cases.size(); ++c)
            {
                Curve curve;
                // Values are converted to double in the order given, so results[c].magnitude[p]
                // belongs to the p-th frequency passed to add for case c.
                for (auto& v : *parsed[c]["mag"].getArray())
                    curve.magnitude.push_back ((double) v);
                for (auto& v : *parsed[c]["phase"].getArray())
                    curve.phase.push_back ((double) v);
                results.push_back (curve);
            }
            return true;
        }

        // Filled only by a successful run, with one Curve per added case, in the order of add's
        // return values.
        std::vector<Curve> results;

    private:
        // Each entry is one finished JSON object text. They are joined into an array only when run
        // is called.
        juce::StringArray cases;
    };

    // The phase difference folded into -pi ... pi.
    double phaseDistance (double a, double b)
    {
        // std::remainder rounds the quotient to the nearest integer, so the difference lands in
        // [-pi, pi] before abs. For example, 3.1 and -3.1 differ by 6.2, which folds to about
        // -0.083, a distance of 0.083 rather than a mismatch across the wrap.
        return std::abs (std::remainder (a - b, 2.0 * juce::MathConstants<double>::pi));
    }

    class GraphResponseTest : public ::testing::Test
    {
    protected:
        // Writes the same number into the display, value and raw arrays for one slot. The raw
        // array gets the separate integer, which defaults to 0 and matters for the integer
        // selections: slope, filter type, bypass and the FIR enables.
        void band (int type, int kind, int b, double display, int raw = 0)
        {
            model.bandDisplayValue[type][kind][b] = display;
            model.bandValue[type][kind][b] = display;
            model.bandRawValue[type][kind][b] = raw;
        }

        // This helper is also used for shelves and the second-order all-pass, which take the same
        // three slots.
        void peakingBand (int type, int b, double f, double gain, double bandwidth)
        {
            band (type, C_kindFrequency, b, f);
            band (type, C_kindGain, b, gain);
            band (type, C_kindBandwidth, b, bandwidth);
        }

        // Pass filters live in band 0 only. Slope and filter type go into both the display and raw
        // arrays as the same integer, so either array gives the model the same selection.
        void passFilter (int type, double f, int slope, int filterType)
        {
            band (type, C_kindFrequency, 0, f);
            band (type, C_kindSlope, 0, slope, slope);
            band (type, C_kindFilterType, 0, filterType, filterType);
        }

        // The curve of one type on the 300-point plot, at the compared points.
        Curve plot (int type, int bands)
        {
            // XplotIndividualGraph fills all C_width points. Only the C_points entries are kept,
            // so the result aligns with pointFrequencies and the reference cases.
            std::vector<double> m (C_width), p (C_width);
            XControlGraphPlot::XplotIndividualGraph (model, type, bands, C_width, m.data(), p.data());
            Curve c;
            for (int i : C_points)
            {
                c.magnitude.push_back (m[(size_t) i]);
                c.phase.push_back (p[(size_t) i]);
            }
            return c;
        }

        // XcomputeResponse evaluates any list of frequencies. This lets tests probe exact spots
        // such as a 1000 Hz cutoff, 1 Hz or 47999 Hz, which are not plot points.
        Curve at (int type, int bands, const std::vector<double>& frequencies)
        {
            Curve c;
            c.magnitude.resize (frequencies.size());
            c.phase.resize (frequencies.size());
            XControlGraphPlot::XcomputeResponse (model, type, bands, frequencies.data(), (int) frequencies.size(),
                                                 c.magnitude.data(), c.phase.data());
            return c;
        }

        // The phase buffer is passed as nullptr, so the plotter is expected to skip phase when it
        // has no place to write it.
        std::vector<double> fullCurve (int type, int bands)
        {
            std::vector<double> m (C_width);
            XControlGraphPlot::XplotIndividualGraph (model, type, bands, C_width, m.data(), nullptr);
            return m;
        }

        // Magnitudes are compared absolutely. Phases are compared by wrapped distance, and only
        // when the reference supplies them.
        static void expectClose (const Curve& actual, const Curve& expected, double dbTolerance, double phaseTolerance,
                                 const juce::String& what)
        {
            ASSERT_EQ (actual.magnitude.size(), expected.magnitude.size()) << what;
            const auto f = pointFrequencies();
            for (size_t i = 0; i < actual.magnitude.size(); ++i)
            {
                EXPECT_NEAR (actual.magnitude[i], expected.magnitude[i], dbTolerance) << what << " at " << f[i] << " Hz";
                if (! expected.phase.empty())
                {
                    EXPECT_LT (phaseDistance (actual.phase[i], expected.phase[i]), phaseTolerance) << what << " at " << f[i] << " Hz";
                }
            }
        }

        // Marks the test skipped with the reference's reason when Python, numpy or the script is
        // unavailable or gives a malformed answer.
        void runReference (Reference& reference)
        {
            juce::String problem;
            if (! reference.run (problem))
                GTEST_SKIP() << problem;
        }

        // The fixture is built anew for each test, so every test starts from this model's initial
        // band arrays. Helpers write into it and the plotter reads from it.
        XControlGraphComponent model;
    };

    // Biquad cases: type, frequency, gain, bandwidth.
    struct BandCase
    {
        // One biquad case: the graph type, centre or corner frequency in Hz, gain in dB and
        // bandwidth. The tests use the bandwidth for peaking, shelf and second-order all-pass
        // types alike.
        int type;
        double f, gain, bandwidth;
    };
}

// The checks fit a decade spanning width/3 points, rounded down. For width 302 that is 100 points,
// so point 301 lands near 20·10^3.01, about 20.5 kHz, above 20 kHz. For width 2 it is 0 points,
// yet the result must stay finite.
TEST (GraphPointFrequencyTest, ThreeDecadesFrom20HzOverAThirdOfThePointsEach)
{
    EXPECT_DOUBLE_EQ (XControlGraphPlot::XpointFrequency (0, 300), 20.0);
    EXPECT_NEAR (XControlGraphPlot::XpointFrequency (100, 300), 200.0, 1e-9);
    EXPECT_NEAR (XControlGraphPlot::XpointFrequency (300, 300), 20000.0, 1e-7);
    // A width that is not a multiple of three ends slightly above 20 kHz.
    EXPECT_GT (XControlGraphPlot::XpointFrequency (301, 302), 20000.0);
    // Plots under three points wide stay finite.
    EXPECT_TRUE (std::isfinite (XControlGraphPlot::XpointFrequency (1, 2)));
}

// Every reference curve is computed at the compared points. Magnitude and phase must match to 1e-6
// dB and 1e-6 rad.
TEST_F (GraphResponseTest, PeakingShelfAndAllPassCurvesMatchTheirPrototypes)
{
    // All-pass cases use gain 0, since the all-pass leaves the magnitude at unity. The 0.1
    // bandwidth lies inside the 0.01 to 4 range checked below.
    const std::vector<BandCase> cases {
        { VELMAR_GRAPH_PEAKING, 1000, 12, 1 },
        { VELMAR_GRAPH_PEAKING, 100, -9, 0.5 },
        { VELMAR_GRAPH_PEAKING, 5000, 6, 2.5 },
        { VELMAR_GRAPH_PEAKING, 12000, -15, 0.1 },
        { VELMAR_GRAPH_HIGH_SHELF, 2000, 9, 1 },
        { VELMAR_GRAPH_HIGH_SHELF, 8000, -12, 2 },
        { VELMAR_GRAPH_LOW_SHELF, 150, 10, 1.5 },
        { VELMAR_GRAPH_LOW_SHELF, 500, -6, 0.7 },
        { VELMAR_GRAPH_ALL_PASS_SECOND, 1000, 0, 1 },
        { VELMAR_GRAPH_ALL_PASS_SECOND, 200, 0, 3 },
        { VELMAR_GRAPH_ALL_PASS_SECOND, 8000, 0, 0.3 },
    };

    Reference reference;
    for (const auto& c : cases)
    {
        // Shelves add a "high" flag to the common fields. It tells the script which shelf to
        // compute, since both shelf types share the "shelf" kind.
        const juce::String common = "\"f0\": " + number (c.f) + ", \"gain\": " + number (c.gain) + ", \"bw\": " + number (c.bandwidth);
        if (c.type == VELMAR_GRAPH_PEAKING)
            reference.add ("peaking", common, pointFrequencies());
        else if (c.type == VELMAR_GRAPH_ALL_PASS_SECOND)
            reference.add ("allpass2", common, pointFrequencies());
        else
            reference.add ("shelf", common + ", \"high\": " + (c.type == VELMAR_GRAPH_HIGH_SHELF ? "true" : "false"), pointFrequencies());
    }
    // A single script run covers all cases. results[i] belongs to cases[i] because the cases were
    // added in order.
    runReference (reference);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        // Only display values are written here, which shows these types read their frequency, gain
        // and bandwidth from the display array.
        model.bandDisplayValue[c.type][C_kindGain][0] = c.gain;
        model.bandDisplayValue[c.type][C_kindFrequency][0] = c.f;
        model.bandDisplayValue[c.type][C_kindBandwidth][0] = c.bandwidth;
        expectClose (plot (c.type, 1), reference.results[i], 1e-6, 1e-6,
                     "type " + juce::String (c.type) + " at " + juce::String (c.f) + " Hz");
    }
}

// The corner is f / tan(angle/2). With 90 degrees, tan 45 equals 1 and the corner sits at f. With
// 45 degrees, the 1000 Hz case puts it near 2414 Hz. The gain must stay unity to 1e-9 dB.
TEST_F (GraphResponseTest, FirstOrderAllPassHasUnitGainAndTheBilinearPhaseOfItsCorner)
{
    // Corner f / tan(angle / 2): 90 degrees puts it at f, 0 degrees at the top of the range.
    const std::vector<std::pair<double, double>> cases { { 1000, 90 }, { 1000, 45 }, { 300, 150 }, { 5000, 10 }, { 1000, 0 } };
    Reference reference;
    // Each pair is a frequency and an angle in degrees, passed to the script as "f0" and "angle".
    for (auto [f, angle] : cases)
        reference.add ("allpass1", "\"f0\": " + number (f) + ", \"angle\": " + number (angle), pointFrequencies());
    runReference (reference);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        band (VELMAR_GRAPH_ALL_PASS_FIRST, C_kindFrequency, 0, cases[i].first);
        band (VELMAR_GRAPH_ALL_PASS_FIRST, C_kindAngle, 0, cases[i].second);
        expectClose (plot (VELMAR_GRAPH_ALL_PASS_FIRST, 1), reference.results[i], 1e-9, 1e-4,
                     "angle " + juce::String (cases[i].second));
    }
}

TEST_F (GraphResponseTest, ButterworthIsTheBilinearButterworthMagnitudeAndLinkwitzRileyItsSquare)
{
    // One pass-filter case: the graph type, the corner frequency, the slope selection and the
    // family, which is 1 for Butterworth and 2 for Linkwitz-Riley.
    struct PassCase
    {
        int type;
        double f;
        int slope, filterType;
    };
    std::vector<PassCase> cases;
    // Every slope from 0 to 7 is tried as a Butterworth low-pass, a Butterworth high-pass, and a
    // Linkwitz-Riley filter that alternates between low and high.
    for (int slope = 0; slope < 8; ++slope)
    {
        cases.push_back ({ VELMAR_GRAPH_LOW_PASS, slope % 2 == 0 ? 1000.0 : 5000.0, slope, 1 });
        cases.push_back ({ VELMAR_GRAPH_HIGH_PASS, slope % 2 == 0 ? 150.0 : 1000.0, slope, 1 });
        cases.push_back ({ slope % 2 == 0 ? VELMAR_GRAPH_LOW_PASS : VELMAR_GRAPH_HIGH_PASS, 2000.0, slope, 2 });
    }

    Reference reference;
    for (const auto& c : cases)
    {
        // The Butterworth order is slope+1. Linkwitz-Riley is a Butterworth of order (slope>>1)+1
        // taken to power 2. For example, slope 3 gives order 4 for Butterworth, and order 2
        // squared for Linkwitz-Riley, also fourth order overall.
        const int order = c.filterType == 2 ? (c.slope >> 1) + 1 : c.slope + 1;
        reference.add ("butterworth", "\"f0\": " + number (c.f) + ", \"order\": " + juce::String (order)
                                          + ", \"power\": " + juce::String (c.filterType == 2 ? 2 : 1)
                                          + ", \"high\": " + (c.type == VELMAR_GRAPH_HIGH_PASS ? "true" : "false"),
                       pointFrequencies());
    }
    // The order and power are sent as integers, and "high" picks the high-pass form in the script.
    runReference (reference);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        passFilter (c.type, c.f, c.slope, c.filterType);
        const auto actual = plot (c.type, 1);
        // Only magnitudes are compared for pass filters. The reference phase is left unused.
        const auto& expected = reference.results[i].magnitude;
        for (size_t p = 0; p < expected.size(); ++p)
        {
            // The prototype tables carry about ten digits: 0.01 dB in the pass band, 0.1 % of
            // the attenuation below -20 dB.
            const double tolerance = expected[p] > -20.0 ? 0.01 : std::abs (expected[p]) * 1e-3;
            // For example, an expected -60 dB point is allowed 0.06 dB of error, while -10 dB is
            // allowed 0.01 dB.
            EXPECT_NEAR (actual.magnitude[p], expected[p], tolerance)
                << "type " << c.type << " slope " << c.slope << " family " << c.filterType << " at " << pointFrequencies()[p] << " Hz";
        }
    }
}

// A designed FIR's length depends on the band count through the table below, for example 4 bands
// gives 511 taps. "low" enables only the low-pass edge fl, "high" only the high-pass edge fh, and
// "band" both.
TEST_F (GraphResponseTest, FIRFromParametersIsTheKaiserWindowedSinc)
{
    struct FirCase
    {
        int bands;          // length 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095
        const char* mode;
        double fh, fl;
    };
    const std::vector<FirCase> cases {
        { 1, "low", 0, 3000 },
        { 4, "high", 1000, 0 },
        { 4, "band", 500, 4000 },
        { 7, "low", 0, 800 },
        { 10, "band", 100, 12000 },
        { 10, "high", 60, 0 },
    };
    const int lengths[] = { 127, 255, 383, 511, 639, 767, 1023, 2047, 3071, 4095 };

    Reference reference;
    for (const auto& c : cases)
        reference.add ("fir", "\"length\": " + juce::String (lengths[c.bands - 1]) + ", \"mode\": \"" + c.mode
                                  + "\", \"fh\": " + number (c.fh) + ", \"fl\": " + number (c.fl),
                       pointFrequencies());
    runReference (reference);

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        const juce::String mode (c.mode);
        // Enables are written only to the raw array, with the display value left at 0. This shows
        // the designed FIR reads its enables from the raw array.
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindHighEnable, 0, 0, mode != "low" ? 1 : 0);
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindLowEnable, 0, 0, mode != "high" ? 1 : 0);
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindHighFrequency, 0, c.fh);
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindLowFrequency, 0, c.fl);
        // The band count selects the filter length, here via lengths[c.bands - 1]. For example, 7
        // bands gives 1023 taps.
        const auto actual = plot (VELMAR_GRAPH_FIR_DESIGNED, c.bands);
        const auto& expected = reference.results[i];
        for (size_t p = 0; p < expected.magnitude.size(); ++p)
        {
            const juce::String where = mode + " length " + juce::String (lengths[c.bands - 1]) + " at "
                                       + juce::String (pointFrequencies()[p]) + " Hz";
            // Single-precision taps: 0.01 dB down to -40 dB; the deep stop band only has to stay deep.
            if (expected.magnitude[p] > -40.0)
            {
                EXPECT_NEAR (actual.magnitude[p], expected.magnitude[p], 0.01) << where;
                EXPECT_LT (phaseDistance (actual.phase[p], expected.phase[p]), 1e-3) << where;
            }
            else
            {
                // Where the reference lies below -40 dB, the model only has to stay below -35 dB,
                // leaving 5 dB of room for single-precision rounding.
                EXPECT_LT (actual.magnitude[p], -35.0) << where;
            }
        }
    }
}

// The first 40 taps are 0.8^k·((k%3)-1), plus 0.5 at k 0. For example, k 0 gives -0.5, k 1 gives 0
// and k 2 gives 0.64. The remaining 216 taps are zero.
TEST_F (GraphResponseTest, FIRFromTheCoefficientBlockSumsItsBigEndianTaps)
{
    // 256 taps (band count 2): a short decaying sequence, the rest of the block empty.
    std::vector<double> taps (256, 0.0);
    juce::MemoryBlock block;
    for (int k = 0; k < 40; ++k)
        taps[(size_t) k] = (double) (float) (std::pow (0.8, k) * ((k % 3) - 1.0) + (k == 0 ? 0.5 : 0.0));
    for (double tap : taps)
    {
        // Each tap is stored as a 4-byte IEEE single. swapIfLittleEndian makes the bytes
        // big-endian on any host, so 256 taps make a 1024-byte block.
        const float value = (float) tap;
        juce::uint32 bits;
        std::memcpy (&bits, &value, 4);
        const auto bigEndian = juce::ByteOrder::swapIfLittleEndian (bits);
        block.append (&bigEndian, 4);
    }
    // The coefficient FIR reads its taps from the binary array's C_binaryKind slot of band 0, not
    // from band values.
    model.bandBinaryValue[VELMAR_GRAPH_FIR_COEFFICIENTS][XControlGraphComponent::C_binaryKind][0] = block;

    Reference reference;
    // The reference receives the same taps as doubles and computes their frequency response at the
    // compared points.
    reference.add ("taps", "\"taps\": " + numberList (taps), pointFrequencies());
    runReference (reference);

    // Band count 2 is the 256-tap length, so every stored tap is used.
    const auto actual = plot (VELMAR_GRAPH_FIR_COEFFICIENTS, 2);
    const auto& expected = reference.results[0];
    for (size_t p = 0; p < expected.magnitude.size(); ++p)
    {
        EXPECT_NEAR (actual.magnitude[p], expected.magnitude[p], 1e-4) << pointFrequencies()[p];
        EXPECT_LT (phaseDistance (actual.phase[p], expected.phase[p]), 1e-5) << pointFrequencies()[p];
    }
}

TEST_F (GraphResponseTest, ZeroGainIsFlatAndOppositeGainsMirror)
{
    // Gain 0 must give exactly 0 dB and 0 rad at every point of the full 300-point curve, to
    // 1e-12.
    peakingBand (VELMAR_GRAPH_PEAKING, 0, 1000, 0, 1);
    for (double v : fullCurve (VELMAR_GRAPH_PEAKING, 1))
        EXPECT_NEAR (v, 0.0, 1e-12);
    const auto flat = plot (VELMAR_GRAPH_PEAKING, 1);
    for (double v : flat.phase)
        EXPECT_NEAR (v, 0.0, 1e-12);

    peakingBand (VELMAR_GRAPH_PEAKING, 0, 1000, 12, 1);
    const auto boost = fullCurve (VELMAR_GRAPH_PEAKING, 1);
    peakingBand (VELMAR_GRAPH_PEAKING, 0, 1000, -12, 1);
    const auto cut = fullCurve (VELMAR_GRAPH_PEAKING, 1);
    // Each point of the -12 dB curve must be the exact negative of the +12 dB curve.
    for (size_t i = 0; i < boost.size(); ++i)
        EXPECT_NEAR (boost[i], -cut[i], 1e-9) << i;
    // The 1000 Hz centre lies next to point 170 at about 1002 Hz, so the plotted peak nearly
    // reaches the full 12 dB.
    EXPECT_GT (*std::max_element (boost.begin(), boost.end()), 11.9);
}

TEST_F (GraphResponseTest, BandwidthsAreKeptBetweenAHundredthAndFourOctaves)
{
    // Each pair is a given bandwidth and the bandwidth it should act as. Here 0 and -3 act as
    // 0.01, while 6 and 4.5 act as 4.
    const std::vector<std::pair<double, double>> cases { { 0.0, 0.01 }, { -3.0, 0.01 }, { 6.0, 4.0 }, { 4.5, 4.0 } };
    for (auto [given, used] : cases)
    {
        for (int type : { VELMAR_GRAPH_PEAKING, VELMAR_GRAPH_HIGH_SHELF, VELMAR_GRAPH_LOW_SHELF, VELMAR_GRAPH_ALL_PASS_SECOND })
        {
            peakingBand (type, 0, 800, 9, used);
            const auto expected = plot (type, 1);
            peakingBand (type, 0, 800, 9, given);
            const auto actual = plot (type, 1);
            // Exact equality requires the clamped bandwidth to give bit-identical results to the
            // limit given directly.
            EXPECT_EQ (actual.magnitude, expected.magnitude) << "type " << type << " bandwidth " << given;
            EXPECT_EQ (actual.phase, expected.phase) << "type " << type << " bandwidth " << given;
        }
    }
}

TEST_F (GraphResponseTest, FrequenciesAreKeptWithinTheAudioRange)
{
    // A 2 Hz peaking band must plot like one at 20 Hz, and a 90 kHz low-pass like one at 20 kHz,
    // the ends of the plotted range.
    peakingBand (VELMAR_GRAPH_PEAKING, 0, 20, 6, 1);
    const auto low = plot (VELMAR_GRAPH_PEAKING, 1);
    peakingBand (VELMAR_GRAPH_PEAKING, 0, 2, 6, 1);
    EXPECT_EQ (plot (VELMAR_GRAPH_PEAKING, 1).magnitude, low.magnitude);

    passFilter (VELMAR_GRAPH_LOW_PASS, 20000, 3, 1);
    const auto high = plot (VELMAR_GRAPH_LOW_PASS, 1);
    passFilter (VELMAR_GRAPH_LOW_PASS, 90000, 3, 1);
    EXPECT_EQ (plot (VELMAR_GRAPH_LOW_PASS, 1).magnitude, high.magnitude);
}

TEST_F (GraphResponseTest, BypassedBandsAddNothingAndABypassedOrUntypedPassFilterIsFlat)
{
    peakingBand (VELMAR_GRAPH_PEAKING, 0, 1000, 8, 1);
    const auto one = plot (VELMAR_GRAPH_PEAKING, 1);
    peakingBand (VELMAR_GRAPH_PEAKING, 1, 4000, -10, 2);
    // Bypass is set in both display and raw. With band 1 bypassed, the two-band curve must be
    // bit-identical to band 0 alone.
    band (VELMAR_GRAPH_PEAKING, C_kindBypass, 1, 1, 1);
    const auto bypassed = plot (VELMAR_GRAPH_PEAKING, 2);
    EXPECT_EQ (bypassed.magnitude, one.magnitude);
    EXPECT_EQ (bypassed.phase, one.phase);

    for (int type : { VELMAR_GRAPH_HIGH_PASS, VELMAR_GRAPH_LOW_PASS })
    {
        passFilter (type, 1000, 3, 1);
        // A bypassed pass filter must give exactly 0 dB everywhere, regardless of its corner and
        // slope.
        band (type, C_kindBypass, 0, 1, 1);
        for (double v : fullCurve (type, 1))
            ASSERT_EQ (v, 0.0) << "bypassed type " << type;

        // Bypass is cleared first so the next checks depend only on the filter type. A family of 0
        // or a negative family must also give a flat 0 dB.
        band (type, C_kindBypass, 0, 0, 0);
        passFilter (type, 1000, 3, 0);
        for (double v : fullCurve (type, 1))
            ASSERT_EQ (v, 0.0) << "filter type 0, type " << type;
        passFilter (type, 1000, 3, -4);
        for (double v : fullCurve (type, 1))
            ASSERT_EQ (v, 0.0) << "negative filter type, type " << type;
    }
}

TEST_F (GraphResponseTest, CutoffsAreThreeDecibelsDownAndSixForLinkwitzRiley)
{
    const std::vector<double> cutoff { 1000.0 };
    // Slope 1 of family 1 is a second-order Butterworth filter, so it is 20·log10(1/√2), about
    // -3.0103 dB, at its corner.
    passFilter (VELMAR_GRAPH_LOW_PASS, 1000, 1, 1);
    EXPECT_NEAR (at (VELMAR_GRAPH_LOW_PASS, 1, cutoff).magnitude[0], -3.0103, 0.01);
    // The high-pass is the low-pass mirrored at 48 kHz - f; the rounded angle constant moves its
    // corner by under 1 %.
    passFilter (VELMAR_GRAPH_HIGH_PASS, 1000, 1, 1);
    EXPECT_NEAR (at (VELMAR_GRAPH_HIGH_PASS, 1, cutoff).magnitude[0], -3.0103, 0.1);
    // Linkwitz-Riley slope 3 is a second-order Butterworth squared, so its corner sits at twice
    // -3.0103, about -6.0206 dB.
    passFilter (VELMAR_GRAPH_LOW_PASS, 1000, 3, 2);
    EXPECT_NEAR (at (VELMAR_GRAPH_LOW_PASS, 1, cutoff).magnitude[0], -6.0206, 0.01);

    // Linkwitz-Riley slope 3 is the order-2 Butterworth applied twice, phase included.
    const auto frequencies = pointFrequencies();
    // The comparison is direct rather than through phaseDistance, so the summed phase of the
    // squared filter must come out as exactly twice the single one, without folding into ±pi.
    passFilter (VELMAR_GRAPH_HIGH_PASS, 700, 1, 1);
    const auto single = at (VELMAR_GRAPH_HIGH_PASS, 1, frequencies);
    passFilter (VELMAR_GRAPH_HIGH_PASS, 700, 3, 2);
    const auto squared = at (VELMAR_GRAPH_HIGH_PASS, 1, frequencies);
    for (size_t i = 0; i < frequencies.size(); ++i)
    {
        EXPECT_NEAR (squared.magnitude[i], 2.0 * single.magnitude[i], 1e-9);
        EXPECT_NEAR (squared.phase[i], 2.0 * single.phase[i], 1e-9);
    }
}

TEST_F (GraphResponseTest, BesselCurvesPassTheirBandAtZeroDecibelsAndFallSteadilyBeyondTheCutoff)
{
    // Even orders pass at 0 dB; the odd ones sit a little off it, their first-order section
    // leaving the pole term of the table aside.
    for (int slope = 0; slope < 8; ++slope)
    {
        // Family 3 is the Bessel family the test is named for. An odd slope gives an even order,
        // for example slope 1 gives order 2, and those pass at 0 dB, checked at 1 Hz.
        passFilter (VELMAR_GRAPH_LOW_PASS, 500, slope, 3);
        const auto low = fullCurve (VELMAR_GRAPH_LOW_PASS, 1);
        if ((slope & 1) != 0)
        {
            EXPECT_NEAR (at (VELMAR_GRAPH_LOW_PASS, 1, { 1.0 }).magnitude[0], 0.0, 1e-3) << "slope " << slope;
        }
        // From point 150, about 632 Hz, just above the 500 Hz corner, every point must fall
        // strictly below the one before it.
        for (size_t i = 150; i < low.size(); ++i)
            ASSERT_LT (low[i], low[i - 1]) << "slope " << slope << " point " << i;
        // The last point, about 19.5 kHz, must lie more than 20 dB per order down, for example
        // below -80 dB for slope 3, which is order 4.
        EXPECT_LT (low.back(), -20.0 * (slope + 1)) << "slope " << slope;

        passFilter (VELMAR_GRAPH_HIGH_PASS, 100, slope, 3);
        const auto high = fullCurve (VELMAR_GRAPH_HIGH_PASS, 1);
        if ((slope & 1) != 0)
        {
            EXPECT_NEAR (at (VELMAR_GRAPH_HIGH_PASS, 1, { 47999.0 }).magnitude[0], 0.0, 1e-3) << "slope " << slope;
        }
        // The 100 Hz high-pass must rise strictly over points 0 to 99, about 20 to 195 Hz. Its
        // even orders must reach 0 dB at 47999 Hz.
        for (size_t i = 1; i < 100; ++i)
            ASSERT_GT (high[i], high[i - 1]) << "slope " << slope << " point " << i;
    }
}

TEST_F (GraphResponseTest, TheFirstOrderSectionOfAnOddBesselUsesOnlyP3)
{
    // Orders 3, 5 and 7: the first section's P3 and the family's gain of the prototype table.
    struct Case { int slope; double p3, gain; };
    // The P3 and gain values of each case come straight from the prototype table named in the
    // comment above, and are used here as given.
    const Case cases[] = {
        { 2, 1.00000387857164, 0.14494659203348 },
        { 4, 0.99932690480944, 0.04271674025391 },
        { 6, 0.99362893173158, 0.01262600649202 },
    };
    for (const auto& c : cases)
    {
        for (const bool high : { false, true })
        {
            SCOPED_TRACE (juce::String ("slope ") + juce::String (c.slope) + (high ? " high-pass" : " low-pass"));
            const double f = 1000.0;
            // The expected terms are built with the same written constants as the model, so they
            // can match to 1e-12. The high-pass uses the mirrored frequency 48000 - f. For the
            // 1000 Hz low-pass, theta is 0.03273 and alpha comes to about 0.937.
            const double theta = (high ? 48000.0 - f : f) * 3.273e-05;
            const double alpha = std::sin (0.7854 - theta) / std::sin (0.7854 + theta);
            const auto sections = XControlGraphPlot::XdesignPassSections (high ? VELMAR_GRAPH_HIGH_PASS : VELMAR_GRAPH_LOW_PASS,
                                                                           c.slope, 3, f);
            // Slopes 2, 4 and 6 give orders 3, 5 and 7 with (slope>>1)+1 sections, for example 2
            // sections for slope 2. The first section is the first-order one.
            ASSERT_EQ (sections.size(), (c.slope >> 1) + 1);
            const auto& first = sections.getReference (0);
            const double sign = high ? -1.0 : 1.0;
            // A first-order section leaves b2 and a2 at exactly 0. The high-pass form flips the
            // sign of b1 and a1.
            EXPECT_NEAR (first.b0, c.gain * (1.0 - alpha * c.p3), 1e-12);
            EXPECT_NEAR (first.b1, sign * c.gain * (c.p3 - alpha), 1e-12);
            EXPECT_EQ (first.b2, 0.0);
            EXPECT_NEAR (first.a1, sign * -alpha, 1e-12);
            EXPECT_EQ (first.a2, 0.0);
        }
    }
}

TEST_F (GraphResponseTest, SlopeRawsOutsideTheTablesTakeTheNearestRow)
{
    for (int family : { 1, 2, 3 })
    {
        // Each pair is a given slope and the table row it should use. Below 0 it takes row 0, and
        // above 7 it takes row 7, including the int maximum, for all three families.
        for (auto [given, used] : std::vector<std::pair<int, int>> { { -1, 0 }, { -100000, 0 }, { 8, 7 }, { 2147483647, 7 } })
        {
            passFilter (VELMAR_GRAPH_HIGH_PASS, 300, used, family);
            const auto expected = plot (VELMAR_GRAPH_HIGH_PASS, 1);
            passFilter (VELMAR_GRAPH_HIGH_PASS, 300, given, family);
            const auto actual = plot (VELMAR_GRAPH_HIGH_PASS, 1);
            EXPECT_EQ (actual.magnitude, expected.magnitude) << "family " << family << " slope " << given;
        }
    }
    // Slope 99 of family 2 acts as 7, giving (7>>2)·2+2 = 4 sections. Slope -9 of family 1 acts as
    // 0, giving 1 section.
    EXPECT_EQ (XControlGraphPlot::XdesignPassSections (VELMAR_GRAPH_LOW_PASS, 99, 2, 1000).size(), 4);
    EXPECT_EQ (XControlGraphPlot::XdesignPassSections (VELMAR_GRAPH_LOW_PASS, -9, 1, 1000).size(), 1);
}

TEST_F (GraphResponseTest, SectionCountsFollowTheOrderAndTheFamily)
{
    for (int slope = 0; slope < 8; ++slope)
    {
        // Families 1 and 3 use (slope>>1)+1 sections, from 1 for slope 0 to 4 for slope 7. Family
        // 2 uses 2 sections for slopes 0 to 3 and 4 for slopes 4 to 7. Family 0 gives none.
        EXPECT_EQ (XControlGraphPlot::XdesignPassSections (VELMAR_GRAPH_LOW_PASS, slope, 1, 1000).size(), (slope >> 1) + 1);
        EXPECT_EQ (XControlGraphPlot::XdesignPassSections (VELMAR_GRAPH_LOW_PASS, slope, 3, 1000).size(), (slope >> 1) + 1);
        EXPECT_EQ (XControlGraphPlot::XdesignPassSections (VELMAR_GRAPH_HIGH_PASS, slope, 2, 1000).size(), (slope >> 2) * 2 + 2);
    }
    EXPECT_TRUE (XControlGraphPlot::XdesignPassSections (VELMAR_GRAPH_LOW_PASS, 3, 0, 1000).isEmpty());
}

TEST_F (GraphResponseTest, AllPassAnglesAreKeptBetweenZeroAnd179Point9Degrees)
{
    // Each pair is a given angle and the angle it should act as. Above 179.9 acts as 179.9, and
    // below 0 acts as 0. The phases must stay finite even at the clamped ends.
    for (auto [given, used] : std::vector<std::pair<double, double>> { { 500.0, 179.9 }, { 180.0, 179.9 }, { -20.0, 0.0 } })
    {
        band (VELMAR_GRAPH_ALL_PASS_FIRST, C_kindFrequency, 0, 2000);
        band (VELMAR_GRAPH_ALL_PASS_FIRST, C_kindAngle, 0, used);
        const auto expected = plot (VELMAR_GRAPH_ALL_PASS_FIRST, 1);
        band (VELMAR_GRAPH_ALL_PASS_FIRST, C_kindAngle, 0, given);
        const auto actual = plot (VELMAR_GRAPH_ALL_PASS_FIRST, 1);
        EXPECT_EQ (actual.phase, expected.phase) << "angle " << given;
        for (double v : actual.phase)
            EXPECT_TRUE (std::isfinite (v));
    }
}

TEST_F (GraphResponseTest, BandCountsAreKeptWithinEachTypesRange)
{
    peakingBand (VELMAR_GRAPH_PEAKING, 0, 1000, 6, 1);
    // All 32 bands are filled, so any band the count admits changes the curve.
    for (int b = 1; b < 32; ++b)
        peakingBand (VELMAR_GRAPH_PEAKING, b, 100.0 * (b + 1), 3, 1);
    // A count of 0 plots like 1, and 200 plots like 8. Because 8 differs from 7, the eighth band
    // really is included, so peaking allows at most 8 bands.
    EXPECT_EQ (plot (VELMAR_GRAPH_PEAKING, 0).magnitude, plot (VELMAR_GRAPH_PEAKING, 1).magnitude);
    EXPECT_EQ (plot (VELMAR_GRAPH_PEAKING, 200).magnitude, plot (VELMAR_GRAPH_PEAKING, 8).magnitude);
    EXPECT_NE (plot (VELMAR_GRAPH_PEAKING, 8).magnitude, plot (VELMAR_GRAPH_PEAKING, 7).magnitude);
    // The clamp works per type. For example, a graphic EQ with 3 bands rises to 10, a coefficient
    // FIR with 0 rises to 1, and a designed FIR with 11 falls to 10.
    EXPECT_EQ (XControlGraphPlot::XclampBandCount (VELMAR_GRAPH_GRAPHIC_EQ, 3), 10);
    EXPECT_EQ (XControlGraphPlot::XclampBandCount (VELMAR_GRAPH_FIR_COEFFICIENTS, 0), 1);
    EXPECT_EQ (XControlGraphPlot::XclampBandCount (VELMAR_GRAPH_FIR_DESIGNED, 11), 10);
}

TEST_F (GraphResponseTest, GraphicEqualiserBandsSitAtTheirThirdOctaveCentres)
{
    struct GeqCase
    {
        int bands, stride, offset;
        double bandwidth;
    };
    // Each case is a band count, the stride and offset into the table of graphic EQ centres, and
    // the bandwidth that count should use. For example, 15 bands take entries 1, 3, 5 and so on,
    // and 10 bands take entries 2, 5, 8 and so on.
    for (const auto& c : std::vector<GeqCase> { { 31, 1, 0, 0.33 }, { 15, 2, 1, 0.66 }, { 10, 3, 2, 1.0 } })
    {
        // A fresh component gives each count its own arrays, with every gain at 0 except band 4.
        XControlGraphComponent fresh;
        for (int b = 0; b < c.bands; ++b)
        {
            fresh.bandDisplayValue[VELMAR_GRAPH_GRAPHIC_EQ][C_kindGain][b] = b == 4 ? 6.0 : 0.0;
            fresh.bandDisplayValue[VELMAR_GRAPH_GRAPHIC_EQ][C_kindFrequency][b] = 1.0;
        }
        std::vector<double> geq (C_width);
        // Plotting writes each band's centre back into the display frequencies, replacing the 1.0
        // placed there. That is what the next check reads.
        XControlGraphPlot::XplotIndividualGraph (fresh, VELMAR_GRAPH_GRAPHIC_EQ, c.bands, C_width, geq.data(), nullptr);
        for (int b = 0; b < c.bands; ++b)
            EXPECT_EQ (fresh.bandDisplayValue[VELMAR_GRAPH_GRAPHIC_EQ][C_kindFrequency][b],
                       XControlGraphID::C_GEQFreqValue[c.stride * b + c.offset]) << c.bands << " bands, band " << b;

        // The one raised band is a peaking band at its centre with the count's bandwidth.
        peakingBand (VELMAR_GRAPH_PEAKING, 0, XControlGraphID::C_GEQFreqValue[c.stride * 4 + c.offset], 6.0, c.bandwidth);
        // The graphic EQ curve must equal a single peaking band at band 4's centre with 6 dB of
        // gain and the count's bandwidth, to 1e-9 dB.
        const auto peaking = fullCurve (VELMAR_GRAPH_PEAKING, 1);
        for (size_t i = 0; i < geq.size(); ++i)
            ASSERT_NEAR (geq[i], peaking[i], 1e-9) << c.bands << " bands, point " << i;
    }
}

TEST_F (GraphResponseTest, AGraphicEqualiserOfAnUnlistedCountPlotsEveryBandAt20Hz)
{
    for (int b = 0; b < 12; ++b)
    {
        band (VELMAR_GRAPH_GRAPHIC_EQ, C_kindGain, b, 2.0);
        band (VELMAR_GRAPH_GRAPHIC_EQ, C_kindFrequency, b, 1000.0 * (b + 1));
    }
    std::vector<double> geq (C_width);
    // Twelve is not one of the listed counts, so every band's frequency is overwritten with 20 Hz.
    XControlGraphPlot::XplotIndividualGraph (model, VELMAR_GRAPH_GRAPHIC_EQ, 12, C_width, geq.data(), nullptr);
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ (model.bandDisplayValue[VELMAR_GRAPH_GRAPHIC_EQ][C_kindFrequency][b], 20.0) << b;

    // Twelve equal 2 dB bands at 20 Hz, each with bandwidth 0.33, add in dB to twelve times one
    // band's curve.
    peakingBand (VELMAR_GRAPH_PEAKING, 0, 20.0, 2.0, 0.33);
    const auto one = fullCurve (VELMAR_GRAPH_PEAKING, 1);
    for (size_t i = 0; i < geq.size(); ++i)
        ASSERT_NEAR (geq[i], 12.0 * one[i], 1e-9) << i;
}

TEST_F (GraphResponseTest, EmptyFIRFiltersLie80DecibelsDown)
{
    // Band-pass whose low-pass edge is not above its high-pass edge.
    for (double low : { 2000.0, 1999.0, 300.0 })
    {
        // Both passes are enabled, and the low edge is at or below the 2000 Hz high edge, which
        // leaves no pass band, so every point must be exactly -80 dB.
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindHighEnable, 0, 1, 1);
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindLowEnable, 0, 1, 1);
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindHighFrequency, 0, 2000);
        band (VELMAR_GRAPH_FIR_DESIGNED, C_kindLowFrequency, 0, low);
        for (double v : fullCurve (VELMAR_GRAPH_FIR_DESIGNED, 3))
            ASSERT_EQ (v, -80.0) << "low edge " << low;
    }

    // No coefficients at all.
    for (int bands : { 1, 10 })
        for (double v : fullCurve (VELMAR_GRAPH_FIR_COEFFICIENTS, bands))
            ASSERT_EQ (v, -80.0);
}

TEST_F (GraphResponseTest, AnFIRWithNeitherPassEnabledIsFlat)
{
    // Both enables keep their raw value 0, so the 2000 Hz edge is ignored and the 5-band filter
    // must be 0 dB and 0 rad at every point.
    band (VELMAR_GRAPH_FIR_DESIGNED, C_kindHighFrequency, 0, 2000);
    const auto curve = plot (VELMAR_GRAPH_FIR_DESIGNED, 5);
    for (size_t i = 0; i < curve.magnitude.size(); ++i)
    {
        EXPECT_NEAR (curve.magnitude[i], 0.0, 1e-6);
        EXPECT_NEAR (curve.phase[i], 0.0, 1e-6);
    }
}

TEST_F (GraphResponseTest, FIRPointsAreComputedAtWholeHertz)
{
    band (VELMAR_GRAPH_FIR_DESIGNED, C_kindLowEnable, 0, 1, 1);
    band (VELMAR_GRAPH_FIR_DESIGNED, C_kindLowFrequency, 0, 1000);
    // A frequency of 1000.7 Hz must give the same result as 1000 Hz, not 1001 Hz, so the fraction
    // is dropped rather than rounded.
    const auto curve = at (VELMAR_GRAPH_FIR_DESIGNED, 2, { 1000.0, 1000.7, 1001.0 });
    EXPECT_EQ (curve.magnitude[0], curve.magnitude[1]);
    EXPECT_EQ (curve.phase[0], curve.phase[1]);
    EXPECT_NE (curve.magnitude[0], curve.magnitude[2]);
}

TEST_F (GraphResponseTest, OversizedCoefficientBlocksAreReadOnlyAsFarAsTheFilterLength)
{
    // This builds a block of count big-endian floats of a slowly decaying sine, each different, so
    // any tap read past the filter length would change the curve.
    auto blockOf = [] (int count)
    {
        juce::MemoryBlock block;
        for (int k = 0; k < count; ++k)
        {
            const float value = (float) std::sin (0.37 * k) / (1.0f + k * 0.01f);
            juce::uint32 bits;
            std::memcpy (&bits, &value, 4);
            const auto bigEndian = juce::ByteOrder::swapIfLittleEndian (bits);
            block.append (&bigEndian, 4);
        }
        return block;
    };
    auto& stored = model.bandBinaryValue[VELMAR_GRAPH_FIR_COEFFICIENTS][XControlGraphComponent::C_binaryKind][0];

    // Band count 10 is 4096 taps; band count 1 is 128.
    for (auto [bands, length] : std::vector<std::pair<int, int>> { { 10, 4096 }, { 1, 128 } })
    {
        stored = blockOf (length);
        const auto exact = plot (VELMAR_GRAPH_FIR_COEFFICIENTS, bands);
        for (int oversized : { length + 1, 4105, 5000, 20000 })
        {
            // Extra whole floats and two stray bytes at the end must leave the curve bit-identical
            // to the exact-length block.
            stored = blockOf (oversized);
            stored.append ("\x01\x02", 2);      // a ragged end too
            const auto actual = plot (VELMAR_GRAPH_FIR_COEFFICIENTS, bands);
            EXPECT_EQ (actual.magnitude, exact.magnitude) << bands << " bands, " << oversized << " floats";
            EXPECT_EQ (actual.phase, exact.phase) << bands << " bands, " << oversized << " floats";
        }
    }
    // The buffer past the taps stays clear.
    for (int k = 4096; k < XControlGraphPlot::C_firTapCapacity; ++k)
        ASSERT_EQ (XControlGraphPlot::C_nFIRCoefReg[k], 0.0f) << k;
}

TEST_F (GraphResponseTest, ShortCoefficientBlocksLeaveTheRemainingTapsAtZero)
{
    auto& stored = model.bandBinaryValue[VELMAR_GRAPH_FIR_COEFFICIENTS][XControlGraphComponent::C_binaryKind][0];
    // The 4 bytes hold one tap of 1.0, and the extra single byte is too short to be a tap. A lone
    // unit tap with every other tap zero gives a flat 0 dB curve.
    const juce::uint8 one[] = { 0x3F, 0x80, 0x00, 0x00 };      // 1.0f big-endian
    stored = juce::MemoryBlock (one, 4);
    stored.append ("\x3F", 1);
    for (double v : fullCurve (VELMAR_GRAPH_FIR_COEFFICIENTS, 4))
        ASSERT_NEAR (v, 0.0, 1e-9);
}

TEST (GraphFinalCurveTest, OnePresentTypeIsCopiedAndClippedToTheGainRange)
{
    constexpr int n = 4;
    const double magnitude[n] = { -50.0, 10.0, 45.0, -5.0 };
    const double phase[n] = { 4.0, 1.0, -4.0, 0.5 };
    bool present[10] = {};
    const double* magnitudes[10] = {};
    const double* phases[10] = {};
    present[3] = true;
    magnitudes[3] = magnitude;
    phases[3] = phase;

    double finalMagnitude[n], finalPhase[n];
    // The argument order is count, then the gain maximum of 40, then the minimum of -40.
    // Magnitudes are clipped to that range, so -50 becomes -40 and 45 becomes 40. Phases are
    // clipped to ±C_halfTurn, so 4 becomes C_halfTurn.
    XControlGraphPlot::XplotFinalGraph (present, magnitudes, phases, n, 40.0, -40.0, finalMagnitude, finalPhase);
    const double expectedMagnitude[n] = { -40.0, 10.0, 40.0, -5.0 };
    const double expectedPhase[n] = { XControlGraphPlot::C_halfTurn, 1.0, -XControlGraphPlot::C_halfTurn, 0.5 };
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ (finalMagnitude[i], expectedMagnitude[i]) << i;
        EXPECT_EQ (finalPhase[i], expectedPhase[i]) << i;
    }
}

TEST (GraphFinalCurveTest, PresentTypesAddAndTypesWithoutCurvesAddNothing)
{
    constexpr int n = 3;
    const double a[n] = { 1.0, 2.0, 3.0 }, b[n] = { 10.0, -20.0, 30.0 };
    const double pa[n] = { 0.1, 0.2, 0.3 }, pb[n] = { 1.0, 1.0, 1.0 };
    bool present[10] = {};
    const double* magnitudes[10] = {};
    const double* phases[10] = {};
    // Only types marked present that also have buffers contribute. Type 9 is present but has no
    // curves, and type 2 has curves but is not present, so neither adds anything.
    present[0] = present[6] = present[9] = true;        // 9 present without buffers
    magnitudes[0] = a;
    phases[0] = pa;
    magnitudes[6] = b;
    phases[6] = pb;
    magnitudes[2] = b;                                  // not present: ignored
    phases[2] = pb;

    double finalMagnitude[n], finalPhase[n];
    XControlGraphPlot::XplotFinalGraph (present, magnitudes, phases, n, 20.0, -10.0, finalMagnitude, finalPhase);
    // Point 0 sums to 1 + 10 = 11. Point 1 sums to 2 - 20 = -18, clipped up to the minimum of -10.
    // Point 2 sums to 33, clipped down to the maximum of 20. Phases add without clipping: 0.1 + 1
    // = 1.1.
    EXPECT_EQ (finalMagnitude[0], 11.0);
    EXPECT_EQ (finalMagnitude[1], -10.0);
    EXPECT_EQ (finalMagnitude[2], 20.0);
    EXPECT_NEAR (finalPhase[0], 1.1, 1e-12);
    EXPECT_NEAR (finalPhase[2], 1.3, 1e-12);
}

TEST (GraphFinalCurveTest, AGainRangeWithoutHeightDrawsNoMagnitude)
{
    const double magnitude[3] = { 1.0, 2.0, 3.0 };
    const double phase[3] = { 0.0, 1.0, -1.0 };
    // The arguments after the count are plot height, baseline, gain maximum and gain minimum.
    // Equal limits give an empty magnitude path, while a real range or the phase path still draws.
    EXPECT_TRUE (XControlGraphPlot::XcreateMagnitudePath (magnitude, 3, 100, 50, 10.0, 10.0).isEmpty());
    EXPECT_FALSE (XControlGraphPlot::XcreateMagnitudePath (magnitude, 3, 100, 50, 10.0, -10.0).isEmpty());
    EXPECT_FALSE (XControlGraphPlot::XcreatePhasePath (phase, 3, 100).isEmpty());

    // The sum is still kept to the (empty) range without dividing.
    bool present[10] = { true };
    const double* magnitudes[10] = { magnitude };
    const double* phases[10] = { phase };
    double finalMagnitude[3], finalPhase[3];
    // With a maximum and minimum both at 10, every summed value must come out as exactly 10.
    XControlGraphPlot::XplotFinalGraph (present, magnitudes, phases, 3, 10.0, 10.0, finalMagnitude, finalPhase);
    for (double v : finalMagnitude)
        EXPECT_EQ (v, 10.0);
}

TEST (GraphFinalCurveTest, CurvePathsSpanThePlotAndCloseOnTheirAxes)
{
    constexpr int n = 200;
    std::vector<double> magnitude (n), phase (n);
    for (int i = 0; i < n; ++i)
    {
        magnitude[(size_t) i] = i < 100 ? 40.0 : -40.0;
        phase[(size_t) i] = i < 100 ? XControlGraphPlot::C_halfTurn : -XControlGraphPlot::C_halfTurn;
    }
    // Plot 200 x 100 at (30, 20); 0 dB at the baseline 50.
    const auto mag = XControlGraphPlot::XcreateMagnitudePath (magnitude.data(), n, 100, 50, 40.0, -40.0);
    // The expected bounds put the plot's left edge at x 30 and top at y 20. With 200 points one
    // pixel apart, the path is 199 wide, and ±40 dB reaches both the top and bottom of the 100
    // height.
    EXPECT_EQ (mag.getBounds(), juce::Rectangle<float> (30.0f, 20.0f, 199.0f, 100.0f));
    // The magnitude path closes on the 0 dB baseline, at y 70 in these coordinates. It fills above
    // that line where the curve is +40, and below it where the curve is -40.
    EXPECT_TRUE (mag.contains (60.0f, 40.0f));         // above the baseline where the curve is high
    EXPECT_FALSE (mag.contains (60.0f, 90.0f));
    EXPECT_TRUE (mag.contains (180.0f, 90.0f));        // below it where the curve is low

    const auto ph = XControlGraphPlot::XcreatePhasePath (phase.data(), n, 100);
    // Phases of ±C_halfTurn span the full height, from y 20 to y 120. The path closes on its
    // middle axis, so it holds points above that axis on the left and below it on the right.
    EXPECT_NEAR (ph.getBounds().getY(), 20.0f, 1e-3f);
    EXPECT_NEAR (ph.getBounds().getBottom(), 120.0f, 1e-3f);
    EXPECT_TRUE (ph.contains (60.0f, 40.0f));
    EXPECT_TRUE (ph.contains (180.0f, 100.0f));
}

} // namespace graphresponsetest
