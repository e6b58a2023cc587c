/*
 * Shows the typed value of a logic text box in a one-line label and turns the operator's edits
 * back into a value of that type, which is sent to the network. XobtainDataFromModel and the
 * value-changed handler refresh the label through xshowValue. labelTextChanged parses edits and
 * then calls the handler, so the label always ends up showing the stored value. hexMode is state
 * shared by showing, parsing and the hex button: it decides whether text and binary values are
 * read and written as hex bytes. xshowValue can force hexMode on when binary data is not readable.
 */
#include "gui/controls/XGUIControlCTLTextBoxComponent.h"
#include "gui/controls/XControlTextLabel.h"
#include "controls/XControlCTLTextBoxComponent.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include "gui/surface/XPromptPaint.h"

namespace
{
    enum
    {
        CTL_TEXT_LABEL_OK = 79,
        CTL_TEXT_LABEL_CANCEL = 80,
        CTL_TEXT_LABEL_WARNING = 341
    };
    enum
    {
        CTL_TEXT_LITERAL_NOT_ASCII = 392,
        CTL_TEXT_LITERAL_PERCENTAGE = 393,
        CTL_TEXT_LITERAL_IP_ADDRESS = 394
    };
    const char* const C_hexCaption = "Hex";
    const char* const C_asciiCaption = "ASCII";

    // Types outside this closed range are neither shown nor parsed: callers return before touching
    // the label.
    bool xctlTextKnownType (juce::int32 type)
    {
        return type >= XControlCTLTextBoxComponent::XTEXT_VALUE_TEXT && type <= XControlCTLTextBoxComponent::XTEXT_VALUE_IP_ADDRESS;
    }

    juce::MemoryBlock xctlTextBytesOf (const juce::String& text)
    {
        // The raw UTF-8 bytes of the text, without a terminating zero.
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::MemoryBlock xctlTextBytesFromHex (const juce::String& text)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (text);
        return block;
    }
}

XGUIControlCTLTextBoxComponent::XGUIControlCTLTextBoxComponent (XComponent* modelObject)
    : XGUIControlComponent (modelObject)
{
    // Both the base and the current minimum sizes are set, so later size adjustments start from
    // the same floor.
    baseMinimumWidth = minimumWidth = C_minimumWidth;
    baseMinimumHeight = minimumHeight = C_minimumHeight;
}

XGUIControlCTLTextBoxComponent::~XGUIControlCTLTextBoxComponent()
{
    // The listeners are added in XinstantiateGUIChildObject and must be detached before the
    // members go.
    textLabel.removeListener (this);
    hexButton.removeListener (this);
}

XControlCTLTextBoxComponent* XGUIControlCTLTextBoxComponent::XgetCTLTextBoxModel() const
{
    return dynamic_cast<XControlCTLTextBoxComponent*> (model);
}

bool XGUIControlCTLTextBoxComponent::XisReadable (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    // Zero bytes pass the check. For example, {0x41, 0x42} is readable, while {0x41, 0x0A} and
    // {0xC3, 0xA9} are not.
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] >= 0x80 || bytes[i] == 0x0A || bytes[i] == 0x0D)
            return false;
    return true;
}

juce::String XGUIControlCTLTextBoxComponent::XreadableText (const juce::MemoryBlock& block)
{
    return XUtility::XcreateStringFromLatin1 (block.getData(), block.getSize());
}

// ---- model ----

void XGUIControlCTLTextBoxComponent::XobjectInitialize()
{
    // hexMode is reset before the base initialisation; XinstantiateGUIChildObject then sets it
    // from the model.
    hexMode = true;
    XGUIControlComponent::XobjectInitialize();
}

void XGUIControlCTLTextBoxComponent::XinstantiateGUIChildObject()
{
    if (auto* box = XgetCTLTextBoxModel())
    {
        // Editing starts off here; XobtainDataFromModel enables it according to nonControllable.
        XControlTextLabel::XapplyLook (textLabel, textColour);
        XControlTextLabel::XapplyEditing (textLabel, false);
        textLabel.addListener (this);
        textLabel.XaddClickListener (this);
        addAndMakeVisible (textLabel);
        // A hexConversion of 2 starts in readable mode, and any other value starts in hex.
        hexMode = box->hexConversion != 2;
        xshowCaption();
        hexButton.addListener (this);
        addAndMakeVisible (hexButton);
    }
    XGUIControlComponent::XinstantiateGUIChildObject();
}

