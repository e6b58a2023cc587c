#include "foundation/XSystemSetting.h"
#include "ids/XDeviceID.h"
#include "gui/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XSystemSetting XSystemSetting::C_Singleton;
bool XSystemSetting::C_classInitialized = false;

const juce::String XSystemSetting::C_languageName[7] =
    { "English", "Simplify Chinese", "Traditional Chinese", "German", "Italian", "French", "Spanish" };
const juce::String XSystemSetting::C_regionName[8] =
    { "All", "Europe", "North_America", "South_America", "Africa", "Asia_Pacific", "China", "Others" };
const juce::String XSystemSetting::C_samplingRateName[3] = { "48KHz", "96KHz", "192KHz" };

XSystemSetting::~XSystemSetting() = default;

void XSystemSetting::XsingletonInitialization()
{
    C_classInitialized = true;
    auto& s = C_Singleton;
    s.systemDevice.reset();
    s.superUser = false;
    s.networkInterfaceMissing = false;
    s.skipDante = false;
    s.logToFile = false;
    s.logDSPDebug = false;
    s.displayStartup = true;
    s.language = 0;
    s.region = 1;
    s.offlineTorance = 3;
    s.fullParamRead = true;
    s.dspPeriodicRead = 0;
    s.dsp3rdPartyPeriodicRead = 5;
    s.softwareVersion = "4_0_0";
    for (int n = 0; n < 7; ++n)
    {
        s.selectedFont[n] = {};
        s.fontSize[n] = 1;
    }
    XTextTables::XsetCurrentLanguage ((juce::uint32) s.language);
    s.advanceProperty = false;
    s.systemKalimbreBrandTree = {};
    s.systemKalimbreTypeTree = {};
    s.dspTree = {};
    s.ctlTree = {};
    s.controlTree = {};
}

// Loading, saving and the application start-up are completed with the settings file work.
void XSystemSetting::XinitializeApplication (const char*, const char*, bool, bool) {}
void XSystemSetting::XloadSystemSettingXMLAttribute (const juce::XmlElement*) {}
void XSystemSetting::XsaveSystemXML() {}
bool XSystemSetting::XupdateSystemSettingXMLAttribute (juce::FileOutputStream*) { return false; }
