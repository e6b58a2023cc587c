#include "model/XNamedComponent.h"
#include "containers/XBaseContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "gui/XUserPrompt.h"
#include "localisation/XTextTables.h"

const juce::String XNamedComponent::C_compNameTag (" NAME=\"");
const juce::String XNamedComponent::C_defaultName ("Name");

namespace
{
    constexpr int PROP_NAME = 1;

    void xwarn (int messageRow)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (341),
                                                         XLiteral::get (messageRow), XLabelText::get (79),
                                                         XLabelText::get (80));
    }
}

void XNamedComponent::XobjectInitialize()
{
    name = C_defaultName;
    XSizableComponent::XobjectInitialize();
}

void XNamedComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XSizableComponent::XobjectClone (target, flag);
    if (auto* named = dynamic_cast<XNamedComponent*> (target))
    {
        named->name = name;
        return;
    }
    XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XobjectClone: Invalid object type!");
}

bool XNamedComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XSizableComponent::XloadXMLAttribute (element))
        return false;
    name = element->getStringAttribute ("NAME");
    return true;
}

bool XNamedComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XSizableComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    if (name.isEmpty())
        return true;
    return XXMLUtility::XappendText (stream, C_compNameTag + XXMLUtility::XconvertTextForXML (name) + C_endQuote);
}

bool XNamedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    list.XaddPropertyData ((VelmarPropertyID) PROP_NAME, ! (first && second && ! nonEditable), juce::var (name));
    return true;
}

bool XNamedComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property != PROP_NAME)
        return false;

    const auto newName = value.toString();
    if (newName == name)
        return false;
    if (newName.isEmpty())
    {
        xwarn (90);
        return false;
    }
    if (! XreplaceName (newName))
    {
        xwarn (155);
        return false;
    }
    XpropagateParentModifiedState (true);
    return true;
}

bool XNamedComponent::XreplaceName (const juce::String& newName)
{
    if (newName == name)
        return true;

    auto* containerPart = dynamic_cast<XBaseContainer*> (const_cast<XBaseObject*> (parent));
    if (containerPart == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XreplaceName: Error container is null");
        return false;
    }

    auto* registry = containerPart->nameRegistry.get();
    if (registry == nullptr)
    {
        name = newName;
        return true;
    }

    if (registry->names.contains (XUniqueName::XgenerateNameKey (newName)))
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XreplaceName: Cannot use name :" + newName + " in container");
        return false;
    }

    // Checked before the new name is registered, so that a refusal leaves the registry as it was.
    const auto currentKey = XUniqueName::XgenerateNameKey (name);
    if (! registry->names.contains (currentKey))
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XreplaceName: Cannot release name :" + name + " in container");
        return false;
    }

    registry->XaddName (newName);
    registry->names.remove (currentKey);
    name = newName;
    return true;
}

void XNamedComponent::XfillBOMList (XBOMData* row, bool add, bool& added, juce::Array<XBOMData*>& rows,
                                    bool newItem, int& itemNumber, int& subNumber)
{
    if (row == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XfillBOMList: null bomData");
        return;
    }
    row->name = name;
    XSizableComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
}
