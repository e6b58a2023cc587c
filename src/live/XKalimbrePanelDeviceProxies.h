#pragma once
#include <atomic>
#include "live/XKalimbreDeviceProxy.h"
#include "ids/XKalimbreMiniPanelConfig.h"
#include "ids/XDSPVelmarSchematic.h"

class XKalimbrePanelConfig;
class XKalimbrePanelImageConfig;
class XKalimbreWebFileListConfig;

// The older family's mini wall panel: command 18 pushes its configuration and schematic and
// reads them back into the proxy's own images; it ends in ready state 1, or 2 when it failed.
class XKalimbreMiniDeviceProxy : public XKalimbreDeviceProxy
{
public:
    explicit XKalimbreMiniDeviceProxy (XDeviceID* deviceIdentity) : XKalimbreDeviceProxy (deviceIdentity) {}

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4) override;
    using XKalimbreDeviceProxy::XperformRemoteCommand;

    bool xloadDeviceMiniPanelConfig (XKalimbreMiniPanelConfig& config, XDSPVelmarSchematic& schematic, const juce::String& name,
                                     bool force);
    bool xcheckMiniDeviceOnlineAction();
    juce::String XgetConfigHash() const;

private:
    mutable juce::CriticalSection imageLock;
    XKalimbreMiniPanelConfig configImage;
    XDSPVelmarSchematic schematicImage;
};

// The touch and PC panels: command 17 sends the panel file and its images.
class XKalimbrePanelFileDeviceProxy : public XKalimbreDeviceProxy
{
public:
    XKalimbrePanelFileDeviceProxy (XDeviceID* identity, const char* className, const char* deviceFileName,
                                   const char* cacheFailure);

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3) override;
    using XKalimbreDeviceProxy::XperformRemoteCommand;

    bool xloadDevicePanelConfig (XKalimbrePanelConfig& config, XKalimbrePanelImageConfig* images, const juce::String& name);

private:
    const juce::String className, deviceFileName, cacheFailure;
};

class XKalimbreTouchDeviceProxy : public XKalimbrePanelFileDeviceProxy
{
public:
    explicit XKalimbreTouchDeviceProxy (XDeviceID* deviceIdentity)
        : XKalimbrePanelFileDeviceProxy (deviceIdentity, "XKalimbreTouchDeviceProxy", "TouchPanel.xml", "error writing Panel Schematic to cache file!") {}
};

class XKalimbrePCDeviceProxy : public XKalimbrePanelFileDeviceProxy
{
public:
    explicit XKalimbrePCDeviceProxy (XDeviceID* deviceIdentity)
        : XKalimbrePanelFileDeviceProxy (deviceIdentity, "XKalimbrePCDeviceProxy", "PCPanel.xml", "error writing Schematic to cache file!") {}
};

// The site master: checks the device clock when it comes online; command 20 sends its web
// files, resources and images, each only when the device's copy differs.
class XKalimbreSMDeviceProxy : public XKalimbreDeviceProxy
{
public:
    explicit XKalimbreSMDeviceProxy (XDeviceID* deviceIdentity) : XKalimbreDeviceProxy (deviceIdentity) {}

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3) override;
    using XKalimbreDeviceProxy::XperformRemoteCommand;
    // An upload (command 20) counts as running from its hand-over until it has ended.
    bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                juce::var a3) override;
    using XKalimbreDeviceProxy::XprocessRemoteCommand;
    // Whether an upload handed to this proxy has not ended yet; any thread.
    bool XisUploadRunning() const { return uploadRunning.load(); }

    bool xloadDeviceSMConfig (XKalimbreWebFileListConfig& files, XKalimbrePanelImageConfig* images, const juce::String& name);
    // Longest local file sent, in bytes.
    static constexpr juce::int64 C_maxFileSize = 64 * 1024 * 1024;

private:
    void xcheckClock();
    void xcountStep();

    std::atomic<bool> uploadRunning { false };
};
