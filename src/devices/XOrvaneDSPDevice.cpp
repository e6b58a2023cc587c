/*
 * Covers the DSP device's object life, its XML form and its two project-wide option properties.
 * Initialisation and cloning rebuild a CAN controller on CAN models. Cloning copies the own
 * control device and points that copy's pages at the clone. Loading reads the card part, the first
 * ORVANE_CONTROL_DEVICE element and the last CAN_CONTROLLER element, and writing emits them back
 * in that nesting. The scheduler and controller options are kept on at most one processor per
 * project: enabling one clears it on every other processor, asking first. ownControlDevice,
 * canController and the association list are shared by every step here and are rebuilt on each
 * load or clone.
 */
#include "devices/XOrvaneDSPDevice.h"
#include "devices/XOrvaneControlDevice.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XControlPanelContainer.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "definitions/XKalimbreDeviceDefinition.h"
#include "definitions/XOrvaneDeviceDefinition.h"
#include "foundation/XLogger.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include "live/XOrvaneDSPDeviceProxy.h"
#include "live/XOrvanePhysicalDevices.h"
#include "localisation/XTextTables.h"

const juce::String XOrvaneDSPDevice::C_elementName ("ORVANE_DSP_DEVICE");
const juce::String XOrvaneDSPDevice::C_webOptionTag (" WEB_OPTION=\"");
const juce::String XOrvaneDSPDevice::C_scheduleOptionTag (" SCHEDULE_OPTION=\"");
const juce::String XOrvaneDSPDevice::C_controllerOptionTag (" CONTROLLER_OPTION=\"");
const juce::String XOrvaneDSPDevice::C_glintaAssocTag (" GLINTA_ID=\"");

namespace
{
    // These tags are compared case-insensitively through xdspIsTagged, while "TRUE" is compared
    // exactly.
    const juce::String C_dspControlDeviceElement ("ORVANE_CONTROL_DEVICE");
    const juce::String C_dspCanControllerElement ("CAN_CONTROLLER");
    const juce::String C_dspTrueText ("TRUE");

    // Label and message rows of the option properties and their boxes.
    constexpr int C_dspLabelOk = 79;
    constexpr int C_dspLabelCancel = 80;
    constexpr int C_dspLabelYes = 81;
    constexpr int C_dspLabelNo = 82;
    constexpr int C_dspLabelPleaseSelect = 85;
    constexpr int C_dspLabelDisable = 269;
    constexpr int C_dspLabelWarning = 341;
    constexpr int C_dspLabelEnableAsMaster = 721;
    constexpr int C_dspLiteralSwitchScheduler = 282;
    constexpr int C_dspLiteralSwitchController = 283;
    constexpr int C_dspLiteralSiteManagerHasScheduler = 286;
    // The compile type of an older console that is a site manager.
    constexpr int C_dspSiteManagerCompileType = 5;

    // The newer-family DSP device of a project child, or null.
    XOrvaneDSPDevice* xdspProcessorOf (XBaseObject* object)
    {
        // The kind is checked before the cast, so only children that report the DSP kind count as
        // processors.
        auto* device = dynamic_cast<XProjectDevice*> (object);
        if (device == nullptr || device->XgetProjectDeviceKind() != VELMAR_PROJECT_DEVICE_ORVANE_DSP)
            return nullptr;
        return dynamic_cast<XOrvaneDSPDevice*> (object);
    }

    // Whether a project child runs a scheduler of its own: a site master, or a console of
    // the site-manager kind.
    bool xdspHoldsSiteScheduler (XBaseObject* object)
    {
        auto* device = dynamic_cast<XProjectDevice*> (object);
        if (device == nullptr)
            return false;
        switch (device->XgetProjectDeviceKind())
        {
            case VELMAR_PROJECT_DEVICE_KALIMBRE_SM:
                return true;
            case VELMAR_PROJECT_DEVICE_KAL_CONSOLE:
            {
                // A console counts only when its definition is a Kalimbre definition whose compile
                // type equals the site-manager value; any other console returns false.
                auto* component = dynamic_cast<XComponent*> (object);
                auto* model = component != nullptr ? dynamic_cast<XKalimbreDeviceDefinition*> (component->definition) : nullptr;
                return model != nullptr && model->compileType == C_dspSiteManagerCompileType;
            }
            default:
                return false;
        }
    }

