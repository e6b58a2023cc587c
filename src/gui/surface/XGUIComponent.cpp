/*
 * Implements the base of surface objects. Each holds an optional model and listens to it for
 * destruction and for changes. Every change re-reads the data and refreshes the object. Property
 * loads and updates are forwarded to the model. The mode, selection and highlight flags are kept
 * here. Geometry, thumb and popup hooks get do-nothing defaults.
 */
#include "gui/surface/XGUIComponent.h"
#include "gui/surface/XCanvasHost.h"
#include "foundation/XListenerList.h"
#include "foundation/XLogger.h"

XGUIComponent::XGUIComponent (XComponent* modelObject)
    : model (modelObject)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (model != nullptr)
    {
        // Both registrations are undone in xdetachModel, unless the model's destruction has
        // already cleared the pointer.
        model->XaddComponentDestroyedListener (this);
        model->addChangeListener (this);
    }
}

XGUIComponent::~XGUIComponent()
{
    // The model listeners are dropped first, so a late model change cannot reach a half-destroyed
    // object.
    xdetachModel();
    listeners.clear();
    icon = juce::Image();
}

void XGUIComponent::xdetachModel()
{
    if (model == nullptr)
        return;
    model->XremoveComponentDestroyedListener (this);
    model->removeChangeListener (this);
    model = nullptr;
}

XCanvasHost* XGUIComponent::XgetCanvasHost()
{
    // Null when the container does not implement XCanvasHost, as on a display that only shows its
    // objects.
    return dynamic_cast<XCanvasHost*> (XgetGUIContainerComponent());
}

void XGUIComponent::XobjectInitialize()
{
    operatingMode = VELMAR_GUI_EDIT_MODE;
    supportDragAndDrop = true;
    guiContainer = nullptr;
    selected = false;
    presetHighlight = false;
    thirdPartyHighlight = false;
    if (model != nullptr)
        componentID = model->componentID;
    XBaseObject::XobjectInitialize();
}

void XGUIComponent::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XGUIComponent::XobjectClone: Does NOT support object clone for GUI Component!");
}

bool XGUIComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    // Without a model, a load reports success, while XupdatePropertyAttributes reports failure.
    return model == nullptr || model->XloadPropertyAttributes (list, first, second);
}

bool XGUIComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    return model != nullptr && model->XupdatePropertyAttributes (property, value);
}

void XGUIComponent::XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop)
{
    operatingMode = mode;
    supportDragAndDrop = dragAndDrop;
}

void XGUIComponent::XsetSelectState (bool isSelected)
{
    selected = isSelected;
}

void XGUIComponent::XsetPresetHighlightState (bool highlight)
{
    presetHighlight = highlight;
}

void XGUIComponent::Xset3rdPartyControlHighlightState (bool highlight)
{
    thirdPartyHighlight = highlight;
}

void XGUIComponent::XcalculateBoundingBox (int&, int&, int&, int&, int&, int&, int&, int&) {}

bool XGUIComponent::XcheckMultipleSelect (int, int, int, int, bool)
{
    return false;
}

void XGUIComponent::XdragMoveResize (int, int, int, int, bool) {}

void XGUIComponent::XperformThumbAction (VelmarThumbType, VelmarThumbAction, double, double, int) {}

bool XGUIComponent::XpreparePopup (juce::PopupMenu*)
{
    return false;
}

void XGUIComponent::XperformPopupAction (int itemID)
{
    // ID 0 is what a JUCE popup returns when dismissed, so it is ignored silently.
    if (itemID == 0)
        return;
    XLogger::Xlog (XLOG_ERROR, "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=" + juce::String (itemID));
}

void XGUIComponent::XcomponentDestroyedHandler (XBaseObject* component)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The model is going away: only forget it (its listener lists are being emptied).
    if (component != nullptr && component == static_cast<XBaseObject*> (model))
        model = nullptr;
}

void XGUIComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The data is re-read before the refresh, so the refresh draws the model's new values.
    XobtainDataFromModel();
    XrefreshGUIObject();
}

void XGUIComponent::XaddGUIComponentEditListener (XGUIComponentListener* listener)
{
    XListenerList::Xadd (listeners, listener);
}

void XGUIComponent::XremoveGUIComponentEditListener (XGUIComponentListener* listener)
{
    XListenerList::Xremove (listeners, listener);
}
