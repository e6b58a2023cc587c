#include "gui/modules/DSPGUITestSupport.h"
#include "gui/modules/XGUICTLModuleComponent.h"
#include "gui/modules/XGUICTLIO.h"
#include "modules/logic/XCTLCompilableComponent.h"
#include "editors/XBaseEditor.h"
#include "support/FoundationTestSupport.h"
#include "support/XLogicModuleHarness.h"
#include "support/XTestPictures.h"

namespace logicschematicscreenshottest
{

using namespace dspguitest;

namespace
{
    // The colour a translucent pin colour gives over a block body.
    juce::Colour over (juce::Colour body, juce::Colour pin) { return body.overlaidWith (pin); }
}

// A logic schematic editor with plain, feedback and IO blocks, linked and unlinked pins of the
// three kinds, a link selected with some of its corners, a wholly selected link and a marked
// loop; the picture is kept in the build's test-artefacts folder.
TEST_F (DSPGUITest, ScreenshotOfALogicSchematic)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    XloadLogicModuleDefinitions();

    auto place = [] (XSizableComponent* m, int x, int y, int w = 130, int h = 90)
    {
        m->x = x;
        m->y = y;
        m->width = w;
        m->height = h;
    };
    auto logicIn = make<XCTLCompilableComponent> (800000, 1);
    auto numericIn = make<XCTLCompilableComponent> (800001, 2);
    auto binaryIn = make<XCTLCompilableComponent> (800006, 3);
    auto notGate = make<XCTLCompilableComponent> (800102, 4);
    auto andGate = make<XCTLCompilableComponent> (800100, 5);
    auto feedback = make<XCTLCompilableComponent> (800600, 6);
    auto numericFeedback = make<XCTLCompilableComponent> (800601, 7);
    for (auto* m : { logicIn, numericIn, binaryIn, notGate, andGate, feedback, numericFeedback })
        ASSERT_NE (m, nullptr);
    logicIn->binding = std::make_unique<XDSPParameterID>();
    logicIn->binding->descriptionName = "Mute Zone A";
    binaryIn->binding = std::make_unique<XDSPParameterID>();
    binaryIn->binding->descriptionName = "Projector Serial";
    notGate->name = "Not";
    andGate->name = "And";
    feedback->name = "Feedback";
    numericFeedback->name = "Level Feedback";
    place (logicIn, 20, 30);
    place (numericIn, 20, 180);
    place (binaryIn, 20, 330);
    place (notGate, 260, 60);
    place (andGate, 500, 140);
    place (feedback, 740, 40);
    place (numericFeedback, 500, 330);

    auto editor = std::make_unique<XBaseEditor> (&schematic);
    editor->setBounds (0, 0, 960, 460);
    editor->XinstantiateContainerGUIComponent();
    juce::DocumentWindow window ("Logic schematic", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);

    // Links made while the editor shows the blocks: the logic input through the gates into the
    // feedback and back (a loop), the numeric input into the numeric feedback.
    ASSERT_NE (link (logicIn, 0, notGate, 0), nullptr);
    ASSERT_NE (link (notGate, 0, andGate, 0), nullptr);
    ASSERT_NE (link (andGate, 0, feedback, 0), nullptr);
    ASSERT_NE (link (feedback, 0, andGate, 1), nullptr);
    ASSERT_NE (link (numericIn, 0, numericFeedback, 0), nullptr);

    auto blockOf = [&] (XComponent* m) { return dynamic_cast<XGUICTLModuleComponent*> (editor->XgetChildComponent (m->componentID)); };
    auto* notBlock = blockOf (notGate);
    auto* andBlock = blockOf (andGate);
    auto* feedbackBlock = blockOf (feedback);
    auto* inBlock = blockOf (logicIn);
    auto* numericBlock = blockOf (numericIn);
    auto* binaryBlock = blockOf (binaryIn);
    for (auto* b : { notBlock, andBlock, feedbackBlock, inBlock, numericBlock, binaryBlock })
        ASSERT_NE (b, nullptr);
    EXPECT_NE (dynamic_cast<XGUICTLFeedbackModuleComponent*> (feedbackBlock), nullptr);
    EXPECT_NE (dynamic_cast<XGUICTLIOModuleComponent*> (numericBlock), nullptr);
    ASSERT_TRUE (XpumpMessageLoopUntil ([&]
    {
        return inBlock->outputPins.size() > 0 && inBlock->outputPins[0] != nullptr && inBlock->outputPins[0]->outputLinks.size() == 1
            && andBlock->outputPins[0] != nullptr && andBlock->outputPins[0]->outputLinks.size() == 1
            && feedbackBlock->outputPins[0] != nullptr && feedbackBlock->outputPins[0]->outputLinks.size() == 1
            && notBlock->outputPins[0] != nullptr && notBlock->outputPins[0]->outputLinks.size() == 1;
    }, 10000));

