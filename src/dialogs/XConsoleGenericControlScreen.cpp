/*
 * Edits a working copy of a control's generic-protocol address: device IP, value limits, decimal
 * count, protocol, four message IDs and one key value per key parameter of the chosen protocol.
 * XsetupScreen copies the target parameter, loads the protocol's key descriptions and message
 * lists through xadoptProtocol, rebuilds the key rows and combo boxes, and refreshes every editor.
 * Text editors commit on Return or focus loss through xacceptEdit, and combo boxes commit through
 * comboBoxChanged; both end by redrawing the screen from workingCopy. XapplyToTarget is the only
 * step that writes to the target parameter and the control.
 */
#include "dialogs/XConsoleGenericControlScreen.h"
#include "dialogs/XGenericAttributeEditText.h"
#include "controls/XControlBaseComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include <cmath>

namespace genericcontrolscreen
{
    // Text-table rows for labels, group captions and warnings. C_noneProtocolID and C_noMessageID
    // are the combo item IDs of the none entries, because a JUCE ComboBox uses ID 0 to mean no
    // selection.
    constexpr int C_deviceIPRow = 429, C_protocolRow = 431, C_noneRow = 453, C_unknownRow = 60;
    constexpr int C_messageRows[4] = { 630, 631, 632, 633 };
    constexpr int C_deviceGroupRow = 634, C_formatGroupRow = 428, C_protocolGroupRow = 635, C_valuesGroupRow = 636;
    constexpr int C_invalidAddressMessage = 53, C_maxBelowMinMessage = 145, C_minAboveMaxMessage = 146;
    constexpr int C_warningTitleRow = 341, C_okRow = 79, C_cancelRow = 80;
    constexpr int C_noneProtocolID = 1, C_noMessageID = -1;
    constexpr int C_screenWidth = 765, C_screenHeight = 370;

    // Shows a warning with OK and Cancel buttons. The button pressed is not read, so either one
    // only dismisses the notice.
    static void showWarning (int messageRow)
    {
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (C_warningTitleRow),
                                                         XLiteral::get (messageRow), XLabelText::get (C_okRow),
                                                         XLabelText::get (C_cancelRow));
    }

    static void styleLabel (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredRight);
        label.setFont (XLookAndFeel::C_fontSizeLarge);
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    }

    // Registers the listener on the editor, so every editor styled here must be unregistered
    // before it is destroyed.
    static void styleEditor (juce::TextEditor& editor, juce::TextEditor::Listener* listener)
    {
        editor.setMultiLine (false);
        editor.setFont (XLookAndFeel::C_fontSizeLarge);
        editor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        editor.addListener (listener);
    }

    // Looks up a definition by ID in the library singleton. It returns the definition only if it
    // is a generic-protocol definition, and null otherwise.
    static XGenericProtocolDefinition* genericProtocol (juce::int32 id)
    {
        return dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition ((juce::uint32) id));
    }
}

