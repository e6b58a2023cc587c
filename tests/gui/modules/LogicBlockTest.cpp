/*
 * Checks the logic module blocks. It covers which GUI class the factory makes for each logic GUI
 * ID, the popup items and actions, the body colour each module kind forces at paint, the feedback
 * block's grey bar, and the IO block's caption and description. The fixture loads the logic
 * definitions after the base setup, makes logic modules by object ID and component ID, sizes them
 * and takes their blocks. The paint checks read pixels from images the blocks draw into. Many of
 * these images are first filled black, so that translucent bodies lie over a known ground.
 */
#include "gui/modules/ModuleBlockTestSupport.h"
#include "gui/modules/XGUICTLModuleComponent.h"
#include "gui/modules/XGUICTLIO.h"
#include "gui/modules/XGUICTLLink.h"
#include "modules/logic/XCTLIOModuleKinds.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"
#include "support/XLogicModuleHarness.h"
#include "support/XTestPictures.h"

namespace logicblocktest
{

using namespace dspguitest;

namespace
{
    // Model object IDs of the logic module kinds the tests build.
    enum : VelmarObjectID
    {
        C_logicIO = 800000, C_numericIO = 800001, C_binaryIO = 800006, C_not = 800102, C_and = 800100,
        C_logicFeedback = 800600, C_numericFeedback = 800601
    };

    // Logic module blocks on a display of their own; the logic definitions loaded.
    class LogicBlockTest : public ModuleBlockTest
    {
    protected:
        void SetUp() override
        {
            ModuleBlockTest::SetUp();
            // Loaded in each test after the base setup, before any module is made.
            XloadLogicModuleDefinitions();
        }

        XCTLCompilableComponent* module (VelmarObjectID id, juce::uint16 componentID)
        {
            return make<XCTLCompilableComponent> (id, componentID, VELMAR_DSP_TYPE_ORVANE);
        }

        template <typename Block = XGUICTLModuleComponent>
        Block* sized (XCTLCompilableComponent* m, int w = 120, int h = 80)
        {
            // The size is set on the model first; the paint checks later read the block's width
            // and height.
            m->width = w;
            m->height = h;
            auto* block = blockOf<Block> (m);
            return block;
        }
    };

    // All three channels above 0xf0, which is how the white caption text is counted.
    bool white (juce::Colour c) { return c.getRed() > 0xf0 && c.getGreen() > 0xf0 && c.getBlue() > 0xf0; }
    // The light grey of the description, not white.
    [[maybe_unused]] bool lightGrey (juce::Colour c)
    {
        return c.getRed() > 0xb8 && c.getRed() < 0xe0 && std::abs (c.getRed() - c.getBlue()) < 8 && std::abs (c.getRed() - c.getGreen()) < 8;
    }
}

TEST_F (LogicBlockTest, TheFactoryMakesEachLogicGUIKindForItsModel)
{
    auto* plain = module (C_not, 1);
    auto* feedback = module (C_logicFeedback, 2);
    auto* io = module (C_numericIO, 3);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (feedback, nullptr);
    ASSERT_NE (io, nullptr);
    // Each model names the GUI object ID the factory is asked for below.
    EXPECT_EQ (plain->guiObjectID, 500004);
    EXPECT_EQ (feedback->guiObjectID, 500006);
    EXPECT_EQ (io->guiObjectID, 500005);

    // Each row pairs a GUI ID with the model it is made for and a check of the class returned.
    // Pins and links are made without a model.
    const struct { int guiID; XBaseObject* model; std::function<bool (XBaseObject*)> is; } kinds[] = {
        { 500004, plain, [] (XBaseObject* o) { return dynamic_cast<XGUICTLModuleComponent*> (o) != nullptr; } },
        { 500005, io, [] (XBaseObject* o) { return dynamic_cast<XGUICTLIOModuleComponent*> (o) != nullptr; } },
        { 500006, feedback, [] (XBaseObject* o) { return dynamic_cast<XGUICTLFeedbackModuleComponent*> (o) != nullptr; } },
        { 500150, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLIO*> (o) != nullptr; } },
        { 500151, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLLogicIO*> (o) != nullptr; } },
        { 500152, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLNumericIO*> (o) != nullptr; } },
        { 500153, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLByteStreamIO*> (o) != nullptr; } },
        { 500250, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLLink*> (o) != nullptr; } },
        { 500251, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLLogicLink*> (o) != nullptr; } },
        { 500252, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLNumericLink*> (o) != nullptr; } },
        { 500253, nullptr, [] (XBaseObject* o) { return dynamic_cast<XGUICTLByteStreamLink*> (o) != nullptr; } },
    };
    for (const auto& k : kinds)
    {
        // Made without a parent and owned here, so each object is deleted at the end of its turn.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (k.guiID, nullptr, k.model));
        EXPECT_TRUE (k.is (made.get())) << k.guiID;
    }

    // The module blocks start white on black over the logic grey (the model's colour names
    // take over when the block is refreshed from it).
    auto block = gui<XGUICTLModuleComponent> (500004, plain);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->textColour, juce::Colours::white);
    EXPECT_EQ (block->borderColour, juce::Colours::black);
    EXPECT_EQ (block->bodyColour, XGUIConstant::C_ctlModuleDefaultBaseColour);
    EXPECT_EQ (block->pinLabelColour, juce::Colours::white);
}

