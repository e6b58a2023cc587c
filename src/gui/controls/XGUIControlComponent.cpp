/*
 * Implements the common panel-widget base. The constructor registers the widget as a listener of
 * its control, and the destructor undoes that before the covers go. Control state flows one way,
 * from the control into the widget's display fields through xcopyControlState, on initialisation
 * and on each XobtainDataFromModel. The three covers are made on first need by xshowCover, then
 * shown or detached as operating mode, selection and online state change; resized and
 * xregenerateControlThumb keep them sized to the widget and on top. Popup items go to the
 * listeners or to the installed dialog openers, whose results come back through
 * XmodalDialogResultCallback, and drops of other control widgets copy their parameter bindings
 * into this control.
 */
#include "gui/controls/XGUIControlComponent.h"
#include "gui/surface/XGUIDeleteRequest.h"
#include "gui/surface/XControlDisplay.h"
#include "gui/XDialogOpeners.h"
#include "gui/modules/XGUIDSPModuleComponent.h"
#include "gui/surface/XDragAndDropData.h"
#include "gui/look/XGUIConstant.h"
#include "foundation/XLogger.h"
#include "foundation/XPropertyDataList.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUserPrompt.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "ids/XDSPGenericParameterID.h"
#include "ids/XDSPVelmarParameterID.h"
#include "ids/XDSPParameterIDVisitor.h"
#include "localisation/XTextTables.h"
#include "gui/surface/XPromptPaint.h"

namespace
{
    // Label rows of the popup items and the warning.
    enum
    {
        // Rows of XLabelText read by the popup items, the new preset dialog and the drop warning.
        CONTROL_LABEL_OK = 79,
        CONTROL_LABEL_CANCEL = 80,
        CONTROL_LABEL_COPY = 87,
        CONTROL_LABEL_DELETE = 89,
        CONTROL_LABEL_WARNING = 341,
        CONTROL_LABEL_MOVE_TO_TOP = 438,
        CONTROL_LABEL_MOVE_TO_BACK = 439,
        CONTROL_LABEL_DETAIL_CONFIG = 470,
        CONTROL_LABEL_NEW_PRESET_TITLE = 307,
        CONTROL_LABEL_NEW_PRESET_CAPTION = 309,
        CONTROL_LABEL_NATIVE_CONTROL_STRING = 659
    };
    // Literal row of the parameter-limit warning.
    constexpr int C_controlLiteralTooManyParameters = 358;

    // The detail dialog of a parameter by its kind.
    class XDetailDialogChooser : public XDSPParameterIDConstVisitor
    {
    public:
        // The parameter calls back the visit method of its own kind, and each visit sets dialogID,
        // so the chooser answers by the kind that accepted it.
        void XvisitVelmar (const XDSPVelmarParameterID&) override { dialogID = XGUIControlComponent::C_noDialog; }
        void Xvisit3rdParty (const XDSP3rdPartyParameterID&) override { dialogID = XGUIControlComponent::C_dialog3rdPartyDetail; }
        void XvisitGeneric (const XDSPGenericParameterID&) override { dialogID = XGUIControlComponent::C_dialogGenericDetail; }

        // When no visit happens, C_noDialog stays, and that is what XgetDetailDialogOf returns for
        // a null parameter.
        int dialogID = XGUIControlComponent::C_noDialog;   // a plain address has none
    };
}

XGUIControlComponent::XGUIControlComponent (XComponent* modelObject)
    : XGUIDragableComponent (modelObject)
{
    // Every control widget starts with the same maximum size, 1030 by 1000.
    maximumWidth = C_widgetMaximumWidth;
    maximumHeight = C_widgetMaximumHeight;
    // Only a model that is a control can register; a widget over another model kind gets no value
    // or online notifications.
    if (auto* control = XgetControlModel())
        control->XaddControlComponentListener (this);
}

XGUIControlComponent::~XGUIControlComponent()
{
    // Unregistering first keeps value and online callbacks from reaching a widget being destroyed;
    // the dialog-result listener is dropped as well, in case a dialog opened here is still
    // pending.
    if (auto* control = XgetControlModel())
        control->XremoveControlComponentListener (this);
    XModalDialog::XremoveDialogResultListener (this);
    // The covers are destroyed here, while the widget they were made with is still whole.
    selectionCover.reset();
    editCover.reset();
    offlineCover.reset();
}

