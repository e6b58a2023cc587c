/*
 * Tests the document editor's title block, its document data dialog, its property list and its
 * end-of-gesture growth. Each test runs against a titled project made fresh in SetUp and a
 * standalone document that belongs to no project. Editors are made through editorOf, which keeps
 * them alive in the fixture until TearDown or the test clears them. Tests that open the dialog
 * reach it through the dialog class's static instance and its screen, and close it with
 * closeDialog so its result reaches the editor before the next check. TearDown removes dialogs
 * first, then editors, then the documents and the shared static state, so no test sees another's
 * dialog.
 */
#include "editors/EditorTestSupport.h"
#include "editors/XDocumentEditor.h"
#include "support/XTitledProject.h"
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "dialogs/XConsoleDocumentDataScreen.h"
#include "gui/widgets/XModalDialog.h"
#include "support/XTestPictures.h"

namespace documenteditortest
{

using namespace editortest;

namespace
{
    // Gives the dialog's static screen, whose editors array holds the text fields; it dereferences
    // the pointer, so it is only called while a dialog exists.
    XConsoleDocumentDataScreen& screen() { return *XConsoleDocumentDataDialog::C_documentScreen; }

    // The document editor as every kind of it starts: with its title block.
    class TitledEditor : public XDocumentEditor
    {
    public:
        // Turns the title block on at construction, so every editor made by the fixture draws it
        // and takes double-clicks on it.
        explicit TitledEditor (XBaseContainer* edited) : XDocumentEditor (edited) { titleBlock = true; }
    };

    // A document whose own property list fails.
    struct SilentDocument : XDocumentContainer
    {
        // Always reports failure, so a test can see what the editor adds when its container's own
        // list fails.
        bool XloadPropertyAttributes (XPropertyDataList&, bool, bool) override { return false; }
    };

    // True while the editor is registered in the modal dialog's static listener list, which is how
    // the tests tell that a dialog opened for that editor and has not yet returned.
    bool listening (XModalDialogResultListener* listener) { return XModalDialog::C_callbackListener.contains (listener); }

    struct DocumentEditorFixture : EditorFixture
    {
        // Each test gets its own titled project; the assertion stops the test before any case
        // dereferences a null project.
        void SetUp() override
        {
            EditorFixture::SetUp();
            project = XmakeTitledProject();
            ASSERT_NE (project, nullptr);
        }

        void TearDown() override
        {
            // Any dialog still shown goes before the editors.
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            // Waits until every modal component has closed, with 5000 as the limit, before
            // anything a dialog may still call back is destroyed.
            XpumpMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000);
            // Editors are cleared before the standalone document and the project they were built
            // on are reset.
            editors.clear();
            standalone.reset();
            project.reset();
            // The dialog is a singleton and its listener list is static, so both are emptied here;
            // otherwise they would carry over into the next test.
            XConsoleDocumentDataDialog::XdeleteInstance();
            XModalDialog::C_callbackListener.clear();
            EditorFixture::TearDown();
        }

        // Builds the GUI before sizing, and the default 800 x 600 matches the pixel positions the
        // title block tests check; the returned reference stays valid because the vector owns the
        // editor through a unique_ptr.
        TitledEditor& editorOf (XBaseContainer* document, int width = 800, int height = 600)
        {
            editors.push_back (std::make_unique<TitledEditor> (document));
            auto& made = *editors.back();
            made.XinstantiateContainerGUIComponent();
            made.setBounds (0, 0, width, height);
            return made;
        }

        // Closes the shown document data dialog by one of its buttons and waits for the result
        // to reach the listeners.
        static bool closeDialog (juce::Button& button)
        {
            // Calls the button handler directly rather than simulating a mouse click.
            auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
            dialog->buttonClicked (&button);
            // Returns false if the dialog is still modal or a listener is still registered when
            // the 5000 limit runs out; callers assert on it so a stuck dialog ends the test.
            return XpumpMessageLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0
                                                     && XModalDialog::C_callbackListener.isEmpty(); }, 5000);
        }

        std::unique_ptr<XProjectContainer> project;
        // A document with no project, used wherever a case needs the editor's behaviour outside a
        // project.
        std::unique_ptr<XDocumentContainer> standalone = std::make_unique<XDocumentContainer>();
        std::vector<std::unique_ptr<TitledEditor>> editors;
    };

    using DocumentEditorTitleBlock = DocumentEditorFixture;
    using DocumentEditorDialog = DocumentEditorFixture;
    using DocumentEditorProperties = DocumentEditorFixture;
    using DocumentEditorGesture = DocumentEditorFixture;
}

