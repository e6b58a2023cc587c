#pragma once
#include "dialogs/XConsoleDesignerDialog.h"

class XProjectContainer;
class XDocumentContainer;
class XConsoleDocumentDataScreen;
class XScrollWindow;

// The dialog of a project's and a document's descriptive texts. OK writes the changed texts
// back, marks what changed as modified and ends with 1; Cancel ends with 0.
class XConsoleDocumentDataDialog : public XConsoleDesignerDialog
{
public:
    static XConsoleDocumentDataDialog* XgetInstance();
    static void XdeleteInstance();
    ~XConsoleDocumentDataDialog() override;

    // Shows the texts of both containers; a null container hides its group.
    void XsetupDialog (XProjectContainer* project, XDocumentContainer* document);

    XProjectContainer* XgetProject() const { return project; }
    XDocumentContainer* XgetDocument() const { return document; }

    static constexpr int C_okResult = 1, C_cancelResult = 0;

    static XConsoleDocumentDataDialog* C_Singleton;
    static XConsoleDocumentDataScreen* C_documentScreen;
    static XScrollWindow* C_documentScroll;

protected:
    bool xapplyOk (int& result) override;

private:
    XConsoleDocumentDataDialog();

    XProjectContainer* project = nullptr;
    XDocumentContainer* document = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataDialog)
};
