#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XControlGraphID.h"

class XControlGraphComponent;

// The response curves of a graph control: per graph type a magnitude curve (dB) and a phase
// curve (radians) computed from the band values its model holds, the sum of the present types
// as the final curve, and the paths that draw the final curve on the plot. The equaliser, shelf
// and all-pass sections run at 48 kHz, the high- and low-pass families at 96 kHz and the FIR
// filters at 48 kHz. Message thread only (the FIR tap buffer is shared).
class XControlGraphPlot
{
public:
    static constexpr int C_numGraphTypes = 10;
    static constexpr int C_maxBands = 32;
    static constexpr int C_firTapCapacity = 4104;

    // One second-order section with a0 = 1.
    struct Section
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    // Frequency of point i of a curve of the given number of points: 20 Hz times 10 to the
    // power of i over a third of the points (at least one), so three decades span the plot.
    static double XpointFrequency (int point, int numPoints);

    // Computes the curves of one graph type at the curve points of a plot numPoints wide.
    // Either curve may be null. Nothing happens when numPoints is 0 or less.
    static void XplotIndividualGraph (XControlGraphComponent& model, int graphType, int bandCount, int numPoints,
                                      double* magnitude, double* phase);

    // The same at the given frequencies (Hz). The graphic equaliser writes the centre frequency
    // it uses back into the model as each band's frequency value.
    static void XcomputeResponse (XControlGraphComponent& model, int graphType, int bandCount,
                                  const double* frequencies, int count, double* magnitude, double* phase);

    // The final curves: the sum of the curves of the present types (a copy when only one is
    // present), magnitude limited to minimum ... maximum gain and phase to -3.1416 ... 3.1416.
    // A present type without curves adds nothing.
    static void XplotFinalGraph (const bool present[C_numGraphTypes], const double* const magnitudes[C_numGraphTypes],
                                 const double* const phases[C_numGraphTypes], int numPoints,
                                 double maximumGain, double minimumGain, double* finalMagnitude, double* finalPhase);

    // The closed outline of the final magnitude on the plot (30, 20, W, H), closing at the
    // baseline; empty when the gain range has no height (maximum equal to minimum).
    static juce::Path XcreateMagnitudePath (const double* magnitude, int numPoints, int plotHeight, int baseline,
                                            double maximumGain, double minimumGain);
    // The closed outline of the final phase, closing at half the plot height.
    static juce::Path XcreatePhasePath (const double* phase, int numPoints, int plotHeight);

    // Design steps, exposed for the curve computation's own users.
    static int XclampBandCount (int graphType, int bandCount);
    // The sections of a high- (type 5) or low-pass (type 6) of the given slope raw (0-7),
    // filter type (1 Butterworth, 2 Linkwitz-Riley, 3 and above Bessel) and cutoff; none for a
    // filter type of 0 or less.
    static juce::Array<Section> XdesignPassSections (int graphType, int slope, int filterType, double frequency);
    // Fills the shared tap buffer with the taps of an FIR of the given band count (type 8 from
    // its parameters, type 9 from the coefficient block); returns the number of taps.
    static int XloadFIRTaps (XControlGraphComponent& model, int graphType, int bandCount);

    // Prototype sections (P0 = -a2, P1 = -a1, P2 = b2, P3 = b1, with b0 = a0 = 1) of orders
    // 1 to 8 designed for a cutoff at a quarter of the sampling rate, and their gain factors.
    static const double C_butCoefBiquad[8][4][4];
    static const double C_besCoefBiquad[8][4][4];
    static const double C_butCoefGain[8];
    static const double C_besCoefGain[8];
    // Lowest FIR cutoff in Hz, by tap count / 50 - 1.
    static const int C_nFIRFreqLimit[83];
    // The FIR tap buffer shared by every graph.
    static float C_nFIRCoefReg[C_firTapCapacity];

    static constexpr double C_halfTurn = 3.1415998935699463;
    static constexpr double C_fullTurn = 6.283199787139893;
};
