#pragma once
#include "modules/logic/XCTLModuleComponent.h"
#include <cmath>
#include <cstring>

// The three kinds of value a logic module carries, as the modules that work alike on each kind
// (feedback, storage) use them: the stored form, reading it from an IO buffer, a current value
// or a network text, copying, comparing, and its IO buffer value and report text.

// Logic: a bool, reported "1" or "0".
struct XCTLLogicValueKind
{
    using Value = bool;
    // False when the buffer value is not of the kind (never for logic).
    static bool XreadInput (const juce::var& value, Value& out) { out = (bool) value; return true; }
    static Value XfromValue (const juce::var& value) { return (bool) value; }
    // A setting: true when its integer is 1.
    static Value XfromSetting (const juce::var& value) { return (int) value == 1; }
    static Value XfromNetworkText (const juce::String& text) { return XUtility::XparseLeadingInt (text) == 1; }
    static void Xassign (Value& target, const Value& source) { target = source; }
    static bool Xdiffers (const Value& a, const Value& b) { return a != b; }
    static juce::var XtoVar (const Value& v) { return juce::var (v); }
    static juce::String XtoText (const Value& v) { return XCTLModuleComponent::XlogicText (v); }
};

// Numeric: a double; a NaN never equals anything.
struct XCTLNumericValueKind
{
    using Value = double;
    static bool XreadInput (const juce::var& value, Value& out) { out = (double) value; return true; }
    static Value XfromValue (const juce::var& value) { return (double) value; }
    static Value XfromSetting (const juce::var& value) { return (double) value; }
    static Value XfromNetworkText (const juce::String& text)
    {
        auto p = text.getCharPointer();
        return juce::CharacterFunctions::readDoubleValue (p);
    }
    static void Xassign (Value& target, const Value& source) { target = source; }
    static bool Xdiffers (const Value& a, const Value& b) { return a != b || std::isnan (a) || std::isnan (b); }
    static juce::var XtoVar (const Value& v) { return juce::var (v); }
    static juce::String XtoText (const Value& v) { return XCTLModuleComponent::XnumericText (v); }
};

// Byte stream: a byte block; a value that holds no block is not of the kind.
struct XCTLByteStreamValueKind
{
    using Value = juce::MemoryBlock;
    static bool XreadInput (const juce::var& value, Value& out)
    {
        const auto* bytes = value.getBinaryData();
        if (bytes == nullptr)
            return false;
        Xassign (out, *bytes);
        return true;
    }
    static Value XfromValue (const juce::var& value)
    {
        const auto* bytes = value.getBinaryData();
        return bytes != nullptr ? *bytes : XCTLModuleComponent::C_emptyMemoryBlock;
    }
    static Value XfromSetting (const juce::var& value) { return XfromValue (value); }
    static Value XfromNetworkText (const juce::String& text)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (text);
        return block;
    }
    // The framework's block assignment copies from a null pointer when the source is empty.
    static void Xassign (Value& target, const Value& source) { target.replaceAll (source.getData(), source.getSize()); }
    // Compared here rather than by the framework, which hands empty blocks' null data to memcmp.
    static bool Xdiffers (const Value& a, const Value& b)
    {
        return a.getSize() != b.getSize() || (a.getSize() > 0 && std::memcmp (a.getData(), b.getData(), a.getSize()) != 0);
    }
    static juce::var XtoVar (const Value& v) { return juce::var (v); }
    static juce::String XtoText (const Value& v) { return XCTLModuleComponent::XbytesText (v); }
};
