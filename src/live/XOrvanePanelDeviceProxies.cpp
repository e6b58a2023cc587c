/*
 * Implements the remote commands of two panel proxy kinds: a newer-family panel that keeps its
 * configuration as files on the device, and a control device driven through the older family's
 * service. Both mark themselves ready on the online command and accept offline with no action. The
 * push-control-project command takes an XKalimbrePanelConfig object in the first argument and the
 * device name in the second, then runs a fixed sequence of steps; every other command goes to the
 * base proxy. A failing step logs, sets the read-failed status and stops, so only a full run sets
 * the device ready.
 */
#include "live/XOrvanePanelDeviceProxies.h"
#include "ids/XOrvaneDeviceID.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XKalimbrePanelConfig.h"
#include "protocols/orvane/XOrvaneService.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "foundation/XLogger.h"
#include <vector>

// The panel configuration's path on the device, shared by every panel-file kind; only the
// generic-protocol path differs between kinds.
const juce::String XOrvanePanelFileDeviceProxy::C_panelConfigFileName ("/./ControlPanelConfig.xml");

// ---- Wall controller and touch panel ----

XOrvanePanelFileDeviceProxy::XOrvanePanelFileDeviceProxy (XDeviceID* deviceIdentity, const char* name, const char* protocolFile)
    : XOrvaneDeviceProxy (deviceIdentity), className (name), protocolFileName (protocolFile)
{
}

bool XOrvanePanelFileDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    if (command == XPROXY_CMD_DEVICE_ONLINE)
    {
        // Online needs no reading, so the proxy is ready at once.
        XsetReadyStatus (VELMAR_DEVICE_READY);
        return true;
    }
    if (command == XPROXY_CMD_DEVICE_OFFLINE)
        return true;
    return XOrvaneDeviceProxy::XperformRemoteCommand (command);
}

bool XOrvanePanelFileDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2)
{
    if (command != XPROXY_CMD_PUSH_CONTROL_PROJECT)
        return XOrvaneDeviceProxy::XperformRemoteCommand (command, a1, a2);
    // A first argument that is not a panel configuration object, an empty var included, fails the
    // push without logging or changing the ready status.
    auto* config = dynamic_cast<XKalimbrePanelConfig*> (a1.getObject());
    if (config == nullptr)
        return false;
    return xloadDevicePanelConfig (*config, a2.toString());
}

bool XOrvanePanelFileDeviceProxy::xloadDevicePanelConfig (XKalimbrePanelConfig& config, const juce::String& name)
{
    // Log prefix built from the class name given at construction, so messages name the concrete
    // kind.
    const auto scoped = className + "::xloadDevicePanelConfig: ";
    // Shared failure path: logs the line, marks the device read-failed and returns false, so each
    // step can end the method with a single return.
    auto fail = [&] (const juce::String& line)
    {
        XLogger::Xlog (XLOG_ERROR, line);
        XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
        return false;
    };
    auto id = xcopyOrvaneID();
    // Without a device ID the method fails before any file is sent.
    if (id == nullptr)
        return fail (scoped + "Invalid Device ID object");

    auto& service = xorvaneService();
    juce::String panelFile (C_panelConfigFileName), protocolFile (protocolFileName);
    if (! service.XloadDeviceFile (id.get(), panelFile, config.XgetConfiguration(), config.XgetConfigurationSize()))
        return fail (scoped + "error updating device Panel Config!");
    // An empty protocol section means the device should carry no generic protocol, so a file left
    // by an earlier push is deleted instead of loaded; a failed delete fails the whole push.
    if (config.XgetProtocolSize() != 0)
    {
        if (! service.XloadDeviceFile (id.get(), protocolFile, config.XgetProtocol(), config.XgetProtocolSize()))
            return fail (scoped + "error updating device generic protocol definition!");
    }
    else if (! service.XdeleteDeviceFile (id.get(), protocolFile))
    {
        return fail (scoped + "error deleting device generic protocol definition!");
    }
    // The local cache is written only after the device has taken its files, and before the name
    // and run commands are sent.
    if (! config.XwriteToCacheFile())
        return fail (className + "->xloadDevicePanelConfig: error writing Schematic to cache file!");
    if (! service.XsendTCPStringCommand (id.get(), VelmarOrvaneCommandSetStr, "/Dev/Name", name))
        return fail (scoped + "error setting device name!");
    // Sent last, so the device starts the configuration only once both files and the name are in
    // place.
    if (! service.XsendTCPStringCommand (id.get(), VelmarOrvaneCommandRun, "/Dev/NetlistRun", "1"))
        return fail (scoped + "error sending netwlist run command to device!");
    XsetReadyStatus (VELMAR_DEVICE_READY);
    return true;
}

// ---- Control device ----

bool XOrvaneControlDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    if (command == XPROXY_CMD_DEVICE_ONLINE)
    {
        XsetReadyStatus (VELMAR_DEVICE_READY);
        return true;
    }
    if (command == XPROXY_CMD_DEVICE_OFFLINE)
        return true;
    return XKalimbreDeviceProxy::XperformRemoteCommand (command);
}

bool XOrvaneControlDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2)
{
    if (command != XPROXY_CMD_PUSH_CONTROL_PROJECT)
        return XKalimbreDeviceProxy::XperformRemoteCommand (command, a1, a2);
    auto* config = dynamic_cast<XKalimbrePanelConfig*> (a1.getObject());
    if (config == nullptr)
        return false;
    return xloadDevicePanelConfig (*config, a2.toString());
}

bool XOrvaneControlDeviceProxy::xloadDevicePanelConfig (XKalimbrePanelConfig& config, const juce::String& name)
{
    const juce::String scoped ("XOrvaneControlDeviceProxy::xloadDevicePanelConfig: ");
    auto fail = [&] (const juce::String& line)
    {
        XLogger::Xlog (XLOG_ERROR, line);
        XsetReadyStatus (VELMAR_DEVICE_READ_FAILED);
        return false;
    };
    auto id = xcopyKalimbreID();
    // Without a device ID nothing is sent and the push fails.
    if (id == nullptr)
        return fail (scoped + "Invalid Device ID object");
    // The service frames from a buffer of its own; the configuration stays as it is.
    std::vector<juce::uint8> bytes (config.XgetConfiguration(), config.XgetConfiguration() + config.XgetConfigurationSize());
    // The service receives the copy in bytes, with its size cast to unsigned for the call.
    if (! xservice().XloadPCPanelConfigToDevice (id.get(), "ControlPanelConfig.xml", bytes.data(), (unsigned) bytes.size()))
        return fail (scoped + "error updating device Panel Config!");
    if (! config.XwriteToCacheFile())
        return fail ("XOrvaneControlDeviceProxy->xloadDevicePanelConfig: error writing panel config to cache file!");
    if (! xservice().XsendDeviceNameChangeRequest (id.get(), name))
        return fail (scoped + "error setting device name!");
    // The remote reset takes the place of the file-based panels' run command as the final step.
    if (! xservice().XsendRemoteResetRequest (id.get(), true, false))
        return fail (scoped + "error remote reset device!");
    XsetReadyStatus (VELMAR_DEVICE_READY);
    return true;
}
