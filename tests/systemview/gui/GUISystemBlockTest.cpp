#include "systemview/gui/SystemGUITestSupport.h"
#include "systemview/XGUISystemComponent.h"
#include "systemview/XSystemComponent.h"
#include "definitions/XSimpleDefinitions.h"
#include "localisation/XTextTables.h"
#include "BinaryData.h"

namespace guisystemblocktest
{

using namespace systemguitest;

namespace
{
    // A recording listener that may run something while it is called.
    struct WalkListener : RecordingListener
    {
        explicit WalkListener (juce::String n, juce::StringArray& journal) : name (std::move (n)), log (journal)
        {
            onCall = [this] { log.add (name); if (whenCalled) whenCalled(); };
        }
        juce::String name;
        juce::StringArray& log;
        std::function<void()> whenCalled;
    };

    struct GUISystemBlockTest : SystemCanvasFixture
    {
        // A system block model of the container, for a definition of the test's own (none: null).
        XSystemComponent& addSystemComponent (XObjectDefinition* definition, int x = 20, int y = 20)
        {
            auto* model = dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (70000, container.get(), nullptr));
            EXPECT_NE (model, nullptr);
            model->definition = definition;
            model->x = x;
            model->y = y;
            model->width = 120;
            model->height = 90;
            container->XaddChild (model);
            return *model;
        }

        // The block the factory makes for a model (not on a display; the caller owns it).
        std::unique_ptr<XGUISystemComponent> blockFor (XComponent& model)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (model.guiObjectID, nullptr, &model));
            auto* block = dynamic_cast<XGUISystemComponent*> (object.get());
            if (block != nullptr)
                object.release();
            return std::unique_ptr<XGUISystemComponent> (block);
        }

        XGUISystemComponent* onEditor (const XComponent& model) const
        {
            return dynamic_cast<XGUISystemComponent*> (editor->XgetChildComponent (model.componentID));
        }

        static juce::StringArray menuOf (XGUIComponent& block)
        {
            juce::PopupMenu menu;
            EXPECT_TRUE (block.XpreparePopup (&menu));
            juce::StringArray lines;
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                lines.add (item.isSeparator ? juce::String ("--")
                                            : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " [off]")
                                                  + (item.isTicked ? " [ticked]" : ""));
            }
            return lines;
        }

        XSystemComponentDefinition systemDefinition;
    };

    const juce::StringArray editItems { "--", "41 Copy", "40 Delete", "--", "42 Move to Top", "43 Move to Back" };
}

// The factory's block: the size limits, a black border and the grey body; after a refresh the
// border takes the model's colour, the body stays grey whatever the model names.
TEST_F (GUISystemBlockTest, GUISystemBlockFactoryLimitsAndColours)
{
    auto& model = addSystemComponent (&systemDefinition);
    model.componentColour = "red";
    model.borderColour = "blue";
    EXPECT_EQ (model.guiObjectID, 501000);
    auto block = blockFor (model);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->baseMinimumWidth, 80);
    EXPECT_EQ (block->baseMinimumHeight, 60);
    EXPECT_EQ (block->minimumWidth, 80);
    EXPECT_EQ (block->minimumHeight, 60);
    EXPECT_EQ (block->maximumWidth, 300);
    EXPECT_EQ (block->maximumHeight, 500);
    EXPECT_EQ (block->borderColour, juce::Colours::black);
    EXPECT_EQ (block->bodyColour, XGUIConstant::C_systemModuleDefualtBaseColour);
    EXPECT_EQ (XGUIConstant::C_systemModuleDefualtBaseColour.getARGB(), 0xFF808080u);
    EXPECT_EQ (block->pinLabelColour, juce::Colours::white);

    // The limits the move and resize gesture is given.
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    int grow = -(1 << 30), growH = -(1 << 30), shrink = -(1 << 30), shrinkH = -(1 << 30);
    block->XcalculateBoundingBox (left, top, right, bottom, grow, growH, shrink, shrinkH);
    EXPECT_EQ (grow, 300 - block->width);
    EXPECT_EQ (growH, 500 - block->height);
    EXPECT_EQ (shrink, 80 - block->width);
    EXPECT_EQ (shrinkH, 60 - block->height);

    block->XobtainDataFromModel();
    EXPECT_EQ (block->borderColour, juce::Colours::blue);
    EXPECT_EQ (block->bodyColour, XGUIConstant::C_systemModuleDefualtBaseColour);
}