TEST_F (LogicBlockTest, PopupOffersCopyAndDeleteOnlyWhileEditingIsAllowed)
{
    auto* plain = sized (module (C_and, 1));
    auto* feedback = sized<XGUICTLFeedbackModuleComponent> (module (C_numericFeedback, 2));
    auto* io = sized<XGUICTLIOModuleComponent> (module (C_logicIO, 3));
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (feedback, nullptr);
    ASSERT_NE (io, nullptr);

    // Only the IO block lists Copy marked [off]. With the drag-and-drop flag off, no kind adds any
    // item.
    const struct { XGUICTLModuleComponent* block; bool dragAndDrop; juce::StringArray lines; } cases[] = {
        { plain, true, { "41 Copy", "40 Delete" } },
        { feedback, true, { "41 Copy", "40 Delete" } },
        { io, true, { "41 Copy [off]", "40 Delete" } },
        { plain, false, {} },
        { feedback, false, {} },
        { io, false, {} },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (n++);
        // The second argument is the drag-and-drop flag that decides whether the items appear.
        c.block->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, c.dragAndDrop);
        EXPECT_LINES (menuOf (*c.block), c.lines);
    }
    // The flag decides, not the mode.
    plain->XsetGUIOperatingMode (VELMAR_GUI_CONTROL_MODE, true);
    // Control mode with the flag set still gives both items.
    EXPECT_LINES (menuOf (*plain), (juce::StringArray { "41 Copy", "40 Delete" }));
    // After the items of others, a separator comes first.
    juce::PopupMenu menu;
    menu.addItem (7, "Other");
    // The call answers true here, and the separator only comes because the menu already holds an
    // item.
    EXPECT_TRUE (plain->XpreparePopup (&menu));
    juce::StringArray lines;
    flatten (menu, lines, {});
    EXPECT_LINES (lines, (juce::StringArray { "7 Other", "--", "41 Copy", "40 Delete" }));
    // The texts follow the language, with English where a language has none.
    io->XsetGUIOperatingMode (VELMAR_GUI_EDIT_MODE, true);
    // Language 3 gives the translated texts below; [off] marks the same Copy item as before.
    XLabelText::C_CurrentLanguage = 3;
    EXPECT_LINES (menuOf (*io), (juce::StringArray { "41 Kopieren [off]", juce::String (juce::CharPointer_UTF8 ("40 L\xc3\xb6schen")) }));
    // Reset because the language is a static that outlives this test.
    XLabelText::C_CurrentLanguage = 0;
}

