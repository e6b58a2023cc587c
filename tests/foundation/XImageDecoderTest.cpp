/*
 * Tests XImageDecoder on pictures built in the test: PNGs written through libpng in each colour
 * layout, JPEGs encoded by JUCE, and GIFs taken from fixed bytes or LZW-encoded by encodeGIF.
 * Decoded pixels are compared with the generator functions that made them, within a small
 * tolerance where storage or compression rounds. Further tests patch the declared size in a PNG
 * header to probe the side and pixel-count limits, and damage each picture by cutting and random
 * byte changes to show the readers end with an invalid or a bounded image.
 */
#include <gtest/gtest.h>
#include "foundation/XImageDecoder.h"
#include <png.h>
#include <cstring>
#include <map>
#include <vector>

namespace ximagedecodertest
{

namespace
{
    // A PNG of width x height written with libpng in the given layout; the pixel at (x, y) is
    // made by `pixel` as RGBA (8-bit values, spread to 16 bits where the depth is 16).
    juce::MemoryBlock writePNG (int width, int height, int colourType, int bitDepth, bool interlaced,
                                const std::function<juce::Colour (int, int)>& pixel)
    {
        juce::MemoryBlock out;
        png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct (png);
        // libpng hands each piece of output to this callback, which appends it to the MemoryBlock
        // given as the io pointer.
        png_set_write_fn (png, &out, [] (png_structp p, png_bytep data, png_size_t length)
                          { static_cast<juce::MemoryBlock*> (png_get_io_ptr (p))->append (data, length); }, nullptr);
        // Adam7 interlacing is handled by libpng while writing, so the rows below are still
        // supplied in plain top-to-bottom order.
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, bitDepth, colourType,
                      interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> palette;
        if (colourType == PNG_COLOR_TYPE_PALETTE)
        {
            // Palette entry n is the pixel of column n in row 0; entry 0 is see-through.
            for (int x = 0; x < width; ++x)
            {
                const auto c = pixel (x, 0);
                palette.push_back ({ c.getRed(), c.getGreen(), c.getBlue() });
            }
            png_set_PLTE (png, info, palette.data(), (int) palette.size());
            // A transparency chunk with one alpha value covers only palette entry 0; the entries
            // after it stay opaque.
            png_byte alpha = 0;
            png_set_tRNS (png, info, &alpha, 1, nullptr);
        }
        png_write_info (png, info);
        // Samples per pixel: 4 for RGBA, 3 for RGB, 2 for grey with alpha, and 1 for grey or a
        // palette index.
        const int channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colourType == PNG_COLOR_TYPE_RGB ? 3
                             : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
        // 1 for 8-bit and 2 for 16-bit samples.
        const int bytesPerSample = bitDepth / 8;
        // One buffer per row; for example, 6 pixels of 16-bit RGB take 6 * 3 * 2 = 36 bytes.
        std::vector<std::vector<png_byte>> rows ((size_t) height, std::vector<png_byte> ((size_t) (width * channels * bytesPerSample)));
        std::vector<png_bytep> rowPointers;
        for (int y = 0; y < height; ++y)
        {
            auto* p = rows[(size_t) y].data();
            for (int x = 0; x < width; ++x)
            {
                const auto c = pixel (x, y);
                std::vector<png_byte> samples;
                // A palette pixel stores its column as the index, so every row shows the colours
                // of row 0.
                if (colourType == PNG_COLOR_TYPE_PALETTE)
                    samples = { (png_byte) x };
                else if (colourType == PNG_COLOR_TYPE_GRAY)
                    samples = { c.getRed() };
                else if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                    samples = { c.getRed(), c.getAlpha() };
                else if (colourType == PNG_COLOR_TYPE_RGB)
                    samples = { c.getRed(), c.getGreen(), c.getBlue() };
                else
                    samples = { c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha() };
                // At depth 16 each 8-bit value fills both bytes, so 0x80 becomes 0x8080, which
                // scales back to 0x80.
                for (auto s : samples)
                    for (int k = 0; k < bytesPerSample; ++k)
                        *p++ = s;
            }
            rowPointers.push_back (rows[(size_t) y].data());
        }
        // Writes all rows and then the closing chunk; the write structs are freed before the bytes
        // are returned.
        png_write_image (png, rowPointers.data());
        png_write_end (png, nullptr);
        png_destroy_write_struct (&png, &info);
        return out;
    }

