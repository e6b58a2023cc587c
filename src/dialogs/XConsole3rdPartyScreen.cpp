/*
 * Edits a working copy of a 3rd-party parameter in three sections: device, value format and
 * commands. Each handler writes the edit into workingCopy. When byte lengths may have moved, it
 * refills the position combos with xreconstructComboBox. It then ends with xreloadValueToScreen,
 * which pushes the copy back into every widget without notifications and caches the flags that
 * paint needs. paint draws shaded command blocks and byte previews through
 * XConsole3rdPartyByteView. A connection test runs on a worker thread that a timer polls, and
 * XapplyToTarget copies the finished copy to the target parameter.
 */
#include "dialogs/XConsole3rdPartyScreen.h"
#include "dialogs/XConsole3rdPartyTestDialog.h"
#include "controls/XControlBaseComponent.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "live/XDSP3rdPartyTestProcessor.h"
#include "localisation/XTextTables.h"
#include <cmath>

namespace thirdpartyscreen
{
    // These values are rows of the label text table, read through label().
    enum LabelRow
    {
        LABEL_OK = 79, LABEL_CANCEL = 80, LABEL_WARNING = 341,
        LABEL_DEVICE_CONFIG = 427, LABEL_VALUE_FORMAT_GROUP = 428, LABEL_DEVICE_IP = 429, LABEL_PORT = 430,
        LABEL_PROTOCOL = 431, LABEL_SOURCE_FORMAT = 432, LABEL_VALUE_FORMAT = 433, LABEL_WRITE_COMMAND = 434,
        LABEL_READ_COMMAND = 436, LABEL_EXPECTED_RESULT = 437, LABEL_START_BYTE = 442, LABEL_END_BYTE = 444,
        LABEL_CHECKSUM_TYPE = 445, LABEL_START_AT = 446, LABEL_LENGTH = 447, LABEL_KEEP_CONNECTED = 450,
        LABEL_NONE = 453, LABEL_ASCII_STRING = 461, LABEL_HEX_VALUES = 463, LABEL_VALUE_POSITION = 471,
        LABEL_COMMANDS_GROUP = 476, LABEL_HEX = 478, LABEL_ENTERED_COMMAND = 480, LABEL_TEST_WRITE = 482,
        LABEL_TEST_READ = 483, LABEL_CONNECTION_TEST = 509, LABEL_PRESS_TEST = 510, LABEL_TEST_IN_PROGRESS = 511,
        LABEL_CONNECTION_OK = 512, LABEL_CONNECTION_FAILED = 513, LABEL_DESCRIPTION = 559
    };

    enum LiteralRow
    {
        LITERAL_INVALID_IP = 53, LITERAL_INVALID_PORT = 143, LITERAL_MAX_BELOW_MIN = 145,
        LITERAL_MIN_ABOVE_MAX = 146, LITERAL_TEST_RUNNING = 158
    };

    constexpr int C_rowHeight = 20;

    static const juce::String& label (int row) { return XLabelText::get (row); }

    static bool xisUsableAddress (const juce::String& text)
    {
        juce::uint8 ip[4] = {};
        // An address that parses but has all four parts zero is refused as well.
        return XUtility::XconvertStringToIPAddress (text, ip) && (ip[0] | ip[1] | ip[2] | ip[3]) != 0;
    }

}

// Index i of each table names stored type i. The combos use i + 1 as the item id because JUCE
// combo item ids must be nonzero.
const juce::int32 XConsole3rdPartyScreen::C_transportTypeNameID[2] = { 451, 452 };
const juce::int32 XConsole3rdPartyScreen::C_checkSumTypeNameID[4] = { 453, 458, 459, 460 };
const juce::int32 XConsole3rdPartyScreen::C_valueFormatNameID[6] = { 453, 466, 467, 468, 469, 460 };

