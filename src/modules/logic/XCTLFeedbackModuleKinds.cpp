/*
 * Implements the feedback module per value kind. Initialisation reads each channel's stored value
 * from its input's current value, and its initial value from setting 2. Post-processing stores
 * each input written in a pass and marks it pending. The next process step writes the pending
 * value out, or writes the initial value while the output buffer holds nothing.
 */
#include "modules/logic/XCTLFeedbackModuleKinds.h"

template <class Kind>
void XCTLFeedbackValueComponent<Kind>::XinitializeProcessControl()
{
    // Clean-up takes the lock itself, so it runs before this function's own locked scope.
    XcleanupProcessControl();
    {
        const juce::ScopedLock sl (moduleLock);
        channels.resize ((size_t) XgetBufferedInputCount());
        for (size_t c = 0; c < channels.size(); ++c)
        {
            auto& channel = channels[c];
            const auto n = (juce::uint8) c;
            channel.inputTarget = xbuildTarget (9, n, 0, 0);
            channel.stored = Kind::XfromValue (xreadCurrentValue (9, n, 0, 0));
            channel.initial = Kind::XfromSetting (xreadCurrentValue (0, n, 0, 2));
            // Nothing awaits output after initialisation, so the first pass gives the initial
            // value unless the output is already present.
            channel.pending = false;
        }
    }
    xsetProcessRequest (true);
}

template <class Kind>
void XCTLFeedbackValueComponent<Kind>::XcleanupProcessControl()
{
    const juce::ScopedLock sl (moduleLock);
    channels.clear();
}

template <class Kind>
void XCTLFeedbackValueComponent<Kind>::XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                              juce::Array<juce::String*>&, juce::StringArray&)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& channel = channels[c];
        const int o = outputBuffers[c];
        // A pending value wins. The initial value is written only while the output is absent, so
        // once a value has been written it stays until the next pending one.
        if (channel.pending)
        {
            xwriteOutput (values, present, changed, o, Kind::XtoVar (channel.stored));
            channel.pending = false;
        }
        else if (! present[o])
        {
            xwriteOutput (values, present, changed, o, Kind::XtoVar (channel.initial));
        }
    }
    xsetProcessRequest (false);
}

template <class Kind>
void XCTLFeedbackValueComponent<Kind>::XpostProcessControlModule (juce::var** values, bool* present, bool* changed, int,
                                                                  juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const juce::ScopedLock sl (moduleLock);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        const int i = inputBuffers[c];
        // Only inputs written in this pass are taken; the next pass puts them out.
        if (! present[i] || ! changed[i])
            continue;
        auto& channel = channels[c];
        Value v {};
        if (! Kind::XreadInput (*values[i], v))
            continue;
        // Only a change is reported, but any written value becomes pending, so an equal value is
        // still put out.
        if (Kind::Xdiffers (v, channel.stored))
        {
            Kind::Xassign (channel.stored, v);
            xreport (targets, texts, channel.inputTarget, Kind::XtoText (v));
        }
        channel.pending = true;
    }
}

template <class Kind>
void XCTLFeedbackValueComponent<Kind>::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                                      const juce::String& text)
{
    if (parameter != 2 || (int) channel >= numOutputs)
        return;
    // The text is parsed before the lock is taken. The channel is then checked against the
    // channels built, which are none before initialisation.
    const auto value = Kind::XfromNetworkText (text);
    const juce::ScopedLock sl (moduleLock);
    if (channel >= channels.size())
        return;
    Kind::Xassign (channels[channel].initial, value);
    processRequest = true;
}

template class XCTLFeedbackValueComponent<XCTLLogicValueKind>;
template class XCTLFeedbackValueComponent<XCTLNumericValueKind>;
template class XCTLFeedbackValueComponent<XCTLByteStreamValueKind>;
