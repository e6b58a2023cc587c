/*
 * Mirrors a model point's links as GUI links: links starting here are owned (outputLinks for
 * output points, inOutSourceLinks for in-out points), while arriving ones are only referenced
 * through inputLink and inOutDestLinks. The model point calls the created and deleted handlers,
 * which build or tear down a GUI link and put it on or take it off the canvas host. Clicks and the
 * container select triggers become a start, request, end sequence sent to the select listeners.
 * The static drag lists are shared by all pins, and each pin removes itself from them when
 * destroyed.
 */
#include "gui/surface/XGUIIO.h"
#include "foundation/XListenerList.h"
#include "gui/surface/XGUILink.h"
#include "gui/surface/XGUIConnectivityComponent.h"
#include "gui/surface/XCanvasHost.h"
#include "foundation/XLogger.h"

bool XGUIIO::C_draggingIO = false;
juce::Array<XGUIIO*> XGUIIO::C_draggingPoints;
juce::Array<XGUIIO*> XGUIIO::C_draggingDestPoints;

namespace
{
    // Every message of a pin is logged at error level.
    void xlogPin (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
    }
}

XGUIIO::XGUIIO (XComponent* modelObject)
    : XGUIComponent (modelObject)
{
    // Registers with the model point, when the model is one, so its link created and deleted
    // handlers reach this pin; the destructor unregisters.
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto* point = XgetIOModel())
        point->XaddIOListener (this);
}

XGUIIO::~XGUIIO()
{
    // A drop after this pin is gone must not find it in the drag lists.
    C_draggingPoints.removeAllInstancesOf (this);
    C_draggingDestPoints.removeAllInstancesOf (this);

    // The lists are copied and cleared before the links are deleted, so they hold no dangling
    // pointers while the deletions run.
    const auto owned = outputLinks;
    const auto ownedInOut = inOutSourceLinks;
    outputLinks.clear();
    inOutSourceLinks.clear();
    for (auto* link : owned)
        delete link;
    for (auto* link : ownedInOut)
        delete link;
    if (auto* point = XgetIOModel())
        point->XremoveIOListener (this);
    // Arriving links are only forgotten here, not deleted.
    inputLink = nullptr;
    inOutDestLinks.clear();
    selectListeners.clear();
}

XGUIConnectivityComponent* XGUIIO::XgetParentBlock() const
{
    return const_cast<XGUIConnectivityComponent*> (dynamic_cast<const XGUIConnectivityComponent*> (parent));
}