XConsole3rdPartyScreen::XConsole3rdPartyScreen()
{
    const auto left = juce::Justification::centredLeft;
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_DESCRIPTION), 0, 70, 20);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_DEVICE_IP), 0, 70, 45);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_PORT), 0, 70, 70);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_PROTOCOL), 0, 70, 95);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_VALUE_FORMAT), 1, 70, 20);
    // Pointers are kept to the captions whose visibility xreloadValueToScreen switches.
    valueMaxCaption = &xaddCaption ("Control Value Max", 1, 70, 45);
    // Captions with xFromCentre take their x from the middle of the width, so they follow resizes.
    valueMinCaption = &xaddCaption ("Control Value Min", 1, 20, 45, 100, juce::Justification::centredRight, true);
    decimalsCaption = &xaddCaption ("Num of decimal", 1, 70, 70);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_SOURCE_FORMAT), 2, 70, 20, 130);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_CHECKSUM_TYPE), 2, 70, 45, 130);
    checksumStartCaption = &xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_START_AT), 2, -20, 45, 100, juce::Justification::centredRight, true);
    checksumLengthCaption = &xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_LENGTH), 2, 170, 45, 50, juce::Justification::centredRight, true);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_WRITE_COMMAND), 2, 70, 145);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_READ_COMMAND), 2, 70, 345);
    xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_EXPECTED_RESULT), 2, 70, 495);
    for (int row = 0; row < 2; ++row)
    {
        const int y = row == 0 ? 170 : 520;
        // Slots 0 to 2 serve the write command and slots 3 to 5 the expected reply. Each group has
        // a position caption plus a start caption and a length caption.
        positionCaptions[row * 3] = &xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_VALUE_POSITION), 2, 260, y, 170, left);
        positionCaptions[row * 3 + 1] = &xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_START_AT), 2, -20, y, 100, juce::Justification::centredRight, true);
        positionCaptions[row * 3 + 2] = &xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_LENGTH), 2, 170, y, 50, juce::Justification::centredRight, true);
    }
    Caption** viewCaptions[3] = { writeViewCaptions, readViewCaptions, replyViewCaptions };
    const int viewTops[3] = { 192, 392, 542 };
    for (int view = 0; view < 3; ++view)
    {
        // Each byte view gets two captions, one on its token row and one on its hex row, 14 apart,
        // which matches the byte view's cell height.
        viewCaptions[view][0] = &xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_ENTERED_COMMAND), 2, 70, viewTops[view], 130);
        viewCaptions[view][1] = &xaddCaption (thirdpartyscreen::label (thirdpartyscreen::LABEL_HEX), 2, 70, viewTops[view] + 14, 130);
    }

    xinitEditor (descriptionEditor, "description");
    xinitEditor (ipEditor, "deviceIP");
    xinitEditor (portEditor, "port");
    xinitEditor (maxEditor, "valueMax");
    xinitEditor (minEditor, "valueMin");
    xinitEditor (writeEditor, "writeCommand");
    xinitEditor (readEditor, "readCommand");
    xinitEditor (replyEditor, "expectedResult");

    connectionTestButton.setButtonText (thirdpartyscreen::label (thirdpartyscreen::LABEL_CONNECTION_TEST));
    testWriteButton.setButtonText (thirdpartyscreen::label (thirdpartyscreen::LABEL_TEST_WRITE));
    testReadButton.setButtonText (thirdpartyscreen::label (thirdpartyscreen::LABEL_TEST_READ));
    keepConnectedToggle.setButtonText (thirdpartyscreen::label (thirdpartyscreen::LABEL_KEEP_CONNECTED));
    xinitButton (connectionTestButton, "connectionTest");
    xinitButton (testWriteButton, "testWrite");
    xinitButton (testReadButton, "testRead");
    xinitButton (keepConnectedToggle, "keepConnected");
    xinitButton (writeToggle, "writeEnable");
    xinitButton (readToggle, "readEnable");

    connectionStatusLabel.setComponentID ("connectionStatus");
    connectionStatusLabel.setFont (XLookAndFeel::C_fontSizeLarge);
    connectionStatusLabel.setJustificationType (left);
    addAndMakeVisible (connectionStatusLabel);

    xinitCombo (transportCombo, "transport");
    for (int i = 0; i < (int) std::size (C_transportTypeNameID); ++i)
        transportCombo.addItem (thirdpartyscreen::label (C_transportTypeNameID[i]), i + 1);
    xinitCombo (valueFormatCombo, "valueFormat");
    for (int i = 0; i < (int) std::size (C_valueFormatNameID); ++i)
        valueFormatCombo.addItem (thirdpartyscreen::label (C_valueFormatNameID[i]), i + 1);
    xinitCombo (decimalsCombo, "decimals");
    // The decimals combo offers 0 to 3, with ids 1 to 4.
    for (int i = 0; i < 4; ++i)
        decimalsCombo.addItem (juce::String (i), i + 1);
    xinitCombo (stringFormatCombo, "stringFormat");
    stringFormatCombo.addItem (thirdpartyscreen::label (thirdpartyscreen::LABEL_ASCII_STRING), 1);
    stringFormatCombo.addItem (thirdpartyscreen::label (thirdpartyscreen::LABEL_HEX_VALUES), 2);
    xinitCombo (checksumCombo, "checksumType");
    for (int i = 0; i < (int) std::size (C_checkSumTypeNameID); ++i)
        checksumCombo.addItem (thirdpartyscreen::label (C_checkSumTypeNameID[i]), i + 1);
    xinitCombo (checksumStartCombo, "checksumStart");
    xinitCombo (checksumLengthCombo, "checksumLength");
    xinitCombo (startByteCombo, "startByte");
    xinitCombo (endByteCombo, "endByte");
    // The start list offers none plus bytes 1 to 255, using the byte as the id; the end list also
    // offers CR and LF. comboBoxChanged reads ids from C_noMarkerID upward as marker types and
    // lower ids as raw bytes.
    startByteCombo.addItem (thirdpartyscreen::label (thirdpartyscreen::LABEL_NONE), C_noMarkerID);
    endByteCombo.addItem (thirdpartyscreen::label (thirdpartyscreen::LABEL_NONE), C_noMarkerID);
    endByteCombo.addItem ("CR", C_crMarkerID);
    endByteCombo.addItem ("LF", C_lfMarkerID);
    for (int byte = 1; byte <= 255; ++byte)
    {
        const auto text = juce::String::toHexString (byte).paddedLeft ('0', 2);
        startByteCombo.addItem (text, byte);
        endByteCombo.addItem (text, byte);
    }
    xinitCombo (writeStartCombo, "writeValueStart");
    xinitCombo (writeLengthCombo, "writeValueLength");
    xinitCombo (replyStartCombo, "replyValueStart");
    xinitCombo (replyLengthCombo, "replyValueLength");

    // This is the same height that XsetupDialog sets.
    setSize (C_leastWidth, C_commandTop + 700);
}

XConsole3rdPartyScreen::~XConsole3rdPartyScreen()
{
    // Clearing the target first makes every listener callback during teardown return early. The
    // timer stops before the worker is touched, so timerCallback cannot see it reset, and
    // XstopAndWait finishes the thread before the object is destroyed.
    targetParameter = nullptr;
    stopTimer();
    if (connectionWorker != nullptr)
        connectionWorker->XstopAndWait();
    connectionWorker.reset();
}

void XConsole3rdPartyScreen::XsetApplies (bool reads, bool writes)
{
    // Both flags are read by paint and xreloadValueToScreen, so they must be set before the next
    // reload.
    JUCE_ASSERT_MESSAGE_THREAD
    readApplies = reads;
    writeApplies = writes;
}

bool XConsole3rdPartyScreen::XisConnectionTestRunning() const
{
    // No worker, or a finished one, counts as not running.
    return connectionWorker != nullptr && ! connectionWorker->XisFinished();
}

//==============================================================================
XConsole3rdPartyScreen::Caption& XConsole3rdPartyScreen::xaddCaption (const juce::String& text, int section, int x, int y,
                                                                      int width, juce::Justification justification,
                                                                      bool xFromCentre)
{
    // The position is stored relative to the caption's section and resolved in resized. The
    // component id joins text, section and y, for example caption:Control Value Max:1:45.
    auto* caption = captions.add (new Caption());
    caption->section = section;
    caption->x = x;
    caption->y = y;
    caption->width = width;
    caption->xFromCentre = xFromCentre;
    caption->label.setText (text, juce::dontSendNotification);
    caption->label.setFont (XLookAndFeel::C_fontSizeLarge);
    caption->label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    caption->label.setJustificationType (justification);
    caption->label.setComponentID ("caption:" + text + ":" + juce::String (section) + ":" + juce::String (y));
    addAndMakeVisible (caption->label);
    return *caption;
}