    juce::MemoryBlock jpegBytes (int width, int height, juce::Colour colour)
    {
        // A solid block of the given colour, encoded by JUCE's own JPEG writer.
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::JPEGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // A 1 x 1 GIF with a two-colour table whose pixel uses entry 0, red.
    juce::MemoryBlock gifBytes()
    {
        static const juce::uint8 bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                             0xFF, 0, 0, 0, 0, 0,
                                             0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                             2, 2, 0x44, 0x01, 0, 0x3B };
        return juce::MemoryBlock (bytes, sizeof (bytes));
    }

    // A GIF89a of 4 colours whose entry 3 is see-through, LZW-encoded here (codes grow to 7 bits
    // and more), rows stored interlaced when asked; pixel (x, y) holds index(x, y).
    juce::MemoryBlock encodeGIF (int width, int height, bool interlaced, const std::function<int (int, int)>& index)
    {
        std::vector<int> order;
        if (interlaced)
        {
            // The four interlace passes take rows 0, 8, 16..., then 4, 12..., then 2, 6..., then
            // every odd row; with 30 rows the first pass holds 0, 8, 16 and 24.
            const int start[] = { 0, 4, 2, 1 }, step[] = { 8, 8, 4, 2 };
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < height; y += step[pass])
                    order.push_back (y);
        }
        else
            for (int y = 0; y < height; ++y)
                order.push_back (y);
        // Palette indices in the order the rows are stored.
        std::vector<int> indices;
        for (int y : order)
            for (int x = 0; x < width; ++x)
                indices.push_back (index (x, y));

        // With a minimum code size of 2, code 4 clears, code 5 ends and new strings start at code
        // 6; codes begin 3 bits wide.
        const int minimum = 2, clear = 1 << minimum, end = clear + 1;
        std::vector<juce::uint8> data;
        juce::uint32 bits = 0;
        int bitCount = 0, codeWidth = minimum + 1, next = clear + 2;
        // Packs one code into the bit buffer, lowest bits first, and moves every full byte out to
        // data.
        auto emit = [&] (int code)
        {
            // The width grows once next passes 1 << codeWidth and never exceeds 12 bits: after
            // code 8 is assigned, next is 9 > 8, so the following code is written in 4 bits.
            if (next > (1 << codeWidth) && codeWidth < 12)
                ++codeWidth;
            bits |= (juce::uint32) code << bitCount;
            bitCount += codeWidth;
            while (bitCount >= 8)
            {
                data.push_back ((juce::uint8) bits);
                bits >>= 8;
                bitCount -= 8;
            }
        };
        // Maps a string's code followed by one more index to the code of the longer string.
        std::map<std::pair<int, int>, int> dictionary;
        emit (clear);
        // w is the code of the longest string matched so far, and a single index is its own code;
        // at least one pixel is needed.
        int w = indices[0];
        for (size_t k = 1; k < indices.size(); ++k)
        {
            const auto found = dictionary.find ({ w, indices[k] });
            // The longer string is already known, so it is extended further without output.
            if (found != dictionary.end())
            {
                w = found->second;
                continue;
            }
            // Otherwise the match is output, the match plus this index gets a new code while codes
            // stay below 4096, and matching restarts from this index.
            emit (w);
            if (next < 4096)
                dictionary[{ w, indices[k] }] = next++;
            w = indices[k];
        }
        emit (w);
        emit (end);
        // Flushes the last, partly filled byte.
        if (bitCount > 0)
            data.push_back ((juce::uint8) bits);

