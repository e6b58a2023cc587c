/*
 * Holds the process-wide settings in the static C_Singleton, whose defaults
 * XsingletonInitialization applies the first time the guard runs. XinitializeApplication then sets
 * the names and data folders, creates the folders, loads the SYSTEM_SETTINGS element of
 * "Settings.xml" and sets the text language. XloadSystemSettingXMLAttribute and
 * XupdateSystemSettingXMLAttribute are the reading and writing halves of one attribute set, so
 * their keys must stay identical. XsaveSystemXML wraps the writer in a header, one SYSTEM_SETTINGS
 * element and a footer, written through a temporary file unique to the process and the call. Flags
 * are written only when true and most texts only when non-empty, so an absent attribute reads back
 * as false or empty.
 */
#include "foundation/XSystemSetting.h"
#include "localisation/XTextTables.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include <atomic>
#include <cstdlib>
#include <limits>
#include <unistd.h>

XSystemSetting XSystemSetting::C_Singleton;
// Stays false until XsingletonInitialization sets it, so the first guarded call of any kind
// applies the defaults.
bool XSystemSetting::C_classInitialized = false;

// Indexed in the order listed, by a language value that the loader keeps within 0 to 6.
const juce::String XSystemSetting::C_languageName[7] =
    { "English", "Simplify Chinese", "Traditional Chinese", "German", "Italian", "French", "Spanish" };
const juce::String XSystemSetting::C_regionName[8] =
    { "All", "Europe", "North_America", "South_America", "Africa", "Asia_Pacific", "China", "Others" };
const juce::String XSystemSetting::C_samplingRateName[3] = { "48KHz", "96KHz", "192KHz" };

XSystemSetting::~XSystemSetting() = default;

// Calling this again resets every listed field and deletes any device identity held, discarding
// what was loaded. The defaults are not all zero: region 1, offlineTorance 3,
// dsp3rdPartyPeriodicRead 5, and displayStartup and fullParamRead true.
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

namespace
{
    int readInt (const juce::XmlElement& element, const char* key, int fallback)
    {
        // The fallback applies only when the attribute is absent. A present but empty or
        // non-numeric attribute still goes through XparseLeadingInt.
        return element.hasAttribute (key) ? XUtility::XparseLeadingInt (element.getStringAttribute (key)) : fallback;
    }

    bool readBool (const juce::XmlElement& element, const char* key)
    {
        // Only the exact text "TRUE" counts, so "true", "1" or an absent attribute all read as
        // false.
        return element.getStringAttribute (key) == "TRUE";
    }

    juce::String readText (const juce::XmlElement& element, const char* key)
    {
        // An absent attribute reads as an empty string.
        return element.getStringAttribute (key);
    }

    bool writeInt (juce::FileOutputStream* stream, const juce::String& key, int value)
    {
        return XXMLUtility::XappendAttribute (stream, key, juce::String (value));
    }

    // A temporary file name in the data folder that no other instance sharing the folder uses.
    juce::File uniqueTemporarySettingsFile (const juce::String& folder)
    {
        // The counter separates calls inside one process and the process id separates instances,
        // with a random part added on top.
        static std::atomic<juce::uint32> counter { 0 };
        const juce::String base = folder + "/" + "temp_Settings.xml";
        for (;;)
        {
            // With process 4321 and the first call, this gives "temp_Settings.xml.4321_1_"
            // followed by a random hex number. The loop retries until the name is not already
            // taken.
            const juce::File candidate (base + "." + juce::String ((int) ::getpid()) + "_"
                                        + juce::String (++counter) + "_"
                                        + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()));
            if (! candidate.exists())
                return candidate;
        }
    }
}

void XSystemSetting::XinitializeApplication (const char* applicationFolderName, const char* applicationTitle,
                                             bool webBrowserEnabled, bool nativeControlStringEnabled)
{
    XguardInitialized();
    auto& s = C_Singleton;

    // A null name becomes an empty string rather than being dereferenced.
    s.applicationFolderName = juce::String (juce::CharPointer_UTF8 (applicationFolderName != nullptr ? applicationFolderName : ""));
    s.applicationTitle = juce::String (juce::CharPointer_UTF8 (applicationTitle != nullptr ? applicationTitle : ""));
    s.webBrowserEnabled = webBrowserEnabled;
    s.nativeControlStringEnabled = nativeControlStringEnabled;

    // The data folder is the user's application-data directory plus the folder name, for example
    // ".../Foo" for "Foo". File requests start in that same folder.
    s.dataFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                   + "/" + s.applicationFolderName;
    s.fileRequestFolder = s.dataFolder;

    // A folder that cannot be created is left to the later file operations in it.
    for (const auto& path : { s.dataFolder, s.fileRequestFolder,
                              s.dataFolder + "/" + "FirmwareCache", s.dataFolder + "/" + "DSPDesignTemplate" })
    {
        const juce::File folder (path);
        if (! folder.exists())
            folder.createDirectory();
    }

    // A missing or unparsable file leaves the defaults untouched. Only the first SYSTEM_SETTINGS
    // child is loaded.
    const juce::File settingsFile (s.dataFolder + "/" + "Settings.xml");
    if (settingsFile.exists())
        if (auto root = XXMLUtility::XparseXMLFile (settingsFile))
            for (auto* child : root->getChildIterator())
                if (child->getTagName().equalsIgnoreCase ("SYSTEM_SETTINGS"))
                {
                    XloadSystemSettingXMLAttribute (child);
                    break;
                }

    // Runs after the load because the file may have changed the language.
    XTextTables::XsetCurrentLanguage ((juce::uint32) s.language);
}