void XConsole3rdPartyScreen::xinitEditor (juce::TextEditor& editor, const juce::String& id)
{
    editor.setComponentID (id);
    editor.setFont (XLookAndFeel::C_fontSizeLarge);
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    editor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    // Every editor, combo and button reports to this screen, which tells them apart by address.
    editor.addListener (this);
    addAndMakeVisible (editor);
}

void XConsole3rdPartyScreen::xinitCombo (juce::ComboBox& box, const juce::String& id)
{
    box.setComponentID (id);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    box.addListener (this);
    addAndMakeVisible (box);
}

void XConsole3rdPartyScreen::xinitButton (juce::Button& button, const juce::String& id)
{
    button.setComponentID (id);
    button.addListener (this);
    addAndMakeVisible (button);
}

void XConsole3rdPartyScreen::xwarn (const juce::String& message)
{
    // This is only a notice: the answer is not used, and the caller keeps or restores the old
    // value on its own.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, thirdpartyscreen::label (thirdpartyscreen::LABEL_WARNING), message,
                                                     thirdpartyscreen::label (thirdpartyscreen::LABEL_OK), thirdpartyscreen::label (thirdpartyscreen::LABEL_CANCEL));
}

//==============================================================================
void XConsole3rdPartyScreen::resized()
{
    const int w = getWidth();
    const int tops[3] = { C_deviceTop, C_valueFormatTop, C_commandTop };
    for (auto* caption : captions)
        caption->label.setBounds ((caption->xFromCentre ? w / 2 : 0) + caption->x, tops[caption->section] + caption->y,
                                  caption->width, thirdpartyscreen::C_rowHeight);

    auto place = [] (juce::Component& c, int top, int x, int y, int width) { c.setBounds (x, top + y, width, thirdpartyscreen::C_rowHeight); };
    place (descriptionEditor, C_deviceTop, 175, 20, 200);
    place (ipEditor, C_deviceTop, 175, 45, 200);
    place (connectionTestButton, C_deviceTop, 395, 45, 140);
    place (connectionStatusLabel, C_deviceTop, 545, 45, 140);
    place (portEditor, C_deviceTop, 175, 70, 200);
    place (transportCombo, C_deviceTop, 175, 95, 200);
    place (keepConnectedToggle, C_deviceTop, 395, 95, 140);

    place (valueFormatCombo, C_valueFormatTop, 175, 20, 200);
    place (maxEditor, C_valueFormatTop, 175, 45, 200);
    // The min editor and the position combos hang off the centre, like their captions.
    place (minEditor, C_valueFormatTop, w / 2 + 125, 45, 200);
    place (decimalsCombo, C_valueFormatTop, 175, 70, 200);

    place (stringFormatCombo, C_commandTop, 205, 20, 200);
    place (checksumCombo, C_commandTop, 205, 45, 200);
    place (checksumStartCombo, C_commandTop, w / 2 + 85, 45, 50);
    place (checksumLengthCombo, C_commandTop, w / 2 + 235, 45, 50);
    place (startByteCombo, C_commandTop, 210, 105, 50);
    place (endByteCombo, C_commandTop, w - 120, 105, 50);
    place (writeToggle, C_commandTop, 175, 145, 30);
    place (writeEditor, C_commandTop, 265, 145, w - 390);
    place (writeStartCombo, C_commandTop, w / 2 + 85, 170, 50);
    place (writeLengthCombo, C_commandTop, w / 2 + 235, 170, 50);
    place (testWriteButton, C_commandTop, 265, 295, 200);
    place (readToggle, C_commandTop, 175, 345, 30);
    place (readEditor, C_commandTop, 265, 345, w - 390);
    place (replyEditor, C_commandTop, 265, 495, w - 390);
    place (replyStartCombo, C_commandTop, w / 2 + 85, 520, 50);
    place (replyLengthCombo, C_commandTop, w / 2 + 235, 520, 50);
    place (testReadButton, C_commandTop, 265, 645, 200);
}

void XConsole3rdPartyScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int tops[3] = { C_deviceTop, C_valueFormatTop, C_commandTop };
    const int heights[3] = { 130, 105, 680 };
    const juce::String titles[3] = { thirdpartyscreen::label (thirdpartyscreen::LABEL_DEVICE_CONFIG), thirdpartyscreen::label (thirdpartyscreen::LABEL_VALUE_FORMAT_GROUP), thirdpartyscreen::label (thirdpartyscreen::LABEL_COMMANDS_GROUP) };
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) tops[i], (float) (w - 100), (float) heights[i], 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (XLookAndFeel::C_fontSizeMedium);
        g.drawText (titles[i], 55, tops[i] + 2, 400, 15, juce::Justification::centredLeft, true);
    }

    const int top = C_commandTop;
    // A block that applies gets an outline. One that does not is covered with half-transparent
    // grey, so its controls look dimmed.
    auto shade = [&g] (bool applies, juce::Rectangle<int> block)
    {
        if (applies)
        {
            g.setColour (juce::Colours::darkgrey);
            g.drawRect (block);
        }
        else
        {
            g.setColour (juce::Colours::darkgrey.withAlpha ((juce::uint8) 0x7f));
            g.fillRect (block);
        }
    };
    shade (writeApplies, { 70, top + 130, w - 130, 195 });
    shade (readApplies, { 70, top + 330, w - 130, 345 });

    g.setColour (juce::Colours::black);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawFittedText (thirdpartyscreen::label (thirdpartyscreen::LABEL_START_BYTE), 100, top + 100, 100, 27, juce::Justification::centredRight, 1);
    g.drawFittedText (thirdpartyscreen::label (thirdpartyscreen::LABEL_END_BYTE), w - 230, top + 100, 100, 27, juce::Justification::centredRight, 1);
    g.setColour (XGUIConstant::C_3rdPartyStartByteColour);
    // The start and end boxes are drawn behind the marker combos, and only for markers that are
    // present.
    if (startPresent)
        g.fillRoundedRectangle (205.0f, (float) (top + 100), 60.0f, 27.0f, 5.0f);
    if (endPresent)
        g.fillRoundedRectangle ((float) (w - 125), (float) (top + 100), 60.0f, 27.0f, 5.0f);
    if (checksumPresent)
    {
        g.setColour (XGUIConstant::C_3rdPartyCheckSumColour);
        g.fillRect (60, top + 43, w - 120, 24);
    }

    if (writeToggle.getToggleState())
    {
        // This band lies behind the value position row and is drawn only when a value format is
        // chosen and the preview has bytes.
        if (valueFormatSet && writePreview.getSize() > 0)
        {
            g.setColour (XGUIConstant::C_3rdPartyDataColour);
            g.fillRect (265, top + 168, w - 390, 24);
        }
        xdrawPreview (g, writePreview, workingCopy.writeRaw, workingCopy.writeTokens, top + 195,
                      true, writeValueRange);
    }
    if (readToggle.getToggleState())
    {
        if (valueFormatSet && replyPreview.getSize() > 0)
        {
            g.setColour (XGUIConstant::C_3rdPartyDataColour);
            g.fillRect (265, top + 518, w - 390, 24);
        }
        // The read command carries no value, so it gets no value range.
        xdrawPreview (g, readPreview, workingCopy.readRaw, workingCopy.readTokens, top + 395, false, {});
        xdrawPreview (g, replyPreview, workingCopy.readResultRaw, workingCopy.readResultTokens,
                      top + 545, true, replyValueRange);
    }
}

