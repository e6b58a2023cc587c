/*
 * Paints a named block on top of the sizable body. It stacks a small icon, the name band and a
 * large icon, and advances layoutCursor past each part it draws. The base paint resets
 * layoutCursor to zero, so after this call it holds the height used from the top.
 */
#include "gui/surface/XGUINamedComponent.h"
#include "model/XNamedComponent.h"

void XGUINamedComponent::xdrawIcon (juce::Graphics& g, int top)
{
    // The icon keeps its natural size only when the body is more than 2 pixels wider than the
    // icon. Otherwise it is scaled to width minus 2, keeping its aspect ratio. An icon of 40×20 in
    // a body 30 wide is drawn 28×14 at x = 1.
    if (width > iconWidth + 2)
    {
        g.drawImageAt (icon, (width - iconWidth) / 2, top);
        return;
    }
    const int scaledWidth = width - 2;
    const int scaledHeight = iconWidth > 0 ? iconHeight * scaledWidth / iconWidth : iconHeight;
    g.drawImage (icon, 1, top, scaledWidth, scaledHeight, 0, 0, icon.getWidth(), icon.getHeight());
}

void XGUINamedComponent::paint (juce::Graphics& g)
{
    XGUISizableComponent::paint (g);
    auto* named = dynamic_cast<XNamedComponent*> (model);
    if (named == nullptr)
        return;

    const bool hasIcon = icon.isValid();
    // Icons up to 15 pixels high go above the band, and icons 16 or higher go below it at y = 18.
    // No icon is drawn while the block is moving.
    if (! moving && hasIcon && iconHeight <= 15)
    {
        xdrawIcon (g, 3);
        layoutCursor += iconHeight + 3;
    }
    else
    {
        layoutCursor += 2;
    }

    juce::Rectangle<float> band;
    switch (nameBandPosition)
    {
        // Only the top band follows layoutCursor. The side bands span the height minus 3 pixels at
        // each end, starting at y = 3.
        case 1: band = { 3.0f, (float) layoutCursor, (float) (width - 6), 15.0f }; break;
        case 2: band = { 3.0f, 3.0f, 15.0f, (float) (height - 6) }; break;
        case 3: band = { (float) (width - 18), 3.0f, 15.0f, (float) (height - 6) }; break;
        default: break;
    }
    if (! band.isEmpty())
    {
        g.setColour (bodyColour);
        g.fillRoundedRectangle (band, 5.0f);
        g.setColour (textColour);
        g.setFont ((float) named->fontSize);
        g.drawText (named->name, band, juce::Justification::centred, true);
        // The band adds 15 to layoutCursor whatever its position, left and right included.
        layoutCursor += 15;
    }

    if (! moving && hasIcon && iconHeight >= 16)
    {
        xdrawIcon (g, 18);
        layoutCursor += iconHeight + 3;
    }
}
