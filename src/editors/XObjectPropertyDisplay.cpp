/*
 * Builds the property sheet: a fixed pool of input widgets per editor kind is created once, and
 * each property number is bound to one widget of its kind, together with a caption label and a
 * group. xupdatePropertyDisplay decides which bound properties are shown from the published slots
 * and the basic/advanced mode, fills their data, then xrepositionAttributes lays the visible rows
 * out group by group. paint draws the group boxes with the same spacing as the layout, and the two
 * mode buttons switch the mode stored in the system settings and rebuild the sheet.
 */
#include "editors/XObjectPropertyDisplay.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

// Number of widgets created per editor kind; properties of a kind take them in property-number
// order, and any property beyond its pool is left unbound.
const int XObjectPropertyDisplay::C_poolSize[C_numEditorKinds] = { 39, 4, 15, 1, 11, 49, 31, 2, 12, 1, 1, 5, 3, 1, 24 };
// Row height per editor kind; multiline text and file rows are 36, colour rows 20, action lists
// 136, every other kind 18.
const int XObjectPropertyDisplay::C_kindRowHeight[C_numEditorKinds] = { 18, 36, 18, 18, 20, 18, 18, 18, 18, 18, 18, 36, 18, 136, 18 };

namespace
{
    // Text IDs passed to XLabelText::get and XTooltips::get for the captions and tooltips of the
    // two mode buttons.
    constexpr int C_labelBasic = 776;
    constexpr int C_labelAdvance = 777;
    constexpr int C_tipBasic = 54;
    constexpr int C_tipAdvance = 55;

    template <typename WidgetType>
    void xfillPool (juce::OwnedArray<WidgetType>& pool, int size)
    {
        for (int i = 0; i < size; ++i)
            pool.add (new WidgetType());
    }

    bool xadvancedMode()
    {
        // The settings singleton is guarded before the mode flag is read, so a read during
        // construction does not see an unset object.
        XSystemSetting::XguardInitialized();
        return XSystemSetting::C_Singleton.advanceProperty;
    }
}

XObjectPropertyDisplay::XObjectPropertyDisplay()
{
    xfillPool (stringBoxes, C_poolSize[kindText]);
    xfillPool (multilineBoxes, C_poolSize[kindMultilineText]);
    xfillPool (int32Boxes, C_poolSize[kindInteger]);
    xfillPool (int64Boxes, C_poolSize[kindLongInteger]);
    xfillPool (colourBoxes, C_poolSize[kindColourChoice]);
    xfillPool (numberBoxes, C_poolSize[kindNumberChoice]);
    xfillPool (stringChoiceBoxes, C_poolSize[kindTextChoice]);
    xfillPool (booleanBoxes, C_poolSize[kindYesNoChoice]);
    xfillPool (checkBoxes, C_poolSize[kindCheckBox]);
    xfillPool (dateBoxes, C_poolSize[kindDate]);
    xfillPool (timeBoxes, C_poolSize[kindTime]);
    xfillPool (fileBoxes, C_poolSize[kindFile]);
    xfillPool (actionButtons, C_poolSize[kindActionButton]);
    xfillPool (actionLists, C_poolSize[kindActionList]);
    xfillPool (percentageBars, C_poolSize[kindPercentageBar]);

    // Integer boxes refuse, as typed, text beyond 32 bits; the long box keeps its own limits.
    for (auto* box : int32Boxes)
    {
        box->minimum = std::numeric_limits<juce::int32>::min();
        box->maximum = std::numeric_limits<juce::int32>::max();
    }

    // The catalogue must be filled before the labels read C_PropertyName and C_PropertyTooltip
    // below; later sheets reuse the first filling.
    XinitialiseCatalogue();
    for (int p = 0; p < C_numProperties; ++p)
    {
        auto& label = captionLabels[p];
        label.setFont (XLookAndFeel::C_fontSizeMedium);
        label.setJustificationType (juce::Justification::centredRight);
        label.setColour (juce::Label::textColourId, XGUIConstant::C_propertyPanelTextColour);
        label.setText (C_PropertyName[p], juce::dontSendNotification);
        label.setTooltip (C_PropertyTooltip[p]);
        addChildComponent (label);
    }

    basicButton.addListener (this);
    basicButton.setButtonText (XLabelText::get (C_labelBasic));
    basicButton.setTooltip (XTooltips::get (C_tipBasic));
    advanceButton.addListener (this);
    advanceButton.setButtonText (XLabelText::get (C_labelAdvance));
    advanceButton.setTooltip (XTooltips::get (C_tipAdvance));
    // Colours are applied before the buttons are shown, so the current mode is highlighted from
    // the start.
    xapplyModeColours();
    addAndMakeVisible (basicButton);
    addAndMakeVisible (advanceButton);

    // Counts, per editor kind, the pool widgets already handed out; xbindProperty advances it.
    int bound[C_numEditorKinds] {};
    for (int p = 0; p < C_numProperties; ++p)
        xbindProperty (p, bound);
}

