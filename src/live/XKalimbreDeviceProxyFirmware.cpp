/*
 * Loads firmware into an older-family device in three ways. A device image or zip is written and
 * fully read back before the device is told to run it; an Android package is uploaded under a
 * fixed name; a USB text image has its model-name bytes rewritten in place. The public entry
 * points only queue a pooled command, and the worker reaches the loaders through
 * XperformRemoteCommand. Each successful loader marks the held identity as upgrading.
 */
#include "live/XKalimbreDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"
#include "ids/XVelmarFirmware.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "protocols/kalimbre/XKalimbreService.h"
#include "localisation/XTextTables.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include <cstring>
#include <vector>


// The firmware loaders of the older-family device proxy.

namespace
{
    const char* const C_loadPrefix = "XKalimbreDeviceProxy::xloadDeviceFirmware: ";
    const char* const C_androidPrefix = "XKalimbreDeviceProxy::xloadAndroidDeviceFirmware: ";
    const char* const C_usbPrefix = "XKalimbreDeviceProxy::xloadDeviceUSBFirmware: ";
    constexpr int C_firmwareErrorRow = 214;

    juce::juce_wchar xhexDigit (int value)
    {
        // Only the low four bits are used, so any int maps to one uppercase hex digit.
        return (juce::juce_wchar) "0123456789ABCDEF"[value & 0x0F];
    }
}

bool XKalimbreDeviceProxy::XloadFirmwareFile (XVelmarFirmware* firmware, juce::String& errorText)
{
    if (firmware == nullptr)
        return false;
    // The var carries the firmware to the worker. True means only that the command was queued.
    if (XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_LOAD_FIRMWARE, juce::var (firmware)))
        return true;
    errorText = XLiteral::get (C_firmwareErrorRow);
    return false;
}

bool XKalimbreDeviceProxy::XloadUSBFirmwareFile (XVelmarFirmware* firmware, juce::String& errorText)
{
    if (firmware == nullptr)
        return false;
    if (XprocessRemoteCommand (XPROXY_MODE_POOLED, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (firmware)))
        return true;
    errorText = XLiteral::get (C_firmwareErrorRow);
    return false;
}

bool XKalimbreDeviceProxy::xloadDeviceFirmware (XVelmarFirmware* firmware)
{
    if (firmware == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_loadPrefix) + "Null firmware data passed in!");
        return false;
    }
    const auto kind = firmware->XgetType();
    if (kind != VELMAR_FIRMWARE_KALIMBRE_IMG && kind != VELMAR_FIRMWARE_KALIMBRE_ZIP)
        return false;
    // Zip images move in 4096-byte blocks, plain images in 512-byte blocks.
    const unsigned blockSize = kind == VELMAR_FIRMWARE_KALIMBRE_ZIP ? 4096u : 512u;

    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_loadPrefix) + "Invalid Device ID object");
        return false;
    }
    const auto length = firmware->XgetSize();
    if (length == 0 || firmware->XgetData() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_loadPrefix) + "Invalid buffer size!");
        return false;
    }

    // The service writes from a buffer it may touch; the firmware object stays unchanged.
    std::vector<juce::uint8> image (firmware->XgetData(), firmware->XgetData() + length);
    std::vector<juce::uint8> readBack (length, 0);
    // Progress is set to two steps, write and read-back. Every failure path below clears
    // transferInProgress.
    transferStepTotal = 2;
    transferStepsDone = 0;
    transferInProgress = true;

    bool ok;
    // The read-back runs only when the write succeeded.
    if (kind == VELMAR_FIRMWARE_KALIMBRE_ZIP)
        ok = xservice().XloadZipFirmwareToDevice (id.get(), image.data(), length, blockSize)
             && xservice().XreadZipFirmwareFromDevice (id.get(), readBack.data(), length, blockSize);
    else
        ok = xservice().XloadFirmwareToDevice (id.get(), image.data(), length, blockSize)
             && xservice().XreadFirmwareFromDevice (id.get(), readBack.data(), length, blockSize);
    if (! ok)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_loadPrefix) + "error loading device firmware!");
        transferInProgress = false;
        return false;
    }

    const auto* original = firmware->XgetData();
    // The check is byte for byte against the firmware's own data. The first mismatch is logged
    // with its position and both values, and ends the load before any run request.
    for (juce::uint32 p = 0; p < length; ++p)
        if (original[p] != readBack[p])
        {
            XLogger::Xlog (XLOG_ERROR, "XKalimbreDeviceProxy::xloadDeviceFirmware: Validation error at positoin :" + juce::String (p)
                                           + " value:" + juce::String ((int) original[p])
                                           + " device value:" + juce::String ((int) readBack[p]));
            transferInProgress = false;
            return false;
        }

    if (! xservice().XsendDeviceFirmwareUpgradeRunRequest (id.get()))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_loadPrefix) + "error sending upgrade run command!");
        transferInProgress = false;
        return false;
    }
    // The held identity is marked upgrading before the action is sent, so listeners see it.
    xsetUpgrading (true);
    transferInProgress = false;
    xsendAction (C_actionUpgrading);
    return true;
}

