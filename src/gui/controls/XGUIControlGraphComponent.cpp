/*
 * Draws the combined frequency response of a graph control. Each present graph type is plotted
 * into its own magnitude and phase buffers of plotWidth entries, and XControlGraphPlot sums them
 * into the final curves that paint() draws over a log-frequency, gain and phase grid. Band handles
 * sit on the plot at each band's frequency and gain: xregenerateControlThumb creates one per
 * present type and band, and xdrawControlThumb moves them. Two gain boxes and two toggles set the
 * shown range and curves, and these are written back to the model as editing attributes. Buffers
 * must exist at the current plot width before plotting. paint() sets the baseline that handle
 * placement and XgainToY read.
 */
#include "gui/controls/XGUIControlGraphComponent.h"
#include "gui/controls/XControlGraphPlot.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include "modules/dsp/XDSPComponentEditingAttributes.h"

namespace
{
    // Text IDs looked up through XLabelText::get for the toggle captions and the gain box
    // headings.
    enum
    {
        GRAPH_LABEL_MAGNITUDE = 318,
        GRAPH_LABEL_PHASE = 319,
        GRAPH_LABEL_MAX_GAIN = 320,
        GRAPH_LABEL_MIN_GAIN = 321
    };

    // Left and top margins of the plot.
    constexpr int graphPlotLeft = 30;
    constexpr int graphPlotTop = 20;

    // Editing-attribute flag for a curve: 2 shows it and 1 hides it. XapplyEditingAttributes reads
    // 0 as "follow the present graph types", which this never writes.
    int graphAttributeFlag (bool shown) { return shown ? 2 : 1; }
}

// Handle kind per graph type index. xdrawControlThumb lifts kinds 0, 2 and 3 to the band's gain,
// and xupdateThumbFraction reads bandwidth for kinds 3 and 5 and angle for kind 4.
const juce::int32 XGUIControlGraphComponent::C_graphThumbType[12] = { 3, 3, 3, 4, 5, 1, 1, 0, 1, 1, 0, 0 };
// Gain box entries. Box item ID i + 1 selects C_maxGainValues[i] or C_minGainValues[i], so each
// value table stays in step with its strings.
const juce::String XGUIControlGraphComponent::C_maxGainString[9] = { "+80dB", "+70dB", "+60dB", "+50dB", "+40dB",
                                                                     "+30dB", "+20dB", "+10dB", "  0dB" };
const juce::String XGUIControlGraphComponent::C_minGainString[8] = { "-10dB", "-20dB", "-30dB", "-40dB",
                                                                     "-50dB", "-60dB", "-70dB", "-80dB" };
const double XGUIControlGraphComponent::C_maxGainValues[9] = { 80, 70, 60, 50, 40, 30, 20, 10, 0 };
const double XGUIControlGraphComponent::C_minGainValues[8] = { -10, -20, -30, -40, -50, -60, -70, -80 };
// The frequency axis starts at 20 Hz and spans three decades, so 20 kHz lands on the right edge of
// the plot.
const double XGUIControlGraphComponent::C_freqLowLog10 = std::log10 (20.0);
const double XGUIControlGraphComponent::C_freqRangeLog10 = 3.0;

XGUIControlGraphComponent::XGUIControlGraphComponent (XComponent* modelObject)
    : XGUIControlComponent (modelObject)
{
    // Registers for graph notifications so XcontrolGraphComponentValueChangedHandler is called;
    // the destructor removes the same listener.
    JUCE_ASSERT_MESSAGE_THREAD
    minimumWidth = baseMinimumWidth = 200;
    minimumHeight = baseMinimumHeight = 150;
    if (auto* graph = XgetGraphModel())
        graph->XaddGraphListener (this);
}

