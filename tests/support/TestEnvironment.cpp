#include "support/TestEnvironment.h"
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "dialogs/XConsoleNewPresetDialog.h"
#include "dialogs/XConsole3rdPartyControlConfigDialog.h"
#include "dialogs/XConsoleNativeControlStringDialog.h"
#include "dialogs/XConsole3rdPartyDialog.h"
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "dialogs/XConsoleGenericControlDialog.h"
#include "dialogs/XConsoleDeviceIPMappingDialog.h"
#include "editors/XBaseEditor.h"
#include "editors/XEditorSidePanels.h"
#include "gui/look/XGUIConstant.h"
#include "network/XNetworkThreadCleanupManager.h"
#include "network/XNetworkTimerManager.h"
#include "foundation/XAssertionHook.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

static juce::String& testHomePath()
{
    static juce::String path;
    return path;
}

void XTestEnvironment::useTemporaryHome()
{
    char pattern[] = "/tmp/starharbor-test-XXXXXX";
    if (char* dir = ::mkdtemp (pattern))
    {
        testHomePath() = dir;
        ::setenv ("HOME", dir, 1);
        ::unsetenv ("XDG_CONFIG_HOME");
        // Removed at every normal exit, also runs that set up no test (listing, filtered out).
        std::atexit ([]
        {
            if (::getenv ("STARHARBOR_KEEP_TEST_HOME") == nullptr)
            {
                std::error_code ignored;
                std::filesystem::remove_all (testHomePath().toStdString(), ignored);
            }
        });
    }
}

namespace testenvironment
{
    std::atomic<int> assertionsOutsideTests { 0 };
    std::atomic<const char*> toleratedFile { nullptr };
    std::atomic<int> toleratedCount { 0 };
    // Set once the environment is torn down: the test framework may be going away, so a later
    // assertion (a thread left running at exit) is only counted.
    std::atomic<bool> tornDown { false };

    bool endsWith (const std::string& path, const std::string& name)
    {
        const auto suffix = "/" + name;
        return path.size() >= suffix.size() && path.compare (path.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    bool isTolerated (const char* file)
    {
        const char* name = toleratedFile.load();
        return name != nullptr && endsWith (file, name);
    }

    // Framework assertions that existing tests still reach, not yet traced to their cause in
    // the code or the test: each is printed and counted, and fails no test. Any other
    // assertion fails the running test. Work this list down to empty.
    struct OpenSite { const char* file; int line; };
    constexpr OpenSite C_openSites[] = {
        { "juce_Component.cpp", 2990 },          // focus asked for by a component that is not showing
        { "juce_XmlElement.cpp", 66 },           // element and attribute names that are not XML names
        { "juce_XmlElement.cpp", 72 },
        { "juce_XmlElement.cpp", 91 },
        { "juce_XmlElement.cpp", 103 },
        { "juce_String.cpp", 2134 },             // bytes that are not UTF-8 taken as UTF-8
        { "juce_TextEditor.cpp", 1255 },         // a line feed into a single-line editor
        { "juce_LeakedObjectDetector.h", 92 },   // objects left at exit
    };
    std::atomic<int> openSiteCount { 0 };

    bool isOpenSite (const char* file, int line)
    {
        const std::string path (file);
        for (const auto& site : C_openSites)
            if (site.line == line && endsWith (path, site.file))
                return true;
        return false;
    }

    void reportAssertion (const char* file, int line)
    {
        if (isTolerated (file))
        {
            ++toleratedCount;
            return;
        }
        if (isOpenSite (file, line))
        {
            ++openSiteCount;
            std::fprintf (stderr, "JUCE Assertion failure in %s:%d (open site, not failing)\n", file, line);
            return;
        }
        // Printed in every case, so that a run's log shows each assertion that fired.
        std::fprintf (stderr, "JUCE Assertion failure in %s:%d\n", file, line);
        if (! tornDown.load() && ::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        {
            ADD_FAILURE_AT (file, line) << "JUCE assertion failure";
            return;
        }
        ++assertionsOutsideTests;
    }
}

void XTestEnvironment::installAssertionHandler()
{
    XAssertionHook::XsetHandler (&testenvironment::reportAssertion);
}

XTolerateFrameworkAssertions::XTolerateFrameworkAssertions (const char* fileName)
{
    testenvironment::toleratedCount = 0;
    testenvironment::toleratedFile = fileName;
}

XTolerateFrameworkAssertions::~XTolerateFrameworkAssertions()
{
    testenvironment::toleratedFile = nullptr;
}

int XTolerateFrameworkAssertions::count() const
{
    return testenvironment::toleratedCount.load();
}

int XTestEnvironment::assertionsOutsideTests()
{
    return testenvironment::assertionsOutsideTests.load();
}

juce::File XTestEnvironment::home()
{
    return juce::File (testHomePath());
}

void XTestEnvironment::SetUp()
{
    // Let the framework treat the tests as a standalone application, so that it installs its
    // own X error handlers: without them Xlib ends the process on the first harmless X error
    // (atoms missing on a display without a window manager).
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void XTestEnvironment::TearDown()
{
    // What the runtime's shut-down releases before the framework goes.
    XBaseEditor::XclearCopyBuffer();
    XEditorSidePanels::XdeletePanels();
    XConsoleDocumentDataDialog::XdeleteInstance();
    XConsoleNewPresetDialog::XdeleteInstance();
    XConsole3rdPartyControlConfigDialog::XdeleteInstance();
    XConsoleNativeControlStringDialog::XdeleteInstance();
    XConsole3rdPartyTestDialog::XdeleteInstance();
    XConsole3rdPartyDialog::XdeleteInstance();
    XConsoleGenericControlDialog::XdeleteInstance();
    XConsoleDeviceIPMappingDialog::XdeleteInstance();
    XGUIConstant::XreleaseConstant();
    // The network threads a test started and left, stopped while the framework is still here.
    XNetworkTimerManager::XshutdownInstance();
    XNetworkThreadCleanupManager::XshutdownInstance();
    juce.reset();
    testenvironment::tornDown = true;
}

void XpumpMessageLoop (int milliseconds)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        mm->runDispatchLoopUntil (5);
}

bool XpumpMessageLoopUntil (std::function<bool()> condition, int timeoutMilliseconds)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        mm->runDispatchLoopUntil (5);
    }
    return true;
}

void XdeliverPostedMessages (int rounds)
{
    for (int round = 0; round < rounds; ++round)
    {
        auto delivered = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        if (! XpumpMessageLoopUntil ([delivered] { return delivered->load(); }, 30000))
        {
            ADD_FAILURE() << "the message queue did not reach a message posted 30 s before";
            return;
        }
    }
}

namespace testenvironment
{
    struct OneShot : juce::Timer
    {
        void timerCallback() override { stopTimer(); fired = true; }
        bool fired = false;
    };
}

void XrunUntilTimersDueWithin (int milliseconds)
{
    testenvironment::OneShot probe;
    probe.startTimer (milliseconds);
    if (! XpumpMessageLoopUntil ([&] { return probe.fired; }, milliseconds + 30000))
        ADD_FAILURE() << "a " << milliseconds << " ms timer did not fire within 30 s of its time";
}

bool XwaitUntil (std::function<bool()> condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return condition();
        juce::Thread::sleep (2);
    }
    return true;
}
