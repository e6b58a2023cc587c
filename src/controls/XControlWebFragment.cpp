/*
 * Builds the fixed pieces of a control kind's web share. XopenEntry and XcloseEntry write straight
 * to the script, and the caller's fields go between them; the remaining helpers only return text
 * lines for the caller to write into the HTML fragment.
 */
#include "controls/XControlWebFragment.h"
#include "model/XSizableComponent.h"
#include "foundation/XXMLUtility.h"

void XControlWebFragment::XopenEntry (juce::FileOutputStream* script, int& objectIndex, const juce::String& objectType,
                                      const juce::String& webID)
{
    // The post-increment uses the current index for this entry and leaves the caller's counter on
    // the next free slot.
    XXMLUtility::XappendText (script, "G_objectList[" + juce::String (objectIndex++) + "] =\n{\n");
    XXMLUtility::XappendText (script, "objType:" + XquotedScriptText (objectType) + ", objName:" + XquotedScriptText (webID) + ", \n");
}

void XControlWebFragment::XcloseEntry (juce::FileOutputStream* script)
{
    XXMLUtility::XappendText (script, "\n};\n");
}

juce::String XControlWebFragment::XquotedScriptText (const juce::String& text)
{
    return "\"" + XSizableComponent::XescapeForJavaScript (text) + "\"";
}

juce::String XControlWebFragment::XwebID (juce::uint16 componentID)
{
    return "X_" + juce::String ((int) componentID);
}

juce::String XControlWebFragment::XcommentLine (const juce::String& comment)
{
    return "   " + comment + "\n";
}

juce::String XControlWebFragment::XdivLine (const juce::String& cssClass, const juce::String& id, End end)
{
    // Indexed by End, so the order must match the enum: XOPEN " >", XHOLDER ">", XEMPTY "
    // ></div>", XTIGHT "></div>".
    static const char* const ends[] = { " >", ">", " ></div>", "></div>" };
    return "   <div class=\"" + cssClass + "\" id=\"" + id + "\"" + ends[end] + "\n";
}

juce::String XControlWebFragment::XvalueLine (const juce::String& cssClass, const juce::String& id, bool readOnly)
{
    // Both endings close the value holder div that an earlier XdivLine opened.
    return "   <input class=\"" + cssClass + "\" id=\"" + id + "\" type=\"text\" " + (readOnly ? "readonly></div>\n" : "></div>\n");
}

juce::String XControlWebFragment::XselectLine (const juce::String& id, bool disabled)
{
    return "   <select class=\"XOptionSelect\" id=\"" + id + "\" " + (disabled ? "disabled" : "") + "></select>\n";
}

juce::String XControlWebFragment::XoffLines (const juce::String& webID)
{
    // XTIGHT closes the off div itself; the extra "</div>" closes the object element opened
    // earlier.
    return XdivLine ("XControlOff", webID + "_Off", XTIGHT) + "   </div>\n";
}
