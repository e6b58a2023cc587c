/*
 * Loads, saves and clones the expansion settings of a sizable component: dynamic maxima and
 * labels, per-channel input, output and frequency flags with their direction, multi-instance
 * offsets, and up to C_numDynamicNames display names. The loader and writer mirror each other:
 * zeros and false flags are left out on write and default to 0 or false on read, so either state
 * reloads the same. Display names go by index in DYN_NAME_ attributes, and
 * XcloneDynamicDisplayNames and XclearDynamicDisplayNames touch only those names and their flag.
 */
#include "model/XExpandableComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::String XExpandableComponent::C_dynMaxOffsetTag (" DYN_MAX_OFFSET=\"");
const juce::String XExpandableComponent::C_dynInputMaxTag (" DYN_INPUT_MAX=\"");
const juce::String XExpandableComponent::C_dynOutputMaxTag (" DYN_OUTPUT_MAX=\"");
const juce::String XExpandableComponent::C_dynFreqMaxTag (" DYN_FREQ_MAX=\"");
const juce::String XExpandableComponent::C_dynInputLabelTag (" DYN_INPUT_LABEL=\"");
const juce::String XExpandableComponent::C_dynOutputLabelTag (" DYN_OUTPUT_LABEL=\"");
const juce::String XExpandableComponent::C_hasDynNameTag (" HAS_DYN_NAME=\"");
const juce::String XExpandableComponent::C_perChInputTag (" PER_INPUT=\"");
const juce::String XExpandableComponent::C_perChOutputTag (" PER_OUTPUT=\"");
const juce::String XExpandableComponent::C_perChFreqTag (" PER_FREQUENCY=\"");
const juce::String XExpandableComponent::C_perChDirTag (" CHANNEL_DIRECTION=\"");
const juce::String XExpandableComponent::C_multiXOffsetTag (" MULTI_X_OFFSET=\"");
const juce::String XExpandableComponent::C_multiYOffsetTag (" MULTI_Y_OFFSET=\"");
const juce::String XExpandableComponent::C_dynNamePrefix ("DYN_NAME_");

namespace
{
    // Only the exact text TRUE counts; other case, other text or a missing attribute reads as
    // false.
    bool xisTrue (const juce::XmlElement& element, const char* attribute)
    {
        return element.getStringAttribute (attribute) == "TRUE";
    }
}

void XExpandableComponent::XobjectInitialize()
{
    // All settings are reset before the sizable base resets its own.
    hasDynamicNames = false;
    dynamicDisplayNames.clear();
    perInput = perOutput = perFrequency = false;
    dynamicMaxOffset = 0;
    dynamicInputMax = dynamicOutputMax = dynamicFrequencyMax = false;
    dynamicInputLabel = dynamicOutputLabel = false;
    verticalDirection = false;
    multiXOffset = multiYOffset = 0;
    XSizableComponent::XobjectInitialize();
}

void XExpandableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XSizableComponent::XobjectClone (target, flag);
    // A target of another type keeps its own fields; only the base clone applies, and the error is
    // logged.
    if (auto* other = dynamic_cast<XExpandableComponent*> (target))
    {
        other->hasDynamicNames = hasDynamicNames;
        other->dynamicDisplayNames = dynamicDisplayNames;
        other->perInput = perInput;
        other->perOutput = perOutput;
        other->perFrequency = perFrequency;
        other->dynamicMaxOffset = dynamicMaxOffset;
        other->dynamicInputMax = dynamicInputMax;
        other->dynamicOutputMax = dynamicOutputMax;
        other->dynamicFrequencyMax = dynamicFrequencyMax;
        other->dynamicInputLabel = dynamicInputLabel;
        other->dynamicOutputLabel = dynamicOutputLabel;
        other->verticalDirection = verticalDirection;
        other->multiXOffset = multiXOffset;
        other->multiYOffset = multiYOffset;
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XExpandableComponent::XobjectClone: Invalid object type!");
}

