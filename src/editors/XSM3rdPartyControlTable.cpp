/*
 * Fills and edits the rows of the 3rd-party control table. xfillRows asks the attached list for
 * its entries, in the order sortByName selects, and stores them in rows; painting and cell
 * components then read them back through xentryAt. Painted columns 1 to 9 get their text from
 * xcellText, which looks up the entry's parameter address in the project for the device, module
 * and parameter names, and asks the owning DSP or console device for the parameter's range. Column
 * 2 also holds a text editor whose confirmed value reaches XupdateStringValue. Column 10 holds a
 * button whose action reaches XperformAction, and both of these re-find the entry by its parameter
 * address before changing the list.
 */
#include "editors/XSM3rdPartyControlTable.h"
#include "containers/XProjectContainer.h"
#include "devices/XKalConsoleDevice.h"
#include "devices/XKalimbreDSPDevice.h"
#include "foundation/XLogger.h"

using namespace XTableScreenLayout;

namespace
{
    // Column IDs match the first field of the entries in C_partyColumns; the name and delete
    // columns get live components from refreshComponentForCell.
    constexpr int C_partyNameColumn = 2;
    constexpr int C_partyDeleteColumn = 10;
    // This is the only action the Delete buttons send; XperformAction returns true for any other
    // action without changing anything.
    constexpr VelmarTableAction C_partyDeleteAction = 0;

    constexpr int C_partyDeleteLabel = 89;
    constexpr int C_partyNotApplicableLabel = 551;
    constexpr int C_partySortByNameLabel = 709;
    constexpr int C_partySortByDeviceLabel = 711;

    constexpr int C_partyHelpText = 269;
    constexpr int C_partyRemovingText = 185;
    constexpr int C_partyProceedText = 36;
    constexpr int C_partyDeleteNotFoundText = 272;
    constexpr int C_partyNameUsedText = 275;
    constexpr int C_partyNameTooLongText = 280;

    // A name is refused above this many characters: 33 is refused and 32 is kept, checked only
    // after the shared rename check accepts it.
    constexpr int C_partyMaxNameLength = 32;

    // IDs 1 to 10 run in display order; paintCell paints 1 to 9, and column 10 is only ever a
    // button component.
    const XColumn C_partyColumns[] =
    {
        { 1, 506, nullptr, 40, 20, -1 },
        { 2, 484, nullptr, 170, 40, -1 },
        { 3, 546, nullptr, 150, 40, -1 },
        { 4, 547, nullptr, 150, 40, -1 },
        { 5, 548, nullptr, 60, 40, -1 },
        { 6, 549, nullptr, 60, 40, -1 },
        { 7, 550, nullptr, 60, 40, -1 },
        { 8, 705, nullptr, 100, 40, -1 },
        { 9, 706, nullptr, 100, 40, -1 },
        { 10, C_partyDeleteLabel, nullptr, 40, 40, 40 },
    };
}

XSM3rdPartyControlTable::XSM3rdPartyControlTable()
    : XListTableScreen (C_width)
{
    // The sort-by-device button and both sort labels go to the shared set-up; which order is
    // active is read from sortByName when rows are filled.
    xsetUp (XmessageText (C_partyHelpText), C_headerHeight, sortByDeviceButton, C_partySortByNameLabel,
            C_partySortByDeviceLabel, C_partyColumns, (int) std::size (C_partyColumns));
}

// This is a linear scan in which children of other types are skipped and the first address match
// wins, so a second entry with the same address is never returned.
XProjectThirdPartyControlComponent* XSM3rdPartyControlTable::xfindByParameter (const XDSPVelmarParameterID& parameter) const
{
    if (container == nullptr)
        return nullptr;
    for (auto* child : container->children)
        if (auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (child))
            if (entry->parameterID.XisTheSame (&parameter))
                return entry;
    return nullptr;
}