    bool xdspIsTagged (const juce::XmlElement& element, const juce::String& tag)
    {
        return element.getTagName().equalsIgnoreCase (tag);
    }
}

XOrvaneDSPDevice::XOrvaneDSPDevice (XPhysicalDevice* physicalDevice) : XOrvaneDevice (physicalDevice)
{
}

// Null when the mapped unit is not a newer-family DSP unit, including when nothing is mapped.
XPhysicalDevice* XOrvaneDSPDevice::xgetFamilyUnit() const
{
    return dynamic_cast<XOrvaneDSPPhysicalDevice*> (mappedPhysicalDevice);
}

XBaseProxy* XOrvaneDSPDevice::xgetFamilyProxy (XPhysicalDevice& unit) const
{
    return dynamic_cast<XOrvaneDSPDeviceProxy*> (unit.XgetDeviceProxy());
}

XOrvaneDSPDevice::~XOrvaneDSPDevice()
{
    // The own control device's pages and the CAN pages may refer to this device: they go first.
    ownControlDevice.reset();
    canController.reset();
    associatedDeviceIDs.clear();
    associatedDevices.clear();
    // The compiled images are released last, after the parts that may refer to this device are
    // gone.
    XreleaseCompiledImages();
}

// ---- object ----

void XOrvaneDSPDevice::XobjectInitialize()
{
    webOption = false;
    scheduleOption = false;
    controllerOption = false;
    // Stays true until attributes are loaded from XML.
    freshDevice = true;
    associatedDeviceIDs.clear();
    associatedDeviceIDs.minimiseStorageOverheads();
    associatedDevices.clear();
    associatedDevices.minimiseStorageOverheads();
    ownControlDevice.reset();
    canController.reset();

    XOrvaneDevice::XobjectInitialize();

    // The CAN controller is made only after the family's initialisation, and only when the model
    // exists and has CAN; an object of the wrong class is deleted, leaving none.
    if (auto* model = XgetDeviceDefinition(); model != nullptr && model->can)
    {
        auto* object = XBaseObject::XcreateObject (C_canControllerObjectID, this, nullptr);
        canController.reset (dynamic_cast<XCANControllerContainer*> (object));
        if (canController == nullptr)
            delete object;
    }
}

