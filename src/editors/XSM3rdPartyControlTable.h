#pragma once
#include "editors/XListTableScreen.h"
#include "containers/XProjectThirdPartyControlContainer.h"

class XProjectContainer;

// The table of the 3rd-party control editor: help text, two sort buttons and one row per
// entry of the project's 3rd-party control list (name cell, the parameter's device, module,
// channel, aux and parameter, its ranges, a Delete button). It renames and deletes entries.
class XSM3rdPartyControlTable : public XListTableScreen
{
public:
    XSM3rdPartyControlTable();

    // A cell confirmed a new name; false keeps the old one.
    bool XupdateStringValue (int row, int column, juce::String& text) override;
    // Action 0 asks and deletes the row's entry.
    bool XperformAction (int row, int column, VelmarTableAction action) override;

    int getNumRows() override { return rows.size(); }
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    // Links the table to the list and its project and fills it, without repainting or telling
    // the listeners (the hosting editor's set-up).
    void Xattach (XProjectThirdPartyControlContainer* list, XProjectContainer* projectContainer);

    // The text a painted column (1 to 9) shows for the row; empty without entry or project.
    juce::String xcellText (int row, int column);

    XProjectThirdPartyControlContainer* container = nullptr;
    XProjectContainer* project = nullptr;
    juce::Array<XProjectThirdPartyControlComponent*> rows;
    juce::TextButton sortByDeviceButton;

    static constexpr int C_width = 950;

private:
    XProjectThirdPartyControlComponent* xentryAt (int row) const { return xliveEntry (rows, row, container); }
    // The first entry of the list with the same parameter address.
    XProjectThirdPartyControlComponent* xfindByParameter (const XDSPVelmarParameterID& parameter) const;
    void xfillRows() override;

    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlTable)
};
