/*
 * Builds this subsystem's row table for the object factory, where each row pairs a class name with
 * a function that creates a new object of that class. Every class is built with its default
 * constructor and ignores the extra pointer, except the device IO card, which takes the extra
 * pointer as an IO-board definition.
 */
#include "model/XObjectFactory.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XDeviceIOCard.h"
#include "model/XIOKinds.h"
#include "model/XLinkKinds.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XIOBoardDefinition.h"
#include "foundation/XLogger.h"

// Classes of the object model core that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreate (const void*) { return new T(); }

    // The extra pointer must be one of the loaded IO-board definitions; anything else is
    // taken as no definition.
    XBaseObject* xcreateDeviceIOCard (const void* extra)
    {
        const XIOBoardDefinition* board = nullptr;
        if (extra != nullptr)
        {
            // The extra pointer is matched by identity against each definition of the loaded
            // IO-board library; with no such library or no match, board stays null and the card is
            // built without a definition.
            if (auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_IO_BOARD))
                for (auto id : library->XgetDefinitionIDList())
                    if (auto* definition = library->XfindDefinition ((juce::uint32) id); definition == extra)
                        board = dynamic_cast<const XIOBoardDefinition*> (definition);
            if (board == nullptr)
                XLogger::Xlog (XLOG_ERROR, "XDeviceIOCard: extra object is not an IO board definition");
        }
        return new XDeviceIOCard (board);
    }

// Stringizes the class name, so each row's name text is exactly the class name.
#define XROW(ClassName) { #ClassName, &xcreate<ClassName> }
    const XObjectCreatorRow C_rows[] =
    {
        XROW (XComponentEditingAttributes),
        XROW (XContainerEditingAttributes),
        XROW (XIO), XROW (XCompilableIO),
        XROW (XLocalAudioIO), XROW (XLocalLogicIO), XROW (XLocalControlIO), XROW (XDSPPhysicalAudioIO),
        XROW (XDSPPhysicalLogicIO), XROW (XDSPPhysicalControlIO), XROW (XCtlLogicIO), XROW (XCtlNumericIO),
        XROW (XCtlByteStreamIO),
        XROW (XLink), XROW (XCompilableLink),
        XROW (XLocalAudioLink), XROW (XLocalLogicLink), XROW (XLocalControlLink),
        XROW (XCtlLogicLink), XROW (XCtlNumericLink), XROW (XCtlByteStreamLink),
        { "XDeviceIOCard", &xcreateDeviceIOCard },
    };
#undef XROW
}

// Declared extern first because a namespace-scope const otherwise has internal linkage and could
// not be reached from the factory's table list.
extern const XObjectCreatorTable C_modelObjectCreators;
const XObjectCreatorTable C_modelObjectCreators { C_rows, (int) (sizeof (C_rows) / sizeof (C_rows[0])) };
