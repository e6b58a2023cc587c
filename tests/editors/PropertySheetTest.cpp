#include "editors/EditorTestSupport.h"
#include "editors/PanelEditorTestSupport.h"
#include "support/XRecordingPropertyObject.h"
#include "support/XEditorHostWindow.h"
#include "support/XTestPictures.h"
#include "containers/XProjectContainer.h"
#include "devices/XOrvaneControlDevice.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"
#include "foundation/XSystemSetting.h"
#include "gui/surface/XGUISizableComponent.h"

namespace propertysheettest
{

using namespace editortest;

namespace
{
    XBaseObject* createRecording (const void*) { return new XRecordingPropertyObject(); }

    // Editors of an undoable container whose items are recording objects.
    struct SheetFixture : EditorFixture
    {
        void SetUp() override
        {
            EditorFixture::SetUp();
            XObjectFactory::XregisterCreator ("XDrawingLabelComponent", &createRecording);
            XSystemSetting::XguardInitialized();
            XSystemSetting::C_Singleton.advanceProperty = false;
        }

        XRecordingPropertyObject& addObject (int x = 10, int y = 10)
        {
            auto* model = dynamic_cast<XRecordingPropertyObject*> (XBaseObject::XcreateObject (C_itemID, container->XgetContainerObject(), nullptr));
            model->x = x;
            model->y = y;
            model->width = 40;
            model->height = 30;
            container->XaddChild (model);
            objects.add (model);
            return *model;
        }

        // n recording objects, each publishing one property with its own value.
        juce::Array<XRecordingPropertyObject*> addObjects (int property, const juce::Array<juce::var>& values)
        {
            juce::Array<XRecordingPropertyObject*> made;
            for (int i = 0; i < values.size(); ++i)
            {
                auto& o = addObject (10 + 50 * i, 10);
                o.publish (property, values[i]);
                made.add (&o);
            }
            return made;
        }

        // An editor of the container with the objects selected (in the order given) and the
        // sheet handed the selection.
        RecordingEditor& showSelection (const juce::Array<XRecordingPropertyObject*>& selection)
        {
            if (shownOn == nullptr)
                shownOn = &surface();
            shownOn->selectedComponents.clear();
            for (auto* o : selection)
                shownOn->selectedComponents.add (guiOf (*shownOn, *o));
            shownOn->xupdatePropertyEditor (true);
            return *shownOn;
        }

        XObjectPropertyDisplay& sheet() { return *XObjectPropertyPanel::C_Singleton->sheet; }
        template <typename Widget> Widget& widget (int property)
        {
            auto* w = dynamic_cast<Widget*> (sheet().XgetPropertyWidget (property));
            EXPECT_NE (w, nullptr) << property;
            return *w;
        }

        // Types into a text box and presses Return, as the user does.
        static void type (XBaseInputTextBox& box, const juce::String& text)
        {
            box.editor.setText (text, false);
            box.textEditorTextChanged (box.editor);
            box.textEditorReturnKeyPressed (box.editor);
        }
        static void choose (XBaseComboBox& box, int itemIndex)
        {
            box.comboBox.setSelectedItemIndex (itemIndex, juce::dontSendNotification);
            box.comboBoxChanged (&box.comboBox);
        }

        // The entries of the newest undo group: "start" then one "modify" per entry.
        juce::StringArray newestGroup() const
        {
            juce::StringArray result;
            const auto entries = container->XgetUndoEntries();
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            {
                const bool start = (*it)->action == VELMAR_UNDO_GROUP_START;
                result.insert (0, start ? "start" : (*it)->action == VELMAR_UNDO_MODIFY ? "modify" : "other");
                if (start)
                    break;
            }
            return result;
        }

        juce::Array<XRecordingPropertyObject*> objects;
        RecordingEditor* shownOn = nullptr;
    };

    using PanelSheetFixture = paneleditortest::PanelFixture;

    juce::String valuesOf (const juce::Array<XRecordingPropertyObject*>& selection, int property)
    {
        juce::StringArray texts;
        for (auto* o : selection)
        {
            const auto v = o->valueOf (property);
            if (auto* entries = v.getArray())
            {
                juce::StringArray parts;
                for (auto& e : *entries)
                    parts.add (e.toString());
                texts.add ("[" + parts.joinIntoString (",") + "]");
            }
            else
            {
                texts.add (v.toString());
            }
        }
        return texts.joinIntoString ("|");
    }

