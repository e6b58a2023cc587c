/*
 * Decodes PNG, JPEG or the first frame of a GIF from a byte buffer into a juce::Image and checks
 * size limits before any pixel memory is taken. XdecodeImage first reads the size the header
 * declares and refuses unknown formats and oversized pictures. It then picks a decoder by the
 * leading bytes. libpng and libjpeg report errors by long-jumping back into small helpers, each of
 * which sets its own jump point. GIF uses its own LZW decoder over a bounds-checked reader. Any
 * failure gives an empty image.
 */
#include "foundation/XImageDecoder.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <png.h>
#include <jpeglib.h>

// The functions that call setjmp hold only trivially destructible locals, so a jump out of the
// library skips no destructor.
namespace
{
    // XreadDeclaredSize requires all eight bytes, so XdecodeImage's three-byte test only sees
    // buffers already identified as PNG.
    const juce::uint8 pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };

    bool xisWithin (int width, int height)
    {
        // The product is taken in 64 bits, so two sides within C_maxSide cannot overflow int
        // before the pixel limit is applied.
        return width > 0 && height > 0 && width <= XImageDecoder::C_maxSide && height <= XImageDecoder::C_maxSide
               && (juce::int64) width * height <= XImageDecoder::C_maxPixels;
    }

    // ---- PNG

    struct PNGSource
    {
        const juce::uint8* bytes;
        size_t size;
        size_t position;
    };

    void xpngRead (png_structp png, png_bytep out, png_size_t length)
    {
        auto* source = static_cast<PNGSource*> (png_get_io_ptr (png));
        // Written as size minus position so the test cannot overflow. A short read raises a libpng
        // error, which long-jumps out of the helper that is reading.
        if (length > source->size - source->position)
            png_error (png, "truncated");
        std::memcpy (out, source->bytes + source->position, length);
        source->position += length;
    }

    // libpng requires its error handler not to return, so this one jumps to the setjmp of
    // whichever helper is running; warnings are dropped.
    void xpngError (png_structp png, png_const_charp) { png_longjmp (png, 1); }
    void xpngWarning (png_structp, png_const_charp) {}

    struct PNGHeader
    {
        png_uint_32 width, height;
        bool hasAlpha;
    };

    // Reads the header and sets the transforms to 8-bit RGBA rows.
    bool xpngReadHeader (png_structp png, png_infop info, PNGHeader* header)
    {
        // A libpng error anywhere below comes back here with a non-zero value and becomes false.
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;
        // libpng refuses any side above C_maxSide by itself; the pixel count is checked by
        // xisWithin once the header is read.
        png_set_user_limits (png, (png_uint_32) XImageDecoder::C_maxSide, (png_uint_32) XImageDecoder::C_maxSide);
        png_read_info (png, info);
        int bitDepth = 0, colourType = 0;
        png_get_IHDR (png, info, &header->width, &header->height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
        header->hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid (png, info, PNG_INFO_tRNS) != 0;
        if (bitDepth == 16)
            png_set_strip_16 (png);
        // Together these transforms give 8-bit RGBA. 16-bit samples are cut to 8, and palette,
        // low-depth grey and tRNS are expanded. Grey becomes RGB, and an opaque alpha byte is
        // added wherever there is none.
        png_set_expand (png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb (png);
        png_set_add_alpha (png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling (png);
        png_read_update_info (png, info);
        // The caller sizes its buffer at four bytes a pixel, so any header whose transformed rows
        // differ from that is refused.
        return png_get_rowbytes (png, info) == (png_size_t) header->width * 4;
    }

    bool xpngReadRows (png_structp png, png_infop info, png_bytepp rows)
    {
        if (setjmp (png_jmpbuf (png)) != 0)
            return false;
        png_read_image (png, rows);
        png_read_end (png, info);
        return true;
    }

    // ---- JPEG

    struct JPEGError
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    // libjpeg expects error_exit not to return. Casting err back works because manager is
    // JPEGError's first member, so the jump uses that struct's buffer.
    void xjpegErrorExit (j_common_ptr info) { std::longjmp (reinterpret_cast<JPEGError*> (info->err)->jump, 1); }
    void xjpegOutputMessage (j_common_ptr) {}

    bool xjpegCreate (jpeg_decompress_struct* info, JPEGError* error)
    {
        info->err = jpeg_std_error (&error->manager);
        error->manager.error_exit = xjpegErrorExit;
        error->manager.output_message = xjpegOutputMessage;
        // Each helper sets the jump point again before calling libjpeg, because a jump buffer is
        // only valid while the function that set it is still running.
        if (setjmp (error->jump) != 0)
            return false;
        jpeg_create_decompress (info);
        return true;
    }

    bool xjpegStart (jpeg_decompress_struct* info, JPEGError* error, const juce::uint8* bytes, size_t size)
    {
        if (setjmp (error->jump) != 0)
            return false;
        jpeg_mem_src (info, bytes, (unsigned long) size);
        if (jpeg_read_header (info, TRUE) != JPEG_HEADER_OK)
            return false;
        // Sides are clamped to INT_MAX before the int cast, so a huge declared side stays huge and
        // fails the limit instead of wrapping round.
        if (! xisWithin ((int) juce::jmin (info->image_width, (JDIMENSION) INT_MAX),
                         (int) juce::jmin (info->image_height, (JDIMENSION) INT_MAX)))
            return false;
        info->out_color_space = JCS_RGB;
        jpeg_start_decompress (info);
        return info->output_components == 3;
    }

    bool xjpegReadRows (jpeg_decompress_struct* info, JPEGError* error, juce::uint8* pixels, size_t rowBytes)
    {
        if (setjmp (error->jump) != 0)
            return false;
        while (info->output_scanline < info->output_height)
        {
            JSAMPROW row = pixels + (size_t) info->output_scanline * rowBytes;
            if (jpeg_read_scanlines (info, &row, 1) != 1)
                return false;
        }
        jpeg_finish_decompress (info);
        return true;
    }

    // Destroys the decompressor; an error while doing so ends it all the same.
    void xjpegDestroy (jpeg_decompress_struct* info, JPEGError* error)
    {
        if (setjmp (error->jump) == 0)
            jpeg_destroy_decompress (info);
    }
    // ---- GIF (first frame; the framework's decoder trusts code sizes and codes)

    struct GIFReader
    {
        const juce::uint8* b;
        size_t size, position;

        // Written as size minus position so it cannot overflow. Position never passes size,
        // because every advance is checked by this test first.
        bool has (size_t n) const { return n <= size - position; }
        int byte() { return has (1) ? b[position++] : -1; }
        int le16()
        {
            if (! has (2))
                return -1;
            const int v = b[position] | (b[position + 1] << 8);
            position += 2;
            return v;
        }
        // Skips data sub-blocks up to and with their terminator.
        bool skipSubBlocks()
        {
            // Each sub-block is a length byte followed by that many bytes. A length of zero ends
            // the run, and a length that runs past the data fails.
            for (;;)
            {
                const int n = byte();
                if (n < 0 || ! has ((size_t) n))
                    return false;
                if (n == 0)
                    return true;
                position += (size_t) n;
            }
        }
    };

    // Reads LZW codes from the image's data sub-blocks, least significant bit first.
    struct GIFCodeStream
    {
        GIFReader& in;
        size_t blockLeft = 0;
        juce::uint32 bits = 0;
        int bitCount = 0;
        bool ended = false;

        int next (int width)
        {
            // Whole bytes are added, lowest bit first, until the buffer holds a full code; with
            // 12-bit codes, at most 19 bits are ever held.
            while (bitCount < width)
            {
                if (blockLeft == 0)
                {
                    // Once ended, no more bytes are read. A zero-length block, or one that runs
                    // past the data, ends the stream and is reported as -1.
                    const int n = ended ? 0 : in.byte();
                    if (n <= 0 || ! in.has ((size_t) n))
                    {
                        ended = true;
                        return -1;
                    }
                    blockLeft = (size_t) n;
                }
                bits |= (juce::uint32) in.b[in.position++] << bitCount;
                bitCount += 8;
                --blockLeft;
            }
            // Example: width 3 with bits 0b10110 gives code 0b110 = 6 and leaves 0b10 for the next
            // code.
            const int code = (int) (bits & ((1u << width) - 1));
            bits >>= width;
            bitCount -= width;
            return code;
        }
    };

    // Decodes the LZW data into indices (one per pixel, at most pixels.size()); false when the
    // data is not a valid code stream. Missing pixels stay 0.
    bool xdecodeGIFIndices (GIFReader& in, int minimumCodeSize, std::vector<juce::uint8>& pixels)
    {
        if (minimumCodeSize < 2 || minimumCodeSize > 8)
            return false;
        constexpr int maxCodes = 4096;
        std::vector<juce::uint16> prefix (maxCodes, 0);
        std::vector<juce::uint8> suffix (maxCodes, 0), stack;
        stack.reserve (maxCodes);
        // Example for a minimum code size of 2: clear is 4, end is 5, the first new entry is 6,
        // and codes start 3 bits wide.
        const int clear = 1 << minimumCodeSize, end = clear + 1;
        for (int c = 0; c < clear; ++c)
            suffix[(size_t) c] = (juce::uint8) c;
        int width = minimumCodeSize + 1, nextCode = clear + 2, previous = -1;
        juce::uint8 first = 0;
        size_t out = 0;
        GIFCodeStream codes { in };
        while (out < pixels.size())
        {
            int code = codes.next (width);
            if (code < 0 || code == end)
                break;
            if (code == clear)
            {
                width = minimumCodeSize + 1;
                nextCode = clear + 2;
                previous = -1;
                continue;
            }
            // The first code at the start or after a clear adds no entry and must be a literal,
            // since there is no earlier string to extend.
            if (previous < 0)
            {
                if (code >= clear)
                    return false;
                first = (juce::uint8) code;
                pixels[out++] = first;
                previous = code;
                continue;
            }
            const int incoming = code;
            stack.clear();
            // A code may only name an existing entry or the one about to be made; once the table
            // is full, that next entry does not exist.
            if (code > nextCode || (code == nextCode && nextCode >= maxCodes))
                return false;
            // This is the code being defined right now. Its string is the previous string plus
            // that string's own first index, which is pushed first because the stack is written
            // out in reverse.
            if (code == nextCode)
            {
                stack.push_back (first);
                code = previous;
            }
            // Every entry's prefix is a smaller code, so the walk ends below the clear code.
            while (code >= clear)
            {
                stack.push_back (suffix[(size_t) code]);
                code = prefix[(size_t) code];
            }
            first = (juce::uint8) code;
            stack.push_back (first);
            // A new entry is the previous string extended by the first index of this one. Once
            // 4096 entries exist, the table stops growing until a clear code.
            if (nextCode < maxCodes)
            {
                prefix[(size_t) nextCode] = (juce::uint16) previous;
                suffix[(size_t) nextCode] = first;
                ++nextCode;
                // Widens the codes when the next entry needs one more bit: at width 3, reaching
                // entry 8 switches to 4 bits. 12 bits is the ceiling.
                if (nextCode == (1 << width) && width < 12)
                    ++width;
            }
            previous = incoming;
            for (auto i = stack.rbegin(); i != stack.rend() && out < pixels.size(); ++i)
                pixels[out++] = *i;
        }
        // The rest of the data is not needed.
        if (! codes.ended)
        {
            in.position += codes.blockLeft;
            in.skipSubBlocks();
        }
        return true;
    }

    struct GIFTable
    {
        juce::Colour colours[256];
        int count = 0;
    };

    bool xreadGIFTable (GIFReader& in, int flags, GIFTable& table)
    {
        if ((flags & 0x80) == 0)
            return true;
        // Bit 7 marks a table that is present, with 2 << (flags & 7) colours: flags & 7 of 7 gives
        // 256, the size of the array.
        table.count = 2 << (flags & 7);
        if (! in.has ((size_t) table.count * 3))
            return false;
        for (int i = 0; i < table.count; ++i, in.position += 3)
            table.colours[i] = juce::Colour (in.b[in.position], in.b[in.position + 1], in.b[in.position + 2]);
        return true;
    }
}

namespace ximagedecoder
{
    // One decoded row (RGBA, or RGB at three bytes a pixel) stored as setPixelColour stores
    // it, premultiplied, without its dispatch on the format for every pixel.
    static void xstoreRow (juce::Image::BitmapData& bitmap, int y, const juce::uint8* p, int bytesPerPixel)
    {
        auto* line = bitmap.getLinePointer (y);
        for (int x = 0; x < bitmap.width; ++x, p += bytesPerPixel, line += bitmap.pixelStride)
        {
            juce::PixelARGB pixel (bytesPerPixel == 4 ? p[3] : (juce::uint8) 255, p[0], p[1], p[2]);
            pixel.premultiply();
            // ARGB and RGB bitmaps take the pixel directly. Any other format falls back to
            // setPixelColour, which is given the colour unpremultiplied again.
            if (bitmap.pixelFormat == juce::Image::ARGB)
                reinterpret_cast<juce::PixelARGB*> (line)->set (pixel);
            else if (bitmap.pixelFormat == juce::Image::RGB)
                reinterpret_cast<juce::PixelRGB*> (line)->set (pixel);
            else
                bitmap.setPixelColour (x, y, juce::Colour (pixel.getUnpremultiplied().getNativeARGB()));
        }
    }
}

juce::Image XImageDecoder::xdecodeGIF (const juce::uint8* bytes, size_t size)
{
    // Starts at byte 10, after the signature and the logical screen size. When called from
    // XdecodeImage, the declared-size check has already matched a GIF header, so those ten bytes
    // exist.
    GIFReader in { bytes, size, 10 };
    const int screenFlags = in.byte();
    // The screen flags come first; the background index and aspect byte that follow are read only
    // to move past them.
    if (screenFlags < 0 || in.byte() < 0 || in.byte() < 0)
        return {};
    GIFTable global, local;
    if (! xreadGIFTable (in, screenFlags, global))
        return {};
    int transparent = -1;
    for (;;)
    {
        const int block = in.byte();
        // Extensions are skipped. Only a graphic control extension (label 0xF9, block size 4) is
        // read, for its transparent index in the fourth data byte when flag bit 0 is set.
        if (block == 0x21)
        {
            const int label = in.byte();
            if (label == 0xF9 && in.has (6) && in.b[in.position] == 4)
                transparent = (in.b[in.position + 1] & 1) != 0 ? in.b[in.position + 4] : -1;
            if (label < 0 || ! in.skipSubBlocks())
                return {};
            continue;
        }
        // Anything other than an image descriptor here, the trailer included, means there is no
        // first frame to decode.
        if (block != 0x2C)
            return {};
        in.le16();
        in.le16();
        const int width = in.le16(), height = in.le16(), flags = in.byte();
        if (flags < 0 || ! xisWithin (width, height) || ! xreadGIFTable (in, flags, local))
            return {};
        const GIFTable& table = local.count > 0 ? local : global;
        std::vector<juce::uint8> indices ((size_t) width * (size_t) height, 0);
        // The byte after the tables is the LZW minimum code size; the -1 returned at the end of
        // the data is refused inside the decoder.
        if (! xdecodeGIFIndices (in, in.byte(), indices))
            return {};
        juce::Image image (transparent >= 0 ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
        juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        const bool interlaced = (flags & 0x40) != 0;
        static const int passStart[] = { 0, 4, 2, 1 }, passStep[] = { 8, 8, 4, 2 };
        // Interlaced rows arrive in four passes: with height 10 they fill rows 0 and 8, then row
        // 4, then rows 2 and 6, then rows 1, 3, 5, 7 and 9.
        int row = 0, pass = 0;
        for (int n = 0; n < height; ++n)
        {
            const int y = interlaced ? row : n;
            for (int x = 0; x < width; ++x)
            {
                const int index = indices[(size_t) n * (size_t) width + (size_t) x];
                bitmap.setPixelColour (x, y, index == transparent || index >= table.count ? juce::Colours::transparentBlack
                                                                                          : table.colours[index]);
            }
            if (interlaced)
            {
                row += passStep[pass];
                // A loop rather than an if, because in a short image a pass may start past the
                // end. With height 3, the pass starting at row 4 is skipped entirely.
                while (row >= height && pass < 3)
                    row = passStart[++pass];
            }
        }
        return image;
    }
}

juce::Image XImageDecoder::XdecodeImage (const void* bytes, size_t size)
{
    // Reading the declared size first keeps an unknown format or an oversized picture away from
    // every decoder, so none of them allocates memory for it.
    if (bytes == nullptr || ! XisWithinLimits (bytes, size))
        return {};
    const auto* b = static_cast<const juce::uint8*> (bytes);
    if (std::memcmp (b, pngSignature, 3) == 0)
        return xdecodePNG (b, size);
    if (b[0] == 0xFF && b[1] == 0xD8)
        return xdecodeJPEG (b, size);
    return xdecodeGIF (b, size);
}

juce::Image XImageDecoder::xdecodePNG (const juce::uint8* bytes, size_t size)
{
    png_structp png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, xpngError, xpngWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return {};
    }
    PNGSource source { bytes, size, 0 };
    png_set_read_fn (png, &source, xpngRead);

    juce::Image image;
    PNGHeader header {};
    if (xpngReadHeader (png, info, &header) && xisWithin ((int) header.width, (int) header.height))
    {
        // Every byte is written by the reader: no need to clear the buffer first.
        std::unique_ptr<juce::uint8[]> pixels (new juce::uint8[(size_t) header.width * header.height * 4]);
        std::vector<png_bytep> rows (header.height);
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels.get() + y * header.width * 4;
        if (xpngReadRows (png, info, rows.data()))
        {
            // The image gets an alpha channel only when the PNG had one or carried a tRNS chunk;
            // otherwise the filler alpha of 255 is not kept.
            image = juce::Image (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) header.width,
                                 (int) header.height, false);
            juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < image.getHeight(); ++y)
                ximagedecoder::xstoreRow (bitmap, y, rows[(size_t) y], 4);
        }
    }
    // Reached on success and on failure alike, so the libpng structures are freed on every path
    // after they were created.
    png_destroy_read_struct (&png, &info, nullptr);
    return image;
}