XConsoleGenericControlScreen::XConsoleGenericControlScreen()
{
    juce::Label* labels[] = { &ipLabel, &maxLabel, &minLabel, &decimalLabel, &protocolLabel,
                              &writeLabel, &writeReplyLabel, &readLabel, &readReplyLabel };
    const juce::String texts[] = { XLabelText::get (genericcontrolscreen::C_deviceIPRow), "Control Value Max", "Control Value Min", "Num of decimal",
                                   XLabelText::get (genericcontrolscreen::C_protocolRow), XLabelText::get (genericcontrolscreen::C_messageRows[0]),
                                   XLabelText::get (genericcontrolscreen::C_messageRows[1]), XLabelText::get (genericcontrolscreen::C_messageRows[2]),
                                   XLabelText::get (genericcontrolscreen::C_messageRows[3]) };
    // The nine labels and their texts are paired by array index.
    for (int i = 0; i < 9; ++i)
    {
        genericcontrolscreen::styleLabel (*labels[i], texts[i]);
        addAndMakeVisible (labels[i]);
    }
    for (auto* editor : { &ipEditor, &maxEditor, &minEditor })
    {
        genericcontrolscreen::styleEditor (*editor, this);
        addAndMakeVisible (editor);
    }
    for (auto* list : { &decimalList, &protocolList, &writeList, &writeReplyList, &readList, &readReplyList })
    {
        list->setJustificationType (juce::Justification::centredLeft);
        list->setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        list->addListener (this);
        addAndMakeVisible (list);
    }
    // Decimal items 0 to 3 get IDs 1 to 4, so a selected ID minus 1 gives the count.
    for (int i = 0; i < 4; ++i)
        decimalList.addItem (juce::String (i), i + 1);

    // Item ID 1 stands for no protocol. Each library protocol uses its definition ID as its item
    // ID, and entries with ID 0 or an empty name are skipped.
    protocolList.addItem (XLabelText::get (genericcontrolscreen::C_noneRow), genericcontrolscreen::C_noneProtocolID);
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    const auto ids = manager.XgetDefinitionIDList (VELMAR_DEF_LIB_GENERIC_PROTOCOL);
    const auto names = manager.XgetDefinitionDescriptionList (VELMAR_DEF_LIB_GENERIC_PROTOCOL);
    for (int i = 0; i < ids.size() && i < names.size(); ++i)
        if (ids[i] != 0 && names[i].isNotEmpty())
            protocolList.addItem (names[i], ids[i]);

    setSize (genericcontrolscreen::C_screenWidth, genericcontrolscreen::C_screenHeight);
}

XConsoleGenericControlScreen::~XConsoleGenericControlScreen()
{
    // Unregisters from every editor and combo box this screen listens to, including the
    // dynamically added key editors.
    for (auto* editor : { &ipEditor, &maxEditor, &minEditor })
        editor->removeListener (this);
    for (auto* editor : valueEditors)
        editor->removeListener (this);
    for (auto* list : { &decimalList, &protocolList, &writeList, &writeReplyList, &readList, &readReplyList })
        list->removeListener (this);
}

// index must be 0 to 3, in the order write, write reply, read, read reply.
juce::ComboBox* XConsoleGenericControlScreen::xmessageList (int index)
{
    juce::ComboBox* lists[] = { &writeList, &writeReplyList, &readList, &readReplyList };
    return lists[index];
}

// Maps a message list to its field in workingCopy. Any other combo box gives null, which lets
// comboBoxChanged tell the message lists apart.
juce::int32* XConsoleGenericControlScreen::xmessageID (juce::ComboBox* list)
{
    if (list == &writeList)       return &workingCopy.writeMsgID;
    if (list == &writeReplyList)  return &workingCopy.writeReplyMsgID;
    if (list == &readList)        return &workingCopy.readMsgID;
    if (list == &readReplyList)   return &workingCopy.readReplyMsgID;
    return nullptr;
}

// All four message lists get the same items. With withNoneEntry, a none item with ID C_noMessageID
// comes first so a message can be left unset. Entries with ID 0 or an empty name are skipped.
void XConsoleGenericControlScreen::xfillMessageLists (const juce::Array<int>& ids, const juce::StringArray& names,
                                                      bool withNoneEntry)
{
    for (int l = 0; l < 4; ++l)
    {
        auto* list = xmessageList (l);
        list->clear (juce::sendNotificationAsync);
        if (withNoneEntry)
            list->addItem (XLabelText::get (genericcontrolscreen::C_noneRow), genericcontrolscreen::C_noMessageID);
        for (int i = 0; i < ids.size() && i < names.size(); ++i)
            if (ids[i] != 0 && names[i].isNotEmpty())
                list->addItem (names[i], ids[i]);
    }
}

// Puts a single placeholder item, with its text taken from row, in each message list. This is used
// when no protocol is adopted.
void XConsoleGenericControlScreen::xfillMessageListsWithOnly (int row)
{
    for (int l = 0; l < 4; ++l)
    {
        auto* list = xmessageList (l);
        list->clear (juce::sendNotificationAsync);
        list->addItem (XLabelText::get (row), genericcontrolscreen::C_noMessageID);
    }
}

