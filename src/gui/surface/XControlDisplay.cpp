/*
 * Implements the runtime's page display. The constructor takes the page container's background,
 * and each added child is put into control mode with any page button wired to this display. A
 * background change decodes the page's picture and, where it can, scales it once to the page size;
 * otherwise it picks a colour, and paint draws the picture beneath the base's painting.
 * Page-button presses fan out to the page-change listeners. Subscriptions keep a count in each
 * parameter proxy, so a proxy shared by several controls or pages is announced to the device only
 * on its first subscribe and last unsubscribe.
 */
#include "gui/surface/XControlDisplay.h"
#include "foundation/XListenerList.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XPanelControlPageRequests.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSPParameterIDVisitor.h"
#include "live/XDSPVelmarProxy.h"
#include "protocols/orvane/XOrvaneService.h"

namespace
{
    // Whether a control's first parameter is read periodically: only a parameter of the kind the
    // control is bound to (a 3rd-party or generic one) says so.
    class XPeriodicReadCheck : public XDSPParameterIDConstVisitor
    {
    public:
        // The target is the control's binding type, which is compared against the kind of its
        // first parameter ID.
        explicit XPeriodicReadCheck (juce::int32 targetOfControl) : target (targetOfControl) {}

        // A Velmar parameter ID never marks a control as periodic, so periodic stays false.
        void XvisitVelmar (const XDSPVelmarParameterID&) override {}
        void Xvisit3rdParty (const XDSP3rdPartyParameterID& parameterID) override
        {
            // Both must agree: a generic-bound control whose first ID is a 3rd-party one still
            // yields false.
            periodic = target == XPanelControlBinding::XTARGET_3RD_PARTY && parameterID.periodicRead;
        }
        void XvisitGeneric (const XDSPGenericParameterID& parameterID) override
        {
            periodic = target == XPanelControlBinding::XTARGET_GENERIC && parameterID.periodicRead != 0;
        }

        // Stays false when no visit happens, for instance when the control's first parameter ID is
        // null.
        bool periodic = false;

    private:
        const juce::int32 target;
    };
}

XControlDisplay::XControlDisplay (XBaseContainer* owner)
    : XSelectableDisplay (owner)
{
    // Only a control-panel page carries a background; the names are copied because the handler
    // takes non-const references.
    if (auto* page = dynamic_cast<XControlPanelContainer*> (owner))
    {
        juce::String colourName (page->backgroundColour), imageName (page->backgroundImageName);
        XcontainerBackgroundChangedHandler (colourName, imageName);
    }
    // Set after the base is built; XsetGUIContainerMode is a no-op, so this mode stays fixed.
    operatingMode = VELMAR_GUI_CONTROL_MODE;
}

XControlDisplay::~XControlDisplay()
{
    // Walks a snapshot, so detaching listeners cannot disturb the iteration.
    for (auto* child : XgetChildrenSnapshot())
        if (auto* button = dynamic_cast<XGUIDrawingPageButtonSource*> (child))
            button->XremovePageButtonListener (this);
    pageChangeListeners.clear();
    backgroundImage = juce::Image();
}

bool XControlDisplay::XaddChild (XBaseObject* child)
{
    // The child still gets control mode with drag and drop off, and the page-button listener,
    // whatever the base returns.
    const bool added = XSelectableDisplay::XaddChild (child);
    if (auto* object = dynamic_cast<XGUIComponent*> (child))
        object->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, false);
    if (auto* button = dynamic_cast<XGUIDrawingPageButtonSource*> (child))
        button->XaddPageButtonListener (this);
    return added;
}

void XControlDisplay::XremoveChild (XBaseObject* child)
{
    // The listener is removed before the base removal, so a child that has left cannot report a
    // press to this display.
    if (auto* button = dynamic_cast<XGUIDrawingPageButtonSource*> (child))
        button->XremovePageButtonListener (this);
    XSelectableDisplay::XremoveChild (child);
}

