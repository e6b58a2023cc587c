/*
 * Sends one write or read command of a 3rd-party parameter on a worker thread and shows the bytes
 * sent. For transport type 0 it also shows the reply and a status line. XactivateScreen derives
 * the flags and byte ranges that paint needs, clears the parameter's last test command and reply,
 * and starts the worker and a one-second timer. Each tick copies the worker's result into the
 * parameter and repaints. The destructor stops the timer before it stops and releases the worker.
 */
#include "dialogs/XConsole3rdPartyTestScreen.h"
#include "foundation/XUserPrompt.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "ids/XDSP3rdPartyParameterID.h"
#include "live/XDSP3rdPartyTestProcessor.h"
#include "localisation/XTextTables.h"

namespace thirdpartytestscreen
{
    // Rows of XLabelText; LABEL_OK, LABEL_CANCEL and LABEL_WARNING use the same rows as the
    // designer dialog's C_okRow, C_cancelRow and C_warningTitleRow.
    enum LabelRow
    {
        LABEL_OK = 79, LABEL_CANCEL = 80, LABEL_WARNING = 341, LABEL_ASCII_STRING = 461, LABEL_CONTROL_TESTING = 481,
        LABEL_MESSAGE_SENT = 485, LABEL_MESSAGE_READ_BACK = 486, LABEL_HEX = 478
    };

    // Rows of XLiteral for the status line and the busy warning.
    enum LiteralRow
    {
        LITERAL_NO_REPLY = 148, LITERAL_READ_BACK_VALUE = 149, LITERAL_CANNOT_INTERPRET = 150, LITERAL_REPLY_RECEIVED = 151,
        LITERAL_TEST_RUNNING = 158
    };

    // Replies of this many bytes or more are not shown.
    constexpr size_t C_replyShowLimit = 100;
}

XConsole3rdPartyTestScreen::XConsole3rdPartyTestScreen()
{
    // Init holds a reference, so the table binds straight to the member labels; only their text
    // and justification differ.
    struct Init { juce::Label& label; int row; juce::Justification justification; };
    const Init labels[] = {
        { sentCaption, thirdpartytestscreen::LABEL_MESSAGE_SENT, juce::Justification::centredLeft },
        { sentTextCaption, thirdpartytestscreen::LABEL_ASCII_STRING, juce::Justification::centredRight },
        { sentHexCaption, thirdpartytestscreen::LABEL_HEX, juce::Justification::centredRight },
        { replyCaption, thirdpartytestscreen::LABEL_MESSAGE_READ_BACK, juce::Justification::centredLeft },
        { replyTextCaption, thirdpartytestscreen::LABEL_ASCII_STRING, juce::Justification::centredRight },
        { replyHexCaption, thirdpartytestscreen::LABEL_HEX, juce::Justification::centredRight },
    };
    for (const auto& init : labels)
    {
        init.label.setText (XLabelText::get (init.row), juce::dontSendNotification);
        init.label.setFont (XLookAndFeel::C_fontSizeLarge);
        init.label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        init.label.setJustificationType (init.justification);
        addAndMakeVisible (init.label);
    }
    // 375 below the group top covers the 355-high group box drawn in paint, plus a margin.
    setSize (C_leastWidth, C_groupTop + 375);
}

XConsole3rdPartyTestScreen::~XConsole3rdPartyTestScreen()
{
    parameter = nullptr;
    // The timer stops before the worker is stopped and released, so no tick touches the worker
    // while it is being torn down.
    stopTimer();
    if (worker != nullptr)
        worker->XstopAndWait();
    worker.reset();
}

bool XConsole3rdPartyTestScreen::XisTestRunning() const
{
    // False when there is no worker, and when the worker has finished.
    return worker != nullptr && ! worker->XisFinished();
}

void XConsole3rdPartyTestScreen::XactivateScreen (XDSP3rdPartyParameterID* newParameter, bool isReadTest)
{
    JUCE_ASSERT_MESSAGE_THREAD
    parameter = newParameter;
    readTest = isReadTest;
    // Stopping here means that if an earlier test still runs, its results are no longer copied
    // into any parameter, the new one included.
    stopTimer();
    if (parameter != nullptr)
    {
        const auto& p = *parameter;
        // A type of 0 means the part is absent; these flags and ranges only feed the byte-view
        // input built in paint.
        startPresent = p.startByteType != 0;
        endPresent = p.endByteType != 0;
        checksumPresent = p.checksumType != 0;
        valueFormatSet = p.valueFormat != VELMAR_3RD_PARTY_VALUE_NONE;
        // Each end is start plus length, e.g. checksumStart 5 and checksumLength 2 give {5, 7}.
        checksumRange = { p.checksumStart, p.checksumStart + p.checksumLength };
        writeValueRange = { p.writeValueStart, p.writeValueStart + p.writeValueLength };
        replyValueRange = { p.readResultValueStart, p.readResultValueStart + p.readResultValueLength };
        // Only transport type 0 shows the reply captions; paint likewise stops after the sent view
        // for any other type.
        const bool tcp = p.transportType == 0;
        for (auto* label : { &replyCaption, &replyTextCaption, &replyHexCaption })
            label->setVisible (tcp);
    }
    // Resets the height to its fixed value and keeps the width set by the dialog's layout.
    setSize (getWidth(), C_groupTop + 375);
    resized();
    // On this path the new parameter's last command and reply are not cleared, so paint shows
    // whatever they already hold.
    if (XisTestRunning())
    {
        // The running test goes on; the refresh stays stopped until the next activation.
        XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (thirdpartytestscreen::LABEL_WARNING),
                                                         XLiteral::get (thirdpartytestscreen::LITERAL_TEST_RUNNING), XLabelText::get (thirdpartytestscreen::LABEL_OK),
                                                         XLabelText::get (thirdpartytestscreen::LABEL_CANCEL));
        repaint();
        return;
    }
    // The parameter's last command and reply are cleared before the new worker starts, so an
    // earlier result is not shown before this test's first one arrives.
    worker.reset();
    if (parameter != nullptr)
    {
        parameter->lastTestCommand.reset();
        parameter->lastTestReply.reset();
        worker = std::make_unique<XDSP3rdPartyTestProcessor> (readTest ? XDSP3rdPartyTestProcessor::XTEST_READ
                                                                       : XDSP3rdPartyTestProcessor::XTEST_WRITE,
                                                              *parameter);
        worker->startThread();
        // Ticks every 1000 ms, so the display can lag the worker by up to a second.
        startTimer (1000);
    }
    repaint();
}