void XSM3rdPartyControlTable::xfillRows()
{
    // Rows are emptied before refilling so that no row keeps an entry from an earlier fill, and
    // the spare storage is released; with no list attached the table stays empty.
    rows.clearQuick();
    rows.minimiseStorageOverheads();
    if (container != nullptr)
        container->Xfill3rdPartyControlList (rows, sortByName);
}

void XSM3rdPartyControlTable::Xattach (XProjectThirdPartyControlContainer* list, XProjectContainer* projectContainer)
{
    container = list;
    project = projectContainer;
    xrefill();
}

void XSM3rdPartyControlTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // Grid lines are drawn before the checks, so an invalid row or column still shows an empty
    // bordered cell.
    XpaintCellLines (g, width, height);
    auto* entry = xentryAt (row);
    if (project == nullptr || entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSM3rdPartyControlTable::paintCell: Invalid row number");
        return;
    }
    // Column 10 is a button component and is never painted here; any ID outside 1 to 9 is logged
    // as an error.
    if (column < 1 || column > 9)
    {
        XLogger::Xlog (XLOG_ERROR, "XSM3rdPartyControlTable::paintCell: Invalid Column ID");
        return;
    }
    // The last argument is true only for the row-number column.
    XpaintCellText (g, xcellText (row, column), width, height, column == 1);
}

juce::String XSM3rdPartyControlTable::xcellText (int row, int column)
{
    auto* entry = xentryAt (row);
    if (project == nullptr || entry == nullptr)
        return {};
    // Every column except 1 and 2 is derived from the entry's parameter address, whose device,
    // module and DSP parameter IDs are resolved through the project.
    const auto& address = entry->parameterID;
    const auto device = address.XgetDeviceProjectPermID();
    const auto module = address.XgetModulePermID();
    const auto parameter = address.XgetDSPParamID();
    juce::String text;
    switch (column)
    {
        // Row numbers are one-based, so row 0 shows "1".
        case 1: text = juce::String (row + 1); break;
        case 2: text = entry->name; break;
        case 3: text = project->XgetChildComponentName (device); break;
        case 4: text = project->XgetProjectDeviceModuleName (device, module); break;
        case 5:
            // A channel ID of 255 shows the not-applicable label; any other channel is shown
            // one-based, so 0 shows "1".
            text = address.XgetDSPChannelID() == 255 ? XlabelText (C_partyNotApplicableLabel)
                                                     : juce::String ((int) address.XgetDSPChannelID() + 1);
            break;
        // The aux ID is always shown one-based and has no not-applicable case.
        case 6: text = juce::String ((int) address.XgetDSPAuxID() + 1); break;
        case 7: text = project->XgetProjectDeviceModuleParamName (device, module, parameter); break;
        case 8:
        case 9:
        {
            double maximum = 0.0, minimum = 0.0;
            int rawMaximum = 0, rawMinimum = 0;
            juce::String unit;
            // The range is asked for only when the owner is a DSP or console device; for any other
            // owner both ranges stay zero and the unit stays empty.
            auto* owner = project->XgetChildComponent (device);
            if (auto* dsp = dynamic_cast<XKalimbreDSPDevice*> (owner))
                dsp->XgetDSPModuleParameterRange (module, parameter, minimum, maximum, rawMinimum, rawMaximum, unit);
            else if (auto* console = dynamic_cast<XKalConsoleDevice*> (owner))
                console->XgetDSPModuleParameterRange (module, parameter, minimum, maximum, rawMinimum, rawMaximum, unit);
            // Column 8 shows the scaled range with the unit after each bound, so minimum -10.5,
            // maximum 10.5 and unit dB give "-10.5dB : 10.5dB"; column 9 shows the raw range
            // without a unit.
            if (column == 8)
                text = juce::String (minimum) + unit + " : " + juce::String (maximum) + unit;
            else
                text = juce::String (rawMinimum) + " : " + juce::String (rawMaximum);
            break;
        }
        default:
            break;
    }
    return text;
}

