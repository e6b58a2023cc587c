/*
 * Implements the process-wide definition manager. It maps each library type to its member library,
 * loads a mode's fixed sequence of embedded resources and the user file, and searches the
 * libraries in a fixed order for an ID or a name. The generic-protocol library lives on the heap
 * behind a read-write lock: loads, cleanup and swaps take the write lock, and lookups take the
 * read lock. A reload builds the new library aside, swaps it in, calls the release handler, then
 * deletes the old library.
 */
#include "definitions/XDefinitionLibraryManager.h"
#include "foundation/XLogger.h"
#include "foundation/XXMLUtility.h"

// The single instance; its libraries stay empty until XinitLibraries runs.
XDefinitionLibraryManager XDefinitionLibraryManager::C_Singleton;
// Returned, as a copy, by the list getters when the library type is out of range.
const juce::Array<int> XDefinitionLibraryManager::C_emptyIntArray;
const juce::StringArray XDefinitionLibraryManager::C_emptyStringArray;

// The generic-protocol library must stay last, because XgetDefinition returns its answer, found or
// not, without searching further. DSP comes first, so an ID held by both DSP and a later library
// resolves to the DSP definition.
const int XDefinitionLibraryManager::C_lookupOrder[VELMAR_DEF_LIB_COUNT] = {
    VELMAR_DEF_LIB_DSP, VELMAR_DEF_LIB_ORVANE_DEVICE, VELMAR_DEF_LIB_KALIMBRE_DEVICE,
    VELMAR_DEF_LIB_SYSTEM_COMPONENT, VELMAR_DEF_LIB_CONTROL, VELMAR_DEF_LIB_3RD_PARTY_CONTROL,
    VELMAR_DEF_LIB_GENERIC_CONTROL, VELMAR_DEF_LIB_CONTAINER, VELMAR_DEF_LIB_IO, VELMAR_DEF_LIB_LINK,
    VELMAR_DEF_LIB_EDITOR, VELMAR_DEF_LIB_MINI_PANEL, VELMAR_DEF_LIB_DEVICE_MODEL,
    VELMAR_DEF_LIB_DEVICE_PROCESSOR, VELMAR_DEF_LIB_CTL, VELMAR_DEF_LIB_IO_BOARD,
    VELMAR_DEF_LIB_GENERIC_PROTOCOL
};

namespace
{
    // One load: the library type to fill and the embedded resource to read into it.
    struct LoadStep
    {
        int libraryType;
        const char* resourceName;   // null: the user file of custom generic protocols
    };

    // The full console set. The Orvane-device library takes two files, and generic protocols come
    // from the embedded file and then the user file, both loaded into the same library.
    const LoadStep consoleSteps[] = {
        { VELMAR_DEF_LIB_IO, "VelmarIOConf_xml" },
        { VELMAR_DEF_LIB_LINK, "VelmarLinkConf_xml" },
        { VELMAR_DEF_LIB_DEVICE_MODEL, "VelmarDeviceModelComponentConf_xml" },
        { VELMAR_DEF_LIB_DEVICE_PROCESSOR, "VelmarDeviceProcessorConf_xml" },
        { VELMAR_DEF_LIB_IO_BOARD, "VelmarIOBoardConf_xml" },
        { VELMAR_DEF_LIB_CONTROL, "VelmarControlComponentConf_xml" },
        { VELMAR_DEF_LIB_CONTAINER, "VelmarContainerConf_xml" },
        { VELMAR_DEF_LIB_EDITOR, "VelmarEditorConf_xml" },
        { VELMAR_DEF_LIB_MINI_PANEL, "VelmarMiniPanelConf_xml" },
        { VELMAR_DEF_LIB_DSP, "VelmarDSPComponentConf_xml" },
        { VELMAR_DEF_LIB_CTL, "VelmarCTLComponentConf_xml" },
        { VELMAR_DEF_LIB_SYSTEM_COMPONENT, "VelmarSystemComponentConf_xml" },
        { VELMAR_DEF_LIB_KALIMBRE_DEVICE, "VelmarKalimbreDeviceComponentConf_xml" },
        { VELMAR_DEF_LIB_ORVANE_DEVICE, "VelmarOrvaneDeviceComponentConf_xml" },
        { VELMAR_DEF_LIB_ORVANE_DEVICE, "Velmar3rdPartyDeviceConf_xml" },
        { VELMAR_DEF_LIB_3RD_PARTY_CONTROL, "Velmar3rdPartyControlComponentConf_xml" },
        { VELMAR_DEF_LIB_GENERIC_CONTROL, "VelmarGenericControlComponentConf_xml" },
        { VELMAR_DEF_LIB_GENERIC_PROTOCOL, "VelmarGenericProtocolConf_xml" },
        { VELMAR_DEF_LIB_GENERIC_PROTOCOL, nullptr },
    };

