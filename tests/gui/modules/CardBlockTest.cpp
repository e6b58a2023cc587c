/*
 * Checks the physical I/O card blocks of a DSP design. For each card model, slot and audio kind it
 * checks the block's colour and caption, the caption's placement, mouse handling and text colour,
 * the tooltip, and that painting uses the card colour. Each case makes a card component through
 * the fixture's make, sets its slot and name override, then builds the block with blockOf and lays
 * it out before reading it. Expansion modules and a block without a model get the Dante or general
 * card colour and no caption at all.
 */
#include "gui/modules/ModuleBlockTestSupport.h"

namespace cardblocktest
{

using namespace dspguitest;

namespace
{
    // The closing note shared by most card tooltips.
    const juce::String C_note = "\n\nNote: that each channel can only be connected to one and only one other channel.";
    const juce::String C_audioTip = "This module represent the physical audio I/O card. You can connect the audio channel to Audio Input module or Audio Output module." + C_note;
    const juce::String C_logicTip = "This module represent the physical logic I/O card. You can connect the logic channel to Logic Input module or Logic Output module." + C_note;
}

TEST_F (ModuleBlockTest, CardBlocksByKindAndDirection)
{
    // Expected values: body is the ARGB card colour, caption the label text, height its font
    // height and captionX its left edge.
    struct Case
    {
        VelmarObjectID id;
        juce::uint32 slot;
        int audioKind;
        const char* nameOverride;
        juce::uint32 body;
        const char* caption;
        float height;
        int captionX;
        juce::String tooltip;
    };
    // Input cards put their caption at x 5 and output cards at x 25; a name override replaces the
    // "S" slot caption and shrinks the font from 50 to 30.
    const Case cases[] = {
        { 65527, 3, 0, "", 0xff60a060, "S3", 50.0f, 5, C_audioTip },                 // analogue input
        { 65526, 3, 0, "", 0xff8273ff, "S3", 50.0f, 25, C_audioTip },                // analogue output
        { 65526, 4, 0, "Stage Left", 0xff8273ff, "Stage Left", 30.0f, 25, C_audioTip },
        { 65515, 5, 1, "", 0xff808080, "S5", 50.0f, 5, C_audioTip },                 // AES/EBU
        { 65512, 6, 2, "", 0xffc0c0c0, "S6", 50.0f, 25, C_audioTip },                // USB
        { 65527, 7, 9, "", 0xff60a060, "S7", 50.0f, 5, C_audioTip },                 // unknown audio kind
        { 65525, 31, 0, "", 0xffc0c0ff, "Dante", 30.0f, 5,
          "This module represent the physical Dante network audio I/O card. You can connect the audio channel to Audio Input module or Audio Output module." + C_note },
        { 65520, 32, 0, "", 0xffc0c0ff, "Action Trigger", 30.0f, 25,
          "This action trigger module configure what action need to be taken when certain logic input channel of this module is ON. "
          "You can connect up this module input pin to the Logic Output Module output channel. Double click on this module to configure the action."
          "\n\nNote: that each channel can only be connected to one and only one other channel" },
        { 65511, 33, 0, "", 0xffc0c0ff, "Network Logic", 20.0f, 5,
          "This module represent the physical network logic I/O card. You can connect the logic channel to Logic Input module or Logic Output module." + C_note },
        { 65508, 34, 0, "", 0xffc0c0ff, "Network Voltage", 20.0f, 25,
          "This module represent the physical network voltage I/O card. You can connect the voltage channel to Voltage Input module or Voltage Output module." + C_note },
        { 65523, 2, 0, "", 0xffe0a050, "S2", 50.0f, 5, C_logicTip },                 // logic input
        { 65522, 2, 0, "", 0xffd06a3e, "S2", 50.0f, 25, C_logicTip },                // logic output
        { 65505, 8, 0, "", 0xffd06a3e, "S8", 50.0f, 25, C_logicTip },                // relay
        { 65521, 9, 0, "", 0xffe0a050, "S9", 50.0f, 5,
          "This module represent the physical control input card. You can connect the control channel to Control Input module." + C_note },
        { 65507, 10, 0, "", 0xffe4cd05, "S10", 50.0f, 5, "" },                        // serial: no tooltip
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " slot " + juce::String (c.slot));
        auto* card = make<XDSPPhysicalIOCardComponent> (c.id, (juce::uint16) (100 + c.slot), VELMAR_DSP_TYPE_ORVANE);
        ASSERT_NE (card, nullptr);
        card->XsetCardSlotNumber (c.slot, 4);
        card->nameOverride = c.nameOverride;
        // Only audio cards carry an audio kind; the unknown kind 9 case keeps the analogue input
        // colour and tooltip.
        if (auto* audio = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (card))
            audio->audioCardKind = c.audioKind;
        auto* block = blockOf<XGUIDSPPhysicalIOCardComponent> (card, false);
        ASSERT_NE (block, nullptr);
        // The caption child is added here, and laying the block out at its own size places it.
        block->XinstantiateGUIChildObject();
        block->setBounds (0, 0, block->width, block->height);
        block->resized();

        EXPECT_EQ (block->XgetCardColour().getARGB(), c.body);
        EXPECT_EQ (block->caption.getText(), juce::String (c.caption));
        EXPECT_FLOAT_EQ (block->caption.getFont().getHeight(), c.height);
        EXPECT_EQ (block->caption.getParentComponent(), block);
        bool clicks = true, childClicks = true;
        // The caption ignores mouse clicks for itself and its children, so clicks land on the
        // block.
        block->caption.getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (childClicks);
        // The caption sits 20 below the top and is 30 narrower and 25 shorter than the block.
        EXPECT_EQ (block->caption.getBounds(), juce::Rectangle<int> (c.captionX, 20, block->width - 30, block->height - 25));
        EXPECT_EQ (block->caption.findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_EQ (block->getTooltip(), c.tooltip);

        // Painted in the card colour whatever the valid flag says.
        card->XsetModuleValid (false);
        const auto image = paintInto (*block, block->width, block->height);
        // A pixel 4 in from the bottom-right corner samples the body.
        EXPECT_EQ (image.getPixelAt (block->width - 4, block->height - 4).getARGB(), c.body);
    }
}

TEST_F (ModuleBlockTest, ExpansionModuleBlocksAreDanteColouredWithoutCaption)
{
    for (VelmarObjectID id : { 137, 138 })
    {
        auto* module = make (id, (juce::uint16) id);
        // Both expansion module IDs use GUI object 500002.
        EXPECT_EQ (module->guiObjectID, 500002);
        auto* block = blockOf<XGUIDSPPhysicalIOCardComponent> (module, false);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (block->XgetCardColour(), XGUIConstant::C_dspModuleDanteCardColour);
        EXPECT_TRUE (block->caption.getText().isEmpty());
        // No caption is added as a child at all.
        EXPECT_EQ (block->caption.getParentComponent(), nullptr);
        EXPECT_TRUE (block->getTooltip().isEmpty());
        module->XsetModuleValid (false);
        const auto image = paintInto (*block, block->width, block->height);
        EXPECT_EQ (image.getPixelAt (block->width / 2, block->height - 4), XGUIConstant::C_dspModuleDanteCardColour);
    }
    // Without a model: the general card colour, no caption.
    XGUIDSPPhysicalIOCardComponent orphan (nullptr);
    EXPECT_EQ (orphan.XgetCardColour(), XGUIConstant::C_dspModulePhysicalIOCardColour);
    EXPECT_EQ (orphan.caption.getParentComponent(), nullptr);
}

} // namespace cardblocktest