// Replaces keyDefinitions with copies of the protocol's key parameter descriptions and refills the
// message lists. When protocolID is 0 or names no generic protocol, it leaves no keys, shows only
// the placeholder item and returns false.
bool XConsoleGenericControlScreen::xadoptProtocol (juce::int32 protocolID, bool withNoneEntry, int emptyEntryRow)
{
    keyDefinitions.clear();
    auto* protocol = protocolID != 0 ? genericcontrolscreen::genericProtocol (protocolID) : nullptr;
    if (protocol == nullptr)
    {
        xfillMessageListsWithOnly (emptyEntryRow);
        return false;
    }
    const auto& description = protocol->protocolDescription;
    for (auto* key : description.XgetKeyParamIDs())
        keyDefinitions.add (new XGenericParameterIDDescription (*key));
    juce::Array<int> ids;
    juce::StringArray names;
    description.XgetMessageDescriptionList (ids, names);
    xfillMessageLists (ids, names, withNoneEntry);
    return true;
}

// Without a parameter, targetParameter is null and workingCopy keeps its earlier content;
// xacceptEdit then ignores every text edit.
void XConsoleGenericControlScreen::XsetupScreen (XControlBaseComponent* control, XDSPGenericParameterID* parameter)
{
    JUCE_ASSERT_MESSAGE_THREAD
    targetControl = control;
    targetParameter = parameter;
    if (parameter != nullptr)
        workingCopy.XcopyFromIDObject (parameter);

    const auto protocolID = workingCopy.protocolID;
    // Protocol 0 selects the none item here. xreconstructComboBox later selects from workingCopy
    // again either way.
    if (protocolID == 0)
        protocolList.setSelectedId (genericcontrolscreen::C_noneProtocolID, juce::dontSendNotification);
    // A protocol that names no definition (removed since) shows no keys and no messages.
    xadoptProtocol (protocolID, true, genericcontrolscreen::C_noneRow);

    // The order matters: key rows must exist before xreloadValueToScreen fills them, and
    // xupdateHeight reads the current key count.
    xreconstructParamKeyFields();
    xreconstructComboBox();
    xreloadValueToScreen();
    xupdateHeight();
}

void XConsoleGenericControlScreen::xupdateHeight()
{
    // The height ends 30 px below the key rows; with 2 keys it is groupTop4 + 50 + 30.
    setSize (getWidth(), groupTop4 + C_rowPitch * keyDefinitions.size() + 30);
}

// Reuses row widgets the same way as the IP mapping screen. Rows up to the key count are
// relabelled, missing rows are created and registered, and surplus rows are unregistered and
// deleted from the end.
void XConsoleGenericControlScreen::xreconstructParamKeyFields()
{
    const int n = keyDefinitions.size();
    for (int i = 0; i < n; ++i)
    {
        const auto* definition = keyDefinitions.getUnchecked (i);
        if (i >= nameLabels.size())
        {
            auto* name = nameLabels.add (new juce::Label());
            auto* type = typeLabels.add (new juce::Label());
            auto* editor = valueEditors.add (new juce::TextEditor());
            genericcontrolscreen::styleLabel (*name, {});
            genericcontrolscreen::styleLabel (*type, {});
            genericcontrolscreen::styleEditor (*editor, this);
            addAndMakeVisible (name);
            addAndMakeVisible (type);
            addAndMakeVisible (editor);
        }
        nameLabels[i]->setText (definition->name + " :", juce::dontSendNotification);
        // dataType indexes C_paramTypeName directly, so it must lie within that table's range.
        typeLabels[i]->setText (XDeviceGenericParameterID::C_paramTypeName[definition->dataType], juce::dontSendNotification);
    }
    while (nameLabels.size() > n)
    {
        valueEditors.getLast()->removeListener (this);
        valueEditors.removeLast();
        typeLabels.removeLast();
        nameLabels.removeLast();
    }
    resized();
    repaint();
}