        juce::MemoryOutputStream out;
        out.write ("GIF89a", 6);
        // writeShort writes little-endian, the order GIF uses for sizes.
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        const juce::uint8 head[] = { 0x81, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 9, 9, 9,
                                     0x21, 0xF9, 4, 1, 0, 0, 3, 0, 0x2C, 0, 0, 0, 0 };
        out.write (head, sizeof (head));
        out.writeShort ((short) width);
        out.writeShort ((short) height);
        // Interlace flag of the image descriptor, set only when the rows were reordered above.
        out.writeByte (interlaced ? 0x40 : 0);
        // Minimum code size byte; it lands at byte 43 of the output, which a later test
        // overwrites.
        out.writeByte ((char) minimum);
        // Code bytes go out in blocks of at most 255, each preceded by its length; 300 bytes, for
        // example, become blocks of 255 and 45.
        for (size_t k = 0; k < data.size(); k += 255)
        {
            const auto n = juce::jmin ((size_t) 255, data.size() - k);
            out.writeByte ((char) n);
            out.write (data.data() + k, n);
        }
        // A zero-length block ends the image data before the final byte of the file.
        out.writeByte (0);
        out.writeByte (0x3B);
        return out.getMemoryBlock();
    }

    // Opaque colours that differ per pixel; at x 5, y 4 this gives red 200, green 200 and blue
    // 150.
    juce::Colour gradient (int x, int y) { return juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 50), (juce::uint8) (200 - x * 10), (juce::uint8) 255); }
    // Grey of x * 30 + y at half alpha; at x 5, y 4 the grey is 154.
    juce::Colour greyHalfSeen (int x, int y) { return juce::Colour ((juce::uint8) (x * 30 + y), (juce::uint8) (x * 30 + y), (juce::uint8) (x * 30 + y), (juce::uint8) 0x80); }

    juce::Image decode (const juce::MemoryBlock& block) { return XImageDecoder::XdecodeImage (block.getData(), block.getSize()); }

    // Overwrites four bytes at the offset, most significant first, the order PNG uses for its
    // sizes.
    void putBigEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
    {
        auto* b = static_cast<juce::uint8*> (block.getData()) + offset;
        b[0] = (juce::uint8) (value >> 24); b[1] = (juce::uint8) (value >> 16); b[2] = (juce::uint8) (value >> 8); b[3] = (juce::uint8) value;
    }
}

TEST (XImageDecoder, PNGLayoutsDecodeToTheirPixels)
{
    struct Case { const char* name; int colourType, bitDepth; bool interlaced, hasAlpha; juce::Colour (*pixel) (int, int); };
    const Case cases[] = {
        { "RGB 8", PNG_COLOR_TYPE_RGB, 8, false, false, gradient },
        { "RGB 8 interlaced", PNG_COLOR_TYPE_RGB, 8, true, false, gradient },
        { "RGB 16", PNG_COLOR_TYPE_RGB, 16, false, false, gradient },
        { "RGBA 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true, greyHalfSeen },
        { "grey 8", PNG_COLOR_TYPE_GRAY, 8, false, false, greyHalfSeen },
        { "grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, true, greyHalfSeen },
        { "palette with a see-through entry", PNG_COLOR_TYPE_PALETTE, 8, false, true, gradient },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every layout is written as 6 x 5 pixels.
        const auto image = decode (writePNG (6, 5, c.colourType, c.bitDepth, c.interlaced, c.pixel));
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 6);
        EXPECT_EQ (image.getHeight(), 5);
        // Grey, RGB and 16-bit RGB carry no alpha; RGBA, grey with alpha and the palette with its
        // see-through entry do.
        EXPECT_EQ (image.hasAlphaChannel(), c.hasAlpha);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
            {
                // All palette rows repeat row 0, so the expected colour comes from row 0.
                auto expected = c.pixel (x, c.colourType == PNG_COLOR_TYPE_PALETTE ? 0 : y);
                // Column 0 uses palette entry 0, which the transparency chunk made fully
                // transparent; layouts without alpha and the other palette entries decode opaque.
                if (c.colourType == PNG_COLOR_TYPE_PALETTE && x == 0)
                    expected = juce::Colours::transparentBlack;
                else if (! c.hasAlpha)
                    expected = expected.withAlpha ((juce::uint8) 255);
                else if (c.colourType == PNG_COLOR_TYPE_PALETTE)
                    expected = expected.withAlpha ((juce::uint8) 255);
                const auto actual = image.getPixelAt (x, y);
                SCOPED_TRACE (juce::String (x) + "," + juce::String (y));
                // Premultiplied storage rounds the colour of a half-seen pixel by up to 2.
                EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 0);
                // A fully transparent pixel keeps no colour, so colour is compared only where
                // something is seen.
                if (expected.getAlpha() > 0)
                {
                    EXPECT_NEAR (actual.getRed(), expected.getRed(), 2);
                    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2);
                    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2);
                }
            }
    }
}

