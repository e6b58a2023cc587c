/*
 * Draws the blocks of logic modules on a control schematic and builds their popup. On each paint,
 * the base block picks its body colour from the model's kind and then lets the connectivity base
 * draw the body. The feedback and IO blocks paint over that result: the feedback block adds a grey
 * bar, and the IO block adds a caption for its value kind and the bound parameter's description.
 * The popup offers copy and delete only while drag and drop is supported. Its actions go first to
 * the shared delete-or-copy handler, then to the generic component.
 */
#include "gui/modules/XGUICTLModuleComponent.h"
#include "modules/logic/XCTLIOModuleKinds.h"
#include "modules/logic/XCTLFeedbackModuleComponent.h"
#include "gui/look/XGUIConstant.h"
#include "gui/modules/XGUISchematicLook.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

namespace
{
    // Rows of the label table.
    enum { C_logicLabel = 70, C_numericLabel = 133, C_binaryLabel = 137 };
}

XGUICTLModuleComponent::~XGUICTLModuleComponent() = default;
XGUICTLFeedbackModuleComponent::~XGUICTLFeedbackModuleComponent() = default;
XGUICTLIOModuleComponent::~XGUICTLIOModuleComponent() = default;

// The base initialisation runs first, so the colours set after it override anything it set.
void XGUICTLModuleComponent::XobjectInitialize()
{
    XGUIModuleConnectivityComponent::XobjectInitialize();
    textColour = juce::Colours::white;
    borderColour = juce::Colours::black;
    bodyColour = XGUIConstant::C_ctlModuleDefaultBaseColour;
}

// Returns true even when nothing is added, that is for a null menu or for a display without drag
// and drop.
bool XGUICTLModuleComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr || ! supportDragAndDrop)
        return true;
    XGUISchematicLook::XaddCopyAndDelete (*menu, C_itemCopy, XallowCopy(), C_itemDelete, XallowDelete());
    return true;
}

void XGUICTLModuleComponent::XperformPopupAction (int itemID)
{
    if (! xperformDeleteOrCopy (itemID))
        XGUIComponent::XperformPopupAction (itemID);
}

// The more specific kinds are tested before the general logic kind. A model of none of the three
// kinds keeps the body colour it already had.
void XGUICTLModuleComponent::paint (juce::Graphics& g)
{
    if (dynamic_cast<XCTLIOModuleComponent*> (model) != nullptr)
        bodyColour = XGUIConstant::C_controlAllowDropColour;
    else if (dynamic_cast<XCTLFeedbackModuleComponent*> (model) != nullptr)
        bodyColour = XGUIConstant::C_ctlModuleInputOutputBaseColour;
    else if (dynamic_cast<XCTLModuleComponent*> (model) != nullptr)
        bodyColour = XGUIConstant::C_ctlModuleDefaultBaseColour;
    XGUIModuleConnectivityComponent::paint (g);
}

void XGUICTLFeedbackModuleComponent::paint (juce::Graphics& g)
{
    // The bar sits at the horizontal middle, 10 wide, from y 20 down to 3 pixels above the bottom.
    // For example, a 60 by 80 block gets a bar at x 30 from y 20 to 77.
    const int w = width, h = height;
    XGUICTLModuleComponent::paint (g);
    g.setColour (juce::Colour (0xff808080));
    g.drawLine ((float) w * 0.5f, 20.0f, (float) w * 0.5f, (float) (h - 3), 10.0f);
}

void XGUICTLIOModuleComponent::paint (juce::Graphics& g)
{
    XGUICTLModuleComponent::paint (g);
    const int w = width, h = height;

    // A model of none of the three IO kinds leaves the caption empty, so the caption line is drawn
    // blank.
    juce::String caption;
    if (dynamic_cast<XCTLLogicIOModuleComponent*> (model) != nullptr)
        caption = XLabelText::get (C_logicLabel);
    else if (dynamic_cast<XCTLNumericIOModuleComponent*> (model) != nullptr)
        caption = XLabelText::get (C_numericLabel);
    else if (dynamic_cast<XCTLBinaryIOModuleComponent*> (model) != nullptr)
        caption = XLabelText::get (C_binaryLabel);
    g.setColour (juce::Colours::white);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawFittedText (caption, 0, 20, w, 15, juce::Justification::centred, 1);

    // The description may wrap to three lines in the area below the caption. An unbound module
    // shows an empty description.
    if (auto* module = dynamic_cast<XCTLModuleComponent*> (model))
    {
        const auto description = module->binding != nullptr ? module->binding->descriptionName : juce::String();
        g.setColour (juce::Colour (0xffd3d3d3));
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.drawFittedText (description, 0, 30, w, h - 30, juce::Justification::centred, 3);
    }
}
