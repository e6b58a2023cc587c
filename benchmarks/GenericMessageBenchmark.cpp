// Generic messages built and read per second: a level message of a foreign device (start
// bytes, channel, command text, value, checksum) is built from a parameter address and a
// value, then read back and handed to three processing proxies, as the generic service does
// with a reply.
#include <benchmark/benchmark.h>
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemSetting.h"
#include "definitions/XGenericProtocolDescription.h"
#include "ids/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericMessage.h"

namespace
{
    // Three key parameters, one device parameter, and message 1 with seven fields and three
    // processing proxies, the proxies' KEY_FIELDS and VALUE_FIELD pointing into those fields by
    // position.
    const char* protocolText =
        "<DEFINITION>"
        "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"3\"/>"
        "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" DEFAULT=\"GAIN\"/>"
        "<KEY_PARAM_ID ID=\"2\" PARAM_ID_D_TYPE=\"8\" DEFAULT=\"0\"/>"
        "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" DEFAULT=\"1\"/>"
        "<MSG ID=\"1\" IN_OUT=\"1\">"
        "<FIELD FIELD_D_TYPE=\"0\" WIDTH=\"2\" DEFINED_V=\"02 7e\" VALIDATE=\"TRUE\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"42\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"10\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"30\" IS_KEY=\"TRUE\" PARAM_NUM=\"1\" WRITE_TERM=\"TRUE\" READ_TERM=\"TRUE\" TERM_BYTE=\"3a\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"35\" IS_VALUE=\"TRUE\" WIDTH=\"6\" STR_FORMAT=\"%+06d\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"16\" IS_SEQUENCE_NUMBER=\"TRUE\" CS_REQ=\"TRUE\"/>"
        "<FIELD FIELD_D_TYPE=\"100\" WIDTH=\"2\" CS_TYPE=\"0\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"2 3\" VALUE_FIELD=\"4\"/>"
        "<PROCESS_PROXY KEY_FIELDS=\"2 -1\" VALUE_FIELD=\"4\" VALUE_BIT_MASK=\"0F\">"
        "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"MUTE\"/></PROCESS_PROXY>"
        "<PROCESS_PROXY KEY_FIELDS=\"-1 -1 5\" VALUE_FIELD=\"1\"/>"
        "</MSG></DEFINITION>";
}

static void BM_GenericMessageBuiltAndRead (benchmark::State& state)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = false;

    auto element = juce::XmlDocument::parse (protocolText);
    XGenericProtocolDescription protocol;
    // The protocol is loaded once, outside the timed loop; only message 1's description is used.
    protocol.XloadXML (element.get());
    const auto* description = protocol.XgetMessageDescription (1);
    XDSPGenericParameterID address, received;
    // The address is filled once from the protocol and reused for every build.
    protocol.XinitializeParameterIDData (&address);

    // Separate messages for building and reading, so a read never sees state left by the build.
    XGenericMessage built (description), read (description);
    int sequence = 0;
    long long values = 0;
    int value = -500;
    for (auto _ : state)
    {
        unsigned length = 0;
        built.XloadMessageParamID (&address, nullptr, juce::var (value), juce::var(), sequence);
        const auto* bytes = built.XgenerateMessageBuffer (length);
        // A null buffer or a buffer that is not read back ends the run at once.
        if (bytes == nullptr || ! read.XinterpretMessageBuffer (bytes, (int) length))
        {
            state.SkipWithError ("message not read back");
            return;
        }
        for (int p = 0; p < description->XgetNumProcessingProxies(); ++p)
        {
            // received is reset before each proxy, so keys read by one proxy don't carry into the
            // next.
            protocol.XinitializeParameterIDData (&received);
            juce::var result;
            read.XreadMessageProxyParam (description->XgetProcessingProxy (p), &received, result);
            // The results are summed and passed to DoNotOptimize so that the reads are not
            // dropped.
            values += (int) result;
        }
        // The value runs from -500 to 500 and then wraps to -500, giving 1,001 distinct values.
        value = value >= 500 ? -500 : value + 1;
    }
    benchmark::DoNotOptimize (values);
    // One item per iteration: one message built and read.
    state.SetItemsProcessed (state.iterations());
    state.SetLabel ("messages built and read, three processing proxies each");
}
BENCHMARK (BM_GenericMessageBuiltAndRead);
