#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include <vector>

// Puts a constant byte stream on each of 1 to 64 outputs: an output that is not present, or
// every output after a request (initialisation, a network update), is written and reported.
class XCTLBCONST_CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBCONST_CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // Parameter 0 of a channel below the number of outputs: the constant, from hex digits.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

private:
    struct Channel
    {
        juce::String target;
        juce::MemoryBlock constant;
    };
    std::vector<Channel> channels;
};

// Cuts 1 to 64 output streams out of one input stream. The outputs are computed again, written
// and reported whenever the input arrives changed (or a request is pending).
class XCTLByteExtractorComponent : public XCTLCompilableComponent
{
public:
    ~XCTLByteExtractorComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

protected:
    struct Channel
    {
        juce::String target;
        juce::MemoryBlock output;
        // Settings: from and to byte, or the variable-length flag, data width and terminator.
        juce::int32 first = 0, second = 0;
        bool variable = false;
        juce::uint8 terminator = 0;
    };
    // Reads a channel's settings from the current values. The module lock is held.
    virtual void xloadSettings (Channel& channel, juce::uint8 n) = 0;
    // Fills every channel's output from the input.
    virtual void xcomputeOutputs (const juce::MemoryBlock& input) = 0;
    // The channel an update of a per-channel setting names, or null (the lock is held).
    Channel* xchannelForUpdate (juce::uint8 channel);

    std::vector<Channel> channels;

private:
    juce::String inputTarget;
    juce::MemoryBlock storedInput;
};

// Output n holds the input bytes from its from byte to its to byte (both included), shortened
// to the stream; negative positions count from the stream's start.
class XCTLBEXTRA_CComponent : public XCTLByteExtractorComponent
{
public:
    // 2 the from byte, 3 the to byte of a channel below the number of outputs.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    // The range [from, to] of a stream of the length, as a start and a count (0: empty).
    static void XgetRange (juce::int64 length, juce::int64 from, juce::int64 to, juce::int64& start, juce::int64& count);

protected:
    void xloadSettings (Channel& channel, juce::uint8 n) override;
    void xcomputeOutputs (const juce::MemoryBlock& input) override;
};

// Splits the input into consecutive fields, one per output in order: a fixed width each, or up
// to (not including) a terminator byte, which the next field then starts after.
class XCTLBEXVAR_CComponent : public XCTLByteExtractorComponent
{
public:
    // 2 the variable-length flag, 3 the data width, 4 the terminator (hex) of a channel below
    // the number of outputs.
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

protected:
    void xloadSettings (Channel& channel, juce::uint8 n) override;
    void xcomputeOutputs (const juce::MemoryBlock& input) override;
};

// Joins the streams of 1 to 64 inputs, in input order, into one output: written when every input
// is present and one changed.
class XCTLBCOMB__CComponent : public XCTLCompilableComponent
{
public:
    ~XCTLBCOMB__CComponent() override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

private:
    struct Channel
    {
        juce::String target;
        juce::MemoryBlock stored;
    };
    std::vector<Channel> channels;
    juce::String outputTarget;
    juce::MemoryBlock outputBytes;
};