XControlBaseComponent* XGUIControlComponent::XgetControlModel() const
{
    // The dynamic_cast gives null when the model is missing or is not a control, and every caller
    // here checks for that.
    return dynamic_cast<XControlBaseComponent*> (model);
}

// ---- model ----

void XGUIControlComponent::xcopyControlState()
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return;
    // These are snapshots: they stay as copied until the next XobtainDataFromModel or
    // XobjectInitialize.
    nonControllable = control->nonControllable;
    displayMax = control->XgetEffectiveMax();
    displayMin = control->XgetEffectiveMin();
    displayStep = control->XgetEffectiveStep();
    fixedValue = control->configuredValue;
}

void XGUIControlComponent::XobjectInitialize()
{
    // The control state is copied before the base initialises. Afterwards lastShownValue is reset
    // to the sentinel, so the first real value always differs from it.
    xcopyControlState();
    XGUIDragableComponent::XobjectInitialize();
    valueLabelHeight = 0;
    lastShownValue = C_nothingShown;
}

void XGUIControlComponent::XobtainDataFromModel()
{
    xcopyControlState();
    XGUIDragableComponent::XobtainDataFromModel();
}

// ---- covers ----

void XGUIControlComponent::xshowCover (std::unique_ptr<XControlSelectThumb>& cover, VelmarControlThumbType type)
{
    // The cover is made once and then kept, so its rectangle is set only here and, later, in
    // resized.
    if (cover == nullptr)
    {
        cover = std::make_unique<XControlSelectThumb> (type, this);
        cover->XsetThumbRectangle ({ 0, 0, getWidth(), getHeight() });
    }
    cover->setVisible (true);
    // A detached cover keeps its object but loses its parent, so showing it again adds it back as
    // a child.
    if (cover->getParentComponent() != this)
        addChildComponent (cover.get());
    // toFront(false) raises the cover without taking keyboard focus.
    cover->toFront (false);
}

void XGUIControlComponent::xremoveCover (XControlSelectThumb* cover)
{
    // Only detaches the cover; the object stays owned by its pointer so that xshowCover can reuse
    // it.
    if (cover != nullptr && cover->getParentComponent() == this)
        removeChildComponent (cover);
}

void XGUIControlComponent::XinstantiateGUIChildObject()
{
    auto* control = XgetControlModel();
    // Edit mode takes precedence. In control mode the offline cover shows when the control is not
    // online or its online use is disabled.
    if (operatingMode == VELMAR_GUI_EDIT_MODE)
        xshowCover (editCover, VELMAR_THUMB_EDITING);
    else if (operatingMode == VELMAR_GUI_CONTROL_MODE && control != nullptr
             && (! control->onlineState || control->onlineDisable))
        xshowCover (offlineCover, VELMAR_THUMB_OFFLINE);
    // Model data is pulled before setBounds, so the bounds used are the ones just obtained.
    XobtainDataFromModel();
    setBounds (x, y, width, height);
}

void XGUIControlComponent::XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop)
{
    // A call with the current mode returns at once, so a change of dragAndDrop alone never reaches
    // the base.
    if (mode == operatingMode)
        return;
    XGUIDragableComponent::XsetGUIOperatingMode (mode, dragAndDrop);
    // The offline cover is not re-evaluated here; it follows the online-state notifications.
    if (mode == VELMAR_GUI_CONTROL_MODE)
        xremoveCover (editCover.get());
    else if (mode == VELMAR_GUI_EDIT_MODE)
        xshowCover (editCover, VELMAR_THUMB_EDITING);
}

void XGUIControlComponent::XsetSelectState (bool isSelected)
{
    // The change is measured before the base updates selected, so the selection cover is touched
    // only when the state really flips.
    const bool changed = selected != isSelected;
    XGUIDragableComponent::XsetSelectState (isSelected);
    if (! changed)
        return;
    if (isSelected)
        xshowCover (selectionCover, VELMAR_THUMB_SELECTED);
    else
        xremoveCover (selectionCover.get());
}

void XGUIControlComponent::XsetPresetHighlightState (bool highlight)
{
    // Ignored outside control mode, and it repaints only when the flag flips.
    if (operatingMode != VELMAR_GUI_CONTROL_MODE)
        return;
    if (presetHighlight == highlight)
        return;
    presetHighlight = highlight;
    repaint();
}

