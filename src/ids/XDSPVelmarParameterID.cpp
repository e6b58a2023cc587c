/*
 * Identifies one DSP parameter of a Velmar-family device and carries that identity between XML,
 * numeric keys and a slash-separated target string. Loading accepts a long attribute spelling,
 * recognised by a non-empty MOD_DEF_NAME, and a short one. Saving always writes the short
 * spelling, so a saved file reads back through the short branch. The XisSame family compares
 * chosen subsets of fields and fails when the other object is not this class. For the ORVANE type
 * the target string is cached in controlString, rebuilt only when its source fields change or the
 * dirty flag is set, and can be parsed back into the fields.
 */
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XIdentityText.h"

const juce::String XDSPVelmarParameterID::C_emptyProtocolString;
// All three start tags are 5 characters long, which the decoder relies on when it takes the module
// name from index 5.
const juce::String XDSPVelmarParameterID::C_dspStringStartTag ("/DSP/");
const juce::String XDSPVelmarParameterID::C_dspBinaryStringStartTag ("/D_B/");
const juce::String XDSPVelmarParameterID::C_ctlStringStartTag ("/CTL/");
const juce::String XDSPVelmarParameterID::C_stringSepTag ("/");
const juce::String XDSPVelmarParameterID::C_dspPrototypTypeTag (" DSP_TYPE=\"");
const juce::String XDSPVelmarParameterID::C_orvaneProcessTypeTag (" ORV_PROC_T=\"");

namespace
{
    // Compares only the four description bytes, the fields that both the param key and the target
    // string carry.
    bool sameDescription (const XDSPParameterDescription& a, const XDSPParameterDescription& b)
    {
        return a.moduleType == b.moduleType && a.channel == b.channel && a.aux == b.aux && a.param == b.param;
    }
}

//==============================================================================
void XDSPParameterDescription::XloadDSPParamDescriptionXMLAttribute (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    // An element counts as long form when MOD_DEF_NAME is non-empty. Each value is then cut to its
    // low 8 bits by the cast. A null element leaves the fields unchanged.
    const bool longForm = element->getStringAttribute ("MOD_DEF_NAME").isNotEmpty();
    moduleType = (juce::uint8) xidLeadingBits (element->getStringAttribute (longForm ? "MOD_TYPE" : "MT"));
    channel = (juce::uint8) xidLeadingBits (element->getStringAttribute (longForm ? "CHNL_ID" : "C"));
    aux = (juce::uint8) xidLeadingBits (element->getStringAttribute (longForm ? "AUX_ID" : "A"));
    param = (juce::uint8) xidLeadingBits (element->getStringAttribute (longForm ? "PARAM_ID" : "P"));
}

bool XDSPParameterDescription::XupdateDSPParamDescriptionXMLAttribute (juce::FileOutputStream* stream) const
{
    // Stops at the first append that fails, so a false return may leave part of the attributes in
    // the stream.
    return XXMLUtility::XappendAttribute (stream, "MT", juce::String ((int) moduleType))
        && XXMLUtility::XappendAttribute (stream, "C", juce::String ((int) channel))
        && XXMLUtility::XappendAttribute (stream, "A", juce::String ((int) aux))
        && XXMLUtility::XappendAttribute (stream, "P", juce::String ((int) param));
}

//==============================================================================
XDSPVelmarParameterID::XDSPVelmarParameterID() = default;
XDSPVelmarParameterID::~XDSPVelmarParameterID() = default;

bool XDSPVelmarParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    // A null element is reported as success with nothing changed.
    if (element == nullptr)
        return true;

    descriptionName = element->getStringAttribute ("DESC_NAME");
    dspType = (VelmarDSPType) (juce::int32) (juce::uint32) xidAttributeBits (element, "DSP_TYPE");
    processType = (XOrvaneProcessType) (juce::int32) (juce::uint32) xidAttributeBits (element, "ORV_PROC_T");

    const auto longName = element->getStringAttribute ("MOD_DEF_NAME");
    if (longName.isNotEmpty())
    {
        moduleDefinitionName = longName;
        modulePermID = (juce::uint16) xidAttributeBits (element, "MOD_ID");
        // The long form carries no physical ID, so that ID is reset to 0, and DEV_ID fills the
        // project perm ID.
        devicePhysicalID = 0;
        deviceProjectPermID = (juce::uint16) xidAttributeBits (element, "DEV_ID");
    }
    else
    {
        moduleDefinitionName = element->getStringAttribute ("MN");
        modulePermID = (juce::uint16) xidAttributeBits (element, "MID");
        devicePhysicalID = xidAttributeBits (element, "DEVICE_PHYSICAL_ID");
        deviceProjectPermID = (juce::uint16) xidAttributeBits (element, "DEVICE_PERM_ID");
    }
    description.XloadDSPParamDescriptionXMLAttribute (element);
    // Runs last, so an ORVANE target string is built from the fields just loaded. Other DSP types
    // keep their string as it was.
    XupdateVelmarControlString();
    return true;
}

