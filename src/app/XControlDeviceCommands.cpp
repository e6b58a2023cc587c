/*
 * Answers control-protocol requests arriving on XOrvaneService's connection threads for the
 * runtime's own device: the identify flag, model and name, network addresses and DHCP, data
 * clearing, reload and file transfers. Every handler holds gate shared and does nothing once
 * XcloseHandlers has cleared open under the exclusive lock. Device fields are read and written
 * only under XSystemSetting's device lock, and the status word is the device's statusFlags,
 * changed through XchangeStatusBits. Clear, reload and identify are handed to Control as requests,
 * file requests go to XControlFileRequests, and the group and update callbacks only log an error.
 */
#include "app/XControlDeviceCommands.h"
#include "app/Control.h"
#include "app/XControlFileRequests.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "ids/XDeviceID.h"
#include "protocols/orvane/XOrvaneService.h"
#include <cstring>

namespace
{
    // Each byte one character (Latin-1), up to the length or the first zero byte.
    juce::String valueText (const juce::uint8* value, unsigned length)
    {
        // Used so value texts can be compared with "1" and parsed as addresses.
        return XUtility::XcreateStringFromLatin1 (value, length);
    }
}

XControlDeviceCommands::XControlDeviceCommands (Control& c) : owner (c) {}

void XControlDeviceCommands::XcloseHandlers()
{
    // Taking the write lock waits until every handler holding the read lock has returned; handlers
    // started afterwards see open false.
    const juce::ScopedWriteLock sl (gate);
    open = false;
}

bool XControlDeviceCommands::XchangeStatusBits (juce::uint32 bits, bool set)
{
    const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    if (device == nullptr)
        return false;
    const juce::uint32 before = device->statusFlags;
    // Example: before 2, setting 128 gives 130 and returns true; clearing 128 from 2 leaves 2 and
    // returns false.
    device->statusFlags = set ? (before | bits) : (before & ~bits);
    return device->statusFlags != before;
}

juce::uint32 XControlDeviceCommands::XgetStatusBits()
{
    const juce::ScopedLock sl (XSystemSetting::XgetSystemDeviceLock());
    auto* device = XSystemSetting::C_Singleton.systemDevice.get();
    // Without a device every status bit reads as clear.
    return device != nullptr ? device->statusFlags : 0;
}