void XConsoleGenericControlScreen::xreconstructComboBox()
{
    // Selects the decimal item by its text, so a count of 2 picks the item "2". A count the list
    // does not offer leaves no selection, which comboBoxChanged ignores.
    decimalList.setText (juce::String (workingCopy.numOfDecimal), juce::sendNotificationAsync);
    protocolList.setSelectedId (workingCopy.protocolID != 0 ? workingCopy.protocolID : genericcontrolscreen::C_noneProtocolID,
                                juce::dontSendNotification);
    // Message IDs of 0 or below select the none item.
    const juce::int32 ids[] = { workingCopy.writeMsgID, workingCopy.writeReplyMsgID, workingCopy.readMsgID,
                                workingCopy.readReplyMsgID };
    for (int l = 0; l < 4; ++l)
        xmessageList (l)->setSelectedId (ids[l] > 0 ? ids[l] : genericcontrolscreen::C_noMessageID, juce::dontSendNotification);
}

void XConsoleGenericControlScreen::xreloadValueToScreen()
{
    // The false arguments keep these refreshes from sending change messages.
    ipEditor.setText (workingCopy.ipAddress, false);
    maxEditor.setText (juce::String (workingCopy.dspMax), false);
    minEditor.setText (juce::String (workingCopy.dspMin), false);
    for (int i = 0; i < keyDefinitions.size() && i < valueEditors.size(); ++i)
        valueEditors[i]->setText (XGenericAttributeEditText::XgetText (workingCopy.keyAttributes, (juce::uint32) i,
                                                                       keyDefinitions[i]->dataType),
                                  false);
}

bool XConsoleGenericControlScreen::xreadLimit (const juce::String& text, juce::int32& value)
{
    if (! XUtility::XisDoubleNumberString (text))
        return false;
    const double rounded = std::floor (text.getDoubleValue() + 0.5);
    if (! (rounded >= (double) std::numeric_limits<juce::int32>::min() && rounded <= (double) std::numeric_limits<juce::int32>::max()))
        return false;
    value = (juce::int32) rounded;
    return true;
}

void XConsoleGenericControlScreen::xacceptEdit (juce::TextEditor& editor)
{
    // Without a target parameter nothing is stored, and the editors are not refreshed either.
    if (targetParameter == nullptr)
        return;
    const auto text = editor.getText();
    juce::int32 limit = 0;

    if (&editor == &ipEditor)
    {
        if (text.isNotEmpty())
        {
            juce::uint8 ip[4] {};
            if (XUtility::XconvertStringToIPAddress (text, ip) && (ip[0] | ip[1] | ip[2] | ip[3]) != 0)
                workingCopy.ipAddress = text;
            else
                genericcontrolscreen::showWarning (genericcontrolscreen::C_invalidAddressMessage);
        }
    }
    else if (&editor == &maxEditor)
    {
        // A new maximum is kept only when it differs and is not below dspMin. For example, with a
        // minimum of 0, entering −5 warns and the editor reverts on reload; unreadable text
        // reverts silently.
        if (xreadLimit (text, limit) && limit != workingCopy.dspMax)
        {
            if (limit >= workingCopy.dspMin)
            {
                workingCopy.dspMax = limit;
                xreconstructComboBox();
            }
            else
            {
                genericcontrolscreen::showWarning (genericcontrolscreen::C_maxBelowMinMessage);
            }
        }
    }
    else if (&editor == &minEditor)
    {
        // The mirror of the maximum check: the new minimum must not exceed dspMax.
        if (xreadLimit (text, limit) && limit != workingCopy.dspMin)
        {
            if (limit <= workingCopy.dspMax)
            {
                workingCopy.dspMin = limit;
                xreconstructComboBox();
            }
            else
            {
                genericcontrolscreen::showWarning (genericcontrolscreen::C_minAboveMaxMessage);
            }
        }
    }
    else
    {
        // Any other editor is a key row, found by its index; its text is stored into that row's
        // attribute slot according to the key's data type.
        const int row = valueEditors.indexOf (&editor);
        if (row >= 0 && row < keyDefinitions.size())
            XGenericAttributeEditText::XstoreText (workingCopy.keyAttributes, (juce::uint32) row,
                                                   keyDefinitions[row]->dataType, text);
    }
    // Refreshes all editors from workingCopy, which also shows the stored form of the accepted
    // text.
    xreloadValueToScreen();
}

