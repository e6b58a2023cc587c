/*
 * Computes magnitude and phase responses for the graph control's filter types and turns them into
 * drawable paths. Equaliser, shelf and all-pass bands become biquad sections normalised by a0.
 * High- and low-pass filters are built from the C_butCoefBiquad rows, or from the C_besCoefBiquad
 * rows for filter type 3 or more, and filter type 2 cascades them twice. The FIR types fill the
 * shared tap register C_nFIRCoefReg, either from a device block or with a Kaiser-windowed sinc
 * design, and are evaluated by a direct DFT. XplotIndividualGraph samples one type on a log grid,
 * XplotFinalGraph sums and clamps the present types, and the path builders map the result to
 * pixels.
 */
#include "gui/controls/XControlGraphPlot.h"
#include "controls/XControlGraphComponent.h"
#include "modules/dsp/XDSPModuleComponent.h"

namespace
{
    // Slot indices into the band value arrays by meaning; for example, value[graphPlotKindGain][b]
    // is band b's gain.
    constexpr int graphPlotKindGain = XControlGraphID::SLOT_GAIN;
    constexpr int graphPlotKindFrequency = XControlGraphID::SLOT_FREQUENCY;
    constexpr int graphPlotKindBandwidth = XControlGraphID::SLOT_BANDWIDTH;
    constexpr int graphPlotKindSlope = XControlGraphID::SLOT_SLOPE;
    constexpr int graphPlotKindAngle = XControlGraphID::SLOT_ANGLE;
    constexpr int graphPlotKindBypass = XControlGraphID::SLOT_BYPASS;
    constexpr int graphPlotKindFilterType = XControlGraphID::SLOT_FILTER_TYPE;

    // 2 pi / 48000 and pi / 48000 as the sections use them.
    constexpr double graphPlotAngle48k = 0.0001309;
    // The half angle is used for the pre-warped tangent of the peaking design and as the full
    // angle of the pass filters, which run at 96 kHz.
    constexpr double graphPlotHalfAngle48k = 6.545e-05;

    // Clamps into [low, high]; a NaN value passes through unchanged because both comparisons are
    // false.
    double graphPlotLimit (double value, double low, double high)
    {
        return value < low ? low : (value > high ? high : value);
    }

    // Adds the response of one section at angle x (radians per sample) to the point.
    void graphPlotAddSection (const XControlGraphPlot::Section& s, double x, double& magnitude, double& phase)
    {
        // Evaluates the section at z = e^(jx) with numerator and denominator multiplied by z².
        // That makes b0 pair with the 2x terms, and the leading denominator coefficient is the
        // implicit 1 of a section already divided by a0.
        const double c1 = std::cos (x), s1 = std::sin (x);
        const double c2 = std::cos (2.0 * x), s2 = std::sin (2.0 * x);
        const double nr = s.b0 * c2 + s.b1 * c1 + s.b2;
        const double ni = s.b0 * s2 + s.b1 * s1;
        const double dr = c2 + s.a1 * c1 + s.a2;
        const double di = s2 + s.a1 * s1;
        // Adds the section's gain in dB; cascaded sections multiply, so their dB values add. For
        // example, |H| = 2 adds about 6.02 dB, and a zero numerator adds minus infinity.
        magnitude += 20.0 * std::log10 (std::sqrt ((nr * nr + ni * ni) / (dr * dr + di * di)));
        // Adds arg(D) − arg(N), computed as atan2 of the imaginary and real parts of D·conj(N);
        // the sum over sections is not wrapped here.
        phase += std::atan2 (nr * di - ni * dr, nr * dr + ni * di);
    }

    // Modified Bessel function of the first kind, order 0 (polynomial approximations).
    float graphPlotBesselI0 (float x)
    {
        // Uses two polynomial ranges split at |x| = 3.75; the upper range is scaled by e^|x| /
        // sqrt(|x|).
        const float ax = std::abs (x);
        if (ax < 3.75f)
        {
            const float t = (x / 3.75f) * (x / 3.75f);
            return 1.0f + t * (3.5156229f + t * (3.0899424f + t * (1.2067492f + t * (0.2659732f + t * (0.0360768f + t * 0.0045813f)))));
        }
        const float t = 3.75f / ax;
        return (std::exp (ax) / std::sqrt (ax))
               * (0.39894228f + t * (0.01328592f + t * (0.00225319f + t * (-0.00157565f + t * (0.00916281f
                  + t * (-0.02057706f + t * (0.02635537f + t * (-0.01647633f + t * 0.00392377f))))))));
    }