    // The link from the input to the gate, selected with one of its corners only; the link
    // between the gates wholly selected; the loop through the feedback marked.
    auto* partial = inBlock->outputPins[0]->outputLinks[0];
    auto* whole = notBlock->outputPins[0]->outputLinks[0];
    auto* loopOut = andBlock->outputPins[0]->outputLinks[0];
    auto* loopBack = feedbackBlock->outputPins[0]->outputLinks[0];
    ASSERT_GE (partial->cornerCount, 2);
    ASSERT_GE (whole->cornerCount, 2);
    partial->cornerSelected[0] = true;
    editor->XguiLinkSingleSelectRequestHandler (partial);
    ASSERT_TRUE (partial->selected);
    EXPECT_FALSE (partial->wholeSelected);
    for (auto& flag : whole->cornerSelected)
        flag = true;
    editor->XguiLinkMultipleSelectRequestHandler (whole);
    ASSERT_TRUE (whole->selected);
    EXPECT_TRUE (whole->wholeSelected);
    loopOut->XshowLinkLoop (true);
    loopBack->XshowLinkLoop (true);
    editor->repaint();
    const auto shot = [&] { return editor->createComponentSnapshot (editor->getLocalBounds()); };
    auto image = shot();
    EXPECT_TRUE (testpictures::writeArtefact (image, "logic", "logic-schematic.png"));

    // Bodies by kind, read near each block's bottom edge.
    auto bodyAt = [&] (XGUICTLModuleComponent* b)
    {
        const auto r = b->getBounds();
        return image.getPixelAt (r.getX() + 30, r.getBottom() - 4);
    };
    const auto canvas = image.getPixelAt (950, 450);
    EXPECT_EQ (bodyAt (notBlock), juce::Colour (0xff8a8a8a));
    EXPECT_EQ (bodyAt (feedbackBlock), juce::Colour (0xffa0a0ff));
    EXPECT_TRUE (near (bodyAt (numericBlock), canvas.overlaidWith (XGUIConstant::C_controlAllowDropColour)))
        << text (bodyAt (numericBlock));
    // The feedback block's grey bar.
    const auto fb = feedbackBlock->getBounds();
    EXPECT_EQ (image.getPixelAt (fb.getCentreX(), fb.getCentreY() + 10), juce::Colour (0xff808080));
    // Captions in white on the IO blocks; the bound description in light grey below them.
    for (auto* b : { inBlock, numericBlock, binaryBlock })
    {
        const auto r = b->getBounds();
        EXPECT_GT (testpictures::countWhere (image, { r.getX() + 20, r.getY() + 20, r.getWidth() - 40, 13 },
                               [] (juce::Colour c) { return c.getRed() > 0xf0 && c.getGreen() > 0xf0 && c.getBlue() > 0xf0; }), 0);
    }
    auto lightGreyIn = [&] (XGUICTLModuleComponent* b)
    {
        const auto r = b->getBounds();
        return testpictures::countWhere (image, { r.getX() + 20, r.getY() + 50, r.getWidth() - 40, r.getHeight() - 54 },
                           [] (juce::Colour c) { return c.getRed() > 0x90 && std::abs (c.getRed() - c.getBlue()) < 12
                                                        && std::abs (c.getRed() - c.getGreen()) < 12; });
    };
    EXPECT_GT (lightGreyIn (inBlock), 0);
    EXPECT_GT (lightGreyIn (binaryBlock), 0);
    EXPECT_EQ (lightGreyIn (numericBlock), 0);
    // The partly selected link thin and dark blue, the whole one orange, the loop red.
    auto countColour = [&] (XGUILink* l, juce::Colour colour)
    {
        return testpictures::countWhere (image, l->getBounds(), [colour] (juce::Colour c) { return c == colour; });
    };
    EXPECT_GT (testpictures::countWhere (image, partial->getBounds(),
                           [] (juce::Colour c) { return c.getBlue() > c.getRed() + 40 && c.getBlue() > c.getGreen() + 40; }), 0);
    EXPECT_EQ (countColour (partial, juce::Colours::orange), 0);
    EXPECT_GT (countColour (whole, juce::Colours::orange), 0);
    EXPECT_GT (countColour (loopBack, juce::Colours::red), 0);
    EXPECT_GT (countColour (loopOut, juce::Colours::red), 0);

    // A linked pin in opaque pink; an unlinked one in translucent pink over its block.
    auto pinColour = [&] (XGUICTLModuleComponent* b, bool output, int index)
    {
        auto* pin = (output ? b->outputPins : b->inputPins)[index];
        const auto at = pin->getBoundsInParent().getPosition() + b->getPosition();
        return image.getPixelAt (at.x + 7, at.y + 4);
    };
    EXPECT_EQ (pinColour (notBlock, false, 0), juce::Colour (0xffffc0cb));
    EXPECT_EQ (pinColour (andBlock, false, 1), juce::Colour (0xffffc0cb));
    auto* freePin = binaryBlock->outputPins[0];
    const auto freeAt = freePin->getBoundsInParent().getPosition() + binaryBlock->getPosition();
    const auto body = canvas.overlaidWith (XGUIConstant::C_controlAllowDropColour);
    EXPECT_TRUE (near (image.getPixelAt (freeAt.x + 7, freeAt.y + 4), over (body, XGUIConstant::C_ctlIOColour), 6))
        << text (image.getPixelAt (freeAt.x + 7, freeAt.y + 4)) << " over " << text (body);
}

} // namespace logicschematicscreenshottest