    // Control mode loads no IO, link, processor, IO-board, editor, mini-panel or Kalimbre
    // definitions, and takes its generic protocols from the user file only.
    const LoadStep controlSteps[] = {
        { VELMAR_DEF_LIB_DEVICE_MODEL, "VelmarDeviceModelComponentConf_xml" },
        { VELMAR_DEF_LIB_CONTROL, "VelmarControlComponentConf_xml" },
        { VELMAR_DEF_LIB_CONTAINER, "VelmarContainerConf_xml" },
        { VELMAR_DEF_LIB_DSP, "VelmarDSPComponentConf_xml" },
        { VELMAR_DEF_LIB_CTL, "VelmarCTLComponentConf_xml" },
        { VELMAR_DEF_LIB_SYSTEM_COMPONENT, "VelmarSystemComponentConf_xml" },
        { VELMAR_DEF_LIB_ORVANE_DEVICE, "VelmarOrvaneDeviceComponentConf_xml" },
        { VELMAR_DEF_LIB_ORVANE_DEVICE, "Velmar3rdPartyDeviceConf_xml" },
        { VELMAR_DEF_LIB_3RD_PARTY_CONTROL, "Velmar3rdPartyControlComponentConf_xml" },
        { VELMAR_DEF_LIB_GENERIC_CONTROL, "VelmarGenericControlComponentConf_xml" },
        { VELMAR_DEF_LIB_GENERIC_PROTOCOL, nullptr },
    };

    // Reduced mode keeps device models, containers, logic modules, Orvane and third-party devices,
    // and user generic protocols.
    const LoadStep reducedSteps[] = {
        { VELMAR_DEF_LIB_DEVICE_MODEL, "VelmarDeviceModelComponentConf_xml" },
        { VELMAR_DEF_LIB_CONTAINER, "VelmarContainerConf_xml" },
        { VELMAR_DEF_LIB_CTL, "VelmarCTLComponentConf_xml" },
        { VELMAR_DEF_LIB_ORVANE_DEVICE, "VelmarOrvaneDeviceComponentConf_xml" },
        { VELMAR_DEF_LIB_ORVANE_DEVICE, "Velmar3rdPartyDeviceConf_xml" },
        { VELMAR_DEF_LIB_GENERIC_PROTOCOL, nullptr },
    };
}

XDefinitionLibraryManager::XDefinitionLibraryManager()
    : genericProtocolLibrary (std::make_unique<XGenericProtocolDefinitionLibrary>())
{
}

XDefinitionLibraryManager::~XDefinitionLibraryManager() = default;

