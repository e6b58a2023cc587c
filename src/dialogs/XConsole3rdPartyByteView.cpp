/*
 * Lays out and paints one message as a grid of byte cells. XframingOf takes the marker and
 * checksum flags from a parameter. The caller then adds bytes, tokens, placement and the value
 * range. Xdraw walks positions 1 to length and, for each one, asks XcellOrigin where the cell
 * goes, XcellColour what background it gets and XcellToken what text sits above it. Every method
 * is static and reads only the Input it is given, so a caller may override any flag after
 * XframingOf and before drawing.
 */
#include "dialogs/XConsole3rdPartyByteView.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "ids/XDSP3rdPartyParameterID.h"

XConsole3rdPartyByteView::Input XConsole3rdPartyByteView::XframingOf (const XDSP3rdPartyParameterID& parameter)
{
    Input input;
    input.startPresent = parameter.startByteType != 0;
    input.endPresent = parameter.endByteType != 0;
    input.checksumPresent = parameter.checksumType != 0;
    // Checksum type 3 puts the checksum in the last byte, so XcellColour ignores the checksum
    // range in that case.
    input.checksumLastByte = parameter.checksumType == 3;
    // The range is half-open: a start of 4 and a length of 2 give [4, 6), which covers positions 4
    // and 5.
    input.checksum = { parameter.checksumStart, parameter.checksumStart + parameter.checksumLength };
    input.valueFormatSet = parameter.valueFormat != VELMAR_3RD_PARTY_VALUE_NONE;
    return input;
}

juce::Point<int> XConsole3rdPartyByteView::XcellOrigin (const Input& input, int p)
{
    // With a present start byte that is outdented, position 1 gets index -1 and lands one cell
    // left of rowX, and position 2 gets index 0. With 15 cells per row, p = 17 gives index 16 and
    // so column 1 of the second row, one C_rowStep below top.
    const int index = p - 1 - (input.startOutdented && input.startPresent ? 1 : 0);
    if (index < 0)
        return { input.rowX - C_cellWidth, input.top };
    return { input.rowX + (index % C_cellsPerRow) * C_cellWidth, input.top + (index / C_cellsPerRow) * C_rowStep };
}

juce::Colour XConsole3rdPartyByteView::XcellColour (const Input& input, int p, int length)
{
    // The marker colour is checked first, so it wins over the checksum and value colours wherever
    // their ranges reach a marker position.
    if ((p == 1 && input.startPresent) || (p == length && input.endPresent))
        return XGUIConstant::C_3rdPartyStartByteColour;
    if (input.checksumPresent)
    {
        // For a last-byte checksum in an 8-byte message with an end marker, position 7 gets the
        // checksum colour; without the end marker it is position 8.
        const bool inChecksum = input.checksumLastByte ? p == length - (input.endPresent ? 1 : 0)
                                                       : input.checksum.contains (p);
        if (inChecksum)
            return XGUIConstant::C_3rdPartyCheckSumColour;
    }
    if (input.hasValueRange && input.valueFormatSet && input.value.contains (p))
        return XGUIConstant::C_3rdPartyDataColour;
    return juce::Colours::transparentBlack;
}

juce::String XConsole3rdPartyByteView::XcellToken (const Input& input, int p)
{
    if (input.tokens != nullptr)
    {
        // Tokens describe only the typed text, not the start marker, so a present start byte
        // shifts every index down by one. A position outside the list gets an empty token.
        const int index = p - 1 - (input.startPresent ? 1 : 0);
        return juce::isPositiveAndBelow (index, input.tokens->size()) ? (*input.tokens)[index] : juce::String();
    }
    if (input.bytes == nullptr || p < 1 || p > (int) input.bytes->getSize())
        return {};
    // Without tokens, only printable ASCII from 33 to 126 is shown; space, control bytes and high
    // bytes leave the token row empty.
    const auto byte = (int) (juce::uint8) (*input.bytes)[(size_t) (p - 1)];
    return byte >= 33 && byte <= 126 ? juce::String::charToString ((juce::juce_wchar) byte) : juce::String();
}

void XConsole3rdPartyByteView::Xdraw (juce::Graphics& g, const Input& input)
{
    // An absent or empty block draws nothing at all.
    if (input.bytes == nullptr || input.bytes->getSize() == 0)
        return;
    const int length = (int) input.bytes->getSize();
    const auto* bytes = static_cast<const juce::uint8*> (input.bytes->getData());
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    for (int p = 1; p <= length; ++p)
    {
        const auto origin = XcellOrigin (input, p);
        const int x = origin.x, y = origin.y;
        const auto background = XcellColour (input, p, length);
        if (! background.isTransparent())
        {
            g.setColour (background);
            // The background fills the hex row, which lies C_cellHeight below the token row at
            // origin.y.
            g.fillRect (x, y + C_cellHeight, C_cellWidth, C_cellHeight);
        }
        const auto token = XcellToken (input, p);
        if (token.isNotEmpty())
        {
            g.setColour (juce::Colours::red);
            // Source tokens get a one-pixel margin on each side, while single byte characters use
            // the full cell width.
            if (input.tokens != nullptr)
                g.drawText (token, x + 1, y, C_cellWidth - 2, C_cellHeight, juce::Justification::centred, false);
            else
                g.drawText (token, x, y, C_cellWidth, C_cellHeight, juce::Justification::centred, false);
        }
        g.setColour (juce::Colours::black);
        // Each byte is shown as two hex digits, so the value 10 shows as 0a.
        g.drawText (juce::String::toHexString ((int) bytes[p - 1]).paddedLeft ('0', 2), x, y + C_cellHeight, C_cellWidth,
                    C_cellHeight, juce::Justification::centred, false);
    }
}
