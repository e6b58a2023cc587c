#pragma once
#include "gui/controls/XGUIControlComponent.h"
#include "gui/controls/XControlGraphThumb.h"
#include "controls/XControlGraphComponent.h"

class XDSPComponentEditingAttributes;

// The widget of a response-graph control: the magnitude (dB over 20 Hz to 20 kHz on a
// logarithmic axis) and phase of the filter sections bound to the control, one handle per band,
// two combo boxes for the gain range and two toggles for the magnitude and phase views. Every
// band value that reaches the model re-plots the affected curve. Message thread only.
class XGUIControlGraphComponent : public XGUIControlComponent,
                                  public XControlGraphComponentListener,
                                  public juce::Button::Listener,
                                  public juce::ComboBox::Listener
{
public:
    static constexpr int C_numTypes = 10;
    static constexpr int C_numBands = 32;

    explicit XGUIControlGraphComponent (XComponent* modelObject);
    ~XGUIControlGraphComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void XcontrolGraphComponentValueChangedHandler (XBaseObject* graph, VelmarControlGraphType graphType) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // The model as graph, or null.
    XControlGraphComponent* XgetGraphModel() const;
    // Gain range and views from a DSP module's editing attributes; without them the range is
    // kept, the magnitude shown and the phase shown when an all-pass or pass filter is present.
    void XapplyEditingAttributes (const XDSPComponentEditingAttributes* attributes);

    // Computes the curves of one type into the given buffers (either may be null).
    void xplotIndividualGraph (VelmarControlGraphType graphType, juce::uint8 bandCount, double* magnitude, double* phase);
    // Re-plots one type into its own buffers with its stored band count.
    void xreplotGraphType (VelmarControlGraphType graphType);
    // Sums the present types into the final curves, limited to the gain range.
    void xplotFinalGraph();
    // Selects the handle of (type, band) and unselects every other one; type 10 unselects all.
    void xselectControlThumb (VelmarControlGraphType graphType, juce::uint8 band);
    // Moves every handle to its band's values.
    void xdrawControlThumb();
    // Makes the handles of the present types' bands and deletes the others.
    void xregenerateControlThumb (bool notControllable);
    using XGUIControlComponent::xregenerateControlThumb;
    void xfreeAllDataBuffer();

    // Pixel column of a frequency and pixel row of a gain on the plot.
    int XfrequencyToX (double frequency) const;
    int XgainToY (double gain) const;

    // Handle kind per graph type (twelve entries, the last two unused).
    static const juce::int32 C_graphThumbType[12];
    static const juce::String C_maxGainString[9];
    static const juce::String C_minGainString[8];
    static const double C_maxGainValues[9];
    static const double C_minGainValues[8];
    static const double C_freqLowLog10;
    static const double C_freqRangeLog10;

    juce::int32 plotWidth = 0;
    juce::int32 plotHeight = 0;
    double maximumGain = 40.0;
    double minimumGain = -40.0;
    juce::int32 baseline = 0;
    bool showMagnitude = true;
    bool showPhase = true;
    bool present[C_numTypes] {};
    bool allocated[C_numTypes] {};
    juce::uint8 bandCount[C_numTypes] {};
    std::unique_ptr<double[]> magnitudeCurve[C_numTypes];
    std::unique_ptr<double[]> phaseCurve[C_numTypes];
    std::unique_ptr<double[]> finalMagnitude;
    std::unique_ptr<double[]> finalPhase;
    double dragOriginX = 0.0;
    double dragOriginY = 0.0;
    std::unique_ptr<XControlGraphThumb> thumbs[C_numTypes][C_numBands];
    juce::ComboBox maximumGainBox;
    juce::ComboBox minimumGainBox;
    juce::ToggleButton magnitudeToggle;
    juce::ToggleButton phaseToggle;

private:
    // Present flags and band counts from the model's bindings.
    void xreadBindings (XControlGraphComponent& graph);
    // Gives every present type without curve buffers its buffers (W > 0).
    void xallocateMissingBuffers();
    void xallocateAllBuffers();
    void xplotPresentTypes();
    void xwriteEditingAttributes();
    // The side-handle fraction of a selected handle from its band's bandwidth or angle.
    void xupdateThumbFraction (XControlGraphThumb& thumb, XControlGraphComponent& graph, int graphType, int band);
    void xrecentreThumb (XControlGraphThumb& thumb);

    JUCE_DECLARE_NON_COPYABLE (XGUIControlGraphComponent)
};
