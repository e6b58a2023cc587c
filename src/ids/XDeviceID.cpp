/*
 * Keeps a device's identity and network settings and converts them to and from the attributes of a
 * DEVICE XML element. The broadcast address and the ip and broadcast texts are derived:
 * XtakeHostAddresses, XsetDeviceSubnetMask and loading recompute them from ip and the subnet mask.
 * Preset hashes sit in a map keyed by preset number and travel as PRESET_HASH_n attributes, for n
 * from 0 to C_maxPresetHashNumber.
 */
#include "ids/XDeviceID.h"
#include "ids/XIdentityText.h"
#include "foundation/XUtility.h"

XDeviceID::XDeviceID() = default;

void XDeviceID::XtakeHostAddresses (const juce::String& ipAddress, const juce::String& macAddress, const juce::String& newVersion)
{
    // ipText is rebuilt from the parsed bytes rather than copied from the argument.
    XUtility::XconvertStringToIPAddress (ipAddress, ip);
    ipText = XUtility::XconvertIpAddressToString (ip);

    for (int k = 0; k < 4; ++k)
        broadcast[k] = (juce::uint8) ((ip[k] & subnetMask[k]) | (juce::uint8) ~subnetMask[k]);
    broadcastText = XUtility::XconvertIpAddressToString (broadcast);

    // An empty MAC leaves mac and deviceID unchanged. Otherwise the device ID is the MAC bytes
    // packed together, with the first byte most significant.
    if (macAddress.isNotEmpty())
    {
        XUtility::XconvertStringToMacAddress (macAddress, mac);
        juce::uint64 id = 0;
        for (auto b : mac)
            id = (id << 8) | b;
        deviceID = id;
    }

    version = newVersion;
}
XDeviceID::~XDeviceID() = default;

bool XDeviceID::XloadDeviceIDXMLAttribute (juce::XmlElement* element)
{
    // A null element counts as success and changes nothing.
    if (element == nullptr)
        return true;

    // Every field is overwritten. An absent NAME, MODEL_NAME or VERSION attribute becomes an empty
    // string.
    deviceID = xidAttributeBits (element, "ID");
    name = element->getStringAttribute ("NAME");
    modelName = element->getStringAttribute ("MODEL_NAME");
    version = element->getStringAttribute ("VERSION");
    xidStringToMac (element->getStringAttribute ("MAC"), mac);
    xidStringToIp (element->getStringAttribute ("IP"), ip);
    xidStringToIp (element->getStringAttribute ("GATEWAY"), gateway);
    xidStringToIp (element->getStringAttribute ("SUBNET_MASK"), subnetMask);
    dhcp = (juce::uint8) xidAttributeBits (element, "DHCP");
    ipText = xidIpToString (ip);

    // A hash missing from the element is removed from the map, so hashes from before the load do
    // not survive it.
    for (int n = 0; n <= C_maxPresetHashNumber; ++n)
    {
        const auto hash = element->getStringAttribute ("PRESET_HASH_" + juce::String (n));
        if (hash.isNotEmpty())
            presetHashes.set ((juce::int16) n, hash);
        else
            presetHashes.remove ((juce::int16) n);
    }

    xupdateBroadcastAddress();
    return true;
}

bool XDeviceID::XupdateDeviceIDXML (juce::FileOutputStream* stream)
{
    return xupdateDeviceIDElement (stream, "DEVICE");
}

bool XDeviceID::xupdateDeviceIDElement (juce::FileOutputStream* stream, const char* tagName)
{
    const juce::String tag (tagName);
    if (! XXMLUtility::XappendText (stream, "\n<" + tag))
        return false;
    if (! XupdateDeviceIDXMLAttribute (stream, false))
        return false;
    return XXMLUtility::XappendText (stream, ">\n</" + tag + ">");
}

