/*
 * A one-line text box control. Its persistence and property editing are passed straight to the
 * base control. It adds its own defaults and its web export. The export writes a script entry
 * framed around the base control's fields and an HTML block of nested divs keyed by the control's
 * web ID.
 */
#include "controls/XControlTextBoxComponent.h"
#include "controls/XControlWebFragment.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

XControlTextBoxComponent::XControlTextBoxComponent() = default;
XControlTextBoxComponent::~XControlTextBoxComponent() = default;

// Runs after the base initialise, so these defaults replace whatever the base set.
void XControlTextBoxComponent::XobjectInitialize()
{
    XControlBaseComponent::XobjectInitialize();
    onlineState = false;
    width = 100;
    height = 30;
}

// The class has no fields of its own, so only the base state is copied. A target of another type
// is just logged.
void XControlTextBoxComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    if (dynamic_cast<XControlTextBoxComponent*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XControlTextBoxComponent::XobjectClone: Invalid object type!");
}

bool XControlTextBoxComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    return XControlBaseComponent::XloadXMLAttribute (element);
}

bool XControlTextBoxComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    return XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily);
}

bool XControlTextBoxComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editingState, bool supportDragAndDrop)
{
    // The base result is ignored, and this control always reports success.
    XControlBaseComponent::XloadPropertyAttributes (list, editingState, supportDragAndDrop);
    return true;
}

bool XControlTextBoxComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return XControlBaseComponent::XupdatePropertyAttributes (property, value);
}

bool XControlTextBoxComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                  XWebControlHash& controlHash, int& pageIndex, int& objectIndex)
{
    using Fragment = XControlWebFragment;
    // The web ID names every HTML element written below.
    const auto webID = Fragment::XwebID (componentID);
    // The entry has no type line.
    XXMLUtility::XappendText (script, "G_objectList[" + juce::String (objectIndex++) + "] =\n{\n");
    if (! XControlBaseComponent::XgenerateWebFiles (html, script, controlHash, pageIndex, objectIndex))
        return false;
    // Closed only after the base has written, so its fields end up inside this entry.
    Fragment::XcloseEntry (script);

    XXMLUtility::XappendText (html, Fragment::XcommentLine ("<!-- Text Box -->"));
    // The object div stays open for the two masks and the value holder that follow.
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XLedObject", webID + "_Obj", Fragment::XOPEN));
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XLedOnMask", webID + "_OnMask", Fragment::XTIGHT));
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XLedOffMask", webID + "_OffMask", Fragment::XTIGHT));
    XXMLUtility::XappendText (html, Fragment::XdivLine ("XLedValueHolder", webID + "_ValueHolder", Fragment::XHOLDER));
    // The value element carries the nonControllable flag.
    XXMLUtility::XappendText (html, Fragment::XvalueLine ("XLedValue", webID + "_Value", nonControllable));
    XXMLUtility::XappendText (html, Fragment::XoffLines (webID));
    return true;
}