bool XDSPVelmarParameterID::XupdateDSPParamXML (juce::FileOutputStream* stream)
{
    return XXMLUtility::XappendText (stream, "\n<DSP_CONTROL")
        && XDSPParameterID::XupdateDSPParamXML (stream)
        && XXMLUtility::XappendText (stream, "\n</DSP_CONTROL>");
}

bool XDSPVelmarParameterID::XupdateDSPParamXMLAttribute (juce::FileOutputStream* stream)
{
    // Attribute order is process type, DSP type, MN, the three IDs, then MT, C, A and P. The
    // process type and the three IDs are left out when 0. MN is written escaped even when empty.
    if (processType != 0
        && ! XXMLUtility::XappendText (stream, C_orvaneProcessTypeTag + juce::String ((int) processType) + C_endQuote))
        return false;
    if (! XXMLUtility::XappendText (stream, C_dspPrototypTypeTag + juce::String ((int) dspType) + C_endQuote))
        return false;
    if (! XXMLUtility::XappendEscapedAttribute (stream, "MN", moduleDefinitionName))
        return false;
    if (modulePermID != 0 && ! XXMLUtility::XappendAttribute (stream, "MID", juce::String ((int) modulePermID)))
        return false;
    if (devicePhysicalID != 0 && ! XXMLUtility::XappendAttribute (stream, "DEVICE_PHYSICAL_ID", juce::String (devicePhysicalID)))
        return false;
    if (deviceProjectPermID != 0 && ! XXMLUtility::XappendAttribute (stream, "DEVICE_PERM_ID", juce::String ((int) deviceProjectPermID)))
        return false;
    return description.XupdateDSPParamDescriptionXMLAttribute (stream);
}

bool XDSPVelmarParameterID::XisPeriodicBroadcastFromNetwork() const
{
    // Only module type 1 counts as broadcast. Every other type needs a periodic query, which is
    // the complement below.
    return description.moduleType == 1;
}

bool XDSPVelmarParameterID::XneedPeriodicQueryFromNetwork() const
{
    return ! XisPeriodicBroadcastFromNetwork();
}

bool XDSPVelmarParameterID::XisTheSame (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    // Every field must match, including the name. An empty name makes the result false even
    // against an identical copy.
    return o != nullptr
        && dspType == o->dspType
        && processType == o->processType
        && moduleDefinitionName.isNotEmpty() && moduleDefinitionName == o->moduleDefinitionName
        && devicePhysicalID == o->devicePhysicalID
        && deviceProjectPermID == o->deviceProjectPermID
        && modulePermID == o->modulePermID
        && sameDescription (description, o->description);
}

bool XDSPVelmarParameterID::XisSimilarModuleType (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    return o != nullptr && moduleDefinitionName.isNotEmpty() && moduleDefinitionName == o->moduleDefinitionName;
}

bool XDSPVelmarParameterID::XisTheSameDevice (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    return o != nullptr && devicePhysicalID == o->devicePhysicalID && deviceProjectPermID == o->deviceProjectPermID;
}

bool XDSPVelmarParameterID::XisTheSameModulePermID (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    return o != nullptr && modulePermID == o->modulePermID;
}

bool XDSPVelmarParameterID::XisSimilarModuleParamType (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    // Channel and aux are ignored, so the same parameter of one module type on different channels
    // counts as similar.
    return o != nullptr
        && description.moduleType == o->description.moduleType
        && description.param == o->description.param
        && moduleDefinitionName.isNotEmpty() && moduleDefinitionName == o->moduleDefinitionName;
}

bool XDSPVelmarParameterID::XisTheSameChannel (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    return o != nullptr && description.channel == o->description.channel;
}

bool XDSPVelmarParameterID::XisTheSameAux (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    return o != nullptr && description.aux == o->description.aux;
}

