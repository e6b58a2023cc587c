/*
 * Keeps the protocol library's name registry in step with its definitions. Names are keyed by
 * XUniqueName::XgenerateNameKey, so lookups ignore letter case. A name is registered only after
 * the base library accepts the definition. It is removed only when the removed definition is the
 * one stored under its ID. The registry is cleared on cleanup and on destruction. Loading builds a
 * protocol from XML and deletes it when its load returns 0.
 */
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "foundation/XLogger.h"

XGenericProtocolDefinitionLibrary::~XGenericProtocolDefinitionLibrary()
{
    nameRegistry.names.clear();
}

void XGenericProtocolDefinitionLibrary::XcleanupLibraries()
{
    XObjectDefinitionLibrary::XcleanupLibraries();
    nameRegistry.names.clear();
}

bool XGenericProtocolDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    // The name is taken before the base call, and a null definition yields an empty name. It is
    // registered only if the base accepts.
    const auto protocolName = definition != nullptr ? definition->name : juce::String();
    if (! XObjectDefinitionLibrary::xaddDefinition (definition))
        return false;
    nameRegistry.XaddName (protocolName);
    return true;
}

void XGenericProtocolDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    // The identity check keeps a different object that shares the ID from unregistering the stored
    // protocol's name.
    if (definition != nullptr && XfindDefinition (definition->definitionID) == definition)
    {
        // Same key form as XisNameRegistered, so the case-insensitive entry is the one found.
        const auto key = XUniqueName::XgenerateNameKey (definition->name);
        if (nameRegistry.names.contains (key))
            nameRegistry.names.remove (key);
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
    // For example, "MyProto" and "myproto" give the same key.
    return nameRegistry.names.contains (XUniqueName::XgenerateNameKey (protocolName));
}
