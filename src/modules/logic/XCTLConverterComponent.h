#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLValueKinds.h"
#include <vector>

// A converter of 1 to 64 channels, one input and one output point each, of the input kind given
// (XCTLValueKinds). A channel whose input is present is processed when the input was written or
// a request is pending: its input is reported when it differs from the last one seen, and its
// converted value is written and reported. Parameter 0 of a channel is its input, 1 its output;
// the module-wide settings are the kind's own.
template <class InKind>
class XCTLConverterComponent : public XCTLCompilableComponent
{
public:
    using Value = typename InKind::Value;

    ~XCTLConverterComponent() override { xclearChannels(); }

    void XinitializeProcessControl() override
    {
        XcleanupProcessControl();
        {
            const juce::ScopedLock sl (moduleLock);
            channels.resize ((size_t) XgetBufferedInputCount());
            for (size_t n = 0; n < channels.size(); ++n)
            {
                channels[n].inputTarget = xbuildTarget (9, (juce::uint8) n, 0, 0);
                channels[n].outputTarget = xbuildTarget (9, (juce::uint8) n, 0, 1);
            }
            for (size_t n = 0; n < channels.size(); ++n)
                channels[n].storedInput = xinitialStoredInput ((juce::uint8) n);
            xloadSettings();
        }
        xsetProcessRequest (true);
    }

    void XcleanupProcessControl() override
    {
        const juce::ScopedLock sl (moduleLock);
        xclearChannels();
    }

    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override
    {
        const juce::ScopedLock sl (moduleLock);
        xbeforeChannels();
        for (size_t n = 0; n < channels.size(); ++n)
        {
            const int i = inputBuffers[n];
            if (! present[i] || ! (changed[i] || processRequest))
                continue;
            auto& channel = channels[n];
            Value input {};
            if (! InKind::XreadInput (*values[i], input))
                continue;
            if (InKind::Xdiffers (input, channel.storedInput))
            {
                InKind::Xassign (channel.storedInput, input);
                xreport (targets, texts, channel.inputTarget, xinputText (input));
            }
            juce::var output;
            juce::String outputText;
            if (! xconvert (input, output, outputText))
                continue;
            xwriteOutput (values, present, changed, outputBuffers[n], output);
            xreport (targets, texts, channel.outputTarget, outputText);
        }
        xsetProcessRequest (false);
    }

    // Channel 255 or a channel below the count; parameters 0 and 1 need a channel below it.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                        const juce::String& text) override
    {
        if (! xisModuleOrInputChannel (channel) || (parameter <= 1 && channel == 255))
            return;
        const juce::ScopedLock sl (moduleLock);
        if (parameter == 0)
        {
            if (channel < channels.size())
                InKind::Xassign (channels[channel].storedInput, xinputFromText (text));
        }
        else if (parameter != 1 && ! xupdateSetting (parameter, text))
        {
            return;
        }
        processRequest = true;
    }

protected:
    // The stored input of a channel at initialisation (the lock is held).
    virtual Value xinitialStoredInput (juce::uint8) { return Value {}; }
    // Reads the module-wide settings from the current values (the lock is held).
    virtual void xloadSettings() = 0;
    // Work done once per pass before the channels (the lock is held).
    virtual void xbeforeChannels() {}
    // The output of an input and its text; false leaves the channel's output alone.
    virtual bool xconvert (const Value& input, juce::var& output, juce::String& text) = 0;
    virtual juce::String xinputText (const Value& input) { return InKind::XtoText (input); }
    // A stored input from a network text.
    virtual Value xinputFromText (const juce::String& text) = 0;
    // A network update of setting 2 or above (the lock is held); false when ignored.
    virtual bool xupdateSetting (juce::uint8 parameter, const juce::String& text) = 0;
    // Releases the settings that clean-up empties (the lock is held).
    virtual void xclearSettings() {}

private:
    void xclearChannels()
    {
        channels.clear();
        xclearSettings();
    }

    struct Channel
    {
        juce::String inputTarget, outputTarget;
        Value storedInput {};
    };
    std::vector<Channel> channels;
};