void XControlDeviceCommands::XProcessTCPCommandTarget (VelmarOrvaneCommandID command, juce::uint8* target, unsigned targetLength,
                                        juce::uint8* value, unsigned valueLength, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock sl (gate);
    // A missing reply or a closed gate returns without any result code.
    if (! open || reply == nullptr)
        return;
    const auto targetID = XOrvaneMessage::XdetermineTargetID (target, targetLength);
    const auto type = reply->XgetMessageType();
    auto& service = XOrvaneService::C_Singleton;

    switch (command)
    {
        case VelmarOrvaneCommandGet:
        {
            // A message type that does not fit the command gets no result code and no segment.
            if (type != VelmarOrvaneMessageNumeric)
                return;
            if (targetID != XTARGET_DEV_FLASH)
            {
                reply->XsetResultCode (C_resultNotReadable);
                return;
            }
            reply->XsetResultCode (C_resultDone);
            // Reports the identify status bit, which the Set case below updates along with
            // Control's request.
            reply->XaddSegment (command, "/Dev/Flash", (XgetStatusBits() & C_statusIdentify) != 0 ? "1" : "0");
            return;
        }

        case VelmarOrvaneCommandGetStr:
        {
            if (type != VelmarOrvaneMessageString)
                return;
            if (targetID != XTARGET_DEV_MODEL && targetID != XTARGET_DEV_NAME)
            {
                reply->XsetResultCode (C_resultNotReadable);
                return;
            }
            // Copied under the device lock and sent after releasing it; without a device an empty
            // text is sent with Done.
            juce::String text;
            {
                const juce::ScopedLock deviceLock (XSystemSetting::XgetSystemDeviceLock());
                if (auto* device = XSystemSetting::C_Singleton.systemDevice.get())
                    text = targetID == XTARGET_DEV_MODEL ? device->modelName : device->name;
            }
            reply->XsetResultCode (C_resultDone);
            reply->XaddSegment (command, targetID == XTARGET_DEV_MODEL ? "/Dev/Model" : "/Dev/Name", text);
            return;
        }

        case VelmarOrvaneCommandSet:
        {
            if (type != VelmarOrvaneMessageNumeric)
                return;
            if (targetID != XTARGET_DEV_FLASH)
            {
                reply->XsetResultCode (C_resultNotSettable);
                return;
            }
            // Only exactly "1" turns identify on; any other text, including empty, turns it off.
            const bool on = valueText (value, valueLength) == "1";
            // The request is kept until the timer can take it, so the bit tells what is asked.
            XControlDeviceCommands::XchangeStatusBits (XControlDeviceCommands::C_statusIdentify, on);
            owner.XrequestIdentify (on);
            reply->XsetResultCode (C_resultDone);
            return;
        }

        case VelmarOrvaneCommandSetStr:
        {
            if (type != VelmarOrvaneMessageString)
                return;
            const juce::String text = valueText (value, valueLength);
            switch (targetID)
            {
                case XTARGET_SYS_IP:
                case XTARGET_SYS_GATEWAY:
                case XTARGET_SYS_SUBNET:
                {
                    juce::uint8 address[4] = {};
                    // Text that is not an address is refused; the old value stays.
                    if (! XUtility::XconvertStringToIPAddress (text, address))
                    {
                        reply->XsetResultCode (C_resultNotSettable);
                        return;
                    }
                    // The device lock is taken only after parsing, so refused text never touches
                    // the device.
                    const juce::ScopedLock deviceLock (XSystemSetting::XgetSystemDeviceLock());
                    if (auto* device = XSystemSetting::C_Singleton.systemDevice.get())
                    {
                        if (targetID == XTARGET_SYS_IP)
                        {
                            std::memcpy (device->ip, address, 4);
                            device->ipText = XUtility::XconvertIpAddressToString (device->ip);
                            // Each broadcast byte keeps the IP bits under the mask and fills the
                            // rest with ones: IP byte 7 under mask 0 gives 255, IP byte 5 under
                            // mask 255 stays 5.
                            for (int k = 0; k < 4; ++k)
                                device->broadcast[k] = (juce::uint8) ((device->ip[k] & device->subnetMask[k])
                                                                      | (juce::uint8) ~device->subnetMask[k]);
                            device->broadcastText = XUtility::XconvertIpAddressToString (device->broadcast);
                        }
                        else if (targetID == XTARGET_SYS_GATEWAY)
                        {
                            // Only the raw gateway bytes change; no derived text is updated here.
                            std::memcpy (device->gateway, address, 4);
                        }
                        else
                        {
                            device->XsetDeviceSubnetMask (address);
                        }
                    }
                    // Done is reported even without a device, when nothing changed.
                    reply->XsetResultCode (C_resultDone);
                    return;
                }

                case XTARGET_SYS_DHCP:
                {
                    const juce::ScopedLock deviceLock (XSystemSetting::XgetSystemDeviceLock());
                    if (auto* device = XSystemSetting::C_Singleton.systemDevice.get())
                        device->dhcp = text == "1" ? 1 : 0;
                    reply->XsetResultCode (C_resultDone);
                    return;
                }

                case XTARGET_DEV_NAME:
                {
                    // Peers watching the heartbeat read the device information again when bit 8 drops.
                    XchangeStatusBits (C_statusDeviceInfoChanging, true);
                    // Order matters: set the bit and announce it, rename and rebuild the info
                    // message, then clear the bit and announce again, so peers see the change
                    // bracketed.
                    service.XsendSystemHeartBeat();
                    XSystemSetting::XrenameSystemDevice (text);
                    service.XupdateSystemDeviceInfoMessage();
                    XchangeStatusBits (C_statusDeviceInfoChanging, false);
                    service.XsendSystemHeartBeat();
                    reply->XsetResultCode (C_resultDone);
                    return;
                }

                default:
                    reply->XsetResultCode (C_resultNotSettable);
                    return;
            }
        }

        case VelmarOrvaneCommandRun:
        {
            if (type != VelmarOrvaneMessageString)
                return;
            if (targetID == XTARGET_DEV_CLEAR_DATA)
            {
                // The result is set first, so a failing delete is only logged and the reply still
                // says Done.
                reply->XsetResultCode (C_resultDone);
                {
                    // The file request lock keeps file transfers from working on the folder while
                    // the configuration is deleted.
                    const juce::ScopedLock filesLock (XControlFileRequests::XgetLock());
                    XSystemSetting::XguardInitialized();
                    const auto& folder = XSystemSetting::C_Singleton.dataFolder;
                    // An empty data folder skips the deletion but still requests the reload.
                    if (folder.isNotEmpty())
                    {
                        const juce::File file (juce::File (folder).getChildFile ("ControlPanelConfig.xml"));
                        if (file.existsAsFile() && ! file.deleteFile())
                            XLogger::Xlog (XLOG_ERROR, "XControlDeviceCommands::XProcessTCPCommandTarget: Error deleting panel configuration");
                    }
                }
                owner.XrequestClearDataReload();
            }
            else if (targetID == XTARGET_DEV_NETLIST_RUN)
            {
                reply->XsetResultCode (C_resultDone);
                // The pending bit is set and announced before Control gets the request, so peers
                // see it first; this handler does not clear it.
                XControlDeviceCommands::XchangeStatusBits (XControlDeviceCommands::C_statusReloadPending, true);
                service.XsendSystemHeartBeat();
                owner.XrequestReload();
            }
            // Other Run targets return without a result code.
            return;
        }

        default:
            return;
    }
}

