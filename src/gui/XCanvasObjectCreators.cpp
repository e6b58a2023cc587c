/*
 * Builds the table C_canvasObjectCreators, which pairs each canvas class name with a function that
 * creates that class from an untyped extra pointer. Most creators read the pointer as an
 * XBaseObject and pass it, narrowed to XComponent, to the new object's constructor as its model.
 * XControlDisplay instead receives the pointer as an XBaseContainer. A missing or wrong model does
 * not stop construction: the object is built with a null model, and only the wrong kind is logged.
 */
#include "model/XObjectFactory.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/surface/XGUIIO.h"
#include "gui/surface/XGUILink.h"
#include "gui/networkview/XNVDeviceGUIComponent.h"
#include "gui/deviceblocks/XPlainDeviceGUIComponents.h"
#include "gui/deviceblocks/XKalimbreDeviceGUIComponent.h"
#include "gui/deviceblocks/XOrvaneDSPDeviceGUIComponent.h"
#include "gui/deviceblocks/XOrvaneControlDeviceGUIComponent.h"
#include "gui/deviceblocks/XTolvaDeviceGUIComponent.h"
#include "gui/networkview/XNVKalimbreDeviceGUIComponent.h"
#include "gui/networkview/XNVOrvaneDeviceGUIComponent.h"
#include "gui/networkview/XNVDanteDeviceGUIComponent.h"
#include "gui/networkview/XNVIP232DeviceGUIComponent.h"
#include "gui/danteview/XDVDanteOverviewGUIComponent.h"
#include "gui/danteview/XDVDanteDetailGUIComponent.h"
#include "gui/danteview/XDVDanteIOLabelGUIComponent.h"
#include "foundation/XLogger.h"