juce::Component* XSM3rdPartyControlTable::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    // When there is no entry for the row, no component is made; under JUCE's contract a null
    // return drops any existing component in the cell.
    auto* entry = xentryAt (row);
    if (entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSM3rdPartyControlTable::refreshComponentForCell: Invalid row number");
        return nullptr;
    }
    if (column == C_partyDeleteColumn)
    {
        // A button already in the cell is kept; a new one carries the row, the column, the label
        // and the delete action it reports back.
        if (auto* button = dynamic_cast<XButtonTableComponent*> (existing))
            return button;
        return new XButtonTableComponent (row, C_partyDeleteColumn, this, XlabelText (C_partyDeleteLabel), C_partyDeleteAction);
    }
    if (column == C_partyNameColumn)
    {
        // A reused editor is refreshed on every call so it shows the current name of the entry in
        // this row; passing false to setText changes the text without sending a change message.
        auto* cell = dynamic_cast<XTextEditorTableComponent*> (existing);
        if (cell == nullptr)
            cell = new XTextEditorTableComponent (row, C_partyNameColumn, this);
        cell->value = entry->name;
        cell->editor.setText (entry->name, false);
        return cell;
    }
    return nullptr;
}

bool XSM3rdPartyControlTable::XupdateStringValue (int row, int, juce::String& text)
{
    XProjectThirdPartyControlComponent* entry = nullptr;
    // Any outcome other than accepted ends here, returning true only for unchanged; accepted also
    // sets entry.
    const auto check = xcheckRename (rows, row, container, text, entry);
    if (check != XRenameCheck::accepted)
        return check == XRenameCheck::unchanged;
    if (text.length() > C_partyMaxNameLength)
    {
        XshowWarning (XmessageText (C_partyNameTooLongText));
        return false;
    }
    // The entry is re-found in the list by parameter address; if two entries share the address,
    // the first one is renamed.
    auto* child = xfindByParameter (entry->parameterID);
    if (child == nullptr)
    {
        XshowWarning (XmessageText (C_renameNotFoundText));
        return false;
    }
    // The free-name check and the rename run only when the name differs from the found child's, so
    // renaming an entry to its own current name succeeds without touching the list.
    if (text != child->name)
    {
        if (! xnameIsFree (*container, text, C_partyNameUsedText))
            return false;
        if (! child->XreplaceName (text))
            return false;
    }
    // Only a table sorted by name can change order after a rename.
    if (sortByName)
        XupdateScreen();
    return true;
}

bool XSM3rdPartyControlTable::XperformAction (int row, int, VelmarTableAction action)
{
    // A missing list, an out-of-range row or an empty row is refused before the action is looked
    // at.
    if (container == nullptr || row < 0 || row >= rows.size() || rows.getUnchecked (row) == nullptr)
        return false;
    if (action != C_partyDeleteAction)
        return true;
    // A row whose entry left the list since the last refresh is not read.
    auto* entry = xentryAt (row);
    if (entry == nullptr)
    {
        XshowWarning (XmessageText (C_partyDeleteNotFoundText));
        return false;
    }

    // The entry may go while the question is open: only its address is used afterwards.
    XDSPVelmarParameterID address;
    address.XcopyFromIDObject (&entry->parameterID);
    // The question quotes the entry's name between the removing text and a blank line, followed by
    // the proceed text.
    const auto question = XmessageText (C_partyRemovingText) + "\"" + entry->name + "\".\n\n" + XmessageText (C_partyProceedText);
    if (! XaskToProceed (question))
        return false;

    // The search after the question removes whichever entry holds the address at that moment,
    // taking the first in list order.
    auto* child = xfindByParameter (address);
    if (child == nullptr)
    {
        XshowWarning (XmessageText (C_partyDeleteNotFoundText));
        return false;
    }
    container->XremoveChild (child);
    XupdateScreen();
    return true;
}
