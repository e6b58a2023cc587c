#pragma once
#include <gtest/gtest.h>
#include "definitions/XGenericProtocolDescription.h"
#include "foundation/XUtility.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"
#include "support/TestEnvironment.h"

// Message descriptions written inline and bytes as hexadecimal text, for the codec tests.
namespace codectest
{
    inline std::unique_ptr<XGenericMessageDescription> describe (const juce::String& fields)
    {
        auto element = juce::XmlDocument::parse ("<MSG ID=\"1\">" + fields + "</MSG>");
        EXPECT_NE (element, nullptr) << fields;
        auto description = std::make_unique<XGenericMessageDescription>();
        if (element != nullptr)
            description->XloadXML (element.get());
        return description;
    }

    inline juce::String hex (const void* data, size_t size)
    {
        return XUtility::XformatHexStringData (data, (juce::uint32) size);
    }

    inline juce::MemoryBlock bytes (const juce::String& hexText)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (hexText);
        return block;
    }

    // Loads and builds one message; the bytes as hexadecimal text, or "null" when building fails.
    inline juce::String build (const XGenericMessageDescription& description, XDSPGenericParameterID& id,
                               const juce::var& value = {}, const juce::var& port = {}, int* sequence = nullptr,
                               const juce::Array<juce::var*>* proxies = nullptr)
    {
        XGenericMessage message (&description);
        int localSequence = 0;
        if (! message.XloadMessageParamID (&id, proxies, value, port, sequence != nullptr ? *sequence : localSequence))
            return "load failed";
        unsigned length = 0;
        const auto* data = message.XgenerateMessageBuffer (length);
        return data == nullptr ? juce::String ("null") : hex (data, length);
    }

    inline juce::String build (const juce::String& fields, const juce::var& value = {})
    {
        auto description = describe (fields);
        XDSPGenericParameterID id;
        return build (*description, id, value);
    }

    // The value slot of a field after a read or a load, as hexadecimal text.
    inline juce::String slot (const XGenericMessage& message, int field)
    {
        unsigned length = 0;
        const auto* data = message.XgetFieldValue (field, length);
        return data == nullptr ? juce::String ("none") : hex (data, length);
    }

    // A string table A -> 0, B -> 1 as table 4 of a protocol with one message of the fields.
    inline std::unique_ptr<XGenericProtocolDescription> protocolWithStringTable (const juce::String& fields)
    {
        auto element = juce::XmlDocument::parse ("<DEFINITION><STRING_TO_INT_TABLE TABLE_ID=\"4\"><ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/>"
                                                 "<ENTRY DSP_STR=\"B\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE><MSG ID=\"1\">"
                                                 + fields + "</MSG></DEFINITION>");
        auto protocol = std::make_unique<XGenericProtocolDescription>();
        protocol->XloadXML (element.get());
        return protocol;
    }
}