void XGUIIO::XobjectInitialize()
{
    setInterceptsMouseClicks (true, true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    inputLink = nullptr;
    dropHighlight = false;
    outputLinks.clear();
    inOutSourceLinks.clear();
    inOutDestLinks.clear();

    // Only links that start here are built: in-out points from the model's inOutSourceLinks,
    // output points from its outputLinks; an input point gets none here. Duplicate model links are
    // stored once.
    if (auto* point = XgetIOModel())
    {
        behaviour = point->ioBehavior;
        if (behaviour == VELMAR_IO_INOUT)
        {
            for (auto* link : point->inOutSourceLinks)
                if (auto* guiLink = xmakeGUILink (link))
                    XaddInOutSourceLink (guiLink);
        }
        else if (behaviour == VELMAR_IO_OUTPUT)
        {
            for (auto* link : point->outputLinks)
                if (auto* guiLink = xmakeGUILink (link))
                    XaddOutputLink (guiLink);
        }
    }
    XGUIComponent::XobjectInitialize();
}

XGUILink* XGUIIO::xmakeGUILink (XBaseObject* link)
{
    // No GUI link for a null model link or one whose GUI id is VELMAR_NO_OBJECT_ID.
    if (link == nullptr || link->guiObjectID == VELMAR_NO_OBJECT_ID)
        return nullptr;
    auto* object = XBaseObject::XcreateObject (link->guiObjectID, this, link);
    // A factory object that is not a GUI link is deleted and null is returned.
    auto* guiLink = dynamic_cast<XGUILink*> (object);
    if (guiLink == nullptr)
        delete object;
    return guiLink;
}

void XGUIIO::XobjectClone (XBaseObject*, bool)
{
    // Pins are not cloned; the call only logs.
    xlogPin ("XGUIIO::XobjectClone: Does NOT support object clone for GUI IO!");
}

void XGUIIO::XtriggerContainerAutoSelectNewComponent (bool)
{
    xlogPin ("XGUIIO::XtriggerContainerAutoSelectNewComponent: Should not be called. Programming error!");
}

void XGUIIO::XtriggerContainerMultiObjectUndo (bool)
{
    xlogPin ("XGUIIO::XtriggerContainerMultiObjectUndo: Should not be called. Programming error!");
}

void XGUIIO::XtriggerContainerSelect()
{
    // Each select trigger frames its request between a start and an end request, in the same way
    // as mouseDown.
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
    xcallSelectListeners ([this] (XGUIIOListener& l) { l.XguiIOSingleSelectRequestHandler (this); });
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

void XGUIIO::XtriggerContainerToggleSelect()
{
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
    xcallSelectListeners ([this] (XGUIIOListener& l) { l.XguiIOToggleSelectRequestHandler (this); });
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

void XGUIIO::XtriggerContainerDeSelect()
{
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
    xcallSelectListeners ([this] (XGUIIOListener& l) { l.XguiIODeSelectRequestHandler (this); });
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

// The multiple-select triggers split that frame so a caller can send any number of requests
// between one start and one end.
void XGUIIO::XtriggerContainerStartMultipleSelect()
{
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
}

void XGUIIO::XtriggerContainerMulitpleSelect()
{
    xcallSelectListeners ([this] (XGUIIOListener& l) { l.XguiIOMultipleSelectRequestHandler (this); });
}

void XGUIIO::XtriggerContainerEndMultipleSelect()
{
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

// ---- links on the editor ----

void XGUIIO::XinstantiateGUIChildObject()
{
    auto* host = XgetCanvasHost();
    // Without a canvas host nothing is placed on the editor.
    if (host == nullptr)
        return;
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : juce::Array<XGUILink*> (*list))
        {
            host->XaddLink (*link);
            link->XinstantiateGUIChildObject();
        }
}

void XGUIIO::XunInstantiateGUIChildObject()
{
    auto* host = XgetCanvasHost();
    // Both leaving and arriving links are taken off; each is un-instantiated, dropped from the
    // listeners' link selection and, when a host exists, removed from it, in that order.
    juce::Array<XGUILink*> links (outputLinks);
    links.addArray (inOutSourceLinks);
    if (inputLink != nullptr)
        links.add (inputLink);
    links.addArray (inOutDestLinks);
    for (auto* link : links)
    {
        link->XunInstantiateGUIChildObject();
        xcallSelectListeners ([link] (XGUIIOListener& l) { l.XguiIOClearLinkSelectionHandler (link); });
        if (host != nullptr)
            host->XremoveLink (*link);
    }
}

void XGUIIO::XrefreshGUIObject()
{
    repaint();
}

XComponent* XGUIIO::XgetGUIContainerComponent()
{
    // The container is looked up from the parent GUI object once and cached; a null result is
    // looked up again on the next call.
    if (guiContainer == nullptr)
        if (auto* owner = const_cast<XGUIComponent*> (dynamic_cast<const XGUIComponent*> (parent)))
            guiContainer = owner->XgetGUIContainerComponent();
    return guiContainer;
}

void XGUIIO::XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XGUIComponent::XsetGUIOperatingMode (mode, dragAndDrop);
    // Only links that start here get the mode; arriving links are not touched.
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            link->XsetGUIOperatingMode (mode, dragAndDrop);
}

void XGUIIO::XsetSelectState (bool isSelected)
{
    // Nothing happens when the state is unchanged, so repeated calls do not re-notify links or
    // repaint.
    if (selected == isSelected)
        return;
    selected = isSelected;
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : juce::Array<XGUILink*> (*list))
        {
            // Leaving links mark their start end, arriving links their end, with inputLink handled
            // before the in-out ones.
            link->startSelected = isSelected;
            link->XreportEndSelection();
        }
    juce::Array<XGUILink*> arriving (inOutDestLinks);
    if (inputLink != nullptr)
        arriving.insert (0, inputLink);
    for (auto* link : arriving)
    {
        link->endSelected = isSelected;
        link->XreportEndSelection();
    }
    setMouseCursor (isSelected ? juce::MouseCursor::CopyingCursor : juce::MouseCursor::PointingHandCursor);
    repaint();
}

bool XGUIIO::XcheckMultipleSelect (int left, int top, int right, int bottom, bool wholly)
{
    bool caught = false;
    // Every leaving link is tested even after a hit; the result is true when any link reports one.
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : juce::Array<XGUILink*> (*list))
            if (link->XcheckMultipleSelect (left, top, right, bottom, wholly))
                caught = true;
    return caught;
}

void XGUIIO::XobtainDataFromModel()
{
    if (auto* point = XgetIOModel())
        behaviour = point->ioBehavior;
}

void XGUIIO::XdisconnectGUIComponent()
{
    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        // Each list is copied before its links are disconnected and deleted, then cleared.
        const auto links = *list;
        for (auto* link : links)
        {
            link->XdisconnectGUIComponent();
            delete link;
        }
        list->clear();
    }
    juce::Array<XGUILink*> arriving (inOutDestLinks);
    if (inputLink != nullptr)
        arriving.insert (0, inputLink);
    for (auto* link : arriving)
    {
        link->XdisconnectGUIComponent();
        delete link;
    }
    inputLink = nullptr;
    inOutDestLinks.clear();
}