void XOrvaneDSPDevice::XobjectClone (XBaseObject* target, bool flag)
{
    // The card part clones first, even into a target that is not a processor; the checks below
    // only stop the processor-specific copying.
    XCardConnectivityComponent::XobjectClone (target, flag);
    if (target == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBaseDevice::XobjectClone: Invalid object type!");
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice::XobjectClone: Invalid object type!");
        return;
    }
    if (dynamic_cast<XOrvaneBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XOrvaneBaseDevice::XobjectClone: Invalid object type!");
    auto* other = dynamic_cast<XOrvaneDSPDevice*> (target);
    if (other == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice::XobjectClone: Invalid object type!");
        return;
    }

    other->webOption = webOption;
    other->scheduleOption = scheduleOption;
    other->controllerOption = controllerOption;

    // The target's own device and CAN controller are dropped first, so nothing of its previous
    // state survives.
    other->ownControlDevice.reset();
    other->canController.reset();
    if (ownControlDevice != nullptr)
    {
        // The copy is created with the source's object ID and owned by the target. Retargeting
        // gives its pages the target's project ID, so they control the clone rather than the
        // source.
        auto* object = XBaseObject::XcreateObject (ownControlDevice->objectID, other, nullptr);
        if (auto* copy = dynamic_cast<XOrvaneControlDevice*> (object))
        {
            ownControlDevice->XobjectClone (copy, true);
            other->ownControlDevice.reset (copy);
            other->xretargetOwnControlDevice (other->XgetDeviceProjectPermID());
        }
        else
        {
            delete object;
        }
    }
    other->xaddDefaultControlDeviceToAssociateList();

    // Every processor in the project rebuilds its association entries, because the set of devices
    // they can resolve may have changed.
    if (auto* project = XgetProject())
        for (auto* child : project->XgetChildrenSnapshot())
            if (auto* processor = xdspProcessorOf (child))
                processor->XreGenerateAssociatedControlDeviceObject();

    // A CAN model always gets a new controller, but its contents are copied only when the source
    // had one.
    if (auto* model = XgetDeviceDefinition(); model != nullptr && model->can)
    {
        auto* object = XBaseObject::XcreateObject (C_canControllerObjectID, other, nullptr);
        other->canController.reset (dynamic_cast<XCANControllerContainer*> (object));
        if (other->canController == nullptr)
            delete object;
        else if (canController != nullptr)
            canController->XobjectClone (other->canController.get(), true);
    }
}

void XOrvaneDSPDevice::XcontainerClone (XBaseContainer* target)
{
    XBaseContainer::XcontainerClone (target);
    auto* other = dynamic_cast<XOrvaneDSPDevice*> (target);
    // Only when both sides already hold an own control device; XobjectClone is where the target's
    // one is created.
    if (other != nullptr && ownControlDevice != nullptr && other->ownControlDevice != nullptr)
        ownControlDevice->XcontainerClone (other->ownControlDevice.get());
}

bool XOrvaneDSPDevice::XpropagateChildModifiedState (bool newState)
{
    JUCE_ASSERT_MESSAGE_THREAD
    XCardConnectivityComponent::XpropagateChildModifiedState (newState);
    for (auto* child : XgetChildrenSnapshot())
        if (auto* component = dynamic_cast<XComponent*> (child))
            component->XpropagateChildModifiedState (newState);
    if (ownControlDevice != nullptr)
        ownControlDevice->XpropagateChildModifiedState (newState);
    return true;
}

// ---- XML ----

bool XOrvaneDSPDevice::XloadXML (juce::XmlElement* element)
{
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;
    // Mapping follows the card part's load, and only when the map-on-load flag is set and the ID
    // is positive.
    if (mapOnLoad && mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);

    XrecountThirdPartyConfigs();

    // Once one element has loaded, the null check skips the rest, so only the first element is
    // taken; a device that already had one skips them all. A failure returns false before the
    // association and CAN steps.
    for (auto* child : element->getChildIterator())
        if (ownControlDevice == nullptr && xdspIsTagged (*child, C_dspControlDeviceElement))
            if (! xloadOwnControlDevice (*child))
                return false;

    xaddDefaultControlDeviceToAssociateList();

    // Dropped even on models without CAN. Each CAN_CONTROLLER element replaces the previous one,
    // so the last one wins. A later element that fails returns false, while an earlier one already
    // moved in stays.
    canController.reset();
    if (auto* model = XgetDeviceDefinition(); model != nullptr && model->can)
    {
        for (auto* child : element->getChildIterator())
        {
            if (! xdspIsTagged (*child, C_dspCanControllerElement))
                continue;
            auto* object = XBaseObject::XcreateObject (C_canControllerObjectID, this, nullptr);
            // The unique_ptr owns the controller until its load succeeds, so a controller that
            // fails to load is freed.
            std::unique_ptr<XCANControllerContainer> controller (dynamic_cast<XCANControllerContainer*> (object));
            if (controller == nullptr)
            {
                delete object;
                return false;
            }
            if (! controller->XloadXML (child))
                return false;
            canController = std::move (controller);
        }
    }
    return true;
}

bool XOrvaneDSPDevice::xloadOwnControlDevice (juce::XmlElement& element)
{
    // A missing DEF_ID asks for VELMAR_NO_OBJECT_ID; whatever comes back that is not a control
    // device is deleted and logged.
    const auto definitionID = (VelmarObjectID) XreadDecimalAttribute (element, "DEF_ID", VELMAR_NO_OBJECT_ID);
    auto* object = XBaseObject::XcreateObject (definitionID, this, nullptr);
    std::unique_ptr<XOrvaneControlDevice> device (dynamic_cast<XOrvaneControlDevice*> (object));
    if (device == nullptr)
    {
        delete object;
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice::XloadXML: Cannot create control device " + juce::String (definitionID));
        return false;
    }
    if (! device->XloadXML (&element))
    {
        XLogger::Xlog (XLOG_ERROR, "XOrvaneDSPDevice::XloadXML: Error loading control device");
        return false;
    }
    // Only a device that loaded fully is kept; on either failure the unique_ptr frees it.
    ownControlDevice = std::move (device);
    xretargetOwnControlDevice (XgetDeviceProjectPermID());
    return true;
}

void XOrvaneDSPDevice::xretargetOwnControlDevice (juce::uint16 projectID)
{
    if (ownControlDevice == nullptr)
        return;
    for (auto* child : ownControlDevice->XgetChildrenSnapshot())
        if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
            page->XupdateOrvaneControlObjectTargetDeviceID (projectID, 0);
}

bool XOrvaneDSPDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    // A null element returns false before the family's attributes are read; the family's own
    // result is not checked.
    if (element == nullptr)
        return false;
    XOrvaneDevice::XloadXMLAttribute (element);
    // Only the exact text "TRUE" enables an option; "true" or a missing attribute leaves it off.
    webOption = element->getStringAttribute ("WEB_OPTION") == C_dspTrueText;
    scheduleOption = element->getStringAttribute ("SCHEDULE_OPTION") == C_dspTrueText;
    controllerOption = element->getStringAttribute ("CONTROLLER_OPTION") == C_dspTrueText;
    // Cleared so a reload replaces the list instead of adding to it. Tokens split on whitespace,
    // so "5 9" gives the IDs 5 and 9.
    associatedDeviceIDs.clear();
    for (const auto& token : juce::StringArray::fromTokens (element->getStringAttribute ("GLINTA_ID"), " \n\r\t", {}))
        if (token.isNotEmpty())
            associatedDeviceIDs.add ((juce::uint16) XUtility::XparseLeadingInt (token));
    freshDevice = false;
    return true;
}