void XConsole3rdPartyTestScreen::timerCallback()
{
    // Repaints even without a worker or parameter.
    if (worker != nullptr && parameter != nullptr)
        worker->XcopyResultTo (*parameter);
    repaint();
}

void XConsole3rdPartyTestScreen::resized()
{
    const int top = C_groupTop;
    // The vertical offsets match paint: the sent view is drawn at top + 45 and the reply view at
    // top + 195.
    sentCaption.setBounds (70, top + 25, 200, 20);
    sentTextCaption.setBounds (70, top + 45, 100, 20);
    sentHexCaption.setBounds (70, top + 59, 100, 20);
    replyCaption.setBounds (70, top + 175, 200, 20);
    replyTextCaption.setBounds (70, top + 195, 100, 20);
    replyHexCaption.setBounds (70, top + 209, 100, 20);
}

bool XConsole3rdPartyTestScreen::xhasShowableReply() const
{
    // Only replies of 1 to 99 bytes count; an empty reply or one of 100 bytes or more is treated
    // as none. Callers make sure parameter is non-null first.
    const auto size = parameter->lastTestReply.getSize();
    return size >= 1 && size < thirdpartytestscreen::C_replyShowLimit;
}

juce::String XConsole3rdPartyTestScreen::XgetStatusLine (juce::Colour& colour) const
{
    // Red is the default, and only a reply that is interpreted as a value turns the line black.
    colour = juce::Colours::red;
    // Empty for no parameter, and for any transport type other than 0.
    if (parameter == nullptr || parameter->transportType != 0)
        return {};
    if (xhasShowableReply())
    {
        // For a write test, any showable reply counts as received, whatever its content.
        if (! readTest)
            return XLiteral::get (thirdpartytestscreen::LITERAL_REPLY_RECEIVED);
        int value = 0;
        if (! parameter->XinterpretReadResultString (parameter->lastTestReply, value))
            return XLiteral::get (thirdpartytestscreen::LITERAL_CANNOT_INTERPRET);
        colour = juce::Colours::black;
        // The raw value goes through XconvertDSPRawToDSPString, and the unit is appended directly
        // after it.
        return XLiteral::get (thirdpartytestscreen::LITERAL_READ_BACK_VALUE) + parameter->XconvertDSPRawToDSPString (value) + parameter->dspUnit;
    }
    // Also shown while the test is still running and nothing has come back yet.
    return XLiteral::get (thirdpartytestscreen::LITERAL_NO_REPLY);
}

void XConsole3rdPartyTestScreen::paint (juce::Graphics& g)
{
    const int w = getWidth(), top = C_groupTop;
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.0f, (float) top, (float) (w - 100), 355.0f, 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.drawText (XLabelText::get (thirdpartytestscreen::LABEL_CONTROL_TESTING), 55, top + 2, 400, 15, juce::Justification::centredLeft, true);
    // Without a parameter, only the frame and its title are drawn.
    if (parameter == nullptr)
        return;

    XConsole3rdPartyByteView::Input view;
    view.startPresent = startPresent;
    view.endPresent = endPresent;
    view.checksumPresent = checksumPresent;
    // Only checksum type 3 sets checksumLastByte; the other non-zero types do not.
    view.checksumLastByte = checksumPresent && parameter->checksumType == 3;
    view.checksum = checksumRange;
    view.valueFormatSet = valueFormatSet;
    view.rowX = C_viewX;

    // The sent and reply views start as copies of the shared input and differ only in bytes, top
    // and value range.
    auto sent = view;
    sent.bytes = &parameter->lastTestCommand;
    sent.top = top + 45;
    // Only the write command carries a value, so a read command marks no value range.
    sent.hasValueRange = ! readTest;
    sent.value = writeValueRange;
    XConsole3rdPartyByteView::Xdraw (g, sent);

    // For any transport other than 0, neither the reply nor the status line is drawn.
    if (parameter->transportType != 0)
        return;
    if (xhasShowableReply())
    {
        auto reply = view;
        reply.bytes = &parameter->lastTestReply;
        reply.top = top + 195;
        reply.hasValueRange = true;
        reply.value = replyValueRange;
        XConsole3rdPartyByteView::Xdraw (g, reply);
    }
    // The status is drawn even with no showable reply, where it gives the no-reply text in red.
    juce::Colour colour;
    const auto status = XgetStatusLine (colour);
    g.setColour (colour);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawText (status, 70, top + 320, 300, 20, juce::Justification::centredLeft, true);
}
