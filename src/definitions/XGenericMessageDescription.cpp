/*
 * Holds one protocol message read from a MSG element. It keeps an owned list of fields in element
 * order, an owned list of processing proxies, and a borrowed list of the IS_PROXY fields taken
 * from the first list. Load and clone both end by rebuilding that borrowed list. xcleanup empties
 * it before the owned lists delete their objects.
 */
#include "definitions/XGenericMessageDescription.h"
#include "definitions/XDefinitionAttributeReader.h"
#include "foundation/XXMLUtility.h"

using R = XDefinitionAttributeReader;

XGenericMessageDescription::XGenericMessageDescription() = default;

XGenericMessageDescription::~XGenericMessageDescription()
{
    xcleanup();
}

juce::int32 XGenericMessageDescription::XloadXML (const juce::XmlElement* element)
{
    // A null element changes nothing and returns the current ID.
    if (element == nullptr)
        return messageID;
    messageID = R::XreadInt (element, "ID", 0);
    name = R::XreadText (element, "NAME");
    description = R::XreadText (element, "DESC");
    lookupTableID = R::XreadInt (element, "LOOKUP_TABLE", -1);
    direction = R::XreadInt (element, "IN_OUT", 0);

    // Tags are matched ignoring case. Fields are appended in element order.
    for (auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("FIELD"))
            xcreateField()->XloadXML (child);

    // A processing proxy's ID is its position among the message's child elements (text
    // between the elements does not count).
    int position = 0;
    for (auto* child : element->getChildIterator())
    {
        // Fields count toward the position too: in FIELD, FIELD, PROCESS_PROXY the proxy gets
        // position 2.
        if (child->isTextElement())
            continue;
        if (child->getTagName().equalsIgnoreCase ("PROCESS_PROXY"))
            xcreateProcessingProxy()->XloadXML (child, position);
        ++position;
    }

    // This runs after the field loop because the list holds pointers into fields.
    xregenerateDynamicProxyFieldList();
    return messageID;
}

bool XGenericMessageDescription::XupdateXML (juce::FileOutputStream* stream) const
{
    if (! (XXMLUtility::XappendText (stream, "\n<MSG")
           && XXMLUtility::XappendAttribute (stream, "ID", juce::String (messageID))
           && XXMLUtility::XappendEscapedAttribute (stream, "NAME", name)
           && XXMLUtility::XappendEscapedAttribute (stream, "DESC", description)
           && (lookupTableID < 0 || XXMLUtility::XappendAttribute (stream, "LOOKUP_TABLE", juce::String (lookupTableID)))
           && XXMLUtility::XappendAttribute (stream, "IN_OUT", juce::String (direction))
           && XXMLUtility::XappendText (stream, ">")))
        return false;
    // Fields are written before proxies, so on reading back, each proxy's position counts every
    // field ahead of it.
    for (auto* field : fields)
        if (! field->XupdateXML (stream))
            return false;
    for (auto* proxy : processingProxies)
        if (! proxy->XupdateXML (stream))
            return false;
    return XXMLUtility::XappendText (stream, "\n</MSG>");
}

void XGenericMessageDescription::XcloneObject (XGenericMessageDescription* target) const
{
    // A null target or a self-clone does nothing. Otherwise the target's earlier fields and
    // proxies are released first.
    if (target == nullptr || target == this)
        return;
    target->xcleanup();
    target->messageID = messageID;
    target->name = name;
    target->description = description;
    target->lookupTableID = lookupTableID;
    target->direction = direction;
    for (auto* field : fields)
        target->xcreateField()->XcopyFrom (*field);
    for (auto* proxy : processingProxies)
        target->xcreateProcessingProxy()->XcopyFrom (*proxy);
    // The list is rebuilt from the target's own copies, so it points into the target, not into
    // this description.
    target->xregenerateDynamicProxyFieldList();
}

XGenericFieldDescription* XGenericMessageDescription::xcreateField()
{
    return fields.add (new XGenericFieldDescription());
}

XGenericProxyParamDescription* XGenericMessageDescription::xcreateProcessingProxy()
{
    return processingProxies.add (new XGenericProxyParamDescription());
}

void XGenericMessageDescription::xregenerateDynamicProxyFieldList()
{
    // clearQuick keeps the storage; the pointers it held are owned by fields.
    dynamicProxyFields.clearQuick();
    for (auto* field : fields)
        if (field->isProxy)
            dynamicProxyFields.add (field);
}

void XGenericMessageDescription::xcleanup()
{
    // The borrowed list is emptied before the owned arrays delete the objects it points to.
    dynamicProxyFields.clear();
    processingProxies.clear();
    fields.clear();
}
