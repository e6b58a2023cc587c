/*
 * Builds the table the object factory reads for the system view: one row per class name, each row
 * holding a function that makes a new object of that class. Model classes are made with no
 * arguments. GUI classes are handed the factory's extra pointer, which xguiModel turns into the
 * component the GUI object shows, or into null when it is missing or is not a component. The table
 * and its row count are exported as C_systemViewObjectCreators.
 */
#include "model/XObjectFactory.h"
#include "systemview/XSystemIO.h"
#include "systemview/XSystemLink.h"
#include "systemview/XSystemDanteConnectionDetailIO.h"
#include "systemview/XSystemDanteConnectionDetailLink.h"
#include "systemview/XGUISystemDanteConnectionDetailIO.h"
#include "systemview/XGUISystemDanteConnectionDetailLink.h"
#include "systemview/XSystemComponent.h"
#include "systemview/XGUISystemComponent.h"
#include "systemview/XGUISystemIO.h"
#include "systemview/XGUISystemLink.h"
#include "foundation/XLogger.h"

// Classes of the system view that the factory builds: blocks, points, cables and their GUI objects.
namespace
{
    // The extra pointer is ignored: model objects take no arguments.
    template <typename T>
    XBaseObject* xcreate (const void*) { return new T(); }

    // The model a GUI object shows, handed over as the factory's extra object.
    XComponent* xguiModel (const void* extra, const char* className)
    {
        // A missing extra object gives a GUI object with no model and logs nothing.
        if (extra == nullptr)
            return nullptr;
        // The extra pointer must point at an XBaseObject; the const is dropped because the GUI
        // constructors take a non-const model.
        auto* model = dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra)));
        if (model == nullptr)
            XLogger::Xlog (XLOG_ERROR, juce::String (className) + ": extra object is not a component, made without model");
        return model;
    }

// The stringised class name is the row's key, so a row's name always matches the class it builds.
#define XROW(ClassName) { #ClassName, &xcreate<ClassName> }
#define XGUIROW(ClassName) { #ClassName, [] (const void* e) -> XBaseObject* { return new ClassName (xguiModel (e, #ClassName)); } }
    const XObjectCreatorRow C_rows[] =
    {
        XROW (XSystemComponent),
        XROW (XSystemIO),
        XROW (XSystemNetworkAudioIO), XROW (XSystemNetworkLogicIO), XROW (XSystemAudioIO), XROW (XSystemLogicIO),
        XROW (XSystemNetworkControlIO), XROW (XSystemControlIO), XROW (XSystemEthernetIO), XROW (XSystemRS232IO),
        XROW (XSystemRS485IO), XROW (XSystemPotIO), XROW (XSystemDanteConnectionDetailIO),
        XROW (XSystemLink),
        XROW (XSystemNetworkAudioLink), XROW (XSystemNetworkLogicLink), XROW (XSystemAudioLink),
        XROW (XSystemLogicLink), XROW (XSystemNetworkControlLink), XROW (XSystemControlLink),
        XROW (XSystemEthernetLink), XROW (XSystemRS232Link), XROW (XSystemRS485Link), XROW (XSystemPotLink),
        XROW (XSystemDanteConnectionDetailLink),
        XGUIROW (XGUISystemComponent),
        XGUIROW (XGUISystemDanteConnectionDetailIO), XGUIROW (XGUISystemDanteConnectionDetailLink),
        XGUIROW (XGUISystemIO),
        XGUIROW (XGUISystemAudioIO), XGUIROW (XGUISystemLogicIO), XGUIROW (XGUISystemControlIO),
        XGUIROW (XGUISystemNetworkAudioIO), XGUIROW (XGUISystemNetworkLogicIO), XGUIROW (XGUISystemNetworkControlIO),
        XGUIROW (XGUISystemRS232IO), XGUIROW (XGUISystemRS485IO), XGUIROW (XGUISystemPotIO),
        XGUIROW (XGUISystemEthernetIO),
        XGUIROW (XGUISystemLink), XGUIROW (XGUISystemNetworkLink),
    };
#undef XGUIROW
#undef XROW
}

// A const object at namespace scope has internal linkage unless declared extern, so this
// declaration exports the table.
extern const XObjectCreatorTable C_systemViewObjectCreators;
// The count comes from the array's size, so a row added to C_rows needs no other change.
const XObjectCreatorTable C_systemViewObjectCreators { C_rows, (int) (sizeof (C_rows) / sizeof (C_rows[0])) };
