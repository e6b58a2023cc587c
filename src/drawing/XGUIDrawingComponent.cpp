/*
 * Shared GUI behaviour of the drawing objects: the stored geometry is clamped before it becomes
 * the bounds, and two thumbs are created on first need and afterwards only added to or removed
 * from the children as edit mode and selection change. Each resize stretches both thumbs over the
 * whole object. Editable drawing models get four popup commands, which are handed on to the
 * component listeners. Pictures are decoded into the inherited icon fields, with a shared embedded
 * blank picture as the fallback.
 */
#include "drawing/XGUIDrawingComponent.h"
#include "gui/surface/XGUIDeleteRequest.h"
#include "drawing/XDrawingComponent.h"
#include "drawing/XDrawingPicture.h"
#include "foundation/XImageDecoder.h"
#include "foundation/XLogger.h"
#include "foundation/XResources.h"
#include "localisation/XTextTables.h"

namespace
{
    // Label rows of the popup items.
    enum { LABEL_COPY = 87, LABEL_DELETE = 89, LABEL_MOVE_TO_TOP = 438, LABEL_MOVE_TO_BACK = 439 };
}

XGUIDrawingComponent::XGUIDrawingComponent (XComponent* modelObject)
    : XGUIDragableComponent (modelObject)
{
    // Limits applied by xlimitGeometry: a stored width of 5 becomes 10, and one of 5000 becomes
    // 2000.
    minimumWidth = minimumHeight = C_drawingMinimumSize;
    maximumWidth = maximumHeight = C_drawingMaximumSize;
}

XGUIDrawingComponent::~XGUIDrawingComponent()
{
    selectionThumb.reset();
    editingThumb.reset();
}

XDrawingComponent* XGUIDrawingComponent::xgetDrawingModel() const
{
    return dynamic_cast<XDrawingComponent*> (model);
}

void XGUIDrawingComponent::xshowThumb (std::unique_ptr<XControlSelectThumb>& thumb, VelmarControlThumbType type)
{
    // Each slot is filled only once, and later calls reuse the same thumb, so its pointer stays
    // valid while it is hidden.
    if (thumb == nullptr)
        thumb = std::make_unique<XControlSelectThumb> (type, this);
    thumb->XsetThumbRectangle (getLocalBounds());
    // A hidden thumb has been removed from the children, so it is added again; one still attached
    // is only made visible. toFront(false) lifts it above the other children without taking
    // keyboard focus.
    if (thumb->getParentComponent() != this)
        addAndMakeVisible (thumb.get());
    else
        thumb->setVisible (true);
    thumb->toFront (false);
}

void XGUIDrawingComponent::xhideThumb (XControlSelectThumb* thumb)
{
    // Hiding only detaches the thumb, and the unique_ptr keeps it for reuse. A thumb whose parent
    // is another component is left alone.
    if (thumb != nullptr && thumb->getParentComponent() == this)
        removeChildComponent (thumb);
}

void XGUIDrawingComponent::XinstantiateGUIChildObject()
{
    // The editing thumb appears only for drawing models in edit mode, and before the model data is
    // read.
    if (xgetDrawingModel() != nullptr && operatingMode == VELMAR_GUI_EDIT_MODE)
        xshowThumb (editingThumb, VELMAR_THUMB_EDITING);
    XobtainDataFromModel();
    // Clamping comes before setBounds, so stored values outside the limits never reach the
    // component.
    xlimitGeometry();
    setBounds (x, y, width, height);
}

void XGUIDrawingComponent::XrefreshGUIObject()
{
    xlimitGeometry();
    XGUIDragableComponent::XrefreshGUIObject();
}

void XGUIDrawingComponent::xlimitGeometry()
{
    // Positions stay within plus or minus 1048576 pixels: x = 5000000 becomes 1048576. Sizes use
    // the object's own minimum and maximum.
    constexpr juce::int32 farthest = 1 << 20;
    x = juce::jlimit (-farthest, farthest, x);
    y = juce::jlimit (-farthest, farthest, y);
    width = juce::jlimit (minimumWidth, maximumWidth, width);
    height = juce::jlimit (minimumHeight, maximumHeight, height);
}

void XGUIDrawingComponent::XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop)
{
    // An unchanged mode returns early, so the base is not called again and the thumbs are not
    // shown or hidden again.
    if (mode == operatingMode)
        return;
    XGUIDragableComponent::XsetGUIOperatingMode (mode, dragAndDrop);
    if (mode == VELMAR_GUI_CONTROL_MODE)
        xhideThumb (editingThumb.get());
    else if (mode == VELMAR_GUI_EDIT_MODE)
        xshowThumb (editingThumb, VELMAR_THUMB_EDITING);
}