// The image-name argument is ignored; the page container's own backgroundImageName decides.
void XControlDisplay::XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String&)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (auto* page = dynamic_cast<XControlPanelContainer*> (dataContainer))
    {
        // An empty name drops the current picture and zeroes its recorded size.
        if (page->backgroundImageName.isEmpty())
        {
            backgroundImage = juce::Image();
            backgroundImageWidth = backgroundImageHeight = 0;
        }
        else
        {
            juce::Image image;
            // If decoding fails, whatever picture was there before is kept.
            if (page->XdecodeBackgroundImage (image))
            {
                // Scaled to the page once, unless the page's size (from the file) is beyond
                // any screen: then the picture keeps its own size and is scaled as painted.
                if (image.isValid() && containerWidth > 0 && containerHeight > 0 && containerWidth <= C_maxScaledSide
                    && containerHeight <= C_maxScaledSide)
                    image = image.rescaled (containerWidth, containerHeight);
                backgroundImage = image;
                backgroundImageWidth = image.isValid() ? image.getWidth() : 0;
                backgroundImageHeight = image.isValid() ? image.getHeight() : 0;
                // Once a picture is used, the display is cached as an image so that repaints reuse
                // the rendering; nothing here turns the cache off again.
                if (getCachedComponentImage() == nullptr)
                    setBufferedToImage (true);
            }
        }
    }

    // The colour counts only without a picture. The exact transparent-black name leaves no colour;
    // another spelling of a transparent name gives Colour (0). An unknown name gives
    // transparentBlack, and "red" gives red.
    hasBackgroundColour = false;
    if (colourName.isNotEmpty() && colourName != XComponent::C_transparentBlackName && ! backgroundImage.isValid())
    {
        if (colourName.equalsIgnoreCase (XComponent::C_transparentBlackName)
            || colourName.equalsIgnoreCase (XComponent::C_transparentWhiteName)
            || colourName.equalsIgnoreCase (XComponent::C_transparentName))
            backgroundColour = juce::Colour (0u);
        else
            backgroundColour = juce::Colours::findColourForName (colourName, juce::Colours::transparentBlack);
        hasBackgroundColour = true;
    }
    repaint();
}

void XControlDisplay::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
    {
        const auto clip = g.getClipBounds();
        // This is the pre-scaled case: for example, an 800x600 display with an 800x600 picture
        // copies only the clip rectangle, pixel for pixel.
        if (getWidth() == backgroundImage.getWidth() && getHeight() == backgroundImage.getHeight())
        {
            g.drawImage (backgroundImage, clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight(),
                         clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight());
        }
        else if (getWidth() > 0 && getHeight() > 0)
        {
            // The whole picture over the whole display; the clip keeps the work to what shows.
            g.drawImage (backgroundImage, 0, 0, getWidth(), getHeight(), 0, 0, backgroundImage.getWidth(),
                         backgroundImage.getHeight());
        }
    }
    // The base paints last, so selection and children appear on top of the background.
    XSelectableDisplay::paint (g);
}

void XControlDisplay::XpageButtonPressedHandler (const juce::String& pageName)
{
    JUCE_ASSERT_MESSAGE_THREAD
    pageChangeListeners.call ([&pageName] (XControlPanelPageChangeListener& l)
    {
        l.XpageChangeRequestHandler (pageName);
    });
}

void XControlDisplay::XaddPageChangeListener (XControlPanelPageChangeListener* listener)
{
    XListenerList::Xadd (pageChangeListeners, listener);
}

void XControlDisplay::XremovePageChangeListener (XControlPanelPageChangeListener* listener)
{
    XListenerList::Xremove (pageChangeListeners, listener);
}

