#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLBoundedList.h"
#include "modules/logic/XCTLValueKinds.h"
#include <vector>

// Replays each value written on 1 to 64 channels of one value kind (numeric or byte stream) on
// the channel's output one delay (milliseconds on the module's clock) later; at most one value
// per channel leaves per call. Each channel's pending values are capped.
template <class Kind>
class XCTLDelayValueComponent : public XCTLCompilableComponent
{
public:
    using Value = typename Kind::Value;

    ~XCTLDelayValueComponent() override { xclearState(); }

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Also while any value is pending.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 2 the delay (channel 255 or a channel below the number of inputs).
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

    int XgetNumPending (int channel) const;

private:
    void xclearState() { channels.clear(); }

    struct Pending
    {
        juce::int64 due = 0;
        Value value {};
    };
    struct Channel
    {
        juce::String inputTarget, outputTarget;
        Value storedInput {};
        XCTLBoundedList<Pending> pending;
    };
    std::vector<Channel> channels;
    juce::int32 delay = 0;
};

// Passes 1 to 64 inputs of one value kind to their outputs while a logic enable (input point 0)
// allows it: at the pass in which the enable is written true (rising-edge mode), or in every pass
// while it is true (level mode); the outputs hold otherwise.
template <class Kind>
class XCTLHolderValueComponent : public XCTLCompilableComponent
{
public:
    using Value = typename Kind::Value;

    ~XCTLHolderValueComponent() override { xclearState(); }

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;
    // 3 the level mode, on only for the text "1".
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        const juce::String& text) override;

protected:
    // The stored enable state and a channel's stored input at initialisation (the lock is held).
    virtual bool xinitialEnable() = 0;
    virtual Value xinitialStoredInput (juce::uint8 channel) = 0;

private:
    void xclearState()
    {
        channels.clear();
        enableTarget = {};
        storedEnable = false;
    }

    struct Channel
    {
        juce::String inputTarget, outputTarget;
        Value storedInput {}, held {};
    };
    std::vector<Channel> channels;
    juce::String enableTarget;
    bool storedEnable = false;
    bool levelMode = false;
};

// Collects the new values of 1 to 64 inputs of one value kind in one first-in first-out queue
// (input order within a pass) and puts one on its single output per pass. The queue is capped
// and emptied at clean-up.
template <class Kind>
class XCTLQueueValueComponent : public XCTLCompilableComponent
{
public:
    using Value = typename Kind::Value;

    ~XCTLQueueValueComponent() override { xclearState(); }

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    // Also while the queue holds a value.
    bool XneedToProcessModule (const bool* changed) override;
    void XprocessControlModule (juce::var** values, bool* present, bool* changed, int count,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

    int XgetQueueSize() const;

protected:
    // A channel's stored input at initialisation (the lock is held).
    virtual Value xinitialStoredInput (juce::uint8 channel) = 0;

private:
    void xclearState()
    {
        channels.clear();
        outputTarget = {};
        queue.XclearList();
    }

    struct Channel
    {
        juce::String target;
        Value storedInput {};
    };
    std::vector<Channel> channels;
    juce::String outputTarget;
    Value output {};
    XCTLBoundedList<Value> queue;
};

// The numeric kinds: stored inputs from the current values (NDELAY's start at 0).
class XCTLNDELAY_CComponent : public XCTLDelayValueComponent<XCTLNumericValueKind> {};

class XCTLNBUFFERCComponent : public XCTLHolderValueComponent<XCTLNumericValueKind>
{
protected:
    bool xinitialEnable() override { return (bool) xreadCurrentValue (9, 255, 0, 0); }
    double xinitialStoredInput (juce::uint8 channel) override { return (double) xreadCurrentValue (9, channel, 0, 1); }
};

class XCTLNQUEUE_CComponent : public XCTLQueueValueComponent<XCTLNumericValueKind>
{
protected:
    double xinitialStoredInput (juce::uint8 channel) override { return (double) xreadCurrentValue (9, channel, 0, 0); }
};

// The byte-stream kinds: stored inputs start empty.
class XCTLBDELAY_CComponent : public XCTLDelayValueComponent<XCTLByteStreamValueKind> {};

class XCTLBBUFFERCComponent : public XCTLHolderValueComponent<XCTLByteStreamValueKind>
{
protected:
    bool xinitialEnable() override;
    juce::MemoryBlock xinitialStoredInput (juce::uint8) override { return {}; }
};

class XCTLBQUEUE_CComponent : public XCTLQueueValueComponent<XCTLByteStreamValueKind>
{
protected:
    juce::MemoryBlock xinitialStoredInput (juce::uint8) override { return {}; }
};

extern template class XCTLDelayValueComponent<XCTLNumericValueKind>;
extern template class XCTLDelayValueComponent<XCTLByteStreamValueKind>;
extern template class XCTLHolderValueComponent<XCTLNumericValueKind>;
extern template class XCTLHolderValueComponent<XCTLByteStreamValueKind>;
extern template class XCTLQueueValueComponent<XCTLNumericValueKind>;
extern template class XCTLQueueValueComponent<XCTLByteStreamValueKind>;