void XGUIControlCTLTextBoxComponent::XobtainDataFromModel()
{
    XGUIControlComponent::XobtainDataFromModel();
    auto* box = XgetCTLTextBoxModel();
    if (box == nullptr)
        return;
    XControlTextLabel::XapplyLook (textLabel, textColour);
    textLabel.setFont ((float) box->fontSize);
    XControlTextLabel::XapplyEditing (textLabel, nonControllable);
    // For an unknown type the look is still applied, but the value, caption and button visibility
    // are left as they were.
    if (! xctlTextKnownType (box->textValueType))
        return;
    xshowValue();
    xshowCaption();
    // With hexConversion 0 there is no switch; resized then gives the label the full width.
    hexButton.setVisible (box->hexConversion != 0);
    repaint();
}

void XGUIControlCTLTextBoxComponent::xshowCaption()
{
    hexButton.setButtonText (hexMode ? C_hexCaption : C_asciiCaption);
}

void XGUIControlCTLTextBoxComponent::xshowValue()
{
    auto* box = XgetCTLTextBoxModel();
    if (box == nullptr)
        return;
    const auto& value = box->dspValue;
    // Without the switch (hexConversion 0), binary data is always shown as hex, whatever hexMode
    // holds.
    const bool hexShown = hexMode || box->hexConversion == 0;
    juce::String text;
    switch (box->textValueType)
    {
        case XControlCTLTextBoxComponent::XTEXT_VALUE_TEXT:
            text = XUtility::XconvertVarDataValueToString (value, VELMAR_VALUE_STRING);
            // Text values are shown as hex only when the switch exists and is in hex mode.
            if (hexMode && box->hexConversion != 0)
                text = XUtility::XconvertStringToHexDisplayStirng (text);
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_INTEGER:
            text = XUtility::XconvertVarDataValueToString (value, VELMAR_VALUE_INTEGER);
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_DECIMAL:
        case XControlCTLTextBoxComponent::XTEXT_VALUE_PERCENT:
            text = XUtility::XconvertVarDataValueToString (value, VELMAR_VALUE_DOUBLE);
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_BINARY:
            if (const auto* block = value.getBinaryData())
            {
                if (hexShown)
                    text = XUtility::XconvertMemoryBlockToDisplayString (*block);
                else if (! XisReadable (block->getData(), block->getSize()))
                {
                    // Readable mode cannot show these bytes, so the mode is forced to hex and the
                    // caption updated to match.
                    hexMode = true;
                    xshowCaption();
                    text = XUtility::XconvertMemoryBlockToDisplayString (*block);
                }
                else
                    text = XreadableText (*block);
            }
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_IP_ADDRESS:
            text = XUtility::XconvertVarDataValueToString (value, VELMAR_VALUE_STRING);
            break;
        // An unknown type leaves the label text unchanged.
        default:
            return;
    }
    textLabel.setText (text, juce::dontSendNotification);
}

bool XGUIControlCTLTextBoxComponent::xcanShowAsText() const
{
    auto* box = XgetCTLTextBoxModel();
    if (box == nullptr)
        return false;
    // A missing binary value counts as showable, so the switch out of hex mode is allowed.
    if (box->textValueType == XControlCTLTextBoxComponent::XTEXT_VALUE_BINARY)
    {
        const auto* block = box->dspValue.getBinaryData();
        return block == nullptr || XisReadable (block->getData(), block->getSize());
    }
    if (box->textValueType == XControlCTLTextBoxComponent::XTEXT_VALUE_TEXT)
    {
        // The stored value is the text itself: it fits the one-line label unless it holds a
        // line break.
        const auto text = box->dspValue.toString();
        return ! text.containsChar ('\n') && ! text.containsChar ('\r');
    }
    // Integer, decimal, percentage and IP values have no hex form, so switching is always allowed.
    return true;
}

void XGUIControlCTLTextBoxComponent::XcontrolComponentValueChangedHandler (XBaseObject*)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // What this changes is painted once the messages at hand are handled.
    XPromptPaint::XrequestFor (*this);
    auto* box = XgetCTLTextBoxModel();
    if (box != nullptr && xctlTextKnownType (box->textValueType))
        xshowValue();
}

// ---- drawing ----

void XGUIControlCTLTextBoxComponent::paint (juce::Graphics& g)
{
    // Set on every paint, so a changed bodyColour is used the next time the base paint runs.
    fillColour = bodyColour;
    XGUIControlComponent::paint (g);
}