// The picture: the definition's IMAGE among the embedded resources, its size taken when it
// decodes. Anything else keeps the picture and its size as they were; a resource that is no
// picture leaves the block without one, its size unchanged.
TEST_F (GUISystemBlockTest, GUISystemBlockPictureFromTheDefinition)
{
    int speakerSize = 0;
    const char* speakerData = BinaryData::getNamedResource ("Speaker_Symbol_png", speakerSize);
    ASSERT_NE (speakerData, nullptr);
    const auto speaker = juce::ImageCache::getFromMemory (speakerData, speakerSize);
    ASSERT_TRUE (speaker.isValid());
    int xmlSize = 0;
    ASSERT_NE (BinaryData::getNamedResource ("SystemDevice_xml", xmlSize), nullptr);

    XDragableDefinition otherKind;
    otherKind.image = "Speaker_Symbol_png";
    enum Outcome { picture, unchanged, noPicture };
    struct Row
    {
        const char* what;
        XObjectDefinition* definition;
        const char* image;
        bool imageFlag;
        Outcome outcome;
    };
    const Row rows[] =
    {
        { "embedded picture", &systemDefinition, "Speaker_Symbol_png", true, picture },
        { "image flag off", &systemDefinition, "Speaker_Symbol_png", false, unchanged },
        { "no IMAGE", &systemDefinition, "", true, unchanged },
        { "unknown name", &systemDefinition, "Nothing_png", true, unchanged },
        { "name differs in case", &systemDefinition, "speaker_symbol_png", true, unchanged },
        { "resource that is no picture", &systemDefinition, "SystemDevice_xml", true, noPicture },
        { "definition of another kind", &otherKind, nullptr, true, unchanged },
        { "no definition", nullptr, nullptr, true, unchanged },
    };
    juce::Image before (juce::Image::ARGB, 3, 4, true);
    for (const auto& row : rows)
    {
        if (row.image != nullptr)
            systemDefinition.image = row.image;
        auto& model = addSystemComponent (row.definition);
        auto block = blockFor (model);
        ASSERT_NE (block, nullptr) << row.what;
        // A second initialisation, from a known picture and size.
        block->iconEnabled = row.imageFlag;
        block->icon = before;
        block->iconWidth = 33;
        block->iconHeight = 44;
        block->XobjectInitialize();
        switch (row.outcome)
        {
            case picture:
                EXPECT_TRUE (block->icon.isValid()) << row.what;
                EXPECT_EQ (block->iconWidth, speaker.getWidth()) << row.what;
                EXPECT_EQ (block->iconHeight, speaker.getHeight()) << row.what;
                EXPECT_EQ (block->icon.getPixelAt (speaker.getWidth() / 2, speaker.getHeight() / 2),
                           speaker.getPixelAt (speaker.getWidth() / 2, speaker.getHeight() / 2));
                break;
            case unchanged:
                EXPECT_EQ (block->icon, before) << row.what;
                EXPECT_EQ (block->iconWidth, 33) << row.what;
                EXPECT_EQ (block->iconHeight, 44) << row.what;
                break;
            case noPicture:
                EXPECT_FALSE (block->icon.isValid()) << row.what;
                EXPECT_EQ (block->iconWidth, 33) << row.what;
                EXPECT_EQ (block->iconHeight, 44) << row.what;
                break;
        }
    }
}

// Separator, Copy, Delete, separator, Move to Top, Move to Back while editing; nothing in
// control mode or with editing off. A language without its own text falls back to English.
TEST_F (GUISystemBlockTest, GUISystemBlockPopupItems)
{
    auto& model = addSystemComponent (&systemDefinition);
    auto block = blockFor (model);
    ASSERT_NE (block, nullptr);

    struct Row
    {
        VelmarGUIOperatingMode mode;
        bool editing;
        juce::StringArray items;
    };
    const Row rows[] =
    {
        { VELMAR_GUI_EDIT_MODE, true, editItems },
        { VELMAR_GUI_EDIT_MODE, false, {} },
        { VELMAR_GUI_CONTROL_MODE, true, {} },
        { VELMAR_GUI_CONTROL_MODE, false, {} },
    };
    for (const auto& row : rows)
    {
        block->XsetGUIOperatingMode (row.mode, row.editing);
        EXPECT_EQ (menuOf (*block), row.items) << row.mode << " " << row.editing;
    }
    EXPECT_TRUE (block->XpreparePopup (nullptr));

    // Another language: its own cell where it has one.
    const auto saved = XLabelText::C_CurrentLanguage;
    const auto savedCell = XLabelText::C_LabelText[87][2];
    const auto savedDelete = XLabelText::C_LabelText[89][2];
    XLabelText::C_CurrentLanguage = 2;
    XLabelText::C_LabelText[87][2] = "Kopieren";
    XLabelText::C_LabelText[89][2] = {};
    block->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    const auto items = menuOf (*block);
    XLabelText::C_CurrentLanguage = saved;
    XLabelText::C_LabelText[87][2] = savedCell;
    XLabelText::C_LabelText[89][2] = savedDelete;
    ASSERT_EQ (items.size(), 6);
    EXPECT_EQ (items[1], "41 Kopieren");
    EXPECT_EQ (items[2], "40 Delete");
}