TEST_F (LogicBlockTest, PopupActionsAskTheDisplaysLastRegisteredFirst)
{
    auto* block = sized<XGUICTLIOModuleComponent> (module (C_binaryIO, 1));
    ASSERT_NE (block, nullptr);
    canvastest::RecordingListener second;
    juce::StringArray order;
    // recorder is the fixture's listener, registered first. Each hook logs its newest call with a
    // name, so the order across both listeners can be compared.
    recorder.onCall = [&] { order.add ("first " + recorder.calls.getReference (recorder.calls.size() - 1)); };
    second.onCall = [&] { order.add ("second " + second.calls.getReference (second.calls.size() - 1)); };
    // Registered after recorder, so it is asked before it.
    block->XaddGUIComponentEditListener (&second);

    // 40 deletes and 41 copies, the same IDs the menu items carry.
    block->XperformPopupAction (40);
    block->XperformPopupAction (41);    // also on a block that cannot be copied: the display decides
    // ID 0 is dropped silently, while 77 is logged as invalid, as the log checks below show.
    block->XperformPopupAction (0);
    block->XperformPopupAction (77);
    EXPECT_LINES (order, (juce::StringArray { "second delete", "first delete", "second copy", "first copy" }));
    EXPECT_EQ (countOf (log->lines(), "XGUIComponent->XperformPopupAction : Invalid Popup menu action ID=77"), 1);
    EXPECT_EQ (countOf (log->lines(), "Invalid Popup menu action ID=0"), 0);
}