void XGUIControlComponent::xregenerateControlThumb()
{
    // Only the cover of the current mode is raised, and then the selection cover above it, so the
    // selection cover stays topmost.
    if (operatingMode == VELMAR_GUI_CONTROL_MODE)
    {
        if (offlineCover != nullptr && offlineCover->getParentComponent() == this)
            offlineCover->toFront (false);
    }
    else if (operatingMode == VELMAR_GUI_EDIT_MODE)
    {
        if (editCover != nullptr && editCover->getParentComponent() == this)
            editCover->toFront (false);
    }
    if (selected && selectionCover != nullptr && selectionCover->getParentComponent() == this)
        selectionCover->toFront (false);
}

void XGUIControlComponent::XcontrolComponentOnlineStatusChangedHandler (XBaseObject*, bool operable)
{
    // Covers are child components, so this must run on the message thread.
    JUCE_ASSERT_MESSAGE_THREAD
    if (XgetControlModel() == nullptr)
        return;
    if (operable)
    {
        xremoveCover (offlineCover.get());
        // A page shown before its device came online subscribes the control's parameters now.
        if (auto* display = dynamic_cast<XControlDisplay*> (getParentComponent()))
            display->XcontrolCameOnline();
    }
    else
        xshowCover (offlineCover, VELMAR_THUMB_OFFLINE);
}

void XGUIControlComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // What this changes is painted once the messages at hand are handled.
    XPromptPaint::XrequestFor (*this);
    // The immediate repaint is skipped when any parent is hidden or the top component is not on
    // the desktop; the prompt paint request is still made.
    if (xisOnScreen())
        repaint();
}

bool XGUIControlComponent::xisOnScreen() const
{
    const juce::Component* c = this;
    // Walks up to the top-level component and fails at the first invisible one. The loop stops
    // before the top component, so that one is checked after it.
    for (; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return c->isVisible() && c->isOnDesktop();
}

void XGUIControlComponent::resized()
{
    // Example: a widget of 120 by 40 gets each existing cover sized to 0, 0, 120, 40.
    const juce::Rectangle<int> area (0, 0, getWidth(), getHeight());
    for (auto* cover : { offlineCover.get(), editCover.get(), selectionCover.get() })
        if (cover != nullptr)
            cover->XsetThumbRectangle (area);
    // Example: a font size of 14 gives a value label height of 21; a size of 13 gives 19.5, cut to
    // 19.
    if (auto* sizable = XgetSizableModel())
        valueLabelHeight = (juce::int32) (sizable->fontSize * 1.5);
}

// ---- painting ----

void XGUIControlComponent::paint (juce::Graphics& g)
{
    XGUIDragableComponent::paint (g);
    // The selection tint and the third-party marker are drawn only in control mode.
    if (operatingMode != VELMAR_GUI_CONTROL_MODE)
        return;
    if (selected)
    {
        // An alpha of 0x7F is about half opacity, and the whole clip area is tinted over what the
        // base painted.
        g.setColour (juce::Colours::orange.withAlpha ((juce::uint8) 0x7F));
        g.fillRect (g.getClipBounds());
    }
    if (thirdPartyHighlight)
    {
        // A red dot of 6 pixels inside a white ring at the top left marks the third-party
        // highlight.
        g.setColour (juce::Colours::white);
        g.drawEllipse (2.0f, 2.0f, 8.0f, 8.0f, 1.0f);
        g.setColour (juce::Colours::red);
        g.fillEllipse (3.0f, 3.0f, 6.0f, 6.0f);
    }
}

// ---- popup ----

bool XGUIControlComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* control = XgetControlModel();
    // Returning true with nothing added leaves the menu as the caller built it.
    if (menu == nullptr || control == nullptr)
        return true;
    // The edit commands in edit mode only: in control mode every control sends to the devices.
    if (operatingMode == VELMAR_GUI_EDIT_MODE && supportDragAndDrop && ! control->nonEditable)
    {
        menu->addSeparator();
        menu->addItem (C_popupCopy, XLabelText::get (CONTROL_LABEL_COPY), true, false);
        menu->addItem (C_popupDelete, XLabelText::get (CONTROL_LABEL_DELETE), true, false);
        menu->addSeparator();
        menu->addItem (C_popupMoveToTop, XLabelText::get (CONTROL_LABEL_MOVE_TO_TOP), true, false);
        menu->addItem (C_popupMoveToBack, XLabelText::get (CONTROL_LABEL_MOVE_TO_BACK), true, false);
    }
    // This item is offered in any mode whenever the system setting enables it.
    if (XSystemSetting::C_Singleton.nativeControlStringEnabled)
    {
        menu->addSeparator();
        menu->addItem (C_popupNativeControlString, XLabelText::get (CONTROL_LABEL_NATIVE_CONTROL_STRING), true, false);
    }
    return true;
}