void XConsole3rdPartyScreen::xdrawPreview (juce::Graphics& g, const juce::MemoryBlock& bytes, const juce::String& text,
                                           juce::StringArray& tokens, int top, bool hasValueRange,
                                           XConsole3rdPartyByteView::Range value)
{
    // The edits convert without tokens; the tokens of the current text are made here. The
    // bytes go to a scratch block: the stored byte form stays what the edits made.
    if (tokens.isEmpty() && text.isNotEmpty())
    {
        // The scratch block only feeds the tokenizer and is then discarded.
        juce::MemoryBlock scratch;
        workingCopy.xconvertStringToBinary (text, scratch, tokens, true);
    }
    // The framing is read from the parameter and then overridden with the flags cached by the last
    // reload, so the preview matches the combos shown.
    auto input = XConsole3rdPartyByteView::XframingOf (workingCopy);
    input.startPresent = startPresent;
    input.endPresent = endPresent;
    input.checksumPresent = checksumPresent;
    input.checksum = checksumRange;
    input.valueFormatSet = valueFormatSet;
    input.bytes = &bytes;
    input.top = top;
    // Cells start at x 262, under the editors at 265, with the start marker one cell further left.
    input.rowX = 262;
    input.startOutdented = true;
    input.hasValueRange = hasValueRange;
    input.value = value;
    input.tokens = &tokens;
    XConsole3rdPartyByteView::Xdraw (g, input);
}

//==============================================================================
void XConsole3rdPartyScreen::xfillPositions (juce::ComboBox& box, int first, int last)
{
    // Numbering starts at 1 even if first is lower; a last below that start adds no items.
    for (int n = juce::jmax (1, first); n <= last; ++n)
        box.addItem (juce::String (n), n);
}

void XConsole3rdPartyScreen::xreconstructComboBox()
{
    auto& p = workingCopy;
    // The lengths of the start and end markers bound the positions, so checksum and value ranges
    // cannot reach into the markers.
    const int s = p.startLength, e = p.endLength;
    // Everything is cleared without notifications, so comboBoxChanged does not fire while the
    // boxes are refilled.
    for (auto* box : { &checksumStartCombo, &checksumLengthCombo, &writeStartCombo, &writeLengthCombo, &replyStartCombo,
                       &replyLengthCombo })
        box->clear (juce::dontSendNotification);

    int shortest = 0;
    // The shortest non-empty binary form bounds the checksum choices, because one checksum setting
    // serves every message. Empty forms are skipped.
    for (const auto* form : { &p.writeBinary, &p.readBinary, &p.readResultBinary })
        if (form->getSize() > 0 && (shortest == 0 || (int) form->getSize() < shortest))
            shortest = (int) form->getSize();
    const bool checksumChoices = shortest >= 1 && (p.checksumType == 1 || p.checksumType == 2);
    if (checksumChoices)
    {
        // For example, with a shortest form of 10 bytes, one start byte, one end byte and a
        // checksum length of 2, the start combo offers 2 to 8. With a start of 8, the length combo
        // offers 1 to min(2, 10 - 1 - 8 + 1) = 2.
        xfillPositions (checksumStartCombo, s + 1, shortest - e - (p.checksumLength > 1 ? p.checksumLength - 1 : 0));
        xfillPositions (checksumLengthCombo, 1, juce::jmin (2, shortest - e - p.checksumStart + 1));
    }
    checksumStartCombo.setEnabled (checksumChoices);
    checksumLengthCombo.setEnabled (checksumChoices);

    auto fillValue = [&] (juce::ComboBox& startBox, juce::ComboBox& lengthBox, int length, int start, int valueLength)
    {
        // Value positions need bytes in this message and a chosen value format.
        const bool choices = length > 0 && p.valueFormat != VELMAR_3RD_PARTY_VALUE_NONE;
        if (choices)
        {
            xfillPositions (startBox, s + 1, length - e - (valueLength > 1 ? valueLength - 1 : 0));
            switch (p.valueFormat)
            {
                // Decimal text may run from the start up to the end marker. Binary formats offer
                // only their fixed width of 4, 2, 1 or 3 bytes.
                case VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT: xfillPositions (lengthBox, 1, length - e - start + 1); break;
                case VELMAR_3RD_PARTY_VALUE_INT32:        xfillPositions (lengthBox, 4, 4); break;
                case VELMAR_3RD_PARTY_VALUE_UINT16:       xfillPositions (lengthBox, 2, 2); break;
                case VELMAR_3RD_PARTY_VALUE_INT8:         xfillPositions (lengthBox, 1, 1); break;
                case VELMAR_3RD_PARTY_VALUE_BASE96:       xfillPositions (lengthBox, 3, 3); break;
                default: break;
            }
        }
        startBox.setEnabled (choices);
        lengthBox.setEnabled (choices);
    };
    fillValue (writeStartCombo, writeLengthCombo, (int) p.writeBinary.getSize(), p.writeValueStart, p.writeValueLength);
    fillValue (replyStartCombo, replyLengthCombo, (int) p.readResultBinary.getSize(), p.readResultValueStart,
               p.readResultValueLength);
}

