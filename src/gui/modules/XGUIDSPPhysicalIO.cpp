/*
 * Gives the three physical-point pin classes (audio, logic, control) one shared way to paint and
 * one shared set of link rules, through helpers in an unnamed namespace. Each class's paint,
 * XisDropOkay and XisDropParentOkay only forwards to a helper, passing the class's own label and
 * stroke. So a change to a helper changes all three pin kinds at once. The colour of a pin's state
 * comes from XGUISchematicLook::XgetStateColour, the same as for other typed pins.
 */
#include "gui/modules/XGUIDSPPhysicalIO.h"
#include "gui/modules/XGUISchematicLook.h"
#include "gui/modules/XGUIDSPIO.h"
#include "modules/dsp/XDSPPhysicalIOCardComponent.h"
#include "gui/look/XGUIConstant.h"

// The letters drawn on each pin kind. Audio and logic use one letter and control uses two, all in
// the same 13 or 14 by 8 box.
const juce::String XGUIDSPPhysicalAudioIO::C_labelName ("A");
const juce::String XGUIDSPPhysicalLogicIO::C_labelName ("G");
const juce::String XGUIDSPPhysicalControlIO::C_labelName ("GC");
// All three kinds outline their shape the same way: a 0.5 wide line with mitred corners and butt
// ends.
const juce::PathStrokeType XGUIDSPPhysicalAudioIO::C_strokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
const juce::PathStrokeType XGUIDSPPhysicalLogicIO::C_strokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
const juce::PathStrokeType XGUIDSPPhysicalControlIO::C_strokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

namespace
{
    // Painting shared by the three pin kinds. The pin is filled with a shape chosen by the point's
    // behaviour, outlined in black, and labelled with the kind's letter in light grey.
    void xpaintPhysicalPoint (XGUIIO& pin, juce::Graphics& g, const juce::String& letter,
                              const juce::PathStrokeType& stroke)
    {
        auto* point = pin.XgetIOModel();
        // Only inputs get the input path; outputs, in/out points and any other behaviour all get
        // the output path. The shape is null only when the pin has no model point.
        const auto* shape = point == nullptr ? nullptr
                          : point->ioBehavior == VELMAR_IO_INPUT ? XGUIConstant::C_physicalInputPath
                                                                 : XGUIConstant::C_physicalOutputPath;
        // Without a model point the whole pin is filled red and nothing else is drawn, so later
        // lines can dereference point safely.
        if (shape == nullptr)
        {
            g.setColour (juce::Colours::red);
            g.fillRect (0, 0, pin.width, pin.height);
            return;
        }

        // Drop highlight beats selection, and selection beats the connected or unconnected colour.
        g.setColour (XGUISchematicLook::XgetStateColour (pin, *point, XGUIConstant::C_physicalIOConnectedColour,
                                                 XGUIConstant::C_physicalIOColour));
        g.fillPath (*shape);
        g.setColour (juce::Colours::black);
        g.strokePath (*shape, stroke);

        g.setColour (juce::Colours::lightgrey);
        g.setFont (10.0f);
        const bool input = point->ioBehavior == VELMAR_IO_INPUT;
        // The letter box sits one pixel further right on outputs, at (1, 0, 14, 8) instead of (0,
        // 0, 13, 8).
        g.drawText (letter, input ? juce::Rectangle<int> (0, 0, 13, 8) : juce::Rectangle<int> (1, 0, 14, 8),
                    juce::Justification::centred, true);
    }

    // One link per physical point, between an output and an input (or an in/out point
    // dragged onto one).
    bool xphysicalDropOkay (XGUIIO& pin, const XIODescription* other)
    {
        auto* point = pin.XgetIOModel();
        // A link is refused from the start when the pin has no point, when nothing is offered,
        // when this point already has a link, or when the offered point's type differs from this
        // point's type.
        if (point == nullptr || other == nullptr || point->isConnected || other->ioType != point->pointType)
            return false;
        // Direction is taken from the pin's own behaviour field. An output pin accepts an input or
        // in/out partner, and an input pin accepts an output or in/out partner. A pin whose own
        // behaviour is in/out, or anything else, accepts nothing.
        switch (pin.behaviour)
        {
            case VELMAR_IO_OUTPUT: return other->behaviour == VELMAR_IO_INPUT || other->behaviour == VELMAR_IO_INOUT;
            case VELMAR_IO_INPUT:  return other->behaviour == VELMAR_IO_OUTPUT || other->behaviour == VELMAR_IO_INOUT;
            default:               return false;
        }
    }

    // Checks the two owners of a proposed link. Two points on the same owner are refused. A null
    // first owner passes, as long as the second is not null too. Otherwise the link is refused
    // only when both owners are IO cards; for example, a card and an ordinary module pass.
    bool xphysicalDropParentOkay (XBaseObject* first, XBaseObject* second)
    {
        if (first == second)
            return false;
        if (first == nullptr)
            return true;
        return ! (dynamic_cast<XDSPPhysicalIOCardComponent*> (first) != nullptr
                  && dynamic_cast<XDSPPhysicalIOCardComponent*> (second) != nullptr);
    }
}

XGUIDSPPhysicalAudioIO::~XGUIDSPPhysicalAudioIO() = default;
XGUIDSPPhysicalLogicIO::~XGUIDSPPhysicalLogicIO() = default;
XGUIDSPPhysicalControlIO::~XGUIDSPPhysicalControlIO() = default;

bool XGUIDSPPhysicalAudioIO::XisDropOkay (XIODescription* other) { return xphysicalDropOkay (*this, other); }
bool XGUIDSPPhysicalLogicIO::XisDropOkay (XIODescription* other) { return xphysicalDropOkay (*this, other); }
bool XGUIDSPPhysicalControlIO::XisDropOkay (XIODescription* other) { return xphysicalDropOkay (*this, other); }

bool XGUIDSPPhysicalAudioIO::XisDropParentOkay (XBaseObject* first, XBaseObject* second) { return xphysicalDropParentOkay (first, second); }
bool XGUIDSPPhysicalLogicIO::XisDropParentOkay (XBaseObject* first, XBaseObject* second) { return xphysicalDropParentOkay (first, second); }
bool XGUIDSPPhysicalControlIO::XisDropParentOkay (XBaseObject* first, XBaseObject* second) { return xphysicalDropParentOkay (first, second); }

void XGUIDSPPhysicalAudioIO::paint (juce::Graphics& g) { xpaintPhysicalPoint (*this, g, C_labelName, C_strokeType); }
void XGUIDSPPhysicalLogicIO::paint (juce::Graphics& g) { xpaintPhysicalPoint (*this, g, C_labelName, C_strokeType); }
void XGUIDSPPhysicalControlIO::paint (juce::Graphics& g) { xpaintPhysicalPoint (*this, g, C_labelName, C_strokeType); }
