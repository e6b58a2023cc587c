/*
 * Draws system-view cables on the canvas. The constructor sets the kind's colour.
 * XobtainDataFromModel reads the cable's type, ID and colour name, and XinstantiateGUIChildObject
 * then routes the cable, places its path and builds its label. Each later path update repositions
 * the label beside the start point. Selection and loop display swap the stroke through xsetStroke,
 * and both fall back to lineColour at thickness 1.
 */
#include "systemview/XGUISystemLink.h"
#include "systemview/XSystemLink.h"
#include "gui/surface/XCanvasHost.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "foundation/XLogger.h"

XGUISystemLink::XGUISystemLink (XComponent* modelObject)
    : XGUILink (modelObject),
      lineColour (XGUIConstant::C_systemLinkColour),
      defaultColour (XGUIConstant::C_systemLinkColour)
{
    JUCE_ASSERT_MESSAGE_THREAD
    setStrokeFill (juce::FillType (lineColour));
}

XGUISystemLink::~XGUISystemLink()
{
    // Destroying the label also detaches it from the surface, since a JUCE component removes
    // itself from its parent when it is deleted.
    label.reset();
    labelText = {};
}

XGUISystemNetworkLink::XGUISystemNetworkLink (XComponent* modelObject)
    : XGUISystemLink (modelObject)
{
    // Both colours are replaced after the base constructor has set the system colour, and the
    // stroke is refilled to match.
    lineColour = defaultColour = XGUIConstant::C_networkLinkColour;
    setStrokeFill (juce::FillType (lineColour));
}

XGUISystemNetworkLink::~XGUISystemNetworkLink() = default;

// For example ("Amp", "12") gives "Amp ID:12", ("Amp", "") gives "Amp" and ("", "12") gives
// "ID:12".
juce::String XGUISystemLink::XmakeLabelText (const juce::String& cableType, const juce::String& cableID)
{
    if (cableType.isNotEmpty() && cableID.isNotEmpty())
        return cableType + " ID:" + cableID;
    if (cableType.isNotEmpty())
        return cableType;
    if (cableID.isNotEmpty())
        return "ID:" + cableID;
    return {};
}

void XGUISystemLink::xsetStroke (juce::Colour colour, float thickness)
{
    // Colour and thickness are always set together, so restoring lineColour also restores
    // thickness 1.
    setStrokeFill (juce::FillType (colour));
    setStrokeThickness (thickness);
    repaint();
}

void XGUISystemLink::XobtainDataFromModel()
{
    XGUILink::XobtainDataFromModel();
    // When the model is not a system cable, only the base data is read, and the label text and
    // colour keep their earlier values.
    auto* cable = dynamic_cast<XSystemLink*> (model);
    if (cable == nullptr)
        return;
    labelText = XmakeLabelText (cable->cableType, cable->cableID);
    // An unknown colour name draws in the kind's colour (logged once by the cable).
    lineColour = juce::Colour (cable->XresolveCableColour (defaultColour.getARGB()));
    setStrokeFill (juce::FillType (lineColour));
}

void XGUISystemLink::XinstantiateGUIChildObject()
{
    XobtainDataFromModel();
    // Only route kind 0 is routed automatically; any other value leaves the routing alone.
    if (routeKind == 0)
        xautoRouteLink();
    XupdatePathPosition();
    xupdateCableLabel();
}

void XGUISystemLink::XupdatePathPosition()
{
    // The label follows the start point, so it is moved after each path update.
    XGUILink::XupdatePathPosition();
    xupdateCableLabel();
}

void XGUISystemLink::XsetSelectState (bool isSelected)
{
    // With an unchanged state nothing is restroked or repainted. The stroke follows wholeSelected,
    // so a partly selected cable keeps lineColour at thickness 1.
    if (selected == isSelected)
        return;
    XGUILink::XsetSelectState (isSelected);
    xsetStroke (wholeSelected ? XGUIConstant::C_highlightedLinkColour : lineColour, wholeSelected ? 4.0f : 1.0f);
}

void XGUISystemLink::XshowLinkLoop (bool show)
{
    JUCE_ASSERT_MESSAGE_THREAD
    xsetStroke (show ? juce::Colours::red : lineColour, show ? 4.0f : 1.0f);
}

void XGUISystemLink::xupdateCableLabel()
{
    auto* host = XgetCanvasHost();
    // Without a host the label is left as it is.
    if (host == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XGUISystemLink->xupdateCableLabel : Null container to show label");
        return;
    }
    auto& surface = host->XgetOverlayComponent();

    // Empty text removes the label from the surface and destroys it, so it is rebuilt if text
    // returns.
    if (labelText.isEmpty())
    {
        if (label != nullptr && label->getParentComponent() == &surface)
            surface.removeChildComponent (label.get());
        label.reset();
        return;
    }

    if (label == nullptr)
    {
        label = std::make_unique<juce::Label>();
        label->setColour (juce::Label::backgroundColourId, juce::Colours::yellow);
        // The look's light label text would not read on yellow.
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setJustificationType (juce::Justification::left);
        label->setBorderSize (juce::BorderSize<int> (0, 4, 0, 0));
        label->setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));
    }

    // The width is only estimated again when the text changes: 5 pixels per UTF-8 byte plus 8, so
    // "Amp ID:12" (9 bytes) gives 53.
    int labelWidth = label->getWidth();
    if (label->getText() != labelText)
    {
        label->setText (labelText, juce::dontSendNotification);
        labelWidth = 5 * (int) labelText.getNumBytesAsUTF8() + 8;
    }

    // The label is added when it is first shown or when the cable's host surface has changed.
    if (label->getParentComponent() != &surface)
    {
        label->setVisible (true);
        surface.addAndMakeVisible (label.get());
    }

    // The label stands right of the start when the cable leaves to the right, else left of it.
    int labelX = cornerCount == 0 || cornerX[0] > startX ? startX + 3 : startX - labelWidth - 3;
    labelX = juce::jmax (0, labelX);
    label->setBounds (labelX, startY, labelWidth, 9);
}