// Checks the six title block texts for a project, a project with an empty company name, a
// schematic inside the project, and a document outside any project.
TEST_F (DocumentEditorTitleBlock, TextsComeFromTheDocumentAndItsProject)
{
    project->controlSchematic->title = "Logic";
    project->controlSchematic->number = "L-2";
    project->controlSchematic->date = "2026-12-01";
    // Expected holds headline, address, title, number, author and date joined by "|"; a schematic
    // takes its title, number and date from itself and the rest from its project.
    struct Case { const char* name; XBaseContainer* document; const char* company; bool filled; const char* expected; };
    const Case cases[] = {
        { "project", project.get(), "Acme Sound", true, "Acme Sound|1 Quay Road\nPort Town|Main system|D-17|R. Diaz|2026-12-14" },
        { "no company", project.get(), "", true, "Harbour Hall|1 Quay Road\nPort Town|Main system|D-17|R. Diaz|2026-12-14" },
        { "schematic in project", project->controlSchematic.get(), "Acme Sound", true, "Acme Sound|1 Quay Road\nPort Town|Logic|L-2|R. Diaz|2026-12-01" },
        { "no project", standalone.get(), "Acme Sound", false, "|||||" },
    };
    for (const auto& c : cases)
    {
        // Only the company name changes between cases; an empty name makes the headline fall back
        // to another project text, as the second case shows.
        project->companyName = c.company;
        // A new editor is made per case, so no case sees another's state.
        const auto texts = editorOf (c.document).XgetTitleBlockTexts();
        EXPECT_EQ (texts.filled, c.filled) << c.name;
        const juce::StringArray shown { texts.headline, texts.address, texts.title, texts.number, texts.author, texts.date };
        EXPECT_EQ (shown.joinIntoString ("|"), juce::String (c.expected)) << c.name;
    }
}

// Pixel checks on an 800 x 600 snapshot; the block's left and top edges sit at x 500 and y 400, as
// the double-click test shows.
TEST_F (DocumentEditorTitleBlock, PictureShowsTheBlockAndWithAProjectItsTexts)
{
    // Dark pixels stand for text drawn in the block; grey ones for strips, lines and captions.
    auto isDark = [] (juce::Colour c) { return c.getBrightness() < 0.25f; };
    auto isGrey = [] (juce::Colour c) { return std::abs (c.getBrightness() - 0.5f) < 0.1f && c.getSaturation() < 0.1f; };
    for (auto* document : { (XBaseContainer*) project.get(), (XBaseContainer*) standalone.get() })
    {
        const bool withProject = document == project.get();
        auto& edit = editorOf (document);
        const auto picture = edit.createComponentSnapshot (edit.getLocalBounds());
        // The snapshot is also written out as an artefact so it can be looked at by eye.
        EXPECT_TRUE (testpictures::writeArtefact (picture, "editors", withProject ? "document-title-block.png" : "document-title-block-no-project.png"));
        EXPECT_EQ (picture.getPixelAt (650, 500), juce::Colour (juce::Colours::white));   // between address and first line
        EXPECT_TRUE (isGrey (picture.getPixelAt (650, 407)));                              // header strip
        EXPECT_TRUE (isGrey (picture.getPixelAt (650, 560)));                              // the line at H - 40
        EXPECT_GT (testpictures::countWhere (picture, { 505, 520, 50, 15 }, isGrey), 5);   // caption "Title :"
        const int headline = testpictures::countWhere (picture, { 505, 420, 290, 25 }, isDark);
        const int values = testpictures::countWhere (picture, { 560, 520, 230, 95 }, isDark);
        // More than 20 dark pixels in the headline and value areas means texts were drawn, which
        // should happen only with a project.
        EXPECT_EQ (headline > 20, withProject);
        EXPECT_EQ (values > 20, withProject);
        // Outside the block the surface is the editor's.
        EXPECT_NE (picture.getPixelAt (400, 300), juce::Colour (juce::Colours::white));
    }
}

// In a 200 x 150 editor the block is larger than the surface, so points near the top and the left
// edge are block white rather than the editor's colour.
TEST_F (DocumentEditorTitleBlock, NarrowEditorDrawsTheBlockPartlyOutsideItsEdges)
{
    auto& edit = editorOf (project.get(), 200, 150);
    const auto picture = edit.createComponentSnapshot (edit.getLocalBounds());
    // The whole surface is block: white inside, the strip above the top is cut off.
    EXPECT_EQ (picture.getPixelAt (100, 20), juce::Colour (juce::Colours::white));
    EXPECT_EQ (picture.getPixelAt (5, 140), juce::Colour (juce::Colours::white));
}

