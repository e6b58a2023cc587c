/*
 * Builds the creator table that the object factory reads for the drawing kinds. Each row pairs a
 * class name, turned into a string by the preprocessor, with a function that makes a new instance.
 * Model rows ignore the extra pointer, while GUI rows turn it into the model they show.
 */
#include "model/XObjectFactory.h"
#include "drawing/XDrawingImageComponent.h"
#include "drawing/XDrawingLabelComponent.h"
#include "drawing/XDrawingPageButtonComponent.h"
#include "drawing/XDrawingShapeComponents.h"
#include "drawing/XDrawingWebBrowserComponent.h"
#include "drawing/XGUIDrawingImageComponent.h"
#include "drawing/XGUIDrawingLabelComponent.h"
#include "drawing/XGUIDrawingPageButtonComponent.h"
#include "drawing/XGUIDrawingShapeComponents.h"
#include "drawing/XGUIDrawingWebBrowserComponent.h"
#include "foundation/XLogger.h"

// Classes of the drawing objects and their GUI objects that the factory builds.
namespace
{
    template <typename T>
    XBaseObject* xcreate (const void*) { return new T(); }

    // A GUI object shows the model the extra pointer names (an object's XBaseObject part);
    // anything but a component gives an object without model.
    template <typename T>
    XBaseObject* xcreateGUI (const void* extra)
    {
        XComponent* model = nullptr;
        if (extra != nullptr)
        {
            // The extra pointer is read as an XBaseObject and cast to a component. A non-component
            // gives a null model and an error log, and the object is still made.
            model = dynamic_cast<XComponent*> (const_cast<XBaseObject*> (static_cast<const XBaseObject*> (extra)));
            if (model == nullptr)
                XLogger::Xlog (XLOG_ERROR, "XGUIDrawingComponent: extra object is not a component, made without model");
        }
        return new T (model);
    }

#define XROW(ClassName) { #ClassName, &xcreate<ClassName> }
#define XGUIROW(ClassName) { #ClassName, &xcreateGUI<ClassName> }
    const XObjectCreatorRow C_drawingRows[] =
    {
        XROW (XDrawingLabelComponent),
        XROW (XDrawingRectangleComponent),
        XROW (XDrawingImageComponent),
        XROW (XDrawingLineComponent),
        XROW (XDrawingEllipseComponent),
        XROW (XDrawingPageButtonComponent),
        XROW (XDrawingWebBrowserComponent),
        XGUIROW (XGUIDrawingLabelComponent),
        XGUIROW (XGUIDrawingImageComponent),
        XGUIROW (XGUIDrawingPageButtonComponent),
        XGUIROW (XGUIDrawingRectangleComponent),
        XGUIROW (XGUIDrawingLineComponent),
        XGUIROW (XGUIDrawingEllipseComponent),
        XGUIROW (XGUIDrawingWebBrowserComponent),
    };
#undef XROW
#undef XGUIROW
}

extern const XObjectCreatorTable C_drawingObjectCreators;
// The row count is taken from the array's size, so adding a row needs no other change.
const XObjectCreatorTable C_drawingObjectCreators { C_drawingRows, (int) (sizeof (C_drawingRows) / sizeof (C_drawingRows[0])) };
