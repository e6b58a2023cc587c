/*
 * A button that leads to another page, shown either as text or as an image depending on
 * buttonType. The type decides whether the label or the picture name is offered as a property, and
 * which web type name is written. All four fields are cloned and saved whatever the type, with
 * empty page and label names left out. The web entry links to a login script, with the target page
 * name encoded into a URL-safe file name.
 */
#include "drawing/XDrawingPageButtonComponent.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XDrawingPageButtonComponent::C_pageButtonTypeTag (" BUTTON_TYPE=\"");
const juce::String XDrawingPageButtonComponent::C_pageScreenNameTag (" PAGE_NAME=\"");
const juce::String XDrawingPageButtonComponent::C_pageLabelTag (" NAME=\"");
const juce::String XDrawingPageButtonComponent::C_pageImgNameTag (" IMAGE=\"");
const juce::String XDrawingPageButtonComponent::C_pageImgDataTag (" IMAGE_DATA=\"");
const juce::String XDrawingPageButtonComponent::C_pageImgLocationTag (" SYS=\"");

void XDrawingPageButtonComponent::XobjectInitialize()
{
    // Starts as a text button with no page and no label, and with an empty system picture whose
    // bytes are dropped.
    buttonType = C_textButton;
    pageName.clear();
    label.clear();
    picture.name.clear();
    picture.data.reset();
    picture.systemImage = true;
    picture.reload = false;
    xapplyKindDefaults (80, 40, C_panelPasteMask);
}

void XDrawingPageButtonComponent::XobjectClone (XBaseObject* target, bool flag)
{
    // The base copies its own state first; a target of another kind gets only that part, and an
    // error is logged.
    XExpandableComponent::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XDrawingPageButtonComponent*> (target))
    {
        other->buttonType = buttonType;
        other->pageName = pageName;
        other->label = label;
        other->picture = picture;
    }
    else
        XLogger::Xlog (XLOG_ERROR, "XDrawingPageButtonComponent::XobjectClone: Invalid object type!");
}

bool XDrawingPageButtonComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    if (element != nullptr)
    {
        // A missing BUTTON_TYPE reads as a text button.
        buttonType = XreadDecimalAttribute (*element, "BUTTON_TYPE", C_textButton);
        pageName = element->getStringAttribute ("PAGE_NAME");
        label = element->getStringAttribute ("NAME");
        picture.XreadXML (*element, "XDrawingPageButtonComponent");
    }
    return true;
}

bool XDrawingPageButtonComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    // The type is always written; empty page and label names are left out, and the picture writes
    // its own three attributes.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && xappendInt (stream, C_pageButtonTypeTag, buttonType)
        && (pageName.isEmpty() || xappendText (stream, C_pageScreenNameTag, pageName))
        && (label.isEmpty() || xappendText (stream, C_pageLabelTag, label))
        && picture.XwriteXML (stream, C_pageImgNameTag, C_pageImgDataTag, C_pageImgLocationTag);
}

bool XDrawingPageButtonComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    const bool readOnly = xpropertyReadOnly (first, second);
    list.XaddPropertyData ((VelmarPropertyID) C_buttonTypeProperty, readOnly, juce::var ((int) buttonType));
    list.XaddPropertyData ((VelmarPropertyID) C_pageNameProperty, readOnly, juce::var (pageName));
    // Only the image name or the label is offered, matching the type; any other type offers
    // neither.
    if (buttonType == C_imageButton)
        list.XaddPropertyData ((VelmarPropertyID) C_buttonImageProperty, readOnly, juce::var (picture.name));
    else if (buttonType == C_textButton)
        list.XaddPropertyData ((VelmarPropertyID) C_buttonLabelProperty, readOnly, juce::var (label));
    return true;
}

bool XDrawingPageButtonComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    switch ((int) property)
    {
        case C_pageNameProperty:
            pageName = value.toString();
            break;
        case C_buttonLabelProperty:
            label = value.toString();
            break;
        case C_buttonImageProperty:
            // The stored bytes stay until the new name is read.
            picture.name = value.toString();
            picture.reload = true;
            break;
        case C_buttonTypeProperty:
        {
            const int type = (int) value;
            // Choosing the current type again reports no change and does not mark the object
            // modified.
            if (type == buttonType)
                return false;
            buttonType = type;
            break;
        }
        default:
            return false;
    }
    xmarkModified();
    return true;
}

juce::String XDrawingPageButtonComponent::XgetWebPageLink (const juce::String& page)
{
    // Spaces become underscores. Each UTF-8 byte outside ASCII letters, digits and -._~ then
    // becomes %XX in upper-case hex. For example, "Main Page" gives "Main_Page", "A&B" gives
    // "A%26B", and a tab gives "%09" because of the zero padding.
    const auto bytes = page.replaceCharacter (' ', '_').toStdString();
    juce::String link;
    for (const char ch : bytes)
    {
        const auto c = (unsigned char) ch;
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            link << (char) c;
        else if (c == '-' || c == '.' || c == '_' || c == '~')
            link << (char) c;
        else
            link << "%" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 2);
    }
    return link;
}

bool XDrawingPageButtonComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                     XWebControlHash& hash, int& first, int& objectCounter)
{
    // Any other type gets an empty type name in the script.
    const juce::String typeName = buttonType == C_textButton ? "PageButton"
                                : buttonType == C_imageButton ? "PageImageButton" : "";
    const auto id = juce::String (componentID);
    return xgenerateWebEntry (
        html, script, hash, first, objectCounter, typeName,
        [&]
        {
            // An image button adds the picture name before the label; both kinds carry a label and
            // a page link.
            if (buttonType == C_imageButton)
                XXMLUtility::XappendText (script, "image:" + xscriptText (picture.name) + ", ");
            // The page link is cgi/XLogin.php?PAGE= plus the encoded name plus .html, and the
            // whole link is then escaped as a script string. For example, page "Main Page" gives
            // cgi/XLogin.php?PAGE=Main_Page.html.
            return XXMLUtility::XappendText (script, "objLabel:" + xscriptText (XUtility::XconvertLabelStringToWebLabelString (label))
                                                         + ", page:" + xscriptText ("cgi/XLogin.php?PAGE=" + XgetWebPageLink (pageName) + ".html")
                                                         + "\n");
        },
        "<!-- Page Button -->",
        { "<div class=\"XButtonObject\" id=\"X_" + id + "_Obj\" >",
          "<div class=\"XButtonName\" id=\"X_" + id + "_Name\"></div>",
          "<div class=\"XButtonAction\" id=\"X_" + id + "_Action\"></div>",
          "</div>" });
}