    juce::var list (std::initializer_list<const char*> entries)
    {
        juce::Array<juce::var> items;
        for (auto* e : entries)
            items.add (juce::String (e));
        return juce::var (items);
    }
}

// Every editor kind through the hand-over and its widget: the objects' values after the edit,
// after one undo (one group, one modify entry per object) and after the same edit again.
TEST_F (SheetFixture, PropertySheetEditsEveryKindAsOneUndoGroup)
{
    // The fixed lists the rows name exist once the catalogue is filled.
    XObjectPropertyDisplay::XinitialiseCatalogue();
    const auto png = XmakeTestFolder ("sheet").getChildFile ("on.png");
    ASSERT_TRUE (png.replaceWithText ("x"));

    struct Row
    {
        const char* name;
        int property;
        juce::Array<juce::var> values;
        juce::StringArray optionNames;
        juce::Array<int> optionIDs;
        std::function<void (SheetFixture&)> edit;
        const char* before;
        const char* after;
    };
    const juce::String pngPath = png.getFullPathName();
    const Row rows[] = {
        { "text on two objects", VELMAR_PROP_NAME, { "a", "b" }, {}, {},
          [] (SheetFixture& f) { type (f.widget<XStringInputTextBox> (VELMAR_PROP_NAME), "Mixer"); }, "a|b", "Mixer|Mixer" },
        { "integer", VELMAR_PROP_X, { 10 }, {}, {},
          [] (SheetFixture& f) { type (f.widget<XInt32InputTextBox> (VELMAR_PROP_X), "-25"); }, "10", "-25" },
        { "number choice, fixed list", VELMAR_PROP_FONT_SIZE, { XObjectPropertyDisplay::C_fontSizeID[0] }, {}, {},
          [] (SheetFixture& f) { choose (f.widget<XNumberComboBox> (VELMAR_PROP_FONT_SIZE), 3); },
          nullptr, nullptr },
        { "number choice, the object's count", VELMAR_PROP_NUM_OF_INPUT, { 2 }, { "1", "2", "4" }, { 1, 2, 4 },
          [] (SheetFixture& f) { choose (f.widget<XNumberComboBox> (VELMAR_PROP_NUM_OF_INPUT), 3); }, "2", "4" },
        { "text choice (card slot)", VELMAR_PROP_CARD_SLOT_1, { "None", "None" }, { "None", "AES", "Dante" }, { 1, 2, 3 },
          [] (SheetFixture& f) { choose (f.widget<XStringComboBox> (VELMAR_PROP_CARD_SLOT_1), 3); }, "None|None", "Dante|Dante" },
        { "colour", VELMAR_PROP_OBJECT_COLOR, { "Black" }, {}, {},
          [] (SheetFixture& f) { auto& box = f.widget<XColorComboBox> (VELMAR_PROP_OBJECT_COLOR); choose (box, box.optionNames.indexOf ("Red") + 1); },
          "Black", "Red" },
        { "yes/no", VELMAR_PROP_INVERT, { false, false }, {}, {},
          [] (SheetFixture& f) { choose (f.widget<XBooleanComboBox> (VELMAR_PROP_INVERT), 1); }, "0|0", "1|1" },
        { "check box", VELMAR_PROP_SHOW_VALUE_UNIT, { false }, {}, {},
          [] (SheetFixture& f) { auto& box = f.widget<XBooleanCheckBox> (VELMAR_PROP_SHOW_VALUE_UNIT);
                                 box.toggleButton.setToggleState (true, juce::dontSendNotification);
                                 box.buttonClicked (&box.toggleButton); }, "0", "1" },
        { "file through the chooser", VELMAR_PROP_ON_IMAGE_NAME, { "" }, {}, {},
          [] (SheetFixture& f) { auto& box = f.widget<XFileSelectionBox> (VELMAR_PROP_ON_IMAGE_NAME); box.buttonClicked (&box.selectButton); },
          "", nullptr },
        { "password of a device", VELMAR_PROP_DEVICE_CONFIG_PASSWORD, { "old-secret" }, {}, {},
          [] (SheetFixture& f) { type (f.widget<XStringInputTextBox> (VELMAR_PROP_DEVICE_CONFIG_PASSWORD), "n3w-s3cret"); }, "old-secret", "n3w-s3cret" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        for (auto* o : objects)
            container->XremoveChild (o);
        objects.clear();
        shownOn = nullptr;
        surfaces.clear();
        prompt.fileAnswer = png;

        auto selection = addObjects (row.property, row.values);
        for (auto* o : selection)
            if (! row.optionNames.isEmpty())
                o->published[row.property].optionNames = row.optionNames, o->published[row.property].optionIDs = row.optionIDs;
        container->XclearUndoBuffer();
        auto& shownEditor = showSelection (selection);
        ASSERT_TRUE (sheet().propertyShown[row.property]);
        const auto before = valuesOf (selection, row.property);
        if (row.before != nullptr)
        {
            EXPECT_EQ (before, row.before);
        }

        const auto entries = container->XgetUndoEntries().size();
        row.edit (*this);
        const auto after = valuesOf (selection, row.property);
        if (row.after != nullptr)
        {
            EXPECT_EQ (after, row.after);
        }
        if (row.property == VELMAR_PROP_ON_IMAGE_NAME)
        {
            EXPECT_EQ (after, pngPath);
        }
        if (row.property == VELMAR_PROP_FONT_SIZE)
        {
            EXPECT_EQ (after, juce::String (XObjectPropertyDisplay::C_fontSizeID[2]));
        }
        EXPECT_NE (after, before);

        juce::StringArray expected { "start" };
        for (int i = 0; i < selection.size(); ++i)
            expected.add ("modify");
        EXPECT_EQ (newestGroup(), expected);

        shownEditor.keyPressed (EditorFixture::command ('z'));
        EXPECT_EQ (valuesOf (selection, row.property), before);
        // The modify entries went with the undo.
        EXPECT_LE (container->XgetUndoEntries().size(), entries + 1);
        for (auto& entry : container->XgetUndoEntries())
            EXPECT_NE (entry->action, VELMAR_UNDO_MODIFY);

        // The undo took the editor's selection away: the user selects the objects again.
        showSelection (selection);
        row.edit (*this);
        EXPECT_EQ (valuesOf (selection, row.property), after);
        EXPECT_EQ (newestGroup(), expected);
    }
}

// The control list: a click on an entry's button hands its index to the objects, which drop
// that entry; the only entry left cannot be deleted.
TEST_F (SheetFixture, PropertySheetControlListDeletesEntriesAndKeepsTheLastOne)
{
    auto selection = addObjects (VELMAR_PROP_CONTROL_LIST, { list ({ "Gain", "Mute" }) });
    auto& object = *selection[0];
    object.acceptor = [&object] (VelmarPropertyID, juce::var& value)
    {
        auto entries = *object.valueOf (VELMAR_PROP_CONTROL_LIST).getArray();
        if (entries.size() < 2 || ! value.isInt())
            return false;
        entries.remove ((int) value);
        value = entries;
        return true;
    };
    auto& shownEditor = showSelection (selection);
    auto& control = widget<XBaseActionList> (VELMAR_PROP_CONTROL_LIST);
    EXPECT_EQ (control.numEntries, 2);
    EXPECT_TRUE (control.deleteButtons[0].isEnabled());
    EXPECT_TRUE (control.deleteButtons[1].isEnabled());
    EXPECT_EQ (sheet().rowHeight[VELMAR_PROP_CONTROL_LIST], 35 * 2 + 18);

    control.buttonClicked (&control.deleteButtons[0]);
    EXPECT_EQ (valuesOf (selection, VELMAR_PROP_CONTROL_LIST), "[Mute]");
    EXPECT_EQ (newestGroup(), juce::StringArray ({ "start", "modify" }));
    EXPECT_EQ (control.numEntries, 1);
    EXPECT_FALSE (control.deleteButtons[0].isEnabled());
    EXPECT_EQ (control.deleteButtons[0].findColour (juce::TextButton::buttonColourId), XPropertyInputBox::C_disabledBackgroundColour);
    EXPECT_EQ (sheet().rowHeight[VELMAR_PROP_CONTROL_LIST], 35 + 18);

    shownEditor.keyPressed (EditorFixture::command ('z'));
    EXPECT_EQ (valuesOf (selection, VELMAR_PROP_CONTROL_LIST), "[Gain,Mute]");
    showSelection (selection);
    EXPECT_EQ (control.numEntries, 2);
    control.buttonClicked (&control.deleteButtons[1]);
    EXPECT_EQ (valuesOf (selection, VELMAR_PROP_CONTROL_LIST), "[Gain]");

    // A value without entries: no entry, an 18-unit row.
    object.publish (VELMAR_PROP_CONTROL_LIST, "no list");
    showSelection (selection);
    EXPECT_EQ (control.numEntries, 0);
    EXPECT_EQ (sheet().rowHeight[VELMAR_PROP_CONTROL_LIST], 18);
}

// What a box refuses as typed keeps the last valid text; what an object refuses or corrects is
// shown at once; a slot that may not be edited is disabled.
TEST_F (SheetFixture, PropertySheetRefusesInvalidInputAndShowsTheObjectsValue)
{
    auto& a = addObject();
    a.publish (VELMAR_PROP_X, 42);
    a.publish (VELMAR_PROP_WIDTH, 10);
    a.publish (VELMAR_PROP_NUM_OF_INPUT, 2, false, { "1", "2", "4" }, { 1, 2, 4 });
    a.publish (VELMAR_PROP_CARD_SLOT_1, "None", false, { "None", "AES" }, { 1, 2 });
    a.acceptor = [] (VelmarPropertyID property, juce::var& value)
    {
        if (property == VELMAR_PROP_WIDTH)
        {
            value = juce::jlimit (0, 100, (int) value);
            return true;
        }
        return property != VELMAR_PROP_X || (int) value >= 0;
    };
    showSelection ({ &a });
    auto& x = widget<XInt32InputTextBox> (VELMAR_PROP_X);
    EXPECT_EQ (x.editor.getText(), "42");

    struct Typed { const char* text; };
    for (auto* text : { "4x2", "abc", "+-5", "--5", "5-", "2147483648", "-2147483649", "99999999999999999999" })
    {
        x.editor.setText (text, false);
        x.textEditorTextChanged (x.editor);
        EXPECT_EQ (x.editor.getText(), "42") << text;
        x.textEditorReturnKeyPressed (x.editor);
        EXPECT_EQ ((int) a.valueOf (VELMAR_PROP_X), 42) << text;
    }
    // The 32-bit limits themselves are accepted as typed.
    for (auto* text : { "2147483647", "-2147483648" })
    {
        x.editor.setText (text, false);
        x.textEditorTextChanged (x.editor);
        EXPECT_EQ (x.editor.getText(), text);
    }
    // The long box takes up to 2^60 - 1 and refuses 20 digits.
    auto& wide = *sheet().int64Boxes[0];
    for (const auto& [text, kept] : { std::pair { "1152921504606846975", "1152921504606846975" },
                                      std::pair { "1152921504606846976", "1152921504606846975" },
                                      std::pair { "12345678901234567890", "1152921504606846975" } })
    {
        wide.editor.setText (text, false);
        wide.textEditorTextChanged (wide.editor);
        EXPECT_EQ (wide.editor.getText(), kept) << text;
    }

    // The object refuses a negative X and clamps the width: the sheet shows its values at once.
    showSelection ({ &a });
    type (x, "-7");
    EXPECT_EQ ((int) a.valueOf (VELMAR_PROP_X), 42);
    EXPECT_EQ (x.editor.getText(), "42");
    auto& width = widget<XInt32InputTextBox> (VELMAR_PROP_WIDTH);
    type (width, "500");
    EXPECT_EQ ((int) a.valueOf (VELMAR_PROP_WIDTH), 100);
    EXPECT_EQ (width.editor.getText(), "100");

    // A number not among the options keeps the item; a text not among them shows the marker.
    auto& count = widget<XNumberComboBox> (VELMAR_PROP_NUM_OF_INPUT);
    auto& slot = widget<XStringComboBox> (VELMAR_PROP_CARD_SLOT_1);
    EXPECT_EQ (count.comboBox.getText(), "2");
    EXPECT_EQ (slot.comboBox.getText(), "None");
    a.publish (VELMAR_PROP_NUM_OF_INPUT, 3, false, { "1", "2", "4" }, { 1, 2, 4 });
    a.publish (VELMAR_PROP_CARD_SLOT_1, "ADAT", false, { "None", "AES" }, { 1, 2 });
    showSelection ({ &a });
    EXPECT_EQ (count.comboBox.getText(), "2");
    EXPECT_EQ (slot.comboBox.getText(), "<-->");

    // Disabled: a no-multi-edit property on two objects, and a read-only slot.
    auto& b = addObject (60, 10);
    a.publish (VELMAR_PROP_THIRD_PARTY_DESCRIPTION, "desc");
    b.publish (VELMAR_PROP_THIRD_PARTY_DESCRIPTION, "desc");
    a.publish (VELMAR_PROP_NAME, "name", true);
    b.publish (VELMAR_PROP_NAME, "name");
    b.publish (VELMAR_PROP_X, 42);
    showSelection ({ &a, &b });
    EXPECT_FALSE (widget<XStringInputTextBox> (VELMAR_PROP_THIRD_PARTY_DESCRIPTION).editor.isEnabled());
    EXPECT_FALSE (widget<XStringInputTextBox> (VELMAR_PROP_NAME).editor.isEnabled());
    EXPECT_TRUE (x.editor.isEnabled());
    showSelection ({ &b });
    EXPECT_TRUE (widget<XStringInputTextBox> (VELMAR_PROP_THIRD_PARTY_DESCRIPTION).editor.isEnabled());
    EXPECT_TRUE (widget<XStringInputTextBox> (VELMAR_PROP_NAME).editor.isEnabled());
}

// The marker stands for any difference among the publishers, whatever the last one published.
TEST_F (SheetFixture, PropertySheetShowsTheMarkerWheneverTheObjectsDiffer)
{
    struct Case { juce::Array<juce::var> values; const char* text; const char* number; bool enabledChoice; };
    const Case cases[] = {
        { { "a", "b", "a" }, "<-->", "<-->", true },
        { { "a", "a", "b" }, "<-->", "<-->", true },
        { { "a", "a", "a" }, "a", "7", true },
        { { "a" }, "a", "7", true },
    };
    for (const auto& c : cases)
    {
        for (auto* o : objects)
            container->XremoveChild (o);
        objects.clear();
        shownOn = nullptr;
        surfaces.clear();
        auto selection = addObjects (VELMAR_PROP_NAME, c.values);
        for (int i = 0; i < selection.size(); ++i)
            selection[i]->publish (VELMAR_PROP_X, c.values[i] == juce::var ("b") ? 8 : 7);
        showSelection (selection);
        EXPECT_EQ (widget<XStringInputTextBox> (VELMAR_PROP_NAME).editor.getText(), c.text);
        EXPECT_EQ (widget<XInt32InputTextBox> (VELMAR_PROP_X).editor.getText(), c.number);
    }
}

// The rows and groups of the worked examples: heights, caption and widget columns, the control
// list across the row, the scroll-bar allowance, and the group boxes.
TEST_F (SheetFixture, PropertySheetLaysOutRowsAndGroups)
{
    auto& a = addObject();
    showSelection ({ &a });
    auto& s = sheet();
    s.sheetWidth = 200;
    s.sheetHeight = 500;
    s.xrepositionAttributes();
    // Nothing published: no row, no box, no height.
    EXPECT_EQ (s.getHeight(), 0);
    EXPECT_EQ (s.basicButton.getBounds(), juce::Rectangle<int> (0, 0, 100, 20));
    EXPECT_EQ (s.advanceButton.getBounds(), juce::Rectangle<int> (100, 0, 100, 20));

    a.publish (VELMAR_PROP_WIDTH, 10);
    showSelection ({ &a });
    s.sheetWidth = 200;
    s.xrepositionAttributes();
    EXPECT_EQ (s.getHeight(), 40 + 20 + 30 - 22);
    EXPECT_EQ (s.captionLabels[VELMAR_PROP_WIDTH].getBounds(), juce::Rectangle<int> (5, 40, 82, 18));
    EXPECT_EQ (widget<XInt32InputTextBox> (VELMAR_PROP_WIDTH).editor.getBounds(), juce::Rectangle<int> (87, 40, 91, 18));
    s.sheetWidth = 400;
    s.xrepositionAttributes();
    EXPECT_EQ (s.captionLabels[VELMAR_PROP_WIDTH].getBounds(), juce::Rectangle<int> (5, 40, 120, 18));
    EXPECT_EQ (widget<XInt32InputTextBox> (VELMAR_PROP_WIDTH).editor.getBounds(), juce::Rectangle<int> (125, 40, 253, 18));
    EXPECT_EQ (s.getWidth(), 400);

    // Rows in property order, groups in group order; the
    // control list across the row; taller than the sheet: room for the scroll bar.
    a.published.clear();
    a.publish (VELMAR_PROP_CONTROL_LIST, list ({ "Gain" }));
    a.publish (VELMAR_PROP_HEIGHT, 1);
    a.publish (VELMAR_PROP_Y, 2);
    a.publish (VELMAR_PROP_NAME, "n");
    showSelection ({ &a });
    s.sheetHeight = 100;
    s.xrepositionAttributes();
    // Group 0 (Name) at 40, group 2 (Y 4, Height 6) from 40 + 20 + 30, group 28 (list) after.
    EXPECT_EQ (s.rowTop[VELMAR_PROP_NAME], 40);
    EXPECT_EQ (s.rowTop[VELMAR_PROP_Y], 90);
    EXPECT_EQ (s.rowTop[VELMAR_PROP_HEIGHT], 110);
    EXPECT_EQ (s.rowTop[VELMAR_PROP_CONTROL_LIST], 160);
    EXPECT_EQ (s.groupHeight[0], 20);
    EXPECT_EQ (s.groupHeight[2], 40);
    EXPECT_EQ (s.groupHeight[28], 53 + 2);
    EXPECT_EQ (widget<XBaseActionList> (VELMAR_PROP_CONTROL_LIST).getBounds(), juce::Rectangle<int> (10, 160, 400 - 32, 53));
    EXPECT_EQ (s.getHeight(), 160 + 55 + 30 - 22);
    EXPECT_EQ (s.getWidth(), 400 - 12);
    for (int p : { VELMAR_PROP_ID, VELMAR_PROP_TYPE, VELMAR_PROP_X, VELMAR_PROP_WIDTH })
    {
        EXPECT_EQ (s.rowTop[p], -1) << p;
        EXPECT_FALSE (s.captionLabels[p].isVisible()) << p;
    }

    // The group boxes: 17 above the first row, 9 below the last, the next 6 lower.
    auto image = s.createComponentSnapshot (s.getLocalBounds());
    // The outline (0xdd) against the background (red 0xbf).
    auto outline = [&image] (int y) { return image.getPixelAt (100, y).getRed() > 0xd0; };
    EXPECT_TRUE (outline (23));              // top of the first box
    EXPECT_TRUE (outline (23 + 20 + 24));    // its bottom
    EXPECT_FALSE (outline (70));
    EXPECT_TRUE (outline (73));              // top of the second box
    EXPECT_FALSE (outline (30));
}

// Percentage bars: text, fraction and colour by the two limits.
TEST_F (SheetFixture, PropertySheetPercentageBars)
{
    struct Case { double value; const char* text; double progress; juce::Colour colour; };
    const Case cases[] = {
        { 95.5, "95.50%", 0.955, juce::Colours::yellow },
        { 89.9, "89.90%", 0.899, juce::Colours::grey },
        { 100.0, "100.00%", 0.9999, juce::Colours::red },
        { 99.9, "99.90%", 0.999, juce::Colours::red },
        { 0.0, "0.00%", 0.0, juce::Colours::grey },
    };
    auto& a = addObject();
    for (const auto& c : cases)
    {
        a.publish (VELMAR_PROP_MODULE_MIPS, c.value, true);
        showSelection ({ &a });
        auto& bar = widget<XBasePercentageBar> (VELMAR_PROP_MODULE_MIPS);
        EXPECT_NEAR (bar.progress, c.progress, 1e-9) << c.value;
        EXPECT_EQ (bar.progressBar->findColour (juce::ProgressBar::foregroundColourId), c.colour) << c.value;
        EXPECT_EQ (bar.shownText, c.text) << c.value;
    }
}

// The mode buttons show and hide the advanced rows from the record, without asking the objects.
TEST_F (SheetFixture, PropertySheetModeButtonsShowAdvancedRowsWithoutAskingAgain)
{
    auto& a = addObject();
    a.publish (VELMAR_PROP_ID, 12);
    a.publish (VELMAR_PROP_TYPE, "Item");
    showSelection ({ &a });
    auto& s = sheet();
    s.sheetWidth = 300;
    EXPECT_FALSE (s.propertyShown[VELMAR_PROP_ID] || s.propertyShown[VELMAR_PROP_TYPE] || s.groupShown[0]);
    const int loads = a.loads;

    s.buttonClicked (&s.advanceButton);
    EXPECT_TRUE (XSystemSetting::C_Singleton.advanceProperty);
    EXPECT_TRUE (s.propertyShown[VELMAR_PROP_ID] && s.propertyShown[VELMAR_PROP_TYPE] && s.groupShown[0]);
    EXPECT_EQ (widget<XInt32InputTextBox> (VELMAR_PROP_ID).editor.getText(), "12");
    EXPECT_EQ (s.advanceButton.findColour (juce::TextButton::buttonColourId), XGUIConstant::C_objectSelectionBackgroundColour);
    EXPECT_EQ (s.basicButton.findColour (juce::TextButton::buttonColourId), juce::Colours::lightgrey);
    EXPECT_GT (s.getHeight(), 0);

    s.buttonClicked (&s.basicButton);
    EXPECT_FALSE (XSystemSetting::C_Singleton.advanceProperty);
    EXPECT_FALSE (s.propertyShown[VELMAR_PROP_ID] || s.propertyShown[VELMAR_PROP_TYPE] || s.groupShown[0]);
    EXPECT_EQ (s.getHeight(), 0);
    EXPECT_EQ (s.basicButton.findColour (juce::TextButton::textColourOffId), juce::Colours::black);
    EXPECT_EQ (a.loads, loads);
}

// Passwords are masked (the marker stays readable), cannot be copied out and leave no trace in
// the log through an edit and its undo.
TEST_F (SheetFixture, PropertySheetPasswordsAreMaskedAndNeverLogged)
{
    LogCapture log;
    auto& a = addObject();
    auto& b = addObject (60, 10);
    a.publish (VELMAR_PROP_REMOTE_LOADING_PASSWORD, "first-pw-417");
    b.publish (VELMAR_PROP_REMOTE_LOADING_PASSWORD, "other-pw-933");
    auto& sheet = showSelection ({ &a });
    auto& box = widget<XStringInputTextBox> (VELMAR_PROP_REMOTE_LOADING_PASSWORD);
    EXPECT_NE (box.editor.getPasswordCharacter(), 0);
    box.editor.selectAll();
    juce::SystemClipboard::copyTextToClipboard ("before");
    box.editor.copy();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before");

    showSelection ({ &a, &b });
    EXPECT_EQ (box.editor.getText(), "<-->");
    EXPECT_EQ (box.editor.getPasswordCharacter(), 0);
    type (box, "typed-pw-256");
    EXPECT_EQ (valuesOf ({ &a, &b }, 172), "typed-pw-256|typed-pw-256");
    EXPECT_NE (box.editor.getPasswordCharacter(), 0);
    sheet.keyPressed (EditorFixture::command ('z'));
    EXPECT_EQ (valuesOf ({ &a, &b }, 172), "first-pw-417|other-pw-933");

    // An unmasked text box stays readable.
    a.publish (VELMAR_PROP_NAME, "plain");
    showSelection ({ &a });
    EXPECT_EQ (widget<XStringInputTextBox> (VELMAR_PROP_NAME).editor.getPasswordCharacter(), 0);

    XLogger::Xlog (XLOG_ERROR, "end of the password edits");
    const auto lines = log.lines().joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("end of the password edits"));
    for (auto* secret : { "first-pw-417", "other-pw-933", "typed-pw-256" })
        EXPECT_FALSE (lines.contains (secret)) << secret;
}

// The configuration password of a selected control device: masked, stored in the device by
// one undo group with one modify entry, put back by the undo, and typed again.
TEST_F (SheetFixture, PropertySheetEditsTheConfigPasswordOfASelectedControlDevice)
{
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project, nullptr);
    auto* device = dynamic_cast<XOrvaneControlDevice*> (XBaseObject::XcreateObject (701003, project.get(), nullptr));
    ASSERT_NE (device, nullptr);
    project->XaddChild (device);
    device->password = "old-secret";
    std::unique_ptr<XGUIComponent> block (dynamic_cast<XGUIComponent*> (XBaseObject::XcreateObject (400009, nullptr, device)));
    ASSERT_NE (block, nullptr);
    surface();
    // As a project editor, which takes drops, hands it over.
    const auto handOver = [&]
    {
        sheet().XsetEditorState (project.get(), { block.get() }, {}, {}, nullptr, true, true);
    };
    handOver();
    ASSERT_TRUE (sheet().propertyShown[VELMAR_PROP_DEVICE_CONFIG_PASSWORD]);
    auto& box = widget<XStringInputTextBox> (VELMAR_PROP_DEVICE_CONFIG_PASSWORD);
    EXPECT_NE (box.editor.getPasswordCharacter(), 0);
    EXPECT_TRUE (box.editor.isEnabled());