bool XOrvaneDSPDevice::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    // The lambda's writes form the body of the element that xupdateDeviceElement wraps; a false
    // from it fails the whole write.
    return xupdateDeviceElement (stream, C_elementName, [&]
    {
        if (! XCardConnectivityComponent::XupdateXML (stream, first, second, third))
            return false;
        // The own control device is nested inside this element, which is where XloadXML looks for
        // it.
        if (ownControlDevice != nullptr && ! ownControlDevice->XupdateXML (stream, first, second, third))
            return false;
        auto* model = XgetDeviceDefinition();
        if (model != nullptr && model->can && canController != nullptr)
            return canController->XupdateXML (stream, first, second, third);
        return true;
    });
}

bool XOrvaneDSPDevice::XupdateXMLAttribute (juce::FileOutputStream* stream, bool second, bool third)
{
    if (! XOrvaneDevice::XupdateXMLAttribute (stream, second, third))
        return false;
    // Options that are off are not written at all, and XloadXMLAttribute reads an absent attribute
    // as off.
    const std::pair<const juce::String*, bool> options[] = {
        { &C_webOptionTag, webOption }, { &C_scheduleOptionTag, scheduleOption }, { &C_controllerOptionTag, controllerOption } };
    for (const auto& option : options)
        if (option.second && ! XXMLUtility::XappendText (stream, *option.first + C_dspTrueText + C_endQuote))
            return false;

    // The 0xFFFF entry is left out because loading rebuilds it from the own control device. For
    // example, {0xFFFF, 5, 9} gives GLINTA_ID="5 9", and a list holding only 0xFFFF writes no
    // attribute.
    juce::StringArray ids;
    for (auto id : associatedDeviceIDs)
        if (id != C_ownControlDeviceID)
            ids.add (juce::String ((int) id));
    return ids.isEmpty() || XXMLUtility::XappendText (stream, C_glintaAssocTag + ids.joinIntoString (" ") + C_endQuote);
}

