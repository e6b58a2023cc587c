/*
 * Implements the byte-stream logic modules. BCONST emits a constant block per output. The
 * extractor base cuts each input block into per-output fields: BEXTRA by inclusive index range and
 * BEXVAR by consecutive fixed-length or terminated fields. BCOMB joins all inputs into one block.
 * Each module builds its channel table under moduleLock at initialisation; network updates edit it
 * under the same lock and set processRequest, and processing reads it under the lock. Extractor
 * subclasses supply xloadSettings and xcomputeOutputs.
 */
#include "modules/logic/XCTLByteStreamModules.h"
#include "modules/logic/XCTLNumberRules.h"
#include "modules/logic/XCTLValueKinds.h"

using Bytes = XCTLByteStreamValueKind;

XCTLBCONST_CComponent::~XCTLBCONST_CComponent()
{
    XCTLBCONST_CComponent::XcleanupProcessControl();
}

void XCTLBCONST_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // One channel per buffered output.
        channels.resize ((size_t) XgetBufferedOutputCount());
        for (size_t c = 0; c < channels.size(); ++c)
        {
            channels[c].target = xbuildTarget (9, (juce::uint8) c, 0, 0);
            Bytes::Xassign (channels[c].constant, Bytes::XfromValue (xreadCurrentValue (9, (juce::uint8) c, 0, 0)));
        }
    }
    xsetProcessRequest (true);
}

void XCTLBCONST_CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
}

void XCTLBCONST_CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int o = outputBuffers[c];
        // An output already present is rewritten only when a request is pending, such as after
        // initialisation or a network update.
        if (present[o] && ! processRequest)
            continue;
        xwriteOutput (values, present, changed, o, Bytes::XtoVar (channels[c].constant));
        xreport (targets, texts, channels[c].target, XbytesText (channels[c].constant));
    }
    xsetProcessRequest (false);
}

void XCTLBCONST_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    // Only parameter 0 is handled. The channel must be below numOutputs, and below the table size
    // too, which is empty before initialisation.
    if (parameter != 0 || (int) channel >= numOutputs)
        return;
    // The text is parsed before the lock is taken.
    const auto constant = Bytes::XfromNetworkText (text);
    const juce::ScopedLock sl (moduleLock);
    if (channel < channels.size())
        Bytes::Xassign (channels[channel].constant, constant);
    processRequest = true;
}

//==============================================================================
XCTLByteExtractorComponent::~XCTLByteExtractorComponent()
{
    XCTLByteExtractorComponent::XcleanupProcessControl();
}

void XCTLByteExtractorComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        inputTarget = xbuildTarget (9, 255, 0, 0);
        channels.resize ((size_t) XgetBufferedOutputCount());
        for (size_t c = 0; c < channels.size(); ++c)
        {
            channels[c].target = xbuildTarget (9, (juce::uint8) c, 0, 1);
            xloadSettings (channels[c], (juce::uint8) c);
        }
    }
    xsetProcessRequest (true);
}

void XCTLByteExtractorComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    inputTarget = {};
    storedInput.reset();
}

XCTLByteExtractorComponent::Channel* XCTLByteExtractorComponent::xchannelForUpdate (juce::uint8 channel)
{
    // Returns null when the channel is out of range or the table is not built.
    return (int) channel < numOutputs && channel < channels.size() ? &channels[channel] : nullptr;
}

void XCTLByteExtractorComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                        juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    const int i = inputBuffers[0];
    // No byte input means nothing is written, but the request is still cleared.
    const juce::MemoryBlock* input = numInputs > 0 && present[i] ? XbytesOf (*values[i]) : nullptr;
    if (input != nullptr)
    {
        // The stored copy is compared as well as the changed flag, so a new value without a change
        // flag is still caught.
        const bool inputChanged = changed[i] || Bytes::Xdiffers (*input, storedInput);
        if (inputChanged)
        {
            Bytes::Xassign (storedInput, *input);
            xreport (targets, texts, inputTarget, XbytesText (*input));
        }
        // A pending request recomputes from the same input after a setting changes.
        if (inputChanged || processRequest)
        {
            // The input may be replaced by the writes below when an output shares its buffer.
            const juce::MemoryBlock source (storedInput);
            xcomputeOutputs (source);
            for (size_t c = 0; c < channels.size(); ++c)
            {
                xwriteOutput (values, present, changed, outputBuffers[c], Bytes::XtoVar (channels[c].output));
                xreport (targets, texts, channels[c].target, XbytesText (channels[c].output));
            }
        }
    }
    xsetProcessRequest (false);
}

//==============================================================================
void XCTLBEXTRA_CComponent::xloadSettings (Channel& channel, juce::uint8 n)
{
    channel.first = XCTLNumberRules::XintOf (xreadCurrentValue (0, n, 0, 2));
    channel.second = XCTLNumberRules::XintOf (xreadCurrentValue (0, n, 0, 3));
}

// Inclusive range clamped to the block. For length 10, 2 to 5 gives start 2 and count 4. For 8 to
// 20, the end is clamped to 10, giving count 2. For 12 to 15, count is 0. For -3 to 1, start is 0
// and count is 2. When to is below from, count is 0.
void XCTLBEXTRA_CComponent::XgetRange (juce::int64 length, juce::int64 from, juce::int64 to, juce::int64& start,
                                       juce::int64& count)
{
    start = 0;
    count = 0;
    if (to < from)
        return;
    start = juce::jmax ((juce::int64) 0, from);
    const juce::int64 end = juce::jmin (to + 1, length);
    count = juce::jmax ((juce::int64) 0, end - start);
}

