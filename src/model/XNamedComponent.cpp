/*
 * Gives a sizable component a name and carries it through cloning, XML load and save, the property
 * editor, BOM rows, DXF drawing and web export, each after the base class has done its part.
 * Renaming goes through XreplaceName, which keeps the parent container's name registry in step,
 * and the editor reports refusals through a warning box.
 */
#include "model/XNamedComponent.h"
#include "containers/XBaseContainer.h"
#include "export/XDxfDocWriter.h"
#include "foundation/XUtility.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"

const juce::String XNamedComponent::C_compNameTag (" NAME=\"");
const juce::String XNamedComponent::C_defaultName ("Name");

namespace
{
    // Shows a warning whose message comes from the given text-table row; whatever the prompt
    // returns is not used.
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
    // A missing NAME attribute gives an empty name, which the writer then leaves out.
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
    // Read-only unless both flags are set and the component is editable.
    list.XaddPropertyData (VELMAR_PROP_NAME, ! (first && second && ! nonEditable), juce::var (name));
    return true;
}

bool XNamedComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property != VELMAR_PROP_NAME)
        return false;

    const auto newName = value.toString();
    // An unchanged name returns false, reporting no change, and shows no warning.
    if (newName == name)
        return false;
    if (newName.isEmpty())
    {
        xwarn (90);
        return false;
    }
    // A refused rename shows a different warning from the empty-name case; the name and the
    // registry stay as they were.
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
    // Renaming to the current name succeeds without touching the registry.
    if (newName == name)
        return true;

    auto* containerPart = dynamic_cast<XBaseContainer*> (const_cast<XBaseObject*> (parent));
    if (containerPart == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XNamedComponent::XreplaceName: Error container is null");
        return false;
    }

    auto* registry = containerPart->nameRegistry.get();
    // Without a registry the container imposes no uniqueness, and the name is simply replaced.
    if (registry == nullptr)
    {
        name = newName;
        return true;
    }

    // Names are compared by their generated keys, so a name differing only in a way the key
    // ignores counts as taken.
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

    // The new name is added before the old key is removed, and both steps come after every check.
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
    // The name goes into the row before the base class fills the rest of it.
    row->name = name;
    XSizableComponent::XfillBOMList (row, add, added, rows, newItem, itemNumber, subNumber);
}

bool XNamedComponent::XprintDXFAttribute (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                          juce::Point<int>* size, juce::uint32& handle, juce::uint32 colour)
{
    if (! XSizableComponent::XprintDXFAttribute (stream, origin, size, handle, colour))
        return false;
    // A container whose children are already drawn gets no name label.
    if (auto* containerPart = dynamic_cast<XBaseContainer*> (this))
        if (containerPart->childrenDrawn)
            return true;
    // The label band starts 3 units in from the component's x and 2 past its y, with y subtracted
    // from the origin: origin (100, 500), x 20, y 40 and width 80 give a band at (123, 458), 74
    // wide and 15 high.
    const juce::Point<int> labelAt (origin->x + x + 3, origin->y - y - 2);
    XDxfDocWriter::XwriteFillRectangle (stream, handle, labelAt, width - 6, 15, 4, XgetDXFColour (componentColour));
    XDxfDocWriter::XwriteString (stream, handle, name, labelAt, width - 6, 15, (float) (fontSize / 2),
                                 VELMAR_DXF_MIDDLE_CENTER, XgetDXFColour (textColour));
    return true;
}

bool XNamedComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                         XWebControlHash& controlHash, int& first, int& second)
{
    if (! XSizableComponent::XgenerateWebFiles (html, script, controlHash, first, second))
        return false;
    // Adds the name to the object's script entry as objLabel, converted to a web label and escaped
    // for a JavaScript string.
    XXMLUtility::XappendText (script, "objLabel:\""
                                          + XescapeForJavaScript (XUtility::XconvertLabelStringToWebLabelString (name))
                                          + "\",\n");
    return true;
}
