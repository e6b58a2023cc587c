/*
 * Refuses a Dante output label that is empty or already shown by another input among the given
 * points, and fills the refusal with a localised text.
 */
#include "modules/dsp/XDSPDanteLabelCheck.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr int C_emptyDanteLabelRow = 224;
    constexpr int C_duplicateDanteLabelRow = 225;
}

bool XcheckDanteOutputLabel (const XIO& point, const juce::Array<XIO*>& others, VelmarIOType comparedType,
                             const juce::String& label, juce::String& refusal)
{
    if (label.isEmpty())
    {
        refusal = XLiteral::get (C_emptyDanteLabelRow);
        return false;
    }
    // Null entries and the point itself are skipped, so keeping a point's current label passes; a
    // negative compared type matches every point type.
    for (auto* other : others)
        if (other != nullptr && other != &point && other->XisInput() && (comparedType < 0 || other->pointType == comparedType)
            && other->XgetDisplayLabel() == label)
        {
            // The duplicate text is followed by the clashing label.
            refusal = XLiteral::get (C_duplicateDanteLabelRow) + label;
            return false;
        }
    return true;
}