void XGUIControlComponent::XperformPopupAction (int itemID)
{
    switch (itemID)
    {
        case C_popupDelete:
            XrequestSelectionDelete (*this, listeners);
            return;
        case C_popupCopy:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); });
            return;
        case C_popupMoveToTop:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToTopRequestHandler(); });
            return;
        case C_popupMoveToBack:
            xcallListeners ([] (XGUIComponentListener& l) { l.XguiComponentMoveToBackRequestHandler(); });
            return;
        // The info items do nothing when chosen.
        case C_popupTargetStringInfo:
        case C_popupPrecisionInfo:
            return;
        case C_popupCreate3rdPartyName:
            xopenControlNameDialog (C_dialogCreate3rdPartyName);
            return;
        case C_popupChange3rdPartyName:
            xopenControlNameDialog (C_dialogChange3rdPartyName);
            return;
        case C_popupCreatePreset:
            xopenNewPresetDialog();
            return;
        case C_popupNativeControlString:
            xopenNativeControlStringDialog();
            return;
        default:
            break;
    }
    // The other preset and 3rd-party name items belong to design data (module presets of a
    // design), which no control here carries: they are never offered and do nothing.
    if ((itemID >= C_popupRemoveFromPreset && itemID <= C_popupRemove3rdPartyName)
        || (itemID >= C_popupFirstPreset && itemID <= C_popupCreatePreset))
        return;
    // Example: item 250 falls in the preset range and returns above; item 99 lies outside both
    // ranges and reaches the base.
    XGUIDragableComponent::XperformPopupAction (itemID);
}

void XGUIControlComponent::XcopyCurrentValuesToPreset (juce::uint16 preset)
{
    if (auto* control = XgetControlModel())
        control->XcopyOfflineValuesToPreset (preset);
}

void XGUIControlComponent::XremoveValuesFromPreset (juce::uint16 preset)
{
    if (auto* control = XgetControlModel())
        control->XremoveOfflineValuesFromPreset (preset);
}

void XGUIControlComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    // Each dialog opened here registers anew and its result arrives once, so the listener is
    // removed first.
    XModalDialog::XremoveDialogResultListener (this);
    switch (dialogID)
    {
        case C_dialogNewPreset:
            // The cast to unsigned makes a negative result huge, so only 0 to 199 pass; for
            // example, -1 becomes 4294967295 and is refused.
            if ((juce::uint32) result <= 199u)
                xcallListeners ([result] (XGUIComponentListener& l)
                                { l.XguiComponentCopyValueToPresetRequestHandler ((juce::uint16) result); });
            break;
        case C_dialog3rdPartyDetail:
        case C_dialogGenericDetail:
            // Only a result of 0 marks the control's parents as modified.
            if (result == 0)
                if (auto* control = XgetControlModel())
                    control->XpropagateParentModifiedState (true);
            break;
        default:
            break;
    }
}

// ---- designer dialogs ----

int XGUIControlComponent::xgetPresetSlotCount() const
{
    // The first parameter alone decides; any other control gets 200.
    if (auto* control = XgetControlModel())
        if (auto* velmar = control->XgetBinding().XgetOwnModuleParameterOf (control->parameterIds.getFirst()))
            if (velmar->dspType == VELMAR_DSP_TYPE_KALIMBRE)
                return C_olderFamilyPresetSlots;
    return C_presetSlots;
}

void XGUIControlComponent::xopenControlNameDialog (int dialogID)
{
    // Registered before the dialog opens, so its result reaches XmodalDialogResultCallback.
    XModalDialog::XaddDialogResultListener (this);
    XDialogOpeners::XgetInstance()->XshowControlNameDialog (XgetControlModel(), dialogID);
}

void XGUIControlComponent::xopenNewPresetDialog()
{
    auto* control = XgetControlModel();
    // Without a design module or a project preset list, nothing opens and no listener is
    // registered.
    if (control == nullptr || ! control->XgetBinding().XusesDesignModule())
        return;
    auto* presets = XGUIDSPModuleComponent::XfindProjectPresetList (control->offlineDSPModule);
    if (presets == nullptr)
        return;
    XModalDialog::XaddDialogResultListener (this);
    XDialogOpeners::XgetInstance()->XshowNewPresetDialog (*presets, xgetPresetSlotCount(), XLabelText::get (CONTROL_LABEL_NEW_PRESET_CAPTION),
                                  XLabelText::get (CONTROL_LABEL_NEW_PRESET_TITLE), C_dialogNewPreset);
}