// Return and focus loss commit the edit, Escape reverts it, and per-keystroke changes are ignored.
void XConsoleGenericControlScreen::textEditorReturnKeyPressed (juce::TextEditor& editor) { xacceptEdit (editor); }
void XConsoleGenericControlScreen::textEditorFocusLost (juce::TextEditor& editor) { xacceptEdit (editor); }
void XConsoleGenericControlScreen::textEditorEscapeKeyPressed (juce::TextEditor&) { xreloadValueToScreen(); }
void XConsoleGenericControlScreen::textEditorTextChanged (juce::TextEditor&) {}

void XConsoleGenericControlScreen::comboBoxChanged (juce::ComboBox* box)
{
    // Every branch ends by reselecting all combo boxes and refreshing the editors from
    // workingCopy, which also undoes a refused choice.
    const int selected = box->getSelectedId();
    if (box == &decimalList)
    {
        // No selection (a stored count the list does not offer) leaves the count as it is.
        const int decimals = selected - 1;
        // Selected ID 3 gives 2 decimals. ID 0 means no selection and changes nothing.
        if (selected != 0 && decimals != workingCopy.numOfDecimal && decimals <= 4)
        {
            workingCopy.numOfDecimal = decimals;
            xreconstructComboBox();
        }
    }
    else if (box == &protocolList)
    {
        // Item ID 1 maps to protocol 0, meaning none; ID 0, no selection, is ignored.
        const juce::int32 protocolID = selected == genericcontrolscreen::C_noneProtocolID ? 0 : selected;
        if (selected != 0 && protocolID != workingCopy.protocolID)
        {
            workingCopy.protocolID = protocolID;
            // A newly chosen protocol first initialises workingCopy through its description, then
            // supplies the keys and message lists without a none entry. The message lists then
            // select the IDs that initialisation left.
            if (protocolID != 0)
            {
                if (auto* protocol = genericcontrolscreen::genericProtocol (protocolID))
                    protocol->protocolDescription.XinitializeParameterIDData (&workingCopy);
                xadoptProtocol (protocolID, false, genericcontrolscreen::C_noneRow);
                const juce::int32 ids[] = { workingCopy.writeMsgID, workingCopy.writeReplyMsgID, workingCopy.readMsgID,
                                            workingCopy.readReplyMsgID };
                for (int l = 0; l < 4; ++l)
                    xmessageList (l)->setSelectedId (ids[l] > 0 ? ids[l] : genericcontrolscreen::C_noMessageID, juce::dontSendNotification);
            }
            else
            {
                // Choosing none drops the keys and puts a single placeholder in each message list.
                keyDefinitions.clear();
                protocolList.setSelectedId (genericcontrolscreen::C_noneProtocolID, juce::dontSendNotification);
                xfillMessageListsWithOnly (genericcontrolscreen::C_unknownRow);
            }
            // Rebuilds the key rows and the height for the new key count.
            xreconstructParamKeyFields();
            xupdateHeight();
        }
    }
    else if (auto* id = xmessageID (box))
    {
        *id = selected == genericcontrolscreen::C_noMessageID ? 0 : selected;
    }
    // Reselects from workingCopy, so the combo boxes always show the stored values.
    xreconstructComboBox();
    xreloadValueToScreen();
}

