#pragma once
#include "model/XComponent.h"
#include "gui/surface/XGUIComponentListener.h"

class XCanvasHost;

// The mode a display passes to its GUI objects: 0 edit (select, move, resize, popups), 1 control
// (the objects are operated).
using VelmarGUIOperatingMode = juce::int32;
constexpr VelmarGUIOperatingMode VELMAR_GUI_EDIT_MODE = 0;
constexpr VelmarGUIOperatingMode VELMAR_GUI_CONTROL_MODE = 1;

// The kind of a handle: 0-3 the resize corners (top-left, top-right, bottom-left,
// bottom-right), 4 left-right, 5 up-down, 6 four-way (link corners), 7-20 slider handles.
using VelmarThumbType = juce::int32;
// What a handle reports: 0 start, 1 end, 2 drag.
using VelmarThumbAction = juce::int32;
constexpr VelmarThumbAction VELMAR_THUMB_START = 0;
constexpr VelmarThumbAction VELMAR_THUMB_END = 1;
constexpr VelmarThumbAction VELMAR_THUMB_DRAG = 2;

// Root of every object a display draws. It shows one model object (not owned): it listens to
// its change messages (model to screen: XobtainDataFromModel, then XrefreshGUIObject) and to
// its destruction, and reports the user's gestures to its listeners (the display), last
// registered first. Made by the object factory from the model's GUI counterpart ID with the
// display, block or pin as parent. Message thread only.
class XGUIComponent : public XBaseObject,
                      public XComponentDestroyedListener,
                      public juce::ChangeListener
{
public:
    explicit XGUIComponent (XComponent* modelObject);
    ~XGUIComponent() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    virtual void XtriggerContainerAutoSelectNewComponent (bool autoSelect) = 0;
    virtual void XtriggerContainerMultiObjectUndo (bool start) = 0;
    virtual void XtriggerContainerSelect() = 0;
    virtual void XtriggerContainerToggleSelect() = 0;
    virtual void XtriggerContainerStartMultipleSelect() = 0;
    virtual void XtriggerContainerMulitpleSelect() = 0;
    virtual void XtriggerContainerEndMultipleSelect() = 0;
    virtual void XtriggerContainerDeSelect() = 0;
    // Creates or refreshes the object's own child objects and takes geometry from the model.
    virtual void XinstantiateGUIChildObject() = 0;
    // Takes off the display what XinstantiateGUIChildObject put there.
    virtual void XunInstantiateGUIChildObject() = 0;
    virtual void XrefreshGUIObject() = 0;
    // The display that shows the object, seen as a component; null here.
    virtual XComponent* XgetGUIContainerComponent() { return nullptr; }
    // The display that shows the object when that display is an editor; null on a display
    // that only shows its objects.
    XCanvasHost* XgetCanvasHost();
    virtual void XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop);
    virtual void XsetSelectState (bool isSelected);
    virtual void XsetPresetHighlightState (bool highlight);
    virtual void Xset3rdPartyControlHighlightState (bool highlight);
    virtual void XcalculateBoundingBox (int& left, int& top, int& right, int& bottom, int& growWidth,
                                        int& growHeight, int& shrinkWidth, int& shrinkHeight);
    // Rubber band (left, top, right, bottom); wholly: the object must lie inside.
    virtual bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly);
    virtual void XstartMoveResize() {}
    virtual void XendMoveResize() {}
    virtual void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply);
    virtual void XperformThumbAction (VelmarThumbType type, VelmarThumbAction action, double dx, double dy, int index);
    virtual bool XpreparePopup (juce::PopupMenu* menu);
    virtual void XperformPopupAction (int itemID);
    virtual void XupdateToDataModel() {}
    virtual void XobtainDataFromModel() {}
    virtual void XdisconnectGUIComponent() {}

    void XcomponentDestroyedHandler (XBaseObject* component) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // A null listener and one already registered are ignored.
    void XaddGUIComponentEditListener (XGUIComponentListener* listener);
    void XremoveGUIComponentEditListener (XGUIComponentListener* listener);

    XComponent* model = nullptr;
    VelmarGUIOperatingMode operatingMode = VELMAR_GUI_EDIT_MODE;
    // The display's drag-and-drop flag: the object is editable only while it is set.
    bool supportDragAndDrop = true;
    // The display seen as a component, found on first request.
    XComponent* guiContainer = nullptr;
    bool selected = false;
    bool presetHighlight = false;
    bool thirdPartyHighlight = false;
    bool iconEnabled = true;
    juce::Image icon;
    juce::int32 iconWidth = 0;
    juce::int32 iconHeight = 0;
    juce::ListenerList<XGUIComponentListener> listeners;

protected:
    // Calls every listener, last registered first; a listener may unregister during the call.
    template <typename Function>
    void xcallListeners (Function&& call) { listeners.call (call); }
    // Forgets the model and takes both registrations back.
    void xdetachModel();

    JUCE_DECLARE_NON_COPYABLE (XGUIComponent)
};