// Each item asks every listener, last registered first; an unknown item is logged, 0 is not.
TEST_F (GUISystemBlockTest, GUISystemBlockPopupActionsReachEveryListener)
{
    auto& model = addSystemComponent (&systemDefinition);
    auto block = blockFor (model);
    ASSERT_NE (block, nullptr);

    // No listener: nothing happens.
    block->XperformPopupAction (40);

    juce::StringArray journal;
    WalkListener first ("first", journal), second ("second", journal);
    block->XaddGUIComponentEditListener (&first);
    block->XaddGUIComponentEditListener (&second);
    const std::pair<int, const char*> rows[] = { { 40, "delete" }, { 41, "copy" }, { 42, "top" }, { 43, "back" } };
    for (const auto& [item, request] : rows)
    {
        journal.clear();
        first.calls.clear();
        second.calls.clear();
        block->XperformPopupAction (item);
        EXPECT_EQ (journal, juce::StringArray ("second", "first")) << item;
        EXPECT_EQ (first.calls, juce::StringArray (request)) << item;
        EXPECT_EQ (second.calls, juce::StringArray (request)) << item;
    }

    LogCapture log;
    journal.clear();
    block->XperformPopupAction (0);
    block->XperformPopupAction (99);
    EXPECT_TRUE (journal.isEmpty());
    EXPECT_EQ (log.lines(), juce::StringArray ("XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=99"));
}

// A listener that takes listeners off the block during the walk: every listener still
// registered is asked once, none taken off is asked, and the walk never reads past the end.
TEST_F (GUISystemBlockTest, GUISystemBlockPopupWalkSurvivesListenersRemovedMidWalk)
{
    auto& model = addSystemComponent (&systemDefinition);
    auto block = blockFor (model);
    ASSERT_NE (block, nullptr);

    struct Row
    {
        const char* remover;
        juce::StringArray removed;
        juce::StringArray calls;
    };
    const Row rows[] =
    {
        // a, b, c registered in that order; the walk starts at c.
        { "c", { "a", "b" }, { "c" } },               // c alone is left and was asked already
        { "b", { "a", "c" }, { "c", "b" } },
        { "c", { "a", "b", "c" }, { "c" } },          // the list is empty: the walk ends
        { "b", { "b" }, { "c", "b", "a" } },          // a listener removing itself
        { "a", { "b", "c" }, { "c", "b", "a" } },
    };
    for (const auto& row : rows)
    {
        juce::StringArray journal;
        WalkListener a ("a", journal), b ("b", journal), c ("c", journal);
        std::map<juce::String, WalkListener*> byName { { "a", &a }, { "b", &b }, { "c", &c } };
        for (auto* l : { &a, &b, &c })
            block->XaddGUIComponentEditListener (l);
        bool done = false;
        byName[row.remover]->whenCalled = [&]
        {
            if (done)
                return;
            done = true;
            for (const auto& name : row.removed)
                block->XremoveGUIComponentEditListener (byName[name]);
        };
        block->XperformPopupAction (41);
        EXPECT_EQ (journal, row.calls) << row.remover << " removes " << row.removed.joinIntoString (",");
        for (auto* l : { &a, &b, &c })
            block->XremoveGUIComponentEditListener (l);
    }
}

// On an editor: a right click selects the block and shows the menu, but none in control mode
// or while editing is off; Delete through the editor removes the block and its model.
TEST_F (GUISystemBlockTest, GUISystemBlockRightClickOnAnEditor)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    auto& model = addSystemComponent (&systemDefinition, 20, 20);
    auto& other = addSystemComponent (&systemDefinition, 300, 20);
    auto& edit = makeEditor();
    auto* block = onEditor (model);
    auto* otherBlock = onEditor (other);
    ASSERT_NE (block, nullptr);
    ASSERT_NE (otherBlock, nullptr);
    edit.XguiComponentSingleSelectRequestHandler (otherBlock);

    struct Row
    {
        VelmarGUIOperatingMode mode;
        bool editing;
        bool menu;
    };
    const Row rows[] = { { VELMAR_GUI_EDIT_MODE, true, true }, { VELMAR_GUI_EDIT_MODE, false, false },
                         { VELMAR_GUI_CONTROL_MODE, true, false } };
    for (const auto& row : rows)
    {
        edit.xdeSelectAll();
        edit.XguiComponentSingleSelectRequestHandler (otherBlock);
        block->XsetGUIOperatingMode (row.mode, row.editing);
        block->mouseDown (mouse (*block, { 30.0f, 5.0f }, right()));
        EXPECT_EQ (edit.selectedComponents, juce::Array<XGUISizableComponent*> { block }) << row.mode << row.editing;
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), row.menu) << row.mode << " " << row.editing;
        // Dismissed menus close asynchronously.
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return ! juce::PopupMenu::dismissAllActiveMenus(); }, 5000));
    }

    block->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    const auto id = model.componentID;
    block->XperformPopupAction (XGUISystemComponent::C_itemDelete);
    EXPECT_EQ (container->XgetChildComponent (id), nullptr);
    EXPECT_EQ (edit.XgetChildComponent (id), nullptr);
    EXPECT_NE (onEditor (other), nullptr);
}

} // namespace guisystemblocktest