    // The biquad sections of the equaliser, shelf and all-pass types; bypassed bands have none.
    juce::Array<XControlGraphPlot::Section> graphPlotDesignBands (XControlGraphComponent& model, int t, int n)
    {
        juce::Array<XControlGraphPlot::Section> sections;
        // The band values are indexed by slot and then by band: value[slot][b].
        const auto& value = model.bandDisplayValue[t];
        for (int b = 0; b < n; ++b)
        {
            // Gain applies to the types up to VELMAR_GRAPH_LOW_SHELF in enum order and to the
            // graphic EQ. Bandwidth applies to the same ordered types and to the second-order
            // all-pass; other types take 0.
            const bool usesGain = t <= VELMAR_GRAPH_LOW_SHELF || t == VELMAR_GRAPH_GRAPHIC_EQ;
            const bool usesBandwidth = t <= VELMAR_GRAPH_LOW_SHELF || t == VELMAR_GRAPH_ALL_PASS_SECOND;
            const double g = usesGain ? value[graphPlotKindGain][b] : 0.0;
            // The frequency is clamped to 20 Hz to 20 kHz, and the bandwidth, in octaves as the Q
            // formula below takes it, to 0.01 to 4.
            double f = graphPlotLimit (value[graphPlotKindFrequency][b], 20.0, 20000.0);
            double bw = usesBandwidth ? graphPlotLimit (value[graphPlotKindBandwidth][b], 0.01, 4.0) : 0.0;

            if (t == VELMAR_GRAPH_ALL_PASS_FIRST)
            {
                // The handle delivers 0 to 179.9 degrees; a tangent of 0 puts the corner at the top.
                const double angle = graphPlotLimit (value[graphPlotKindAngle][b], 0.0, 179.9);
                const double tangent = std::tan (angle * 3.1416 / 360.0);
                // For example, angle 90 gives tan(about 45°) ≈ 1, so f stays; angle 45 gives
                // tan(22.5°) ≈ 0.414, which moves 1000 Hz to about 2414 Hz.
                f = tangent > 0.0 ? graphPlotLimit (f / tangent, 20.0, 20000.0) : 20000.0;
            }
            else if (t == VELMAR_GRAPH_GRAPHIC_EQ)
            {
                // Graphic EQ bands take fixed centres from C_GEQFreqValue: every entry at 31
                // bands, every second one from index 1 at 15, and every third one from index 2 at
                // 10. For example, at 10 bands band 0 uses entry 2 and band 9 uses entry 29.
                if (n == 31)
                {
                    bw = 0.33;
                    f = XControlGraphID::C_GEQFreqValue[b];
                }
                else if (n == 15)
                {
                    bw = 0.66;
                    f = XControlGraphID::C_GEQFreqValue[2 * b + 1];
                }
                else if (n == 10)
                {
                    bw = 1.0;
                    f = XControlGraphID::C_GEQFreqValue[3 * b + 2];
                }
                else
                {
                    bw = 0.33;
                    // Any other band count puts every band at 20 Hz.
                    f = 20.0;
                }
                // The band's handle sits at the frequency used.
                model.bandValue[t][graphPlotKindFrequency][b] = f;
                // This write-back runs before the bypass check, so bypassed graphic EQ bands are
                // moved as well.
                model.bandDisplayValue[t][graphPlotKindFrequency][b] = f;
            }

            // A raw bypass of 1 drops the band's section; any other raw value counts as active.
            if (model.bandRawValue[t][graphPlotKindBypass][b] == 1)
                continue;

            // A is 10^(g/40); for example, g = 12 dB gives A ≈ 1.995, and its square is the linear
            // gain.
            const double A = std::pow (10.0, g / 40.0);
            const double w0 = f * graphPlotAngle48k;
            const double sinW0 = std::sin (w0), cosW0 = std::cos (w0);
            // Q comes from the octave bandwidth: bw = 1 gives sqrt(2) / (2 − 1) ≈ 1.414. The
            // first-order all-pass has no Q and uses 0.
            const double Q = t == VELMAR_GRAPH_ALL_PASS_FIRST ? 0.0 : std::pow (2.0, bw / 2.0) / (std::pow (2.0, bw) - 1.0);
            double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

            switch (t)
            {
                case VELMAR_GRAPH_PEAKING:
                case VELMAR_GRAPH_GRAPHIC_EQ:
                {
                    // Works on the linear gain G = A² and the pre-warped tangent K. A boost (G ≥
                    // 1) multiplies the numerator's K/Q term by G, and a cut divides the
                    // denominator's term by G, so cuts mirror boosts. With G = 1 both terms equal
                    // K/Q, numerator equals denominator, and the section adds 0 dB.
                    const double G = A * A;
                    const double K = std::tan (f * graphPlotHalfAngle48k);
                    const double d = G < 1.0 ? K / (Q * G) : K / Q;
                    const double p = G >= 1.0 ? G * K / Q : K / Q;
                    const double D = 1.0 + d + K * K;
                    b0 = (1.0 + p + K * K) / D;
                    b1 = 2.0 * (K * K - 1.0) / D;
                    b2 = (1.0 - p + K * K) / D;
                    // a1 equals b1 because both reduce to 2(K² − 1) / D.
                    a1 = b1;
                    a2 = (1.0 - d + K * K) / D;
                    break;
                }
                case VELMAR_GRAPH_HIGH_SHELF:
                case VELMAR_GRAPH_LOW_SHELF:
                {
                    // beta = sqrt(A)·sin(w0) / Q; sign is +1 for the high shelf and −1 for the low
                    // shelf. a0 is divided out when the section is stored.
                    const double beta = std::sqrt (A) * sinW0 / Q;
                    const double sign = t == VELMAR_GRAPH_HIGH_SHELF ? 1.0 : -1.0;
                    b0 = A * ((A + 1) + sign * (A - 1) * cosW0 + beta);
                    b1 = -sign * 2.0 * A * ((A - 1) + sign * (A + 1) * cosW0);
                    b2 = A * ((A + 1) + sign * (A - 1) * cosW0 - beta);
                    a0 = (A + 1) - sign * (A - 1) * cosW0 + beta;
                    a1 = sign * 2.0 * ((A - 1) - sign * (A + 1) * cosW0);
                    a2 = (A + 1) - sign * (A - 1) * cosW0 - beta;
                    break;
                }
                case VELMAR_GRAPH_ALL_PASS_FIRST:
                {
                    const double c = sinW0 / std::tan ((w0 + 1.5708) / 2.0) - cosW0;
                    // The section is (c + z⁻¹) / (1 + c z⁻¹), whose magnitude is 0 dB for any real
                    // c, so it adds phase only.
                    b0 = c;
                    b1 = 1.0;
                    a1 = c;
                    break;
                }
                case VELMAR_GRAPH_ALL_PASS_SECOND:
                {
                    // The pole radius r is held between 1 − r0 and 0.999999, so the poles stay
                    // inside the unit circle. The zeros sit at radius 1/r, so the magnitude stays
                    // flat. For example, f = 1000 Hz with Q ≈ 1.414 gives r0 ≈ 0.0531 and r ≈
                    // 0.955.
                    const double r0 = f / 19200.0 + 0.001;
                    const double r = juce::jmin (0.999999, juce::jmax (1.0 - r0, std::log10 (Q + 0.5) / 1.86 * r0 + 1.0 - r0));
                    b0 = r * r;
                    b1 = -2.0 * r * cosW0;
                    b2 = 1.0;
                    a1 = b1;
                    a2 = r * r;
                    break;
                }
                // Types without a case keep the unity section b0 = 1, which adds 0 dB and no
                // phase.
                default:
                    break;
            }

            // The section is stored divided by a0, which graphPlotAddSection relies on by treating
            // the leading denominator coefficient as 1.
            sections.add ({ b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 });
        }
        return sections;
    }
}