XObjectPropertyDisplay::~XObjectPropertyDisplay()
{
    // Every bound widget registered this sheet as listener in xbindProperty, so each is detached
    // here along with the buttons.
    basicButton.removeListener (this);
    advanceButton.removeListener (this);
    for (auto& widgets : groupWidgets)
        for (auto* widget : widgets)
            widget->XremovePropertyBoxListener (this);
}

void XObjectPropertyDisplay::xbindProperty (int p, int (&bound)[C_numEditorKinds])
{
    // Defaults mark the property as unbound and without a row, which is what it keeps if the check
    // below fails.
    rowTop[p] = -1;
    rowHeight[p] = 0;
    poolIndex[p] = -1;
    const int kind = C_PropertyType[p];
    // A kind outside the enum or an exhausted pool leaves the property unbound; XgetPropertyWidget
    // then returns null for it.
    if (kind < 0 || kind >= C_numEditorKinds || bound[kind] >= C_poolSize[kind])
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectPropertyDisplay::XObjectPropertyDisplay: Unknown property editor");
        return;
    }
    rowHeight[p] = C_kindRowHeight[kind];
    // The pool index is the count so far, e.g. the third text property gets stringBoxes[2].
    poolIndex[p] = bound[kind]++;
    auto* widget = XgetPoolWidget (kind, poolIndex[p]);

    if (kind == kindNumberChoice || kind == kindTextChoice)
    {
        const juce::StringArray* names = nullptr;
        const juce::Array<int>* ids = nullptr;
        // Only properties flagged as having system-defined limits get a fixed list here; the rest
        // keep an empty list.
        if (C_SystemDefinedLimits[p] && XgetFixedOptionList (p, names, ids))
            static_cast<XBaseComboBox*> (widget)->XsetOptions (*names, *ids);
    }
    else if (kind == kindActionList)
    {
        static_cast<XBaseActionList*> (widget)->keepLastEntry = true;
    }
    else if (kind == kindPercentageBar)
    {
        auto* bar = static_cast<XBasePercentageBar*> (widget);
        // Warning and alarm levels set on every percentage bar.
        bar->warningLevel = 0.9;
        bar->alarmLevel = 0.999;
    }
    else if (kind == kindText && XisPasswordProperty (p))
    {
        // Password text boxes are masked from the start, independent of the value later shown.
        static_cast<XBaseInputTextBox*> (widget)->XsetMasked (true);
    }

    const int group = C_PropertyGroup[p];
    groupWidgets[group].add (widget);
    groupPropertyIDs[group].add (p);
    widget->XaddPropertyBoxListener (this);
    widget->propertyID = p;
    // Widgets without a UI component are still grouped and listened to, only nothing is added as a
    // child.
    if (auto* ui = widget->XgetPropertyUI())
    {
        ui->setVisible (true);
        addChildComponent (ui);
    }
    // Every bound widget starts hidden; xrepositionAttributes shows it only when its row is laid
    // out.
    widget->XsetVisible (false);
}

XPropertyInputBox* XObjectPropertyDisplay::XgetPoolWidget (int kind, int index) const
{
    // OwnedArray::operator[] returns null for an index outside the pool, so a bad index gives null
    // rather than undefined access.
    auto pick = [index] (const auto& pool) -> XPropertyInputBox* { return pool[index]; };
    switch (kind)
    {
        case kindText:           return pick (stringBoxes);
        case kindMultilineText:  return pick (multilineBoxes);
        case kindInteger:        return pick (int32Boxes);
        case kindLongInteger:    return pick (int64Boxes);
        case kindColourChoice:   return pick (colourBoxes);
        case kindNumberChoice:   return pick (numberBoxes);
        case kindTextChoice:     return pick (stringChoiceBoxes);
        case kindYesNoChoice:    return pick (booleanBoxes);
        case kindCheckBox:       return pick (checkBoxes);
        case kindDate:           return pick (dateBoxes);
        case kindTime:           return pick (timeBoxes);
        case kindFile:           return pick (fileBoxes);
        case kindActionButton:   return pick (actionButtons);
        case kindActionList:     return pick (actionLists);
        case kindPercentageBar:  return pick (percentageBars);
        default:                 return nullptr;
    }
}

XPropertyInputBox* XObjectPropertyDisplay::XgetPropertyWidget (int p) const
{
    if (p < 0 || p >= C_numProperties || poolIndex[p] < 0)
        return nullptr;
    return XgetPoolWidget (C_PropertyType[p], poolIndex[p]);
}

void XObjectPropertyDisplay::xupdatePropertyDisplay()
{
    const bool advanced = xadvancedMode();
    for (int p = 0; p < C_numProperties; ++p)
    {
        auto& slot = propertyList.slots[p];
        // A property is shown when the selection published it and it is either basic or the sheet
        // is in advanced mode.
        const bool shown = slot.present && (advanced || ! C_PropertyAdvance[p]);
        propertyShown[p] = shown;
        if (shown)
        {
            // Group flags are only set here, never cleared; buttonClicked clears them before
            // rebuilding.
            groupShown[C_PropertyGroup[p]] = true;
            xupdatePropertyData ((VelmarPropertyID) p, slot);
        }
    }
    xrepositionAttributes();
    repaint();
}