    project->XclearUndoBuffer();
    type (box, "n3w-s3cret");
    EXPECT_EQ (device->password, "n3w-s3cret");
    juce::StringArray actions;
    for (auto& entry : project->XgetUndoEntries())
        actions.add (entry->action == VELMAR_UNDO_GROUP_START ? "start" : entry->action == VELMAR_UNDO_MODIFY ? "modify" : "other");
    EXPECT_EQ (actions, juce::StringArray ({ "start", "modify" }));

    project->XperformUndoAction();
    EXPECT_EQ (device->password, "old-secret");
    handOver();
    type (widget<XStringInputTextBox> (VELMAR_PROP_DEVICE_CONFIG_PASSWORD), "n3w-s3cret");
    EXPECT_EQ (device->password, "n3w-s3cret");
    sheet().XsetEditorState (nullptr, {}, {}, {}, nullptr, false, false);
}

// The sheet holds on to nothing that goes away: the control list reads its own reference of
// the shown entries, and an object destroyed after the hand-over is skipped.
TEST_F (SheetFixture, PropertySheetOutlivesItsEntriesAndObjects)
{
    auto& a = addObject();
    a.publish (VELMAR_PROP_CONTROL_LIST, list ({ "One", "Two", "Three" }));
    a.publish (VELMAR_PROP_NAME, "name");
    showSelection ({ &a });
    auto& control = widget<XBaseActionList> (VELMAR_PROP_CONTROL_LIST);
    control.setSize (200, 200);
    // The record is refilled with a new array: the shown entries stay readable until the next fill.
    a.publish (VELMAR_PROP_CONTROL_LIST, list ({ "Four" }));
    sheet().propertyList.XclearPropertyData();
    a.XloadPropertyAttributes (sheet().propertyList, true, true);
    auto image = control.createComponentSnapshot (control.getLocalBounds());
    EXPECT_EQ (control.numEntries, 3);
    showSelection ({ &a });
    EXPECT_EQ (control.numEntries, 1);
    image = control.createComponentSnapshot (control.getLocalBounds());

    // A selected object destroyed before an edit: the edit skips it.
    auto& b = addObject (60, 10);
    b.publish (VELMAR_PROP_NAME, "name");
    showSelection ({ &a, &b });
    shownOn->selectedComponents.removeFirstMatchingValue (guiOf (*shownOn, b));
    // The undo entry of the removal keeps the model; its GUI object goes.
    container->XremoveChild (&b);
    ASSERT_EQ (guiOf (*shownOn, b), nullptr);
    ASSERT_EQ (sheet().selectedComponents.size(), 2);
    EXPECT_EQ (sheet().selectedComponents[1].get(), nullptr);
    type (widget<XStringInputTextBox> (VELMAR_PROP_NAME), "renamed");
    EXPECT_EQ (valuesOf ({ &a }, VELMAR_PROP_NAME), "renamed");
    EXPECT_EQ (newestGroup(), juce::StringArray ({ "start", "modify" }));
}

