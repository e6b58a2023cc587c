#pragma once
#include "foundation/XJuceHeaders.h"
#include "dialogs/XConsole3rdPartyByteView.h"
#include <memory>

class XDSP3rdPartyParameterID;
class XDSP3rdPartyTestProcessor;

// The screen of the 3rd-party message test: sends the write or the read command of a parameter
// once, on a worker with its own copy of the parameter, and shows every second what went out,
// what came back and, for a read, the value read. Message thread only.
class XConsole3rdPartyTestScreen : public juce::Component,
                                   public juce::Timer
{
public:
    XConsole3rdPartyTestScreen();
    ~XConsole3rdPartyTestScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Takes the parameter (not owned) and stops the refresh, then starts one test of it. While
    // an earlier test still runs it warns and starts nothing: that test goes on unshown until
    // the next activation.
    void XactivateScreen (XDSP3rdPartyParameterID* parameter, bool readTest);

    XDSP3rdPartyParameterID* XgetParameter() const { return parameter; }
    bool XisTestRunning() const;
    // The status line below the reply, and its colour.
    juce::String XgetStatusLine (juce::Colour& colour) const;

    static constexpr int C_groupTop = 10;
    static constexpr int C_leastWidth = 680;
    static constexpr int C_viewX = 180;

private:
    bool xhasShowableReply() const;

    XDSP3rdPartyParameterID* parameter = nullptr;
    bool readTest = false;
    std::unique_ptr<XDSP3rdPartyTestProcessor> worker;
    bool startPresent = false, endPresent = false, checksumPresent = false, valueFormatSet = false;
    XConsole3rdPartyByteView::Range checksumRange, writeValueRange, replyValueRange;

    juce::Label sentCaption, sentTextCaption, sentHexCaption, replyCaption, replyTextCaption, replyHexCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsole3rdPartyTestScreen)
};