void XConsole3rdPartyScreen::xshowConnectionState()
{
    juce::String text;
    juce::Colour colour;
    switch (workingCopy.testStatus)
    {
        // Status 1 means in progress, 2 connected and 3 failed. Anything else, such as the 0 set
        // on opening or after an address change, asks the user to press the test.
        case 1:  text = thirdpartyscreen::label (thirdpartyscreen::LABEL_TEST_IN_PROGRESS);  colour = juce::Colours::blue; break;
        case 2:  text = thirdpartyscreen::label (thirdpartyscreen::LABEL_CONNECTION_OK);     colour = juce::Colours::green; break;
        case 3:  text = thirdpartyscreen::label (thirdpartyscreen::LABEL_CONNECTION_FAILED); colour = juce::Colours::red; break;
        default: text = thirdpartyscreen::label (thirdpartyscreen::LABEL_PRESS_TEST);        colour = XGUIConstant::C_dialogScreenTextColour; break;
    }
    connectionStatusLabel.setText (text, juce::dontSendNotification);
    connectionStatusLabel.setColour (juce::Label::textColourId, colour);
    // The button stays disabled while a test is running.
    connectionTestButton.setEnabled (workingCopy.testStatus != 1);
}

void XConsole3rdPartyScreen::xreloadValueToScreen()
{
    auto& p = workingCopy;
    // 1. What painting needs.
    startPresent = p.startByteType != 0;
    endPresent = p.endByteType != 0;
    checksumPresent = p.checksumType != 0;
    valueFormatSet = p.valueFormat != VELMAR_3RD_PARTY_VALUE_NONE;
    checksumRange = { p.checksumStart, p.checksumStart + p.checksumLength };
    // The previews are copies of the binary forms, so paint shows what the last conversion
    // produced.
    writePreview.replaceAll (p.writeBinary.getData(), p.writeBinary.getSize());
    readPreview.replaceAll (p.readBinary.getData(), p.readBinary.getSize());
    replyPreview.replaceAll (p.readResultBinary.getData(), p.readResultBinary.getSize());
    writeValueRange = { p.writeValueStart, p.writeValueStart + p.writeValueLength };
    replyValueRange = { p.readResultValueStart, p.readResultValueStart + p.readResultValueLength };

    // 2-4. The device.
    descriptionEditor.setText (p.descriptionName, false);
    // Every setText and setSelectedId call here sends no notification, so a reload never re-enters
    // the edit handlers.
    ipEditor.setText (p.deviceIPAddress, false);
    portEditor.setText (juce::String ((juce::int64) p.port), false);
    // Transport type 0 is the only one that allows keep-connected, reading and the connection
    // test.
    const bool tcp = p.transportType == 0;
    transportCombo.setSelectedId (p.transportType + 1, juce::dontSendNotification);
    keepConnectedToggle.setToggleState (p.keepTCPConnection, juce::dontSendNotification);
    keepConnectedToggle.setVisible (tcp);
    // The test is offered only with a usable address and a port from 1 to 65535.
    const bool testable = tcp && thirdpartyscreen::xisUsableAddress (p.deviceIPAddress) && p.port >= 1 && p.port <= 65535;
    connectionTestButton.setVisible (testable);
    connectionStatusLabel.setVisible (testable);
    xshowConnectionState();

    // 5. The value format.
    valueFormatCombo.setSelectedId ((int) p.valueFormat + 1, juce::dontSendNotification);
    maxEditor.setText (p.XconvertDSPRawToDSPString (p.dspMax), false);
    minEditor.setText (p.XconvertDSPRawToDSPString (p.dspMin), false);
    for (juce::Component* c : { (juce::Component*) &maxEditor, (juce::Component*) &minEditor,
                                (juce::Component*) &valueMaxCaption->label, (juce::Component*) &valueMinCaption->label })
        c->setVisible (valueFormatSet);
    decimalsCombo.setSelectedId (p.numOfDecimal + 1, juce::dontSendNotification);
    const bool decimalText = p.valueFormat == VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT;
    decimalsCombo.setVisible (decimalText);
    decimalsCaption->label.setVisible (decimalText);

    // 6. Format and markers.
    stringFormatCombo.setSelectedId (p.stringFormat + 1, juce::dontSendNotification);
    startByteCombo.setSelectedId (p.startByteType == 1 ? (int) p.startRawByte : C_noMarkerID, juce::dontSendNotification);
    // End types 0 to 3 map to the ids C_noMarkerID + type. Type 4 means a raw byte, whose value is
    // the id.
    endByteCombo.setSelectedId (p.endByteType == 4 ? (int) p.endRawByte : C_noMarkerID + p.endByteType,
                                juce::dontSendNotification);

    // 7. The checksum.
    checksumCombo.setSelectedId (p.checksumType + 1, juce::dontSendNotification);
    checksumStartCombo.setSelectedId (p.checksumStart, juce::dontSendNotification);
    checksumLengthCombo.setSelectedId (p.checksumLength, juce::dontSendNotification);
    // Start and length are shown only for checksum types 1 and 2, because type 3 always uses the
    // last byte.
    const bool checksumRangeShown = p.checksumType == 1 || p.checksumType == 2;
    for (juce::Component* c : { (juce::Component*) &checksumStartCombo, (juce::Component*) &checksumLengthCombo,
                                (juce::Component*) &checksumStartCaption->label, (juce::Component*) &checksumLengthCaption->label })
        c->setVisible (checksumRangeShown);

    auto setEditorState = [] (juce::TextEditor& editor, bool on)
    {
        editor.setEnabled (on);
        editor.setColour (juce::TextEditor::backgroundColourId,
                          on ? XGUIConstant::C_dialogEditorBackgroundColour : XGUIConstant::C_fieldDisabledColour);
    };
    auto setPositionState = [this] (juce::ComboBox& box, int value, bool shown)
    {
        box.setSelectedId (value, juce::dontSendNotification);
        // The box is hidden unless a value format is set, and it is disabled and greyed while its
        // message is not shown.
        box.setVisible (shown && valueFormatSet);
        box.setEnabled (shown);
        box.setColour (juce::ComboBox::backgroundColourId,
                       shown ? XGUIConstant::C_dialogEditorBackgroundColour : XGUIConstant::C_fieldDisabledColour);
    };

    // 8. Writing.
    const bool writeOn = writeApplies && p.writeEnable;
    // The byte view captions, positions and test button appear only when writing is on and the
    // command produced bytes.
    const bool writeShown = writeOn && writePreview.getSize() > 0;
    writeToggle.setToggleState (writeOn, juce::dontSendNotification);
    // The toggle stays clickable while the write applies, even when it is off.
    writeToggle.setEnabled (writeApplies);
    writeEditor.setText (p.writeRaw, false);
    setEditorState (writeEditor, writeOn);
    for (auto* caption : writeViewCaptions)
        caption->label.setVisible (writeShown);
    setPositionState (writeStartCombo, p.writeValueStart, writeShown);
    setPositionState (writeLengthCombo, p.writeValueLength, writeShown);
    testWriteButton.setVisible (writeShown);

    // 9. Reading.
    const bool readOn = readApplies && tcp && p.readEnable;
    // Reading needs the read to apply, transport type 0, and the stored enable flag.
    readToggle.setToggleState (readOn, juce::dontSendNotification);
    readToggle.setEnabled (tcp && readApplies);
    for (auto* caption : readViewCaptions)
        caption->label.setVisible (readOn && readPreview.getSize() > 0);
    readEditor.setText (p.readRaw, false);
    replyEditor.setText (p.readResultRaw, false);
    setEditorState (readEditor, readOn);
    setEditorState (replyEditor, readOn);
    const bool replyShown = readOn && replyPreview.getSize() > 0;
    for (auto* caption : replyViewCaptions)
        caption->label.setVisible (replyShown);
    setPositionState (replyStartCombo, p.readResultValueStart, replyShown);
    setPositionState (replyLengthCombo, p.readResultValueLength, replyShown);

    // 10-12.
    for (auto* caption : positionCaptions)
        caption->label.setVisible (valueFormatSet && (writeShown || replyShown));
    // Test read needs both the command and the expected reply as bytes.
    testReadButton.setVisible (readOn && readPreview.getSize() > 0 && replyPreview.getSize() > 0);
    repaint();
}

