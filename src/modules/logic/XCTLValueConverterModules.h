#pragma once
#include "modules/logic/XCTLConverterComponent.h"

// A number encoded as an integer or real of a data type (setting 2: 0 8-bit, 1 16-bit, 2 32-bit
// integer, 3 single, 4 double; any other gives no bytes), least significant byte first unless
// the byte order is swapped (setting 3).
class XCTLNTOB___CComponent : public XCTLConverterComponent<XCTLNumericValueKind>
{
public:
    static juce::MemoryBlock XencodeNumber (double value, int dataType, bool swap);

protected:
    void xloadSettings() override;
    bool xconvert (const double& input, juce::var& output, juce::String& text) override;
    double xinputFromText (const juce::String& text) override { return XCTLNumericValueKind::XfromNetworkText (text); }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;

private:
    juce::int32 dataType = 0;
    bool swapBytes = false;
};

// A number written as decimal text: a number of decimals (setting 2, 0 to 10), a field width
// padded with blanks (setting 3, 0 to 20, 0 for none) and left or right justified (setting 4).
class XCTLNTOBS__CComponent : public XCTLConverterComponent<XCTLNumericValueKind>
{
public:
    static constexpr int C_maxDecimals = 10;
    static constexpr int C_maxWidth = 20;

    // The text of a number; decimals and field width are held to their ranges first.
    static juce::MemoryBlock XformatNumber (double value, int decimals, int fieldWidth, bool leftJustify);

protected:
    void xloadSettings() override;
    bool xconvert (const double& input, juce::var& output, juce::String& text) override;
    double xinputFromText (const juce::String& text) override { return XCTLNumericValueKind::XfromNetworkText (text); }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;

private:
    juce::int32 decimals = 0, fieldWidth = 0;
    bool leftJustify = false;
};

// A number decoded from the first bytes of a stream by a data type (setting 3, as the encoder's),
// most significant byte first when swapped (setting 2). A stream shorter than the type leaves
// its channel's output alone.
class XCTLBTON___CComponent : public XCTLConverterComponent<XCTLByteStreamValueKind>
{
public:
    // False when the stream is shorter than the type; any other type decodes as 0.
    static bool XdecodeNumber (const juce::MemoryBlock& bytes, int dataType, bool swap, double& value);

protected:
    void xloadSettings() override;
    bool xconvert (const juce::MemoryBlock& input, juce::var& output, juce::String& text) override;
    juce::MemoryBlock xinputFromText (const juce::String& text) override { return XCTLByteStreamValueKind::XfromNetworkText (text); }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;

private:
    juce::int32 dataType = 0;
    bool swapBytes = false;
};

// A number read from decimal text in a stream (up to its first zero byte): a whole number for
// the integer types 0 to 2, a single for 3, a double for 4 (setting 2); 0 for any other type.
class XCTLBSTON__CComponent : public XCTLConverterComponent<XCTLByteStreamValueKind>
{
public:
    static double XreadNumber (const juce::MemoryBlock& bytes, int dataType);

protected:
    void xloadSettings() override;
    bool xconvert (const juce::MemoryBlock& input, juce::var& output, juce::String& text) override;
    juce::MemoryBlock xinputFromText (const juce::String& text) override { return XCTLByteStreamValueKind::XfromNetworkText (text); }
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;

private:
    juce::int32 dataType = 0;
};