// The block's edges are excluded: x 500 and y 400 lie on them and do not open the dialog, while
// 501 and 401 do, as does the last pixel at 799, 599.
TEST_F (DocumentEditorDialog, DoubleClickOpensTheDialogOnlyStrictlyInsideTheBlockWhileEditing)
{
    struct Case { int x, y; bool editing, titleBlock, opens; };
    const Case cases[] = {
        { 500, 500, true, true, false },   // on the left edge
        { 501, 500, true, true, true },
        { 700, 400, true, true, false },   // on the top edge
        { 700, 401, true, true, true },
        { 799, 599, true, true, true },
        { 700, 500, false, true, false },  // not editing
        { 700, 500, true, false, false },  // no title block
        { 300, 200, true, true, false },
    };
    for (const auto& c : cases)
    {
        // Each case uses a fresh editor on the project's schematic, so the dialog is expected to
        // carry both the project and that schematic.
        auto& edit = editorOf (project->controlSchematic.get());
        edit.XsetEditingState (c.editing);
        edit.titleBlock = c.titleBlock;
        const juce::Point<float> at ((float) c.x, (float) c.y);
        edit.mouseDoubleClick (mouse (edit, at, left(), at, 2));
        EXPECT_EQ (listening (&edit), c.opens) << c.x << "," << c.y;
        // Exactly one modal component, the dialog, is expected when it opens.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), c.opens ? 1 : 0) << c.x << "," << c.y;
        if (! c.opens)
            continue;
        auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
        EXPECT_EQ (dialog->XgetProject(), project.get());
        EXPECT_EQ (dialog->XgetDocument(), project->controlSchematic.get());
        // Cancelling must also remove the editor from the listener list before the next case.
        ASSERT_TRUE (closeDialog (dialog->cancelButton));
        EXPECT_FALSE (listening (&edit));
    }
}

// Runs Cancel first and OK second on one editor, so the OK round still starts from the project's
// unchanged values.
TEST_F (DocumentEditorDialog, OkWritesTheFieldsBackCancelKeepsThem)
{
    auto& edit = editorOf (project.get());
    for (bool ok : { false, true })
    {
        juce::var value;
        // The details property is not reported as handled; it opens the dialog instead.
        EXPECT_FALSE (edit.XupdatePropertyAttributes (XDocumentEditor::C_documentDetailsProperty, value));
        ASSERT_TRUE (listening (&edit));
        auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
        // Field 0 holds the company name and field 5 the title; the writes below use fields 0, 2,
        // 5 and 7, which come back as headline, author, title and date.
        EXPECT_EQ (screen().editors[0].getText(), "Acme Sound");
        EXPECT_EQ (screen().editors[5].getText(), "Main system");
        screen().editors[0].setText ("Bolt & Sons");
        screen().editors[2].setText ("K. Ito");
        screen().editors[5].setText ("Hall A");
        screen().editors[7].setText ("2027-01-01");
        // Clears the modified flag, so after closing it shows whether OK wrote anything back.
        project->XpropagateChildModifiedState (false);
        ASSERT_TRUE (closeDialog (ok ? dialog->okButton : dialog->cancelButton));
        const auto texts = edit.XgetTitleBlockTexts();
        const juce::StringArray shown { texts.headline, texts.author, texts.title, texts.number, texts.date };
        // The number field is never edited, so it reads the same after either button.
        EXPECT_EQ (shown.joinIntoString ("|"), ok ? "Bolt & Sons|K. Ito|Hall A|D-17|2027-01-01"
                                                  : "Acme Sound|R. Diaz|Main system|D-17|2026-12-14") << ok;
        EXPECT_EQ (project->modified, ok);
    }
}

// Outside a project the dialog gets no project and hides the project field 0, while field 5 still
// edits the document's own title.
TEST_F (DocumentEditorDialog, WithoutAProjectOnlyTheDocumentFieldsAreOffered)
{
    standalone->title = "Loose sheet";
    auto& edit = editorOf (standalone.get());
    edit.mouseDoubleClick (mouse (edit, { 700.0f, 500.0f }, left(), { 700.0f, 500.0f }, 2));
    auto* dialog = XConsoleDocumentDataDialog::XgetInstance();
    EXPECT_EQ (dialog->XgetProject(), nullptr);
    EXPECT_FALSE (screen().editors[0].isVisible());
    EXPECT_TRUE (screen().editors[5].isVisible());
    EXPECT_EQ (screen().editors[5].getText(), "Loose sheet");
    screen().editors[5].setText ("Sheet 2");
    ASSERT_TRUE (closeDialog (dialog->okButton));
    EXPECT_EQ (standalone->title, "Sheet 2");
}