bool XDSPVelmarParameterID::XisTheSameParamID (const XDSPParameterID* other) const
{
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    return o != nullptr && description.param == o->description.param;
}

std::unique_ptr<XDSPParameterID> XDSPVelmarParameterID::XcreateCopy() const
{
    auto copy = std::make_unique<XDSPVelmarParameterID>();
    copy->XcopyFromIDObject (this);
    return copy;
}

void XDSPVelmarParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    XDSPParameterID::XcopyFromIDObject (other);
    // The base part is copied first in every case. For another class, or a copy onto itself,
    // nothing more happens. The built snapshot and the dirty flag travel with controlString, so
    // the copy's cache check agrees with its string.
    const auto* o = dynamic_cast<const XDSPVelmarParameterID*> (other);
    if (o == nullptr || o == this)
        return;

    dspType = o->dspType;
    processType = o->processType;
    controlString = o->controlString;
    controlStringDirty = o->controlStringDirty;
    builtModuleDefinitionName = o->builtModuleDefinitionName;
    builtModulePermID = o->builtModulePermID;
    builtDescription = o->builtDescription;
    devicePhysicalID = o->devicePhysicalID;
    deviceProjectPermID = o->deviceProjectPermID;
    modulePermID = o->modulePermID;
    moduleDefinitionName = o->moduleDefinitionName;
    description = o->description;
}

void XDSPVelmarParameterID::XsetModuleDefinitionName (const char* newName)
{
    if (newName == nullptr)
    {
        moduleDefinitionName = {};
        return;
    }
    const auto* bytes = reinterpret_cast<const juce::uint8*> (newName);
    const size_t length = std::strlen (newName);
    juce::String text;
    // Names longer than 8 bytes keep at most their first 8 bytes, ending early at a 0xFF byte.
    // Shorter names are taken whole, 0xFF included. Each byte becomes the character of the same
    // value: "ABCDEFGHIJ" gives "ABCDEFGH".
    if (length > 8)
    {
        for (size_t i = 0; i < 8 && bytes[i] != 0 && bytes[i] != 0xFF; ++i)
            text += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    }
    else
    {
        for (size_t i = 0; i < length; ++i)
            text += juce::String::charToString ((juce::juce_wchar) bytes[i]);
    }
    moduleDefinitionName = text;
}

juce::uint32 XDSPVelmarParameterID::XgenerateParamKey()
{
    // The key stays cached until paramKey is reset to C_paramKeyNotMade. A description change
    // alone does not refresh it; XregenerateParamKey does.
    if (paramKey != C_paramKeyNotMade)
        return paramKey;
    return XregenerateParamKey();
}

juce::uint32 XDSPVelmarParameterID::XregenerateParamKey()
{
    // One byte per field, from high to low: module type 3, channel 1, aux 0 and param 7 give
    // 0x03010007.
    paramKey = ((juce::uint32) description.moduleType << 24) | ((juce::uint32) description.channel << 16)
             | ((juce::uint32) description.aux << 8) | (juce::uint32) description.param;
    return paramKey;
}

juce::uint64 XDSPVelmarParameterID::XgenerateProxyKey()
{
    if (proxyKey != C_keyNotMade)
        return proxyKey;
    return xmakeProxyKey (false);
}

juce::uint64 XDSPVelmarParameterID::XregenerateProxyKey()
{
    return xmakeProxyKey (true);
}

// The flag only decides whether the Kalimbre param key is re-packed. Both branches overwrite
// proxyKey.
juce::uint64 XDSPVelmarParameterID::xmakeProxyKey (bool regenerate)
{
    if (dspType == VELMAR_DSP_TYPE_KALIMBRE)
    {
        const auto text = moduleDefinitionName + juce::String ((int) modulePermID);
        // The hash of the name followed by the decimal perm ID is shifted up, so only its low 32
        // bits survive as the key's upper half.
        const auto hash = (juce::uint64) text.hashCode64();
        // A param key with bit 31 set, meaning module type 128 or more, is sign-extended and takes
        // 1 off that upper half: key 0x80000000 adds 0xFFFFFFFF80000000.
        const auto key = regenerate ? XregenerateParamKey() : XgenerateParamKey();
        // The param key is added as a signed 32-bit number.
        proxyKey = (hash << 32) + (juce::uint64) (juce::int64) (juce::int32) key;
    }
    else
    {
        // controlString is refreshed first for ORVANE and hashed as it stands for any other type.
        XupdateVelmarControlString();
        proxyKey = (juce::uint64) controlString.hashCode64();
    }
    return proxyKey;
}

