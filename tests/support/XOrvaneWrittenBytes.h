#pragma once
#include <string>
#include <utility>
#include <vector>

// Newer-family string messages written out byte by byte as devices send them, for tests that
// must not build them with the code under test: ESC, the command word, a blank, the segments
// "target:value" (each value ended by a 0 byte) apart by ";", then CR.
namespace orvanewritten
{
    using Segments = std::vector<std::pair<std::string, std::string>>;

    inline std::string stringMessage (const std::string& command, const Segments& segments)
    {
        std::string bytes = "\x1b" + command + " ";
        for (size_t n = 0; n < segments.size(); ++n)
            bytes += (n > 0 ? ";" : "") + segments[n].first + ":" + segments[n].second + std::string (1, '\0');
        return bytes + "\r";
    }

    // A device's heartbeat to all, in the family's order; the status word in decimal.
    inline std::string heartBeat (const std::string& mac, int controlPort, const std::string& ip, const std::string& model,
                                  const std::string& status = "0")
    {
        return stringMessage ("HeartBeat", { { "/Int/SrcMac", mac }, { "/Int/DestMac", "00-00-00-00-00-00" },
                                             { "/Sys/CtrlPort", std::to_string (controlPort) }, { "/Sys/Status", status },
                                             { "/Sys/Ip", ip }, { "/Dev/Model", model }, { "/Sys/Gateway", "10.77.0.254" },
                                             { "/Sys/Subnet", "255.255.255.0" }, { "/Sys/Dhcp", "0" } });
    }

    // A device information answer with the identity segments the runtime reads.
    inline std::string infoAnswer (const std::string& sourceMac, const std::string& ip, const std::string& mac, const std::string& model,
                                   const std::string& controlPort, const std::string& updatePort, const std::string& version = "1.0.0")
    {
        return stringMessage ("Ok", { { "/Int/SrcMac", sourceMac }, { "/Int/DestMac", "00-00-00-00-00-00" }, { "/Sys/Ip", ip },
                                      { "/Sys/Mac", mac }, { "/Dev/Model", model }, { "/Dev/Name", "Answered" },
                                      { "/Sys/CtrlPort", controlPort }, { "/Sys/UpdatePort", updatePort }, { "/Sys/Version", version } });
    }

    inline std::vector<unsigned char> bytesOf (const std::string& text) { return std::vector<unsigned char> (text.begin(), text.end()); }
}
