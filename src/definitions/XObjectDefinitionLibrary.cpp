/*
 * Holds all the definitions of one kind and fills itself from library XML, from either an embedded
 * resource or the user file of custom generic protocols. Both sources end in a parsed root, which
 * xloadLibraryElement walks as VELMAR, then LIBRARY, then DEFINITION. Each DEFINITION element goes
 * to the subclass's xloadComponentDefinition, which calls xloadDefinition: XloadXML first, then
 * xaddDefinition. idMap owns the definitions. nameMap points at the same objects through a 64-bit
 * hash of the name, and the first definition with a name wins. Definitions taken out of the maps
 * wait in retired until XcleanupLibraries deletes them.
 */
#include "definitions/XObjectDefinitionLibrary.h"
#include "foundation/XLogger.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XXMLUtility.h"
#include <BinaryData.h>

XObjectDefinitionLibrary::XObjectDefinitionLibrary (const char* className)
    : libraryClassName (className)
{
}

XObjectDefinitionLibrary::~XObjectDefinitionLibrary()
{
    // The qualified call names this class's version; inside a destructor a derived override would
    // not be reached anyway.
    XObjectDefinitionLibrary::XcleanupLibraries();
}

void XObjectDefinitionLibrary::XcleanupLibraries()
{
    // Deletion goes through idMap only. nameMap holds the same pointers and is cleared without
    // deleting, and definitions kept under a duplicate name live in idMap alone, so they are
    // deleted here as well.
    for (juce::HashMap<int, XObjectDefinition*>::Iterator it (idMap); it.next();)
        delete it.getValue();
    nameMap.clear();
    idMap.clear();
    // Retired definitions are in neither map, so they are deleted separately.
    for (auto* definition : retired)
        delete definition;
    retired.clear();
}

bool XObjectDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xaddDefinition: Null definition to add, skipping");
        return false;
    }

    // The uint32 ID is cast to an int key, so distinct IDs stay distinct keys, even those above
    // the int range.
    const auto key = (int) definition->definitionID;
    if (idMap.contains (key))
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id="
                                       + juce::String (definition->definitionID));
        // The earlier definition stays; the refused one is not kept anywhere, so it goes.
        if (idMap[key] != definition)
            delete definition;
        return false;
    }
    idMap.set (key, definition);

    // The key is the name's 64-bit hash, so two different names with the same hash also count as a
    // duplicate here.
    const auto nameKey = definition->name.hashCode64();
    if (nameMap.contains (nameKey))
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name="
                                       + definition->name);
        // The definition stays in the library and can be found by ID, but a lookup by name keeps
        // returning the earlier one.
        return true;
    }
    nameMap.set (nameKey, definition);
    return true;
}

void XObjectDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xremoveDefinition: Null definition to remove, skipping");
        return;
    }

    const auto key = (int) definition->definitionID;
    // Acts only when the map holds this very pointer; another definition that has the same ID is
    // left in place.
    if (idMap.contains (key) && idMap[key] == definition)
    {
        idMap.remove (key);
        const auto nameKey = definition->name.hashCode64();
        // The name entry goes only if it points at this definition, so the first-wins entry of
        // another definition with the same name stays.
        if (nameMap.contains (nameKey) && nameMap[nameKey] == definition)
            nameMap.remove (nameKey);
        // Nothing is deleted here; XcleanupLibraries frees the retired definitions.
        retired.addIfNotAlreadyThere (definition);
    }
    // A definition already retired, or one this library never held, is left alone so that
    // it is never deleted twice.
}

bool XObjectDefinitionLibrary::xloadDefinition (XObjectDefinition* definition, juce::XmlElement* element)
{
    // The definition is owned on both paths, kept by the library or deleted below. True is
    // returned even when xaddDefinition refuses a duplicate ID and deletes it.
    if (definition->XloadXML (element) != 0)
    {
        xaddDefinition (definition);
        return true;
    }
    XLogger::Xlog (XLOG_ERROR, juce::String (libraryClassName)
                                   + "->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
    delete definition;
    return false;
}

bool XObjectDefinitionLibrary::xloadLibraryElement (juce::XmlElement& root)
{
    // Any other root tag is not an error: the call succeeds with nothing loaded.
    if (! root.getTagName().equalsIgnoreCase ("VELMAR"))
        return true;

    for (auto* library : root.getChildIterator())
    {
        // Tags are compared without case, and other children are skipped.
        if (! library->getTagName().equalsIgnoreCase ("LIBRARY"))
            continue;
        // Stops at the first DEFINITION that the subclass refuses with false, and keeps the
        // definitions added before it.
        for (auto* definition : library->getChildIterator())
            if (definition->getTagName().equalsIgnoreCase ("DEFINITION"))
                if (! xloadComponentDefinition (definition))
                    return false;
    }
    return true;
}

bool XObjectDefinitionLibrary::XloadLibraryText (const juce::String& text, const juce::String& sourceName)
{
    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();
    // Empty text, for example from a missing resource, gives no document element and ends here
    // with a logged error.
    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:"
                                       + sourceName + " *** Error : " + document.getLastParseError());
        return false;
    }
    return xloadLibraryElement (*root);
}