// First copies the whole working copy to the target parameter. Then, if the control's first bound
// parameter resolves to a generic parameter, any of max, min and step still at its unset marker is
// filled from dspMax, dspMin or 1. The control is marked as modified only if something was filled.
void XConsoleGenericControlScreen::XapplyToTarget()
{
    if (targetParameter != nullptr)
        targetParameter->XcopyFromIDObject (&workingCopy);

    if (targetControl == nullptr)
        return;
    // The first entry of parameterIds is resolved through the control's binding. When no generic
    // parameter is found there, the range stays unchanged.
    auto* first = targetControl->XgetBinding().XgetGenericParameterOf (targetControl->parameterIds.getFirst());
    if (first == nullptr)
        return;
    bool filled = false;
    if (targetControl->maxValue == XControlBaseComponent::C_unsetMax)
    {
        targetControl->maxValue = first->dspMax;
        filled = true;
    }
    if (targetControl->minValue == XControlBaseComponent::C_unsetMin)
    {
        targetControl->minValue = first->dspMin;
        filled = true;
    }
    if (targetControl->stepValue == XControlBaseComponent::C_unsetStep)
    {
        targetControl->stepValue = 1;
        filled = true;
    }
    if (filled)
        targetControl->XpropagateParentModifiedState (true);
}

void XConsoleGenericControlScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    // The group heights are 55, 80, 155 and, for the key group, 25 per key plus 30, matching
    // xupdateHeight.
    const struct { int top, height, row; } groups[] = {
        { groupTop1, 55, genericcontrolscreen::C_deviceGroupRow },
        { groupTop2, 80, genericcontrolscreen::C_formatGroupRow },
        { groupTop3, 155, genericcontrolscreen::C_protocolGroupRow },
        { groupTop4, C_rowPitch * keyDefinitions.size() + 30, genericcontrolscreen::C_valuesGroupRow },
    };
    for (const auto& group : groups)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) group.top, (float) (w - 100), (float) group.height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.drawText (XLabelText::get (group.row), 55, group.top + 2, 400, 15, juce::Justification::centredLeft, true);
    }
}

void XConsoleGenericControlScreen::resized()
{
    const int w = getWidth();
    ipLabel.setBounds (70, groupTop1 + 20, 100, 20);
    ipEditor.setBounds (175, groupTop1 + 20, 200, 20);
    maxLabel.setBounds (70, groupTop2 + 20, 100, 20);
    maxEditor.setBounds (175, groupTop2 + 20, 200, 20);
    // The minimum column starts at mid-width: at width 765 the label is at x 402 and the editor at
    // 507, so the editor ends at 707, inside the frame edge at 715.
    minLabel.setBounds (w / 2 + 20, groupTop2 + 20, 100, 20);
    minEditor.setBounds (w / 2 + 125, groupTop2 + 20, 200, 20);
    decimalLabel.setBounds (70, groupTop2 + 45, 100, 20);
    decimalList.setBounds (175, groupTop2 + 45, 200, 20);
    juce::Label* labels[] = { &protocolLabel, &writeLabel, &writeReplyLabel, &readLabel, &readReplyLabel };
    juce::ComboBox* lists[] = { &protocolList, &writeList, &writeReplyList, &readList, &readReplyList };
    // The protocol row and the four message rows are stacked 25 px apart in the third group.
    for (int i = 0; i < 5; ++i)
    {
        labels[i]->setBounds (70, groupTop3 + 20 + C_rowPitch * i, 100, 20);
        lists[i]->setBounds (175, groupTop3 + 20 + C_rowPitch * i, 200, 20);
    }
    // Loops over nameLabels, which xreconstructParamKeyFields keeps at the key count. At width
    // 765, each value editor spans 765 − 365 = 400 px.
    for (int i = 0; i < nameLabels.size(); ++i)
    {
        const int y = groupTop4 + 20 + C_rowPitch * i;
        nameLabels[i]->setBounds (70, y, 100, 20);
        typeLabels[i]->setBounds (175, y, 150, 20);
        valueEditors[i]->setBounds (345, y, w - 365, 20);
    }
}
