#pragma once
#include "modules/logic/XCTLCompilableComponent.h"
#include "modules/logic/XCTLFeedbackModuleComponent.h"
#include "modules/logic/XCTLLiveParameter.h"
#include "modules/logic/XCTLProcessReportListener.h"
#include "foundation/XSharedListenerList.h"
#include <atomic>
#include <vector>

class XBaseContainer;

// Runs the logic modules of one control schematic. It owns the values and the present and
// changed flags of every IO buffer number the modules use, visits the modules pass by pass in
// processing order (feeders first; feedback modules put out last pass's values first and take
// their inputs after the pass), hands the reported (target, text) pairs to its listeners and
// then clears the changed flags. Passes run on requests (modules that received data, network
// writes) and once per period; a module that keeps asking to be processed is processed in
// those passes and causes none of its own. The modules stay owned by their schematic, which
// outlives the driver's use of them.
class XCTLProcessingDriver : public XCTLProcessRequestListener
{
public:
    XCTLProcessingDriver();
    ~XCTLProcessingDriver() override;

    // Takes the logic modules among the schematic's children and, for a control schematic,
    // its MAX_IO_BUF. Refused (false, logged) while processing, for an IO buffer number outside
    // 0 to 0xFFF3, and for a loop through no feedback module.
    bool XloadSchematic (XBaseContainer& schematic);
    bool XloadModules (const juce::Array<XCTLCompilableComponent*>& modules, juce::int32 maxIOBuffer);
    // Forgets the modules (stops processing first).
    void XunloadModules();

    // Gives every bound IO module the live mirror of its binding from the source (none without
    // a source), initialises every module on the driver's clock and requests the first pass.
    bool XstartProcessing();
    // Cleans up every module; IO modules let go of their live mirrors.
    void XstopProcessing();
    bool XisProcessing() const { return processing.load(); }
    // Cleans up and initialises every module again, between two passes.
    void XreinitializeModules();

    // Passes on a thread of the driver's: at once on a request, else once per period.
    void XstartThread();
    void XstopThread();

    // One pass now (nothing while not processing).
    void XrunPass();
    // One pass when one was requested or the period is over since the last; true when it ran.
    bool XserviceOnce();

    // A network write of a "/CTL/" target: the module named by its definition name and
    // component ID gets the channel, aux and parameter bytes and the text, and a pass is
    // requested. False (logged) when the target is not one of these modules'.
    bool XwriteTarget (const juce::String& target, const juce::String& text);

    void XprocessRequestHandler() override;

    void XaddReportListener (XCTLProcessReportListener* listener);
    void XremoveReportListener (XCTLProcessReportListener* listener);

    // Where IO modules get the live mirrors of their bindings (not owned; null: none); set
    // before processing starts.
    void XsetLiveParameterSource (XCTLLiveParameterSource* source);

    // The time base of the driver's period and of its modules (null: the monotonic clock);
    // set before processing starts.
    void XsetClock (XCTLClock* newClock);
    // Milliseconds between two passes without requests (C_defaultPassPeriodMs).
    void XsetPassPeriod (int milliseconds) { passPeriodMs = juce::jmax (1, milliseconds); }
    int XgetPassPeriod() const { return passPeriodMs.load(); }

    juce::int64 XgetPassCount() const { return passCount.load(); }
    const juce::Array<XCTLCompilableComponent*>& XgetProcessingOrder() const { return order; }
    // Number of IO buffer entries (highest number in use + 1; 0 before a load).
    int XgetNumBuffers() const { return (int) values.size(); }
    juce::var XgetBufferValue (int buffer) const;
    bool XisBufferPresent (int buffer) const;

    static constexpr int C_defaultPassPeriodMs = 50;

private:
    class PassThread;

    void xforgetModules();
    void xinitializeModules();
    void xcleanupModules();
    void xattachLiveParameters (bool attach);
    void xcallModule (XCTLCompilableComponent& module);
    void xclearNoBuffer();

    mutable juce::CriticalSection passLock;
    juce::Array<XCTLCompilableComponent*> modules;
    juce::Array<XCTLCompilableComponent*> order;
    juce::Array<XCTLFeedbackModuleComponent*> feedbackModules;
    std::vector<bool> feedbackInOrder;
    // Definition name + "/" + component ID -> module, for network writes.
    juce::CriticalSection routeLock;
    juce::HashMap<juce::String, XCTLCompilableComponent*> routes;

    std::vector<juce::var> valueStore;
    std::vector<juce::var*> values;
    std::unique_ptr<bool[]> present;
    std::unique_ptr<bool[]> changed;
    juce::Array<juce::String*> reportTargets;
    juce::StringArray reportTexts;

    std::atomic<bool> processing { false };
    std::atomic<bool> requestPending { false };
    std::atomic<int> passPeriodMs { C_defaultPassPeriodMs };
    std::atomic<juce::int64> passCount { 0 };
    juce::int64 nextPeriodicPass = 0;
    XCTLClock* clock = &XCTLClock::XgetMonotonicClock();
    XCTLLiveParameterSource* liveParameterSource = nullptr;
    juce::WaitableEvent wakeEvent;
    std::unique_ptr<PassThread> thread;

    XSharedListenerList<XCTLProcessReportListener> reportListeners;

    JUCE_DECLARE_NON_COPYABLE (XCTLProcessingDriver)
};