// Classes of the canvas that the factory builds.
namespace
{
    // The model a GUI object shows: the extra pointer (an object's XBaseObject part) when it
    // is a component, else none.
    XComponent* xmodelFromExtra (const void* extra, const char* className)
    {
        // A null extra means no model, and nothing is logged.
        if (extra == nullptr)
            return nullptr;
        // The void pointer is cast straight to XBaseObject, so the caller must pass the address of
        // an XBaseObject itself. Const is dropped because the constructors take a non-const model.
        auto* object = const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra));
        // dynamic_cast checks the real class, so an XBaseObject that is not a component yields
        // null and the log line below.
        auto* model = dynamic_cast<XComponent*> (object);
        if (model == nullptr)
            XLogger::Xlog (XLOG_ERROR, juce::String (className) + ": extra object is not a component, made without model");
        return model;
    }

    XBaseObject* xcreateGUIIO (const void* extra)
    {
        return new XGUIIO (xmodelFromExtra (extra, "XGUIIO"));
    }

    XBaseObject* xcreateGUILink (const void* extra)
    {
        return new XGUILink (xmodelFromExtra (extra, "XGUILink"));
    }

    // The physical device the box shows.
    XBaseObject* xcreateNVDeviceGUIComponent (const void* extra)
    {
        return new XNVDeviceGUIComponent (xmodelFromExtra (extra, "XNVDeviceGUIComponent"));
    }

    // One instance is made per box class, and every instance logs under the name
    // XNVDeviceGUIComponent, whatever Box is.
    template <typename Box>
    XBaseObject* xcreateNVBox (const void* extra)
    {
        return new Box (xmodelFromExtra (extra, "XNVDeviceGUIComponent"));
    }

    // The design device (or physical device) the block shows.
    template <typename Block>
    XBaseObject* xcreateDeviceBlock (const void* extra)
    {
        return new Block (xmodelFromExtra (extra, "XDeviceGUIComponent"));
    }

    // The page container to show.
    XBaseObject* xcreateControlDisplay (const void* extra)
    {
        // There is no class check here: the pointer is taken as a container as it is, null
        // included.
        return new XControlDisplay (const_cast<XBaseContainer*> (static_cast<const XBaseContainer*> (extra)));
    }

    // Each of the 33 rows names exactly the class its creator builds. The NV boxes use
    // xcreateNVBox, while the device blocks and Dante view components use xcreateDeviceBlock.
    const XObjectCreatorRow C_canvasRows[] =
    {
        { "XGUIIO", &xcreateGUIIO },
        { "XGUILink", &xcreateGUILink },
        { "XControlDisplay", &xcreateControlDisplay },
        { "XNVDeviceGUIComponent", &xcreateNVDeviceGUIComponent },
        { "XNVKalimbreDeviceGUIComponent", &xcreateNVBox<XNVKalimbreDeviceGUIComponent> },
        { "XNVKalimbreDSPDeviceGUIComponent", &xcreateNVBox<XNVKalimbreDSPDeviceGUIComponent> },
        { "XNVKalimbreMiniDeviceGUIComponent", &xcreateNVBox<XNVKalimbreMiniDeviceGUIComponent> },
        { "XNVKalimbreTouchDeviceGUIComponent", &xcreateNVBox<XNVKalimbreTouchDeviceGUIComponent> },
        { "XNVKalimbrePCDeviceGUIComponent", &xcreateNVBox<XNVKalimbrePCDeviceGUIComponent> },
        { "XNVKalimbreSMDeviceGUIComponent", &xcreateNVBox<XNVKalimbreSMDeviceGUIComponent> },
        { "XNVOrvaneDSPDeviceGUIComponent", &xcreateNVBox<XNVOrvaneDSPDeviceGUIComponent> },
        { "XNVOrvaneControlDeviceGUIComponent", &xcreateNVBox<XNVOrvaneControlDeviceGUIComponent> },
        { "XNVTolvaDeviceGUIComponent", &xcreateNVBox<XNVTolvaDeviceGUIComponent> },
        { "XDeviceGUIComponent", &xcreateDeviceBlock<XDeviceGUIComponent> },
        { "X3rdPartyDeviceGUIComponent", &xcreateDeviceBlock<X3rdPartyDeviceGUIComponent> },
        { "XGenericDeviceGUIComponent", &xcreateDeviceBlock<XGenericDeviceGUIComponent> },
        { "XIP232DeviceGUIComponent", &xcreateDeviceBlock<XIP232DeviceGUIComponent> },
        { "XKalimbreDeviceGUIComponent", &xcreateDeviceBlock<XKalimbreDeviceGUIComponent> },
        { "XKalimbreDSPDeviceGUIComponent", &xcreateDeviceBlock<XKalimbreDSPDeviceGUIComponent> },
        { "XKalimbreMiniDeviceGUIComponent", &xcreateDeviceBlock<XKalimbreMiniDeviceGUIComponent> },
        { "XKalimbreTouchDeviceGUIComponent", &xcreateDeviceBlock<XKalimbreTouchDeviceGUIComponent> },
        { "XKalimbrePCDeviceGUIComponent", &xcreateDeviceBlock<XKalimbrePCDeviceGUIComponent> },
        { "XKalimbreSMDeviceGUIComponent", &xcreateDeviceBlock<XKalimbreSMDeviceGUIComponent> },
        { "XOrvaneDSPDeviceGUIComponent", &xcreateDeviceBlock<XOrvaneDSPDeviceGUIComponent> },
        { "XNVDanteDeviceGUIComponent", &xcreateNVBox<XNVDanteDeviceGUIComponent> },
        { "XNVIP232DeviceGUIComponent", &xcreateNVBox<XNVIP232DeviceGUIComponent> },
        { "XDanteDeviceGUIComponent", &xcreateDeviceBlock<XDanteDeviceGUIComponent> },
        { "XDVDanteOverviewGUIComponent", &xcreateDeviceBlock<XDVDanteOverviewGUIComponent> },
        { "XDVDanteDetailGUIComponent", &xcreateDeviceBlock<XDVDanteDetailGUIComponent> },
        { "XDVDanteHorTransmitterGUIComponent", &xcreateDeviceBlock<XDVDanteHorTransmitterGUIComponent> },
        { "XDVDanteVerReceiverGUIComponent", &xcreateDeviceBlock<XDVDanteVerReceiverGUIComponent> },
        { "XOrvaneControlDeviceGUIComponent", &xcreateDeviceBlock<XOrvaneControlDeviceGUIComponent> },
        { "XTolvaDeviceGUIComponent", &xcreateDeviceBlock<XTolvaDeviceGUIComponent> },
    };
}

// The extern declaration gives this const table external linkage, which a namespace-scope const
// would otherwise lack, so other files can name it.
extern const XObjectCreatorTable C_canvasObjectCreators;
// The row count comes from sizeof, so it follows rows that are added or removed without a separate
// constant.
const XObjectCreatorTable C_canvasObjectCreators { C_canvasRows, (int) (sizeof (C_canvasRows) / sizeof (C_canvasRows[0])) };
