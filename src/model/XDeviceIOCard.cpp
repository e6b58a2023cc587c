/*
 * Keeps one IO card's point counts per card kind and direction in three arrays indexed 0 to 10.
 * Initialisation takes them from the IO-board definition, looking each kind up through
 * C_IOTypeMapping and xdimension. A loaded DEVICE_IO_CARD element may replace them, but only as a
 * whole set that passes the range checks. Writing leaves out counts below 1, and the getters clamp
 * sums to 32 bits and fall back to empty text without a definition.
 */
#include "model/XDeviceIOCard.h"
#include "definitions/XIOBoardDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "model/XIO.h"
#include <limits>

// Indexed by card kind; each entry is the IO type used to form the definition's dimension numbers
// in XobjectInitialize.
const juce::int32 XDeviceIOCard::C_IOTypeMapping[XDeviceIOCard::C_numCardKinds] = { 4, 2, 5, 3, 8, 7, 9, 10, 11, 12, 13 };
const juce::String XDeviceIOCard::C_emptyLabel;

namespace
{
    // Dimension number for an IO type and direction (0 input, 1 output, 2 in/out). Example: type 4
    // gives 192, 193 and 194.
    int xdimension (int ioType, int direction)
    {
        return 180 + 3 * ioType + direction;
    }
}

void XDeviceIOCard::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    // The totals are zeroed here; they are set again only by a successful attribute load or a
    // clone.
    totalInputs = 0;
    totalOutputs = 0;
    for (int k = 0; k < C_numCardKinds; ++k)
    {
        const int t = C_IOTypeMapping[k];
        // Kind k uses type C_IOTypeMapping[k], so kind 0 reads dimensions 192, 194 and 193.
        // Without a definition every count is 0.
        inputCounts[k] = cardDefinition != nullptr ? cardDefinition->XgetPointCount (xdimension (t, 0)) : 0;
        inOutCounts[k] = cardDefinition != nullptr ? cardDefinition->XgetPointCount (xdimension (t, 2)) : 0;
        outputCounts[k] = cardDefinition != nullptr ? cardDefinition->XgetPointCount (xdimension (t, 1)) : 0;
    }
}

void XDeviceIOCard::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);
    auto* card = dynamic_cast<XDeviceIOCard*> (target);
    if (card == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceIOCard::XobjectClone: Invalid object type!");
        return;
    }
    // The definition pointer is shared, not copied.
    card->cardDefinition = cardDefinition;
    card->totalInputs = totalInputs;
    card->totalOutputs = totalOutputs;
    for (int k = 0; k < C_numCardKinds; ++k)
    {
        card->inputCounts[k] = inputCounts[k];
        card->inOutCounts[k] = inOutCounts[k];
        card->outputCounts[k] = outputCounts[k];
    }
}

bool XDeviceIOCard::XloadXML (juce::XmlElement* element)
{
    // Only attributes are read; child elements are not.
    return XloadXMLAttribute (element);
}

bool XDeviceIOCard::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    juce::int32 inputs[C_numCardKinds], inOuts[C_numCardKinds], outputs[C_numCardKinds];
    // The totals as read, and the points the counts would build (negative counts build none).
    juce::int64 readInputs = 0, readOutputs = 0, builtInputs = 0, builtOutputs = 0;
    for (int k = 0; k < C_numCardKinds; ++k)
    {
        const juce::String kind (k);
        inputs[k] = XreadDecimalAttribute (*element, ("TYPE_" + kind + "_IN").toRawUTF8(), 0);
        inOuts[k] = XreadDecimalAttribute (*element, ("_INOUT" + kind + "_INOUT").toRawUTF8(), 0);
        outputs[k] = XreadDecimalAttribute (*element, ("TYPE_" + kind + "_OUT").toRawUTF8(), 0);
        // Totals add signed values in 64 bits, while built counts treat negatives as 0. Example:
        // inputs 300 and in/out -100 give a total of 200 but 300 built points, which is refused.
        readInputs += (juce::int64) inputs[k] + inOuts[k];
        readOutputs += outputs[k];
        builtInputs += juce::jmax (0, inputs[k]) + juce::jmax (0, inOuts[k]);
        builtOutputs += juce::jmax (0, outputs[k]);
    }
    constexpr auto lowest = (juce::int64) std::numeric_limits<juce::int32>::min();
    if (builtInputs > XIO::C_maxPointsPerList || builtOutputs > XIO::C_maxPointsPerList || readInputs < lowest || readOutputs < lowest)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceIOCard::XloadXMLAttribute: Point counts out of range, card counts kept");
        // A refusal still returns true, so the caller's load goes on with the card's earlier
        // counts.
        return true;
    }
    // Counts are copied only after every kind has been read and checked, so a card never holds a
    // mix of old and new counts.
    for (int k = 0; k < C_numCardKinds; ++k)
    {
        inputCounts[k] = inputs[k];
        inOutCounts[k] = inOuts[k];
        outputCounts[k] = outputs[k];
    }
    totalInputs = (juce::int32) readInputs;
    totalOutputs = (juce::int32) readOutputs;
    return true;
}