void XObjectPropertyDisplay::xrepositionAttributes()
{
    const int w = sheetWidth;
    // Caption column width: a third of the width less 12, clamped to 40 below 120 and to 100 above
    // 302; e.g. w = 200 gives 188 / 3 = 62, and w = 400 gives 100.
    const int c = (w - 12 < 120) ? 40 : (w - 12 > 302) ? 100 : (w - 12) / 3;
    basicButton.setBounds (0, 0, w / 2, 20);
    advanceButton.setBounds (w / 2, 0, w / 2, 20);

    // Rows start at 40, below the 20-high mode buttons and the first group title.
    int y = 40;
    for (int g = 0; g < C_numGroups; ++g)
    {
        groupHeight[g] = 0;
        for (int j = 0; j < groupWidgets[g].size(); ++j)
        {
            auto* widget = groupWidgets[g].getUnchecked (j);
            const int p = groupPropertyIDs[g].getUnchecked (j);
            if (groupShown[g] && propertyShown[p])
            {
                widget->XsetVisible (true);
                const int h = rowHeight[p];
                // The control list row spans nearly the full width instead of starting right of
                // the caption column.
                if (p == C_controlListProperty)
                    widget->XsetSizeAndPosition (10, y, w - 32, h);
                else
                    widget->XsetSizeAndPosition (c + 25, y, w - 47 - c, h);
                rowTop[p] = y;
                // Each row adds its height plus a 2-pixel gap; two text rows give groupHeight 40.
                groupHeight[g] += h + 2;
                captionLabels[p].setBounds (5, y, c + 20, 18);
                captionLabels[p].setVisible (true);
                y += h + 2;
            }
            else
            {
                rowTop[p] = -1;
                widget->XsetVisible (false);
                captionLabels[p].setVisible (false);
            }
        }
        if (groupShown[g])
            y += 30;
    }

    // Total height is the last y less 22; e.g. one group with two text rows ends at y = 110,
    // giving 88, and below 20 the sheet collapses to zero height.
    int h = y - 22;
    if (h < 20)
        h = 0;
    // When the content is taller than sheetHeight, the sheet is made 12 pixels narrower.
    setBounds (0, 0, h > sheetHeight ? w - 12 : w, h);
}

void XObjectPropertyDisplay::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_propertyPanelBackgroundColour);
    g.setFont (XLookAndFeel::C_fontSizeSmall);
    // Boxes start 17 above the first row so that their title at a + 3 sits above the rows laid out
    // from 40.
    int a = 23;
    for (int group = 0; group < C_numGroups; ++group)
    {
        if (! groupShown[group])
            continue;
        g.setColour (XGUIConstant::C_propertyPanelGroupBoxColour);
        // The box is 24 taller than its rows, and the next box starts 30 further on; e.g.
        // groupHeight 40 gives a box from 23 to 87 and the next at 93.
        g.drawRoundedRectangle (juce::Rectangle<int> (5, a, w - 10, groupHeight[group] + 24).toFloat(), 5.0f, 2.0f);
        g.setColour (XGUIConstant::C_propertyPanelGroupTextColour);
        g.drawText (C_GroupName[group], 10, a + 3, w - 20, 15, juce::Justification::centredLeft, true);
        a += groupHeight[group] + 30;
    }
}

void XObjectPropertyDisplay::xapplyModeColours()
{
    const bool advanced = xadvancedMode();
    auto colour = [] (juce::TextButton& button, bool current)
    {
        // The button of the current mode gets the selection colour and black text, the other light
        // grey with dark grey text.
        const auto background = current ? XGUIConstant::C_objectSelectionBackgroundColour : juce::Colours::lightgrey;
        const auto text = current ? juce::Colours::black : juce::Colours::darkgrey;
        button.setColour (juce::TextButton::buttonColourId, background);
        button.setColour (juce::TextButton::buttonOnColourId, background);
        button.setColour (juce::TextButton::textColourOffId, text);
        button.setColour (juce::TextButton::textColourOnId, text);
    };
    colour (basicButton, ! advanced);
    colour (advanceButton, advanced);
}

void XObjectPropertyDisplay::buttonClicked (juce::Button* button)
{
    if (button != &basicButton && button != &advanceButton)
        return;
    XSystemSetting::XguardInitialized();
    // The mode is stored in the shared settings, so xadvancedMode and later sheets read the new
    // value.
    XSystemSetting::C_Singleton.advanceProperty = (button == &advanceButton);
    xapplyModeColours();
    // Shown flags are cleared so groups and properties no longer visible in the new mode are
    // hidden by the rebuild.
    std::fill (std::begin (groupShown), std::end (groupShown), false);
    std::fill (std::begin (propertyShown), std::end (propertyShown), false);
    xupdatePropertyDisplay();
}
