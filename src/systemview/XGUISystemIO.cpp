/*
 * Paints the canvas pins of system-view points. Each kind's paint passes its own drawing data to
 * one of two shared helpers: shape kinds give three direction paths and a colour pair to
 * xpaintShape, and icon kinds give an image, its size and a colour pair to xpaintIcon. Both
 * helpers choose their fill through XgetFillColour, which reads the pin's drop highlight, its
 * selection and the point's connection. Painting reads the pin's size and the point from
 * XgetIOModel, and without a point it falls back to a plain bar.
 */
#include "systemview/XGUISystemIO.h"
#include "gui/look/XGUIConstant.h"

XGUISystemIO::~XGUISystemIO() = default;
XGUISystemAudioIO::~XGUISystemAudioIO() = default;
XGUISystemLogicIO::~XGUISystemLogicIO() = default;
XGUISystemControlIO::~XGUISystemControlIO() = default;
XGUISystemNetworkAudioIO::~XGUISystemNetworkAudioIO() = default;
XGUISystemNetworkLogicIO::~XGUISystemNetworkLogicIO() = default;
XGUISystemNetworkControlIO::~XGUISystemNetworkControlIO() = default;
XGUISystemRS232IO::~XGUISystemRS232IO() = default;
XGUISystemRS485IO::~XGUISystemRS485IO() = default;
XGUISystemPotIO::~XGUISystemPotIO() = default;
XGUISystemEthernetIO::~XGUISystemEthernetIO() = default;

// The drop highlight wins over selection, so a selected pin under a drag shows the drop colour;
// connection matters only when neither flag is set.
juce::Colour XGUISystemIO::XgetFillColour (const XIO& point, juce::Colour unconnected, juce::Colour connected) const
{
    if (dropHighlight)
        return XGUIConstant::C_allowDropIOColour;
    if (selected)
        return XGUIConstant::C_highlightedIOColour;
    return point.isConnected ? connected : unconnected;
}

// The connection state is ignored here; only the pin's selection picks the colour.
void XGUISystemIO::xpaintFallbackBar (juce::Graphics& g) const
{
    g.setColour (selected ? juce::Colours::red : juce::Colours::white);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
}

void XGUISystemIO::xpaintShape (juce::Graphics& g, const juce::Path* input, const juce::Path* output,
                                const juce::Path* inOut, juce::Colour unconnected, juce::Colour connected) const
{
    // With no point there is no direction or connection to draw, so only the bar is painted.
    auto* point = XgetIOModel();
    if (point == nullptr)
    {
        xpaintFallbackBar (g);
        return;
    }
    const juce::Path* shape = nullptr;
    // The point's direction picks one of the three paths; any other direction value paints the bar
    // instead.
    switch (point->ioBehavior)
    {
        case VELMAR_IO_INPUT:  shape = input; break;
        case VELMAR_IO_OUTPUT: shape = output; break;
        case VELMAR_IO_INOUT:  shape = inOut; break;
        default:
            xpaintFallbackBar (g);
            return;
    }
    // The shapes exist once the look constants are made; before that nothing is drawn.
    if (shape == nullptr)
        return;
    // The path is filled as given, so its coordinates must already be in the pin's own space.
    g.setColour (XgetFillColour (*point, unconnected, connected));
    g.fillPath (*shape);
}

void XGUISystemIO::xpaintIcon (juce::Graphics& g, const juce::Image& image, int imageWidth, int imageHeight,
                               juce::Colour unconnected, juce::Colour connected) const
{
    // Without a point the coloured background is skipped, but the icon below is still drawn.
    if (auto* point = XgetIOModel())
    {
        g.setColour (XgetFillColour (*point, unconnected, connected));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
    }
    if (image.isValid())
        g.drawImage (image, 2, 0, imageWidth, imageHeight, 0, 0, image.getWidth(), image.getHeight());
}