// Points are log-spaced from 20 Hz, one decade per third of the point count. For example, 300
// points give 100 points per decade, so point 100 is 200 Hz and point 299 is about 19.5 kHz.
double XControlGraphPlot::XpointFrequency (int point, int numPoints)
{
    // A plot under three points wide still spans from 20 Hz.
    const int third = juce::jmax (1, numPoints / 3);
    return 20.0 * std::pow (10.0, (double) point / (double) third);
}

// Returns 0 for an unknown graph type; otherwise the count is clamped to that type's minimum and
// maximum from XControlGraphID.
int XControlGraphPlot::XclampBandCount (int graphType, int bandCount)
{
    if (graphType < 0 || graphType >= C_numGraphTypes)
        return 0;
    return juce::jlimit (XControlGraphID::C_minNumOfBand[graphType], XControlGraphID::C_maxNumOfBand[graphType], bandCount);
}

juce::Array<XControlGraphPlot::Section> XControlGraphPlot::XdesignPassSections (int graphType, int slope, int filterType,
                                                                                double frequency)
{
    juce::Array<Section> sections;
    // Filter type 0 or below means no filter; the empty list then adds 0 dB and no phase.
    if (filterType <= 0)
        return sections;

    // Slope raws beyond the tables take the nearest row.
    const int s = juce::jlimit (0, 7, slope);
    const bool linkwitzRiley = filterType == 2;
    const bool bessel = filterType >= 3;
    // Filter type 2 halves the slope row and repeats the sections twice. For example, slope 3 uses
    // row 1 (order 2) cascaded twice, giving order 4 overall.
    const int row = linkwitzRiley ? (s >> 1) : s;
    const int order = row + 1;
    const auto& table = bessel ? C_besCoefBiquad[row] : C_butCoefBiquad[row];
    const double gain = bessel ? C_besCoefGain[row] : C_butCoefGain[row];

    const bool highPass = graphType == VELMAR_GRAPH_HIGH_PASS;
    // For example, a 100 Hz high pass is designed as a 47900 Hz low pass and then mirrored below.
    const double shifted = highPass ? 48000.0 - frequency : frequency;
    const double theta = shifted * 3.273e-05;
    const double alpha = std::sin (0.7854 - theta) / std::sin (0.7854 + theta);
    const double alpha2 = alpha * alpha;

    for (int copy = 0; copy < (linkwitzRiley ? 2 : 1); ++copy)
    {
        // The row needs (order + 1) / 2 sections; for example, order 5 gives three, and the first
        // of them is first order.
        for (int i = 0; i < (order + 1) / 2; ++i)
        {
            const double* P = table[i];
            // The row's overall gain is applied once, on the first section only.
            const double k = i == 0 ? gain : 1.0;
            Section section;
            if (i == 0 && (order & 1) != 0)
            {
                // The first-order section takes only P3 of the row: the pole term P1 of the
                // Bessel rows is left aside.
                section.b0 = k * (1.0 - alpha * P[3]);
                section.b1 = k * (P[3] - alpha);
                section.a1 = -alpha;
            }
            else
            {
                // Second-order sections map the row's P[0] to P[3] through alpha into numerator n
                // and denominator d, then divide by d0.
                const double n0 = 1.0 - alpha * P[3] + alpha2 * P[2];
                const double n1 = P[3] * (1.0 + alpha2) - 2.0 * alpha * (1.0 + P[2]);
                const double n2 = alpha2 - alpha * P[3] + P[2];
                const double d0 = 1.0 + alpha * P[1] - alpha2 * P[0];
                const double d1 = -P[1] * (1.0 + alpha2) - 2.0 * alpha * (1.0 - P[0]);
                const double d2 = alpha2 + alpha * P[1] - P[0];
                section.b0 = k * n0 / d0;
                section.b1 = k * n1 / d0;
                section.b2 = k * n2 / d0;
                section.a1 = d1 / d0;
                section.a2 = d2 / d0;
            }
            // Negating b1 and a1 substitutes −z for z, which reflects the response about half the
            // sample rate. At 96 kHz the low pass designed at 48000 − f becomes a high pass at f.
            if (highPass)
            {
                section.b1 = -section.b1;
                section.a1 = -section.a1;
            }
            sections.add (section);
        }
    }
    return sections;
}

