#pragma once
#include "gui/widgets/XTableCells.h"
#include "editors/XTableScreenLayout.h"
#include "containers/XBaseContainer.h"

class XEditorListResizedListener;

// A list-editing table screen: help text, a sort-by-name button beside one for the list's
// other order, and one row per entry of a list. It sizes itself to show every row and tells
// its listeners the new size after each refresh.
class XListTableScreen : public XBaseTableScreen, public juce::Button::Listener
{
public:
    ~XListTableScreen() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    // The sort buttons choose the order and refresh.
    void buttonClicked (juce::Button* button) override;

    // Refills the rows in the chosen order, lays the table out for them and tells the listeners.
    void XupdateScreen();

    void XaddListResizedListener (XEditorListResizedListener* listener);
    void XremoveListResizedListener (XEditorListResizedListener* listener);

    juce::Label helpLabel;
    juce::TableListBox listBox;
    juce::TextButton sortByNameButton;
    bool sortByName = true;
    // Told last registered first; listeners may remove themselves.
    juce::ListenerList<XEditorListResizedListener> listResizedListeners;

protected:
    explicit XListTableScreen (int width);

    // The help text (helpHeight high), the sort buttons (by name first, chosen) and the columns.
    void xsetUp (const juce::String& helpText, int helpHeight, juce::TextButton& otherOrderButton, int nameLabelRow,
                 int otherLabelRow, const XTableScreenLayout::XColumn* columns, int columnCount);
    // Refills and lays out the rows without repainting or telling the listeners.
    void xrefill();
    // Fills the rows from the list in the chosen order.
    virtual void xfillRows() = 0;

    // The row's entry while it is still one of the list's children; null otherwise (the list
    // may have changed since the last refresh).
    template <class Entry>
    static Entry* xliveEntry (const juce::Array<Entry*>& rows, int row, const XBaseContainer* list)
    {
        if (list == nullptr || row < 0 || row >= rows.size())
            return nullptr;
        auto* entry = rows.getUnchecked (row);
        return entry != nullptr && list->XisChild (entry) ? entry : nullptr;
    }

    // How a rename's first checks end.
    enum class XRenameCheck { refused, unchanged, accepted };

    // The checks every rename starts with: a row still showing one of the list's entries and
    // a name that is not empty and holds no forbidden character. A refusal warns (a row out
    // of range refuses quietly); "unchanged" is the entry's own name.
    template <class Entry>
    XRenameCheck xcheckRename (const juce::Array<Entry*>& rows, int row, const XBaseContainer* list,
                               const juce::String& text, Entry*& entry) const
    {
        entry = nullptr;
        if (list == nullptr || row < 0 || row >= rows.size() || rows.getUnchecked (row) == nullptr)
            return XRenameCheck::refused;
        if (text.isEmpty())
            return xrefuseRename (C_emptyNameText);
        // A row whose entry left the list since the last refresh is not read.
        entry = xliveEntry (rows, row, list);
        if (entry == nullptr)
            return xrefuseRename (C_renameNotFoundText);
        if (text == entry->name)
            return XRenameCheck::unchanged;
        return xnameCharactersAllowed (text) ? XRenameCheck::accepted : XRenameCheck::refused;
    }

    // False, after the warning of the given message row, when the list's name registry holds
    // the name already (in any case).
    static bool xnameIsFree (const XBaseContainer& list, const juce::String& text, int usedTextRow);

    static constexpr int C_renameNotFoundText = 273;

private:
    static constexpr int C_emptyNameText = 90;
    static constexpr int C_invalidCharText = 154;

    static XRenameCheck xrefuseRename (int messageRow);
    // False, after the warning naming them, when the name holds forbidden characters.
    static bool xnameCharactersAllowed (const juce::String& text);

    const int tableWidth;
    juce::TextButton* otherSortButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XListTableScreen)
};