void XGUISystemIO::paint (juce::Graphics& g)
{
    // The plain system point's pin never looks at its point and always shows the bar.
    xpaintFallbackBar (g);
}

// ---- shape kinds ----

void XGUISystemAudioIO::paint (juce::Graphics& g)
{
    // Audio pins use the same paths as network audio pins; only the colour pair differs.
    xpaintShape (g, XGUIConstant::C_audioInputPath, XGUIConstant::C_audioOutputPath, XGUIConstant::C_audioInputOutputPath,
                 XGUIConstant::C_systemIOColour, XGUIConstant::C_systemIOConnectedColour);
}

void XGUISystemLogicIO::paint (juce::Graphics& g)
{
    xpaintShape (g, XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath, XGUIConstant::C_logicInputOutputPath,
                 XGUIConstant::C_systemIOColour, XGUIConstant::C_systemIOConnectedColour);
}

void XGUISystemControlIO::paint (juce::Graphics& g)
{
    xpaintShape (g, XGUIConstant::C_controlInputPath, XGUIConstant::C_controlOutputPath,
                 XGUIConstant::C_controlInputOutputPath, XGUIConstant::C_systemIOColour,
                 XGUIConstant::C_systemIOConnectedColour);
}

void XGUISystemNetworkAudioIO::paint (juce::Graphics& g)
{
    // Same audio paths as the system kind, drawn in the network colour pair.
    xpaintShape (g, XGUIConstant::C_audioInputPath, XGUIConstant::C_audioOutputPath, XGUIConstant::C_audioInputOutputPath,
                 XGUIConstant::C_networkIOColour, XGUIConstant::C_networkIOConnectedColour);
}

void XGUISystemNetworkLogicIO::paint (juce::Graphics& g)
{
    xpaintShape (g, XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath, XGUIConstant::C_logicInputOutputPath,
                 XGUIConstant::C_networkIOColour, XGUIConstant::C_networkIOConnectedColour);
}

void XGUISystemNetworkControlIO::paint (juce::Graphics& g)
{
    xpaintShape (g, XGUIConstant::C_controlInputPath, XGUIConstant::C_controlOutputPath,
                 XGUIConstant::C_controlInputOutputPath, XGUIConstant::C_networkIOColour,
                 XGUIConstant::C_networkIOConnectedColour);
}

// ---- icon kinds ----

void XGUISystemRS232IO::paint (juce::Graphics& g)
{
    // All four icon kinds share the same colour pair and differ only in their image and its size.
    xpaintIcon (g, XGUIConstant::C_rs232IOImageData, XGUIConstant::C_rs232IOImageWidth, XGUIConstant::C_rs232IOImageHeight,
                XGUIConstant::C_ethernetIOColour, XGUIConstant::C_ethernetIOConnectedColour);
}

void XGUISystemRS485IO::paint (juce::Graphics& g)
{
    xpaintIcon (g, XGUIConstant::C_rs485IOImageData, XGUIConstant::C_rs485IOImageWidth, XGUIConstant::C_rs485IOImageHeight,
                XGUIConstant::C_ethernetIOColour, XGUIConstant::C_ethernetIOConnectedColour);
}

void XGUISystemPotIO::paint (juce::Graphics& g)
{
    xpaintIcon (g, XGUIConstant::C_potIOImageData, XGUIConstant::C_potIOImageWidth, XGUIConstant::C_potIOImageHeight,
                XGUIConstant::C_ethernetIOColour, XGUIConstant::C_ethernetIOConnectedColour);
}

void XGUISystemEthernetIO::paint (juce::Graphics& g)
{
    xpaintIcon (g, XGUIConstant::C_interfaceIOImageData, XGUIConstant::C_interfaceIOImageWidth,
                XGUIConstant::C_interfaceIOImageHeight, XGUIConstant::C_ethernetIOColour,
                XGUIConstant::C_ethernetIOConnectedColour);
}
