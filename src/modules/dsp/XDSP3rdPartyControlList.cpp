/*
 * Keeps the 3rd-party control configurations of one DSP module in a juce::HashMap from the
 * parameter's packed key to an owned entry, and saves and loads them as XML. Entries enter only
 * through xaddConfig, which refuses a null entry or a key that is already present. Cloning and
 * loading release their unique_ptr only when that add succeeds. Entries are listed and written in
 * the hash map's walk order, not in key order.
 */
#include "modules/dsp/XDSP3rdPartyControlList.h"
#include "modules/XModulePreset.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XDSP3rdPartyConfigData::C_3rdPartyNameTag (" N=\"");
const juce::String XDSP3rdPartyConfigData::C_endQuote ("\"");
const int XDSP3rdPartyConfigData::C_typeNameID[4] = { 453, 492, 491, 490 };

const juce::String XDSP3rdPartyControlList::C_listElement ("DSP_3RDPARTY_LIST");
const juce::String XDSP3rdPartyControlList::C_entryElement ("DSP_3RD_PARTY");
const juce::String XDSP3rdPartyControlList::C_maxConfigTag (" MAX_CONFIG=\"");

juce::uint32 XDSP3rdPartyConfigData::XgetKey()
{
    // The key is packed on the first call and cached; the all-ones value marks it as not yet
    // computed, and later changes to the description do not change the cached key.
    if (keyCache == 0xFFFFFFFFu)
        keyCache = (juce::uint32) XModuleValue::XpackKey (description.moduleType, description.channel, description.aux,
                                                          description.param);
    return keyCache;
}

//==============================================================================
XDSP3rdPartyControlList::~XDSP3rdPartyControlList()
{
    XremoveAllConfigs();
}

void XDSP3rdPartyControlList::XremoveAllConfigs()
{
    // The map holds raw pointers, so each entry is deleted before the map is cleared.
    for (EntryMap::Iterator it (entries); it.next();)
        delete it.getValue();
    entries.clear();
}

juce::Array<XDSP3rdPartyConfigData*> XDSP3rdPartyControlList::XgetEntriesInOrder() const
{
    juce::Array<XDSP3rdPartyConfigData*> ordered;
    for (EntryMap::Iterator it (entries); it.next();)
        ordered.add (it.getValue());
    return ordered;
}

XDSP3rdPartyConfigData* XDSP3rdPartyControlList::XgetConfig (juce::uint32 key) const
{
    // Keys are stored as int, so a key with the top bit set is cast the same way on every lookup.
    return entries.contains ((int) key) ? entries[(int) key] : nullptr;
}

bool XDSP3rdPartyControlList::xaddConfig (XDSP3rdPartyConfigData* entry)
{
    // A duplicate or null entry is refused, and ownership stays with the caller.
    if (entry == nullptr || entries.contains ((int) entry->XgetKey()))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list");
        return false;
    }
    entries.set ((int) entry->XgetKey(), entry);
    return true;
}

bool XDSP3rdPartyControlList::xremoveConfig (juce::uint32 key)
{
    auto* entry = XgetConfig (key);
    if (entry == nullptr)
        return false;
    // The entry is deleted only after it has left the map, so the map never holds a freed pointer.
    entries.remove ((int) key);
    if (entries.contains ((int) key))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyControlList::xremoveConfig: Error removing 3rd party config from list");
        return false;
    }
    delete entry;
    return true;
}

void XDSP3rdPartyControlList::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    // 100 is also the value a loaded list gets when MAX_CONFIG is absent.
    maximum = 100;
}

void XDSP3rdPartyControlList::XobjectClone (XBaseObject* target, bool flag)
{
    XBaseObject::XobjectClone (target, flag);
    auto* other = dynamic_cast<XDSP3rdPartyControlList*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyControlList::XobjectClone: Invalid object type!");
        return;
    }
    if (other == this)
        return;
    other->maximum = maximum;
    // Only the name and description are copied; the fill fields start at their defaults. Entries
    // are added alongside what the target holds, and where the target already has a key, its own
    // entry stays.
    for (EntryMap::Iterator it (entries); it.next();)
    {
        auto* source = it.getValue();
        if (source == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyControlList::XobjectClone: Error cloning key: "
                                           + juce::String::toHexString ((juce::uint32) it.getKey()).paddedLeft ('0', 8));
            continue;
        }
        auto copy = std::make_unique<XDSP3rdPartyConfigData>();
        copy->name = source->name;
        copy->description = source->description;
        if (other->xaddConfig (copy.get()))
            copy.release();
    }
}

bool XDSP3rdPartyControlList::XloadXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;
    // An absent attribute gives 100; a present one is parsed from its leading digits.
    maximum = element->hasAttribute ("MAX_CONFIG") ? XUtility::XparseLeadingInt (element->getStringAttribute ("MAX_CONFIG")) : 100;
    return true;
}

bool XDSP3rdPartyControlList::XloadXML (juce::XmlElement* element)
{
    if (! XloadXMLAttribute (element))
        return false;
    // Entries are added to those already held; a later entry whose key is already present is
    // dropped.
    for (auto* child : element->getChildIterator())
    {
        if (child->getTagName() != C_entryElement)
            continue;
        auto entry = std::make_unique<XDSP3rdPartyConfigData>();
        entry->name = child->getStringAttribute ("N");
        entry->description.XloadDSPParamDescriptionXMLAttribute (child);
        if (xaddConfig (entry.get()))
            entry.release();
    }
    return true;
}

bool XDSP3rdPartyControlList::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XBaseObject::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_maxConfigTag + juce::String ((juce::uint32) maximum) + C_endQuote);
}

bool XDSP3rdPartyControlList::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_listElement) || ! XBaseObject::XupdateXML (stream, first, second, third))
        return false;
    // Each entry is written as its description attributes followed by the escaped name N, in
    // hash-map walk order.
    for (auto* entry : XgetEntriesInOrder())
    {
        if (! XXMLUtility::XappendText (stream, "\n<" + C_entryElement)
            || ! entry->description.XupdateDSPParamDescriptionXMLAttribute (stream)
            || ! XXMLUtility::XappendText (stream, XDSP3rdPartyConfigData::C_3rdPartyNameTag
                                                       + XXMLUtility::XconvertTextForXML (entry->name)
                                                       + XDSP3rdPartyConfigData::C_endQuote + "></" + C_entryElement + ">"))
            return false;
    }
    return XXMLUtility::XappendText (stream, "\n</" + C_listElement + ">");
}
