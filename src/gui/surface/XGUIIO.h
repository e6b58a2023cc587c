#pragma once
#include "gui/surface/XGUIComponent.h"
#include "gui/surface/XGUIIOListener.h"
#include "model/XIO.h"

class XGUILink;
class XGUIConnectivityComponent;

// What a drop rule is told of the other pin: its point's IO type, behaviour and number.
struct XIODescription
{
    VelmarIOType ioType = 0;
    VelmarIOBehavior behaviour = VELMAR_IO_INPUT;
    juce::int32 pointNumber = 0;
};

// The GUI object of one IO point (a pin), a child component of its block. It owns the GUI links
// that leave it and keeps track of those that arrive; reports clicks to its block; starts drags
// of the selected pins of its side and, as drop target, asks its model point for new links
// (refusing links that would close a loop); creates and deletes GUI links when the model point
// reports new or deleted links. Message thread only.
class XGUIIO : public XGUIComponent,
               public XIOListener,
               public juce::Component,
               public juce::DragAndDropTarget,
               public juce::DragAndDropContainer
{
public:
    explicit XGUIIO (XComponent* modelObject);
    ~XGUIIO() override;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    void XtriggerContainerAutoSelectNewComponent (bool autoSelect) override;
    void XtriggerContainerMultiObjectUndo (bool start) override;
    void XtriggerContainerSelect() override;
    void XtriggerContainerToggleSelect() override;
    void XtriggerContainerStartMultipleSelect() override;
    void XtriggerContainerMulitpleSelect() override;
    void XtriggerContainerEndMultipleSelect() override;
    void XtriggerContainerDeSelect() override;
    // Puts the pin's links on the editor, and takes them off again.
    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XrefreshGUIObject() override;
    XComponent* XgetGUIContainerComponent() override;
    void XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop) override;
    void XsetSelectState (bool isSelected) override;
    bool XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly) override;
    void XupdateToDataModel() override {}
    void XobtainDataFromModel() override;
    // Disconnects and deletes every link of the pin, leaving and arriving.
    void XdisconnectGUIComponent() override;

    // May a pin described so be linked to this pin?
    virtual bool XisDropOkay (XIODescription* other);
    // May pins of these two components be linked? Here: when they differ.
    virtual bool XisDropParentOkay (XBaseObject* first, XBaseObject* second);
    // Asks the right model point for the link between this pin and the dragged one.
    virtual void XhandleDropItem (XGUIIO* dragged);

    void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID, int sourceNumber,
                                                       juce::uint16 destID, int destNumber) override;
    void XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16 sourceID, int sourceNumber,
                                               juce::uint16 destID, int destNumber) override;
    void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link) override;
    void XIOOutputSourceLinkDeletedHandler (XBaseObject* link) override;
    void XIOClearDanteConnectionName() override {}
    void XIOAddDanteConnectionName (const juce::String&) override {}

    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDragExit (const juce::DragAndDropTarget::SourceDetails& details) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;

    // Appended unless present.
    void XaddOutputLink (XGUILink* link);
    void XaddInOutSourceLink (XGUILink* link);
    void XremoveGUIIOSelectListener (XGUIIOListener* listener);
    void XaddGUIIOSelectListener (XGUIIOListener* listener);
    // The loop path search of a refused drop: marks (or unmarks) the links of one path from
    // this pin to the target block.
    bool XhighlightLinkLoop (XGUIComponent* target, bool show, juce::uint32 stamp);
    // Attaches every link that leaves the pin to its blocks; false when any failed.
    bool XreConnectGUIIOLinks();
    // The lane tests of the router.
    bool XisVerticalPositionUsed (int laneX);
    bool XisHorizontalPositionUsed (int laneY);

    // The model as IO point, or null.
    XIO* XgetIOModel() const { return dynamic_cast<XIO*> (model); }
    // The block the pin belongs to, or null.
    XGUIConnectivityComponent* XgetParentBlock() const;
    // The drag type of a drag of pins.
    static constexpr juce::int32 C_dragType = 8;

    juce::int32 width = 15, height = 10;
    juce::int32 x = 0, y = 0;
    juce::int32 pinStyle = 0;
    juce::ListenerList<XGUIIOListener> selectListeners;
    bool dropHighlight = false;
    VelmarIOBehavior behaviour = VELMAR_IO_INPUT;
    // Owned.
    juce::Array<XGUILink*> outputLinks;
    // Belongs to the pin where it starts.
    XGUILink* inputLink = nullptr;
    // Owned.
    juce::Array<XGUILink*> inOutSourceLinks;
    // Belong to the pins where they start.
    juce::Array<XGUILink*> inOutDestLinks;

    // A drag of pins was started by the current press of the left button.
    static bool C_draggingIO;
    // The pins being dragged and the pins highlighted as targets. Not owned; a pin leaves
    // both when it is destroyed.
    static juce::Array<XGUIIO*> C_draggingPoints;
    static juce::Array<XGUIIO*> C_draggingDestPoints;

protected:
    template <typename Function>
    void xcallSelectListeners (Function&& call) { selectListeners.call (call); }
    // The pin matched to a dragged pin with the given drag offset, or null.
    XGUIIO* xfindMatchingPin (int offset);
    void xclearDropHighlights();
    // Makes the GUI link of a model link (the factory, this pin as parent); null when none.
    XGUILink* xmakeGUILink (XBaseObject* link);
    void xaddCreatedLink (XBaseObject* link, bool inOut, const char* failureLine);
    void xdeleteLinkOfModel (juce::Array<XGUILink*>& list, XBaseObject* link, const char* failureLine);

    JUCE_DECLARE_NON_COPYABLE (XGUIIO)
};