void XGUIControlComponent::xopenNativeControlStringDialog()
{
    // No result listener is registered here, so this dialog's result is not handled by the widget.
    XDialogOpeners::XgetInstance()->XshowNativeControlStringDialog (XgetControlModel());
}

// ---- "Detail Config" ----

int XGUIControlComponent::XgetDetailDialogOf (const XDSPParameterID* parameterID)
{
    // Double dispatch: the parameter calls the visit method of its own kind, and that method sets
    // dialogID.
    XDetailDialogChooser chooser;
    if (parameterID != nullptr)
        parameterID->Xaccept (chooser);
    return chooser.dialogID;
}

bool XGUIControlComponent::xloadDetailConfigProperty (XPropertyDataList& list, bool editingState, bool supportDrag,
                                                      bool genericOnly)
{
    // The base records come first; a refusal there stops before the entry is added.
    if (! XGUIDragableComponent::XloadPropertyAttributes (list, editingState, supportDrag))
        return false;
    auto* control = XgetControlModel();
    if (control == nullptr || control->parameterIds.isEmpty())
        return true;
    const auto dialogID = XgetDetailDialogOf (control->parameterIds.getFirst());
    const bool generic = dialogID == C_dialogGenericDetail;
    const bool thirdParty = dialogID == C_dialog3rdPartyDetail;
    // Example: a generic parameter gets no entry for a user who is not a super user unless
    // genericOnly is set; a 3rd-party parameter gets it only when genericOnly is false.
    const bool offer = genericOnly ? generic
                                   : (thirdParty || (generic && XSystemSetting::C_Singleton.superUser));
    if (offer)
        list.XaddPropertyData ((VelmarPropertyID) C_detailConfigProperty, false,
                               juce::var (XLabelText::get (CONTROL_LABEL_DETAIL_CONFIG)));
    return true;
}

bool XGUIControlComponent::xupdateDetailConfigProperty (VelmarPropertyID property, juce::var& value, bool firstOption,
                                                        bool secondOption, bool genericOnly)
{
    // The base handles its own properties first, so only an unhandled property can be the Detail
    // Config one.
    if (XGUIDragableComponent::XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property != C_detailConfigProperty)
        return false;
    auto* control = XgetControlModel();
    if (control == nullptr || control->parameterIds.isEmpty())
        return false;
    const auto dialogID = XgetDetailDialogOf (control->parameterIds.getFirst());
    // Refused when the parameter kind has no dialog, or when genericOnly rules out a 3rd-party
    // one.
    if (dialogID == C_noDialog || (genericOnly && dialogID != C_dialogGenericDetail))
        return false;
    return xopenDetailConfigDialog (dialogID, firstOption, secondOption);
}

bool XGUIControlComponent::xopenDetailConfigDialog (int dialogID, bool firstOption, bool secondOption)
{
    auto* dialogs = XDialogOpeners::XgetInstance();
    if (dialogID == C_dialog3rdPartyDetail)
        return dialogs->XopenThirdPartyDetailDialog (*this, firstOption, secondOption);
    if (dialogID == C_dialogGenericDetail)
        return dialogs->XopenGenericDetailDialog (*this, firstOption, secondOption);
    XLogger::Xlog (XLOG_ERROR, "XGUIControlComponent->xopenDetailConfigDialog: Detail configuration dialog not available, dialog ID:"
                                   + juce::String (dialogID));
    return false;
}

// ---- drops of widgets ----

juce::Array<XBaseObject*>* XGUIControlComponent::xdraggedObjects (XDragAndDropData* data)
{
    // The payload is cast to an object array only after the drag type matches the widget drag
    // type.
    if (data == nullptr || data->type != XGUIDragableComponent::C_dragType)
        return nullptr;
    return static_cast<juce::Array<XBaseObject*>*> (data->data);
}

XGUIControlComponent* XGUIControlComponent::xcontrolWidget (XBaseObject* object)
{
    auto* widget = dynamic_cast<XGUIControlComponent*> (object);
    return widget != nullptr && widget->XgetControlModel() != nullptr ? widget : nullptr;
}

