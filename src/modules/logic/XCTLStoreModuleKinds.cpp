/*
 * Each channel keeps its report targets and its last input and stored values under the module
 * lock. Initialization rebuilds them from the current values. A pass moves new, differing inputs
 * to the output and to storage, and the network can overwrite the stored value between passes.
 * Cleanup empties the channels, which turns passes and network updates into no-ops until the next
 * initialization.
 */
#include "modules/logic/XCTLStoreModuleKinds.h"

template <class Kind>
void XCTLStoreValueComponent<Kind>::XinitializeProcessControl()
{
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        // There is one channel per buffered input, and channel c reads inputBuffers[c] and writes
        // outputBuffers[c].
        channels.resize ((size_t) XgetBufferedInputCount());
        for (size_t c = 0; c < channels.size(); ++c)
        {
            const auto n = (juce::uint8) c;
            channels[c].inputTarget = xbuildTarget (9, n, 0, 0);
            channels[c].storedTarget = xbuildTarget (5, n, 0, 2);
        }
        for (size_t c = 0; c < channels.size(); ++c)
        {
            const auto n = (juce::uint8) c;
            channels[c].lastInput = Kind::XfromValue (xreadCurrentValue (9, n, 0, 0));
            channels[c].stored = Kind::XfromSetting (xreadCurrentValue (5, n, 0, 2));
        }
    }
    xsetProcessRequest (true);
}

template <class Kind>
void XCTLStoreValueComponent<Kind>::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
}

template <class Kind>
void XCTLStoreValueComponent<Kind>::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                           juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[c];
        if (! present[i] || ! changed[i])
            continue;
        auto& channel = channels[c];
        Value v {};
        // An unreadable input, or one equal to the last input, leaves the channel untouched, so
        // repeating a value neither rewrites the output nor overwrites a stored value the network
        // set.
        if (! Kind::XreadInput (*values[i], v) || ! Kind::Xdiffers (v, channel.lastInput))
            continue;
        // The text is made once and reported for both the input and the stored parameter.
        const auto text = Kind::XtoText (v);
        Kind::Xassign (channel.lastInput, v);
        xreport (targets, texts, channel.inputTarget, text);
        Kind::Xassign (channel.stored, v);
        xreport (targets, texts, channel.storedTarget, text);
        xwriteOutput (values, present, changed, outputBuffers[c], Kind::XtoVar (v));
    }
    xsetProcessRequest (false);
}

template <class Kind>
void XCTLStoreValueComponent<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                                   const juce::String& text)
{
    if (parameter != 2 || (int) channel >= numOutputs)
        return;
    const auto value = Kind::XfromNetworkText (text);
    const juce::ScopedLock sl (moduleLock);
    // This is checked again under the lock because before initialization or after cleanup there
    // are no channels, even when the module has outputs.
    if (channel >= channels.size())
        return;
    Kind::Xassign (channels[channel].stored, value);
    processRequest = true;
}

template <class Kind>
typename XCTLStoreValueComponent<Kind>::Value XCTLStoreValueComponent<Kind>::XgetStoredValue (int channel) const
{
    const juce::ScopedLock sl (moduleLock);
    if (channel < 0 || (size_t) channel >= channels.size())
        return {};
    return channels[(size_t) channel].stored;
}

// These instantiations back the header's extern template declarations, so other files use these
// three kinds without instantiating the template themselves.
template class XCTLStoreValueComponent<XCTLLogicValueKind>;
template class XCTLStoreValueComponent<XCTLNumericValueKind>;
template class XCTLStoreValueComponent<XCTLByteStreamValueKind>;
