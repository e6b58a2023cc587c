/*
 * Reads and writes one OUT_MESSAGE element of four numbers. The message pointer is not touched
 * here.
 */
#include "definitions/XGenericOutgoingMessageDescription.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

void XGenericOutgoingMessageDescription::XloadXML (const juce::XmlElement* element)
{
    messageID = R::XreadInt (element, "MESSAGE_ID", -1);
    periodicTime = R::XreadInt (element, "PERIODIC_TIME", -1);
    startOffset = R::XreadInt (element, "MSG_START_OFFSET", -1);
    sendGap = R::XreadInt (element, "MSG_SEND_GAP", -1);
}

bool XGenericOutgoingMessageDescription::XupdateXML (juce::FileOutputStream* stream) const
{
    auto number = [stream] (const char* name, juce::int32 value)
    {
        // A value of -1 is skipped, so an absent attribute stays absent when the element is
        // written and read again.
        return value == -1 || XXMLUtility::XappendAttribute (stream, name, juce::String (value));
    };
    // Attributes are read by name, so writing MSG_SEND_GAP before MSG_START_OFFSET does not affect
    // reading.
    return XXMLUtility::XappendText (stream, "\n<OUT_MESSAGE")
        && number ("MESSAGE_ID", messageID)
        && number ("PERIODIC_TIME", periodicTime)
        && number ("MSG_SEND_GAP", sendGap)
        && number ("MSG_START_OFFSET", startOffset)
        && XXMLUtility::XappendText (stream, "></OUT_MESSAGE>");
}