void XGUIDrawingComponent::XsetSelectState (bool isSelected)
{
    // Compared before the base call, so the selection thumb is shown or hidden only when the state
    // differs from the previous one. The base call runs either way.
    const bool changed = selected != isSelected;
    XGUIDragableComponent::XsetSelectState (isSelected);
    if (! changed)
        return;
    if (isSelected)
        xshowThumb (selectionThumb, VELMAR_THUMB_SELECTED);
    else
        xhideThumb (selectionThumb.get());
}

void XGUIDrawingComponent::resized()
{
    // Hidden thumbs are resized as well, so a thumb that is added again already has the right
    // size.
    for (auto* thumb : { selectionThumb.get(), editingThumb.get() })
        if (thumb != nullptr)
            thumb->XsetThumbRectangle (getLocalBounds());
}

bool XGUIDrawingComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* drawing = xgetDrawingModel();
    // No items are added when there is no menu, when the model is not a drawing, in control mode,
    // without drag and drop, or when the drawing is not editable. True is returned in every case.
    if (menu == nullptr || drawing == nullptr || operatingMode == VELMAR_GUI_CONTROL_MODE || ! supportDragAndDrop
        || drawing->nonEditable)
        return true;
    menu->addSeparator();
    menu->addItem (C_popupCopy, XLabelText::get (LABEL_COPY), true, false);
    menu->addItem (C_popupDelete, XLabelText::get (LABEL_DELETE), true, false);
    menu->addSeparator();
    menu->addItem (C_popupMoveToTop, XLabelText::get (LABEL_MOVE_TO_TOP), true, false);
    menu->addItem (C_popupMoveToBack, XLabelText::get (LABEL_MOVE_TO_BACK), true, false);
    return true;
}

void XGUIDrawingComponent::XperformPopupAction (int itemID)
{
    // Delete goes through XrequestSelectionDelete, copy and the two stacking commands are
    // broadcast to the component listeners, and any other ID is left to the base class.
    switch (itemID)
    {
        case C_popupDelete:
            XrequestSelectionDelete (*this, listeners);
            break;
        case C_popupCopy:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); });
            break;
        case C_popupMoveToTop:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); });
            break;
        case C_popupMoveToBack:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); });
            break;
        default:
            XGUIDragableComponent::XperformPopupAction (itemID);
    }
}

void XGUIDrawingComponent::xpaintControlSelection (juce::Graphics& g)
{
    // Half-transparent orange (alpha 0x7F of 0xFF) over the whole object, drawn only while
    // selected in control mode.
    if (operatingMode == VELMAR_GUI_CONTROL_MODE && selected)
    {
        g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0x7F));
        g.fillRect (getLocalBounds());
    }
}

void XGUIDrawingComponent::paint (juce::Graphics& g)
{
    // The cover is painted after the base, so it lies on top of whatever the base draws.
    XGUIDragableComponent::paint (g);
    xpaintControlSelection (g);
}

void XGUIDrawingComponent::xdecodePicture (const void* bytes, size_t size)
{
    // Decoded directly: the image cache keys pictures from memory by the bytes' address, which
    // a later picture may reuse.
    icon = XImageDecoder::XdecodeImage (bytes, size);
    // Empty input is not logged; non-empty bytes that give no valid image are.
    if (! icon.isValid() && size > 0)
        XLogger::Xlog (XLOG_ERROR, "XGUIDrawingComponent: Picture not readable or beyond the size limits, not shown");
    // Both sizes drop to 0 on failure, so the icon fields never keep the dimensions of a previous
    // picture.
    iconWidth = icon.isValid() ? icon.getWidth() : 0;
    iconHeight = icon.isValid() ? icon.getHeight() : 0;
}

namespace xguidrawingcomponent
{
    // The embedded blank picture, decoded once and shared (images are only drawn from): every
    // page button and picture without its own image shows it.
    static const juce::Image& xblankPicture()
    {
        // Initialised once on first use. A missing resource gives an invalid image, and that
        // invalid image stays cached.
        static const juce::Image blank = []
        {
            int size = 0;
            const char* bytes = BinaryData::getNamedResource ("BlankImage_png", size);
            return bytes != nullptr ? XImageDecoder::XdecodeImage (bytes, (size_t) size) : juce::Image();
        }();
        return blank;
    }
}

void XGUIDrawingComponent::xresolvePicture (XDrawingPicture& picture)
{
    // The picture's own bytes are used when XfillImageData succeeds. Otherwise the shared blank
    // image is copied in, and only when that is invalid is the named resource decoded again.
    if (picture.XfillImageData())
    {
        xdecodePicture (picture.data.getData(), picture.data.getSize());
        return;
    }
    const auto& blank = xguidrawingcomponent::xblankPicture();
    if (blank.isValid())
    {
        icon = blank;
        iconWidth = blank.getWidth();
        iconHeight = blank.getHeight();
        return;
    }
    int size = 0;
    if (const char* bytes = BinaryData::getNamedResource ("BlankImage_png", size))
        xdecodePicture (bytes, (size_t) size);
}
