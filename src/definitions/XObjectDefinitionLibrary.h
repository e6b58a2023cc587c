#pragma once
#include "definitions/XObjectDefinition.h"

// All definitions of one kind, keyed by definition ID and by name, loaded from a definition
// library file (an embedded resource or the user file of custom generic protocols). The
// library owns its definitions; definitions taken out of the maps stay alive in the retired
// list until the next cleanup.
class XObjectDefinitionLibrary
{
public:
    explicit XObjectDefinitionLibrary (const char* libraryClassName);
    virtual ~XObjectDefinitionLibrary();

    // Deletes all definitions and empties the library.
    virtual void XcleanupLibraries();
    // Puts a definition into the maps; the library takes ownership in every case. Returns
    // false (and deletes the definition) when one with the same ID is already there.
    virtual bool xaddDefinition (XObjectDefinition* definition);
    // Takes a definition of this library out of both maps into the retired list (once).
    virtual void xremoveDefinition (XObjectDefinition* definition);
    // Makes one definition of the library's kind from a DEFINITION element and adds it.
    virtual bool xloadComponentDefinition (juce::XmlElement* element) = 0;

    // Loads the embedded resource of that name.
    bool XloadLibraryXML (const char* resourceName);
    // Loads the user file of custom generic protocols (the argument is not used).
    bool XloadLibraryConfigFile (const char* unused = nullptr);
    // Loads library text (the body of XloadLibraryXML); the source name goes into the log.
    bool XloadLibraryText (const juce::String& text, const juce::String& sourceName);

    // The IDs of the id map, in its iteration order.
    juce::Array<int> XgetDefinitionIDList() const;
    // The DESC of every definition, in the same order.
    juce::StringArray XgetDefinitionDescriptionList() const;

    XObjectDefinition* XfindDefinition (juce::uint32 definitionID) const;
    XObjectDefinition* XfindDefinition (const juce::String& definitionName) const;
    int XgetNumDefinitions() const { return idMap.size(); }
    int XgetNumRetired() const { return retired.size(); }

    const char* XgetLibraryClassName() const { return libraryClassName; }

    // <data folder>/ConfigXML/CustomGenericProtocolConf.xml; empty when there is no data folder.
    static juce::String XgetConfigFilePath();
    static constexpr juce::int64 C_maxConfigFileBytes = 64 * 1024 * 1024;

protected:
    // The common loader step: load, add on success, log and delete on refusal.
    bool xloadDefinition (XObjectDefinition* definition, juce::XmlElement* element);
    bool xloadLibraryElement (juce::XmlElement& root);

    juce::HashMap<int, XObjectDefinition*> idMap { 101 };
    juce::HashMap<juce::int64, XObjectDefinition*> nameMap { 101 };
    juce::Array<XObjectDefinition*> retired;

private:
    const char* libraryClassName;

    JUCE_DECLARE_NON_COPYABLE (XObjectDefinitionLibrary)
};
