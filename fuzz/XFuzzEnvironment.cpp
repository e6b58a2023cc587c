/*
 * Sets up one process-wide environment for the fuzzers and gives them helpers for each input.
 * XsetUp runs once: it moves HOME to a temporary folder removed at exit, starts the GUI framework
 * and the application, loads the definition libraries, and records the data folder's entries.
 * XcleanDataFolder then deletes everything that was not recorded, so each input starts from the
 * same folder. The other helpers write inputs as files, turn bytes into blocks or text, build page
 * displays from a control-panel file, and occasionally pump the message loop.
 */
#include "XFuzzEnvironment.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "devices/XOrvaneControlDevice.h"
#include "containers/XControlPanelFamilies.h"
#include "foundation/XXMLUtility.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/look/XGUIConstant.h"
#include "ids/XOrvaneDeviceID.h"
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzzenvironment
{
    // Function-local static, so it exists before any static of another file uses it; filled by
    // XsetUp and read by XcleanDataFolder.
    juce::StringArray& initialEntries()
    {
        static juce::StringArray names;
        return names;
    }

    juce::String& homePath()
    {
        static juce::String path;
        return path;
    }

    void useTemporaryHome()
    {
        char pattern[] = "/tmp/starharbor-fuzz-XXXXXX";
        // mkdtemp replaces the X's with a unique suffix and creates the folder; if it fails, HOME
        // is left as it was.
        if (char* folder = ::mkdtemp (pattern))
        {
            homePath() = folder;
            ::setenv ("HOME", folder, 1);
            ::unsetenv ("XDG_CONFIG_HOME");
            // The lambda captures nothing, so it converts to the plain function pointer atexit
            // takes; the error_code overload keeps removal from throwing during exit.
            std::atexit ([]
            {
                std::error_code ignored;
                std::filesystem::remove_all (homePath().toStdString(), ignored);
            });
        }
    }
}

void XFuzzEnvironment::XsetUp (VelmarLibraryMode mode, const juce::File& customGenericProtocols)
{
    static bool done = false;
    // Later calls return at once, even with a different mode or protocol file.
    if (done)
        return;
    done = true;
    // A write to a closed pipe or socket then fails with an error instead of ending the process.
    std::signal (SIGPIPE, SIG_IGN);
    fuzzenvironment::useTemporaryHome();
    // Never shut down: the framework's objects deleted at shut-down are static themselves, and
    // the order in which statics go at exit is not theirs.
    juce::initialiseJuce_GUI();
    XOem::C_CurrentOEM = 1;
    XSystemSetting::XinitializeApplication ("StarharborControl", "Starharbor Control", true, false);
    // Every refused input writes a log line, and each line waits for the disk.
    XSystemSetting::C_Singleton.logToFile = false;
    XGUIConstant::XinitializeConstant();
    // Copied before the libraries are initialised, so they read this configuration.
    if (customGenericProtocols.existsAsFile())
    {
        const juce::File config (XObjectDefinitionLibrary::XgetConfigFilePath());
        config.getParentDirectory().createDirectory();
        customGenericProtocols.copyFileTo (config);
    }
    XDefinitionLibraryManager::C_Singleton.XinitLibraries (mode);
    // Recorded after initialisation, so files created while starting up survive every cleaning.
    for (const auto& entry : XdataFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
        fuzzenvironment::initialEntries().add (entry.getFileName());
}

void XFuzzEnvironment::XcleanDataFolder()
{
    // Symlinks are not followed, so a linked directory is removed as a link below and its target's
    // contents stay untouched.
    for (const auto& entry : XdataFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                           juce::File::FollowSymlinks::no))
    {
        if (fuzzenvironment::initialEntries().contains (entry.getFileName()))
            continue;
        if (entry.isDirectory() && ! entry.isSymbolicLink())
            entry.deleteRecursively (false);
        else
            entry.deleteFile();
    }
}

juce::File XFuzzEnvironment::XdataFolder()
{
    return juce::File (XSystemSetting::C_Singleton.dataFolder);
}

XDeviceID* XFuzzEnvironment::XinstallSystemDevice()
{
    // Created only once; later calls return the same device.
    if (XSystemSetting::C_Singleton.systemDevice == nullptr)
        XSystemSetting::XinitializeSystemDevice (new XOrvaneDeviceID(), "02-00-0A-00-00-01", "127.0.0.1",
                                                 juce::StringArray ("127.0.0.1"));
    return XSystemSetting::C_Singleton.systemDevice.get();
}

juce::File XFuzzEnvironment::XwriteFile (const juce::String& name, const uint8_t* data, size_t size)
{
    const auto file = XdataFolder().getChildFile (name);
    file.replaceWithData (data, size);
    return file;
}

juce::MemoryBlock XFuzzEnvironment::XexactBlock (const uint8_t* data, size_t size)
{
    // An empty input gives an empty block without reading the data pointer.
    return size == 0 ? juce::MemoryBlock() : juce::MemoryBlock (data, size);
}

juce::String XFuzzEnvironment::XtextOf (const uint8_t* data, size_t size)
{
    return XUtility::XcreateStringFromBytes (data, size);
}

bool XFuzzEnvironment::XloadPanelConfiguration (const juce::File& file)
{
    constexpr VelmarObjectID controlDeviceID = 701003, pageDisplayID = 215000;
    std::unique_ptr<XOrvaneControlDevice> device (
        dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (controlDeviceID, nullptr, nullptr)));
    if (device == nullptr)
        return false;
    device->mapOnLoad = false;
    juce::String application, version;
    VelmarOemID oem {};
    // Short-circuits, so only a file whose type is control panel is loaded into the device.
    if (XXMLUtility::XretrieverVelmarXMLType (file, application, version, oem) != VELMAR_XML_CONTROL_PANEL
        || ! device->XloadOrvaneControlDeviceXML (file))
        return false;
    std::vector<std::unique_ptr<XControlDisplay>> displays;
    // All page displays are kept alive together and then destroyed by the clear below, before the
    // device they were built from.
    for (auto* page : device->XgetPagesInDisplayOrder())
    {
        std::unique_ptr<XControlDisplay> display (
            dynamic_cast<XControlDisplay*> (XBaseObject::XcreateObject (pageDisplayID, nullptr, static_cast<XBaseContainer*> (page))));
        if (display == nullptr)
            continue;
        display->XinstantiateContainerGUIComponent();
        display->setBounds (0, 0, 800, 480);
        displays.push_back (std::move (display));
    }
    displays.clear();
    return true;
}

void XFuzzEnvironment::XdeliverMessages()
{
    // Now and then: each pass takes a millisecond at least.
    static int calls = 0;
    // Only every 64th call runs the loop, for example calls 64 and 128.
    if (++calls % 64 == 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}
