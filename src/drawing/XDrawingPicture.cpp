#include "drawing/XDrawingPicture.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XResources.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "localisation/XTextTables.h"
#include <cstring>

namespace
{
    // Message rows of the file load.
    enum
    {
        LITERAL_NOT_FOUND = 80,
        LITERAL_TOO_LARGE = 81,
        LITERAL_CANNOT_OPEN = 82
    };

    bool xappend (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, tag + value + "\"");
    }

    juce::String xdataFolder()
    {
        XSystemSetting::XguardInitialized();
        return XSystemSetting::C_Singleton.dataFolder;
    }
}

void XDrawingPicture::XreadXML (const juce::XmlElement& element, const juce::String& owner)
{
    name = element.getStringAttribute ("IMAGE");
    data.reset();
    const auto encoded = element.getStringAttribute ("IMAGE_DATA");
    if (encoded.isNotEmpty() && ! XUtility::XdecodeBase64Block (encoded, data, (size_t) C_maxImageSize))
        XLogger::Xlog (XLOG_ERROR, owner + "::XloadXMLAttribute: Image data unreadable, dropped");
    systemImage = element.getStringAttribute ("SYS") == XXMLUtility::C_strue;
}

bool XDrawingPicture::XwriteXML (juce::FileOutputStream* stream, const juce::String& nameTag,
                                 const juce::String& dataTag, const juce::String& locationTag) const
{
    if (name.isNotEmpty() && ! xappend (stream, nameTag, XXMLUtility::XconvertTextForXML (name)))
        return false;
    int resourceSize = 0;
    if (! data.isEmpty() && BinaryData::getNamedResource (name.toRawUTF8(), resourceSize) == nullptr
        && ! xappend (stream, dataTag, data.toBase64Encoding()))
        return false;
    return ! systemImage || xappend (stream, locationTag, XXMLUtility::C_strue);
}

bool XDrawingPicture::XloadImageDataFromFile (const juce::String& fileName, juce::String& error)
{
    if (fileName.isEmpty())
    {
        error = XLiteral::get (LITERAL_NOT_FOUND) + fileName;
        return false;
    }
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (fileName);
    juce::int64 size = 0;
    switch (XUtility::XreadRegularFile (file, C_maxImageSize, data, size))
    {
        case XUtility::XREAD_DONE:
            return true;
        case XUtility::XREAD_NOT_FOUND:
            error = XLiteral::get (LITERAL_NOT_FOUND) + fileName;
            return false;
        case XUtility::XREAD_TOO_LARGE:
            error = XLiteral::get (LITERAL_TOO_LARGE) + juce::String (size);
            return false;
        case XUtility::XREAD_NOT_REGULAR:
        case XUtility::XREAD_FAILED:
        default:
            error = XLiteral::get (LITERAL_CANNOT_OPEN) + fileName;
            return false;
    }
}

bool XDrawingPicture::XresolveDataFolderFile (juce::File& file) const
{
    if (XFileConfinement::XresolveInFolder (xdataFolder(), name, file, true))
        return true;
    XLogger::Xlog (XLOG_ERROR, "XDrawingPicture::XresolveDataFolderFile: Image name outside the data folder refused");
    return false;
}

bool XDrawingPicture::XfillImageData()
{
    if (! data.isEmpty() && ! reload)
        return true;
    if (name.isEmpty())
        return false;

    juce::String error;
    bool loaded = false;
    if (reload)
    {
        loaded = XloadImageDataFromFile (name, error) || XloadImageDataFromFile (xdataFolder() + "/" + name, error);
    }
    else
    {
        juce::File file;
        loaded = XresolveDataFolderFile (file) && XloadImageDataFromFile (file.getFullPathName(), error);
    }
    if (! loaded)
    {
        int size = 0;
        const auto resourceName = XUtility::XconvertFileNameToResourceName (name);
        if (const char* resource = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        {
            data.replaceAll (resource, (size_t) size);
            loaded = true;
        }
    }
    if (loaded)
        reload = false;
    return loaded;
}

juce::String XDrawingPicture::XgetDXFImageName() const
{
    auto fileName = name.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    if (fileName.containsChar ('.'))
        fileName = fileName.upToLastOccurrenceOf (".", false, false);
    return fileName + ".png";
}

bool XDrawingPicture::XreadDeclaredSize (const void* bytes, size_t size, int& width, int& height)
{
    const auto* b = static_cast<const juce::uint8*> (bytes);
    if (b == nullptr)
        return false;
    auto be16 = [b] (size_t i) { return (int) ((b[i] << 8) | b[i + 1]); };
    static const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    if (size >= 24 && std::memcmp (b, pngSignature, 8) == 0 && std::memcmp (b + 12, "IHDR", 4) == 0)
    {
        const juce::uint32 w = juce::ByteOrder::bigEndianInt (b + 16), h = juce::ByteOrder::bigEndianInt (b + 20);
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF)
            return false;
        width = (int) w;
        height = (int) h;
        return true;
    }
    if (size >= 10 && (std::memcmp (b, "GIF87a", 6) == 0 || std::memcmp (b, "GIF89a", 6) == 0))
    {
        width = b[6] | (b[7] << 8);
        height = b[8] | (b[9] << 8);
        return true;
    }
    if (size >= 4 && b[0] == 0xFF && b[1] == 0xD8)
    {
        // JPEG: walk the segments up to the first start-of-frame.
        size_t i = 2;
        while (i + 4 <= size)
        {
            if (b[i] != 0xFF)
                return false;
            const juce::uint8 marker = b[i + 1];
            if (marker == 0xFF)
            {
                ++i;
                continue;
            }
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            {
                i += 2;
                continue;
            }
            const size_t length = (size_t) be16 (i + 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame)
            {
                if (i + 9 > size || length < 7)
                    return false;
                height = be16 (i + 5);
                width = be16 (i + 7);
                return true;
            }
            if (marker == 0xD9 || marker == 0xDA || length < 2)
                return false;
            i += 2 + length;
        }
    }
    return false;
}

namespace
{
    // A PNG whose chunks all lie inside the bytes with correct check sums, up to IEND. The
    // framework's PNG reader (with the system libpng) does not survive libpng's error path,
    // so damaged files must not reach it.
    bool xisWholePNG (const juce::uint8* b, size_t size)
    {
        size_t position = 8;
        while (position + 12 <= size)
        {
            const size_t length = juce::ByteOrder::bigEndianInt (b + position);
            if (length > size - position - 12)
                return false;
            const auto stored = juce::ByteOrder::bigEndianInt (b + position + 8 + length);
            if (XUtility::XcalculateCRC32 (b + position + 4, length + 4) != stored)
                return false;
            if (std::memcmp (b + position + 4, "IEND", 4) == 0)
                return true;
            position += 12 + length;
        }
        return false;
    }
}

bool XDrawingPicture::XisDecodable (const void* bytes, size_t size)
{
    int width = 0, height = 0;
    if (! XreadDeclaredSize (bytes, size, width, height))
        return false;
    const auto* b = static_cast<const juce::uint8*> (bytes);
    if (b[0] == 0x89 && ! xisWholePNG (b, size))
        return false;
    return width <= C_maxPictureSide && height <= C_maxPictureSide && (juce::int64) width * height <= C_maxPicturePixels;
}
