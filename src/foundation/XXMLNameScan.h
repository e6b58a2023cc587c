#pragma once
#include "foundation/XJuceHeaders.h"

// Looks at XML text from outside before the framework's parser sees it, for the names that the
// parser would give to juce::XmlElement unchecked: element and attribute names that are not
// valid XML names (a leading digit, '-' or '.', letters the framework does not accept), which the
// framework's element and attribute constructors assert on. The text is walked the way the
// parser reads it (markup outside comments, CDATA sections, processing instructions, the
// DOCTYPE and quoted values, up to the end of the root element), so a name the parser would
// read is looked at and nothing the parser takes as text is.
class XXMLNameScan
{
public:
    // Empty when the text holds no such name; otherwise why it is refused, naming the first
    // offending name. A document with a DOCTYPE that refers to an entity other than the
    // predefined and numeric ones is refused too: the parser builds elements from the text of
    // such an entity without looking at their names.
    static juce::String XfindRefusal (const juce::String& text);

    // Whether the framework's parser reads the character as part of a name.
    static bool XisNameCharacter (juce::juce_wchar c);
};