// Fills the shared tap register and returns how many taps the response should sum. The register is
// zeroed first, so taps past those loaded or designed stay 0.
int XControlGraphPlot::XloadFIRTaps (XControlGraphComponent& model, int graphType, int bandCount)
{
    // C_nFIRCoefReg is static, so filling it and reading it are kept to the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
    const int n = XclampBandCount (graphType, bandCount);
    std::fill (std::begin (C_nFIRCoefReg), std::end (C_nFIRCoefReg), 0.0f);

    if (graphType == VELMAR_GRAPH_FIR_COEFFICIENTS)
    {
        // The coefficient type's length is one more than the table entry; the lookup at n − 1
        // needs n to be at least 1.
        const int length = XDSPModuleComponent::C_firTapTable[n - 1] + 1;
        // The block comes from the device: at most the filter's length is read.
        const auto& block = model.bandBinaryValue[graphType][XControlGraphComponent::C_binaryKind][0];
        // Each tap takes 4 bytes, so a 40-byte block yields at most 10 taps, further limited by
        // the filter length and the register capacity.
        const int count = juce::jmin ((int) (block.getSize() / 4), length, C_firTapCapacity);
        const auto* bytes = static_cast<const juce::uint8*> (block.getData());
        for (int k = 0; k < count; ++k)
        {
            // Taps arrive as big-endian 32-bit floats. The bytes are assembled into an integer
            // whose bits memcpy copies into a float, which keeps the type pun defined where a
            // pointer cast would not be.
            const auto bits = juce::ByteOrder::bigEndianInt (bytes + 4 * k);
            float tap;
            std::memcpy (&tap, &bits, sizeof (tap));
            C_nFIRCoefReg[k] = tap;
        }
        // The full length is returned even when the block held fewer taps; the rest stay 0.
        return length;
    }

    const int length = XDSPModuleComponent::C_firTapTable[n - 1];
    // The centre is the middle tap; for example, length 100 gives centre 50.
    const int centre = length / 2;
    const bool highEnabled = model.bandRawValue[graphType][XControlGraphID::SLOT_FIXED_1][0] != 0;
    const bool lowEnabled = model.bandRawValue[graphType][XControlGraphID::SLOT_FIXED_2][0] != 0;
    // Fixed slot 1 enables the high-pass edge and slot 2 the low-pass edge. Mode 1 builds a high
    // pass, mode 2 a low pass and mode 3 a band pass.
    const int mode = (highEnabled ? 1 : 0) | (lowEnabled ? 2 : 0);

    if (mode == 0)
    {
        // With both edges off the taps are a single unit at index 0, which gives a flat 0 dB line
        // and skips the mirroring below.
        C_nFIRCoefReg[0] = 1.0f;
        return length;
    }

    // Kaiser window, beta 12.265.
    float window[C_firTapCapacity / 2 + 1];
    // The edge and centre values are set directly; the loop fills only the indices between them.
    window[0] = 4.0942792e-05f;
    window[centre] = 1.0f;
    for (int k = 1; k < centre; ++k)
    {
        // x runs from about −1 near the edge to 0 at k = (length − 1) / 2; for example, at length
        // 100, k = 1 gives x ≈ −0.97.
        const float x = (float) (k - (length - 1) / 2) * 2.0f / (float) (length - 1);
        window[k] = graphPlotBesselI0 (12.265f * std::sqrt (1.0f - x * x)) * 4.0942792111309245e-05f;
    }

    // lengthStep picks one frequency-limit entry per 50 taps; for example, length 200 gives step 4
    // and entry 3.
    const int lengthStep = length / 50;
    const float minimum = (float) C_nFIRFreqLimit[lengthStep - 1];
    const float fHigh = juce::jmax ((float) model.bandDisplayValue[graphType][XControlGraphID::SLOT_FIXED_3][0], minimum);
    // Edges below the length's minimum are raised to it. The low-pass floor grows with the step:
    // at step 4 it is the integer part of 0.51875 × minimum, so a minimum of 100 gives 51.
    const float fLow = juce::jmax ((float) model.bandDisplayValue[graphType][XControlGraphID::SLOT_FIXED_4][0],
                                   (float) (int) (((float) (lengthStep - 1) * 0.5f / 80.0f + 0.5f) * minimum));
    const float u = 2.0833333e-05f;
    const float pi = 3.1415927f;
    auto* h = C_nFIRCoefReg;

    if (mode == 1)
    {
        for (int k = 0; k < centre; ++k)
        {
            const float m = (float) (k - centre) * pi;
            // The high pass is a centre impulse minus a windowed sinc low pass; only the taps
            // before the centre are computed here.
            h[k] = -std::sin (2.0f * fHigh * u * m) / m * window[k];
        }
        h[centre] = 1.0f - 2.0f * fHigh * u;
    }
    else if (mode == 2)
    {
        for (int k = 0; k < centre; ++k)
        {
            const float m = (float) (k - centre) * pi;
            h[k] = std::sin (2.0f * fLow * u * m) / m * window[k];
        }
        h[centre] = 2.0f * fLow * u;
    }
    else if (fLow > fHigh)
    {
        // The band pass is a windowed sinc of width v, modulated by a cosine at the mean of the
        // two edges.
        const float v = (fLow - fHigh) * u;
        h[0] = window[0] * v;
        for (int k = 1; k < centre; ++k)
        {
            const float m = (float) (k - centre) * pi;
            h[k] = 2.0f * std::cos ((fHigh + fLow) * u * m) * std::sin (v * m) / m * window[k];
        }
        h[centre] = 2.0f * v;
    }
    // A band-pass whose low-pass edge is not above its high-pass edge keeps every tap at 0.

    for (int k = 0; k < centre; ++k)
        h[length - 1 - k] = h[k];
    // By here the first half has been mirrored onto the second, so the taps are symmetric about
    // the centre.
    return length;
}

