#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/XBaseDialog.h"

class XProjectContainer;
class XDocumentContainer;

// The process-wide dialog of a document's data: the project's company name, company address
// and author, and the document's title, number and date. "Ok" writes the changed texts back
// and marks what changed as modified; "Cancel" leaves everything as it was. Message thread only.
class XConsoleDocumentDataDialog : public XBaseDialog,
                                   public juce::Component,
                                   public juce::Button::Listener
{
public:
    static XConsoleDocumentDataDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsoleDocumentDataDialog() override;

    // Fills the fields from the project and the document (either may be null: its fields are
    // emptied and disabled).
    void XsetupDialog (XProjectContainer* project, XDocumentContainer* document);
    // Writes the fields back into the project and document the dialog was set up with.
    void XapplyChanges();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    XProjectContainer* XgetProject() const { return project; }
    XDocumentContainer* XgetDocument() const { return document; }

    juce::TextEditor companyNameBox, companyAddressBox, authorBox;
    juce::TextEditor titleBox, numberBox, dateBox;
    juce::TextButton okButton, cancelButton;

    static constexpr int C_okButton = 0;
    static constexpr int C_cancelButton = 1;

private:
    XConsoleDocumentDataDialog();

    XProjectContainer* project = nullptr;
    XDocumentContainer* document = nullptr;

    static XConsoleDocumentDataDialog* C_Singleton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataDialog)
};
