/*
 * Tests the Lua script editor widget. Edits wait for one Submit that sends the whole script, and
 * carriage returns are escaped as the two characters "\r" in the value but real in the editor. A
 * device value replaces unsent edits, Load and Save go through a file prompt, and a save into a
 * read-only folder keeps the old file. The layout depends on controllability and on the file
 * buttons. addEditor binds a model and waits for the device's first report of 0 before a test sets
 * its own value with deviceValue. The fixture's prompt answers each file chooser with
 * prompt.fileAnswer and records the chooser's title and message.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlCTLTextEditorComponent.h"
#include "controls/XControlCTLTextEditorComponent.h"
#include "support/FoundationTestSupport.h"
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace controlscripteditorwidgettest
{

using namespace widgettest;

namespace
{
    constexpr VelmarObjectID C_scriptEditorModelID = 116006;
    constexpr juce::uint8 C_textParameter = 5;

    // A folder made read-only for this test process, root included. Without root, its mode;
    // as root (who writes through any mode), a read-only bind mount of it in a private mount
    // namespace of the calling thread, which leaves the rest of the machine untouched.
    class ReadOnlyFolder
    {
    public:
        explicit ReadOnlyFolder (juce::File f) : folder (std::move (f)) {}
        // The mount is detached before the mode is restored, undoing the steps in reverse order.
        ~ReadOnlyFolder()
        {
            if (mounted)
                ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
            if (chmodded)
                folder.setReadOnly (false);
        }

        // False, with the reason, when the folder could not be made read-only.
        bool make (juce::String& why)
        {
            const auto* path = folder.getFullPathName().toRawUTF8();
            // Without root, clearing the write permission is enough to make the folder refuse new
            // files.
            if (::geteuid() != 0)
            {
                chmodded = folder.setReadOnly (true);
            }
            else if (::unshare (CLONE_NEWNS) != 0
                     || ::mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                     || ::mount (path, path, nullptr, MS_BIND, nullptr) != 0)
            {
                // Each of the three calls above needs the right to change mounts; failing any of
                // them means no read-only view can be made.
                why = "running as root without the right to make a private mount namespace, so no folder can be made "
                      "read-only for this process";
                return false;
            }
            else
            {
                // Set before the remount, so the destructor detaches the bind mount even when the
                // remount below fails.
                mounted = true;
                // A new bind mount takes the source's flags, so making it read-only needs this
                // second remount with MS_RDONLY.
                if (::mount (nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                {
                    why = "the bind mount of the folder could not be made read-only";
                    return false;
                }
            }
            // The folder must refuse a new file, or the test would pass without testing anything.
            const auto probe = folder.getChildFile ("probe");
            // The folder has to be checked in practice, since mode or mount flags alone may not
            // stop this process.
            if (probe.create().wasOk() && probe.existsAsFile())
            {
                // The probe is removed so that it does not count as a file in the test's later
                // folder checks.
                probe.deleteFile();
                why = "this process can still write into the read-only folder";
                return false;
            }
            return true;
        }

    private:
        juce::File folder;
        bool mounted = false;
        bool chmodded = false;
    };

    class ControlScriptEditorWidgetTest : public WidgetTest
    {
    protected:
        XControlCTLTextEditorComponent* addEditor (int x = 10, int y = 10, int w = 420, int h = 240)
        {
            auto* editor = addControl<XControlCTLTextEditorComponent> (C_scriptEditorModelID, x, y, w, h);
            if (editor == nullptr)
                return nullptr;
            bind (*editor, C_textParameter);
            // The device's first report (0) arrives before the test's own values.
            EXPECT_TRUE (XpumpMessageLoopUntil ([&] { return editor->dspValue.isInt() && (int) editor->dspValue == 0; }, 10000));
            return editor;
        }

        XGUIControlCTLTextEditorComponent* editorWidget (const XComponent& model)
        {
            return widgetOf<XGUIControlCTLTextEditorComponent> (model);
        }

        // A value the device reports for the control.
        static void deviceValue (XControlBaseComponent& control, const juce::String& text)
        {
            juce::var v (text);
            control.xupdateObjectDSPValue (v);
        }

        // Typed at the end of the script.
        static void typeAtEnd (XGUIControlCTLTextEditorComponent& w, const juce::String& text)
        {
            ASSERT_NE (w.codeEditor, nullptr);
            // Each character is sent as a key press whose text character is the character itself,
            // as typing it would.
            w.codeEditor->moveCaretToEnd (false);
            for (auto c : text)
                w.codeEditor->keyPressed (juce::KeyPress (c, juce::ModifierKeys(), c));
        }

        // A click on a button as the framework delivers it (a disabled button ignores it); the
        // message posted after it runs once the click has been handled.
        static void click (juce::Button& button)
        {
            button.triggerClick();
            auto handled = std::make_shared<bool> (false);
            // The flag is shared, so the posted lambda can still set it safely if the pump gives
            // up and the lambda runs later.
            juce::MessageManager::callAsync ([handled] { *handled = true; });
            ASSERT_TRUE (XpumpMessageLoopUntil ([&] { return *handled; }, 10000));
        }

        static bool waiting (XGUIControlCTLTextEditorComponent& w)
        {
            // Waiting edits must show as an enabled pink Submit button, and no waiting edits as a
            // disabled light grey one.
            const auto colour = w.submitButton.findColour (juce::TextButton::buttonColourId);
            EXPECT_EQ (w.modified, w.submitButton.isEnabled());
            EXPECT_EQ (colour, w.modified ? juce::Colours::pink : juce::Colours::lightgrey);
            return w.modified;
        }

        static juce::MemoryBlock contentOf (const juce::File& file)
        {
            juce::MemoryBlock data;
            file.loadFileAsData (data);
            return data;
        }
    };
}

TEST_F (ControlScriptEditorWidgetTest, EditsWaitForOneSubmitThatSendsTheWholeScript)
{
    auto* model = addEditor();
    // The value is set before the display exists, so the widget starts from it.
    deviceValue (*model, "print(1)");
    makeDisplay();
    auto* w = editorWidget (*model);
    ASSERT_NE (w, nullptr);
    EXPECT_EQ (w->document.getAllContent(), "print(1)");
    EXPECT_FALSE (waiting (*w));
    EXPECT_EQ (w->submitButton.getTooltip(), "During Online mode, submit button will be used to send code changes to device. "
                                             "Under editing mode, this button will be disabled and changes will be saved automatically.");
    // Nothing waits: the disabled button does nothing.
    click (w->submitButton);
    EXPECT_FALSE (sentToProxy (*model));

    typeAtEnd (*w, "--");
    // The first edit enables Submit.
    EXPECT_TRUE (waiting (*w));
    typeAtEnd (*w, "x");
    EXPECT_EQ (w->document.getAllContent(), "print(1)--x");
    EXPECT_FALSE (sentToProxy (*model));
    // Typed text changes neither the model nor the proxy until Submit.
    EXPECT_EQ (model->dspValue.toString(), "print(1)");

    click (w->submitButton);
    EXPECT_FALSE (waiting (*w));
    // Submit sends the whole document, not only the typed characters.
    EXPECT_EQ (model->dspValue.toString(), "print(1)--x");
    EXPECT_TRUE (sentToProxy (*model));
    EXPECT_EQ (proxyValue (*model).toString(), "print(1)--x");
    // Sent once: a second Submit is not offered until the next edit.
    EXPECT_FALSE (w->submitButton.isEnabled());
}

TEST_F (ControlScriptEditorWidgetTest, CarriageReturnsAreEscapedInTheValueAndRealInTheEditor)
{
    struct Case { const char* value; const char* document; };
    const Case cases[] = {
        { "a\\rb", "a\rb" },
        { "x\\r\ny\\r\n", "x\r\ny\r\n" },
        { "plain", "plain" },
        { "", "" },
    };
    std::vector<XControlCTLTextEditorComponent*> models;
    for (const auto& c : cases)
    {
        juce::ignoreUnused (c);
        // Each case gets its own editor, 250 pixels below the one before.
        models.push_back (addEditor (10, 10 + 250 * (int) models.size()));
    }
    for (size_t i = 0; i < models.size(); ++i)
        deviceValue (*models[i], cases[i].value);
    makeDisplay();
    for (size_t i = 0; i < models.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.value);
        auto* w = editorWidget (*models[i]);
        ASSERT_NE (w, nullptr);
        EXPECT_EQ (w->document.getAllContent(), c.document);
        // An edit with a typed line break (a real carriage return) goes back escaped.
        typeAtEnd (*w, "z");
        // The return key inserts the document's newline characters, which may hold a carriage
        // return that the value must carry escaped.
        w->codeEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        click (w->submitButton);
        // For "a\\rb" and a newline of "\r\n", the expected value is "a\\rbz\\r\n".
        const auto expected = juce::String (c.value) + "z" + juce::String (w->document.getNewLineCharacters()).replace ("\r", "\\r");
        EXPECT_EQ (models[i]->dspValue.toString(), expected);
        EXPECT_EQ (proxyValue (*models[i]).toString(), expected);
        EXPECT_FALSE (models[i]->dspValue.toString().containsChar ('\r'));
    }
}

TEST_F (ControlScriptEditorWidgetTest, AValueFromTheControlReplacesUnsentEdits)
{
    auto* model = addEditor();
    deviceValue (*model, "old");
    makeDisplay();
    auto* w = editorWidget (*model);
    ASSERT_NE (w, nullptr);
    typeAtEnd (*w, "!!");
    EXPECT_TRUE (waiting (*w));
    deviceValue (*model, "new\\rline");
    // The device value arrives escaped and shows unescaped, replacing the "!!" typed before.
    EXPECT_EQ (w->document.getAllContent(), "new\rline");
    EXPECT_FALSE (waiting (*w));
    // Undo cannot bring the dropped edits back.
    EXPECT_FALSE (w->document.getUndoManager().canUndo());
    EXPECT_FALSE (sentToProxy (*model));
}

TEST_F (ControlScriptEditorWidgetTest, LoadTakesAScriptFileAsAnEditWaitingForSubmit)
{
    const auto folder = XmakeTestFolder ("scripts");
    // The array has no terminating zero; the load should keep only the bytes before the zero.
    const char withZero[] = { 'x', '=', '1', 0, 'y' };
    struct Case { const char* name; std::function<juce::File()> make; bool loaded; const char* document; };
    const Case cases[] = {
        { "script with carriage returns", [&] { auto f = folder.getChildFile ("a.lua"); f.replaceWithText ("a\rb\r\n"); return f; }, true, "a\rb\r\n" },
        { "up to a zero byte", [&] { auto f = folder.getChildFile ("z.lua"); f.replaceWithData (withZero, sizeof (withZero)); return f; }, true, "x=1" },
        { "empty file", [&] { auto f = folder.getChildFile ("e.lua"); f.create(); return f; }, false, "kept" },
        { "missing file", [&] { return folder.getChildFile ("missing.lua"); }, false, "kept" },
        { "folder", [&] { auto f = folder.getChildFile ("sub.lua"); f.createDirectory(); return f; }, false, "kept" },
        { "cancelled", [] { return juce::File(); }, false, "kept" },
    };
    std::vector<XControlCTLTextEditorComponent*> models;
    for (const auto& c : cases)
    {
        juce::ignoreUnused (c);
        models.push_back (addEditor (10, 10 + 250 * (int) models.size()));
    }
    for (auto* m : models)
        deviceValue (*m, "kept");
    makeDisplay();
    for (size_t i = 0; i < models.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        auto* w = editorWidget (*models[i]);
        ASSERT_NE (w, nullptr);
        // c.make() creates the case's file; the next chooser returns it.
        prompt.fileAnswer = c.make();
        const auto shownBefore = prompt.shown.size();
        click (w->loadButton);
        // Every Load press shows exactly one chooser, whatever it returns.
        ASSERT_EQ (prompt.shown.size(), shownBefore + 1);
        EXPECT_EQ (prompt.shown.back().title, "Select Lua Script file");
        // A loaded script replaces the document and waits for Submit; an empty file, a missing
        // file, a folder or a cancelled chooser leave "kept" in place, with nothing waiting.
        EXPECT_EQ (w->document.getAllContent(), c.document);
        EXPECT_EQ (waiting (*w), c.loaded);
        EXPECT_FALSE (sentToProxy (*models[i]));
    }
}

TEST_F (ControlScriptEditorWidgetTest, SaveReplacesAFileWithTheScript)
{
    const auto folder = XmakeTestFolder ("scripts");
    const auto target = folder.getChildFile ("out.lua");
    // The old content is longer, so a save that did not truncate the file would leave its tail
    // behind.
    target.replaceWithText ("old script that is longer than the new one");
    auto* model = addEditor();
    deviceValue (*model, "a\\rb");
    makeDisplay();
    auto* w = editorWidget (*model);
    ASSERT_NE (w, nullptr);

    prompt.fileAnswer = target;
    click (w->saveButton);
    ASSERT_FALSE (prompt.shown.empty());
    EXPECT_EQ (prompt.shown.back().title, "Select the file to save the diagnostic report.");
    EXPECT_EQ (prompt.shown.back().message, "save");
    // The file holds the document, not the value: "a\\rb" is saved as the three bytes a, carriage
    // return, b.
    EXPECT_EQ (contentOf (target), juce::MemoryBlock ("a\rb", 3));
    // Only the file: no temporary left beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // No hidden file, such as a temporary, is left in the folder either.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0);

    // A new file, and a cancelled chooser that writes nothing.
    prompt.fileAnswer = folder.getChildFile ("new.lua");
    click (w->saveButton);
    EXPECT_EQ (contentOf (folder.getChildFile ("new.lua")), juce::MemoryBlock ("a\rb", 3));
    prompt.fileAnswer = juce::File();
    click (w->saveButton);
    // Only out.lua and new.lua exist: the cancelled chooser wrote no file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
    EXPECT_FALSE (sentToProxy (*model));
}

TEST_F (ControlScriptEditorWidgetTest, SaveInAReadOnlyFolderKeepsTheOldFile)
{
    const auto folder = XmakeTestFolder ("locked");
    const auto target = folder.getChildFile ("kept.lua");
    ASSERT_TRUE (target.replaceWithText ("old"));
    auto* model = addEditor();
    deviceValue (*model, "new");
    makeDisplay();
    auto* w = editorWidget (*model);
    ASSERT_NE (w, nullptr);

    ReadOnlyFolder readOnly (folder);
    juce::String why;
    // Without a folder that really refuses writes, the test would pass without testing anything,
    // so it is skipped.
    if (! readOnly.make (why))
        GTEST_SKIP() << "Cannot test a save into a read-only folder: " << why;

    prompt.fileAnswer = target;
    click (w->saveButton);
    // A direct save fails the same way and reports false.
    EXPECT_FALSE (w->XsaveScriptFile (target));
    EXPECT_EQ (target.loadFileAsString(), "old");
    // A failed write leaves no temporary beside the kept file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_TRUE (log->lines().joinIntoString ("\n").contains ("XGUIControlCTLTextEditorComponent->XsaveScriptFile: Cannot write "
                                                              + target.getFullPathName()));
}

TEST_F (ControlScriptEditorWidgetTest, ButtonRowAndEditorByControllabilityAndFileButtons)
{
    struct Case { bool nonControllable, loadFile; bool submitShown, loadShown; juce::Rectangle<int> editor, save; };
    // A 420 x 240 widget.
    const Case cases[] = {
        { false, true, true, true, { 2, 37, 416, 201 }, { 275, 2, 130, 30 } },
        { false, false, true, false, { 2, 37, 416, 201 }, {} },
        { true, true, false, false, { 2, 2, 416, 235 }, { 275, 2, 130, 30 } },
        { true, false, false, false, { 2, 2, 416, 235 }, {} },
    };
    std::vector<XControlCTLTextEditorComponent*> models;
    for (const auto& c : cases)
    {
        auto* m = addEditor (10, 10 + 250 * (int) models.size());
        m->nonControllable = c.nonControllable;
        m->loadFile = c.loadFile;
        models.push_back (m);
    }
    makeDisplay();
    for (size_t i = 0; i < models.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (juce::String (c.nonControllable ? "non-controllable" : "controllable") + (c.loadFile ? ", file buttons" : ""));
        auto* w = editorWidget (*models[i]);
        ASSERT_NE (w, nullptr);
        // The minimum size is the same in every case.
        EXPECT_EQ (w->minimumWidth, 200);
        EXPECT_EQ (w->baseMinimumHeight, 200);
        ASSERT_NE (w->codeEditor, nullptr);
        EXPECT_EQ (w->codeEditor->getBounds(), c.editor);
        // A non-controllable editor is disabled as well as losing its Submit button.
        EXPECT_EQ (w->codeEditor->isEnabled(), ! c.nonControllable);
        EXPECT_EQ (w->submitButton.isVisible(), c.submitShown);
        EXPECT_EQ (w->loadButton.isVisible(), c.loadShown);
        EXPECT_TRUE (w->saveButton.isVisible());
        EXPECT_EQ (w->saveButton.getBounds(), c.save);
        // Submit keeps its bounds even when it is hidden.
        EXPECT_EQ (w->submitButton.getBounds(), juce::Rectangle<int> (5, 2, 130, 30));
        if (c.loadFile)
            EXPECT_EQ (w->loadButton.getBounds(), juce::Rectangle<int> (140, 2, 130, 30));
        else
            EXPECT_TRUE (w->loadButton.getBounds().isEmpty());
    }
}

} // namespace controlscripteditorwidgettest