// With nothing selected a page editor shows the page's own password: masked, set by an edit,
// and not recorded for undo.
TEST_F (PanelSheetFixture, PropertySheetPagePasswordIsTheEditorsOwnPropertyWithoutUndo)
{
    LogCapture log;
    page->password = "page-pw-118";
    auto& shownEditor = makeEditor();
    shownEditor.XsetEditingState (true);
    shownEditor.xupdatePropertyEditor (true);
    auto& sheet = *XObjectPropertyPanel::C_Singleton->sheet;
    ASSERT_TRUE (sheet.propertyShown[VELMAR_PROP_PASSWORD]);
    EXPECT_EQ (sheet.ownPropertiesObject.get(), static_cast<XBaseObject*> (&shownEditor));
    auto* box = dynamic_cast<XStringInputTextBox*> (sheet.XgetPropertyWidget (VELMAR_PROP_PASSWORD));
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->editor.isEnabled());
    EXPECT_NE (box->editor.getPasswordCharacter(), 0);
    const auto entries = page->XgetUndoEntries().size();

    SheetFixture::type (*box, "page-pw-672");
    EXPECT_EQ (page->password, "page-pw-672");
    EXPECT_EQ (page->XgetUndoEntries().size(), entries);
    EXPECT_EQ (box->editor.getText(), "page-pw-672");
    EXPECT_NE (box->editor.getPasswordCharacter(), 0);
    for (auto* secret : { "page-pw-118", "page-pw-672" })
        EXPECT_FALSE (log.lines().joinIntoString ("\n").contains (secret)) << secret;
}