bool XObjectDefinitionLibrary::XloadLibraryXML (const char* resourceName)
{
    int size = 0;
    const char* data = nullptr;
    // A null or empty name leaves data null, so the text stays empty and parsing fails below.
    if (resourceName != nullptr && *resourceName != 0)
        data = BinaryData::getNamedResource (resourceName, size);

    juce::String text;
    if (data != nullptr && size > 0)
    {
        // The text up to the first zero byte.
        const auto length = (size_t) size;
        // Only the bytes before the first zero byte are used: with size 10 and a zero at offset 8,
        // the string has 8 bytes.
        const auto* end = static_cast<const char*> (std::memchr (data, 0, length));
        text = juce::String::fromUTF8 (data, (int) (end != nullptr ? (size_t) (end - data) : length));
    }
    return XloadLibraryText (text, juce::String (juce::CharPointer_UTF8 (resourceName != nullptr ? resourceName : "")));
}

juce::String XObjectDefinitionLibrary::XgetConfigFilePath()
{
    // Settings must be initialized before dataFolder is read.
    XSystemSetting::XguardInitialized();
    const auto& dataFolder = XSystemSetting::C_Singleton.dataFolder;
    if (dataFolder.isEmpty())
        return {};
    return dataFolder + "/" + "ConfigXML" + "/" + "CustomGenericProtocolConf.xml";
}

bool XObjectDefinitionLibrary::XloadLibraryConfigFile (const char*)
{
    const auto path = XgetConfigFilePath();
    // A relative path is refused, so the file is never resolved against the current working
    // directory.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);
    if (! file.existsAsFile())
        return false;

    juce::String application, version;
    VelmarOemID oem {};
    // A file that is not a library-type document is refused before its whole content is read.
    if (XXMLUtility::XretrieverVelmarXMLType (file, application, version, oem) != VELMAR_XML_LIBRARY)
        return false;

    // Read under a size cap and parsed as text, so no outside reference is followed.
    juce::String text;
    // A file above the cap leaves text empty, which then fails to parse and is logged. The read
    // limit also caps the bytes read if the file grew after the size check.
    if (file.getSize() <= C_maxConfigFileBytes)
    {
        juce::FileInputStream in (file);
        if (in.openedOk())
        {
            juce::MemoryBlock data;
            in.readIntoMemoryBlock (data, (ssize_t) C_maxConfigFileBytes);
            text = data.toString();
        }
    }

    juce::String error;
    auto root = XXMLUtility::XparseXMLText (text, error);
    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XObjectDefinitionLibrary->XloadLibraryConfigFile: Cannot Parse XML from file:")
                                       + "CustomGenericProtocolConf.xml" + " *** Error : " + error);
        return false;
    }
    return xloadLibraryElement (*root);
}

juce::Array<int> XObjectDefinitionLibrary::XgetDefinitionIDList() const
{
    juce::Array<int> ids;
    // Follows HashMap iteration order, which is not sorted by ID.
    for (juce::HashMap<int, XObjectDefinition*>::Iterator it (idMap); it.next();)
    {
        if (it.getValue() == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XObjectDeifnitionLibrary->XgetDefinitionIDList: Detected Null definition in hashmap");
            // The placeholder 0 for a null entry keeps this list as long as XgetNumDefinitions and
            // aligned index by index with the description list.
            ids.add (0);
            continue;
        }
        ids.add ((int) it.getValue()->definitionID);
    }
    return ids;
}

juce::StringArray XObjectDefinitionLibrary::XgetDefinitionDescriptionList() const
{
    juce::StringArray descriptions;
    for (juce::HashMap<int, XObjectDefinition*>::Iterator it (idMap); it.next();)
    {
        if (it.getValue() == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XObjectDeifnitionLibrary->XgetDefinitionDescriptionList: Detected Null definition in hashmap");
            // The empty placeholder keeps the same index alignment as the ID list.
            descriptions.add ({});
            continue;
        }
        descriptions.add (it.getValue()->description);
    }
    return descriptions;
}

XObjectDefinition* XObjectDefinitionLibrary::XfindDefinition (juce::uint32 definitionID) const
{
    // An unknown ID gives null, since HashMap's operator[] returns a default value for a missing
    // key.
    return idMap[(int) definitionID];
}

XObjectDefinition* XObjectDefinitionLibrary::XfindDefinition (const juce::String& definitionName) const
{
    // Looks up the name's hash and returns the first definition added under it, or null.
    return nameMap[definitionName.hashCode64()];
}