bool XKalimbreDeviceProxy::xloadAndroidDeviceFirmware (XVelmarFirmware* firmware)
{
    if (firmware == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_androidPrefix) + "Null firmware data passed in!");
        return false;
    }
    if (firmware->XgetType() != VELMAR_FIRMWARE_ANDROID_ZIP)
        return false;
    auto id = xcopyKalimbreID();
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_androidPrefix) + "Invalid Device ID object");
        return false;
    }
    const auto length = firmware->XgetSize();
    // Accepted lengths run from 14 bytes to C_maxAndroidImageSize.
    if (length < 14 || length > C_maxAndroidImageSize || firmware->XgetData() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_androidPrefix) + "Invalid buffer size!");
        return false;
    }
    std::vector<juce::uint8> image (firmware->XgetData(), firmware->XgetData() + length);
    juce::String fileName ("AndroidApp.zip");
    if (! xservice().XloadAndroidFirmwareToDevice (id.get(), fileName, image.data(), length))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_androidPrefix) + "error loading Android device firmware!");
        return false;
    }
    // Only the held identity is marked; no action is sent here.
    xsetUpgrading (true);
    return true;
}

bool XKalimbreDeviceProxy::xrewriteUSBImage (juce::uint8* text, juce::uint32 length)
{
    // The last 14 bytes are the trailer. Its first eight characters are two 16-bit hex numbers,
    // the row count and the row width. For example, "0002" "000A" gives 2 rows of width 10, so 4
    // bytes per row and 10 text characters per row: eight data digits plus two check digits.
    const juce::uint8* trailer = text + length - C_usbTrailerSize;
    const juce::uint32 rows = (juce::uint32) XUtility::XconvertHexToNum (trailer[0], trailer[1]) * 256u
                              + XUtility::XconvertHexToNum (trailer[2], trailer[3]);
    const juce::uint32 width = (juce::uint32) XUtility::XconvertHexToNum (trailer[4], trailer[5]) * 256u
                               + XUtility::XconvertHexToNum (trailer[6], trailer[7]);
    const juce::int64 bytesPerRow = ((juce::int64) width - 2) / 2;

    // The rows must lie in the text before its trailer, and their bytes in the image.
    const juce::int64 rowChars = bytesPerRow > 0 ? 2 * bytesPerRow + 2 : 2;
    // Width 0 gives -1 bytes per row and is rejected. The rows must fit the text before the
    // trailer, and their decoded bytes must fit the image buffer.
    if (bytesPerRow < 0 || (juce::int64) rows * rowChars > (juce::int64) length - C_usbTrailerSize
        || (juce::int64) rows * juce::jmax ((juce::int64) 0, bytesPerRow) > (juce::int64) C_maxUSBImageSize)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_usbPrefix) + "Invalid image trailer: rows " + juce::String (rows) + " width "
                                       + juce::String (width) + " do not fit the image");
        return false;
    }

    // With zero bytes per row, each row is just its two check characters, written as '0'.
    if (bytesPerRow == 0)
    {
        for (juce::uint32 i = 0; i < 2 * rows; ++i)
            text[i] = '0';
        return true;
    }

    const auto n = (juce::uint32) bytesPerRow;
    // A full-size zeroed buffer keeps every row offset r * n inside it, since the check bounds
    // rows * n.
    std::vector<juce::uint8> image (C_maxUSBImageSize, 0);
    for (juce::uint32 r = 0; r < rows; ++r)
    {
        const juce::uint8* row = text + (size_t) r * (2 * n + 2);
        juce::uint8* out = image.data() + (size_t) r * n;
        for (juce::uint32 j = 0; j < n; ++j)
        {
            // Each digit pair of a row fills the low nibble of byte j and the high nibble of byte
            // n-1-j, so the high nibbles are stored in reverse order.
            out[j] = (juce::uint8) ((out[j] & 0xF0) | (XUtility::XconvertHexToNum ('0', row[2 * j]) & 0x0F));
            out[n - 1 - j] = (juce::uint8) ((out[n - 1 - j] & 0x0F) | ((XUtility::XconvertHexToNum ('0', row[2 * j + 1]) & 0x0F) << 4));
        }
    }

    juce::String baseName;
    if (const auto* def = definition.load())
        baseName = def->baseName;
    // Without a definition the name is empty and the image is unchanged. Otherwise the name bytes
    // go to both fixed offsets, clipped to the buffer.
    const auto nameBytes = baseName.toStdString();
    for (const size_t at : { (size_t) 0x4000, (size_t) 0x4030 })
        for (size_t i = 0; i < nameBytes.size() && at + i < image.size(); ++i)
            image[at + i] = (juce::uint8) nameBytes[i];

    for (juce::uint32 r = 0; r < rows; ++r)
    {
        juce::uint8* row = text + (size_t) r * (2 * n + 2);
        const juce::uint8* in = image.data() + (size_t) r * n;
        unsigned sum = 0;
        for (juce::uint32 j = 0; j < n; ++j)
        {
            // Encoding mirrors the decoding exactly. The check digits are the low byte of the sum
            // of the row's ASCII digit codes, e.g. a sum of 0x1A3 gives "A3".
            row[2 * j] = (juce::uint8) xhexDigit (in[j] & 0x0F);
            row[2 * j + 1] = (juce::uint8) xhexDigit (in[n - 1 - j] >> 4);
            sum += row[2 * j] + row[2 * j + 1];
        }
        row[2 * n] = (juce::uint8) xhexDigit ((int) (sum >> 4));
        row[2 * n + 1] = (juce::uint8) xhexDigit ((int) sum);
    }
    return true;
}

