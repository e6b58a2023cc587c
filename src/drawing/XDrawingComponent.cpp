/*
 * Shared writers and readers for the drawing kinds. The COMPONENT element is written as a leaf,
 * and each attribute is appended as tag plus value plus closing quote. One web entry is assembled
 * in a fixed order from the base's geometry and a kind's own text. Each kind's initializer sets
 * its own fields and then calls xapplyKindDefaults, and each kind's XgenerateWebFiles delegates to
 * xgenerateWebEntry.
 */
#include "drawing/XDrawingComponent.h"
#include "foundation/XXMLUtility.h"
#include <functional>

const juce::String XDrawingComponent::C_componentTag ("COMPONENT");

bool XDrawingComponent::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // No drawing is a container: the element has no children.
    return xupdateLeafElement (stream, C_componentTag, first, second, third);
}

void XDrawingComponent::xapplyKindDefaults (juce::int32 defaultWidth, juce::int32 defaultHeight, juce::uint32 paste)
{
    // The base initialization runs first; the size set below then replaces what it left, and the
    // paste bits are ORed into the mask it left.
    XExpandableComponent::XobjectInitialize();
    width = defaultWidth;
    height = defaultHeight;
    pasteMask |= paste;
}

bool XDrawingComponent::xappendValue (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& value)
{
    return XXMLUtility::XappendText (stream, tag + value + C_endQuote);
}

bool XDrawingComponent::xappendInt (juce::FileOutputStream* stream, const juce::String& tag, juce::int32 value)
{
    return xappendValue (stream, tag, juce::String (value));
}

bool XDrawingComponent::xappendText (juce::FileOutputStream* stream, const juce::String& tag, const juce::String& text)
{
    return xappendValue (stream, tag, XXMLUtility::XconvertTextForXML (text));
}

bool XDrawingComponent::xappendFlag (juce::FileOutputStream* stream, const juce::String& tag, bool flag)
{
    // A false flag writes nothing and counts as success, so the attribute is absent and xreadFlag
    // reads it back as false.
    return ! flag || xappendValue (stream, tag, XXMLUtility::C_strue);
}

bool XDrawingComponent::xreadFlag (const juce::XmlElement& element, const char* attributeName)
{
    return element.getStringAttribute (attributeName) == XXMLUtility::C_strue;
}

juce::String XDrawingComponent::xscriptText (const juce::String& text)
{
    return "\"" + XescapeForJavaScript (text) + "\"";
}

bool XDrawingComponent::xgenerateWebEntry (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                           XWebControlHash& hash, int& first, int& objectCounter,
                                           const juce::String& typeName, const std::function<bool()>& writeOwnText,
                                           const juce::String& comment, const juce::StringArray& divLines)
{
    // The entry takes the counter's current value, and the counter advances before the base
    // writes. For example, a counter of 3 gives G_objectList[3] and the base call sees 4.
    const int index = objectCounter++;
    XXMLUtility::XappendText (script, "G_objectList[" + juce::String (index) + "] =\n{\n");
    XXMLUtility::XappendText (script, "objType:" + xscriptText (typeName) + ", objName:\"X_" + juce::String (componentID)
                                          + "\", \n");
    if (! XSizableComponent::XgenerateWebFiles (html, script, hash, first, objectCounter))
        return false;
    writeOwnText();
    XXMLUtility::XappendText (script, "\n};\n");
    bool ok = XXMLUtility::XappendText (html, "   " + comment + "\n");
    // Only the result of the last page write is returned; with no div lines that is the comment
    // line's result.
    for (auto& line : divLines)
        ok = XXMLUtility::XappendText (html, "   " + line + "\n");
    return ok;
}
