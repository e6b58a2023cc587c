/*
 * Paints the local audio, logic and control IO points of a DSP module. Each class passes its three
 * shapes to a shared routine, which picks one by the point's IO direction. The routine fills that
 * shape in a colour chosen by drop highlight, selection and connection state.
 */
#include "modules/gui/XGUIDSPIO.h"
#include "gui/XGUIConstant.h"

XGUIDSPIO::~XGUIDSPIO() = default;
XGUIDSPLocalAudioIO::~XGUIDSPLocalAudioIO() = default;
XGUIDSPLocalLogicIO::~XGUIDSPLocalLogicIO() = default;
XGUIDSPLocalControlIO::~XGUIDSPLocalControlIO() = default;

// Drop highlight takes precedence over selection, and selection over the connected or unconnected
// colour.
juce::Colour XGUIDSPIO::XgetStateColour (const XGUIIO& pin, const XIO& point, juce::Colour connected,
                                         juce::Colour unconnected)
{
    if (pin.dropHighlight)
        return XGUIConstant::C_allowDropIOColour;
    if (pin.selected)
        return XGUIConstant::C_highlightedIOColour;
    return point.isConnected ? connected : unconnected;
}

void XGUIDSPIO::xpaintLocalPoint (juce::Graphics& g, const juce::Path* inputShape, const juce::Path* outputShape,
                                  const juce::Path* inOutShape)
{
    auto* point = XgetIOModel();
    const juce::Path* shape = nullptr;
    if (point != nullptr)
    {
        switch (point->ioBehavior)
        {
            case VELMAR_IO_INPUT:  shape = inputShape; break;
            case VELMAR_IO_OUTPUT: shape = outputShape; break;
            case VELMAR_IO_INOUT:  shape = inOutShape; break;
            default: break;
        }
    }
    // With no IO model, an unlisted direction or a null shape, the whole component is filled red
    // instead.
    if (shape == nullptr)
    {
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, width, height);
        return;
    }

    // point cannot be null here: a null model leaves shape null and returns above.
    g.setColour (XgetStateColour (*this, *point, XGUIConstant::C_localIOConnectedColour, XGUIConstant::C_localIOColour));
    g.fillPath (*shape);
}

void XGUIDSPLocalAudioIO::paint (juce::Graphics& g)
{
    xpaintLocalPoint (g, XGUIConstant::C_audioInputPath, XGUIConstant::C_audioOutputPath,
                      XGUIConstant::C_audioInputOutputPath);
}

void XGUIDSPLocalLogicIO::paint (juce::Graphics& g)
{
    xpaintLocalPoint (g, XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath,
                      XGUIConstant::C_logicInputOutputPath);
}

void XGUIDSPLocalControlIO::paint (juce::Graphics& g)
{
    xpaintLocalPoint (g, XGUIConstant::C_controlInputPath, XGUIConstant::C_controlOutputPath,
                      XGUIConstant::C_controlInputOutputPath);
}