bool XKalimbreDeviceProxy::xloadDeviceUSBFirmware (XVelmarFirmware* firmware)
{
    if (firmware == nullptr || firmware->XgetSerialPortName().isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_usbPrefix) + "Null firmware data or null serial port passed in!");
        return false;
    }
    // When another USB load holds the busy flag, this one is refused.
    const XBusyFlagHold hold (usbLoading);
    if (! hold.Xheld())
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_usbPrefix) + "Loading already in progress! Abort!");
        return false;
    }

    if (firmware->XgetType() != VELMAR_FIRMWARE_KALIMBRE_IMG)
        return false;
    if (! xhasKalimbreID())
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_usbPrefix) + "Invalid Device ID object");
        return false;
    }
    const auto length = firmware->XgetSize();
    auto* text = firmware->XgetWritableData();
    // Accepted lengths run from the trailer size to C_maxUSBImageSize.
    if (length == 0 || text == nullptr || length < (juce::uint32) C_usbTrailerSize || length > C_maxUSBImageSize)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (C_usbPrefix) + "Invalid buffer size or invalid buffer data!");
        return false;
    }
    // The image is rewritten in place in the firmware object's writable data.
    if (! xrewriteUSBImage (text, length))
        return false;

    // Upgrading is raised only around the announcement and is cleared before returning.
    xsetUpgrading (true);
    xsendAction (C_actionUpgrading);
    xsetUpgrading (false);
    return true;
}
