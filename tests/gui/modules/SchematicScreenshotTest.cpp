#include "gui/modules/DSPGUITestSupport.h"
#include "gui/modules/XGUIDSPIOModuleComponent.h"
#include "gui/modules/XGUIDSPPhysicalIOCardComponent.h"
#include "editors/XBaseEditor.h"
#include "support/FoundationTestSupport.h"
#include "support/ScriptedUserPrompt.h"
#include "support/XTestPictures.h"

namespace schematicscreenshottest
{

using namespace dspguitest;

// A schematic editor with a processing chain, IO modules with and without physical IO, every
// card kind linked to the IO modules, a selected link, a loop, an invalid module and a
// 3rd-party marker; the picture is kept in the build's test-artefacts folder.
TEST_F (DSPGUITest, ScreenshotOfASchematicWithEveryBlockKind)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    XScriptedUserPrompt prompt;

    auto place = [] (XSizableComponent* m, int x, int y) { m->x = x; m->y = y; m->width = 110; m->height = 70; };
    // Cards: two rows across the top.
    const struct { VelmarObjectID id; juce::uint32 slot; int kind; } cards[] = {
        { 65527, 1, 0 }, { 65526, 1, 0 }, { 65515, 2, 1 }, { 65512, 3, 2 }, { 65525, 31, 0 }, { 65524, 31, 0 },
        { 65520, 32, 0 }, { 65511, 33, 0 }, { 65508, 34, 0 }, { 65523, 4, 0 }, { 65522, 4, 0 }, { 65505, 5, 0 },
        { 65521, 6, 0 }, { 65507, 7, 0 },
    };
    juce::Array<XDSPPhysicalIOCardComponent*> made;
    for (int i = 0; i < (int) std::size (cards); ++i)
    {
        auto* card = make<XDSPPhysicalIOCardComponent> (cards[i].id, (juce::uint16) (40 + i), VELMAR_DSP_TYPE_ORVANE);
        card->XsetCardSlotNumber (cards[i].slot, 2);
        if (auto* audio = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (card))
            audio->audioCardKind = cards[i].kind;
        place (card, 10 + (i % 7) * 170, 10 + (i / 7) * 90);
        made.add (card);
    }
    made[1]->nameOverride = "Stage Left";

    // IO modules of the older family: one with physical IO, one without; processing modules.
    auto* audioIn = make<XDSPIOModuleComponent> (moduletest::C_audioIn, 10, VELMAR_DSP_TYPE_KALIMBRE, 2);
    auto* audioOut = make<XDSPIOModuleComponent> (moduletest::C_audioOut, 11, VELMAR_DSP_TYPE_KALIMBRE, 2);
    audioIn->XsetPhysicalOutputConnection (2);
    auto* first = make (moduletest::C_gain, 20, VELMAR_DSP_TYPE_KALIMBRE, 2, 2);
    auto* second = make (moduletest::C_gain, 21, VELMAR_DSP_TYPE_KALIMBRE, 2, 2);
    auto* invalid = make (moduletest::C_gain, 22, VELMAR_DSP_TYPE_KALIMBRE, 1, 1);
    invalid->XsetModuleValid (false);
    place (audioIn, 10, 260);
    place (first, 260, 260);
    place (second, 520, 260);
    place (audioOut, 800, 260);
    place (invalid, 260, 420);
    first->name = "Gain A";
    second->name = "Gain B";
    invalid->name = "Invalid";

    // Newer-family IO modules with physical points, linked to the cards below.
    auto* orvaneIn = make<XDSPIOModuleComponent> (moduletest::C_orvaneAudioIn, 12, VELMAR_DSP_TYPE_ORVANE, 2);
    auto* orvaneOut = make<XDSPIOModuleComponent> (moduletest::C_orvaneAudioOut, 13, VELMAR_DSP_TYPE_ORVANE, 2);
    place (orvaneIn, 520, 420);
    place (orvaneOut, 800, 420);

    auto editor = std::make_unique<XBaseEditor> (&schematic);
    editor->setBounds (0, 0, 1200, 520);
    editor->XinstantiateContainerGUIComponent();
    juce::DocumentWindow window ("Schematic", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);

    // Links made while the editor shows the blocks: card points to the IO modules, the chain,
    // and a loop between the two gains.
    link (made[0], 0, orvaneIn, 0);
    link (made[0], 1, orvaneIn, 1);
    link (audioIn, 0, first, 0);
    link (first, 0, second, 0);
    link (second, 0, audioOut, 0);
    link (orvaneOut, 0, made[1], 0);
    link (first, 1, second, 1);
    link (second, 1, first, 1);
    XdeliverPostedMessages();

    auto* firstBlock = dynamic_cast<XGUIDSPModuleComponent*> (editor->XgetChildComponent (first->componentID));
    auto* secondBlock = dynamic_cast<XGUIDSPModuleComponent*> (editor->XgetChildComponent (second->componentID));
    auto* inBlock = dynamic_cast<XGUIDSPIOModuleComponent*> (editor->XgetChildComponent (audioIn->componentID));
    ASSERT_NE (firstBlock, nullptr);
    ASSERT_NE (secondBlock, nullptr);
    ASSERT_NE (inBlock, nullptr);
    firstBlock->Xset3rdPartyControlHighlightState (true);