//==============================================================================
bool XConsole3rdPartyScreen::xparseLimit (const juce::String& text, juce::int32& raw) const
{
    // Text that is not a number is refused before any conversion.
    if (! XUtility::XisDoubleNumberString (text))
        return false;
    double number = text.getDoubleValue();
    const int decimals = workingCopy.numOfDecimal;
    // For decimal text the entry is scaled to raw units: with 2 decimals, 12.345 becomes 1234.5
    // and rounds to 1235.
    if (workingCopy.valueFormat == VELMAR_3RD_PARTY_VALUE_DECIMAL_TEXT && decimals >= 1 && decimals <= 4)
        number *= std::pow (10.0, decimals);
    // floor(x + 0.5) rounds halves upward, so -2.5 becomes -2. The range test is written negated,
    // so a NaN, which fails every comparison, is refused as well.
    const double rounded = std::floor (number + 0.5);
    // Outside 32 bits it is no usable limit, like a text that is no number.
    if (! (rounded >= (double) std::numeric_limits<juce::int32>::min() && rounded <= (double) std::numeric_limits<juce::int32>::max()))
        return false;
    raw = (juce::int32) rounded;
    return true;
}

void XConsole3rdPartyScreen::xapplyCommandText (juce::TextEditor& editor)
{
    auto& p = workingCopy;
    const auto text = editor.getText();
    // Drops a value position that no longer fits the new bytes. For example, a start of 5 and a
    // length of 4 on a 7-byte message would need byte 8, so both become -1.
    auto clearUnfit = [] (juce::int32& start, juce::int32& length, const juce::MemoryBlock& form)
    {
        if (start + length - 1 > (int) form.getSize())
            start = length = -1;
    };
    if (&editor == &writeEditor)
    {
        // Only real changes are reconverted. Converting without tokens (false) leaves the
        // tokenizing to xdrawPreview.
        if (text != p.writeRaw)
        {
            p.writeRaw = text;
            p.xconvertStringToBinary (text, p.writeBinary, p.writeTokens, false);
            clearUnfit (p.writeValueStart, p.writeValueLength, p.writeBinary);
            xreconstructComboBox();
        }
    }
    else if (&editor == &readEditor)
    {
        if (text != p.readRaw)
        {
            p.readRaw = text;
            p.xconvertStringToBinary (text, p.readBinary, p.readTokens, false);
            xreconstructComboBox();
        }
        // The keys are regenerated on every pass through the read editor, even when its text is
        // unchanged.
        p.XregenerateProxyKey();
        p.XregenerateParamKey();
    }
    else if (&editor == &replyEditor)
    {
        if (text != p.readResultRaw)
        {
            p.readResultRaw = text;
            p.xconvertStringToBinary (text, p.readResultBinary, p.readResultTokens, false);
            clearUnfit (p.readResultValueStart, p.readResultValueLength, p.readResultBinary);
            xreconstructComboBox();
        }
    }
}

