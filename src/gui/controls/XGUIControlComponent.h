#pragma once
#include "gui/surface/XGUIDragableComponent.h"
#include "gui/controls/XControlSelectThumb.h"
#include "gui/widgets/XModalDialog.h"
#include "gui/surface/XGUIPresetHolder.h"
#include "controls/XControlBaseComponent.h"

class XDragAndDropData;

// The common base of every panel widget: it shows one panel control (its model), copies the
// control's effective range, step and fixed value, listens to the control for device values and
// online changes, keeps three covers over itself (offline: blocks operation; edit: selection
// handle and drop target in edit mode; selection: marks the widget while selected), takes
// dropped widgets' parameter bindings into its own control and offers the edit popup.
//
// Every control here sends its values to the devices (online data), so the control-mode popup
// stays empty and the offline cover follows the control's online state and ONLINE_DISABLE.
// Message thread only.
class XGUIControlComponent : public XGUIDragableComponent,
                             public XControlComponentListener,
                             public XModalDialogResultListener,
                             public XGUIPresetHolder
{
public:
    explicit XGUIControlComponent (XComponent* modelObject);
    ~XGUIControlComponent() override;

    void XobjectInitialize() override;
    void XinstantiateGUIChildObject() override;
    void XsetGUIOperatingMode (VelmarGUIOperatingMode mode, bool dragAndDrop) override;
    void XsetSelectState (bool isSelected) override;
    void XsetPresetHighlightState (bool highlight) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int itemID) override;
    void XobtainDataFromModel() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Nothing here; kinds that rebuild their pieces when their kind changes override it.
    virtual void XretypeControlComponent() {}
    // False: the offline cover is shown over the widget; true: it leaves the children.
    void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* control, bool operable) override;
    // Repaints the whole widget while it is showing; kinds repaint only what changed.
    void XcontrolComponentValueChangedHandler (XBaseObject* control) override;
    void XmodalDialogResultCallback (int dialogID, int result) override;
    // The display's preset requests reach the control's offline design module.
    void XcopyCurrentValuesToPreset (juce::uint16 preset) override;
    void XremoveValuesFromPreset (juce::uint16 preset) override;
    // Brings the covers back on top after a kind rebuilt its pieces.
    virtual void xregenerateControlThumb();
    // Whether a drag of widgets may be dropped here (their bindings fit this control).
    virtual bool xcheckDropOkay (XDragAndDropData* data);
    // Copies the parameter bindings of the dragged widgets into this control.
    virtual bool xperformDrop (XDragAndDropData* data);

    // The model as control, or null.
    XControlBaseComponent* XgetControlModel() const;
    // The dragged objects of a drag of widgets, or null.
    static juce::Array<XBaseObject*>* xdraggedObjects (XDragAndDropData* data);
    // The object as control widget with a control model, or null.
    static XGUIControlComponent* xcontrolWidget (XBaseObject* object);

    // Popup item IDs.
    enum
    {
        C_popupDelete = 40,
        C_popupCopy = 41,
        C_popupMoveToTop = 42,
        C_popupMoveToBack = 43,
        C_popupRemoveFromPreset = 95,
        C_popupCreate3rdPartyName = 96,
        C_popupChange3rdPartyName = 97,
        C_popupRemove3rdPartyName = 98,
        C_popupTargetStringInfo = 100,
        C_popupPrecisionInfo = 101,
        C_popupNativeControlString = 102,
        C_popupFirstPreset = 200,
        C_popupLastPreset = 399,
        C_popupCreatePreset = 401
    };

    // Dialog IDs of the results this widget takes.
    enum
    {
        C_noDialog = 0,
        C_dialogNewPreset = 1,
        C_dialogCreate3rdPartyName = 2,
        C_dialogChange3rdPartyName = 3,
        C_dialog3rdPartyDetail = 4,
        C_dialogGenericDetail = 5
    };
    // Preset slots of the older device family and of the others.
    static constexpr int C_olderFamilyPresetSlots = 70, C_presetSlots = 200;

    // The "Detail Config" property the kinds add.
    static constexpr int C_detailConfigProperty = VELMAR_PROP_DETAIL_CONFIG;
    // The detail dialog a parameter's own kind has: C_dialog3rdPartyDetail, C_dialogGenericDetail,
    // or C_noDialog (also for a null parameter).
    static int XgetDetailDialogOf (const XDSPParameterID* parameterID);
    // A control takes at most this many parameters from drops.
    static constexpr int C_maxDropParameters = 32;
    // The last-shown value while nothing is shown.
    static constexpr double C_nothingShown = 999999999.0;
    static constexpr juce::int32 C_widgetMaximumWidth = 1030;
    static constexpr juce::int32 C_widgetMaximumHeight = 1000;

    double lastShownValue = C_nothingShown;
    juce::int32 valueLabelHeight = 0;
    bool nonControllable = false;
    juce::int32 displayMax = 0;
    juce::int32 displayMin = 0;
    juce::int32 displayStep = 0;
    juce::int32 fixedValue = 0;
    std::unique_ptr<XControlSelectThumb> offlineCover;
    std::unique_ptr<XControlSelectThumb> editCover;
    std::unique_ptr<XControlSelectThumb> selectionCover;

protected:
    // Whether the widget and every component above it are visible and the top one is on the
    // screen: isShowing() without asking the window system whether the window is minimised,
    // a round trip to the display server that each device value would otherwise cost.
    bool xisOnScreen() const;
    // The "Detail Config" entry for kinds that offer it: the model's records first (false when
    // the model refuses), then the entry for a 3rd-party parameter, or a generic one for the
    // super user (genericOnly: the generic one only, for any user).
    bool xloadDetailConfigProperty (XPropertyDataList& list, bool editingState, bool supportDragAndDrop,
                                    bool genericOnly = false);
    // The model applies the property first; the "Detail Config" entry opens the detail dialog
    // of the control's first parameter through the installed dialog openers.
    bool xupdateDetailConfigProperty (VelmarPropertyID property, juce::var& value, bool firstOption,
                                      bool secondOption, bool genericOnly = false);
    // Opens the detail dialog of a 3rd-party (kind 4) or generic (kind 5) parameter through
    // the installed dialog openers; false, with a log line, when none are installed or the
    // dialog ID is neither.
    virtual bool xopenDetailConfigDialog (int dialogID, bool firstOption, bool secondOption);
    // Copies non-controllable, effective range and step and the fixed value from the control.
    void xcopyControlState();
    // The preset slots the control's parameter may take: 70 for a first parameter of the older
    // device family, else 200.
    int xgetPresetSlotCount() const;
    // The designer dialogs of the popup: the 3rd-party name dialog (create or change), a new
    // preset of the project holding the control's module, the native control strings.
    void xopenControlNameDialog (int dialogID);
    void xopenNewPresetDialog();
    void xopenNativeControlStringDialog();
    // Whether the widget is showing on screen (repaints are useless otherwise).
    bool xisShowingForRepaint() const { return isShowing(); }

private:
    // Shows a cover (made on first need) over the whole widget, on top of the other children.
    void xshowCover (std::unique_ptr<XControlSelectThumb>& cover, VelmarControlThumbType type);
    void xremoveCover (XControlSelectThumb* cover);
    // Copies the bindings of one dragged control; false when it contributed nothing new.
    bool xcopyBindingsFrom (XControlBaseComponent& target, XControlBaseComponent& dragged);

    JUCE_DECLARE_NON_COPYABLE (XGUIControlComponent)
};
