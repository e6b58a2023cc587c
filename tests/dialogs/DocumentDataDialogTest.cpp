/*
 * Tests the document data dialog, whose screen shows project rows above document rows as label and
 * editor pairs. The fixture builds a titled project and a document and clears their modified
 * flags. It reaches the screen through the dialog's static pointer, and shown() flattens the
 * editors into one "|"-joined string with "-" for hidden rows. Tests set the dialog up with either
 * container missing, then end it with ok or cancel. They check the layout, the texts written back,
 * the modified flags, and the result pair the recording opener receives.
 */
#include "dialogs/DesignerDialogTestSupport.h"
#include "dialogs/XConsoleDocumentDataDialog.h"
#include "dialogs/XConsoleDocumentDataScreen.h"
#include "support/XTitledProject.h"
#include "gui/look/XGUIConstant.h"

namespace documentdatadialogtest
{

using namespace designerdialogs;

namespace
{
    using Dialog = XConsoleDocumentDataDialog;
    using Screen = XConsoleDocumentDataScreen;

    struct DocumentData : ::testing::Test
    {
        void SetUp() override
        {
            XGUIConstant::XinitializeConstant();
            project = XmakeTitledProject();
            ASSERT_NE (project, nullptr);
            document.title = "Hall";
            document.number = "D-17";
            document.date = "2026-12-14";
            // Every test starts from unmodified containers, so flags seen after ok can only come
            // from the dialog.
            clean();
        }

        void TearDown() override
        {
            // Open dialogs are closed before the singleton is deleted. The static callback
            // listener is cleared so no listener carries into the next test.
            closeAll();
            Dialog::XdeleteInstance();
            XModalDialog::C_callbackListener.clear();
        }

        void clean()
        {
            project->modified = false;
            document.modified = false;
        }

        static Screen& screen() { return *Dialog::C_documentScreen; }

        static juce::String shown()
        {
            juce::StringArray texts;
            for (auto& editor : screen().editors)
                texts.add (editor.isVisible() ? editor.getText() : "-");
            return texts.joinIntoString ("|");
        }

        std::unique_ptr<XProjectContainer> project;
        XDocumentContainer document;
        XScriptedUserPrompt prompt;
    };
}

TEST_F (DocumentData, SetupShowsTheGroupsOfTheGivenContainers)
{
    struct Case { const char* name; bool withProject, withDocument; int height, documentTop; const char* texts; };
    // The height and document group top depend on which containers are given. With both, the
    // document group sits at 295 below the project group at 10, and the height is 410. With the
    // document only, it moves up to 10 and the height is 125.
    const Case cases[] = {
        { "both", true, true, 410, 295, "Acme Sound|1 Quay Road\nPort Town|R. Diaz|Main hall|none|Hall|D-17|2026-12-14" },
        { "document only", false, true, 125, 10, "-|-|-|-|-|Hall|D-17|2026-12-14" },
        { "project only", true, false, 285, 10, "Acme Sound|1 Quay Road\nPort Town|R. Diaz|Main hall|none|-|-|-" },
        { "neither", false, false, 0, 10, "-|-|-|-|-|-|-|-" },
    };
    for (const auto& c : cases)
    {
        auto* dialog = Dialog::XgetInstance();
        // The same singleton is reused for every case, so each call must redo visibility and
        // layout from scratch.
        dialog->XsetupDialog (c.withProject ? project.get() : nullptr, c.withDocument ? &document : nullptr);
        EXPECT_EQ (screen().getHeight(), c.height) << c.name;
        EXPECT_EQ (screen().projectGroupTop, 10) << c.name;
        if (c.withDocument)
        {
            // The document group top is only checked when a document is given.
            EXPECT_EQ (screen().documentGroupTop, c.documentTop) << c.name;
        }
        EXPECT_EQ (shown(), c.texts) << c.name;
        for (int i = 0; i < Screen::C_numFields; ++i)
            EXPECT_EQ (screen().labels[i].isVisible(), screen().editors[i].isVisible()) << c.name << i;
        const int documentTop = screen().documentGroupTop;
        // The document editors follow documentGroupTop. In the "both" case row 5 sits at 315 and
        // row 7 at 365.
        EXPECT_EQ (screen().editors[5].getY(), documentTop + 20) << c.name;
        EXPECT_EQ (screen().editors[7].getBounds(), juce::Rectangle<int> (195, documentTop + 70, screen().getWidth() - 265, 20)) << c.name;
        // The notes editor (row 4) stays at y 180 and is 100 high in every case. Its width, like
        // row 7's, is the screen width less 265.
        EXPECT_EQ (screen().editors[4].getBounds(), juce::Rectangle<int> (195, 180, screen().getWidth() - 265, 100)) << c.name;
    }
    // A missing container's editors keep what they showed last.
    screen().editors[0].setText ("typed");
    Dialog::XgetInstance()->XsetupDialog (nullptr, &document);
    EXPECT_EQ (screen().editors[0].getText(), "typed");
}

TEST_F (DocumentData, OkWritesChangedTextsAndMarksWhatChanged)
{
    struct Case
    {
        const char* name;
        bool sameObject;            // the project's own editor: the project is the document
        int row;                    // the editor changed, -1 none
        const char* typed;
        bool projectModified, documentModified;
    };
    const Case cases[] = {
        { "company name", false, 0, "Bolt", true, true },
        { "document date", false, 7, "2027-01-01", false, true },
        { "nothing", false, -1, "", false, false },
        { "address with line breaks", false, 1, "1 Road\nTown\n", true, true },
        { "notes, project editor", true, 4, "a\nb", true, true },
        { "title, project editor", true, 5, "Renamed", true, true },
    };
    for (const auto& c : cases)
    {
        // SetUp runs again for each case to rebuild the project and reset the document, because
        // earlier cases wrote into them.
        SetUp();
        // With sameObject the project is passed as both containers. That works because a project
        // container converts to a document container pointer.
        XDocumentContainer* shownDocument = c.sameObject ? project.get() : &document;
        auto* dialog = Dialog::XgetInstance();
        dialog->XsetupDialog (project.get(), shownDocument);
        // A snapshot of the editors before typing. The expected stored texts are this snapshot
        // with the typed row replaced.
        const auto before = shown();
        if (c.row >= 0)
            screen().editors[c.row].setText (c.typed);
        RecordingOpener opener;
        opener.listen();
        // The 1 passed here comes back as the first element of the opener's result pair. The
        // second element is the ending: 1 for ok here, 0 for cancel.
        dialog->XdisplayDialog ("Project Information", false, 1);
        ASSERT_TRUE (end (*dialog, Ending::ok)) << c.name;
        // The result reaches the opener asynchronously, so the message loop is pumped for up to
        // 3000.
        ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.results.empty(); }, 3000)) << c.name;
        EXPECT_EQ (opener.results[0], std::make_pair (1, 1)) << c.name;
        EXPECT_EQ (project->modified, c.projectModified) << c.name;
        // When the project is the shown document, the document flag is the project flag, so either
        // change sets it.
        EXPECT_EQ (shownDocument->modified, c.documentModified || (c.sameObject && c.projectModified)) << c.name;
        const juce::String stored[] = { project->companyName, project->companyAddress, project->author, project->description,
                                        project->note, shownDocument->title, shownDocument->number, shownDocument->date };
        juce::StringArray expected;
        // Splitting only on "|" keeps the line breaks in the address and notes texts intact.
        expected.addTokens (before, "|", {});
        if (c.row >= 0)
            expected.set (c.row, c.typed);
        for (int i = 0; i < Screen::C_numFields; ++i)
            EXPECT_EQ (stored[i], expected[i]) << c.name << " row " << i;
    }
}

