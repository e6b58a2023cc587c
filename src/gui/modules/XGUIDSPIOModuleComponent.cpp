/*
 * Draws the block of a DSP IO module. On each refresh it copies the module's physical input and
 * output connection counts into the block. When the family shows device IO on IO modules, paint
 * adds a status line saying whether any physical connection exists.
 */
#include "gui/modules/XGUIDSPIOModuleComponent.h"
#include "modules/dsp/XDSPIOModuleComponent.h"
#include "modules/family/XDSPFamilies.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    enum { C_noPhysicalIOLabel = 240, C_activePhysicalIOLabel = 441 };
}

XGUIDSPIOModuleComponent::~XGUIDSPIOModuleComponent() = default;

void XGUIDSPIOModuleComponent::XobjectInitialize()
{
    XGUIDSPModuleComponent::XobjectInitialize();
}

void XGUIDSPIOModuleComponent::XobtainDataFromModel()
{
    if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (model))
        XsetPhysicalConnectionCounts (module->XgetPhysicalInputConnection(), module->XgetPhysicalOutputConnection());
    XGUIDSPModuleComponent::XobtainDataFromModel();
}

void XGUIDSPIOModuleComponent::paint (juce::Graphics& g)
{
    XGUIDSPModuleComponent::paint (g);
    // No status is drawn while the block is moving or resizing. The family test uses the type
    // stored at the last refresh.
    if (XisMovingOrResizing() || ! XDSPFamilies::XforType (dspType).XshowsDeviceIOOnIOModules())
        return;
    // Either count above zero marks the module active, giving lime text with the active label;
    // otherwise the label is drawn in the background message colour.
    const bool active = XgetPhysicalInputConnectionCount() > 0 || XgetPhysicalOutputConnectionCount() > 0;
    g.setFont (XLookAndFeel::C_fontSizeSmall);
    g.setColour (active ? juce::Colours::lime : XGUIConstant::C_dspModuleBackgroundMessageColour);
    g.drawText (XLabelText::get (active ? C_activePhysicalIOLabel : C_noPhysicalIOLabel),
                juce::Rectangle<int> (3, 20, width - 6, 15), juce::Justification::centred, true);
}
