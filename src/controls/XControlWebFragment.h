#pragma once
#include "foundation/XJuceHeaders.h"

// The pieces of a control kind's web-panel share: the opening of its script entry and the
// lines of its HTML fragment (comment, div elements with their four kinds of end, the value
// input, the option select and the closing "off" lines). Each piece is one write; texts put
// into the script are escaped for a double-quoted string.
class XControlWebFragment
{
public:
    enum End { XOPEN, XHOLDER, XEMPTY, XTIGHT };

    // "G_objectList[n] =\n{\n" with the index taken and advanced, then the type line.
    static void XopenEntry (juce::FileOutputStream* script, int& objectIndex, const juce::String& objectType,
                            const juce::String& webID);
    // "\n};\n".
    static void XcloseEntry (juce::FileOutputStream* script);
    // A text as a double-quoted script string.
    static juce::String XquotedScriptText (const juce::String& text);
    // The web id of a component: "X_" and the component ID.
    static juce::String XwebID (juce::uint16 componentID);

    static juce::String XcommentLine (const juce::String& comment);
    static juce::String XdivLine (const juce::String& cssClass, const juce::String& id, End end);
    // The input of the value, closing the value holder.
    static juce::String XvalueLine (const juce::String& cssClass, const juce::String& id, bool readOnly);
    static juce::String XselectLine (const juce::String& id, bool disabled);
    // The "off" element and the end of the object element.
    static juce::String XoffLines (const juce::String& webID);
};
