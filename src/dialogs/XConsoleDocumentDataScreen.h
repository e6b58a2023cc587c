#pragma once
#include "foundation/XJuceHeaders.h"
#include "gui/widgets/XTextEditor.h"

class XProjectContainer;
class XDocumentContainer;

// The screen of the document data dialog: a project group (company name, company address,
// author, description, notes) and a document group (name, number, date), each shown only while
// its container is set. It draws and lays out; its dialog builds and fills the widgets.
class XConsoleDocumentDataScreen : public juce::Component
{
public:
    XConsoleDocumentDataScreen() = default;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Rows 0 to 4 are the project's texts, 5 to 7 the document's.
    static constexpr int C_numFields = 8, C_numProjectFields = 5;
    static constexpr int C_projectGroupHeight = 285, C_documentGroupHeight = 125;

    XProjectContainer* project = nullptr;
    XDocumentContainer* document = nullptr;
    int projectGroupTop = 10;
    int documentGroupTop = 295;
    juce::Label labels[C_numFields];
    XTextEditor editors[C_numFields];

    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataScreen)
};
