#pragma once
#include "foundation/XJuceHeaders.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include <atomic>

// A one-shot thread of the 3rd-party command screens: one test read (mode 0), one test write
// (mode 1) or a connection test (any other mode) for an address being edited. It works on its
// own copy of the address, taken when it is made, so the screen keeps editing the original;
// the outcome comes back through XgetResult / XcopyResultTo, under a lock.
class XDSP3rdPartyTestProcessor : public juce::Thread
{
public:
    enum Mode { XTEST_READ = 0, XTEST_WRITE = 1, XTEST_CONNECTION = 2 };

    struct Result
    {
        juce::uint32 testStatus = 1;      // connection test: 1 running, 2 connected, 3 failed
        juce::MemoryBlock sentMessage;
        juce::MemoryBlock reply;
    };

    XDSP3rdPartyTestProcessor (int mode, const XDSP3rdPartyParameterID& address);
    // Asks the thread to stop and waits for it (never killed): the reply wait notices the
    // request at its next poll, a connect ends within its time-out.
    ~XDSP3rdPartyTestProcessor() override;

    void run() override;

    bool XisFinished() const { return finished.load(); }
    int XgetMode() const { return mode; }
    // The outcome so far: the sent message as soon as it is composed, the reply and the
    // connection state at the end.
    Result XgetResult() const;
    // Puts the outcome so far into the address's test fields: the connection state for a
    // connection test once known, the two test buffers for a command test.
    void XcopyResultTo (XDSP3rdPartyParameterID& address) const;
    // Signals and waits for the end.
    void XstopAndWait();

private:
    const int mode;
    XDSP3rdPartyParameterID address;
    mutable juce::CriticalSection resultLock;
    Result result;
    std::atomic<bool> finished { false };

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyTestProcessor)
};