bool XGUIIO::XreConnectGUIIOLinks()
{
    bool ok = true;
    for (auto* list : { &outputLinks, &inOutSourceLinks })
    {
        const auto links = *list;
        // Every link is tried even after a failure; the logged number is its index within its own
        // list, so it restarts at 0 for the in-out links.
        for (int i = 0; i < links.size(); ++i)
            if (! links.getUnchecked (i)->XreConnectGUILinks())
            {
                xlogPin ("XGUIIO::XreConnectGUIIOLinks: Error reconnecting GUI link number:" + juce::String (i));
                ok = false;
            }
    }
    return ok;
}

void XGUIIO::XaddOutputLink (XGUILink* link)
{
    // Null is ignored and a link already present is not added twice.
    if (link != nullptr)
        outputLinks.addIfNotAlreadyThere (link);
}

void XGUIIO::XaddInOutSourceLink (XGUILink* link)
{
    if (link != nullptr)
        inOutSourceLinks.addIfNotAlreadyThere (link);
}

void XGUIIO::XaddGUIIOSelectListener (XGUIIOListener* listener)
{
    XListenerList::Xadd (selectListeners, listener);
}

void XGUIIO::XremoveGUIIOSelectListener (XGUIIOListener* listener)
{
    XListenerList::Xremove (selectListeners, listener);
}

// ---- model links made and deleted ----

void XGUIIO::xaddCreatedLink (XBaseObject* link, bool inOut, const char* failureLine)
{
    auto* host = XgetCanvasHost();
    // Logs and stops when the model is not an IO point, there is no canvas host, or the link is
    // not an XComponent.
    if (XgetIOModel() == nullptr || host == nullptr || dynamic_cast<XComponent*> (link) == nullptr)
    {
        xlogPin (failureLine);
        return;
    }
    auto* guiLink = xmakeGUILink (link);
    // A model link with no GUI counterpart is skipped without a log.
    if (guiLink == nullptr)
        return;
    // The link is stored first, then attached to its blocks, instantiated and put on the host; the
    // result of the attach is not checked.
    if (inOut)
        XaddInOutSourceLink (guiLink);
    else
        XaddOutputLink (guiLink);
    guiLink->XreConnectGUILinks();
    guiLink->XinstantiateGUIChildObject();
    host->XaddLink (*guiLink);
}

void XGUIIO::XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16, int, juce::uint16, int)
{
    xaddCreatedLink (link, false,
                     "XGUIIO::XIONewOutputSourceLinkCreatedHandler: Error adding output GUI link! Data Model or Editor does not exists");
}

void XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, juce::uint16, int, juce::uint16, int)
{
    xaddCreatedLink (link, true,
                     "XGUIIO::XIONewInputAndOutputSourceLinkCreatedHandler: Error adding output GUI link! Data Model or Editor does not exists");
}