// ---- properties ----

bool XOrvaneDSPDevice::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second)
{
    XOrvaneDevice::XloadPropertyAttributes (list, first, second);
    auto* model = XgetDeviceDefinition();
    if (model == nullptr)
        return true;
    // The two options are editable only when both flags are set and the device is editable.
    const bool readOnly = ! (first && second && ! nonEditable);
    auto text = [] (bool option) { return juce::var (XLabelText::get (option ? C_dspLabelEnableAsMaster : C_dspLabelDisable)); };
    if (model->scheduler)
        list.XaddPropertyData (C_schedulerProperty, readOnly, text (scheduleOption));
    if (model->controller)
        list.XaddPropertyData (C_controllerProperty, readOnly, text (controllerOption));
    return true;
}

// Any property other than the scheduler maps to the controller option; callers pass only these
// two.
bool& XOrvaneDSPDevice::xoption (VelmarPropertyID property)
{
    return property == C_schedulerProperty ? scheduleOption : controllerOption;
}

bool XOrvaneDSPDevice::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    // Properties the card part handles end here.
    if (XCardConnectivityComponent::XupdatePropertyAttributes (property, value))
        return true;
    if (property != C_schedulerProperty && property != C_controllerProperty)
        return false;

    // Any text other than the enable label counts as disabling.
    const bool enable = value.toString() == XLabelText::get (C_dspLabelEnableAsMaster);
    // Setting the value it already has changes nothing and returns false.
    if (enable == xoption (property))
        return false;
    auto* project = XgetProject();
    if (project == nullptr)
        return false;
    const auto others = project->XgetChildrenSnapshot();

    // While any project child is a site manager or a site-manager console, the scheduler cannot be
    // enabled here: a notice is shown and the change is refused.
    if (property == C_schedulerProperty && enable)
        for (auto* child : others)
            if (xdspHoldsSiteScheduler (child))
            {
                XUserPrompt::XgetInstance().XshowOkCancelNotice (
                    XUserPrompt::XICON_WARNING, XLabelText::get (C_dspLabelWarning),
                    XLiteral::get (C_dspLiteralSiteManagerHasScheduler), XLabelText::get (C_dspLabelOk),
                    XLabelText::get (C_dspLabelCancel));
                return false;
            }

    // Only the first other processor holding the option triggers the question; answering No leaves
    // every processor as it was.
    if (enable)
        for (auto* child : others)
        {
            auto* other = xdspProcessorOf (child);
            if (other == nullptr || other == this || ! other->xoption (property))
                continue;
            const int question = property == C_schedulerProperty ? C_dspLiteralSwitchScheduler : C_dspLiteralSwitchController;
            if (! XUserPrompt::XgetInstance().XaskOkCancelAndWait (
                    XUserPrompt::XICON_QUESTION, XLabelText::get (C_dspLabelPleaseSelect), XLiteral::get (question),
                    XLabelText::get (C_dspLabelYes), XLabelText::get (C_dspLabelNo)))
                return false;
            break;
        }

    // Clears the option on every processor that holds it, this one included, and marks each of
    // them modified; the new value is set afterwards, so at most one processor ends up holding it.
    for (auto* child : others)
        if (auto* other = xdspProcessorOf (child); other != nullptr && other->xoption (property))
        {
            other->xoption (property) = false;
            other->XpropagateParentModifiedState (true);
        }
    xoption (property) = enable;
    XpropagateParentModifiedState (true);
    return true;
}