void XConsole3rdPartyScreen::xhandleEditor (juce::TextEditor& editor, bool focusLost)
{
    // Without a target the screen is not set up, so edits are ignored.
    if (targetParameter == nullptr)
        return;
    auto& p = workingCopy;
    const auto text = editor.getText();
    if (&editor == &descriptionEditor)
    {
        p.descriptionName = text;
    }
    else if (&editor == &ipEditor)
    {
        // An empty address is ignored and the old address is kept.
        if (text.isNotEmpty())
        {
            if (thirdpartyscreen::xisUsableAddress (text))
            {
                p.deviceIPAddress = text;
                // Only losing focus resets the test status; Return alone keeps the last result
                // shown.
                if (focusLost)
                    p.testStatus = 0;
            }
            else
            {
                xwarn (XLiteral::get (thirdpartyscreen::LITERAL_INVALID_IP));
            }
        }
    }
    else if (&editor == &portEditor)
    {
        const int value = XUtility::XparseLeadingInt (text);
        if (value != (int) p.port)
        {
            // An out-of-range port is warned about and not stored, and the reload below puts the
            // old number back into the editor.
            if (value < 1 || value > 65535)
            {
                xwarn (XLiteral::get (thirdpartyscreen::LITERAL_INVALID_PORT));
            }
            else
            {
                p.port = (juce::uint32) value;
                if (focusLost)
                    p.testStatus = 0;
            }
        }
    }
    else if (&editor == &maxEditor || &editor == &minEditor)
    {
        juce::int32 raw = 0;
        // Text that is not a usable number is ignored silently, and the reload restores the stored
        // limit.
        if (xparseLimit (text, raw))
        {
            if (&editor == &maxEditor && raw != p.dspMax)
            {
                // Refusing a maximum below the minimum, and a minimum above the maximum, keeps
                // dspMin no greater than dspMax.
                if (raw < p.dspMin)
                    xwarn (XLiteral::get (thirdpartyscreen::LITERAL_MAX_BELOW_MIN));
                else
                {
                    p.dspMax = raw;
                    xreconstructComboBox();
                }
            }
            else if (&editor == &minEditor && raw != p.dspMin)
            {
                if (raw > p.dspMax)
                    xwarn (XLiteral::get (thirdpartyscreen::LITERAL_MIN_ABOVE_MAX));
                else
                {
                    p.dspMin = raw;
                    xreconstructComboBox();
                }
            }
        }
    }
    else
    {
        xapplyCommandText (editor);
    }
    // Every path ends with a reload, so rejected text never stays visible.
    xreloadValueToScreen();
}

void XConsole3rdPartyScreen::textEditorTextChanged (juce::TextEditor& editor)
{
    if (targetParameter == nullptr)
        return;
    // Only the command editors apply on every keystroke, so their previews follow the typing. The
    // other editors wait for Return or loss of focus.
    if (&editor == &writeEditor || &editor == &readEditor || &editor == &replyEditor)
    {
        xapplyCommandText (editor);
        xreloadValueToScreen();
    }
}

void XConsole3rdPartyScreen::textEditorReturnKeyPressed (juce::TextEditor& editor) { xhandleEditor (editor, false); }
void XConsole3rdPartyScreen::textEditorFocusLost (juce::TextEditor& editor) { xhandleEditor (editor, true); }

void XConsole3rdPartyScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape discards unapplied text by reloading the stored values.
    if (targetParameter != nullptr)
        xreloadValueToScreen();
}

//==============================================================================
void XConsole3rdPartyScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (targetParameter == nullptr || box == nullptr)
        return;
    auto& p = workingCopy;
    const int id = box->getSelectedId();
    auto regenerate = [&p] { p.xgenerateControlAllBinary(); };
    auto clearUnfit = [] (juce::int32& start, juce::int32& length, const juce::MemoryBlock& form)
    {
        if (start + length - 1 > (int) form.getSize())
            start = length = -1;
    };
    // changed starts as true, so any box not matched below still triggers a refill.
    bool changed = true;

    if (box == &transportCombo)
    {
        if ((changed = id - 1 != p.transportType))
        {
            p.transportType = id - 1;
            // Transport type 1 cannot read, so switching to it turns reading off and rebuilds the
            // binary forms.
            if (p.transportType == 1 && p.readEnable)
            {
                p.readEnable = false;
                regenerate();
            }
        }
    }
    else if (box == &valueFormatCombo)
    {
        // Ids 1 to 6 are the six value formats; any other id is ignored.
        if ((changed = id - 1 != (int) p.valueFormat) && id >= 1 && id <= 6)
        {
            p.valueFormat = (Velmar3rdPartyValueFormat) (id - 1);
            int length = 0;
            switch (p.valueFormat)
            {
                case VELMAR_3RD_PARTY_VALUE_INT32:  length = 4; break;
                case VELMAR_3RD_PARTY_VALUE_UINT16: length = 2; break;
                case VELMAR_3RD_PARTY_VALUE_INT8:   length = 1; break;
                case VELMAR_3RD_PARTY_VALUE_BASE96: length = 3; break;
                default: break;
            }
            // Fixed formats force their width onto both value lengths. The other formats keep a
            // positive length, or set it to 4 when it is unset.
            for (auto* valueLength : { &p.writeValueLength, &p.readResultValueLength })
                if (length > 0)
                    *valueLength = length;
                else if (*valueLength <= 0)
                    *valueLength = 4;
            regenerate();
        }
    }
    else if (box == &decimalsCombo)
    {
        if ((changed = id - 1 != p.numOfDecimal) && id >= 1 && id - 1 <= 4)
            p.numOfDecimal = id - 1;
    }
    else if (box == &stringFormatCombo)
    {
        if ((changed = id - 1 != p.stringFormat) && id >= 1)
        {
            // Changing how text is read reconverts all three commands, drops value positions that
            // no longer fit, and regenerates the keys.
            p.stringFormat = id - 1;
            if (p.writeRaw.isNotEmpty())
                p.xconvertStringToBinary (p.writeRaw, p.writeBinary, p.writeTokens, false);
            if (p.readRaw.isNotEmpty())
                p.xconvertStringToBinary (p.readRaw, p.readBinary, p.readTokens, false);
            if (p.readResultRaw.isNotEmpty())
                p.xconvertStringToBinary (p.readResultRaw, p.readResultBinary, p.readResultTokens, false);
            clearUnfit (p.writeValueStart, p.writeValueLength, p.writeBinary);
            clearUnfit (p.readResultValueStart, p.readResultValueLength, p.readResultBinary);
            p.XregenerateProxyKey();
            p.XregenerateParamKey();
        }
    }
    else if (box == &startByteCombo)
    {
        // The none id gives type 0; any other id is the raw byte, with type 1.
        const int type = id == C_noMarkerID ? 0 : 1;
        if ((changed = type != p.startByteType || (type == 1 && id != (int) p.startRawByte)) && id >= 1)
        {
            p.startByteType = type;
            if (type == 1)
                p.startRawByte = (juce::uint8) id;
            regenerate();
        }
    }
    else if (box == &endByteCombo)
    {
        // Ids from C_noMarkerID upward give end types 0 to 3; lower ids are raw bytes with type 4.
        const int type = id >= C_noMarkerID ? id - C_noMarkerID : 4;
        if ((changed = type != p.endByteType || (type == 4 && id != (int) p.endRawByte)) && id >= 1)
        {
            p.endByteType = type;
            if (type == 4)
                p.endRawByte = (juce::uint8) id;
            regenerate();
        }
    }
    else if (box == &checksumCombo)
    {
        if ((changed = id - 1 != p.checksumType) && id >= 1)
        {
            p.checksumType = id - 1;
            // Type 3 keeps the checksum in one last byte, and an unset, negative length becomes 1.
            if (p.checksumType == 3 || p.checksumLength < 0)
                p.checksumLength = 1;
            regenerate();
        }
    }
    else if (box == &checksumStartCombo || box == &checksumLengthCombo)
    {
        // field refers into the working copy, so assigning to it stores the choice directly.
        auto& field = box == &checksumStartCombo ? p.checksumStart : p.checksumLength;
        if ((changed = id != field) && id >= 1)
        {
            field = id;
            regenerate();
        }
    }
    else if (box == &writeStartCombo || box == &writeLengthCombo || box == &replyStartCombo || box == &replyLengthCombo)
    {
        const bool write = box == &writeStartCombo || box == &writeLengthCombo;
        const bool start = box == &writeStartCombo || box == &replyStartCombo;
        auto& startField = write ? p.writeValueStart : p.readResultValueStart;
        auto& lengthField = write ? p.writeValueLength : p.readResultValueLength;
        const int length = (int) (write ? p.writeBinary : p.readResultBinary).getSize();
        auto& field = start ? startField : lengthField;
        // For example, a 10-byte reply with a length of 4 refuses a start of 8, since 8 + 4 - 1 =
        // 11. changed stays true, so the reload puts the old selection back.
        const int other = start ? lengthField : startField;
        // A position that does not fit the message is never stored.
        if ((changed = id != field) && id >= 1 && id + other - 1 <= length)
            field = id;
    }

    if (changed)
        xreconstructComboBox();
    xreloadValueToScreen();
}