void XDSPVelmarParameterID::XupdateVelmarControlString()
{
    if (dspType != VELMAR_DSP_TYPE_ORVANE)
        return;
    // The snapshot compared covers the perm ID, name and description. processType is not in it, so
    // a change to processType alone triggers a rebuild only once controlStringDirty is set.
    if (! controlStringDirty
        && modulePermID == builtModulePermID
        && moduleDefinitionName == builtModuleDefinitionName
        && sameDescription (description, builtDescription))
        return;

    controlStringDirty = false;
    builtModulePermID = modulePermID;
    builtModuleDefinitionName = moduleDefinitionName;
    builtDescription = description;
    controlString = XgenerateProtocolTargetString (processType, moduleDefinitionName, modulePermID,
                                                   description.moduleType, description.channel,
                                                   description.aux, description.param);
}

juce::String XDSPVelmarParameterID::XgenerateProtocolTargetString (XOrvaneProcessType type, const juce::String& moduleName,
                                                                   juce::uint16 permID, juce::uint8 moduleType,
                                                                   juce::uint8 channel, juce::uint8 aux, juce::uint8 param)
{
    // The binary and CTL process types choose their own tag, and every other value gets /DSP/.
    // Example: ORVANE_PROCESS_DSP, "EQ", perm 12, type 3, channel 1, aux 0 and param 7 give
    // "/DSP/EQ/12/3/1/0/7".
    const auto& prefix = type == ORVANE_PROCESS_DSP_BINARY ? C_dspBinaryStringStartTag
                       : type == ORVANE_PROCESS_CTL ? C_ctlStringStartTag
                                                    : C_dspStringStartTag;
    juce::String text (prefix);
    text << moduleName << C_stringSepTag << (int) permID << C_stringSepTag << (int) moduleType
         << C_stringSepTag << (int) channel << C_stringSepTag << (int) aux << C_stringSepTag << (int) param;
    return text;
}

bool XDSPVelmarParameterID::XdecodeParameterFromControlString (const juce::String& target)
{
    if (dspType != VELMAR_DSP_TYPE_ORVANE)
        return false;

    // The process type is set from the tag before the rest is checked, and fields are assigned as
    // they are parsed. A string refused later still leaves the fields already set.
    if (target.startsWith (C_dspStringStartTag))
        processType = ORVANE_PROCESS_DSP;
    else if (target.startsWith (C_dspBinaryStringStartTag))
        processType = ORVANE_PROCESS_DSP_BINARY;
    else if (target.startsWith (C_ctlStringStartTag))
        processType = ORVANE_PROCESS_CTL;
    else
        return false;

    const int length = target.length();
    if (length < 6)
        return false;

    // The name runs from index 5 to the next slash and may be empty. A slash inside a name ends
    // the name there.
    int separator = target.indexOf (5, C_stringSepTag);
    if (separator < 0)
        return false;
    moduleDefinitionName = target.substring (5, separator);

    juce::uint64 values[4] = {};
    for (int part = 0; part < 4; ++part)
    {
        // Each of the four fields must end in a slash: for "/DSP/EQ/12/3/1/0/7" they are 12, 3, 1
        // and 0, cut to 16 or 8 bits by the casts.
        const int start = separator + 1;
        if (start >= length)
            return false;
        separator = target.indexOf (start, C_stringSepTag);
        if (separator < 0)
            return false;
        values[part] = xidLeadingBits (target.substring (start, separator));
        switch (part)
        {
            case 0: modulePermID = (juce::uint16) values[part]; break;
            case 1: description.moduleType = (juce::uint8) values[part]; break;
            case 2: description.channel = (juce::uint8) values[part]; break;
            default: description.aux = (juce::uint8) values[part]; break;
        }
    }

    // The parameter is everything after the last slash read, with no end marker. A string that
    // ends in that slash is refused.
    const int start = separator + 1;
    if (start >= length)
        return false;
    description.param = (juce::uint8) xidLeadingBits (target.substring (start));

    // Marking dirty forces the rebuild, so controlString becomes the string generated from the
    // parsed fields, not the input text.
    controlStringDirty = true;
    XupdateVelmarControlString();
    return true;
}
