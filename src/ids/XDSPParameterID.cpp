/*
 * Gives every parameter address its neutral base behaviour. Comparisons answer false, getters
 * return zero or empty text, setters ignore their value, the key generators hand back the stored
 * proxy key or 0, and there is no visitor call and no copy. The one real state here is the
 * description name, read from the DESC_NAME attribute and written back as that attribute after a
 * derived class's attributes are streamed.
 */
#include "ids/XDSPParameterID.h"
#include "foundation/XXMLUtility.h"

const juce::String XDSPParameterID::C_endQuote ("\"");
const juce::String XDSPParameterID::C_paramDescNameTag (" DESC_NAME=\"");

namespace
{
    const juce::String& emptyText()
    {
        // A function-local static, so the reference that XgetModuleDefinitionName returns stays
        // valid after the call.
        static const juce::String empty;
        return empty;
    }
}

XDSPParameterID::XDSPParameterID() = default;
XDSPParameterID::~XDSPParameterID() = default;

void XDSPParameterID::Xaccept (XDSPParameterIDVisitor&) {}
void XDSPParameterID::Xaccept (XDSPParameterIDConstVisitor&) const {}
std::unique_ptr<XDSPParameterID> XDSPParameterID::XcreateCopy() const { return nullptr; }
bool XDSPParameterID::XisOnDSPType (VelmarDSPType) const { return false; }

bool XDSPParameterID::XloadDSPParamXML (juce::XmlElement* element)
{
    return XloadDSPParamXMLAttribute (element);
}

bool XDSPParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    // A null element, or one without the attribute, leaves the name empty; loading never fails
    // here.
    descriptionName = element != nullptr ? element->getStringAttribute ("DESC_NAME") : juce::String();
    return true;
}

bool XDSPParameterID::XupdateDSPParamXML (juce::FileOutputStream* stream)
{
    // The first failed append ends the call with false. DESC_NAME is written only for a non-empty
    // name, with the name escaped for XML.
    if (! XupdateDSPParamXMLAttribute (stream))
        return false;
    if (descriptionName.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, C_paramDescNameTag + XXMLUtility::XconvertTextForXML (descriptionName) + C_endQuote))
        return false;
    return XXMLUtility::XappendText (stream, ">");
}

bool XDSPParameterID::XupdateDSPParamXMLAttribute (juce::FileOutputStream*) { return true; }
bool XDSPParameterID::XisPeriodicBroadcastFromNetwork() const { return false; }
bool XDSPParameterID::XneedPeriodicQueryFromNetwork() const { return true; }
bool XDSPParameterID::XisTheSame (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSimilarModuleType (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisTheSameDevice (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisTheSameModulePermID (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisSimilarModuleParamType (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisTheSameChannel (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisTheSameAux (const XDSPParameterID*) const { return false; }
bool XDSPParameterID::XisTheSameParamID (const XDSPParameterID*) const { return false; }

void XDSPParameterID::XcopyFromIDObject (const XDSPParameterID* other)
{
    // Only the description name is copied; the proxy key stays as it was. A null source changes
    // nothing.
    if (other != nullptr)
        descriptionName = other->descriptionName;
}

juce::uint64 XDSPParameterID::XgetDevicePhysicalID() const { return 0; }
juce::uint16 XDSPParameterID::XgetDeviceProjectPermID() const { return 0; }
juce::uint16 XDSPParameterID::XgetModulePermID() const { return 0; }
const juce::String& XDSPParameterID::XgetModuleDefinitionName() const { return emptyText(); }
juce::uint8 XDSPParameterID::XgetDSPModType() const { return 0; }
juce::uint8 XDSPParameterID::XgetDSPChannelID() const { return 0; }
juce::uint8 XDSPParameterID::XgetDSPAuxID() const { return 0; }
juce::uint8 XDSPParameterID::XgetDSPParamID() const { return 0; }
void XDSPParameterID::XsetDevicePhysicalID (juce::uint64) {}
void XDSPParameterID::XsetDeviceProjectPermID (juce::uint16) {}
void XDSPParameterID::XsetModulePermID (juce::uint16) {}
void XDSPParameterID::XsetModuleDefinitionName (const juce::String&) {}
void XDSPParameterID::XsetModuleDefinitionName (const char*) {}
void XDSPParameterID::XsetDSPModType (juce::uint8) {}
void XDSPParameterID::XsetDSPChannelID (juce::uint8) {}
void XDSPParameterID::XsetDSPAuxID (juce::uint8) {}
void XDSPParameterID::XsetDSPParamID (juce::uint8) {}
// Both proxy-key calls return the stored key as is; neither computes one at this level.
juce::uint64 XDSPParameterID::XgenerateProxyKey() { return proxyKey; }
juce::uint32 XDSPParameterID::XgenerateParamKey() { return 0; }
juce::uint64 XDSPParameterID::XregenerateProxyKey() { return proxyKey; }
juce::uint32 XDSPParameterID::XregenerateParamKey() { return 0; }