// Pictures of the sheet in its panel beside an editor: basic mode with mixed values, a masked
// password and the control list, then advanced mode.
TEST_F (SheetFixture, PropertySheetScreenshotsOfBothModes)
{
    auto& a = addObject (20, 20);
    auto& b = addObject (80, 20);
    for (auto* o : { &a, &b })
    {
        o->publish (VELMAR_PROP_ID, o == &a ? 1 : 2, true);
        o->publish (VELMAR_PROP_TYPE, "Label");
        o->publish (VELMAR_PROP_NAME, o == &a ? "Left" : "Right");
        o->publish (VELMAR_PROP_X, o->x);
        o->publish (VELMAR_PROP_Y, 20);
        o->publish (VELMAR_PROP_OBJECT_COLOR, "Red");
        o->publish (VELMAR_PROP_SHOW_VALUE_UNIT, true);
        o->publish (VELMAR_PROP_REMOTE_LOADING_PASSWORD, "hidden-pw");
        o->publish (VELMAR_PROP_CONTROL_LIST, list ({ "Mixer 1 / Gain", "Mixer 1 / Mute" }));
        o->publish (VELMAR_PROP_MODULE_MIPS, o == &a ? 95.5 : 40.0, true);
    }
    auto& shownEditor = surface();
    shownEditor.selectedComponents = { guiOf (shownEditor, a), guiOf (shownEditor, b) };
    XEditorHostWindow host;
    host.setSize (700, 560);
    host.XsetEditor (&shownEditor);
    auto& panel = *XObjectPropertyPanel::C_Singleton;
    auto& s = sheet();
    ASSERT_TRUE (s.propertyShown[VELMAR_PROP_NAME]);

    auto basic = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (basic, "editors", "property-sheet-basic.png"));
    EXPECT_EQ (widget<XStringInputTextBox> (VELMAR_PROP_NAME).editor.getText(), "<-->");
    EXPECT_EQ (widget<XInt32InputTextBox> (VELMAR_PROP_X).editor.getText(), "<-->");
    EXPECT_NE (widget<XStringInputTextBox> (VELMAR_PROP_REMOTE_LOADING_PASSWORD).editor.getPasswordCharacter(), 0);
    EXPECT_FALSE (s.propertyShown[VELMAR_PROP_ID]);

    s.buttonClicked (&s.advanceButton);
    auto advanced = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (advanced, "editors", "property-sheet-advanced.png"));
    EXPECT_TRUE (s.propertyShown[VELMAR_PROP_ID]);
    // The advanced rows push the rest down.
    EXPECT_GT (s.rowTop[VELMAR_PROP_NAME], 40);
    XSystemSetting::C_Singleton.advanceProperty = false;
}

} // namespace propertysheettest
