#pragma once
#include "devices/XKalimbreDevice.h"
#include "model/XSizableComponent.h"
#include "ids/XKalimbrePanelImageConfig.h"
#include "ids/XKalimbreWebFileListConfig.h"

class XProjectContainer;
class XProjectWebServerContainer;
class XProjectScheduleContainer;
class XProjectThirdPartyControlContainer;

// The older family's site master of a design: a unit that serves the design's web control
// pages to browsers, runs the project's schedules and relays 3rd-party control. It holds three
// containers (web server pages, 3rd-party control entries, schedule entries), compiles them
// into the unit's files in the data folder and hands those files to the unit's proxy. A
// project holding one gives the scheduler role to no newer-family DSP device.
class XKalimbreSMDevice : public XKalimbreDevice
{
public:
    explicit XKalimbreSMDevice (XPhysicalDevice* physicalDevice = nullptr);
    // The image list first, then the file list.
    ~XKalimbreSMDevice() override;

    VelmarProjectDeviceKind XgetProjectDeviceKind() const override { return VELMAR_PROJECT_DEVICE_KALIMBRE_SM; }

    // ---- XML ----
    bool XloadXML (juce::XmlElement* element) override;
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    // The "KALIMBRE_SITE_MASTER_DEVICE" element: the family's attributes, the three
    // containers in child order, the points and a master card that is not fixed.
    bool XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third) override;

    // ---- children and editors ----
    // Web server, 3rd-party control and scheduler containers (the web server with its first
    // page), added in that order; returns the web server. None, logged, when one cannot be
    // made (the others are deleted).
    XBaseObject* XcreateDefaultChild() override;
    // The web server's editors, then the first editor of the schedule and of the 3rd-party
    // control container; panel kind 2.
    bool XcreateObjectEditor (XBaseObject* owner, VelmarEditingPanelType& kind, juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    bool XvalidateDeviceForSave (VelmarResultStatus& status, juce::String& message) override;

    // ---- compile and push ----
    // Mapped to a site-master unit: new file and image lists, the pages' images, the web site,
    // "scheduler.conf" and "translator.conf". Not mapped (or to another kind): status 1, true.
    // A compile that fails drops both lists, so that no push sends a half-written site; one
    // started while the unit's upload runs is refused (status 2) and changes nothing.
    bool XcompileDevice (XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap, XGenericParameterMap& genericMap,
                         XDSPTypeMap& typeMap, bool& mapped, juce::String& physicalDeviceName, bool& online,
                         VelmarDSPNetlistModifiedType& modified, juce::String& message, VelmarResultStatus& status) override;
    // Lists the compiled files and hands them to the unit's proxy (see the generic push).
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool first, bool second,
                                       juce::String& message) override;

    // The web control site in the data folder's "web" folder: "index.html" with one button per
    // page, "password.conf" (owner-only) with the protected pages, "webserver.conf" with every
    // control's entries, each page's own files, and "project.conf" in the data folder with the
    // project's DSP devices. Page names must give distinct, acceptable file names; otherwise,
    // or when a page or a control fails, status 2 and a message line, false. Files that cannot
    // be written: logged, false, status and message unchanged. Each site file is replaced as a
    // whole or left out, never half written. A failed "project.conf" is logged only.
    static bool XgenericCompileWebPanels (XProjectContainer* project, XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                          XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                          const juce::Array<XBaseObject*>& pages, VelmarResultStatus& status,
                                          juce::String& message);

    // Appends the compiled files (generated ones, then the static site files, then each page's
    // HTML file and script) to the file list and hands it with the images and the name to the
    // unit's proxy, which uploads them on a worker. Refused, nothing sent: not a site-master
    // unit (not-mapped line), no compile (no line), the unit's upload still running, a listed
    // file that is not a readable regular file within C_maxFileBlocks blocks or a static entry
    // without its resource (row 68), no proxy or the job refused (row 75).
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* device,
                                                     const juce::Array<XBaseObject*>& pages,
                                                     XKalimbreWebFileListConfig* files, XKalimbrePanelImageConfig* images,
                                                     juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    // ---- configuration files of the unit (application data folder) ----
    // "scheduler.conf" from the project's schedule entries, replacing an older file. False,
    // logged, when the file cannot be made or a write fails (what was written stays); entries
    // that are no schedule entry, or whose recurrence is not 0-4, are skipped (the latter
    // logged). Status and message are not touched.
    static bool XgenericCompileScheduler (const juce::Array<XBaseObject*>& schedules, VelmarResultStatus& status,
                                          juce::String& message);
    // "translator.conf" from the project's 3rd-party control entries: each entry's parameter
    // gets the physical device ID the map gives for its device. An entry that is not a control
    // entry or whose device the map lacks ends the file there with status 2 and a message.
    static bool XgenericCompile3rdPartyControl (const juce::Array<XBaseObject*>& controls, XDeviceIDMap& deviceMap,
                                                VelmarResultStatus& status, juce::String& message);
    // Deletes every inner map of the web control map and empties it.
    static void xcleanupControlHash (XWebControlHash& controlHash);

    XKalimbreWebFileListConfig* XgetWebFileList() const { return webFileList.get(); }
    XKalimbrePanelImageConfig* XgetPanelImageList() const { return panelImageList.get(); }

    // The child containers (the first of each class), or null.
    XProjectWebServerContainer* XgetWebServerContainer();
    XProjectScheduleContainer* XgetScheduleContainer();
    XProjectThirdPartyControlContainer* XgetThirdPartyControlContainer();

    static const juce::String C_elementName;
    static const juce::String C_allowedXMLNode[3];
    static const juce::String C_schedulerFileName;
    static const juce::String C_translatorFileName;
    static const juce::String C_projectFileName;
    static const juce::String C_homePageFileName;
    static const juce::String C_webServerFileName;
    static const juce::String C_passwordFileName;
    // The static site files, each uploaded from the embedded resource of its name.
    static const char* const C_styleFileList[24];
    static const char* const C_javascriptFileList[11];
    static const char* const C_cgiFileList[5];
    // Characters a control name is padded to.
    static constexpr int C_controlIDWidth = 32;
    // A file the unit takes: at most this many blocks of C_fileBlockSize bytes.
    static constexpr juce::int64 C_maxFileBlocks = 65535;
    static constexpr juce::int64 C_fileBlockSize = 4096;

private:
    XKalimbreWebFileListConfig::Ptr webFileList;
    XKalimbrePanelImageConfig::Ptr panelImageList;
};