TEST (XImageDecoder, JPEGAndGIFDecode)
{
    // A 16 x 8 block of one colour; JPEG is lossy, so the centre pixel is matched within 6 per
    // channel.
    const auto jpeg = decode (jpegBytes (16, 8, juce::Colour (0xFF2060C0)));
    ASSERT_TRUE (jpeg.isValid());
    EXPECT_EQ (jpeg.getWidth(), 16);
    EXPECT_EQ (jpeg.getHeight(), 8);
    const auto centre = jpeg.getPixelAt (8, 4);
    EXPECT_NEAR (centre.getRed(), 0x20, 6);
    EXPECT_NEAR (centre.getGreen(), 0x60, 6);
    EXPECT_NEAR (centre.getBlue(), 0xC0, 6);

    const auto gif = decode (gifBytes());
    ASSERT_TRUE (gif.isValid());
    EXPECT_EQ (gif.getWidth(), 1);
    EXPECT_EQ (gif.getPixelAt (0, 0).getRed(), 0xFF);
    EXPECT_EQ (gif.getPixelAt (0, 0).getGreen(), 0);
}

TEST (XImageDecoder, GIFFramesDecodeInOrderWithTheirSeeThroughEntry)
{
    // Indices change every 3 columns and with the square of the row, covering all four entries,
    // including see-through entry 3.
    auto index = [] (int x, int y) { return (x / 3 + y * y) % 4; };
    const juce::Colour colours[] = { juce::Colour (0xFFFF0000), juce::Colour (0xFF00FF00), juce::Colour (0xFF0000FF) };
    for (const bool interlaced : { false, true })
    {
        SCOPED_TRACE (interlaced ? "interlaced" : "in order");
        const auto image = decode (encodeGIF (40, 30, interlaced, index));
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 40);
        EXPECT_EQ (image.getHeight(), 30);
        // Counts mismatches rather than failing per pixel, so a broken decode reports once rather
        // than up to 1200 times.
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const auto actual = image.getPixelAt (x, y);
                const int i = index (x, y);
                // For the see-through entry only the alpha is checked.
                if (i == 3 ? actual.getAlpha() != 0 : actual != colours[i])
                    ++wrong;
            }
        EXPECT_EQ (wrong, 0);
    }
    // A code size the format does not allow is refused.
    auto bad = encodeGIF (4, 4, false, index);
    // Byte 43 is the minimum code size written by encodeGIF: 6 signature bytes, 4 size bytes, 28
    // header bytes, 4 more size bytes and the interlace byte come before it.
    static_cast<juce::uint8*> (bad.getData())[43] = 90;
    EXPECT_FALSE (decode (bad).isValid());
}

