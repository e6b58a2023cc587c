#pragma once
#include "gui/surface/XGUIComponent.h"
#include "gui/surface/XGUIThumb.h"

class XSizableComponent;

// The GUI object that occupies a rectangle on its display: position and size mirror the
// model's XSizableComponent, with body, border and text colours from the model, the canvas
// gestures reported to the display, four resize handles while selected in an editor and a
// painted body with selection and preset outlines.
class XGUISizableComponent : public XGUIComponent,
                             public juce::Component,
                             public juce::SettableTooltipClient
{
public:
    explicit XGUISizableComponent (XComponent* modelObject);
    ~XGUISizableComponent() override;

    void XobjectInitialize() override;
    void XtriggerContainerAutoSelectNewComponent (bool autoSelect) override;
    void XtriggerContainerMultiObjectUndo (bool start) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerStartMultipleSelect() override;
    void XtriggerContainerMulitpleSelect() override;
    void XtriggerContainerEndMultipleSelect() override;
    void XtriggerContainerDeSelect() override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XrefreshGUIObject() override;
    XComponent* XgetGUIContainerComponent() override;
    void XsetSelectState (bool isSelected) override;
    void XsetPresetHighlightState (bool highlight) override;
    void Xset3rdPartyControlHighlightState (bool highlight) override;
    void XcalculateBoundingBox (int& left, int& top, int& right, int& bottom, int& growWidth, int& growHeight,
                                int& shrinkWidth, int& shrinkHeight) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply) override;
    void XperformThumbAction (VelmarThumbType type, VelmarThumbAction action, double dx, double dy, int index) override;
    void XupdateToDataModel() override;
    void XobtainDataFromModel() override;

    // The select thumb over a widget forwards its mouse events here; nothing happens here.
    virtual void XperformControlThumbAction (juce::int32 action, const juce::MouseEvent& e);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    // Shows the resize handles on an editor (true) or removes them (false).
    void xsetThumbVisible (bool visible);
    void xupdateThumbPosition();
    // The popup's asynchronous result; dropped when the object is gone.
    static void XpopupMenuCallback (int result, XGUISizableComponent* object);

    // The model as sizable component, or null.
    XSizableComponent* XgetSizableModel() const;
    // A colour name as drawn: empty and the transparent names give transparent black,
    // a name the framework does not know gives the default.
    static juce::Colour XresolveColourName (const juce::String& name, juce::Colour defaultColour);

    // The objects of a drag of components, which a dragable object starts with itself and the
    // other objects selected on its display: the one that started it first. Not owned; an
    // object that goes away leaves the list.
    static juce::Array<XBaseObject*> C_draggingComponents;

    bool positionFromModel = false;
    bool sizeFromModel = false;
    juce::int32 x = 0, y = 0, width = 10, height = 10;
    juce::int32 baseMinimumWidth = 10, baseMinimumHeight = 10;
    juce::int32 minimumWidth = 10, maximumWidth = 3000, minimumHeight = 10, maximumHeight = 3000;
    juce::int32 extraMinimumHeight = 0;
    bool kindFlag = false;
    bool gradient = false;
    juce::Colour fillColour;
    juce::Colour borderColour;
    juce::Colour gradientSideColour;
    // The next free vertical position while painting.
    juce::int32 layoutCursor = 0;
    bool moving = false;
    juce::Colour bodyColour;
    juce::Colour textColour;
    juce::int32 startX = 0, startY = 0, startWidth = 0, startHeight = 0;
    // Top-left, top-right, bottom-left, bottom-right; only while selected on an editor.
    std::unique_ptr<XGUIThumb> resizeThumbs[4];

protected:
    // The edit gestures of the canvas (also used by the dragable kind).
    void xeditDefaultMouseDown (const juce::MouseEvent& e);
    void xeditDefaultMouseUp (const juce::MouseEvent& e);
    void xeditDefaultMouseDrag (const juce::MouseEvent& e);
    void xeditDefaultMouseDoubleClick (const juce::MouseEvent& e);
    void xshowPopupMenu();
    void xdeleteThumbs();
    void xhideThumbs (bool hide);
    // The three colours from the model's names.
    void xresolveModelColours();

    JUCE_DECLARE_NON_COPYABLE (XGUISizableComponent)
};
