#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "foundation/XLogger.h"

XGenericProtocolDefinitionLibrary::~XGenericProtocolDefinitionLibrary()
{
    nameRegistry.clear();
}

void XGenericProtocolDefinitionLibrary::XcleanupLibraries()
{
    XObjectDefinitionLibrary::XcleanupLibraries();
    nameRegistry.clear();
}

void XGenericProtocolDefinitionLibrary::xregisterName (const juce::String& protocolName)
{
    const auto key = XgetNameKey (protocolName);
    if (nameRegistry.contains (key))
    {
        XLogger::Xlog (XLOG_ERROR, "XUniqueName::XaddName: Duplicate name already exists Name=\"" + protocolName + "\"");
        return;
    }
    nameRegistry.set (key, key);
}

bool XGenericProtocolDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    const auto protocolName = definition != nullptr ? definition->name : juce::String();
    if (! XObjectDefinitionLibrary::xaddDefinition (definition))
        return false;
    xregisterName (protocolName);
    return true;
}

void XGenericProtocolDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition != nullptr && XfindDefinition (definition->definitionID) == definition)
    {
        const auto key = XgetNameKey (definition->name);
        if (nameRegistry.contains (key))
            nameRegistry.remove (key);
    }
    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XGenericProtocolDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    auto* protocol = new XGenericProtocolDefinition();
    if (protocol->XloadXML (element) == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
        delete protocol;
        return false;
    }
    xaddDefinition (protocol);
    return true;
}

bool XGenericProtocolDefinitionLibrary::XisNameRegistered (const juce::String& protocolName) const
{
    return nameRegistry.contains (XgetNameKey (protocolName));
}
