/*
 * The typed control pins draw themselves through XGUISchematicLook::XpaintShapedPin. Each passes
 * the input, output and input-output path of its value kind, the opaque pink used while linked and
 * the translucent control pin colour. The paths are read from XGUIConstant, so painting relies on
 * XinitializeConstant having run. The destructors are defined out of line and defaulted.
 */
#include "gui/modules/XGUICTLIO.h"
#include "gui/modules/XGUISchematicLook.h"
#include "gui/look/XGUIConstant.h"

XGUICTLIO::~XGUICTLIO() = default;
XGUICTLLogicIO::~XGUICTLLogicIO() = default;
XGUICTLNumericIO::~XGUICTLNumericIO() = default;
XGUICTLByteStreamIO::~XGUICTLByteStreamIO() = default;

void XGUICTLLogicIO::paint (juce::Graphics& g)
{
    XGUISchematicLook::XpaintShapedPin (g, *this, XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath,
                                        XGUIConstant::C_logicInputOutputPath, XGUIConstant::C_localIOConnectedColour,
                                        XGUIConstant::C_ctlIOColour);
}

void XGUICTLNumericIO::paint (juce::Graphics& g)
{
    XGUISchematicLook::XpaintShapedPin (g, *this, XGUIConstant::C_numericInputPath, XGUIConstant::C_numericOutputPath,
                                        XGUIConstant::C_numericInputOutputPath, XGUIConstant::C_localIOConnectedColour,
                                        XGUIConstant::C_ctlIOColour);
}

void XGUICTLByteStreamIO::paint (juce::Graphics& g)
{
    XGUISchematicLook::XpaintShapedPin (g, *this, XGUIConstant::C_byteStreamInputPath,
                                        XGUIConstant::C_byteStreamOutputPath, XGUIConstant::C_byteStreamInputOutputPath,
                                        XGUIConstant::C_localIOConnectedColour, XGUIConstant::C_ctlIOColour);
}
