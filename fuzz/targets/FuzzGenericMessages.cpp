// Generic-protocol messages as the runtime receives them from foreign devices: every protocol
// of the user's generic protocol file (data/CustomGenericProtocolConf.xml, the runtime's only
// source of protocols) is registered for a device address of its own, and
// an input is handed, as a received message, to the registration its first byte picks. The
// messages are matched against the protocol's incoming message descriptions and read with
// their processing proxies (or, for the PQ protocols, their own layout).
#include "XFuzzEnvironment.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "ids/XDeviceGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include <vector>

namespace fuzzgenericmessages
{
    struct DSPListener : XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID*, juce::var&, bool) override {}
    };

    struct Registration
    {
        juce::String ip;
        int port = 0;
        VelmarControlTransportType transport = VelmarControlTransportTCP;
    };

    // The service, its listener and the registrations live for the whole run (the service
    // thread and its clients are never started, so nothing is sent).
    struct Runtime
    {
        Runtime()
        {
            service.XaddDSPServiceListener (&listener);
            auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_GENERIC_PROTOCOL);
            if (library == nullptr)
                return;
            int n = 0;
            for (auto id : library->XgetDefinitionIDList())
            {
                auto* definition = dynamic_cast<XGenericProtocolDefinition*> (library->XfindDefinition ((juce::uint32) id));
                if (definition == nullptr)
                    continue;
                auto& description = definition->protocolDescription;
                auto* device = devices.add (new XDeviceGenericParameterID());
                description.XinitializeDeviceParameterIDData (device);
                Registration r;
                r.ip = "127.0.1." + juce::String (++n);
                r.transport = description.needUDPServer ? VelmarControlTransportUDP : VelmarControlTransportTCP;
                r.port = description.needUDPServer ? description.udpServerPort : description.remotePort;
                juce::String error;
                // A TCP registration cannot send its start messages without a client; its
                // incoming messages are registered all the same.
                service.XregisterGenericProtocolProcessing (r.ip, &description, device, error);
                registrations.push_back (r);
            }
        }
        DSPListener listener;
        juce::OwnedArray<XDeviceGenericParameterID> devices;
        std::vector<Registration> registrations;
        XGenericDSPService service;
    };

    Runtime* runtime = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XFuzzEnvironment::XsetUp (VELMAR_LIBRARY_MODE_CONTROL,
                              juce::File (STARHARBOR_FUZZ_DATA_DIR).getChildFile ("CustomGenericProtocolConf.xml"));
    fuzzgenericmessages::runtime = new fuzzgenericmessages::Runtime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& registrations = fuzzgenericmessages::runtime->registrations;
    if (size < 1 || registrations.empty())
        return 0;
    auto r = registrations[(size_t) data[0] % registrations.size()];
    auto message = XFuzzEnvironment::XexactBlock (data + 1, size - 1);
    fuzzgenericmessages::runtime->service.XgenericMessageHandler (r.transport, r.ip, r.port, message.getData(), (unsigned) (size - 1));
    XFuzzEnvironment::XdeliverMessages();
    return 0;
}
