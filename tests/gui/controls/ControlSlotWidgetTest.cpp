/*
 * Checks which drags the small-panel, CAN-panel and wall-controller slot widgets accept, and what
 * a drop writes into their control models. Each test lays out source controls and slots on a page
 * and builds the display. It then wraps widgets or a project preset in XDragAndDropData through
 * Drag or PresetDrag and calls xcheckDropOkay or xperformDrop on the slot's widget. The module
 * SLTTST_0 gives each parameter a MINI_CONTROL_TYPE that decides which slots may take it. Popup
 * action 90 is Clear Control; its availability, the slot colours, the 32-binding limit and the
 * ranges restored on clearing are checked too.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlCANControlComponent.h"
#include "gui/controls/XGUIControlMiniControlComponent.h"
#include "gui/controls/XGUIControlTolvaComponent.h"
#include "gui/surface/XDragAndDropData.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlCANControlComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlMiniControlComponent.h"
#include "controls/XControlTolvaControlComponent.h"
#include "containers/XProjectPreset.h"
#include "localisation/XTextTables.h"

namespace controlslotwidgettest
{

using namespace widgettest;

namespace
{
    // Object IDs of the slot kinds, passed to addControl to build the matching model.
    constexpr VelmarObjectID C_miniButtonID = 113000;
    constexpr VelmarObjectID C_miniDialID = 113001;
    constexpr VelmarObjectID C_tolvaID = 113003;
    constexpr VelmarObjectID C_canButtonID = 113004;
    constexpr VelmarObjectID C_canDialID = 113005;

    // A module whose parameters name the small-panel controls they may be placed on.
    //   1 dial only, 2 button only, 3 both, 4 neither; 5 a button with a raised minimum.
    const char* const C_slotModuleName = "SLTTST_0";
    // Parameter 3's D_MIN, D_MAX and D_STEP (-80, 12, 2) are the range an item gets back when
    // cleared after binding to it, and -80 is also the value a dial with unset minimum gives a
    // mini button.
    const char* const C_slotModule = R"XML(
<DEFINITION ID="31" NAME="SLTTST_0" DESC="Slot test module" CAT1="TEST">
  <IO G_1_T_0_IN="1" G_2_T_0_OUT="1" IN_1_TO_64="TRUE" OUT_1_TO_64="TRUE"/>
  <DSP_PARAMETER ID="1" NAME="Volume" VT="0" DEFAULT="0" D_MIN="-100" D_MAX="100" D_STEP="1" MODTYPE="0" MINI_CONTROL_TYPE="MINI_CONTROL_DIAL"/>
  <DSP_PARAMETER ID="2" NAME="Mute" VT="0" DEFAULT="0" D_MIN="0" D_MAX="1" D_STEP="1" MODTYPE="0" MINI_CONTROL_TYPE="MINI_CONTROL_BUTTON"/>
  <DSP_PARAMETER ID="3" NAME="Master" VT="0" DEFAULT="0" D_MIN="-80" D_MAX="12" D_STEP="2" MODTYPE="0" MINI_CONTROL_TYPE="MINI_CONTROL_DIAL_BUTTON"/>
  <DSP_PARAMETER ID="4" NAME="Delay" VT="0" DEFAULT="0" D_MIN="0" D_MAX="500" D_STEP="1" MODTYPE="0" MINI_CONTROL_TYPE="SOMETHING_ELSE"/>
  <DSP_PARAMETER ID="5" NAME="Scene" VT="0" DEFAULT="0" D_MIN="-50" D_MAX="50" D_STEP="1" MODTYPE="0" MINI_CONTROL_TYPE="MINI_CONTROL_BUTTON"/>
</DEFINITION>)XML";

    // A drag of widgets as the dragable base starts it, or of anything else.
    struct Drag
    {
        // The list must outlive the drag data built from it, since the data is given a pointer to
        // it.
        explicit Drag (std::initializer_list<XBaseObject*> objects) : list (objects) {}
        // Wraps a new XDragAndDropData in a var kept in holder, so it lives as long as the Drag,
        // then reads it back through XfromDescription as a drop target does; any type other than
        // C_dragType makes a foreign drag.
        XDragAndDropData* data (XDragAndDropType type = XGUIDragableComponent::C_dragType)
        {
            holder = juce::var (new XDragAndDropData (type, &list));
            return XDragAndDropData::XfromDescription (holder);
        }
        juce::Array<XBaseObject*> list;
        juce::var holder;
    };

    // A drag of a project preset from the object library.
    struct PresetDrag
    {
        // With carried false the data gets a null preset, a preset drag without a preset, which
        // the mini button refuses.
        explicit PresetDrag (juce::uint16 id, bool carried = true)
        {
            preset.presetID = id;
            preset.name = "Scene " + juce::String (id);
            holder = juce::var (new XDragAndDropData (XDragAndDropData::C_projectPresetType, carried ? &preset : nullptr));
        }
        XDragAndDropData* data() { return XDragAndDropData::XfromDescription (holder); }
        XProjectPreset preset;
        juce::var holder;
    };

    class SlotWidgetTest : public WidgetTest
    {
    protected:
        void SetUp() override
        {
            WidgetTest::SetUp();
            // Defined only when the singleton library lacks it, so repeated SetUp calls never
            // define it twice.
            if (XDefinitionLibraryManager::C_Singleton.XgetDefinition (juce::String (C_slotModuleName)) == nullptr)
                moduletest::defineModule (C_slotModule);
        }

        // An address of the slot module: by numbers (older family) or by target string.
        static std::unique_ptr<XDSPVelmarParameterID> slotParameter (juce::uint8 param, VelmarDSPType dspType,
                                                                      juce::uint16 projectID = 0, juce::uint16 module = 4)
        {
            auto id = std::make_unique<XDSPVelmarParameterID>();
            id->moduleDefinitionName = C_slotModuleName;
            // Module defaults to 4; tests vary it to get another address of the same parameter,
            // which slots treat as similar.
            id->modulePermID = module;
            id->deviceProjectPermID = projectID;
            id->dspType = dspType;
            id->description.param = param;
            return id;
        }

        // A panel control placed next to the others, bound to one slot-module parameter.
        template <typename Kind = XControlBaseComponent>
        Kind* source (VelmarObjectID kindID, juce::uint8 param, VelmarDSPType dspType, juce::uint16 projectID = 0)
        {
            // Sources sit on row y 300 and slots on row y 10, each 45 further right than the last,
            // so no two overlap.
            auto* control = addControl<Kind> (kindID, nextX(), 300, 40, 30);
            // Param 0 leaves the control unbound; the callers use this for unbound and generic
            // sources.
            if (control != nullptr && param != 0)
            {
                // The ID leaves the unique_ptr for the control's list, and the add must report
                // success.
                EXPECT_TRUE (control->XaddDSPParameter (slotParameter (param, dspType, projectID).release()));
            }
            return control;
        }

        template <typename Kind>
        Kind* slot (VelmarObjectID kindID)
        {
            return addControl<Kind> (kindID, nextX(), 10, 40, 40);
        }

        // Returns 45, 90, 135 and so on, one step per call.
        int nextX() { placed += 45; return placed; }

        // Collects the IDs of the popup's non-separator items; for item 90 it also reports whether
        // it is enabled and checks that its text is label 283.
        static juce::Array<int> clearItems (XGUIControlComponent& widget, bool& enabled)
        {
            juce::PopupMenu menu;
            EXPECT_TRUE (widget.XpreparePopup (&menu));
            juce::Array<int> ids;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (! it.getItem().isSeparator)
                {
                    ids.add (it.getItem().itemID);
                    if (it.getItem().itemID == 90)
                    {
                        enabled = it.getItem().isEnabled;
                        EXPECT_EQ (it.getItem().text, XLabelText::get (283));
                    }
                }
            return ids;
        }

        // The colour at a point of what the widget itself paints (without its covers).
        static juce::Colour paintedAt (XGUIControlComponent& widget, juce::Point<int> at)
        {
            // Paints into a cleared ARGB image of the widget's size, so only the widget's own
            // paint contributes, not its covers.
            juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
            juce::Graphics g (image);
            widget.paint (g);
            return image.getPixelAt (at.x, at.y);
        }

        int placed = 0;
    };

    const VelmarDSPType byNumbers = VELMAR_DSP_TYPE_KALIMBRE;
    const VelmarDSPType byTarget = VELMAR_DSP_TYPE_ORVANE;
}

TEST_F (SlotWidgetTest, SmallAndCanPanelSlotsTakeOnlyParametersTheirHardwareCanServe)
{
    enum SlotKind { MINI_BUTTON, MINI_DIAL, CAN_BUTTON, CAN_DIAL };
    struct Case { const char* what; SlotKind slot; juce::uint8 param; VelmarDSPType dspType; juce::uint16 projectID; bool accepted; };
    const Case cases[] = {
        { "mini button: button parameter", MINI_BUTTON, 2, byNumbers, 0, true },
        { "mini button: dial-and-button parameter", MINI_BUTTON, 3, byNumbers, 0, true },
        { "mini button: dial parameter", MINI_BUTTON, 1, byNumbers, 0, false },
        { "mini button: parameter for neither", MINI_BUTTON, 4, byNumbers, 0, false },
        { "mini button: addressed by target string", MINI_BUTTON, 2, byTarget, 0, false },
        { "mini dial: dial parameter", MINI_DIAL, 1, byNumbers, 0, true },
        { "mini dial: dial-and-button parameter", MINI_DIAL, 3, byNumbers, 0, true },
        { "mini dial: button parameter", MINI_DIAL, 2, byNumbers, 0, false },
        { "mini dial: addressed by target string", MINI_DIAL, 1, byTarget, 0, false },
        { "CAN button: button parameter of its device", CAN_BUTTON, 2, byTarget, 0, true },
        { "CAN button: dial-and-button parameter", CAN_BUTTON, 3, byTarget, 0, true },
        { "CAN button: dial parameter", CAN_BUTTON, 1, byTarget, 0, false },
        { "CAN button: another device", CAN_BUTTON, 2, byTarget, 5, false },
        { "CAN button: addressed by numbers", CAN_BUTTON, 2, byNumbers, 0, false },
        { "CAN dial: dial parameter of its device", CAN_DIAL, 1, byTarget, 0, true },
        { "CAN dial: dial-and-button parameter", CAN_DIAL, 3, byTarget, 0, true },
        { "CAN dial: button parameter", CAN_DIAL, 2, byTarget, 0, false },
        { "CAN dial: another device", CAN_DIAL, 1, byTarget, 7, false },
        { "CAN dial: addressed by numbers", CAN_DIAL, 1, byNumbers, 0, false },
    };
    // The four slots are shared by all cases; this test only asks xcheckDropOkay and never
    // performs a drop.
    const VelmarObjectID slotIDs[] = { C_miniButtonID, C_miniDialID, C_canButtonID, C_canDialID };
    XControlBaseComponent* slots[4];
    for (int i = 0; i < 4; ++i)
        slots[i] = slot<XControlBaseComponent> (slotIDs[i]);
    std::vector<XControlBaseComponent*> sources;
    // One source per case, in case order, so sources[i] pairs with cases[i].
    for (const auto& c : cases)
        sources.push_back (source (C_dialModelID, c.param, c.dspType, c.projectID));
    // Rule breakers of their own: an unbound control, a generic-protocol one, one bound to a
    // parameter without definition.
    auto* unbound = source (C_dialModelID, 0, byNumbers);
    auto* generic = addControl (C_dialModelID, nextX(), 300, 40, 30);
    generic->XsetBindingKind (XControlBaseComponent::C_genericBinding);
    generic->parameterIds.add (controltest::genericParameter (0, 10).release());
    auto* undefined = addControl (C_dialModelID, nextX(), 300, 40, 30);
    undefined->XaddDSPParameter (controltest::ownParameter (1).release());
    // The display is built after every control is added; widgetOf is used only after this.
    makeDisplay();

    // The slots on this page belong to no device: project ID 0.
    for (auto* s : slots)
        EXPECT_EQ (s->XgetAssociatedDeviceProjectID(), 0);
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        auto* target = widgetOf (*slots[cases[i].slot]);
        ASSERT_NE (target, nullptr);
        Drag drag { widgetOf (*sources[i]) };
        // For example, 'CAN button: another device' binds project ID 5, which differs from the
        // slot's 0, so the drag is refused.
        EXPECT_EQ (target->xcheckDropOkay (drag.data()), cases[i].accepted);
    }
    for (int s = 0; s < 4; ++s)
    {
        SCOPED_TRACE (s);
        auto* target = widgetOf (*slots[s]);
        for (auto* other : { unbound, generic, undefined })
        {
            Drag drag { widgetOf (*other) };
            EXPECT_FALSE (target->xcheckDropOkay (drag.data()));
        }
        // One failing entry refuses the whole drag; an empty drag fits; other drag types do not.
        const int acceptedCase[] = { 0, 5, 9, 14 };
        Drag fits { widgetOf (*sources[(size_t) acceptedCase[s]]) };
        EXPECT_TRUE (target->xcheckDropOkay (fits.data()));
        Drag mixed { widgetOf (*sources[(size_t) acceptedCase[s]]), widgetOf (*unbound) };
        EXPECT_FALSE (target->xcheckDropOkay (mixed.data()));
        Drag empty {};
        EXPECT_TRUE (target->xcheckDropOkay (empty.data()));
        // Type 8 is not the widget drag type, so even an empty list is refused.
        EXPECT_FALSE (target->xcheckDropOkay (empty.data (8)));
        EXPECT_FALSE (target->xcheckDropOkay (nullptr));
    }
}

TEST_F (SlotWidgetTest, SimilarTypesAreJudgedAgainstTheBoundSlotOrElseTheFirstDraggedControl)
{
    auto* boundDial = slot<XControlBaseComponent> (C_miniDialID);
    // Bound to parameter 3 of module 20, which master (module 4) and otherMaster (module 9) share
    // only by parameter.
    boundDial->XaddDSPParameter (slotParameter (3, byNumbers, 0, 20).release());
    auto* freeDial = slot<XControlBaseComponent> (C_miniDialID);
    auto* boundItem = slot<XControlTolvaControlComponent> (C_tolvaID);
    boundItem->XaddDSPParameter (slotParameter (3, byNumbers, 0, 20).release());
    auto* freeItem = slot<XControlTolvaControlComponent> (C_tolvaID);
    freeItem->nonControllable = true;   // items that cannot be operated take drops too
    auto* master = source (C_dialModelID, 3, byNumbers);
    auto* otherMaster = source (C_dialModelID, 3, byNumbers, 0);
    // Both masters start with the same address; moving otherMaster to module 9 makes it similar
    // but not identical, and volume and otherVolume are split the same way.
    otherMaster->parameterIds.getFirst()->XsetModulePermID (9);
    auto* volume = source (C_dialModelID, 1, byNumbers);
    auto* otherVolume = source (C_dialModelID, 1, byNumbers);
    otherVolume->parameterIds.getFirst()->XsetModulePermID (11);
    makeDisplay();

    struct Case { const char* what; XControlBaseComponent* slot; std::vector<XControlBaseComponent*> dragged; bool accepted; };
    // In 'free dial, the first dragged decides', master fits a dial but volume is a different
    // parameter from it, so the whole drag fails.
    const Case cases[] = {
        { "bound dial, same parameter of another module", boundDial, { otherMaster }, true },
        { "bound dial, another parameter", boundDial, { volume }, false },
        { "free dial, the first dragged decides", freeDial, { master, volume }, false },
        { "free dial, alike dragged", freeDial, { volume, otherVolume }, true },
        { "bound item, same parameter", boundItem, { master, otherMaster }, true },
        { "bound item, another parameter", boundItem, { volume }, false },
        { "free item, the first dragged decides", freeItem, { volume, master }, false },
        { "free item, alike dragged", freeItem, { master, otherMaster }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Drag drag {};
        for (auto* d : c.dragged)
            drag.list.add (widgetOf (*d));
        EXPECT_EQ (widgetOf (*c.slot)->xcheckDropOkay (drag.data()), c.accepted);
    }
}

TEST_F (SlotWidgetTest, APresetMakesAnUnboundMiniButtonRecallItOnEveryDevice)
{
    auto* button = slot<XControlMiniButtonComponent> (C_miniButtonID);
    auto* dial = slot<XControlBaseComponent> (C_miniDialID);
    auto* canButton = slot<XControlBaseComponent> (C_canButtonID);
    makeDisplay();
    auto* widget = widgetOf (*button);
    ASSERT_NE (dynamic_cast<XGUIControlMiniButtonComponent*> (widget), nullptr);

    // Preset 12 carries its data; preset 3 carries none.
    PresetDrag preset (12), missing (3, false);
    EXPECT_FALSE (widget->xcheckDropOkay (missing.data()));
    // Only the mini button takes a preset; the mini dial and the CAN button refuse it.
    EXPECT_FALSE (widgetOf (*dial)->xcheckDropOkay (preset.data()));
    EXPECT_FALSE (widgetOf (*canButton)->xcheckDropOkay (preset.data()));
    ASSERT_TRUE (widget->xcheckDropOkay (preset.data()));

    // Dropped through the edit cover, as the canvas does.
    widget->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    juce::DragAndDropTarget::SourceDetails details (preset.holder, nullptr, { 5, 5 });
    ASSERT_TRUE (widget->editCover->isInterestedInDragSource (details));
    widget->editCover->itemDropped (details);
    ASSERT_EQ (button->parameterIds.size(), 1);
    auto* recall = dynamic_cast<XDSPVelmarParameterID*> (button->parameterIds[0]);
    ASSERT_NE (recall, nullptr);
    // The drop binds one recall address: module CPU____0 with permID 1, mod type 7, channel 255,
    // aux and param 0, device 0; the preset ID becomes configuredValue, and the button acts on all
    // devices.
    EXPECT_EQ (recall->moduleDefinitionName, "CPU____0");
    EXPECT_EQ (recall->XgetDeviceProjectPermID(), 0);
    EXPECT_EQ (recall->XgetModulePermID(), 1);
    EXPECT_EQ (recall->XgetDSPModType(), 7);
    EXPECT_EQ (recall->XgetDSPChannelID(), 255);
    EXPECT_EQ (recall->XgetDSPAuxID(), 0);
    EXPECT_EQ (recall->XgetDSPParamID(), 0);
    EXPECT_TRUE (button->toAllDevices);
    EXPECT_EQ (button->configuredValue, 12);
    EXPECT_TRUE (button->asAction);

    // A second preset on the bound slot is refused and changes nothing.
    PresetDrag second (20);
    // Already bound: both the check and the drop refuse the second preset, leaving value 12 and
    // one binding.
    EXPECT_FALSE (widget->xcheckDropOkay (second.data()));
    EXPECT_FALSE (widget->xperformDrop (second.data()));
    EXPECT_EQ (button->configuredValue, 12);
    EXPECT_EQ (button->parameterIds.size(), 1);

    // Cleared, it takes one again.
    widget->XperformPopupAction (90);
    EXPECT_TRUE (button->parameterIds.isEmpty());
    EXPECT_FALSE (button->toAllDevices);
    // After clearing, toAllDevices is off, and the second preset binds with value 20.
    EXPECT_TRUE (widget->xperformDrop (second.data()));
    EXPECT_EQ (button->configuredValue, 20);
}

TEST_F (SlotWidgetTest, AnUnboundMiniButtonActsOrTogglesAfterTheFirstDraggedControl)
{
    struct Case { const char* what; VelmarObjectID kind; juce::int32 buttonType; juce::uint8 param; juce::int32 min; bool asAction; juce::int32 value; };
    // Toggling buttons (types 4 and 12) make the slot toggle with value -1; push buttons (1, 2)
    // make it act with their minimum, raised to the definition's -50 when below it (-100) and kept
    // when above (10); a dial with an unset minimum falls back to parameter 3's D_MIN, -80.
    const Case cases[] = {
        { "toggling button", C_buttonModelID, 4, 2, 0, false, -1 },
        { "momentary toggling button", C_buttonModelID, 12, 2, 0, false, -1 },
        { "push button below its definition's minimum", C_buttonModelID, 1, 5, -100, true, -50 },
        { "push button above it", C_buttonModelID, 2, 5, 10, true, 10 },
        { "dial with unset minimum", C_dialModelID, 0, 3, XControlBaseComponent::C_unsetMin, true, -80 },
    };
    std::vector<XControlMiniButtonComponent*> slots;
    std::vector<XControlBaseComponent*> sources;
    for (const auto& c : cases)
    {
        slots.push_back (slot<XControlMiniButtonComponent> (C_miniButtonID));
        auto* s = source (c.kind, c.param, byNumbers);
        if (auto* b = dynamic_cast<XControlButtonComponent*> (s))
            b->buttonType = c.buttonType;
        // minValue is set on every source, buttons and dial alike.
        s->minValue = c.min;
        sources.push_back (s);
    }
    // A bound slot keeps what it acts as.
    auto* bound = slot<XControlMiniButtonComponent> (C_miniButtonID);
    // The bound slot already acts with value 1 on parameter 2 of module 30.
    bound->XaddDSPParameter (slotParameter (2, byNumbers, 0, 30).release());
    bound->asAction = true;
    bound->configuredValue = 1;
    makeDisplay();

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        auto* widget = widgetOf (*slots[i]);
        Drag drag { widgetOf (*sources[i]) };
        ASSERT_TRUE (widget->xcheckDropOkay (drag.data()));
        EXPECT_TRUE (widget->xperformDrop (drag.data()));
        EXPECT_EQ (slots[i]->asAction, cases[i].asAction);
        EXPECT_EQ (slots[i]->configuredValue, cases[i].value);
        ASSERT_EQ (slots[i]->parameterIds.size(), 1);
        // The slot's binding is the very address its source carries.
        EXPECT_TRUE (slots[i]->parameterIds[0]->XisTheSame (sources[i]->parameterIds[0]));
    }
    Drag toggle { widgetOf (*sources[0]) };
    // Dropping a toggling button on it adds a second binding but keeps asAction and value 1.
    EXPECT_TRUE (widgetOf (*bound)->xperformDrop (toggle.data()));
    EXPECT_EQ (bound->parameterIds.size(), 2);
    EXPECT_TRUE (bound->asAction);
    EXPECT_EQ (bound->configuredValue, 1);
}

TEST_F (SlotWidgetTest, ClearControlIsOfferedOutsideControlModeAndReturnsTheSlotToNoData)
{
    const VelmarObjectID kinds[] = { C_miniButtonID, C_miniDialID, C_canButtonID, C_canDialID, C_tolvaID };
    std::vector<XControlBaseComponent*> slots;
    for (auto kind : kinds)
    {
        auto* s = slot<XControlBaseComponent> (kind);
        // CAN slots are bound by target string and the others by numbers, the forms the first test
        // shows each accepts.
        s->XaddDSPParameter (slotParameter (3, kind == C_canButtonID || kind == C_canDialID ? byTarget : byNumbers).release());
        slots.push_back (s);
    }
    makeDisplay();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE (kinds[i]);
        auto* widget = widgetOf (*slots[i]);
        ASSERT_NE (widget, nullptr);
        bool enabled = false;
        // In control mode the popup has no Clear item, so no IDs are collected at all.
        EXPECT_TRUE (clearItems (*widget, enabled).isEmpty());   // control mode
        widget->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
        // In edit mode the items are 90 (Clear Control), then 41, 40, 42 and 43, in that order;
        // Clear is enabled while a binding exists.
        EXPECT_EQ (clearItems (*widget, enabled), juce::Array<int> ({ 90, 41, 40, 42, 43 }));
        EXPECT_TRUE (enabled);
        // Item slots skip the colour checks.
        const bool slotColours = kinds[i] != C_tolvaID;
        if (slotColours)
        {
            const auto bound = paintedAt (*widget, { 2, 2 });
            // A bound slot paints its corner with green above red by more than 40; a free one
            // paints red and blue above green.
            EXPECT_GT (bound.getGreen(), bound.getRed() + 40) << bound.toDisplayString (true);
        }
        widget->XperformPopupAction (90);
        EXPECT_TRUE (slots[i]->parameterIds.isEmpty());
        // Clearing marks the model modified; the item stays listed but becomes disabled.
        EXPECT_TRUE (slots[i]->modified);
        EXPECT_EQ (clearItems (*widget, enabled), juce::Array<int> ({ 90, 41, 40, 42, 43 }));
        EXPECT_FALSE (enabled);
        if (slotColours)
        {
            const auto free = paintedAt (*widget, { 2, 2 });
            EXPECT_GT (free.getRed(), free.getGreen()) << free.toDisplayString (true);
            EXPECT_GT (free.getBlue(), free.getGreen()) << free.toDisplayString (true);
        }
        // Other items still reach the base.
        canvastest::RecordingListener calls;
        widget->XaddGUIComponentEditListener (&calls);
        // Item 41 is not handled by the slot itself, so it reaches the base, and the edit listener
        // records a copy.
        widget->XperformPopupAction (41);
        EXPECT_EQ (calls.calls, juce::StringArray ({ "copy" }));
        widget->XremoveGUIComponentEditListener (&calls);
    }
}

TEST_F (SlotWidgetTest, ASlotHoldingThirtyTwoParametersWarnsAndTakesNoMore)
{
    const VelmarObjectID kinds[] = { C_miniButtonID, C_miniDialID, C_canDialID, C_tolvaID };
    std::vector<XControlBaseComponent*> slots;
    for (auto kind : kinds)
    {
        auto* s = slot<XControlBaseComponent> (kind);
        for (int i = 0; i < 32; ++i)
            s->XaddDSPParameter (slotParameter (3, kind == C_canDialID ? byTarget : byNumbers, 0, (juce::uint16) (100 + i)).release());
        slots.push_back (s);
    }
    auto* byNumber = source (C_dialModelID, 3, byNumbers);
    auto* byString = source (C_dialModelID, 3, byTarget);
    makeDisplay();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE (kinds[i]);
        Drag drag { widgetOf (kinds[i] == C_canDialID ? *byString : *byNumber) };
        auto* widget = widgetOf (*slots[i]);
        ASSERT_TRUE (widget->xcheckDropOkay (drag.data()));
        // The drop still returns true, but the count stays 32 and one prompt line per slot is
        // recorded, joining title, message and both buttons with '|'.
        EXPECT_TRUE (widget->xperformDrop (drag.data()));
        EXPECT_EQ (slots[i]->parameterIds.size(), 32);
        ASSERT_EQ (prompt.lines.size(), (int) i + 1);
        EXPECT_EQ (prompt.lines[(int) i], XLabelText::get (341) + "|" + XLiteral::get (358) + "|Ok|Cancel");
    }
}

TEST_F (SlotWidgetTest, AWallControllerItemTakesItsActionFromTheFirstDraggedControl)
{
    struct Case
    {
        const char* what;
        VelmarObjectID kind;
        juce::int32 style;   // button or dial type
        bool generic;
        juce::int32 action;
        juce::int32 value;
        juce::StringArray options;
    };
    // Expected action per source: toggling button 1, push button 2 with its configured 42, option
    // dials 4, plain dial and meter 3; only the generic option dial brings its three options from
    // optionLabel 'Low,Mid,High'.
    const Case cases[] = {
        { "toggling button", C_buttonModelID, 5, false, 1, -1, {} },
        { "push button sends its value", C_buttonModelID, 1, false, 2, 42, {} },
        { "option dial of a generic parameter", C_dialModelID, 7, true, 4, -1, { "Low", "Mid", "High" } },
        { "option dial of an own parameter", C_dialModelID, 7, false, 4, -1, {} },
        { "plain dial", C_dialModelID, 2, false, 3, -1, {} },
        { "meter", C_meterModelID, 1, false, 3, -1, {} },
    };
    std::vector<XControlTolvaControlComponent*> items;
    std::vector<XControlBaseComponent*> sources;
    for (const auto& c : cases)
    {
        auto* item = slot<XControlTolvaControlComponent> (C_tolvaID);
        // The stale value 99 and the option 'stale' must be replaced by each drop.
        item->configuredValue = 99;
        item->optionStrings = { "stale" };
        items.push_back (item);
        // Generic sources start unbound (param 0) and then get a generic binding and parameter
        // instead of a slot-module one.
        auto* s = source (c.kind, c.generic ? 0 : 1, byTarget);
        if (c.generic)
        {
            s->XsetBindingKind (XControlBaseComponent::C_genericBinding);
            s->parameterIds.add (controltest::genericParameter (0, 2).release());
        }
        if (auto* b = dynamic_cast<XControlButtonComponent*> (s))
            b->buttonType = c.style;
        if (auto* d = dynamic_cast<XControlDialComponent*> (s))
        {
            d->dialType = c.style;
            // optionLabel is set on every dial, but only the generic case expects it to reach the
            // item.
            d->optionLabel = "Low,Mid,High";
        }
        s->configuredValue = 42;
        s->maxValue = 80;
        s->minValue = -20;
        s->stepValue = 4;
        sources.push_back (s);
    }
    makeDisplay();
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].what);
        auto* widget = widgetOf (*items[i]);
        ASSERT_NE (dynamic_cast<XGUIControlTolvaComponent*> (widget), nullptr);
        Drag drag { widgetOf (*sources[i]) };
        ASSERT_TRUE (widget->xcheckDropOkay (drag.data()));
        EXPECT_TRUE (widget->xperformDrop (drag.data()));
        EXPECT_EQ (items[i]->actionType, cases[i].action);
        EXPECT_EQ (items[i]->configuredValue, cases[i].value);
        EXPECT_EQ (items[i]->optionStrings, cases[i].options);
        // Range and step are copied from the source: 80, -20 and 4.
        EXPECT_EQ (items[i]->maxValue, 80);
        EXPECT_EQ (items[i]->minValue, -20);
        EXPECT_EQ (items[i]->stepValue, 4);
        ASSERT_EQ (items[i]->parameterIds.size(), 1);
        EXPECT_EQ (items[i]->XgetBindingKind(), sources[i]->XgetBindingKind());
        // The item's binding kind matches its source, and its parameter only needs to be similar
        // to the source's.
        EXPECT_TRUE (items[i]->parameterIds[0]->XisSimilarModuleParamType (sources[i]->parameterIds[0]));
    }

    // A bound item keeps its action; as every drop of widgets, this one resets the item's
    // range and value before the base copies the bindings.
    auto* item = items[1];
    Drag another { widgetOf (*sources[0]) };
    EXPECT_FALSE (widgetOf (*item)->xperformDrop (another.data()));   // the same parameter: nothing new
    EXPECT_EQ (item->actionType, 2);
    // Range and value are reset to unset and -1 even though the drop returns false.
    EXPECT_EQ (item->maxValue, XControlBaseComponent::C_unsetMax);
    EXPECT_EQ (item->configuredValue, -1);
}

TEST_F (SlotWidgetTest, APresetMakesAnUnboundItemARecallActionAndClearControlUnbindsIt)
{
    auto* item = slot<XControlTolvaControlComponent> (C_tolvaID);
    // With controllerId 3, clearing is expected to set the label to 'Item 4'.
    item->controllerId = 3;
    item->tolvaLabel = "Lobby";
    item->advance = true;
    auto* wideItem = slot<XControlTolvaControlComponent> (C_tolvaID);
    auto* genericItem = slot<XControlTolvaControlComponent> (C_tolvaID);
    auto* master = source (C_dialModelID, 3, byNumbers);
    auto* wide = addControl (C_dialModelID, nextX(), 300, 40, 30);
    wide->XaddDSPParameter (controltest::ownParameter (6).release());
    auto* generic = addControl (C_dialModelID, nextX(), 300, 40, 30);
    generic->XsetBindingKind (XControlBaseComponent::C_genericBinding);
    generic->parameterIds.add (controltest::genericParameter (0, 2).release());
    makeDisplay();
    auto* widget = widgetOf (*item);

    // Unbound and never bound: Clear Control gives the unset range.
    item->maxValue = 5;
    // Never bound: clearing resets the label, sets action 0, turns advance off and restores the
    // unset range over maxValue 5.
    widget->XperformPopupAction (90);
    EXPECT_EQ (item->tolvaLabel, "Item 4");
    EXPECT_EQ (item->actionType, 0);
    EXPECT_FALSE (item->advance);
    EXPECT_EQ (item->maxValue, XControlBaseComponent::C_unsetMax);
    EXPECT_EQ (item->minValue, XControlBaseComponent::C_unsetMin);
    EXPECT_EQ (item->stepValue, XControlBaseComponent::C_unsetStep);

    PresetDrag preset (7);
    ASSERT_TRUE (widget->xcheckDropOkay (preset.data()));
    EXPECT_TRUE (widget->xperformDrop (preset.data()));
    // The preset binds as action 2 with value 7 on all devices, to CPU____0 with mod type 7 and
    // channel 255.
    EXPECT_EQ (item->actionType, 2);
    EXPECT_EQ (item->configuredValue, 7);
    EXPECT_TRUE (item->toAllDevices);
    ASSERT_EQ (item->parameterIds.size(), 1);
    EXPECT_EQ (item->parameterIds[0]->XgetModuleDefinitionName(), "CPU____0");
    EXPECT_EQ (item->parameterIds[0]->XgetDSPModType(), 7);
    EXPECT_EQ (item->parameterIds[0]->XgetDSPChannelID(), 255);

    // A refused preset leaves value and range as they were.
    item->maxValue = 55;
    PresetDrag second (9);
    EXPECT_FALSE (widget->xcheckDropOkay (second.data()));
    EXPECT_FALSE (widget->xperformDrop (second.data()));
    EXPECT_EQ (item->configuredValue, 7);
    EXPECT_EQ (item->maxValue, 55);

    // Cleared after a binding with a definition: the definition's range.
    widget->XperformPopupAction (90);
    Drag drag { widgetOf (*master) };
    EXPECT_TRUE (widget->xperformDrop (drag.data()));
    widget->XperformPopupAction (90);
    EXPECT_TRUE (item->parameterIds.isEmpty());
    // Parameter 3's definition gives max 12, min -80 and step 2.
    EXPECT_EQ (item->maxValue, 12);
    EXPECT_EQ (item->minValue, -80);
    EXPECT_EQ (item->stepValue, 2);
    // The smallest 32-bit minimum becomes the unset one.
    Drag wideDrag { widgetOf (*wide) };
    EXPECT_TRUE (widgetOf (*wideItem)->xperformDrop (wideDrag.data()));
    widgetOf (*wideItem)->XperformPopupAction (90);
    EXPECT_EQ (wideItem->minValue, XControlBaseComponent::C_unsetMin);
    // Own parameter 6 ends with C_unsetMin as its minimum, max 2147483647 and step 1.
    EXPECT_EQ (wideItem->maxValue, 2147483647);
    EXPECT_EQ (wideItem->stepValue, 1);

    // An item cleared of a generic binding can recall a preset again.
    Drag genericDrag { widgetOf (*generic) };
    EXPECT_TRUE (widgetOf (*genericItem)->xperformDrop (genericDrag.data()));
    EXPECT_EQ (genericItem->XgetBindingKind(), XControlBaseComponent::C_genericBinding);
    widgetOf (*genericItem)->XperformPopupAction (90);
    EXPECT_TRUE (widgetOf (*genericItem)->xcheckDropOkay (preset.data()));
    EXPECT_TRUE (widgetOf (*genericItem)->xperformDrop (preset.data()));
    // The preset rebinds the cleared item as own-module, with exactly one binding.
    EXPECT_EQ (genericItem->XgetBindingKind(), XControlBaseComponent::C_ownModuleBinding);
    EXPECT_EQ (genericItem->parameterIds.size(), 1);
}

} // namespace controlslotwidgettest
