// Older-family frames as the runtime receives them: datagrams on its UDP servers (heartbeats,
// device information, parameter reports) and requests on its own TCP server (commands, bulk
// loads, PC data). The parameter listener wants every device's values, so value frames are
// read to the end.
#include "XFuzzEnvironment.h"
#include "protocols/kalimbre/XKalimbreService.h"

namespace fuzzkalimbreframes
{
    struct DSPListener : XKalimbreDSPServiceListener
    {
        void XDSPKalimbreDataUpdated (juce::uint64, XDSPVelmarParameterID*, juce::int32) override {}
        void XDSPQueryInterestedInDevice (juce::uint64, bool& interested) override { interested = true; }
    };

    // The service and its listeners live for the whole run (the service thread is never started).
    struct Runtime
    {
        Runtime()
        {
            XKalimbreServiceSettings settings;
            settings.listenAddress = "127.0.0.1";
            for (auto* port : { &settings.serverTcpPort, &settings.udpPort, &settings.udpFilteredPort, &settings.udpExtraPort })
                *port += 20000;
            service.XsetSettings (settings);
            service.XaddDeviceServiceListener (&devices);
            service.XaddDSPServiceListener (&dsp);
            juce::Array<int> failed;
            service.XstartService (XFuzzEnvironment::XinstallSystemDevice(), false, false, failed);
        }
        XKalimbreDeviceServiceListener devices;
        DSPListener dsp;
        XKalimbreService service;
    };

    Runtime* runtime = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL);
    fuzzkalimbreframes::runtime = new fuzzkalimbreframes::Runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& service = fuzzkalimbreframes::runtime->service;
    auto frame = XFuzzEnvironment::XexactBlock (data, size);
    unsigned char status = 0;
    service.XudpMessageHandler (frame, (unsigned) size, &status);
    // A TCP reader hands over the length its frame declares (the extended one for 0xFFFF).
    unsigned declared = size >= 3 ? ((unsigned) data[1] << 8) | data[2] : (unsigned) size;
    if (declared == 0xFFFF && size >= 25)
        declared = ((unsigned) data[21] << 24) | ((unsigned) data[22] << 16) | ((unsigned) data[23] << 8) | data[24];
    for (const unsigned length : { (unsigned) size, declared })
    {
        juce::MemoryBlock reply;
        unsigned replySize = 0;
        service.XtcpMessageHandler (0, frame, length, reply, &replySize, &status);
        if (replySize > reply.getSize())
            __builtin_trap();
    }
    XFuzzEnvironment::XdeliverMessages();
    return 0;
}