void XSystemSetting::XloadSystemSettingXMLAttribute (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    const auto& e = *element;
    auto& s = C_Singleton;

    // Both fall back to 0 when absent, not to the defaults set at initialisation. A missing REGION
    // therefore gives 0, which is in range and kept.
    s.language = readInt (e, "LANGUAGE", 0);
    s.region = readInt (e, "REGION", 0);
    // Every flag reads false when absent, including displayStartup and fullParamRead, whose
    // defaults are true. This matches the writer, which omits false flags.
    s.superUser = readBool (e, "SUPER_USER");
    s.displayStartup = readBool (e, "DISPLAY_STARTUP");
    s.skipDante = readBool (e, "SKIP_DANTE");
    s.logToFile = readBool (e, "LOG_TO_FILE");
    s.logDSPDebug = readBool (e, "LOG_DSP_DEBUG");
    s.lastUsedIP = readText (e, "LAST_USED_IP");
    s.lastUsedMAC = readText (e, "LAST_USED_MAC");
    s.lastControlWidth = readInt (e, "LAST_CONTROL_WIDTH", 0);
    // This key must stay spelled exactly as the writer spells it, or the height is lost on every
    // save.
    s.lastControlHeight = readInt (e, "LAST_CONTROL_HEIGTH", 0);
    s.consoleEditingSimplifyCount = readInt (e, "CONSOLE_EDITING_SIMPLIFY_COUNT", 0);
    s.offlineTorance = readInt (e, "OFFLINE_TORANCE", 3);
    s.fullParamRead = readBool (e, "FULL_PARAM_READ");
    s.dspPeriodicRead = readInt (e, "DSP_PERIODIC_READ", 0);
    s.dsp3rdPartyPeriodicRead = readInt (e, "DSP_3RD_PARTY_PERIODIC_READ", 5);
    s.ip232ConfigCode = e.getStringAttribute ("IP232_CONFIG_CODE");
    for (int n = 0; n < 7; ++n)
    {
        // Keys run from "FONT_SIZE_0"/"SELECTED_FONT_0" to "FONT_SIZE_6"/"SELECTED_FONT_6". A
        // missing size reads as 1.
        s.fontSize[n] = readInt (e, ("FONT_SIZE_" + juce::String (n)).toRawUTF8(), 1);
        s.selectedFont[n] = readText (e, ("SELECTED_FONT_" + juce::String (n)).toRawUTF8());
    }
    s.advanceProperty = readBool (e, "ADVANCE_PROPERTY");
    s.systemKalimbreBrandTree = readText (e, "SYSTEM_KALIMBRE_BRAND_TREE");
    s.systemKalimbreTypeTree = readText (e, "SYSTEM_KALIMBRE_TYPE_TREE");
    s.dspTree = readText (e, "DSP_TREE");
    s.ctlTree = readText (e, "CTL_TREE");
    s.controlTree = readText (e, "CONTROL_TREE");

    // The language indexes the text-table columns and the font entries, the region the
    // region names: a value out of range read from the file must not index past them.
    if (s.language < 0 || s.language >= 7)
        s.language = 0;
    // For example, REGION="9" becomes 1 and LANGUAGE="-1" becomes 0.
    if (s.region < 0 || s.region >= 8)
        s.region = 1;
}