bool XDeviceIOCard::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XBaseObject::XupdateXMLAttribute (stream, second, third))
        return false;
    auto count = [stream] (const juce::String& attribute, juce::int32 value)
    {
        // Zero and negative counts are left out, and the reader turns a missing attribute into 0,
        // so a negative count reloads as 0.
        return value < 1 || XXMLUtility::XappendText (stream, " " + attribute + "=\"" + juce::String (value) + "\"");
    };
    for (int k = 0; k < C_numCardKinds; ++k)
    {
        const juce::String kind (k);
        if (! count ("TYPE_" + kind + "_IN", inputCounts[k]) || ! count ("_INOUT" + kind + "_INOUT", inOutCounts[k])
            || ! count ("TYPE_" + kind + "_OUT", outputCounts[k]))
            return false;
    }
    return true;
}

bool XDeviceIOCard::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The base's output goes between the DEVICE_IO_CARD start text and its end tag; the first
    // failed write stops the rest.
    return XXMLUtility::XappendText (stream, "\n<DEVICE_IO_CARD")
        && XBaseObject::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</DEVICE_IO_CARD>");
}

juce::int32 XDeviceIOCard::XgetPointCount (int kind, int direction) const
{
    if (kind < 0 || kind >= C_numCardKinds)
        return 0;
    switch (direction)
    {
        case 0: return inputCounts[kind];
        case 1: return outputCounts[kind];
        case 2: return inOutCounts[kind];
        default: return 0;
    }
}

bool XDeviceIOCard::XsetPointCount (int kind, int direction, juce::int32 count)
{
    if (kind < 0 || kind >= C_numCardKinds || direction < 0 || direction > 2)
        return false;
    (direction == 0 ? inputCounts : direction == 1 ? outputCounts : inOutCounts)[kind] = count;
    return true;
}

juce::int32 XDeviceIOCard::XgetAllInputCount() const
{
    // Summing in 64 bits and clamping keeps large counts from wrapping; two kinds at the int32
    // maximum return that maximum.
    juce::int64 sum = 0;
    for (int k = 0; k < C_numCardKinds; ++k)
        sum += (juce::int64) inputCounts[k] + inOutCounts[k];
    return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                       (juce::int64) std::numeric_limits<juce::int32>::max(), sum);
}

juce::int32 XDeviceIOCard::XgetAllOutputCount() const
{
    juce::int64 sum = 0;
    for (int k = 0; k < C_numCardKinds; ++k)
        sum += outputCounts[k];
    return (juce::int32) juce::jlimit ((juce::int64) std::numeric_limits<juce::int32>::min(),
                                       (juce::int64) std::numeric_limits<juce::int32>::max(), sum);
}

juce::String XDeviceIOCard::XgetPointLabel (int ioType, int direction, int index) const
{
    if (cardDefinition == nullptr)
        return C_emptyLabel;
    return cardDefinition->XgetPointLabel (xdimension (ioType, direction), index);
}

const juce::String& XDeviceIOCard::XgetDescription() const
{
    return cardDefinition != nullptr ? cardDefinition->description : C_emptyLabel;
}

bool XDeviceIOCard::XisConfigurable() const
{
    return cardDefinition != nullptr && ! cardDefinition->ioFix;
}