// Both outputs are zeroed first, and either may be null. An unknown type, a bypassed pass filter
// or an empty section list therefore leaves a flat 0 dB line with 0 phase.
void XControlGraphPlot::XcomputeResponse (XControlGraphComponent& model, int graphType, int bandCount,
                                          const double* frequencies, int count, double* magnitude, double* phase)
{
    if (count <= 0 || frequencies == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        if (magnitude != nullptr)
            magnitude[i] = 0.0;
        if (phase != nullptr)
            phase[i] = 0.0;
    }
    if (graphType < 0 || graphType >= C_numGraphTypes)
        return;

    const int n = XclampBandCount (graphType, bandCount);

    if (graphType == VELMAR_GRAPH_FIR_DESIGNED || graphType == VELMAR_GRAPH_FIR_COEFFICIENTS)
    {
        const int length = XloadFIRTaps (model, graphType, n);
        for (int i = 0; i < count; ++i)
        {
            // Frequencies are floored to whole hertz before the DFT at 48 kHz.
            const double omega = std::floor (frequencies[i]) * 6.2831854820251465 / 48000.0;
            double c = 0.0, s = 0.0;
            for (int k = 0; k < length; ++k)
            {
                // A direct DFT over every tap, costing one pass over the length for each
                // frequency.
                c += (double) C_nFIRCoefReg[k] * std::cos (k * omega);
                s += (double) C_nFIRCoefReg[k] * std::sin (k * omega);
            }
            const double power = c * c + s * s;
            if (magnitude != nullptr)
                magnitude[i] = (float) (power == 0.0 ? -80.0 : 10.0 * std::log10 (power));
            if (phase != nullptr)
                phase[i] = (float) std::atan2 (-s, c);
        }
        return;
    }

    juce::Array<Section> sections;
    double angleScale = graphPlotAngle48k;
    if (graphType == VELMAR_GRAPH_HIGH_PASS || graphType == VELMAR_GRAPH_LOW_PASS)
    {
        // A bypassed pass filter keeps the zeroed outputs.
        if (model.bandRawValue[graphType][graphPlotKindBypass][0] == 1)
            return;
        const double f = graphPlotLimit (model.bandDisplayValue[graphType][graphPlotKindFrequency][0], 20.0, 20000.0);
        // The slope and the filter type come from the raw values, the frequency from the clamped
        // display value.
        sections = XdesignPassSections (graphType, model.bandRawValue[graphType][graphPlotKindSlope][0],
                                        model.bandRawValue[graphType][graphPlotKindFilterType][0], f);
        angleScale = graphPlotHalfAngle48k;     // 2 pi / 96000: these run at 96 kHz
    }
    else
    {
        sections = graphPlotDesignBands (model, graphType, n);
    }

    for (int i = 0; i < count; ++i)
    {
        // x is in radians per sample; for example, 1 kHz on a band type gives about 0.131.
        const double x = frequencies[i] * angleScale;
        double m = 0.0, p = 0.0;
        for (const auto& section : sections)
            graphPlotAddSection (section, x, m, p);
        if (magnitude != nullptr)
            magnitude[i] = m;
        if (phase != nullptr)
            phase[i] = p;
    }
}

