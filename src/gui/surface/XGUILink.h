#pragma once
#include "gui/surface/XGUIComponent.h"
#include "gui/surface/XGUIThumb.h"
#include "model/XLink.h"

class XGUIConnectivityComponent;
class XGUIIO;
class XCanvasHost;

// The GUI object of one link (a wire): an orthogonal path from the start point at its source
// pin through up to six corners to the end point at its destination pin, with rounded
// corners, drawn on the editor above the blocks. Owned by the pin where it starts. Its route
// comes from the model, the router or the user (moving corners, splitting segments); every
// change goes back into the model link. In tag mode it is drawn as two labelled stubs.
// All coordinates are display coordinates. Message thread only.
class XGUILink : public XGUIComponent,
                 public juce::DrawablePath,
                 public juce::TooltipClient
{
public:
    static constexpr int C_maxCorners = 6;

    // A route as remembered while level ends straighten it.
    struct XRoute
    {
        juce::int32 kind = 0;
        juce::int32 cornerX[C_maxCorners] = {};
        juce::int32 cornerY[C_maxCorners] = {};
        juce::int32 count = 0;
        bool cornerSelected[C_maxCorners] = {};
    };

    explicit XGUILink (XComponent* modelObject);
    ~XGUILink() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    // Property 195 (the tag name) is checked and applied to every tagged link of the point.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;
    void XtriggerContainerAutoSelectNewComponent (bool autoSelect) override;
    void XtriggerContainerMultiObjectUndo (bool start) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerStartMultipleSelect() override;
    void XtriggerContainerMulitpleSelect() override;
    void XtriggerContainerEndMultipleSelect() override;
    void XtriggerContainerDeSelect() override;
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override {}
    void XrefreshGUIObject() override;
    XComponent* XgetGUIContainerComponent() override;
    void XsetSelectState (bool isSelected) override;
    void XcalculateBoundingBox (int& minX, int& minY, int& maxX, int& maxY, int&, int&, int&, int&) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly) override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void XdragMoveResize (int dx, int dy, int dw, int dh, bool apply) override;
    void XperformThumbAction (VelmarThumbType type, VelmarThumbAction action, double dx, double dy, int index) override;
    void XupdateToDataModel() override;
    void XobtainDataFromModel() override;
    void XdisconnectGUIComponent() override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;

    // Attaches the link to its blocks and to its destination pin.
    virtual bool XreConnectGUILinks();
    // Red and 4 wide for a loop, else black and 1 wide.
    virtual void XshowLinkLoop (bool show);
    // Rebuilds the drawn path (and the tag labels).
    virtual void XupdatePathPosition();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    // The component reaches past the drawn path over the whole hit band and the tag labels,
    // so that the framework asks hitTest wherever a press may reach the link.
    juce::Rectangle<float> getDrawableBounds() const override;
    // The tag labels let presses through to the link, so the link answers for them: the
    // tooltip of the label under the pointer, nothing elsewhere.
    juce::String getTooltip() override;

    // Take one end's position from its block (cut to the 10-unit grid) and keep the route in
    // step; false without the block or pin. The route reaches the model link unless toModel
    // is false (a move gesture writes it at its end).
    bool XupdateStartPointPosition (bool toModel = true);
    bool XupdateEndPointPosition (bool toModel = true);
    // The router; the new route reaches the model link unless toModel is false.
    void xautoRouteLink (bool toModel = true);
    void xsetThumbVisible (bool visible);
    void xupdateThumbPosition();
    void xhideShowThumbs (bool show);
    // Tells the listeners whether the link is selected at one of its ends.
    void XreportEndSelection();
    static void XpopupMenuCallback (int result, XGUILink* link);

    XLink* XgetLinkModel() const { return dynamic_cast<XLink*> (model); }
    // A position of the link's component turned into display coordinates.
    juce::Point<int> XtoDisplay (juce::Point<float> local) const;
    // The editing surface's number of selected links (0 without one).
    int xgetNumSelectedLinksOnEditor();

    XGUIConnectivityComponent* sourceBlock = nullptr;
    XGUIConnectivityComponent* destBlock = nullptr;
    bool wholeSelected = false;
    VelmarLinkBehavior linkBehavior = VELMAR_LINK_OUTPUT;
    // 0 none, 1 straight, 2 two corners, 3 four corners, 4 six corners.
    juce::int32 routeKind = 0;
    juce::uint16 sourceID = 0, destID = 0;
    juce::int32 sourceIndex = 0, destIndex = 0;
    juce::int32 startX = 0, startY = 0, endX = 0, endY = 0;
    juce::int32 cornerX[C_maxCorners] = {};
    juce::int32 cornerY[C_maxCorners] = {};
    juce::int32 cornerCount = 0;
    bool tagMode = false;
    juce::String tagName;
    bool startSelected = false, endSelected = false;
    bool cornerSelected[C_maxCorners] = {};
    std::unique_ptr<XGUIThumb> cornerThumbs[C_maxCorners];
    std::unique_ptr<juce::Label> startLabel, endLabel;
    juce::int32 left = 0, top = 0;
    bool routed = false;
    XRoute remembered;
    juce::int32 moveStartX = 0, moveStartY = 0, moveEndX = 0, moveEndY = 0;
    juce::int32 moveCornerX[C_maxCorners] = {};
    juce::int32 moveCornerY[C_maxCorners] = {};
    juce::int32 pressX = 0, pressY = 0;

    // A move of corners started with the mouse is under way.
    static bool C_splittingLink;
    // A single corner is moved with the mouse.
    static bool C_movingSingleCorner;

    // Property of the tag name; popup items.
    static constexpr int C_tagNameProperty = VELMAR_PROP_WIRE_TAG_LABEL;
    static constexpr int C_popupBreakIntoTag = 110;
    static constexpr int C_popupResumeWire = 111;
    static constexpr int C_popupDelete = 40;

protected:
    template <typename Function>
    void xcallLinkListeners (Function&& call) { xcallListeners (call); }
    void xtellSelectRequest (int kind);
    void xrememberRoute();
    void xcomputeNewRoute (int sx, int sy, int ex, int ey);
    void xcomputeInOutRoute (int sx, int ex);
    void xcomputeBackwardRoute (int sx, int sy, int ey);
    // The source point in the model (its output for an ordinary link, in/out for an in/out
    // link), or null.
    XIO* xgetModelSourcePoint() const;
    bool xtrySplit (juce::Point<int> now);
    void xupdateTagLabels (XCanvasHost& host);
    void xremoveLabels();
    void xshowNameWarning (const juce::String& name);
    bool xapplyTagName (const juce::String& name);
    // Whether a point lies within 5 (both axes) of an end or a corner.
    bool xisNearEndOrCorner (int px, int py) const;
    bool xhitSegments (int px, int py, bool& nearCorner) const;

    JUCE_DECLARE_NON_COPYABLE (XGUILink)
};
