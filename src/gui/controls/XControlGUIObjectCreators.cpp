/*
 * Builds the factory's creator table for the panel control widgets. Each row pairs a widget class
 * name with a function that constructs that widget from the factory's opaque extra pointer. The
 * pointer is read as an XBaseObject and narrowed to the XComponent model. A null pointer gives a
 * widget with no model silently, while a pointer to another kind of object gives the same result
 * after logging an error. Sized rows also overwrite the widget's minimum size with the row's
 * numbers, and optionally its base minimum too.
 */
#include "model/XObjectFactory.h"
#include "gui/controls/XGUIControlButtonComponent.h"
#include "gui/controls/XGUIControlCANControlComponent.h"
#include "gui/controls/XGUIControlCTLTextBoxComponent.h"
#include "gui/controls/XGUIControlCTLTextEditorComponent.h"
#include "gui/controls/XGUIControlDialComponent.h"
#include "gui/controls/XGUIControlGraphComponent.h"
#include "gui/controls/XGUIControlLedComponent.h"
#include "gui/controls/XGUIControlMeterComponent.h"
#include "gui/controls/XGUIControlMiniControlComponent.h"
#include "gui/controls/XGUIControlPresetButtonComponent.h"
#include "gui/controls/XGUIControlPresetUpdateComponent.h"
#include "gui/controls/XGUIControlTextBoxComponent.h"
#include "gui/controls/XGUIControlTolvaComponent.h"
#include "foundation/XLogger.h"

// The panel widgets the factory builds from the GUI counterpart IDs of the panel controls.
namespace
{
    // The control the extra pointer names (an object's XBaseObject part); anything but a
    // component gives a widget without model.
    XComponent* xcontrolGUIModel (const void* extra)
    {
        if (extra == nullptr)
            return nullptr;
        // The pointer must point at an XBaseObject, or at the XBaseObject part of an object. The
        // dynamic_cast then checks the full object's type, so a component passed through its base
        // part still resolves.
        auto* model = dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra)));
        // The widget is still built after this error, with a null model.
        if (model == nullptr)
            XLogger::Xlog (XLOG_ERROR, "XGUIControlComponent: extra object is not a component, made without model");
        return model;
    }

    // A widget with the widget base's minimum size.
    template <typename T>
    XBaseObject* xcreateControlGUI (const void* extra)
    {
        // Unsized widgets keep whatever minimum size their own constructor sets.
        return new T (xcontrolGUIModel (extra));
    }

    // A widget whose minimum size the factory sets: the current one, and the base one too.
    template <typename T, int minimumWidth, int minimumHeight, bool alsoBase>
    XBaseObject* xcreateSizedControlGUI (const void* extra)
    {
        auto* widget = new T (xcontrolGUIModel (extra));
        widget->minimumWidth = minimumWidth;
        widget->minimumHeight = minimumHeight;
        // With alsoBase false, as for the dial, the current minimum becomes 40 by 30 while the
        // base minimum stays as the constructor left it.
        if (alsoBase)
        {
            widget->baseMinimumWidth = minimumWidth;
            widget->baseMinimumHeight = minimumHeight;
        }
        return widget;
    }

    // The meter, graph, text box and both CTL rows set the current and the base minimum; the dial
    // sets only the current one; the remaining rows set neither.
    const XObjectCreatorRow C_controlGUIRows[] =
    {
        { "XGUIControlDialComponent", &xcreateSizedControlGUI<XGUIControlDialComponent, 40, 30, false> },
        { "XGUIControlMeterComponent", &xcreateSizedControlGUI<XGUIControlMeterComponent, 20, 40, true> },
        { "XGUIControlButtonComponent", &xcreateControlGUI<XGUIControlButtonComponent> },
        { "XGUIControlLedComponent", &xcreateControlGUI<XGUIControlLedComponent> },
        { "XGUIControlGraphComponent", &xcreateSizedControlGUI<XGUIControlGraphComponent, 200, 150, true> },
        { "XGUIControlTextBoxComponent", &xcreateSizedControlGUI<XGUIControlTextBoxComponent, 40, 20, true> },
        { "XGUIControlCTLTextBoxComponent", &xcreateSizedControlGUI<XGUIControlCTLTextBoxComponent, 70, 20, true> },
        { "XGUIControlCTLTextEditorComponent", &xcreateSizedControlGUI<XGUIControlCTLTextEditorComponent, 200, 200, true> },
        { "XGUIControlPresetButtonComponent", &xcreateControlGUI<XGUIControlPresetButtonComponent> },
        { "XGUIControlPresetUpdateComponent", &xcreateControlGUI<XGUIControlPresetUpdateComponent> },
        { "XGUIControlMiniButtonComponent", &xcreateControlGUI<XGUIControlMiniButtonComponent> },
        { "XGUIControlMiniDialComponent", &xcreateControlGUI<XGUIControlMiniDialComponent> },
        { "XGUIControlTolvaComponent", &xcreateControlGUI<XGUIControlTolvaComponent> },
        { "XGUIControlCANButtonComponent", &xcreateControlGUI<XGUIControlCANButtonComponent> },
        { "XGUIControlCANDialComponent", &xcreateControlGUI<XGUIControlCANDialComponent> },
    };
}

// The extern declaration gives this const table external linkage; a namespace-scope const would
// otherwise be internal and could not be linked from elsewhere.
extern const XObjectCreatorTable C_controlGUIObjectCreators;
// The row count is taken from the array size, so adding a row needs no other change here.
const XObjectCreatorTable C_controlGUIObjectCreators { C_controlGUIRows, (int) (sizeof (C_controlGUIRows) / sizeof (C_controlGUIRows[0])) };
