#pragma once
#include "editors/XBaseEditor.h"
#include "gui/widgets/XModalDialog.h"

// Base of the editors of whole documents (project, DSP schematic, logic schematic): a drawing
// sheet's title block in the lower right corner with the document's and the project's texts,
// the document's details as one entry of the property sheet, the document data dialog opened
// from that entry or by a double-click in the block, and the document grown to hold its
// children after every move or resize. Message thread only.
class XDocumentEditor : public XBaseEditor,
                        public XModalDialogResultListener
{
public:
    explicit XDocumentEditor (XBaseContainer* container);
    ~XDocumentEditor() override;

    // The base's end of a gesture, then the document fits its children (only inside a project).
    void XguiComponentEndMoveResizeRequestHandler() override;
    // The surface, then the title block when it is switched on.
    void paint (juce::Graphics& g) override;
    // The container's own properties, then the "Document Details" entry; false (nothing added)
    // when the container's own list fails.
    bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second) override;
    // What the container takes repaints the editor (true); the details entry opens the document
    // data dialog (false); anything else is false.
    bool XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value) override;

    // Leaves the result listeners; the document data dialog's result repaints the editor.
    void XmodalDialogResultCallback (int dialogID, int result) override;
    // Inside the title block while editing: opens the document data dialog.
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // What the title block shows besides its captions; filled only for a document inside a
    // project (the company name, or the project's name when that is empty, as headline).
    struct TitleBlockTexts
    {
        bool filled = false;
        juce::String headline, address, title, number, author, date;
    };
    TitleBlockTexts XgetTitleBlockTexts() const;

    // True when the point lies in the title block's inside (strictly right of and below its
    // left and top edges).
    bool XisInTitleBlock (juce::Point<int> position) const;

    // Set by every document editor kind at construction; the block is drawn and double-clicks
    // open the dialog while it holds.
    bool titleBlock = false;

    static constexpr VelmarPropertyID C_documentDetailsProperty = VELMAR_PROP_DOCUMENT_DETAILS;
    static constexpr int C_documentDataDialogID = 1;
    static constexpr int C_titleBlockWidth = 300;
    static constexpr int C_titleBlockHeight = 200;

protected:
    // Sets the document data dialog up for this document and shows it (dialog ID 1).
    void xopenDocumentDataDialog();

private:
    void xpaintTitleBlock (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE (XDocumentEditor)
};
