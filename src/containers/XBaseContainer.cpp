#include "containers/XBaseContainer.h"
#include "model/XNamedComponent.h"
#include "model/XConnectivityComponent.h"
#include "foundation/XLogger.h"

const juce::String XBaseContainer::C_containerWidthTag (" CONTAINER_WIDTH=\"");
const juce::String XBaseContainer::C_containerHeightTag (" CONTAINER_HEIGHT=\"");
const juce::String XBaseContainer::C_endQuoteTag ("\"");

XBaseContainer::~XBaseContainer()
{
    // Children kept by an undo buffer are not ours to delete.
    for (int i = children.size(); --i >= 0;)
        if (children[i] != nullptr && children[i]->keptForUndo)
            children.removeObject (children[i], false);
    children.clear (true);
}

XBaseObject* XBaseContainer::XgetContainerObject()
{
    return dynamic_cast<XBaseObject*> (this);
}

bool XBaseContainer::XloadContainerXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    for (auto* child : element->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("EDIT_ATTR"))
        {
            editingAttributes.reset();
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (231001, nullptr, nullptr));
            auto* record = dynamic_cast<XContainerEditingAttributes*> (object.get());
            if (record == nullptr || ! record->XloadXML (child))
            {
                XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadXML: Error loading Editing Attriubte!");
                return false;
            }
            object.release();
            editingAttributes.reset (record);
            continue;
        }

        if (! child->hasAttribute ("DEF_ID"))
            continue;

        const auto id = (VelmarObjectID) child->getStringAttribute ("DEF_ID").getIntValue();
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, XgetContainerObject(), nullptr));
        if (object == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadContainerXML: Cannot create child of object ID "
                                           + juce::String (id));
            return false;
        }
        if (! object->XloadXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer->XloadContainerXML: Error loading child of object ID "
                                           + juce::String (id));
            return false;
        }
        if (! XaddChild (object.release()))
            return false;
    }
    return true;
}

bool XBaseContainer::XupdateContainerXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    for (auto* child : children)
        if (! child->XupdateXML (stream, first, second, third))
            return false;
    if (editingAttributes != nullptr)
        return editingAttributes->XupdateXML (stream, first, second, third);
    return true;
}

bool XBaseContainer::XaddChild (XBaseObject* child)
{
    if (child == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XaddChild: null child");
        return false;
    }

    if (nameRegistry != nullptr)
    {
        if (auto* named = dynamic_cast<XNamedComponent*> (child))
        {
            auto name = named->name;
            // Each candidate is one step further than the last; the registry is finite.
            while (nameRegistry->names.contains (XUniqueName::XgenerateNameKey (name)))
                name = nameRegistry->XgenerateName (name);
            nameRegistry->XaddName (name);
            named->name = name;
        }
    }
    children.add (child);
    return true;
}

XBaseObject* XBaseContainer::XgetChildComponent (juce::uint16 id)
{
    for (auto* child : children)
        if (child->componentID == id)
            return child;
    return nullptr;
}

bool XBaseContainer::XprintContainerDXF (juce::FileOutputStream* stream, juce::Point<int>* origin,
                                         juce::Point<int>* size, juce::uint32& handle)
{
    for (auto* child : children)
    {
        auto* childContainer = dynamic_cast<XBaseContainer*> (child);
        if (childContainer != nullptr && childContainer->childrenDrawn)
            continue;
        if (! child->XprintDXF (stream, origin, size, handle))
            return false;
    }
    return true;
}

bool XBaseContainer::XreConnectChildComponentLinks()
{
    bool ok = true;
    for (auto* child : children)
    {
        auto* component = dynamic_cast<XConnectivityComponent*> (child);
        if (component == nullptr)
            continue;
        bool childOk = true;
        for (auto* list : { &component->outputPoints, &component->inputPoints })
            for (auto* point : *list)
                if (point != nullptr && ! point->XreConnectIOLinks())
                    childOk = false;
        if (! childOk)
        {
            XLogger::Xlog (XLOG_ERROR, "XBaseContainer::XreConnectChildComponentLinks: Error reconnecting links of component "
                                           + juce::String ((int) component->componentID));
            ok = false;
        }
    }
    return ok;
}
