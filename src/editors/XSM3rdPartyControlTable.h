#pragma once
#include "gui/XTableCells.h"
#include "containers/XProjectThirdPartyControlContainer.h"

class XProjectContainer;
class XEditorListResizedListener;

// The table of the 3rd-party control editor: help text, two sort buttons and one row per
// entry of the project's 3rd-party control list (name cell, the parameter's device, module,
// channel, aux and parameter, its ranges, a Delete button). It renames and deletes entries,
// sizes itself to show every row and tells its listeners the new size.
class XSM3rdPartyControlTable : public XBaseTableScreen, public juce::Button::Listener
{
public:
    XSM3rdPartyControlTable();
    ~XSM3rdPartyControlTable() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // A cell confirmed a new name; false keeps the old one.
    bool XupdateStringValue (int row, int column, juce::String& text) override;
    // Action 0 asks and deletes the row's entry.
    bool XperformAction (int row, int column, VelmarTableAction action) override;

    int getNumRows() override { return rows.size(); }
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;
    void buttonClicked (juce::Button* button) override;

    // Links the table to the list and its project and fills it, without repainting or telling
    // the listeners (the hosting editor's set-up).
    void Xattach (XProjectThirdPartyControlContainer* list, XProjectContainer* projectContainer);
    // Refills the rows in the chosen order, lays the table out for them and tells the listeners.
    void XupdateScreen();

    void XaddListResizedListener (XEditorListResizedListener* listener);
    void XremoveListResizedListener (XEditorListResizedListener* listener);

    // The text a painted column (1 to 9) shows for the row; empty without entry or project.
    juce::String xcellText (int row, int column);

    XProjectThirdPartyControlContainer* container = nullptr;
    XProjectContainer* project = nullptr;
    juce::Array<XProjectThirdPartyControlComponent*> rows;
    juce::Label helpLabel;
    juce::TableListBox listBox;
    juce::TextButton sortByDeviceButton;
    juce::TextButton sortByNameButton;
    bool sortByName = true;
    juce::Array<XEditorListResizedListener*> listResizedListeners;

    static constexpr int C_width = 950;

private:
    // The row's entry while it is still one of the list's children; null otherwise.
    XProjectThirdPartyControlComponent* xentryAt (int row) const;
    // The first entry of the list with the same parameter address.
    XProjectThirdPartyControlComponent* xfindByParameter (const XDSPVelmarParameterID& parameter) const;
    void xfillRows();

    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlTable)
};