// Third-party and generic controls use separate instances of the control library class. An unknown
// type gives null; the callers in this file pass only types taken from the tables or from a
// checked range.
XObjectDefinitionLibrary* XDefinitionLibraryManager::XgetLibrary (int libraryType)
{
    switch (libraryType)
    {
        case VELMAR_DEF_LIB_IO: return &ioLibrary;
        case VELMAR_DEF_LIB_LINK: return &linkLibrary;
        case VELMAR_DEF_LIB_DEVICE_MODEL: return &deviceModelLibrary;
        case VELMAR_DEF_LIB_DEVICE_PROCESSOR: return &deviceProcessorLibrary;
        case VELMAR_DEF_LIB_IO_BOARD: return &ioBoardLibrary;
        case VELMAR_DEF_LIB_CONTROL: return &controlLibrary;
        case VELMAR_DEF_LIB_CONTAINER: return &containerLibrary;
        case VELMAR_DEF_LIB_EDITOR: return &editorLibrary;
        case VELMAR_DEF_LIB_MINI_PANEL: return &miniPanelLibrary;
        case VELMAR_DEF_LIB_DSP: return &dspLibrary;
        case VELMAR_DEF_LIB_CTL: return &ctlLibrary;
        case VELMAR_DEF_LIB_SYSTEM_COMPONENT: return &systemComponentLibrary;
        case VELMAR_DEF_LIB_KALIMBRE_DEVICE: return &kalimbreDeviceLibrary;
        case VELMAR_DEF_LIB_ORVANE_DEVICE: return &orvaneDeviceLibrary;
        case VELMAR_DEF_LIB_3RD_PARTY_CONTROL: return &thirdPartyControlLibrary;
        case VELMAR_DEF_LIB_GENERIC_CONTROL: return &genericControlLibrary;
        case VELMAR_DEF_LIB_GENERIC_PROTOCOL: return genericProtocolLibrary.get();
        default: return nullptr;
    }
}

bool XDefinitionLibraryManager::xrunStep (int libraryType, const char* resourceName)
{
    // Generic-protocol steps take the write lock, since that is the library other threads may
    // read. A null resource name loads the user file instead of an embedded resource.
    if (libraryType == VELMAR_DEF_LIB_GENERIC_PROTOCOL)
    {
        const juce::ScopedWriteLock writer (genericProtocolLock);
        return resourceName != nullptr ? genericProtocolLibrary->XloadLibraryXML (resourceName)
                                       : genericProtocolLibrary->XloadLibraryConfigFile (nullptr);
    }
    // The other libraries are loaded without a lock, before any service thread reads them.
    return XgetLibrary (libraryType)->XloadLibraryXML (resourceName);
}

bool XDefinitionLibraryManager::XinitLibraries (int mode)
{
    // The mode is stored even when it names no known set. Such a mode loads nothing and still
    // reports success.
    libraryMode = mode;

    const LoadStep* steps = nullptr;
    size_t numSteps = 0;
    switch (mode)
    {
        case VELMAR_LIBRARY_MODE_CONSOLE: steps = consoleSteps; numSteps = std::size (consoleSteps); break;
        case VELMAR_LIBRARY_MODE_CONTROL: steps = controlSteps; numSteps = std::size (controlSteps); break;
        case VELMAR_LIBRARY_MODE_REDUCED: steps = reducedSteps; numSteps = std::size (reducedSteps); break;
        default: return true;
    }

    // Steps run in table order and stop at the first failure with false. Libraries filled by
    // earlier steps keep their definitions.
    for (size_t i = 0; i < numSteps; ++i)
        if (! xrunStep (steps[i].libraryType, steps[i].resourceName))
            return false;
    return true;
}

void XDefinitionLibraryManager::XcleanupLibraries()
{
    // Every type from 0 to 16 is cleaned up. The generic-protocol library is cleaned under the
    // write lock, so no lookup reads it mid-cleanup.
    for (int type = 0; type < VELMAR_DEF_LIB_COUNT; ++type)
    {
        if (type == VELMAR_DEF_LIB_GENERIC_PROTOCOL)
        {
            const juce::ScopedWriteLock writer (genericProtocolLock);
            genericProtocolLibrary->XcleanupLibraries();
        }
        else
        {
            XgetLibrary (type)->XcleanupLibraries();
        }
    }
}

XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (juce::uint32 definitionID)
{
    // An ID found in no earlier library reaches the generic-protocol step, whose result, a
    // definition or null, is returned directly.
    for (const auto type : C_lookupOrder)
    {
        if (type == VELMAR_DEF_LIB_GENERIC_PROTOCOL)
        {
            const juce::ScopedReadLock reader (genericProtocolLock);
            return genericProtocolLibrary->XfindDefinition (definitionID);
        }
        if (auto* definition = XgetLibrary (type)->XfindDefinition (definitionID))
            return definition;
    }
    return nullptr;
}

XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (const juce::String& definitionName)
{
    for (const auto type : C_lookupOrder)
    {
        if (type == VELMAR_DEF_LIB_GENERIC_PROTOCOL)
        {
            const juce::ScopedReadLock reader (genericProtocolLock);
            return genericProtocolLibrary->XfindDefinition (definitionName);
        }
        if (auto* definition = XgetLibrary (type)->XfindDefinition (definitionName))
            return definition;
    }
    return nullptr;
}

juce::Array<int> XDefinitionLibraryManager::XgetDefinitionIDList (int libraryType)
{
    // An out-of-range type returns the shared empty list instead of reaching the null that
    // XgetLibrary would give.
    if (libraryType < 0 || libraryType >= VELMAR_DEF_LIB_COUNT)
        return C_emptyIntArray;
    if (libraryType == VELMAR_DEF_LIB_GENERIC_PROTOCOL)
    {
        const juce::ScopedReadLock reader (genericProtocolLock);
        return genericProtocolLibrary->XgetDefinitionIDList();
    }
    return XgetLibrary (libraryType)->XgetDefinitionIDList();
}

juce::StringArray XDefinitionLibraryManager::XgetDefinitionDescriptionList (int libraryType)
{
    if (libraryType < 0 || libraryType >= VELMAR_DEF_LIB_COUNT)
        return C_emptyStringArray;
    if (libraryType == VELMAR_DEF_LIB_GENERIC_PROTOCOL)
    {
        const juce::ScopedReadLock reader (genericProtocolLock);
        return genericProtocolLibrary->XgetDefinitionDescriptionList();
    }
    return XgetLibrary (libraryType)->XgetDefinitionDescriptionList();
}

void XDefinitionLibraryManager::XreInitializeGenericProtocolDefinition()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (libraryMode.load() == VELMAR_LIBRARY_MODE_CONSOLE)
    {
        XLogger::Xlog (XLOG_ERROR, "XDefinitionLibraryManager::XreInitializeGenericProtocolDefinition: Generic protocol cannot be re-initialize in console mode");
        return;
    }

    // Build the new library aside, swap it in under the write lock, delete the old one after.
    auto fresh = std::make_unique<XGenericProtocolDefinitionLibrary>();
    // The user file is read before the lock is taken, so lookups are not held up while the file is
    // read.
    fresh->XloadLibraryConfigFile (nullptr);
    {
        const juce::ScopedWriteLock writer (genericProtocolLock);
        // After the swap, fresh holds the old library, which stays alive until the release handler
        // has run.
        std::swap (fresh, genericProtocolLibrary);
    }
    std::function<void()> release;
    {
        // The handler is copied under its own lock and called after that lock is released, so the
        // lock is not held while the handler runs.
        const juce::ScopedLock sl (releaseHandlerLock);
        release = genericProtocolReleaseHandler;
    }
    if (release != nullptr)
        release();
    // Only now is the old library deleted, once the handler has let go of whatever it read from
    // it.
    fresh.reset();
}

void XDefinitionLibraryManager::XsetGenericProtocolReleaseHandler (std::function<void()> handler)
{
    const juce::ScopedLock sl (releaseHandlerLock);
    genericProtocolReleaseHandler = std::move (handler);
}

bool XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (juce::FileOutputStream* stream)
{
    if (stream == nullptr)
        return false;
    // The header is written, then the opening LIBRARY tag; && skips the tag when the header fails.
    // Either failure is logged as a single header error.
    const bool ok = XXMLUtility::XwriteXMLHeader (stream, VELMAR_XML_LIBRARY)
                 && XXMLUtility::XappendText (stream, "\n<LIBRARY>\n");
    if (! ok)
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header");
        return false;
    }
    return true;
}

bool XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (juce::FileOutputStream* stream)
{
    if (stream == nullptr)
        return false;
    // The closing tag is written before the footer, the reverse of the header order. Each failure
    // gets its own log entry.
    if (! XXMLUtility::XappendText (stream, "\n</LIBRARY>\n"))
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag");
        return false;
    }
    if (! XXMLUtility::XwriteXMLFooter (stream))
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing footer");
        return false;
    }
    return true;
}