bool XSystemSetting::XupdateSystemSettingXMLAttribute (juce::FileOutputStream* stream)
{
    // A null stream writes nothing and reports failure. After that, the first failed attribute
    // ends the call with false.
    if (stream == nullptr)
        return false;
    const auto& s = C_Singleton;
    const juce::String yes ("TRUE");

    if (! writeInt (stream, "LANGUAGE", s.language)) return false;
    if (! writeInt (stream, "REGION", s.region)) return false;
    // Flags and numbers are fixed text written unescaped; free text goes through the escaping
    // writer.
    if (s.superUser && ! XXMLUtility::XappendAttribute (stream, "SUPER_USER", yes)) return false;
    if (s.displayStartup && ! XXMLUtility::XappendAttribute (stream, "DISPLAY_STARTUP", yes)) return false;
    if (s.skipDante && ! XXMLUtility::XappendAttribute (stream, "SKIP_DANTE", yes)) return false;
    if (s.logToFile && ! XXMLUtility::XappendAttribute (stream, "LOG_TO_FILE", yes)) return false;
    if (s.logDSPDebug && ! XXMLUtility::XappendAttribute (stream, "LOG_DSP_DEBUG", yes)) return false;
    // The IP and MAC are always written, even when empty, as an empty attribute.
    if (! XXMLUtility::XappendEscapedAttribute (stream, "LAST_USED_IP", s.lastUsedIP)) return false;
    if (! XXMLUtility::XappendEscapedAttribute (stream, "LAST_USED_MAC", s.lastUsedMAC)) return false;
    // A zero size is omitted, and the reader's fallback of 0 restores it unchanged.
    if (s.lastControlWidth != 0 && ! writeInt (stream, "LAST_CONTROL_WIDTH", s.lastControlWidth)) return false;
    if (s.lastControlHeight != 0 && ! writeInt (stream, "LAST_CONTROL_HEIGTH", s.lastControlHeight)) return false;
    if (! writeInt (stream, "CONSOLE_EDITING_SIMPLIFY_COUNT", s.consoleEditingSimplifyCount)) return false;
    if (! writeInt (stream, "OFFLINE_TORANCE", s.offlineTorance)) return false;
    if (s.fullParamRead && ! XXMLUtility::XappendAttribute (stream, "FULL_PARAM_READ", yes)) return false;
    if (! writeInt (stream, "DSP_PERIODIC_READ", s.dspPeriodicRead)) return false;
    if (! writeInt (stream, "DSP_3RD_PARTY_PERIODIC_READ", s.dsp3rdPartyPeriodicRead)) return false;
    if (s.ip232ConfigCode.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "IP232_CONFIG_CODE", s.ip232ConfigCode)) return false;
    // A size is written only alongside a non-empty font. A slot whose font is empty loses its
    // size, which reads back as 1.
    for (int n = 0; n < 7; ++n)
    {
        if (s.selectedFont[n].isEmpty())
            continue;
        if (! XXMLUtility::XappendEscapedAttribute (stream, "SELECTED_FONT_" + juce::String (n), s.selectedFont[n])) return false;
        if (! writeInt (stream, "FONT_SIZE_" + juce::String (n), s.fontSize[n])) return false;
    }
    if (s.advanceProperty && ! XXMLUtility::XappendAttribute (stream, "ADVANCE_PROPERTY", yes)) return false;
    if (s.systemKalimbreBrandTree.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "SYSTEM_KALIMBRE_BRAND_TREE", s.systemKalimbreBrandTree)) return false;
    if (s.systemKalimbreTypeTree.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "SYSTEM_KALIMBRE_TYPE_TREE", s.systemKalimbreTypeTree)) return false;
    if (s.dspTree.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "DSP_TREE", s.dspTree)) return false;
    // Attribute order does not matter to the reader, which looks each key up by name.
    if (s.controlTree.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "CONTROL_TREE", s.controlTree)) return false;
    if (s.ctlTree.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "CTL_TREE", s.ctlTree)) return false;
    return true;
}

void XSystemSetting::XsaveSystemXML()
{
    XguardInitialized();
    const auto& s = C_Singleton;

    // Several instances may share the data folder: each save writes its own temporary file
    // and moves it over the target, so a reader never sees a half-written "Settings.xml".
    const juce::File target (s.dataFolder + "/" + "Settings.xml");
    // The result is ignored; a folder that cannot be created shows up as a failed write.
    target.getParentDirectory().createDirectory();
    XUtility::XreplaceFileThroughTemporary (target, uniqueTemporarySettingsFile (s.dataFolder),
                                            [] (juce::FileOutputStream& stream)
                                            {
                                                // The && chain stops at the first failed write. A
                                                // complete file holds one SYSTEM_SETTINGS element
                                                // carrying every attribute the writer emits.
                                                return XXMLUtility::XwriteXMLHeader (&stream, VELMAR_XML_LIBRARY)
                                                    && XXMLUtility::XappendText (&stream, "\n<SYSTEM_SETTINGS")
                                                    && XupdateSystemSettingXMLAttribute (&stream)
                                                    && XXMLUtility::XappendText (&stream, ">")
                                                    && XXMLUtility::XappendText (&stream, "\n</SYSTEM_SETTINGS>\n")
                                                    && XXMLUtility::XwriteXMLFooter (&stream);
                                            });
}
