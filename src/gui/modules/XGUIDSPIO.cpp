/*
 * Paints the local pins of DSP schematic modules. Each of the three kinds hands its own input,
 * output and in-out shapes to one shared helper. The helper passes those shapes, with the local
 * connected and unconnected colours, to the schematic look for filling.
 */
#include "gui/modules/XGUIDSPIO.h"
#include "gui/modules/XGUISchematicLook.h"
#include "gui/look/XGUIConstant.h"

XGUIDSPIO::~XGUIDSPIO() = default;
XGUIDSPLocalAudioIO::~XGUIDSPLocalAudioIO() = default;
XGUIDSPLocalLogicIO::~XGUIDSPLocalLogicIO() = default;
XGUIDSPLocalControlIO::~XGUIDSPLocalControlIO() = default;

// Only the shapes differ between kinds. The colours are fixed here, so a change to the local
// colours applies to all three kinds at once.
void XGUIDSPIO::xpaintLocalPoint (juce::Graphics& g, const juce::Path* inputShape, const juce::Path* outputShape,
                                  const juce::Path* inOutShape)
{
    XGUISchematicLook::XpaintShapedPin (g, *this, inputShape, outputShape, inOutShape,
                                        XGUIConstant::C_localIOConnectedColour, XGUIConstant::C_localIOColour);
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
