#pragma once
#include "foundation/XJuceHeaders.h"
#include <atomic>
#include <memory>

class XDSP3rdPartyParameterID;

// A one-shot thread of the 3rd-party command screens: one test read (mode 0), one test write
// (mode 1) or a connection test (any other mode) for an address being edited. It shares the
// address with the screen, so the address lives as long as either of them; the screen reads
// the outcome (test command, reply, test status) once XisFinished says so.
class XDSP3rdPartyTestProcessor : public juce::Thread
{
public:
    enum Mode { XTEST_READ = 0, XTEST_WRITE = 1, XTEST_CONNECTION = 2 };

    XDSP3rdPartyTestProcessor (int mode, std::shared_ptr<XDSP3rdPartyParameterID> parameterID);
    // Waits for the thread.
    ~XDSP3rdPartyTestProcessor() override;

    void run() override;

    bool XisFinished() const { return finished.load(); }
    int XgetMode() const { return mode; }
    const std::shared_ptr<XDSP3rdPartyParameterID>& XgetParameterID() const { return parameterID; }

private:
    const int mode;
    const std::shared_ptr<XDSP3rdPartyParameterID> parameterID;
    std::atomic<bool> finished { false };

    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyTestProcessor)
};