void XGUIIO::xdeleteLinkOfModel (juce::Array<XGUILink*>& list, XBaseObject* link, const char* failureLine)
{
    XGUILink* found = nullptr;
    // The search runs to the end, so among several candidates with the same model the last one is
    // taken; a null link never matches and is logged as not found.
    for (auto* candidate : list)
        if (link != nullptr && candidate->model != nullptr && static_cast<XBaseObject*> (candidate->model) == link)
            found = candidate;
    if (found == nullptr)
    {
        xlogPin (failureLine);
        return;
    }
    // Teardown runs in the order un-instantiate, clear selection, remove from host, disconnect,
    // remove from list, delete.
    found->XunInstantiateGUIChildObject();
    // The display must not keep a deleted link in its selection or among its children.
    xcallSelectListeners ([found] (XGUIIOListener& l) { l.XguiIOClearLinkSelectionHandler (found); });
    if (auto* host = XgetCanvasHost())
        host->XremoveLink (*found);
    found->XdisconnectGUIComponent();
    list.removeAllInstancesOf (found);
    delete found;
}

void XGUIIO::XIOOutputSourceLinkDeletedHandler (XBaseObject* link)
{
    xdeleteLinkOfModel (outputLinks, link, "XGUIIO::XIOOutputSourceLinkDeletedHandler: Error deleting Output GUI link object!");
}

void XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link)
{
    xdeleteLinkOfModel (inOutSourceLinks, link,
                        "XGUIIO::XIOInputAndOutputSourceLinkDeletedHandler: Error deleting Output GUI link object!");
}

// ---- mouse and painting ----

void XGUIIO::mouseDown (const juce::MouseEvent& e)
{
    // Only a left press without the right button selects: Ctrl or Cmd toggles the pin, any other
    // left press selects it alone.
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return;
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOStartSelectRequestHandler(); });
    if (e.mods.isCtrlDown() || e.mods.isCommandDown())
        xcallSelectListeners ([this] (XGUIIOListener& l) { l.XguiIOToggleSelectRequestHandler (this); });
    else
        xcallSelectListeners ([this] (XGUIIOListener& l) { l.XguiIOSingleSelectRequestHandler (this); });
    xcallSelectListeners ([] (XGUIIOListener& l) { l.XguiIOEndSelectRequestHandler(); });
}

void XGUIIO::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::red);
    // Fills the pin's own width and height fields, not the component bounds.
    g.fillRect (0, 0, width, height);
}

bool XGUIIO::hitTest (int hitX, int hitY)
{
    // Both edges are inclusive: a 15 x 10 pin accepts x from 0 to 15 and y from 0 to 10.
    return hitX >= 0 && hitX <= width && hitY >= 0 && hitY <= height;
}

// ---- router lane tests ----

bool XGUIIO::XisVerticalPositionUsed (int laneX)
{
    // Input and in-out pins test only arriving links, never their leaving ones: inputLink by its
    // last corner x (at least 2 corners, so with 4 corners cornerX[3]), in-out arriving links by
    // their first corner x.
    if (behaviour == VELMAR_IO_INPUT || behaviour == VELMAR_IO_INOUT)
    {
        if (inputLink != nullptr && inputLink->cornerCount >= 2 && inputLink->cornerX[inputLink->cornerCount - 1] == laneX)
            return true;
        for (auto* link : inOutDestLinks)
            if (link->cornerCount >= 1 && link->cornerX[0] == laneX)
                return true;
        return false;
    }
    // Output pins test the first corner x of every leaving link.
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            if (link->cornerCount >= 1 && link->cornerX[0] == laneX)
                return true;
    return false;
}

bool XGUIIO::XisHorizontalPositionUsed (int laneY)
{
    if (behaviour == VELMAR_IO_INPUT || behaviour == VELMAR_IO_INOUT)
    {
        // inputLink is tested by its second-to-last corner y and needs at least 4 corners, so with
        // 5 corners cornerY[3] is compared; arriving in-out links use cornerY[1].
        if (inputLink != nullptr && inputLink->cornerCount >= 4 && inputLink->cornerY[inputLink->cornerCount - 2] == laneY)
            return true;
        for (auto* link : inOutDestLinks)
            if (link->cornerCount >= 4 && link->cornerY[1] == laneY)
                return true;
        return false;
    }
    // Leaving links are tested by their second corner y, again only with at least 4 corners.
    for (auto* list : { &outputLinks, &inOutSourceLinks })
        for (auto* link : *list)
            if (link->cornerCount >= 4 && link->cornerY[1] == laneY)
                return true;
    return false;
}