// Controls that are not page requests, or that have no parameter IDs, are skipped. The decision
// rests only on the first parameter ID.
void XControlDisplay::XsynchronizeAll3rdPartyControlWithRemoteDSPValue()
{
    auto* page = dynamic_cast<XControlPanelContainer*> (dataContainer);
    if (page == nullptr)
        return;
    for (auto* child : page->XgetChildrenSnapshot())
    {
        auto* control = dynamic_cast<XPanelControlPageRequests*> (child);
        if (control == nullptr || control->XgetNumParameterIDs() < 1)
            continue;
        XPeriodicReadCheck check (control->XgetControlTargetType());
        if (auto* first = control->XgetParameterID (0))
            first->Xaccept (check);
        if (check.periodic)
            control->XsynchronizeWithRemoteDSPValue();
    }
}

void XControlDisplay::XcheckControlDisplayOrvaneSubscriptionState (bool first, bool second)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const bool state = first && second;
    // An unchanged state returns early, so the proxy counts are never bumped twice for one page.
    if (state == subscribed)
        return;
    subscribed = state;
    xapplySubscriptionState (state);
}

void XControlDisplay::XcontrolCameOnline()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (subscribed)
        xapplySubscriptionState (true);
}

void XControlDisplay::xapplySubscriptionState (bool subscribe)
{
    for (auto* child : XgetChildrenSnapshot())
    {
        auto* widget = dynamic_cast<XGUIComponent*> (child);
        // Only widgets in control mode are handled, and the widget's model must itself be the
        // control.
        if (widget == nullptr || widget->operatingMode != VELMAR_GUI_CONTROL_MODE)
            continue;
        auto* control = dynamic_cast<XPanelControlPageRequests*> (widget->model);
        // Skipped: controls that are not periodic broadcasts, controls that are offline, and
        // controls already in the requested state.
        if (control == nullptr || ! control->XisPeriodicBroadcast() || ! control->XisOnline()
            || control->XgetSubscribedState() == subscribe)
            continue;

        for (int i = 0; i < control->XgetNumAttachedProxies(); ++i)
        {
            auto* proxy = dynamic_cast<XDSPVelmarProxy*> (control->XgetAttachedProxy (i));
            auto* address = proxy != nullptr ? proxy->XgetVelmarParameterID() : nullptr;
            // Only newer-family parameters of module type 1 or 9 are subscribed; every other proxy
            // is passed over.
            if (address == nullptr || address->dspType != VELMAR_DSP_TYPE_ORVANE
                || (address->description.moduleType != 1 && address->description.moduleType != 9))
                continue;

            // The count lives in the proxy: the first holder subscribes, the last one lets go.
            const int count = proxy->XgetSubscriptionCount();
            bool announce = false;
            if (subscribe)
            {
                // Subscribing: a count of 0 (or below) announces and becomes 1, and a count of 2
                // becomes 3 silently. Unsubscribing: a count of 1 announces and becomes 0, and a
                // count of 3 becomes 2.
                announce = count < 1;
                proxy->XsetSubscriptionCount (announce ? 1 : count + 1);
            }
            else
            {
                announce = count == 1;
                proxy->XsetSubscriptionCount (count - 1);
            }
            if (announce)
            {
                // A message is sent only when the proxy has a device identity, but the state
                // change is still notified either way.
                if (auto identity = proxy->XgetDeviceIDCache())
                {
                    // The control string is refreshed before it is copied into the one-element
                    // target list.
                    address->XupdateVelmarControlString();
                    juce::String target (address->controlString);
                    juce::Array<juce::String*> targets { &target };
                    if (subscribe)
                        XOrvaneService::C_Singleton.XsendDSPSubscriptionMessage (identity.get(), targets);
                    else
                        XOrvaneService::C_Singleton.XsendDSPUnsubscriptionMessage (identity.get(), targets);
                }
                proxy->XnotifySubscriptionStateChanged (subscribe);
            }
            // Set inside the proxy loop, so a control with no qualifying proxy keeps its old
            // subscribed state.
            control->XsetSubscribedState (subscribe);
        }
    }
}
