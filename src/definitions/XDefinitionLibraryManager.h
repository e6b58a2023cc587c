#pragma once
#include "definitions/XDefinitionLibraries.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"

// Which definition files are loaded: 0 the design tool's full set, 1 the control runtime's
// set, 2 a reduced set.
enum VelmarLibraryMode
{
    VELMAR_LIBRARY_MODE_CONSOLE = 0,
    VELMAR_LIBRARY_MODE_CONTROL = 1,
    VELMAR_LIBRARY_MODE_REDUCED = 2
};

// The seventeen library kinds.
enum VelmarDefintionLibraryType
{
    VELMAR_DEF_LIB_IO = 0,
    VELMAR_DEF_LIB_LINK = 1,
    VELMAR_DEF_LIB_DEVICE_MODEL = 2,
    VELMAR_DEF_LIB_DEVICE_PROCESSOR = 3,
    VELMAR_DEF_LIB_IO_BOARD = 4,
    VELMAR_DEF_LIB_CONTROL = 5,
    VELMAR_DEF_LIB_CONTAINER = 6,
    VELMAR_DEF_LIB_EDITOR = 7,
    VELMAR_DEF_LIB_MINI_PANEL = 8,
    VELMAR_DEF_LIB_DSP = 9,
    VELMAR_DEF_LIB_CTL = 10,
    VELMAR_DEF_LIB_SYSTEM_COMPONENT = 11,
    VELMAR_DEF_LIB_KALIMBRE_DEVICE = 12,
    VELMAR_DEF_LIB_ORVANE_DEVICE = 13,
    VELMAR_DEF_LIB_3RD_PARTY_CONTROL = 14,
    VELMAR_DEF_LIB_GENERIC_CONTROL = 15,
    VELMAR_DEF_LIB_GENERIC_PROTOCOL = 16,
    VELMAR_DEF_LIB_COUNT = 17
};

// The process-wide owner of the seventeen definition libraries: loads the set of a mode,
// answers lookups by ID or name across the libraries in a fixed order, reloads the custom
// generic protocols and writes the frame of an exported custom protocol file.
//
// Every library but the generic-protocol one is filled before any service thread runs and is
// only read afterwards. The generic-protocol library is replaced on every panel load: a new
// library is built from the user file and swapped in under a write lock; lookups into it take
// the read lock, so a lookup never reads a map being changed.
class XDefinitionLibraryManager
{
public:
    XDefinitionLibraryManager();
    ~XDefinitionLibraryManager();

    static XDefinitionLibraryManager C_Singleton;
    static const juce::Array<int> C_emptyIntArray;
    static const juce::StringArray C_emptyStringArray;

    bool XinitLibraries (int libraryMode);
    void XcleanupLibraries();

    // Null, without a message, when no library has it.
    XObjectDefinition* XgetDefinition (juce::uint32 definitionID);
    XObjectDefinition* XgetDefinition (const juce::String& definitionName);

    juce::Array<int> XgetDefinitionIDList (int libraryType);
    juce::StringArray XgetDefinitionDescriptionList (int libraryType);

    void XreInitializeGenericProtocolDefinition();
    // Called after a reload has swapped in the new generic protocols and before the old ones
    // are deleted, so that whoever still reads their descriptions lets go first. Null: none.
    void XsetGenericProtocolReleaseHandler (std::function<void()> handler);

    static bool XexportGenericProtocolXMLHeader (juce::FileOutputStream* stream);
    static bool XexportGenericProtocolXMLFooter (juce::FileOutputStream* stream);

    int XgetLibraryMode() const { return libraryMode.load(); }

    // The library of a type 0-16, null otherwise. The generic-protocol library is replaced by
    // XreInitializeGenericProtocolDefinition: use it on the message thread only.
    XObjectDefinitionLibrary* XgetLibrary (int libraryType);
    XDeviceModelDefinitionLibrary& XgetDeviceModelLibrary() { return deviceModelLibrary; }
    XDeviceModelDefinition* XgetDeviceModelByBootID (juce::uint16 bootID) const { return deviceModelLibrary.XgetModelByBootID (bootID); }

    // The lookup order of XgetDefinition.
    static const int C_lookupOrder[VELMAR_DEF_LIB_COUNT];

private:
    bool xrunStep (int libraryType, const char* resourceName);

    std::atomic<int> libraryMode { 0 };
    XIODefinitionLibrary ioLibrary;
    XLinkDefinitionLibrary linkLibrary;
    XDeviceModelDefinitionLibrary deviceModelLibrary;
    XDeviceProcessorDefinitionLibrary deviceProcessorLibrary;
    XIOBoardDefinitionLibrary ioBoardLibrary;
    XControlDefinitionLibrary controlLibrary;
    XContainerDefinitionLibrary containerLibrary;
    XEditorDefinitionLibrary editorLibrary;
    XMiniPanelDefinitionLibrary miniPanelLibrary;
    XDSPDefinitionLibrary dspLibrary;
    XCTLDefinitionLibrary ctlLibrary;
    XSystemComponentDefinitionLibrary systemComponentLibrary;
    XKalimbreDeviceDefinitionLibrary kalimbreDeviceLibrary;
    XOrvaneDeviceDefinitionLibrary orvaneDeviceLibrary;
    XControlDefinitionLibrary thirdPartyControlLibrary;
    XControlDefinitionLibrary genericControlLibrary;
    std::unique_ptr<XGenericProtocolDefinitionLibrary> genericProtocolLibrary;
    juce::ReadWriteLock genericProtocolLock;
    std::function<void()> genericProtocolReleaseHandler;
    juce::CriticalSection releaseHandlerLock;

    JUCE_DECLARE_NON_COPYABLE (XDefinitionLibraryManager)
};