bool XGUIControlComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = XgetControlModel();
    auto* dragged = xdraggedObjects (data);
    // A non-controllable control takes no drop.
    if (control == nullptr || dragged == nullptr || control->nonControllable)
        return false;
    // Every dragged object must be a control widget. When either side has no parameters the kind
    // check is skipped, so a control without parameters accepts any widget.
    for (auto* object : *dragged)
    {
        auto* widget = xcontrolWidget (object);
        if (widget == nullptr)
            return false;
        auto* other = widget->XgetControlModel();
        if (! other->parameterIds.isEmpty() && ! control->parameterIds.isEmpty()
            && ! control->parameterIds.getFirst()->XisSimilarModuleParamType (other->parameterIds.getFirst()))
            return false;
    }
    return true;
}

bool XGUIControlComponent::xcopyBindingsFrom (XControlBaseComponent& target, XControlBaseComponent& dragged)
{
    // held is read once, so the duplicate check covers only the parameters the target had before
    // this call.
    const int held = target.parameterIds.size();
    bool anyNew = false;
    // Loops over a copy of the dragged pointer list, so adding to the target cannot disturb the
    // iteration.
    for (auto* source : juce::Array<XDSPParameterID*> (dragged.parameterIds.getRawDataPointer(), dragged.parameterIds.size()))
    {
        if (source == nullptr)
            continue;
        std::unique_ptr<XDSPParameterID> made;
        if (held > 0)
        {
            bool duplicate = false;
            for (int i = 0; i < held && ! duplicate; ++i)
                duplicate = target.parameterIds.getUnchecked (i)->XisTheSame (source);
            if (duplicate)
                continue;
            anyNew = true;
            made = target.XgetBinding().XmakeParameterID();
        }
        else
        {
            // An empty target reports a change even when nothing is added. Example: dragging a
            // single-parameter control onto an empty target returns true with no binding copied.
            anyNew = true;
            // The first parameters bring their kind, when the target may hold several of them.
            if (! dragged.XgetBinding().XholdsSeveralParameters())
                continue;
            target.XsetBindingKind (dragged.XgetBindingKind());
            made = target.XgetBinding().XmakeParameterID();
        }
        if (made == nullptr)
            continue;
        made->XcopyFromIDObject (source);
        // The regenerated key indexes the new parameter in parameterKeySet, which holds the key as
        // both index and value.
        const auto key = made->XregenerateParamKey();
        target.parameterIds.add (made.release());
        target.parameterKeySet.set ((int) key, key);
    }

    // The DSP cache follows the first parameter, and the target is marked modified even when
    // nothing was added.
    if (! target.parameterIds.isEmpty())
        target.xobtainDSPParameterCache (target.parameterIds.getFirst());
    else
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found");
    target.XpropagateParentModifiedState (true);
    return anyNew;
}

bool XGUIControlComponent::xperformDrop (XDragAndDropData* data)
{
    auto* dragged = xdraggedObjects (data);
    auto* control = XgetControlModel();
    if (dragged == nullptr || control == nullptr)
        return false;

    // Works on a copy of the dragged list.
    for (auto* object : juce::Array<XBaseObject*> (*dragged))
    {
        auto* widget = xcontrolWidget (object);
        if (widget == nullptr)
            return false;
        // At 32 held parameters a warning is shown and the drop counts as handled; bindings
        // already copied from earlier widgets of the same drag stay.
        if (control->parameterIds.size() >= C_maxDropParameters)
        {
            XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (CONTROL_LABEL_WARNING),
                                                             XLiteral::get (C_controlLiteralTooManyParameters),
                                                             XLabelText::get (CONTROL_LABEL_OK),
                                                             XLabelText::get (CONTROL_LABEL_CANCEL));
            return true;
        }
        // A target that can hold only one parameter refuses any drop.
        if (! control->XgetBinding().XholdsSeveralParameters())
            return false;
        // The loop stops at the first widget that adds nothing, so later widgets are not copied
        // and the reselection below is skipped.
        if (! xcopyBindingsFrom (*control, *widget->XgetControlModel()))
            return false;
    }

    // The three listener calls bracket one selection that leaves this widget as the only one
    // selected.
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiStartSelectRequestHandler(); });
    xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentSingleSelectRequestHandler (this); });
    xcallListeners ([] (XGUIComponentListener& l) { l.XguiEndSelectRequestHandler(); });
    return true;
}
