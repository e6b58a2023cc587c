/*
 * Holds one project preset's name, 16-bit ID and no-mute flag on top of the XComponent attributes,
 * and copies, loads and writes them. Loading reads attributes only, because a preset element has
 * no children. An ID of C_lastPowerOffID is both the value read when ID is absent and a marker
 * that makes writing stop after the component attributes.
 */
#include "containers/XProjectPreset.h"
#include "foundation/XLogger.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"

const juce::String XProjectPreset::C_elementName ("PROJECT_PRESET");

void XProjectPreset::XobjectInitialize()
{
    name = juce::String();
    presetID = C_noPresetID;
    noMute = true;
    XComponent::XobjectInitialize();
}

void XProjectPreset::XobjectClone (XBaseObject* target, bool flag)
{
    XComponent::XobjectClone (target, flag);
    if (auto* preset = dynamic_cast<XProjectPreset*> (target))
    {
        preset->name = name;
        preset->presetID = presetID;
        preset->noMute = noMute;
        return;
    }
    // The base clone has already run on the target, but the preset's own fields stay uncopied.
    XLogger::Xlog (XLOG_ERROR, "XProjectPreset::XobjectClone: Invalid object type!");
}

bool XProjectPreset::XloadXML (juce::XmlElement* element)
{
    return XloadXMLAttribute (element);
}

bool XProjectPreset::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;
    name = element->getStringAttribute ("NAME");
    // The cast keeps the low 16 bits: a parsed 70000 is stored as 4464, and -1 as 65535.
    presetID = element->hasAttribute ("ID") ? (juce::uint16) XUtility::XparseLeadingInt (element->getStringAttribute ("ID"))
                                            : C_lastPowerOffID;
    noMute = element->getStringAttribute ("NOMUTE") == "TRUE";
    return true;
}

bool XProjectPreset::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateLeafElement (stream, C_elementName, first, second, third);
}

bool XProjectPreset::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XComponent::XupdateXMLAttribute (stream, second, third))
        return false;
    // A reload of such an element reads ID 200 again, an empty name and noMute false, since only
    // "TRUE" sets it.
    if (presetID == C_lastPowerOffID)
        return true;
    return XXMLUtility::XappendAttribute (stream, "ID", juce::String ((int) presetID))
        && XXMLUtility::XappendEscapedAttribute (stream, "NAME", name)
        && XXMLUtility::XappendAttribute (stream, "NOMUTE", noMute ? "TRUE" : "FALSE");
}
