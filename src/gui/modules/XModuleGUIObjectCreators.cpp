/*
 * Builds the creator tables that let the object factory make the GUI objects of the DSP and
 * control schematics by class name. Each row pairs a class name with a function. That function
 * turns the factory's opaque extra pointer into a model component, builds the object, and gives it
 * a kind-specific size, tooltip or link colour. The two tables are exported with external linkage
 * so that factory code elsewhere can find them.
 */
#include "model/XObjectFactory.h"
#include "gui/modules/XGUIDSPIO.h"
#include "gui/modules/XGUIDSPIOModuleComponent.h"
#include "gui/modules/XGUIDSPPhysicalIOCardComponent.h"
#include "gui/modules/XGUIDSPLink.h"
#include "gui/modules/XGUIDSPPhysicalIO.h"
#include "gui/modules/XGUICTLModuleComponent.h"
#include "gui/modules/XGUICTLIO.h"
#include "gui/modules/XGUICTLLink.h"
#include "gui/look/XGUIConstant.h"
#include "foundation/XLogger.h"

// The GUI classes of the DSP and control schematics that the factory builds, each with its
// model object.
namespace
{
    XComponent* xmoduleGUIModel (const void* extra, const char* className)
    {
        if (extra == nullptr)
            return nullptr;
        // The extra pointer is taken to point at an XBaseObject. Const is cast away because the
        // GUI objects keep a non-const model.
        auto* model = dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra)));
        // A non-component extra is logged, but the object is still built, with a null model. A
        // null extra returns null without any log.
        if (model == nullptr)
            XLogger::Xlog (XLOG_ERROR, juce::String (className) + ": extra object is not a component, made without model");
        return model;
    }

    template <typename Block>
    XBaseObject* xcreateModuleBlock (const void* extra)
    {
        auto* block = new Block (xmoduleGUIModel (extra, "XGUIDSPModuleComponent"));
        // The same limits as the card block's constructor, which is why the card row below sets no
        // limits of its own.
        block->XsetSizeLimits (100, 50, 300, 400);
        return block;
    }

    template <typename Pin>
    XBaseObject* xcreatePin (const void* extra)
    {
        auto* pin = new Pin (xmoduleGUIModel (extra, "XGUIDSPIO"));
        // Every DSP pin is made 15 by 10, the size the physical-pin letter boxes are drawn into.
        pin->width = 15;
        pin->height = 10;
        return pin;
    }

    template <typename Pin>
    XBaseObject* xcreatePhysicalPin (const void* extra, const char* tooltip)
    {
        auto* pin = new Pin (xmoduleGUIModel (extra, "XGUIDSPIO"));
        pin->width = 15;
        pin->height = 10;
        // The tooltip comes from the row that builds the pin, so each physical kind carries its
        // own text.
        pin->setTooltip (tooltip);
        return pin;
    }

    template <typename Link>
    XBaseObject* xcreateLocalLink (const void* extra)
    {
        auto* link = new Link (xmoduleGUIModel (extra, "XGUIDSPLink"));
        // Local links get their plain colour when they are made, before any selection restyles
        // them.
        link->setStrokeFill (juce::FillType (XGUIConstant::C_localLinkColour));
        return link;
    }

    // Looked up by class name, so each name must match the class the factory is asked for.
    const XObjectCreatorRow C_dspGUIRows[] =
    {
        { "XGUIDSPModuleComponent", &xcreateModuleBlock<XGUIDSPModuleComponent> },
        { "XGUIDSPIOModuleComponent", &xcreateModuleBlock<XGUIDSPIOModuleComponent> },
        { "XGUIDSPPhysicalIOCardComponent", [] (const void* e) -> XBaseObject*
          { return new XGUIDSPPhysicalIOCardComponent (xmoduleGUIModel (e, "XGUIDSPPhysicalIOCardComponent")); } },
        { "XGUIDSPIO", &xcreatePin<XGUIDSPIO> },
        { "XGUIDSPLocalAudioIO", &xcreatePin<XGUIDSPLocalAudioIO> },
        { "XGUIDSPLocalLogicIO", &xcreatePin<XGUIDSPLocalLogicIO> },
        { "XGUIDSPLocalControlIO", &xcreatePin<XGUIDSPLocalControlIO> },
        { "XGUIDSPPhysicalAudioIO", [] (const void* e) { return xcreatePhysicalPin<XGUIDSPPhysicalAudioIO> (e, "Physical Audio I/O"); } },
        { "XGUIDSPPhysicalLogicIO", [] (const void* e) { return xcreatePhysicalPin<XGUIDSPPhysicalLogicIO> (e, "Physical GPIO I/O"); } },
        { "XGUIDSPPhysicalControlIO", [] (const void* e) { return xcreatePhysicalPin<XGUIDSPPhysicalControlIO> (e, "Physical GPIO Voltage I/O"); } },
        { "XGUIDSPLink", [] (const void* e) -> XBaseObject* { return new XGUIDSPLink (xmoduleGUIModel (e, "XGUIDSPLink")); } },
        { "XGUIDSPLocalAudioLink", &xcreateLocalLink<XGUIDSPLocalAudioLink> },
        { "XGUIDSPLocalLogicLink", &xcreateLocalLink<XGUIDSPLocalLogicLink> },
        { "XGUIDSPLocalControlLink", &xcreateLocalLink<XGUIDSPLocalControlLink> },
    };

    template <typename Object>
    XBaseObject* xcreate (const void* extra)
    {
        // Control objects get only their model: no size, tooltip or colour is set here.
        return new Object (xmoduleGUIModel (extra, "XGUICTLModuleComponent"));
    }

    template <typename Link>
    XBaseObject* xcreateTypedLink (const void* extra)
    {
        auto* link = new Link (xmoduleGUIModel (extra, "XGUICTLLink"));
        // Typed control links start in the control link colour. The plain XGUICTLLink row uses the
        // bare constructor instead.
        link->setStrokeFill (juce::FillType (XGUIConstant::C_ctlLinkColour));
        return link;
    }

    const XObjectCreatorRow C_ctlGUIRows[] =
    {
        { "XGUICTLModuleComponent", &xcreate<XGUICTLModuleComponent> },
        { "XGUICTLIOModuleComponent", &xcreate<XGUICTLIOModuleComponent> },
        { "XGUICTLFeedbackModuleComponent", &xcreate<XGUICTLFeedbackModuleComponent> },
        { "XGUICTLIO", &xcreate<XGUICTLIO> },
        { "XGUICTLLogicIO", &xcreate<XGUICTLLogicIO> },
        { "XGUICTLNumericIO", &xcreate<XGUICTLNumericIO> },
        { "XGUICTLByteStreamIO", &xcreate<XGUICTLByteStreamIO> },
        { "XGUICTLLink", &xcreate<XGUICTLLink> },
        { "XGUICTLLogicLink", &xcreateTypedLink<XGUICTLLogicLink> },
        { "XGUICTLNumericLink", &xcreateTypedLink<XGUICTLNumericLink> },
        { "XGUICTLByteStreamLink", &xcreateTypedLink<XGUICTLByteStreamLink> },
    };
}

// A const object at namespace scope has internal linkage by default. This extern declaration gives
// the table external linkage so other files can name it.
extern const XObjectCreatorTable C_dspModuleGUIObjectCreators;
// The row count comes from the array size, so adding a row needs no other change.
const XObjectCreatorTable C_dspModuleGUIObjectCreators { C_dspGUIRows, (int) (sizeof (C_dspGUIRows) / sizeof (C_dspGUIRows[0])) };

extern const XObjectCreatorTable C_logicModuleGUIObjectCreators;
const XObjectCreatorTable C_logicModuleGUIObjectCreators { C_ctlGUIRows, (int) (sizeof (C_ctlGUIRows) / sizeof (C_ctlGUIRows[0])) };