//==============================================================================
void XConsole3rdPartyScreen::buttonClicked (juce::Button* button)
{
    if (targetParameter == nullptr)
        return;
    auto& p = workingCopy;
    if (button == &keepConnectedToggle)
    {
        // Keep-connected needs no rebuild of the binary forms.
        p.keepTCPConnection = keepConnectedToggle.getToggleState();
    }
    else if (button == &writeToggle || button == &readToggle)
    {
        auto& enable = button == &writeToggle ? p.writeEnable : p.readEnable;
        if (button->getToggleState() != enable)
        {
            enable = button->getToggleState();
            // Enabling or disabling a command rebuilds all the binary forms.
            p.xgenerateControlAllBinary();
            xreconstructComboBox();
        }
    }
    else if (button == &testWriteButton || button == &testReadButton)
    {
        xopenTestDialog (button == &testReadButton);
    }
    else if (button == &connectionTestButton)
    {
        xstartConnectionTest();
        // The early return skips the reload because xstartConnectionTest does its own.
        return;
    }
    xreloadValueToScreen();
}

void XConsole3rdPartyScreen::xopenTestDialog (bool readTest)
{
    // The test dialog works on the working copy, so it tests edits that have not been applied yet.
    XConsole3rdPartyTestDialog::XopenTest (&workingCopy, readTest);
}

void XConsole3rdPartyScreen::xstartConnectionTest()
{
    // The button and label switch to the running look at once.
    connectionTestButton.setEnabled (false);
    connectionStatusLabel.setText (thirdpartyscreen::label (thirdpartyscreen::LABEL_TEST_IN_PROGRESS), juce::dontSendNotification);
    connectionStatusLabel.setColour (juce::Label::textColourId, juce::Colours::blue);
    if (connectionWorker != nullptr)
    {
        // A running test is not replaced, and the reload restores the label from testStatus.
        if (! connectionWorker->XisFinished())
        {
            xwarn (XLiteral::get (thirdpartyscreen::LITERAL_TEST_RUNNING));
            xreloadValueToScreen();
            return;
        }
        // A finished worker is discarded before a new one starts.
        connectionWorker.reset();
    }
    // The status is set to 1 before the thread starts, so the timer accepts the result.
    workingCopy.testStatus = 1;
    connectionWorker = std::make_unique<XDSP3rdPartyTestProcessor> (XDSP3rdPartyTestProcessor::XTEST_CONNECTION, workingCopy);
    connectionWorker->startThread();
    // The worker is polled once per second.
    startTimer (1000);
    xreloadValueToScreen();
}

void XConsole3rdPartyScreen::timerCallback()
{
    // The worker's result reaches the working copy once, while the copy still waits for it: an
    // address changed or a new opening meanwhile set the state back to 0.
    if (connectionWorker != nullptr && connectionWorker->XisFinished() && workingCopy.testStatus == 1)
        connectionWorker->XcopyResultTo (workingCopy);
    // Every tick refreshes the label, including after the result has arrived.
    xshowConnectionState();
}

//==============================================================================
void XConsole3rdPartyScreen::XapplyToTarget()
{
    if (targetParameter == nullptr)
        return;
    // All edits are copied at once; until this call the target is untouched.
    targetParameter->XcopyFromIDObject (&workingCopy);
    auto* control = controlObject;
    if (control == nullptr || control->parameterIds.isEmpty())
        return;
    // The limits come from the 3rd-party parameter bound to the control's first parameter id.
    const auto* parameter = control->XgetBinding().XgetThirdPartyParameterOf (control->parameterIds.getFirst());
    if (parameter == nullptr)
        return;
    bool modified = false;
    // Only unset values are filled, so limits the user already set are kept; an unset step becomes
    // 1.
    if (control->maxValue == XControlBaseComponent::C_unsetMax)
    {
        control->maxValue = parameter->dspMax;
        modified = true;
    }
    if (control->minValue == XControlBaseComponent::C_unsetMin)
    {
        control->minValue = parameter->dspMin;
        modified = true;
    }
    if (control->stepValue == XControlBaseComponent::C_unsetStep)
    {
        control->stepValue = 1;
        modified = true;
    }
    // The modified state is raised only when at least one value was filled.
    if (modified)
        control->XpropagateParentModifiedState (true);
}
