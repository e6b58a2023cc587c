/*
 * A multi-line text editor control whose only addition is whether loading from and saving to a
 * file is offered, kept as a LOAD_FILE attribute that is written only when set.
 */
#include "controls/XControlCTLTextEditorComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

const juce::String XControlCTLTextEditorComponent::C_supportLoadFromFileTag = XmakeAttributeTag ("LOAD_FILE");

XControlCTLTextEditorComponent::XControlCTLTextEditorComponent() = default;
XControlCTLTextEditorComponent::~XControlCTLTextEditorComponent() = default;

void XControlCTLTextEditorComponent::XobjectInitialize()
{
    // A new editor offers files; only an element read from XML without the attribute turns this
    // off.
    loadFile = true;
    XControlBaseComponent::XobjectInitialize();
}

void XControlCTLTextEditorComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XControlBaseComponent::XobjectClone (target, flag);
    auto* other = dynamic_cast<XControlCTLTextEditorComponent*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlCTLTextEditorComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->loadFile = loadFile;
}

bool XControlCTLTextEditorComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;
    // An element without the attribute means no file support (the new editor's default
    // differs).
    loadFile = element->getStringAttribute ("LOAD_FILE") == "TRUE";
    return true;
}

bool XControlCTLTextEditorComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool resolved, bool olderFamily)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, resolved, olderFamily))
        return false;
    // Only TRUE is ever written, so a false setting is saved by leaving the attribute out and
    // reads back as false.
    if (loadFile && ! XXMLUtility::XappendText (stream, C_supportLoadFromFileTag + "TRUE" + C_endQuote))
        return false;
    return true;
}