// Destroying the editor while its dialog is open must take it off the listener list; closing the
// dialog afterwards then reaches no listener.
TEST_F (DocumentEditorDialog, AnEditorGoneWhileItsDialogIsOpenIsNotCalledBack)
{
    auto& edit = editorOf (project.get());
    juce::var value;
    edit.XupdatePropertyAttributes (XDocumentEditor::C_documentDetailsProperty, value);
    ASSERT_TRUE (listening (&edit));
    editors.clear();
    EXPECT_TRUE (XModalDialog::C_callbackListener.isEmpty());
    ASSERT_TRUE (closeDialog (XConsoleDocumentDataDialog::XgetInstance()->cancelButton));
}

// For a project the list holds the container's entries, such as 155, plus the details entry; when
// the container's own list fails, the editor reports failure and adds neither.
TEST_F (DocumentEditorProperties, TheContainersEntriesAreFollowedByTheDocumentDetails)
{
    // Local to this test, which is why its editors are cleared at the end before it goes out of
    // scope.
    SilentDocument silent;
    struct Case { const char* name; XBaseContainer* document; bool loads; };
    const Case cases[] = { { "project", project.get(), true }, { "failing list", &silent, false } };
    const int details = (int) XDocumentEditor::C_documentDetailsProperty;
    for (const auto& c : cases)
    {
        auto& edit = editorOf (c.document);
        XPropertyDataList list;
        EXPECT_EQ (edit.XloadPropertyAttributes (list, true, false), c.loads) << c.name;
        EXPECT_EQ (list.slots[details].present, c.loads) << c.name;
        EXPECT_EQ (list.slots[155].present, c.loads) << c.name;   // the document's own title
        if (c.loads)
        {
            EXPECT_FALSE (list.slots[details].readOnly);
            EXPECT_EQ (list.slots[details].value.toString(), "Document Details");
        }
    }
    editors.clear();
}

// Property 155 is handled by the container and renames the project; 158 is not reported handled
// but opens the dialog; 190 does neither, and the title keeps the rename through both later cases.
TEST_F (DocumentEditorProperties, UpdatesGoToTheContainerAndTheDetailsEntryOpensTheDialog)
{
    auto& edit = editorOf (project.get());
    struct Case { int property; const char* value; bool handled, opens; const char* title; };
    const Case cases[] = {
        { 155, "Renamed", true, false, "Renamed" },
        { 158, "", false, true, "Renamed" },
        { 190, "x", false, false, "Renamed" },
    };
    for (const auto& c : cases)
    {
        juce::var value (c.value);
        EXPECT_EQ (edit.XupdatePropertyAttributes ((VelmarPropertyID) c.property, value), c.handled) << c.property;
        EXPECT_EQ (listening (&edit), c.opens) << c.property;
        EXPECT_EQ (project->title, juce::String (c.title)) << c.property;
        if (c.opens)
        {
            ASSERT_TRUE (closeDialog (XConsoleDocumentDataDialog::XgetInstance()->cancelButton));
        }
    }
}

// An item at 100, 100 sized 40 x 30 dragged by 600, 600 stops at 660, 670, so its edges meet the
// 700 x 700 area; when the gesture ends, only the project document grows, to 1000 x 900.
TEST_F (DocumentEditorGesture, TheEndOfAGestureGrowsTheDocumentOnlyInsideAProject)
{
    for (auto* document : { (XDocumentContainer*) project.get(), standalone.get() })
    {
        auto& item = addItem (*document, 100, 100, 40, 30);
        ASSERT_EQ (document->containerWidth, 700);
        ASSERT_EQ (document->containerHeight, 700);
        auto& edit = editorOf (document, 700, 700);
        select (edit, item);
        // Start, drag and end are called in this order as one gesture; the growth is checked only
        // after the end.
        edit.XguiComponentStartMoveResizeRequestHandler();
        edit.XguiComponentDragRequestHandler (600, 600, 0, 0);
        edit.XguiComponentEndMoveResizeRequestHandler();
        EXPECT_EQ (juce::String (item.x) + "," + juce::String (item.y), "660,670");
        const bool inProject = document == project.get();
        EXPECT_EQ (document->containerWidth, inProject ? 1000 : 700);
        EXPECT_EQ (document->containerHeight, inProject ? 900 : 700);
    }
}

} // namespace documenteditortest
