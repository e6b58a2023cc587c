#pragma once
#include "live/XOrvaneDeviceProxy.h"

class XKalimbrePanelConfig;

// The newer family's panel devices (wall controller and touch panel): command 19 pushes a
// panel configuration and its generic-protocol definition as device files, sets the name and
// starts the new configuration. Online and offline need no reading.
class XOrvanePanelFileDeviceProxy : public XOrvaneDeviceProxy
{
public:
    XOrvanePanelFileDeviceProxy (XDeviceID* identity, const char* className, const char* protocolFileName);

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override;
    using XOrvaneDeviceProxy::XperformRemoteCommand;

    bool xloadDevicePanelConfig (XKalimbrePanelConfig& config, const juce::String& name);

    static const juce::String C_panelConfigFileName;

private:
    const juce::String className, protocolFileName;
};

class XTolvaDeviceProxy : public XOrvanePanelFileDeviceProxy
{
public:
    explicit XTolvaDeviceProxy (XDeviceID* deviceIdentity)
        : XOrvanePanelFileDeviceProxy (deviceIdentity, "XTolvaDeviceProxy", "/root/data/CustomGenericProtocolConf.xml") {}
};

class XGlintaDeviceProxy : public XOrvanePanelFileDeviceProxy
{
public:
    explicit XGlintaDeviceProxy (XDeviceID* deviceIdentity)
        : XOrvanePanelFileDeviceProxy (deviceIdentity, "XGlintaDeviceProxy", "/./ConfigXML/CustomGenericProtocolConf.xml") {}
};

// The newer-family control device, which speaks the older protocol: command 19 loads the panel
// configuration through the older family's panel frame, sets the name and resets the device.
class XOrvaneControlDeviceProxy : public XKalimbreDeviceProxy
{
public:
    explicit XOrvaneControlDeviceProxy (XDeviceID* deviceIdentity) : XKalimbreDeviceProxy (deviceIdentity) {}

    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override;
    using XKalimbreDeviceProxy::XperformRemoteCommand;

    bool xloadDevicePanelConfig (XKalimbrePanelConfig& config, const juce::String& name);
};
