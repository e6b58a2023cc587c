/*
 * Keys names by the 64-bit hash of their upper-case form, so names that differ only in case
 * collide. For a taken name, XgenerateName raises a trailing counter that follows '_', '-' or ' ',
 * and appends "-1" otherwise; the result is not looked up again.
 */
#include "ids/XUniqueName.h"
#include "foundation/XLogger.h"

juce::int64 XUniqueName::XgenerateNameKey (const juce::String& name)
{
    return name.toUpperCase().hashCode64();
}

void XUniqueName::XaddName (const juce::String& name)
{
    const auto key = XgenerateNameKey (name);
    if (names.contains (key))
    {
        XLogger::Xlog (XLOG_ERROR, "XUniqueName::XaddName: Duplicate name already exists Name=\"" + name + "\"");
        return;
    }
    names.set (key, key);
}

juce::String XUniqueName::XgenerateName (const juce::String& baseName) const
{
    if (! names.contains (XgenerateNameKey (baseName)))
        return baseName;

    // The trailing number: the run of digits at the end, negative behind a "-".
    const int length = baseName.length();
    int runStart = length;
    while (runStart > 0 && juce::CharacterFunctions::isDigit (baseName[runStart - 1]))
        --runStart;
    const int runLength = length - runStart;
    if (runLength > 18)
        return baseName + "-1";   // too long to be a counter

    juce::int64 n = 0;
    for (int i = runStart; i < length; ++i)
        n = n * 10 + (baseName[i] - '0');
    // "Gain_3" gives "Gain_4". "Gain-3" reads as -3, but the magnitude keeps the stem "Gain-" and
    // gives "Gain-4". "Gain3" gives "Gain3-1".
    if (runStart > 0 && baseName[runStart - 1] == '-')
        n = -n;

    // With no digits n is 0, so "Gain" becomes "Gain-1", while "Mix_0" passes this check and
    // becomes "Mix_1".
    if (n == 0 && baseName.getLastCharacter() != '0')
        return baseName + "-1";

    const juce::int64 magnitude = n < 0 ? -n : n;
    const int digits = juce::String (magnitude).length();
    const auto stem = baseName.dropLastCharacters (digits);
    const auto last = stem.getLastCharacter();
    if (last != '_' && last != '-' && last != ' ')
        return baseName + "-1";
    return stem + juce::String (magnitude + 1);
}
