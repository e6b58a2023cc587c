#pragma once
#include "foundation/XJuceHeaders.h"

class XPhysicalDevice;

// The Dante subscription requests of the system view's channel pins and subscription squares,
// handed to the physical device of the receiving Dante connection-detail device.
class XDanteSubscriptionRequest
{
public:
    // Whether a physical device takes Dante requests: it has a Dante part (the proxy of a Dante
    // card) or is itself a Dante physical device. False for null.
    static bool XacceptsDanteRequests (XPhysicalDevice* device);
    // The sampling-rate check of a subscription: false only when both devices are there, both
    // report a rate other than 0 and the rates differ. The rates read (0 for a missing device)
    // are handed back.
    static bool XratesMatch (XPhysicalDevice* transmitting, XPhysicalDevice* receiving, juce::uint64& transmitRate,
                             juce::uint64& receiveRate);
    // Subscribes a receive channel to a transmit channel, named by the transmitting device's
    // Dante name and channel name (empty without a transmitting device). Nothing is sent to a
    // device that takes no Dante requests; a negative channel number is logged and not sent.
    static void XconnectReceiveChannel (XPhysicalDevice* receiving, int receiveChannel, XPhysicalDevice* transmitting,
                                        int transmitChannel);
    // Drops a receive channel's subscription; the same conditions.
    static void XclearReceiveChannel (XPhysicalDevice* receiving, int receiveChannel);
};
