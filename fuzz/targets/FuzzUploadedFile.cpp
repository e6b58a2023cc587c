// Files a peer uploads to the runtime: upload requests (name, block range and data) taken by
// the runtime's file request handlers; a complete panel configuration is then loaded as the
// runtime's reload loads it. The data folder is emptied of what each run left.
#include "XFuzzEnvironment.h"
#include "XFuzzFileRequests.h"
#include "protocols/orvane/XOrvaneService.h"

namespace fuzzuploadedfile
{
    struct Runtime
    {
        Runtime() { service.XaddControlCommandListener (&requests); }
        XFuzzFileRequests requests;
        XOrvaneService service;
    };

    Runtime* runtime = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL);
    fuzzuploadedfile::runtime = new fuzzuploadedfile::Runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto message = XFuzzEnvironment::XexactBlock (data, size);
    juce::MemoryBlock reply;
    unsigned replySize = 0;
    fuzzuploadedfile::runtime->service.XtcpMessageHandler (-1, message, (unsigned) size, reply, &replySize, nullptr);
    const auto panel = XFuzzEnvironment::XdataFolder().getChildFile ("ControlPanelConfig.xml");
    if (panel.existsAsFile())
        XFuzzEnvironment::XloadPanelConfiguration (panel);
    XFuzzEnvironment::XcleanDataFolder();
    XFuzzEnvironment::XdeliverMessages();
    return 0;
}