// The bool argument is unused here. ID and all addresses are always written. Empty NAME,
// MODEL_NAME and VERSION are left out, and a load reads them back as empty.
bool XDeviceID::XupdateDeviceIDXMLAttribute (juce::FileOutputStream* stream, bool)
{
    if (! XXMLUtility::XappendAttribute (stream, "ID", juce::String (deviceID)))
        return false;
    if (name.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "NAME", name))
        return false;
    if (modelName.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "MODEL_NAME", modelName))
        return false;
    if (version.isNotEmpty() && ! XXMLUtility::XappendEscapedAttribute (stream, "VERSION", version))
        return false;
    if (! XXMLUtility::XappendAttribute (stream, "MAC", xidMacToString (mac))
        || ! XXMLUtility::XappendAttribute (stream, "IP", xidIpToString (ip))
        || ! XXMLUtility::XappendAttribute (stream, "GATEWAY", xidIpToString (gateway))
        || ! XXMLUtility::XappendAttribute (stream, "SUBNET_MASK", xidIpToString (subnetMask))
        || ! XXMLUtility::XappendAttribute (stream, "DHCP", juce::String ((int) dhcp)))
        return false;

    // Only map entries with keys from 0 to C_maxPresetHashNumber are written.
    for (int n = 0; n <= C_maxPresetHashNumber; ++n)
        if (presetHashes.contains ((juce::int16) n)
            && ! XXMLUtility::XappendEscapedAttribute (stream, "PRESET_HASH_" + juce::String (n), presetHashes[(juce::int16) n]))
            return false;
    return true;
}

bool XDeviceID::XisTheSameID (const XDeviceID* other) const
{
    if (other == nullptr)
        return false;
    // Preset hashes, ipText and the broadcast fields are not compared.
    return deviceID == other->deviceID
        && name == other->name
        && modelName == other->modelName
        && version == other->version
        && std::memcmp (mac, other->mac, sizeof (mac)) == 0
        && std::memcmp (ip, other->ip, sizeof (ip)) == 0
        && std::memcmp (gateway, other->gateway, sizeof (gateway)) == 0
        && std::memcmp (subnetMask, other->subnetMask, sizeof (subnetMask)) == 0
        && dhcp == other->dhcp;
}

void XDeviceID::XcopyFromIDObject (const XDeviceID* source, bool keepLocal)
{
    if (source == nullptr || source == this)
        return;

    deviceID = source->deviceID;
    name = source->name;
    modelName = source->modelName;
    version = source->version;
    ipText = source->ipText;
    broadcastText = source->broadcastText;
    std::memcpy (mac, source->mac, sizeof (mac));
    std::memcpy (ip, source->ip, sizeof (ip));
    std::memcpy (gateway, source->gateway, sizeof (gateway));
    std::memcpy (subnetMask, source->subnetMask, sizeof (subnetMask));
    std::memcpy (broadcast, source->broadcast, sizeof (broadcast));
    dhcp = source->dhcp;

    // With keepLocal, this object keeps its own preset hashes; otherwise the map becomes an exact
    // copy of the source's.
    if (! keepLocal)
    {
        presetHashes.clear();
        for (juce::HashMap<juce::int16, juce::String>::Iterator it (source->presetHashes); it.next();)
            presetHashes.set (it.getKey(), it.getValue());
    }
}

void XDeviceID::XsetDeviceSubnetMask (const juce::uint8* mask)
{
    // A null mask is ignored; otherwise the broadcast address and its text follow the new mask at
    // once.
    if (mask == nullptr)
        return;
    std::memcpy (subnetMask, mask, sizeof (subnetMask));
    xupdateBroadcastAddress();
}

void XDeviceID::XsetDeviceSubnetMask (juce::uint8 b0, juce::uint8 b1, juce::uint8 b2, juce::uint8 b3)
{
    const juce::uint8 mask[4] = { b0, b1, b2, b3 };
    XsetDeviceSubnetMask (mask);
}

void XDeviceID::xupdateBroadcastAddress()
{
    for (int k = 0; k < 4; ++k)
        broadcast[k] = (juce::uint8) ((ip[k] & subnetMask[k]) | (juce::uint8) ~subnetMask[k]);
    broadcastText = xidIpToString (broadcast);
}