// Samples the graph type on the log grid of XpointFrequency, one frequency per plot column, and
// fills magnitude and phase through XcomputeResponse.
void XControlGraphPlot::XplotIndividualGraph (XControlGraphComponent& model, int graphType, int bandCount, int numPoints,
                                              double* magnitude, double* phase)
{
    if (numPoints <= 0)
        return;
    std::vector<double> frequencies ((size_t) numPoints);
    for (int i = 0; i < numPoints; ++i)
        frequencies[(size_t) i] = XpointFrequency (i, numPoints);
    XcomputeResponse (model, graphType, bandCount, frequencies.data(), numPoints, magnitude, phase);
}

// Adds the dB magnitudes and the phases of each present type, skipping null arrays. Clamping
// happens only after summing, so a single curve may exceed the gain range without being cut.
void XControlGraphPlot::XplotFinalGraph (const bool present[C_numGraphTypes], const double* const magnitudes[C_numGraphTypes],
                                         const double* const phases[C_numGraphTypes], int numPoints,
                                         double maximumGain, double minimumGain, double* finalMagnitude, double* finalPhase)
{
    if (numPoints < 1 || finalMagnitude == nullptr || finalPhase == nullptr)
        return;

    // Both outputs are reset so that absent types add nothing.
    std::fill (finalMagnitude, finalMagnitude + numPoints, 0.0);
    std::fill (finalPhase, finalPhase + numPoints, 0.0);
    for (int t = 0; t < C_numGraphTypes; ++t)
    {
        if (! present[t])
            continue;
        for (int i = 0; i < numPoints; ++i)
        {
            if (magnitudes[t] != nullptr)
                finalMagnitude[i] += magnitudes[t][i];
            if (phases[t] != nullptr)
                finalPhase[i] += phases[t][i];
        }
    }

    for (int i = 0; i < numPoints; ++i)
    {
        finalMagnitude[i] = graphPlotLimit (finalMagnitude[i], minimumGain, maximumGain);
        finalPhase[i] = graphPlotLimit (finalPhase[i], -C_halfTurn, C_halfTurn);
    }
}

