/*
 * Static helpers that check a device takes Dante requests and a channel number is not negative,
 * then pass a connect or clear request to the receiving physical device. A separate helper
 * compares the two devices' sampling rates.
 */
#include "systemview/XDanteSubscriptionRequest.h"
#include "live/XDantePhysicalDevice.h"
#include "foundation/XLogger.h"

namespace
{
    // A channel number the device can be given; a negative one would reach it as a huge one.
    bool xvalidChannel (int channel, const char* operation)
    {
        // Zero is accepted; only negative numbers are refused, since the cast to unsigned further
        // down would wrap them.
        if (channel >= 0)
            return true;
        XLogger::Xlog (XLOG_ERROR, juce::String (operation) + ": Invalid receive channel number:" + juce::String (channel));
        return false;
    }
}

bool XDanteSubscriptionRequest::XacceptsDanteRequests (XPhysicalDevice* device)
{
    return device != nullptr
           && (device->XgetDanteAuxDeviceProxy() != nullptr || dynamic_cast<XDantePhysicalDevice*> (device) != nullptr);
}

bool XDanteSubscriptionRequest::XratesMatch (XPhysicalDevice* transmitting, XPhysicalDevice* receiving,
                                             juce::uint64& transmitRate, juce::uint64& receiveRate)
{
    transmitRate = transmitting != nullptr ? transmitting->XgetDanteDeviceSRate() : 0;
    receiveRate = receiving != nullptr ? receiving->XgetDanteDeviceSRate() : 0;
    // A missing device, or one reporting 0, counts as a match: 48000 and 0 passes, while 48000 and
    // 96000 fails.
    if (transmitRate == 0 || receiveRate == 0)
        return true;
    return transmitRate == receiveRate;
}

void XDanteSubscriptionRequest::XconnectReceiveChannel (XPhysicalDevice* receiving, int receiveChannel,
                                                        XPhysicalDevice* transmitting, int transmitChannel)
{
    // The names are read before the checks, so they are looked up even when nothing is sent.
    const auto deviceName = transmitting != nullptr ? transmitting->XgetDanteDeviceName() : juce::String();
    const auto channelName = transmitting != nullptr ? transmitting->XgetDanteTransmitChannelName (transmitChannel)
                                                     : juce::String();
    if (! XacceptsDanteRequests (receiving)
        || ! xvalidChannel (receiveChannel, "XDanteSubscriptionRequest::XconnectReceiveChannel"))
        return;
    // receiving is not null here, since XacceptsDanteRequests refuses null.
    receiving->XconfigConnectDeviceReceiveChannel ((unsigned int) receiveChannel, deviceName, channelName);
}

void XDanteSubscriptionRequest::XclearReceiveChannel (XPhysicalDevice* receiving, int receiveChannel)
{
    if (! XacceptsDanteRequests (receiving)
        || ! xvalidChannel (receiveChannel, "XDanteSubscriptionRequest::XclearReceiveChannel"))
        return;
    receiving->XconfigClearDeviceReceiveChannel ((unsigned int) receiveChannel);
}