void XControlDeviceCommands::XProcessFileInfoRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock sl (gate);
    // Once closed, file requests return without touching the reply.
    if (open)
        XControlFileRequests::XprocessInfo (target, targetLength, reply);
}

void XControlDeviceCommands::XProcessFileUploadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8* data, unsigned dataLength,
                                         juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock sl (gate);
    if (open)
        XControlFileRequests::XprocessUpload (target, fileNameLength, data, dataLength, pieceInfo, reply);
}

// Downloads ignore the data pointer and its length.
void XControlDeviceCommands::XProcessFileDownloadRequest (juce::uint8* target, unsigned fileNameLength, juce::uint8*, unsigned,
                                           juce::Array<unsigned>& pieceInfo, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock sl (gate);
    if (open)
        XControlFileRequests::XprocessDownload (target, fileNameLength, pieceInfo, reply);
}

void XControlDeviceCommands::XProcessFileDeleteRequest (juce::uint8* target, unsigned targetLength, XOrvaneMessage* reply)
{
    const juce::ScopedReadLock sl (gate);
    if (open)
        XControlFileRequests::XprocessDelete (target, targetLength, reply);
}

void XControlDeviceCommands::XClearAllGroupDeviceRequest()
{
    // Only logs; no state changes.
    XLogger::Xlog (XLOG_ERROR, "Control::XClearAllGroupDeviceRequest: Unexpected call.");
}

void XControlDeviceCommands::XUpdateGroupDeviceRequest (juce::uint64*, unsigned)
{
    XLogger::Xlog (XLOG_ERROR, "Control::XUpdateGroupDeviceRequest: Unexpected call.");
}

void XControlDeviceCommands::XProcessUpdateTCPCommandTarget (int, VelmarOrvaneCommandID, juce::uint8*, unsigned, juce::uint8*, unsigned)
{
    XLogger::Xlog (XLOG_ERROR, "Control::XProcessUpdateTCPCommandTarget: Unexpected call.");
}