juce::Image XImageDecoder::xdecodeJPEG (const juce::uint8* bytes, size_t size)
{
    jpeg_decompress_struct info {};
    JPEGError error {};
    if (! xjpegCreate (&info, &error))
        return {};

    juce::Image image;
    if (xjpegStart (&info, &error, bytes, size))
    {
        const size_t rowBytes = (size_t) info.output_width * 3;
        std::vector<juce::uint8> pixels (rowBytes * info.output_height);
        if (xjpegReadRows (&info, &error, pixels.data(), rowBytes))
        {
            image = juce::Image (juce::Image::RGB, (int) info.output_width, (int) info.output_height, false);
            juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < image.getHeight(); ++y)
                ximagedecoder::xstoreRow (bitmap, y, pixels.data() + (size_t) y * rowBytes, 3);
        }
    }
    xjpegDestroy (&info, &error);
    return image;
}

bool XImageDecoder::XisWithinLimits (const void* bytes, size_t size)
{
    int width = 0, height = 0;
    return XreadDeclaredSize (bytes, size, width, height) && xisWithin (width, height);
}

bool XImageDecoder::XreadDeclaredSize (const void* bytes, size_t size, int& width, int& height)
{
    const auto* b = static_cast<const juce::uint8*> (bytes);
    if (b == nullptr)
        return false;
    auto be16 = [b] (size_t i) { return (int) ((b[i] << 8) | b[i + 1]); };
    // PNG: after the signature come the IHDR chunk's length and type, so width and height sit at
    // bytes 16 and 20, big-endian.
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
            // Extra 0xFF bytes may pad the space before a marker; each one is stepped over.
            if (marker == 0xFF)
            {
                ++i;
                continue;
            }
            // These markers (0x01, the restart markers 0xD0 to 0xD7 and start-of-image 0xD8) have
            // no length field, so only their two bytes are skipped.
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            {
                i += 2;
                continue;
            }
            const size_t length = (size_t) be16 (i + 2);
            // Start-of-frame markers are 0xC0 to 0xCF, leaving out 0xC4, 0xC8 and 0xCC, which are
            // not frames.
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame)
            {
                if (i + 9 > size || length < 7)
                    return false;
                // After the marker and length come the sample precision at i+4, the height at i+5
                // and the width at i+7, so nine bytes from i must exist.
                height = be16 (i + 5);
                width = be16 (i + 7);
                return true;
            }
            // A start of scan or end of image before any frame means no size can be found; a
            // length under 2 could not even cover its own two bytes.
            if (marker == 0xD9 || marker == 0xDA || length < 2)
                return false;
            // The length counts its own two bytes: an APP0 segment at i = 2 with length 16 puts
            // the next marker at 20.
            i += 2 + length;
        }
    }
    return false;
}
