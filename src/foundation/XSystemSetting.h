#pragma once
#include "foundation/XJuceHeaders.h"
#include "foundation/XSystemIdentity.h"
#include <atomic>

class XDeviceID;

// Every setting of the system, held by the one static instance C_Singleton. Every access
// first runs the guard (XguardInitialized), which applies the defaults once.
class XSystemSetting
{
public:
    XSystemSetting() = default;
    ~XSystemSetting();

    static XSystemSetting C_Singleton;
    static bool C_classInitialized;

    static const juce::String C_languageName[7];
    static const juce::String C_regionName[8];
    static const juce::String C_samplingRateName[3];

    // Applies the defaults when the class has not been initialised yet.
    static void XguardInitialized()
    {
        if (! C_classInitialized)
            XsingletonInitialization();
    }

    static void XsingletonInitialization();
    // Names, mode flags, data folders, "Settings.xml" and the current language. The look and
    // feel is the application's to make and hand over (XLookAndFeel::XinstallApplicationLookAndFeel).
    static void XinitializeApplication (const char* applicationFolderName, const char* applicationTitle,
                                        bool webBrowserEnabled, bool nativeControlStringEnabled);
    static void XloadSystemSettingXMLAttribute (const juce::XmlElement* element);
    static void XsaveSystemXML();
    static bool XupdateSystemSettingXMLAttribute (juce::FileOutputStream* stream);

    // The runtime's own device identity and "SystemDevice.xml" (XSystemDevice.cpp).
    // device: an XDeviceID (or a kind of it), taken over.
    static void XinitializeSystemDevice (XSystemIdentity* device, const juce::String& macAddress,
                                         const juce::String& ipAddress, const juce::StringArray& hostIPAddresses);
    static void XsaveSystemDeviceXML();
    // Renames the runtime (control characters removed) and saves "SystemDevice.xml".
    static void XrenameSystemDevice (const juce::String& newName);
    // Held while the identity is changed or saved; network threads take it too.
    static juce::CriticalSection& XgetSystemDeviceLock();
    // Whether dotted IPv4 text names this host: the runtime's own address, one of the host's
    // interface addresses, a loopback address or 0.0.0.0.
    static bool XisOwnAddress (const juce::String& ip);

    // Members, in their order.
    XOwnedSystemIdentity<XDeviceID> systemDevice;
    bool webBrowserEnabled = false;
    bool superUser = false;
    bool networkInterfaceMissing = false;
    bool displayStartup = false;
    bool skipDante = false;
    // Read by every thread that logs, changed by the settings dialog.
    std::atomic<bool> logToFile { false };
    bool logDSPDebug = false;
    bool nativeControlStringEnabled = false;
    int language = 0;
    int region = 0;
    juce::String dataFolder;
    juce::String fileRequestFolder;
    juce::String applicationFolderName;
    juce::String applicationTitle;
    juce::String softwareVersion;
    juce::String lastUsedIP;
    juce::String lastUsedMAC;
    int lastControlWidth = 0;
    int lastControlHeight = 0;
    juce::String systemKalimbreBrandTree;
    juce::String systemKalimbreTypeTree;
    juce::String dspTree;
    juce::String ctlTree;
    juce::String controlTree;
    juce::StringArray hostIPAddressList;
    bool advanceProperty = false;
    int consoleEditingSimplifyCount = 0;
    // Read by the services' and proxies' threads, changed by the settings dialog.
    std::atomic<int> offlineTorance { 0 };
    bool fullParamRead = false;
    int dspPeriodicRead = 0;
    int dsp3rdPartyPeriodicRead = 0;
    // The six-digit code RS232-over-IP bridges take their configuration with; empty until set.
    // Never logged.
    juce::String ip232ConfigCode;
    juce::String selectedFont[7];
    int fontSize[7] = {};
    // The application's look and feel, owned here once the application hands it over.
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
};