bool XExpandableComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    XSizableComponent::XloadXMLAttribute (element);

    dynamicMaxOffset = XreadDecimalAttribute (*element, "DYN_MAX_OFFSET", 0);
    multiXOffset = XreadDecimalAttribute (*element, "MULTI_X_OFFSET", 0);
    multiYOffset = XreadDecimalAttribute (*element, "MULTI_Y_OFFSET", 0);
    dynamicInputMax = xisTrue (*element, "DYN_INPUT_MAX");
    dynamicOutputMax = xisTrue (*element, "DYN_OUTPUT_MAX");
    dynamicFrequencyMax = xisTrue (*element, "DYN_FREQ_MAX");
    dynamicInputLabel = xisTrue (*element, "DYN_INPUT_LABEL");
    dynamicOutputLabel = xisTrue (*element, "DYN_OUTPUT_LABEL");
    hasDynamicNames = xisTrue (*element, "HAS_DYN_NAME");
    perInput = xisTrue (*element, "PER_INPUT");
    perOutput = xisTrue (*element, "PER_OUTPUT");
    perFrequency = xisTrue (*element, "PER_FREQUENCY");
    // Any CHANNEL_DIRECTION other than Vertical, including a missing one, means horizontal.
    verticalDirection = element->getStringAttribute ("CHANNEL_DIRECTION") == "Vertical";

    if (hasDynamicNames)
        for (int i = 0; i < C_numDynamicNames; ++i)
            dynamicDisplayNames.add (element->getStringAttribute (C_dynNamePrefix + juce::String (i)));
    return true;
}

bool XExpandableComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XSizableComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    auto writeInt = [stream] (const juce::String& tag, juce::int32 value)
    {
        return value == 0 || XXMLUtility::XappendText (stream, tag + juce::String (value) + C_endQuote);
    };
    auto writeFlag = [stream] (const juce::String& tag, bool value)
    {
        return ! value || XXMLUtility::XappendText (stream, tag + "TRUE" + C_endQuote);
    };

    // Each write is skipped when its value is 0 or false, and the first failed write ends the call
    // with false.
    if (! writeInt (C_dynMaxOffsetTag, dynamicMaxOffset)
        || ! writeFlag (C_dynInputMaxTag, dynamicInputMax)
        || ! writeFlag (C_dynOutputMaxTag, dynamicOutputMax)
        || ! writeFlag (C_dynFreqMaxTag, dynamicFrequencyMax)
        || ! writeFlag (C_dynInputLabelTag, dynamicInputLabel)
        || ! writeFlag (C_dynOutputLabelTag, dynamicOutputLabel)
        || ! writeFlag (C_hasDynNameTag, hasDynamicNames)
        || ! writeFlag (C_perChInputTag, perInput)
        || ! writeFlag (C_perChOutputTag, perOutput)
        || ! writeFlag (C_perChFreqTag, perFrequency))
        return false;

    // The direction is written only when a per-channel flag is set; otherwise it is left out and
    // reloads as horizontal.
    if ((perInput || perOutput || perFrequency)
        && ! XXMLUtility::XappendText (stream, C_perChDirTag + (verticalDirection ? "Vertical" : "Horizontal")
                                                   + C_endQuote))
        return false;

    if (! writeInt (C_multiXOffsetTag, multiXOffset) || ! writeInt (C_multiYOffsetTag, multiYOffset))
        return false;

    if (hasDynamicNames)
    {
        // At most C_numDynamicNames names are written, and empty ones are left out; the index in
        // each attribute name keeps the rest in place, so an omitted name reloads as an empty
        // string at its index.
        const int count = juce::jmin (C_numDynamicNames, dynamicDisplayNames.size());
        for (int i = 0; i < count; ++i)
        {
            const auto& dynamicName = dynamicDisplayNames[i];
            if (dynamicName.isNotEmpty()
                && ! XXMLUtility::XappendText (stream, " " + C_dynNamePrefix + juce::String (i) + "=\""
                                                           + XXMLUtility::XconvertTextForXML (dynamicName)
                                                           + C_endQuote))
                return false;
        }
    }
    return true;
}

void XExpandableComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    // Copies only the dynamic names and their flag, leaving the target's other settings as they
    // were.
    if (auto* other = dynamic_cast<XExpandableComponent*> (target))
    {
        other->hasDynamicNames = hasDynamicNames;
        other->dynamicDisplayNames = dynamicDisplayNames;
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
}

void XExpandableComponent::XclearDynamicDisplayNames()
{
    // With the flag cleared as well, the next save writes no names.
    hasDynamicNames = false;
    dynamicDisplayNames.clear();
}
