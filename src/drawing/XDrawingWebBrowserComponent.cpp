/*
 * Stores the embedded browser's home address and its navigation-bar switches, reads and writes
 * them as WEB_ attributes, and exposes them as properties. In the property list the menu-bar
 * switch governs the other three: while it is off they show as false and read-only, and turning it
 * off clears them. The web export writes no entry of its own.
 */
#include "drawing/XDrawingWebBrowserComponent.h"
#include "foundation/XLogger.h"

const juce::String XDrawingWebBrowserComponent::C_WebUrlTag (" WEB_URL=\"");
const juce::String XDrawingWebBrowserComponent::C_WebShowMenuTag (" WEB_MENU=\"");
const juce::String XDrawingWebBrowserComponent::C_WebShowReloadTag (" WEB_RELOAD=\"");
const juce::String XDrawingWebBrowserComponent::C_WebShowBackTag (" WEB_BACK=\"");
const juce::String XDrawingWebBrowserComponent::C_WebShowForwardTag (" WEB_FORWARD=\"");

void XDrawingWebBrowserComponent::XobjectInitialize()
{
    homeURL.clear();
    showMenuBar = showReload = showBack = showForward = false;
    // The default box is 300 by 200, with the panel paste mask instead of the shape mask.
    xapplyKindDefaults (300, 200, C_panelPasteMask);
}

void XDrawingWebBrowserComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XExpandableComponent::XobjectClone (target, flag);
    if (auto* other = dynamic_cast<XDrawingWebBrowserComponent*> (target))
    {
        other->homeURL = homeURL;
        other->showMenuBar = showMenuBar;
        other->showReload = showReload;
        other->showBack = showBack;
        other->showForward = showForward;
    }
    else
        XLogger::Xlog (XLOG_ERROR, "XDrawingWebBrowserComponent::XobjectClone: Invalid object type!");
}

bool XDrawingWebBrowserComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    if (element != nullptr)
    {
        // Each flag is read on its own here; no dependence on the menu bar is enforced when
        // loading.
        homeURL = element->getStringAttribute ("WEB_URL");
        showMenuBar = xreadFlag (*element, "WEB_MENU");
        showReload = xreadFlag (*element, "WEB_RELOAD");
        showBack = xreadFlag (*element, "WEB_BACK");
        showForward = xreadFlag (*element, "WEB_FORWARD");
    }
    return true;
}

bool XDrawingWebBrowserComponent::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && (homeURL.isEmpty() || xappendText (stream, C_WebUrlTag, homeURL))
        && xappendFlag (stream, C_WebShowMenuTag, showMenuBar)
        && xappendFlag (stream, C_WebShowReloadTag, showReload)
        && xappendFlag (stream, C_WebShowBackTag, showBack)
        && xappendFlag (stream, C_WebShowForwardTag, showForward);
}

bool XDrawingWebBrowserComponent::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XSizableComponent::XloadPropertyAttributes (list, first, second);
    const bool readOnly = xpropertyReadOnly (first, second);
    list.XaddPropertyData ((VelmarPropertyID) C_homeURLProperty, readOnly, juce::var (homeURL));
    list.XaddPropertyData ((VelmarPropertyID) C_showMenuProperty, readOnly, juce::var (showMenuBar));
    // Each of these three is shown as false and fixed while the bar is off, even if its stored
    // flag is true.
    list.XaddPropertyData ((VelmarPropertyID) C_reloadButtonProperty, showMenuBar ? readOnly : true,
                           juce::var (showMenuBar && showReload));
    list.XaddPropertyData ((VelmarPropertyID) C_backButtonProperty, showMenuBar ? readOnly : true,
                           juce::var (showMenuBar && showBack));
    list.XaddPropertyData ((VelmarPropertyID) C_forwardButtonProperty, showMenuBar ? readOnly : true,
                           juce::var (showMenuBar && showForward));
    return true;
}

bool XDrawingWebBrowserComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (property, value))
        return true;
    const auto id = (int) property;
    if (id == C_homeURLProperty)
    {
        // Any address value marks the object modified, even one that is unchanged.
        homeURL = value.toString();
        xmarkModified();
        return true;
    }
    bool* flag = id == C_showMenuProperty ? &showMenuBar
               : id == C_backButtonProperty ? &showBack
               : id == C_forwardButtonProperty ? &showForward
               : id == C_reloadButtonProperty ? &showReload : nullptr;
    if (flag == nullptr)
        return false;
    const bool newValue = (bool) value;
    // An unchanged flag returns false, so no modification is recorded.
    if (newValue == *flag)
        return false;
    *flag = newValue;
    // Turning the bar off also clears its three buttons; turning it on does not bring them back.
    if (id == C_showMenuProperty && ! newValue)
        showReload = showBack = showForward = false;
    xmarkModified();
    return true;
}

bool XDrawingWebBrowserComponent::XgenerateWebFiles (juce::FileOutputStream* html, juce::FileOutputStream* script,
                                                     XWebControlHash& hash, int& first, int& objectCounter)
{
    // With both streams and the definition present it returns true and writes nothing; otherwise
    // the base class handles the call.
    if (html == nullptr || script == nullptr || definition == nullptr)
        return XSizableComponent::XgenerateWebFiles (html, script, hash, first, objectCounter);
    return true;
}