// Builds a closed area that starts at the baseline at x = 30, runs through one point per column (x
// = 30 + i) below a 20 px top margin, and returns to the baseline at the last column. For example,
// with gains from −12 to 12 and height 200, 0 dB sits at y = 120.
juce::Path XControlGraphPlot::XcreateMagnitudePath (const double* magnitude, int numPoints, int plotHeight, int baseline,
                                                    double maximumGain, double minimumGain)
{
    juce::Path path;
    const double range = maximumGain - minimumGain;
    // A zero gain range would divide by zero, so an empty path is returned instead.
    if (magnitude == nullptr || numPoints <= 0 || range == 0.0)
        return path;

    path.startNewSubPath (30.0f, (float) (baseline + 20));
    for (int i = 0; i < numPoints; ++i)
        path.lineTo ((float) (30 + i), (float) (20.0 + plotHeight * (maximumGain - magnitude[i]) / range));
    path.lineTo ((float) (numPoints + 29), (float) (baseline + 20));
    path.closeSubPath();
    return path;
}

// Uses the same column layout as the magnitude path, but the area closes to plotHeight / 2 + 20,
// and a phase of C_halfTurn maps to y = 20.
juce::Path XControlGraphPlot::XcreatePhasePath (const double* phase, int numPoints, int plotHeight)
{
    juce::Path path;
    if (phase == nullptr || numPoints <= 0)
        return path;

    const float axis = (float) (plotHeight / 2 + 20);
    path.startNewSubPath (30.0f, axis);
    for (int i = 0; i < numPoints; ++i)
        path.lineTo ((float) (30 + i), (float) (20.0 + plotHeight * (C_halfTurn - phase[i]) / C_fullTurn));
    path.lineTo ((float) (numPoints + 29), axis);
    path.closeSubPath();
    return path;
}