void XGUIControlCTLTextBoxComponent::resized()
{
    XGUIControlComponent::resized();
    auto* box = XgetCTLTextBoxModel();
    if (box == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    if (box->hexConversion == 0)
        textLabel.setBounds (0, 0, w, h);
    else
    {
        // For example, a width of 200 gives the label 0 to 160 and the button x 160, width 39,
        // inset by one pixel at the top, bottom and right.
        textLabel.setBounds (0, 0, w - C_hexButtonWidth, h);
        hexButton.setBounds (w - C_hexButtonWidth, 1, C_hexButtonWidth - 1, h - 2);
    }
}

// ---- operator ----

void XGUIControlCTLTextBoxComponent::xwarn (int literalRow)
{
    // Only informs the operator: the answer is not used, and the caller has already left the value
    // unsent.
    XUserPrompt::XgetInstance().XshowOkCancelNotice (XUserPrompt::XICON_WARNING, XLabelText::get (CTL_TEXT_LABEL_WARNING),
                                                     XLiteral::get (literalRow), XLabelText::get (CTL_TEXT_LABEL_OK),
                                                     XLabelText::get (CTL_TEXT_LABEL_CANCEL));
}

void XGUIControlCTLTextBoxComponent::labelTextChanged (juce::Label* label)
{
    auto* box = XgetCTLTextBoxModel();
    if (box == nullptr || label != &textLabel)
        return;
    const auto text = textLabel.getText();
    const bool hexTyped = hexMode && box->hexConversion != 0;
    switch (box->textValueType)
    {
        case XControlCTLTextBoxComponent::XTEXT_VALUE_TEXT:
            if (hexTyped)
            {
                // The typed hex is decoded to bytes, and those bytes become the string that is
                // sent.
                const auto bytes = xctlTextBytesFromHex (text);
                box->XupdateNetworkDSPValue (XUtility::XcreateStringFromBytes (bytes.getData(), bytes.getSize()));
            }
            else
                box->XupdateNetworkDSPValue (text);
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_INTEGER:
            // Only the leading integer of the text is used; the result is cast to 32 bits.
            box->XupdateNetworkDSPValue ((juce::int32) XUtility::XparseLeadingInt (text));
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_DECIMAL:
            box->XupdateNetworkDSPValue (text.getDoubleValue());
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_PERCENT:
        {
            const double v = text.getDoubleValue();
            // Both 0 and 100 are accepted. For example, 12.34 is sent as 12.3, while -0.1 is
            // refused.
            if (v >= 0.0 && v <= 100.0)
                // Cut to one decimal; the small allowance keeps a typed 8.2 from becoming 8.1
                // through the binary form of the product.
                box->XupdateNetworkDSPValue (std::trunc (v * 10.0 + 1.0e-9) / 10.0);
            else
                xwarn (CTL_TEXT_LITERAL_PERCENTAGE);
            break;
        }
        case XControlCTLTextBoxComponent::XTEXT_VALUE_BINARY:
            // Binary input is read as hex unless the switch exists and is in readable mode, in
            // which case the typed characters' UTF-8 bytes are sent.
            box->XupdateNetworkDSPValue (box->hexConversion == 0 || hexMode ? xctlTextBytesFromHex (text) : xctlTextBytesOf (text));
            break;
        case XControlCTLTextBoxComponent::XTEXT_VALUE_IP_ADDRESS:
        {
            juce::uint8 ip[4] = {};
            // The parsed four bytes only serve as a check; the text as typed is what gets sent.
            if (XUtility::XconvertStringToIPAddress (text, ip))
                box->XupdateNetworkDSPValue (text);
            else
                xwarn (CTL_TEXT_LITERAL_IP_ADDRESS);
            break;
        }
        default:
            return;
    }
    // This runs after refused input too: the label is reset to the stored value, which drops the
    // rejected text.
    XcontrolComponentValueChangedHandler (box);
}

void XGUIControlCTLTextBoxComponent::buttonClicked (juce::Button* button)
{
    if (button != &hexButton || XgetCTLTextBoxModel() == nullptr)
        return;
    // Switching into hex is always allowed; switching out is allowed only when the value can be
    // shown as one line of text.
    if (hexMode && ! xcanShowAsText())
    {
        xwarn (CTL_TEXT_LITERAL_NOT_ASCII);
        return;
    }
    hexMode = ! hexMode;
    xshowCaption();
    xshowValue();
}

void XGUIControlCTLTextBoxComponent::editorShown (juce::Label*, juce::TextEditor& editor)
{
    if (auto* box = XgetCTLTextBoxModel())
        XControlTextLabel::XstyleEditor (editor, box->fontSize, textColour);
}

void XGUIControlCTLTextBoxComponent::XclickableLabelMouseDown (const juce::MouseEvent& e)
{
    // Pairs with XclickableLabelMouseUp, which passes 0 instead of 1.
    XControlTextLabel::XpassModifiedClick (*this, 1, e);
}

void XGUIControlCTLTextBoxComponent::XclickableLabelMouseUp (const juce::MouseEvent& e)
{
    XControlTextLabel::XpassModifiedClick (*this, 0, e);
}