TEST_F (DocumentData, CancelLeavesBothContainersAndEndsWithZero)
{
    auto* dialog = Dialog::XgetInstance();
    dialog->XsetupDialog (project.get(), &document);
    for (auto& editor : screen().editors)
        editor.setText ("changed");
    RecordingOpener opener;
    opener.listen();
    dialog->XdisplayDialog ("Project Information", false, 1);
    ASSERT_TRUE (end (*dialog, Ending::cancel));
    ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return ! opener.results.empty(); }, 3000));
    // Cancel reports 0 and writes nothing back, yet the editors keep the text typed into them.
    EXPECT_EQ (opener.results[0], std::make_pair (1, 0));
    EXPECT_EQ (project->companyName, "Acme Sound");
    EXPECT_EQ (document.date, "2026-12-14");
    EXPECT_FALSE (project->modified);
    EXPECT_FALSE (document.modified);
    EXPECT_EQ (screen().editors[0].getText(), "changed");
}

TEST_F (DocumentData, TheEditorsAreStyledForTheirRows)
{
    Dialog::XgetInstance();
    for (int i = 0; i < Screen::C_numFields; ++i)
    {
        auto& editor = screen().editors[i];
        // Only the address (row 1) and notes (row 4) editors are multi-line, with Return starting
        // a new line. Every other editor is single-line.
        const bool multi = i == 1 || i == 4;
        EXPECT_EQ (editor.isMultiLine(), multi) << i;
        EXPECT_EQ (editor.getReturnKeyStartsNewLine(), multi) << i;
        EXPECT_TRUE (editor.selectAllOnFocus) << i;
        EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_dialogEditorBackgroundColour) << i;
        EXPECT_EQ (screen().labels[i].getJustificationType(), juce::Justification::centredRight) << i;
        bool self = true, children = true;
        // The flags are out-parameters; they are set to true first so a call that leaves them
        // untouched cannot pass.
        screen().labels[i].getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self) << i;
    }
    const juce::StringArray captions { "Company Name :", "Company Address :", "Author :", "Description :", "Notes :",
                                       "Document Name :", "Document Number :", "Document Date :" };
    for (int i = 0; i < Screen::C_numFields; ++i)
        EXPECT_EQ (screen().labels[i].getText(), captions[i]) << i;
}

} // namespace documentdatadialogtest