    // The selected link: first gain to second gain, wholly selected.
    auto* selectedLink = firstBlock->outputPins[0]->outputLinks[0];
    ASSERT_NE (selectedLink, nullptr);
    for (auto& flag : selectedLink->cornerSelected)
        flag = true;
    editor->XguiLinkSingleSelectRequestHandler (selectedLink);
    ASSERT_TRUE (selectedLink->selected);
    // The loop through the second channels.
    auto* loopOut = firstBlock->outputPins[1]->outputLinks[0];
    auto* loopBack = secondBlock->outputPins[1]->outputLinks[0];
    loopOut->XshowLinkLoop (true);
    loopBack->XshowLinkLoop (true);
    XdeliverPostedMessages();

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "dsp", "schematic.png"));

    // Card bodies in their kind's colour, near their bottom-right corner.
    const juce::uint32 colours[] = { 0xff60a060, 0xff8273ff, 0xff808080, 0xffc0c0c0, 0xffc0c0ff, 0xffc0c0ff, 0xffc0c0ff,
                                     0xffc0c0ff, 0xffc0c0ff, 0xffe0a050, 0xffd06a3e, 0xffd06a3e, 0xffe0a050, 0xffe4cd05 };
    for (int i = 0; i < made.size(); ++i)
    {
        auto* block = dynamic_cast<XGUIDSPPhysicalIOCardComponent*> (editor->XgetChildComponent (made[i]->componentID));
        ASSERT_NE (block, nullptr) << i;
        const auto b = block->getBounds();
        EXPECT_EQ (image.getPixelAt (b.getX() + b.getWidth() / 2, b.getBottom() - 4).getARGB(), colours[i]) << i;
    }
    // The processing module's body, the invalid module's dark red over the canvas.
    const auto fb = firstBlock->getBounds();
    EXPECT_EQ (image.getPixelAt (fb.getCentreX(), fb.getBottom() - 4), XGUIConstant::C_dspModuleDefaultBaseColour);
    auto* invalidBlock = dynamic_cast<XGUIComponent*> (editor->XgetChildComponent (invalid->componentID));
    const auto ib = dynamic_cast<juce::Component*> (invalidBlock)->getBounds();
    const auto dark = image.getPixelAt (ib.getCentreX(), ib.getBottom() - 4);
    EXPECT_GT (dark.getRed(), dark.getGreen() + 20) << dark.toDisplayString (true);
    // The 3rd-party marker's red disc in the first gain's top left corner.
    EXPECT_EQ (image.getPixelAt (fb.getX() + 5, fb.getY() + 5), juce::Colours::red);
    // "Active Physical IO" in lime on the input module, "No Physical IO" in grey on the output module.
    const auto inb = inBlock->getBounds();
    EXPECT_GT (testpictures::countWhere (image, { inb.getX() + 3, inb.getY() + 20, inb.getWidth() - 6, 13 },
                           [] (juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 80 && c.getBlue() < 80; }), 0);
    auto* outBlock = dynamic_cast<juce::Component*> (editor->XgetChildComponent (audioOut->componentID));
    const auto ob = outBlock->getBounds();
    EXPECT_EQ (testpictures::countWhere (image, { ob.getX() + 3, ob.getY() + 20, ob.getWidth() - 6, 13 },
                           [] (juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 80 && c.getBlue() < 80; }), 0);
    // The selected link in orange, the loop in red.
    EXPECT_GT (testpictures::countWhere (image, selectedLink->getBounds(), [] (juce::Colour c) { return c == XGUIConstant::C_highlightedLinkColour; }), 0);
    EXPECT_GT (testpictures::countWhere (image, loopBack->getBounds(), [] (juce::Colour c) { return c == juce::Colours::red; }), 0);
    // A card's linked physical point is opaque green, an unlinked one translucent.
    auto* cardBlock = dynamic_cast<XGUIDSPPhysicalIOCardComponent*> (editor->XgetChildComponent (made[0]->componentID));
    auto* linkedPin = cardBlock->outputPins[0];
    const auto pinAt = linkedPin->getBoundsInParent().getPosition() + cardBlock->getPosition();
    EXPECT_GT (testpictures::countWhere (image, { pinAt.x, pinAt.y, 15, 8 }, [] (juce::Colour c) { return c == XGUIConstant::C_physicalIOConnectedColour; }), 0);
    auto* freePin = dynamic_cast<XGUIDSPPhysicalIOCardComponent*> (editor->XgetChildComponent (made[2]->componentID))->outputPins[0];
    const auto freeAt = freePin->getBoundsInParent().getPosition() + freePin->getParentComponent()->getPosition();
    EXPECT_EQ (testpictures::countWhere (image, { freeAt.x, freeAt.y, 15, 8 }, [] (juce::Colour c) { return c == XGUIConstant::C_physicalIOConnectedColour; }), 0);
}

} // namespace schematicscreenshottest