XGUIControlGraphComponent::~XGUIControlGraphComponent()
{
    if (auto* graph = XgetGraphModel())
        graph->XremoveGraphListener (this);
    xfreeAllDataBuffer();
    // Handles are detached from the component tree before they are destroyed.
    for (auto& type : thumbs)
        for (auto& thumb : type)
            if (thumb != nullptr)
            {
                removeChildComponent (thumb.get());
                thumb.reset();
            }
}

XControlGraphComponent* XGUIControlGraphComponent::XgetGraphModel() const
{
    return dynamic_cast<XControlGraphComponent*> (model);
}

// ---- model ----

void XGUIControlGraphComponent::XobjectInitialize()
{
    // Back to defaults: ±40 dB, both curves shown and no types known. resized() sets the plot
    // width again when the size differs.
    plotWidth = plotHeight = 0;
    maximumGain = 40.0;
    minimumGain = -40.0;
    showMagnitude = showPhase = true;
    for (int t = 0; t < C_numTypes; ++t)
    {
        present[t] = false;
        allocated[t] = false;
        bandCount[t] = 0;
    }
    xfreeAllDataBuffer();
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlGraphComponent::xreadBindings (XControlGraphComponent& graph)
{
    for (int t = 0; t < C_numTypes; ++t)
    {
        // A type counts as present when the model has IDs bound for it; band counts are copied as
        // they are.
        present[t] = graph.graphIds[t] != nullptr;
        bandCount[t] = graph.bandCount[t];
    }
}

void XGUIControlGraphComponent::XapplyEditingAttributes (const XDSPComponentEditingAttributes* attributes)
{
    // Types whose presence makes the magnitude or phase curve shown by default.
    const bool magnitudeTypes = present[0] || present[1] || present[2] || present[5] || present[6] || present[7]
                                || present[8] || present[9];
    const bool phaseTypes = present[3] || present[4] || present[5] || present[6];
    // Without attributes the magnitude curve is shown, and the phase curve only when a phase type
    // is present; the gain range is left unchanged.
    if (attributes == nullptr)
    {
        showMagnitude = true;
        showPhase = phaseTypes;
        return;
    }
    maximumGain = attributes->graphMaximum;
    minimumGain = attributes->graphMinimum;
    // A flag of 2 forces the curve on, 0 follows the present types, and any other value hides it.
    showMagnitude = attributes->showMagnitude == 2 || (attributes->showMagnitude == 0 && magnitudeTypes);
    showPhase = attributes->showPhase == 2 || (attributes->showPhase == 0 && phaseTypes);
}

void XGUIControlGraphComponent::XobtainDataFromModel()
{
    auto* graph = XgetGraphModel();
    if (graph == nullptr)
    {
        XGUIControlComponent::XobtainDataFromModel();
        return;
    }
    // Order matters: presence and band counts come first, then shown curves, then buffers for new
    // types, each type's curve, the sum, and the handles that depend on all of these.
    xreadBindings (*graph);
    // The control model carries no DSP module and so no editing attributes.
    XapplyEditingAttributes (nullptr);
    XGUIControlComponent::XobtainDataFromModel();
    xallocateMissingBuffers();
    xplotPresentTypes();
    xplotFinalGraph();
    xregenerateControlThumb (nonControllable);
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::XinstantiateGUIChildObject()
{
    XGUIControlComponent::XinstantiateGUIChildObject();

    // Rebuilt silently each time, so items are not added twice.
    maximumGainBox.clear (juce::dontSendNotification);
    for (int i = 0; i < 9; ++i)
        if (C_maxGainString[i].isNotEmpty())
            maximumGainBox.addItem (C_maxGainString[i], i + 1);
    // Picks the smallest table value at or above the current maximum gain, scanning from 0 dB
    // upwards. For example, 35 dB stops at index 4 and selects ID 5, +40dB; a maximum of 0 or less
    // keeps ID 9, 0dB.
    int maximumID = 9;
    if (maximumGain > 80.0)
        maximumID = 4;
    else if (maximumGain > 0.0)
        for (int i = 8; i >= 0; --i)
            if (C_maxGainValues[i] >= maximumGain)
            {
                maximumID = i + 1;
                break;
            }
    // The asynchronous notification reaches comboBoxChanged after the listener below is added. The
    // gain then snaps to the selected entry and is written back to the model.
    maximumGainBox.setSelectedId (maximumID, juce::sendNotificationAsync);
    maximumGainBox.addListener (this);

    minimumGainBox.clear (juce::dontSendNotification);
    for (int i = 0; i < 8; ++i)
        if (C_minGainString[i].isNotEmpty())
            minimumGainBox.addItem (C_minGainString[i], i + 1);
    // Same search for the minimum, scanning from -80 dB upwards: -45 dB stops at index 3 and
    // selects ID 4, -40dB. A minimum of -80 or lower keeps ID 8.
    int minimumID = 8;
    if (minimumGain > -10.0)
        minimumID = 3;
    else if (minimumGain > -80.0)
        for (int i = 7; i >= 0; --i)
            if (C_minGainValues[i] >= minimumGain)
            {
                minimumID = i + 1;
                break;
            }
    minimumGainBox.setSelectedId (minimumID, juce::sendNotificationAsync);
    minimumGainBox.addListener (this);

    magnitudeToggle.setColour (juce::ToggleButton::textColourId, juce::Colours::pink);
    magnitudeToggle.setButtonText (XLabelText::get (GRAPH_LABEL_MAGNITUDE));
    magnitudeToggle.setToggleState (showMagnitude, juce::dontSendNotification);
    magnitudeToggle.addListener (this);
    phaseToggle.setColour (juce::ToggleButton::textColourId, juce::Colours::yellow);
    phaseToggle.setButtonText (XLabelText::get (GRAPH_LABEL_PHASE));
    phaseToggle.setToggleState (showPhase, juce::dontSendNotification);
    phaseToggle.addListener (this);

    // Children already parented here are not added again.
    for (juce::Component* child : { (juce::Component*) &maximumGainBox, (juce::Component*) &minimumGainBox,
                                    (juce::Component*) &magnitudeToggle, (juce::Component*) &phaseToggle })
    {
        child->setVisible (true);
        if (child->getParentComponent() != this)
            addChildComponent (child);
    }
    // The covers stay above the boxes and toggles.
    xregenerateControlThumb();

    // With a bound model the curves are plotted here too, from its current bindings.
    if (auto* graph = XgetGraphModel())
    {
        xreadBindings (*graph);
        xallocateMissingBuffers();
        xplotPresentTypes();
        xplotFinalGraph();
    }
}

// ---- curves ----

void XGUIControlGraphComponent::xfreeAllDataBuffer()
{
    // Releases every curve and marks each type unallocated, so xallocateMissingBuffers will
    // rebuild them.
    for (int t = 0; t < C_numTypes; ++t)
    {
        magnitudeCurve[t].reset();
        phaseCurve[t].reset();
        allocated[t] = false;
    }
    finalMagnitude.reset();
    finalPhase.reset();
}

void XGUIControlGraphComponent::xallocateAllBuffers()
{
    // Only called with plotWidth above 0. All buffers are replaced by arrays of that length, so
    // every existing buffer matches the current width.
    xfreeAllDataBuffer();
    // Zeroed: a type not yet re-plotted after a resize adds 0 dB to the sum.
    for (int t = 0; t < C_numTypes; ++t)
        if (present[t])
        {
            magnitudeCurve[t] = std::make_unique<double[]> ((size_t) plotWidth);
            phaseCurve[t] = std::make_unique<double[]> ((size_t) plotWidth);
            allocated[t] = true;
        }
    finalMagnitude = std::make_unique<double[]> ((size_t) plotWidth);
    finalPhase = std::make_unique<double[]> ((size_t) plotWidth);
}

void XGUIControlGraphComponent::xallocateMissingBuffers()
{
    // Adds buffers only for types that became present. Existing ones keep their curves, which
    // holds because a width change replaces them all in resized(). A type that is no longer
    // present keeps its buffer.
    if (plotWidth <= 0)
        return;
    for (int t = 0; t < C_numTypes; ++t)
        if (present[t] && ! allocated[t])
        {
            magnitudeCurve[t] = std::make_unique<double[]> ((size_t) plotWidth);
            phaseCurve[t] = std::make_unique<double[]> ((size_t) plotWidth);
            allocated[t] = true;
        }
    // Both final buffers are made together at the current width.
    if (finalMagnitude == nullptr || finalPhase == nullptr)
    {
        finalMagnitude = std::make_unique<double[]> ((size_t) plotWidth);
        finalPhase = std::make_unique<double[]> ((size_t) plotWidth);
    }
}

void XGUIControlGraphComponent::xplotIndividualGraph (VelmarControlGraphType graphType, juce::uint8 bands, double* magnitude,
                                                      double* phase)
{
    auto* graph = XgetGraphModel();
    // There is nothing to plot into without a width or a model. The plot fills plotWidth entries
    // of each buffer.
    if (plotWidth <= 0 || graph == nullptr)
        return;
    XControlGraphPlot::XplotIndividualGraph (*graph, (int) graphType, (int) bands, plotWidth, magnitude, phase);
}

void XGUIControlGraphComponent::xreplotGraphType (VelmarControlGraphType graphType)
{
    // Type indexes outside the buffer arrays are ignored.
    if (graphType < 0 || graphType >= C_numTypes)
        return;
    xplotIndividualGraph (graphType, bandCount[graphType], magnitudeCurve[graphType].get(), phaseCurve[graphType].get());
}

void XGUIControlGraphComponent::xplotPresentTypes()
{
    for (int t = 0; t < C_numTypes; ++t)
        if (present[t])
            xreplotGraphType ((VelmarControlGraphType) t);
}

void XGUIControlGraphComponent::xplotFinalGraph()
{
    if (plotWidth < 1)
        return;
    // Absent types pass null curves alongside their present flag. The sum is written into the
    // final buffers at the current gain range.
    const double* magnitudes[C_numTypes];
    const double* phases[C_numTypes];
    for (int t = 0; t < C_numTypes; ++t)
    {
        magnitudes[t] = magnitudeCurve[t].get();
        phases[t] = phaseCurve[t].get();
    }
    XControlGraphPlot::XplotFinalGraph (present, magnitudes, phases, plotWidth, maximumGain, minimumGain,
                                        finalMagnitude.get(), finalPhase.get());
}

// ---- notifications and controls ----

void XGUIControlGraphComponent::XcontrolGraphComponentValueChangedHandler (XBaseObject*, VelmarControlGraphType graphType)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* graph = XgetGraphModel();
    if (graph == nullptr)
        return;
    // A whole-graph change reloads band counts, may add buffers, and replots every present type. A
    // single-type change replots only that type. Presence is not reread here.
    if (graphType == VELMAR_GRAPH_ALL)
    {
        for (int t = 0; t < C_numTypes; ++t)
            bandCount[t] = graph->bandCount[t];
        xallocateMissingBuffers();
        xplotPresentTypes();
    }
    else
    {
        xreplotGraphType (graphType);
    }
    // The sum, handle positions and picture follow every change.
    xplotFinalGraph();
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::xwriteEditingAttributes()
{
    // Writes explicit flags (2 or 1), so after any setting changes the model no longer follows the
    // present types.
    if (auto* graph = XgetGraphModel())
        graph->XsetGraphEditingAttributes (maximumGain, minimumGain, graphAttributeFlag (showMagnitude),
                                           graphAttributeFlag (showPhase));
}

void XGUIControlGraphComponent::buttonClicked (juce::Button* button)
{
    if (button == &magnitudeToggle)
    {
        showMagnitude = magnitudeToggle.getToggleState();
        xwriteEditingAttributes();
    }
    else if (button == &phaseToggle)
    {
        showPhase = phaseToggle.getToggleState();
        xwriteEditingAttributes();
    }
    // Any button click redraws the handles and the plot.
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::comboBoxChanged (juce::ComboBox* box)
{
    // A selected ID of 0, or one beyond the table, leaves the gain as it was, but the attributes
    // are still written.
    const int id = box != nullptr ? box->getSelectedId() : 0;
    if (box == &maximumGainBox && id >= 1 && id <= 9)
    {
        maximumGain = C_maxGainValues[id - 1];
        xdrawControlThumb();
        repaint();
    }
    else if (box == &minimumGainBox && id >= 1 && id <= 8)
    {
        minimumGain = C_minGainValues[id - 1];
        xdrawControlThumb();
        repaint();
    }
    xwriteEditingAttributes();
}

void XGUIControlGraphComponent::mouseDown (const juce::MouseEvent& e)
{
    // A left click passes VELMAR_GRAPH_ALL with band 0. Only a handle whose type index and band
    // equal those stays selected; all others are deselected.
    if (e.mods.isLeftButtonDown())
        xselectControlThumb (VELMAR_GRAPH_ALL, 0);
    // Ctrl or Command also hands the press to the sizable base.
    if (e.mods.isCtrlDown() || e.mods.isCommandDown())
        XGUISizableComponent::mouseDown (e);
}

// ---- layout and painting ----

int XGUIControlGraphComponent::XfrequencyToX (double frequency) const
{
    // Zero, negative and NaN frequencies land on the left edge. Otherwise x = 30 + plotWidth ×
    // (log10 f − log10 20) / 3; with plotWidth 300, 2000 Hz gives 30 + 200 = 230. Frequencies
    // above 20 kHz are not clamped.
    if (! (frequency > 0.0))
        return graphPlotLeft;
    return (int) (graphPlotLeft + plotWidth * (std::log10 (frequency) - C_freqLowLog10) / C_freqRangeLog10);
}

int XGUIControlGraphComponent::XgainToY (double gain) const
{
    const double range = maximumGain - minimumGain;
    // An empty gain range puts every gain on the baseline from the last paint. Otherwise, with
    // maximum 40, minimum -40 and plotHeight 160, 0 dB maps to 20 + 160 × 40 / 80 = 100.
    if (range == 0.0)
        return graphPlotTop + baseline;
    return (int) (graphPlotTop + plotHeight * (maximumGain - gain) / range);
}

void XGUIControlGraphComponent::resized()
{
    // The plot leaves 150 pixels on the right for the control column, and 50 for the top margin
    // and the frequency labels.
    const int newWidth = getWidth() - 150;
    const int newHeight = getHeight() - 50;
    XGUIControlComponent::resized();
    // Buffers follow the width: replaced when it is positive and freed otherwise. The curves are
    // not replotted here.
    if (newWidth != plotWidth)
    {
        plotWidth = newWidth;
        if (plotWidth > 0)
        {
            xallocateAllBuffers();
            xregenerateControlThumb (nonControllable);
        }
        else
        {
            xfreeAllDataBuffer();
        }
    }
    if (newHeight != plotHeight)
        plotHeight = newHeight;

    // The control column sits 70 pixels past the plot width, inside the frames drawn in paint().
    magnitudeToggle.setBounds (plotWidth + 70, 30, 70, 20);
    maximumGainBox.setBounds (plotWidth + 70, 70, 70, 20);
    minimumGainBox.setBounds (plotWidth + 70, 110, 70, 20);
    phaseToggle.setBounds (plotWidth + 70, 145, 70, 20);
    xdrawControlThumb();
    repaint();
}

void XGUIControlGraphComponent::paint (juce::Graphics& g)
{
    // fillColour is set to bodyColour before the base paint runs.
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);

    const int W = plotWidth, H = plotHeight;
    g.setColour (juce::Colours::pink);
    // A pink frame surrounds the magnitude toggle and both gain boxes with their headings (y 25 to
    // 135). A yellow frame surrounds the phase toggle (y 140 to 170).
    g.drawRoundedRectangle (juce::Rectangle<float> ((float) (W + 65), 25.0f, 80.0f, 110.0f), 5.0f, 1.0f);
    g.setColour (juce::Colours::yellow);
    g.drawRoundedRectangle (juce::Rectangle<float> ((float) (W + 65), 140.0f, 80.0f, 30.0f), 5.0f, 1.0f);
    g.setColour (juce::Colours::lightgrey);
    g.drawText (XLabelText::get (GRAPH_LABEL_MAX_GAIN), W + 70, 50, 70, 20, juce::Justification::centredLeft, false);
    g.drawText (XLabelText::get (GRAPH_LABEL_MIN_GAIN), W + 70, 90, 70, 20, juce::Justification::centredLeft, false);

    // Without a plot width only the control column is drawn.
    if (W <= 0)
        return;

    g.setColour (juce::Colours::white);
    g.drawRect (graphPlotLeft, graphPlotTop, W, H, 1);

    const double range = maximumGain - minimumGain;
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    // A gain range without height has no grid and no curve.
    if (showMagnitude && range != 0.0)
    {
        g.setColour (juce::Colours::pink);
        // Pixels per 10 dB. With H 160 and a range of 80, step is 20, giving nine lines from +40
        // down to -40, each labelled left of the plot.
        const int step = (int) (H * 10 / range);
        int gain = (int) maximumGain;
        for (int m = 0; gain >= minimumGain; ++m, gain -= 10)
        {
            g.fillRect (graphPlotLeft, graphPlotTop + m * step, W, 1);
            g.drawText (juce::String (gain), 5, 10 + m * step, 23, 20, juce::Justification::centredRight, false);
        }
    }

    if (showPhase)
    {
        g.setColour (juce::Colours::yellow);
        // Five phase lines at quarter heights, labelled from -180 at the top to 180 at the bottom,
        // on the plot's right side.
        const int quarter = H / 4;
        const char* const labels[] = { "-180", "-90", "0", "90", "180" };
        for (int k = 0; k <= 4; ++k)
        {
            g.fillRect (graphPlotLeft, graphPlotTop + k * quarter, W, 1);
            g.drawText (labels[k], W + 35, 10 + k * quarter, 30, 20, juce::Justification::centredLeft, false);
        }
    }

    // baseline is the y of 0 dB below the plot top: with H 160, minimum -40 and range 80 it is 160
    // − 40 × 160 / 80 = 80. Handle placement and XgainToY read this value, so they use the range
    // of the latest paint.
    if (showMagnitude && range != 0.0)
        baseline = (int) (H - (0.0 - minimumGain) * H / range);
    else if (showPhase)
        baseline = H - H / 2;
    else
        baseline = H / 2;

    g.setColour (juce::Colours::white);
    // Decade lines from 20 Hz to 20 kHz are labelled under the plot. Below 20 kHz, extra lines
    // fall at 1 to 5 times the decade in half steps.
    for (double decade : { 20.0, 200.0, 2000.0, 20000.0 })
    {
        const int decadeX = XfrequencyToX (decade);
        g.fillRect (decadeX, graphPlotTop, 1, H);
        g.drawText (juce::String ((int) decade), decadeX - 20, H + 20, 40, 20, juce::Justification::centred, false);
        if (decade < 20000.0)
            for (double multiple = 1.0; multiple <= 5.0; multiple += 0.5)
            {
                const float lineX = (float) XfrequencyToX (decade * multiple);
                g.drawLine (lineX, (float) graphPlotTop, lineX, (float) (H + graphPlotTop), 1.0f);
            }
    }

    // The summed magnitude is filled half transparent and outlined; an empty path is skipped.
    if (showMagnitude && finalMagnitude != nullptr)
    {
        const auto path = XControlGraphPlot::XcreateMagnitudePath (finalMagnitude.get(), W, H, baseline, maximumGain, minimumGain);
        if (! path.isEmpty())
        {
            g.setColour (juce::Colours::pink.withAlpha ((juce::uint8) 0x7F));
            g.fillPath (path);
            g.setColour (juce::Colours::red);
            g.strokePath (path, juce::PathStrokeType (1.0f));
        }
    }
    if (showPhase && finalPhase != nullptr)
    {
        const auto path = XControlGraphPlot::XcreatePhasePath (finalPhase.get(), W, H);
        g.setColour (juce::Colours::yellow.withAlpha ((juce::uint8) 0x7F));
        g.fillPath (path);
        g.setColour (juce::Colours::white);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }

    // Handles are moved after every paint, so they use the baseline just computed.
    xdrawControlThumb();
}

// ---- handles ----

void XGUIControlGraphComponent::xupdateThumbFraction (XControlGraphThumb& thumb, XControlGraphComponent& graph, int t, int b)
{
    // Only the bandwidth kinds (3, 5) and the angle kind (4) carry a fraction; other kinds keep
    // theirs.
    const int k = C_graphThumbType[t];
    if (thumb.kind < 3 || thumb.kind > 5)
        return;
    double fraction = thumb.fraction;
    // Bandwidth 0.01 to 4.0 maps to a fraction of 0 to 1, so 2.005 gives 0.5. Angle 0 to 179.9
    // maps the same way.
    if (k == 3 || k == 5)
        fraction = (graph.bandDisplayValue[t][XControlGraphID::SLOT_BANDWIDTH][b] - 0.01) / 3.99;
    else if (k == 4)
        fraction = graph.bandDisplayValue[t][XControlGraphID::SLOT_ANGLE][b] / 179.9;
    else
        return;
    // Repainted only when the fraction moved, with the side offset recomputed from it.
    if (fraction != thumb.fraction)
    {
        thumb.fraction = fraction;
        thumb.sideOffset = XControlGraphThumb::XsideOffsetFor (fraction);
        thumb.repaint();
    }
}

void XGUIControlGraphComponent::xrecentreThumb (XControlGraphThumb& thumb)
{
    thumb.XplaceOnCentre();
    thumb.repaint();
}

void XGUIControlGraphComponent::xselectControlThumb (VelmarControlGraphType graphType, juce::uint8 band)
{
    auto* graph = XgetGraphModel();
    if (graph == nullptr)
        return;
    for (int t = 0; t < C_numTypes; ++t)
    {
        // Types without presence or bands are skipped. All C_numBands slots are walked, and empty
        // slots are null.
        if (! present[t] || bandCount[t] == 0)
            continue;
        for (int b = 0; b < C_numBands; ++b)
        {
            auto* thumb = thumbs[t][b].get();
            if (thumb == nullptr)
                continue;
            // A newly selected handle widens (200 for kinds 3 to 5, 42 otherwise) and is flagged,
            // so the next xdrawControlThumb re-places it even if its centre is unchanged.
            // Deselected handles return to width 40.
            if (t == (int) graphType && b == (int) band)
            {
                xupdateThumbFraction (*thumb, *graph, t, b);
                if (! thumb->selected)
                {
                    thumb->selected = true;
                    thumb->needsRebuild = true;
                    thumb->width = thumb->kind >= 3 && thumb->kind <= 5 ? 200 : 42;
                    xrecentreThumb (*thumb);
                }
            }
            else if (thumb->selected)
            {
                thumb->selected = false;
                thumb->width = 40;
                xrecentreThumb (*thumb);
            }
        }
    }
}

void XGUIControlGraphComponent::xdrawControlThumb()
{
    auto* graph = XgetGraphModel();
    if (graph == nullptr)
        return;
    const double range = maximumGain - minimumGain;
    for (int t = 0; t < C_numTypes; ++t)
    {
        if (! present[t] || bandCount[t] == 0)
            continue;
        const int k = C_graphThumbType[t];
        for (int b = 0; b < juce::jmin ((int) bandCount[t], (int) C_numBands); ++b)
        {
            auto* thumb = thumbs[t][b].get();
            if (thumb == nullptr)
                continue;

            // Handles of kinds other than 0, 2 and 3 stay on the 0 dB baseline.
            double thumbY = baseline + graphPlotTop;
            if (k == 0 || k == 2 || k == 3)
            {
                // Frequencies below 20 Hz are raised to 20 in both the display value and the band
                // value of the model, so the handle never sits left of the axis start.
                if (graph->bandDisplayValue[t][XControlGraphID::SLOT_FREQUENCY][b] < 20.0)
                {
                    graph->bandDisplayValue[t][XControlGraphID::SLOT_FREQUENCY][b] = 20.0;
                    graph->bandValue[t][XControlGraphID::SLOT_FREQUENCY][b] = 20.0;
                }
                if (range != 0.0)
                    thumbY = plotHeight * (maximumGain - graph->bandDisplayValue[t][XControlGraphID::SLOT_GAIN][b]) / range + graphPlotTop;
            }
            const double frequency = graph->bandDisplayValue[t][XControlGraphID::SLOT_FREQUENCY][b];
            double thumbX = graphPlotLeft;
            // Same log mapping as XfrequencyToX, kept in double until clamping.
            if (frequency > 0.0)
                thumbX = plotWidth * (std::log10 (frequency) - C_freqLowLog10) / C_freqRangeLog10 + graphPlotLeft;

            if (thumb->selected)
                xupdateThumbFraction (*thumb, *graph, t, b);

            // Kept on the plot before the pixel is taken.
            const int px = (int) juce::jlimit ((double) graphPlotLeft, (double) (graphPlotLeft + juce::jmax (0, plotWidth)), thumbX);
            const int py = (int) juce::jlimit ((double) graphPlotTop, (double) (graphPlotTop + juce::jmax (0, plotHeight)), thumbY);
            // Placed again only when the pixel moved or a rebuild was asked for.
            if (px != thumb->centreX || py != thumb->centreY || thumb->needsRebuild)
            {
                thumb->centreX = px;
                thumb->centreY = py;
                thumb->XplaceOnCentre();
            }
            thumb->needsRebuild = false;
        }
    }
}

void XGUIControlGraphComponent::xregenerateControlThumb (bool notControllable)
{
    for (int t = 0; t < C_numTypes; ++t)
    {
        // FIR types never get handles, and bands past the current count lose theirs.
        const bool keep = present[t] && t != VELMAR_GRAPH_FIR_DESIGNED && t != VELMAR_GRAPH_FIR_COEFFICIENTS;
        for (int b = 0; b < C_numBands; ++b)
        {
            auto& thumb = thumbs[t][b];
            if (! keep || b >= (int) bandCount[t])
            {
                if (thumb != nullptr)
                {
                    removeChildComponent (thumb.get());
                    thumb.reset();
                }
                continue;
            }
            // Existing handles are kept, so notControllable applies only to newly made ones.
            if (thumb != nullptr)
                continue;
            // High-pass and low-pass handles read HP and LP; other types number their bands from
            // 1.
            const juce::String label = t == VELMAR_GRAPH_HIGH_PASS ? juce::String ("HP")
                                     : t == VELMAR_GRAPH_LOW_PASS  ? juce::String ("LP")
                                                                   : juce::String (b + 1);
            thumb = std::make_unique<XControlGraphThumb> (C_graphThumbType[t], t, (juce::uint8) b, label, this, notControllable);
            thumb->setBufferedToImage (true);
            // The handle takes clicks itself, but not for its children.
            thumb->setInterceptsMouseClicks (true, false);
            thumb->setVisible (true);
            addAndMakeVisible (thumb.get());
        }
    }
    // New handles go under the covers.
    xregenerateControlThumb();
}
