/*
 * Runs a list-editing table screen. xsetUp places the help text, the two sort buttons and the
 * table. Either sort button sets sortByName and calls XupdateScreen, which has the derived class
 * refill its rows, lays the table out to fit them and reports the new size to the registered
 * listeners. The rename helpers show one warning for each refusal.
 */
#include "editors/XListTableScreen.h"
#include "editors/XEditorListResizedListener.h"
#include "foundation/XListenerList.h"
#include "foundation/XUtility.h"
#include "ids/XUniqueName.h"

using namespace XTableScreenLayout;

XListTableScreen::XListTableScreen (int width)
    : tableWidth (width)
{
}

XListTableScreen::~XListTableScreen()
{
    // The other order's button belongs to the derived screen and is gone by now.
    sortByNameButton.removeListener (this);
    // The cells go before the rows they show.
    listBox.setModel (nullptr);
}

void XListTableScreen::xsetUp (const juce::String& helpText, int helpHeight, juce::TextButton& otherOrderButton,
                               int nameLabelRow, int otherLabelRow, const XColumn* columns, int columnCount)
{
    XsetUpHelpLabel (helpLabel, tableWidth, helpHeight, helpText);
    addAndMakeVisible (helpLabel);

    // Kept so buttonClicked can tell the two sort buttons apart; until xsetUp stores it,
    // buttonClicked ignores every click.
    otherSortButton = &otherOrderButton;
    otherOrderButton.setButtonText (XlabelText (otherLabelRow));
    // The two buttons sit side by side at y 60, each 100 by 20: the by-name button at x 0, the
    // other order at x 100.
    otherOrderButton.setBounds (100, 60, 100, 20);
    otherOrderButton.addListener (this);
    addAndMakeVisible (otherOrderButton);
    sortByNameButton.setButtonText (XlabelText (nameLabelRow));
    sortByNameButton.setBounds (0, 60, 100, 20);
    sortByNameButton.addListener (this);
    addAndMakeVisible (sortByNameButton);
    // The chosen button goes first, as in buttonClicked; sortByName starts true, so the by-name
    // button is shown as chosen.
    XshowSortOrder (sortByNameButton, otherOrderButton);

    // The screen itself is the table's model, which is why the destructor clears the model before
    // the screen goes.
    listBox.setModel (this);
    listBox.setOutlineThickness (1);
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colours::grey);
    listBox.setRowHeight (C_rowHeight);
    addAndMakeVisible (listBox);

    XaddColumns (listBox.getHeader(), columns, columnCount);
}

void XListTableScreen::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::darkgrey);
}

void XListTableScreen::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    XpaintRowBackground (g, row, width, height, selected);
}

void XListTableScreen::XaddListResizedListener (XEditorListResizedListener* listener)
{
    XListenerList::Xadd (listResizedListeners, listener);
}

void XListTableScreen::XremoveListResizedListener (XEditorListResizedListener* listener)
{
    XListenerList::Xremove (listResizedListeners, listener);
}

void XListTableScreen::xrefill()
{
    // The derived class fills the rows first, so the layout and updateContent below both see the
    // new row count.
    xfillRows();
    XlayOut (*this, listBox, tableWidth, getNumRows());
    listBox.updateContent();
}

void XListTableScreen::XupdateScreen()
{
    xrefill();
    listBox.repaint();
    // Both values are captured by value for the listener call, so every listener gets the same
    // size even if one of them changes the screen.
    const int width = tableWidth, height = XtableHeight (getNumRows());
    listResizedListeners.call ([width, height] (XEditorListResizedListener& l) { l.XlistResized (width, height); });
}

void XListTableScreen::buttonClicked (juce::Button* button)
{
    // A click that arrives before xsetUp has stored the other button is ignored.
    if (otherSortButton == nullptr)
        return;
    if (button == &sortByNameButton)
    {
        sortByName = true;
        XshowSortOrder (sortByNameButton, *otherSortButton);
    }
    else if (button == otherSortButton)
    {
        sortByName = false;
        XshowSortOrder (*otherSortButton, sortByNameButton);
    }
    else
    {
        return;
    }
    // Also runs when the button already chosen is clicked again, so every sort click refills and
    // reports.
    XupdateScreen();
}

XListTableScreen::XRenameCheck XListTableScreen::xrefuseRename (int messageRow)
{
    XshowWarning (XmessageText (messageRow));
    return XRenameCheck::refused;
}

bool XListTableScreen::xnameCharactersAllowed (const juce::String& text)
{
    juce::String forbidden;
    // The validator fills forbidden with the characters it refuses; they are appended after the
    // message text in the warning.
    if (XUtility::Xvalidate3rdPartyControlName (text, forbidden))
        return true;
    XshowWarning (XmessageText (C_invalidCharText) + forbidden);
    return false;
}

bool XListTableScreen::xnameIsFree (const XBaseContainer& list, const juce::String& text, int usedTextRow)
{
    auto* names = list.nameRegistry.get();
    // A list with no name registry accepts every name. Otherwise the name's generated key is
    // looked up, so two names that map to the same key clash.
    if (names != nullptr && names->names.contains (XUniqueName::XgenerateNameKey (text)))
    {
        XshowWarning (XmessageText (usedTextRow));
        return false;
    }
    return true;
}