namespace
{
    // A block painted over an opaque black ground.
    juce::Image paintOnBlack (XGUIModuleConnectivityComponent& block)
    {
        // A transparent image, filled black before the paint so translucent bodies blend over a
        // known colour.
        juce::Image image (juce::Image::ARGB, block.width, block.height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        block.paint (g);
        return image;
    }

    // Grey or white: red, green and blue within a few steps of each other, above a level.
    bool greyish (juce::Colour c, int level = 0x40)
    {
        // Blue and green within 4 of red rule out the coloured bodies, and the level keeps out the
        // black ground.
        return c.getRed() > level && std::abs (c.getRed() - c.getBlue()) <= 4 && std::abs (c.getRed() - c.getGreen()) <= 4;
    }
}

TEST_F (LogicBlockTest, BodiesTakeTheColourOfTheirModulesKind)
{
    // The colour each kind forces at paint, alpha first; the IO kinds' colour is translucent.
    const struct { VelmarObjectID id; juce::uint32 argb; } kinds[] = {
        { C_not, 0xff8a8a8a },
        { C_and, 0xff8a8a8a },
        { C_logicFeedback, 0xffa0a0ff },
        { C_numericFeedback, 0xffa0a0ff },
        { C_logicIO, 0xb3008000 },
        { C_binaryIO, 0xb3008000 },
    };
    juce::uint16 componentID = 1;
    for (const auto& k : kinds)
    {
        SCOPED_TRACE (k.id);
        auto* block = sized (module (k.id, componentID++), 120, 100);
        ASSERT_NE (block, nullptr);
        block->bodyColour = juce::Colours::red;     // whatever it held, the kind decides
        // The paint sets the colour from the kind, so bodyColour is only checked after it.
        const auto image = paintInto (*block, block->width, block->height);
        EXPECT_EQ (block->bodyColour.getARGB(), k.argb);
        // Pixel (30, 95) lies in the body near its bottom edge. near() absorbs the rounding of
        // translucent pixels.
        EXPECT_TRUE (near (image.getPixelAt (30, 95), juce::Colour (k.argb))) << text (image.getPixelAt (30, 95));
    }

    // A model of another kind keeps the colour it has.
    auto* gain = make (moduletest::C_gain, 50);
    // A logic block built over a gain model, which is not a logic kind.
    std::unique_ptr<XGUICTLModuleComponent> foreign (new XGUICTLModuleComponent (gain));
    foreign->XobjectInitialize();
    foreign->bodyColour = juce::Colours::red;
    const auto image = paintInto (*foreign, foreign->width, foreign->height);
    EXPECT_EQ (foreign->bodyColour, juce::Colours::red);
    // The bottom middle of the body shows the red that was kept.
    EXPECT_EQ (image.getPixelAt (foreign->width / 2, foreign->height - 4), juce::Colours::red);
}

TEST_F (LogicBlockTest, FeedbackBlockHasAGreyBarDownItsMiddle)
{
    auto* block = sized<XGUICTLFeedbackModuleComponent> (module (C_logicFeedback, 1), 120, 100);
    ASSERT_NE (block, nullptr);
    const auto image = paintOnBlack (*block);
    // 10 wide around x 60, from y 20 to 97.
    for (int y : { 22, 60, 95 })
    {
        EXPECT_EQ (image.getPixelAt (60, y), juce::Colour (0xff808080)) << y;
        EXPECT_EQ (image.getPixelAt (56, y), juce::Colour (0xff808080)) << y;
        EXPECT_EQ (image.getPixelAt (63, y), juce::Colour (0xff808080)) << y;
    }
    // Just outside the bar on each side, the feedback body colour shows.
    EXPECT_EQ (image.getPixelAt (53, 60), juce::Colour (0xffa0a0ff));
    EXPECT_EQ (image.getPixelAt (67, 60), juce::Colour (0xffa0a0ff));
    // Row 98 lies below the bar's end.
    EXPECT_NE (image.getPixelAt (60, 98), juce::Colour (0xff808080));
    // A plain block has no bar.
    auto* plain = sized (module (C_not, 2), 120, 100);
    // The NOT block over black shows its opaque body at the centre, with no bar.
    EXPECT_EQ (paintOnBlack (*plain).getPixelAt (60, 60), juce::Colour (0xff8a8a8a));
}

TEST_F (LogicBlockTest, IOBlockShowsItsKindAndTheBoundParametersDescription)
{
    // A description binds a parameter of that name, and a null caption means the kind gets none.
    const struct { VelmarObjectID id; const char* caption; const char* description; } cases[] = {
        { C_logicIO, "Logic", "Mute Zone A" },
        { C_numericIO, "Numeric", "Main Level" },
        { C_binaryIO, "Binary", "Serial Line" },
        { C_numericIO, "Numeric", nullptr },        // no binding: the caption alone
        { C_not, nullptr, nullptr },                // not an IO module: no caption
    };
    juce::uint16 componentID = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.description != nullptr ? c.description : "-"));
        auto* m = module (c.id, componentID++);
        ASSERT_NE (m, nullptr);
        if (c.description != nullptr)
        {
            // A fresh binding that holds only the description name.
            m->binding = std::make_unique<XDSPParameterID>();
            m->binding->descriptionName = c.description;
        }
        m->width = 140;
        m->height = 100;
        auto block = std::make_unique<XGUICTLIOModuleComponent> (m);   // also over a model of another kind
        block->XobjectInitialize();
        const auto image = paintOnBlack (*block);
        // Inside the border's anti-aliased edges.
        const int captionPixels = testpictures::countWhere (image, { 10, 20, 120, 13 }, white);
        // The body as it looks over black, so body pixels are not taken for description text.
        const auto body = juce::Colours::black.overlaidWith (block->bodyColour);
        // Description text is greyish yet differs from the body colour.
        const int descriptionPixels = testpictures::countWhere (image, { 10, 50, 120, 45 },
                                                  [body] (juce::Colour p) { return greyish (p) && ! near (p, body); });
        EXPECT_EQ (captionPixels > 0, c.caption != nullptr) << captionPixels;
        EXPECT_EQ (descriptionPixels > 0, c.description != nullptr) << descriptionPixels;
        // The description in light grey: no white at all below the caption and labels.
        EXPECT_EQ (testpictures::countWhere (image, { 0, 50, 140, 45 }, white), 0);
    }
    // The caption texts are the label table's.
    EXPECT_EQ (XLabelText::get (70), "Logic");
    EXPECT_EQ (XLabelText::get (133), "Numeric");
    EXPECT_EQ (XLabelText::get (137), "Binary");
}

} // namespace logicblocktest