TEST (XImageDecoder, SizesBeyondTheLimitsAndNonPicturesAreNotDecoded)
{
    auto png = writePNG (2, 2, PNG_COLOR_TYPE_RGB, 8, false, gradient);
    struct Case { const char* name; juce::uint32 width, height; };
    // A side of 8193 is over while 8192 is accepted below; 5000 x 5000 = 25,000,000 pixels is over
    // the pixel limit while 8192 x 2048 = 16,777,216 is within it; 0x80000000 would be negative if
    // read as signed.
    const Case cases[] = { { "one side too wide", 8193, 1 }, { "too many pixels", 5000, 5000 }, { "zero wide", 0, 2 },
                           { "negative when signed", 0x80000000u, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto patched = png;
        // The PNG header chunk keeps the width at byte 16 and the height at byte 20, after 8
        // signature bytes and the chunk's length and type.
        putBigEndian (patched, 16, c.width);
        putBigEndian (patched, 20, c.height);
        // The limit check reads only the declared header, and decoding refuses the same pictures.
        EXPECT_FALSE (XImageDecoder::XisWithinLimits (patched.getData(), patched.getSize()));
        EXPECT_FALSE (decode (patched).isValid());
    }
    // The largest side within the limits is read from the header as declared.
    int width = 0, height = 0;
    auto edge = png;
    putBigEndian (edge, 16, 8192);
    putBigEndian (edge, 20, 2048);
    ASSERT_TRUE (XImageDecoder::XreadDeclaredSize (edge.getData(), edge.getSize(), width, height));
    EXPECT_EQ (width, 8192);
    EXPECT_TRUE (XImageDecoder::XisWithinLimits (edge.getData(), edge.getSize()));
    // Its check sum no longer matches: refused by the reader, not a crash.
    EXPECT_FALSE (decode (edge).isValid());

    // Null data, a header cut to three bytes and text in no supported format all decode to an
    // invalid image.
    EXPECT_FALSE (XImageDecoder::XdecodeImage (nullptr, 0).isValid());
    EXPECT_FALSE (XImageDecoder::XdecodeImage ("\x89PN", 3).isValid());
    EXPECT_FALSE (XImageDecoder::XdecodeImage ("<svg/>", 6).isValid());
}

// Every cut and many random damages of each format end as an invalid or a bounded picture, and
// a whole picture still decodes after the readers' error paths ran.
TEST (XImageDecoder, DamagedPicturesNeverCrashTheReaders)
{
    const juce::MemoryBlock originals[] = { writePNG (9, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, greyHalfSeen),
                                            writePNG (9, 7, PNG_COLOR_TYPE_PALETTE, 8, false, gradient),
                                            jpegBytes (24, 16, juce::Colours::orange), gifBytes(),
                                            encodeGIF (12, 9, true, [] (int x, int y) { return (x + y / 2) % 4; }) };
    // A fixed seed makes the damages the same on every run.
    juce::Random random (27);
    int decodedDamaged = 0;
    for (const auto& original : originals)
    {
        // Each cut runs from 0 bytes to one short of the whole file; a cut file may still yield a
        // partial picture, but one within the pixel limit.
        for (size_t cut = 0; cut < original.getSize(); ++cut)
        {
            const auto image = XImageDecoder::XdecodeImage (original.getData(), cut);
            if (image.isValid())
            {
                // The 64-bit product keeps a large width times height from overflowing int.
                EXPECT_LE ((juce::int64) image.getWidth() * image.getHeight(), XImageDecoder::C_maxPixels);
            }
        }
        for (int round = 0; round < 1500; ++round)
        {
            auto damaged = original;
            auto* b = static_cast<juce::uint8*> (damaged.getData());
            // Between 1 and 4 bytes change per round, each set to a random value at a random
            // offset.
            const int changes = 1 + random.nextInt (4);
            for (int n = 0; n < changes; ++n)
                b[random.nextInt ((int) damaged.getSize())] = (juce::uint8) random.nextInt (256);
            const auto image = decode (damaged);
            if (image.isValid())
            {
                ++decodedDamaged;
                EXPECT_LE (image.getWidth(), XImageDecoder::C_maxSide);
                EXPECT_LE ((juce::int64) image.getWidth() * image.getHeight(), XImageDecoder::C_maxPixels);
            }
        }
        // The untouched original must still decode after the failed reads of its damaged copies.
        EXPECT_TRUE (decode (original).isValid());
    }
    // Some damages hit only ancillary bytes; the run must have gone through both paths.
    EXPECT_GT (decodedDamaged, 0);
}

} // namespace ximagedecodertest
