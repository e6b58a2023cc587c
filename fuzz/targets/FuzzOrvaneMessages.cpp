// Newer-family messages as the runtime receives them: requests on its control and update
// servers, datagrams (the heartbeat among them) on its UDP server, and what devices send on its
// client connections. The listeners answer as the runtime's do where that decides how far a
// message is read: every heartbeat comes from an unknown device, and file requests reach the
// runtime's file request handlers.
#include "XFuzzEnvironment.h"
#include "XFuzzFileRequests.h"
#include "protocols/orvane/XOrvaneService.h"

namespace fuzzorvanemessages
{
    struct DeviceListener : XOrvaneDeviceServiceListener
    {
        void XDeviceHeartBeatReceived (juce::uint64, bool&, bool& unknown, bool& refresh) override
        {
            unknown = true;
            refresh = true;
        }
    };

    struct DSPListener : XOrvaneDSPServiceListener
    {
        void XDSPOrvaneDataUpdated (juce::int64, juce::int64, juce::String&) override {}
        void XObtainStartupSubscriptionList (juce::int64, juce::Array<juce::String*>&) override {}
    };

    // The service and its listeners live for the whole run (the service thread is never started).
    struct Runtime
    {
        Runtime()
        {
            XOrvaneServiceSettings settings;
            settings.listenAddress = "127.0.0.1";
            for (auto* port : { &settings.controlPort, &settings.updatePort, &settings.groupPort, &settings.udpPort })
                *port += 20000;
            service.XsetSettings (settings);
            service.XaddDeviceServiceListener (&devices);
            service.XaddDSPServiceListener (&dsp);
            service.XaddControlCommandListener (&control);
            juce::Array<int> failed;
            service.XstartService (XFuzzEnvironment::XinstallSystemDevice(), false, false, false, false, failed);
        }
        DeviceListener devices;
        DSPListener dsp;
        XFuzzFileRequests control;
        XOrvaneService service;
    };

    Runtime* runtime = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL);
    fuzzorvanemessages::runtime = new fuzzorvanemessages::Runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& service = fuzzorvanemessages::runtime->service;
    const auto& settings = service.XgetSettings();
    auto message = XFuzzEnvironment::XexactBlock (data, size);
    juce::MemoryBlock reply;
    unsigned replySize = 0;
    service.XtcpMessageHandler (-1, message, (unsigned) size, reply, &replySize, nullptr);
    if (replySize > reply.getSize())
        __builtin_trap();
    service.XtcpMessageHandler (3, message, (unsigned) size, reply, &replySize, nullptr);
    service.XudpMessageHandler (message, (unsigned) size, nullptr);
    juce::String ip ("127.0.0.1");
    service.XorvaneMessageHandler (0x02000A4D0002ull, ip, settings.deviceControlPort, message, (unsigned) size);
    service.XorvaneMessageHandler (0x02000A4D0002ull, ip, settings.deviceControlPort + 1, message, (unsigned) size);
    XFuzzEnvironment::XcleanDataFolder();
    XFuzzEnvironment::XdeliverMessages();
    return 0;
}