void XCTLBEXTRA_CComponent::xcomputeOutputs (const juce::MemoryBlock& input)
{
    const auto length = (juce::int64) input.getSize();
    for (auto& channel : channels)
    {
        juce::int64 start = 0, count = 0;
        XgetRange (length, channel.first, channel.second, start, count);
        channel.output.reset();
        // Whenever count is positive, start + count is at most the length.
        if (count > 0)
            channel.output.append (static_cast<const char*> (input.getData()) + start, (size_t) count);
    }
}

void XCTLBEXTRA_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (parameter != 2 && parameter != 3)
        return;
    const juce::int32 value = XUtility::XparseLeadingInt (text);
    const juce::ScopedLock sl (moduleLock);
    if ((int) channel >= numOutputs)
        return;
    if (auto* c = xchannelForUpdate (channel))
        (parameter == 2 ? c->first : c->second) = value;
    processRequest = true;
}

//==============================================================================
void XCTLBEXVAR_CComponent::xloadSettings (Channel& channel, juce::uint8 n)
{
    // Any nonzero setting makes the field variable; only the low 8 bits of the terminator are
    // kept.
    channel.variable = (bool) xreadCurrentValue (0, n, 0, 2);
    channel.first = XCTLNumberRules::XintOf (xreadCurrentValue (0, n, 0, 3));
    channel.terminator = (juce::uint8) (XCTLNumberRules::XintOf (xreadCurrentValue (0, n, 0, 4)) & 0xff);
}

void XCTLBEXVAR_CComponent::xcomputeOutputs (const juce::MemoryBlock& input)
{
    const auto* data = static_cast<const juce::uint8*> (input.getData());
    const auto length = (juce::int64) input.getSize();
    // The cursor is shared across channels in order, so each field starts where the last one
    // ended.
    juce::int64 cursor = 0;
    for (auto& channel : channels)
    {
        channel.output.reset();
        juce::int64 count = 0, next = cursor;
        if (channel.variable)
        {
            if (cursor < length)
            {
                juce::int64 end = cursor;
                // For example, bytes 1 2 0 3 with terminator 0: a variable first field takes 1 2
                // and moves the cursor past the 0 to 3. A fixed next field of length 5 then takes
                // only the byte 3.
                while (end < length && data[end] != channel.terminator)
                    ++end;
                count = end - cursor;
                // The terminator that ended the field is not part of the next one.
                next = end < length ? end + 1 : end;
            }
        }
        else
        {
            // The length is clamped to the bytes left. A negative length gives nothing and leaves
            // the cursor in place.
            count = juce::jmin ((juce::int64) channel.first, length - cursor);
            next = cursor + juce::jmax ((juce::int64) 0, count);
        }
        if (count > 0)
            channel.output.append (data + cursor, (size_t) count);
        cursor = next;
    }
}

void XCTLBEXVAR_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           const juce::String& text)
{
    if (parameter < 2 || parameter > 4)
        return;
    const juce::int32 number = XUtility::XparseLeadingInt (text);
    // Both readings are parsed from every text; the parameter picks which one is used.
    const auto terminator = (juce::uint8) (text.getHexValue32() & 0xff);
    const juce::ScopedLock sl (moduleLock);
    if ((int) channel >= numOutputs)
        return;
    if (auto* c = xchannelForUpdate (channel))
    {
        if (parameter == 2)
            c->variable = number == 1;
        else if (parameter == 3)
            c->first = number;
        else
            c->terminator = terminator;
    }
    processRequest = true;
}

//==============================================================================
XCTLBCOMB__CComponent::~XCTLBCOMB__CComponent()
{
    XCTLBCOMB__CComponent::XcleanupProcessControl();
}

void XCTLBCOMB__CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // One channel per buffered input.
        channels.resize ((size_t) XgetBufferedInputCount());
        for (size_t c = 0; c < channels.size(); ++c)
            channels[c].target = xbuildTarget (9, (juce::uint8) c, 0, 0);
        outputTarget = xbuildTarget (9, 255, 0, 1);
    }
    xsetProcessRequest (true);
}

void XCTLBCOMB__CComponent::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
    outputTarget = {};
    outputBytes.reset();
}

void XCTLBCOMB__CComponent::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    bool allPresent = true, anyChanged = false;
    juce::MemoryBlock joined;
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[c];
        if (! present[i])
        {
            // A missing input blocks the output for this pass, but the remaining inputs are still
            // stored and reported.
            allPresent = false;
            continue;
        }
        const auto* input = XbytesOf (*values[i]);
        // A non-byte input adds nothing and does not block the output.
        if (input == nullptr)
            continue;
        if (changed[i] || Bytes::Xdiffers (*input, channels[c].stored))
        {
            Bytes::Xassign (channels[c].stored, *input);
            xreport (targets, texts, channels[c].target, XbytesText (*input));
            anyChanged = true;
        }
        joined.append (input->getData(), input->getSize());
    }
    // The output is written only when every input is present and at least one changed. For
    // example, inputs 1 2 and 3 give 1 2 3.
    if (allPresent && anyChanged && numOutputs > 0)
    {
        Bytes::Xassign (outputBytes, joined);
        xwriteOutput (values, present, changed, outputBuffers[0], Bytes::XtoVar (outputBytes));
        xreport (targets, texts, outputTarget, XbytesText (outputBytes));
    }
    // A pending request alone never forces an output; only an input change does.
    xsetProcessRequest (false);
}
