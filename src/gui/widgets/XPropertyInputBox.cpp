/*
 * Text-based property boxes: the base class keeps the stored bounds, the property ID, the
 * mixed-state flags and a listener list, and XnotifyPropertyChanged hands an accepted value to
 * those listeners. XBaseInputTextBox owns the editor, lets only validated text stay in it through
 * textEditorTextChanged, and passes Return and focus loss to the subclass's xacceptInput. The
 * number and string subclasses keep a lastValue, so only a changed value, or any value accepted
 * while mixed, is reported. The owner sets multipleObjects and valuesEqual before calling
 * XsetValue, because every XsetValue first asks XisMixedState.
 */
#include "gui/widgets/XPropertyInputBox.h"
#include "foundation/XListenerList.h"
#include "foundation/XUtility.h"
#include "gui/look/XLookAndFeel.h"

const juce::Colour XPropertyInputBox::C_enabledBackgroundColour (0xffedededu);
const juce::Colour XPropertyInputBox::C_disabledBackgroundColour (0xff9a9a9au);
const juce::String XPropertyInputBox::C_multipleValueText ("<-->");
// Characters a number box accepts; xvalidateInput also allows a sign only as the first character.
const juce::String XNumberInputTextBox::C_validNumber ("+-0123456789");

void XPropertyInputBox::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    // Only stores the bounds; each subclass then copies them onto its widget with XapplyBounds.
    x = newX; y = newY; width = newWidth; height = newHeight;
}

void XPropertyInputBox::XsetSize (int newWidth, int newHeight)
{
    width = newWidth; height = newHeight;
}

void XPropertyInputBox::XsetPosition (int newX, int newY)
{
    x = newX; y = newY;
}

void XPropertyInputBox::XaddPropertyBoxListener (XPropertyInputBoxListener* listener)
{
    XListenerList::Xadd (listeners, listener);
}

void XPropertyInputBox::XremovePropertyBoxListener (XPropertyInputBoxListener* listener)
{
    XListenerList::Xremove (listeners, listener);
}

void XPropertyInputBox::XnotifyPropertyChanged (juce::var value)
{
    // The ID is copied into the lambda, but the value is captured by reference and passed as var&,
    // so a listener that changes it changes what later listeners receive.
    const int id = propertyID;
    listeners.call ([id, &value] (XPropertyInputBoxListener& l)
    {
        l.XpropertyDataChangedHandler (id, value);
    });
}

//==============================================================================
XBaseInputTextBox::XBaseInputTextBox()
{
    editor.selectAllOnFocus = true;
    editor.setColour (juce::TextEditor::backgroundColourId, C_enabledBackgroundColour);
    editor.setFont (XLookAndFeel::C_fontSizeMedium);
    // Registering sends the editor's change, Return, Escape and focus-loss events to this box; the
    // destructor unregisters it.
    editor.addListener (this);
}

XBaseInputTextBox::~XBaseInputTextBox()
{
    editor.removeListener (this);
}

void XBaseInputTextBox::XsetVisible (bool visible)
{
    XPropertyInputBox::XsetVisible (visible);
    editor.setVisible (visible);
}

void XBaseInputTextBox::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    XPropertyInputBox::XsetSizeAndPosition (newX, newY, newWidth, newHeight);
    XapplyBounds (editor);
}

void XBaseInputTextBox::XsetSize (int newWidth, int newHeight)
{
    XPropertyInputBox::XsetSize (newWidth, newHeight);
    XapplyBounds (editor);
}

void XBaseInputTextBox::XsetPosition (int newX, int newY)
{
    XPropertyInputBox::XsetPosition (newX, newY);
    XapplyBounds (editor);
}

void XBaseInputTextBox::XsetEnable (bool enable)
{
    editor.setEnabled (enable);
    editor.setColour (juce::TextEditor::backgroundColourId,
                      enable ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

void XBaseInputTextBox::XsetMultipleDataValue()
{
    // With both texts set to the marker, Escape returns to the marker and any real text given to
    // XsetTextValue differs from editText.
    valueText = C_multipleValueText;
    editText = C_multipleValueText;
    xshowText (C_multipleValueText);
}

void XBaseInputTextBox::XsetMasked (bool shouldMask)
{
    masked = shouldMask;
    xapplyMask();
}

void XBaseInputTextBox::xapplyMask()
{
    // The mask character is 0, meaning none, unless masking is on and the editor is not showing
    // the marker; e.g. a masked box in the mixed state shows "<-->" in clear and switches to
    // bullets once other text appears.
    const juce::juce_wchar bullet = masked && editor.getText() != C_multipleValueText ? (juce::juce_wchar) 0x2022 : 0;
    // Set only on a change, since this runs after every text change.
    if (editor.getPasswordCharacter() != bullet)
        editor.setPasswordCharacter (bullet);
}

void XBaseInputTextBox::xshowText (const juce::String& text)
{
    // setText is asked to send a change message, so textEditorTextChanged runs again; showing
    // editText or the marker stops at its first checks.
    editor.setText (text, true);
    xapplyMask();
}

void XBaseInputTextBox::XsetTextValue (const juce::String& text)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        return;
    }
    // An equal text is skipped only once valueText holds a real value: after the mixed state,
    // typing may already have put the new value in editText, and valueText still has to take it.
    if (text == editText && valueText != C_multipleValueText)
        return;
    valueText = text;
    editText = text;
    xshowText (text);
}

void XBaseInputTextBox::textEditorTextChanged (juce::TextEditor&)
{
    const juce::String text = editor.getText();
    // The marker is left standing and is never validated as input.
    if (text == C_multipleValueText)
        return;
    xapplyMask();
    // Typing into the marker, e.g. "<-->7", leaves the candidate "7", which replaces the whole
    // text if it is valid.
    juce::String candidate = text.replace (C_multipleValueText, {});
    if (candidate == editText)
        return;
    if (xvalidateInput (candidate))
    {
        editText = candidate;
        if (candidate != text)
            xshowText (editText);
    }
    else
    {
        // A rejected edit is undone by putting back the last valid text, so invalid characters
        // never stay visible.
        xshowText (editText);
    }
}

void XBaseInputTextBox::textEditorReturnKeyPressed (juce::TextEditor&)
{
    xacceptInput (editor);
}

void XBaseInputTextBox::textEditorFocusLost (juce::TextEditor&)
{
    xacceptInput (editor);
}

void XBaseInputTextBox::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape drops the edit and shows the text last set by the owner, without reporting anything.
    xshowText (valueText);
}

//==============================================================================
bool XNumberInputTextBox::xvalidateInput (juce::String& candidate)
{
    // First pass: digits and signs only, and a sign only at index 0, so "5-" and "1a" fail.
    for (int i = 0; i < candidate.length(); ++i)
    {
        const auto c = candidate[i];
        if (! C_validNumber.containsChar (c))
            return false;
        if ((c == '+' || c == '-') && i != 0)
            return false;
    }
    // Read as a 64-bit decimal integer (empty text or a lone sign reads 0); a number too long
    // for 64 bits lies outside every limit.
    juce::int64 value = 0;
    const bool negative = candidate.startsWithChar ('-');
    for (int i = 0; i < candidate.length(); ++i)
    {
        const auto c = candidate[i];
        if (c < '0' || c > '9')
            continue;
        // The bound leaves room for one more digit up to 9, so value*10 plus a digit never wraps.
        if (value > (std::numeric_limits<juce::int64>::max() - 9) / 10)
            return false;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    // Both limits are inclusive; e.g. with minimum 0, "-3" reads -3 and is rejected, while empty
    // text reads 0 and passes.
    return value >= minimum && value <= maximum;
}

void XInt32InputTextBox::XsetValue (int value)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        // The sentinel makes the next XsetValue show its value even if it equals the one held
        // before the mixed state.
        lastValue = -2147483647;
        return;
    }
    // A real value equal to the sentinel is likewise always shown again.
    if (value != lastValue || lastValue == -2147483647)
    {
        lastValue = value;
        XsetTextValue (juce::String (value));
    }
}

void XInt32InputTextBox::xacceptInput (juce::TextEditor& textEditor)
{
    const juce::String text = textEditor.getText();
    // The marker was not edited, so nothing is reported.
    if (text == C_multipleValueText)
        return;
    // Text beyond the 32-bit range is clamped to it.
    const juce::int64 wide = XUtility::XparseLeadingInt64Saturating (text);
    // jlimit clamps whatever the parse yields; e.g. 3000000000 becomes 2147483647.
    const int value = (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                          (juce::int64) std::numeric_limits<int>::max(), wide);
    // While mixed, any accepted value is reported, even one equal to lastValue.
    if (value != lastValue || XisMixedState())
    {
        lastValue = value;
        XnotifyPropertyChanged (juce::var (value));
    }
}

void XInt64InputTextBox::XsetValue (juce::int64 value)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        // The same sentinel as the 32-bit box, held in a 64-bit field.
        lastValue = -2147483647;
        return;
    }
    if (value != lastValue || lastValue == -2147483647)
    {
        lastValue = value;
        XsetTextValue (juce::String (value));
    }
}

void XInt64InputTextBox::xacceptInput (juce::TextEditor& textEditor)
{
    const juce::String text = textEditor.getText();
    if (text == C_multipleValueText)
        return;
    const juce::int64 value = XUtility::XparseLeadingInt64Saturating (text);
    if (value != lastValue || XisMixedState())
    {
        lastValue = value;
        XnotifyPropertyChanged (juce::var (value));
    }
}

void XStringInputTextBox::XsetValue (const juce::String& value)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        lastValue = C_multipleValueText;
        return;
    }
    // The marker as lastValue forces the next value to be shown.
    if (value == lastValue && lastValue != C_multipleValueText)
        return;
    lastValue = value;
    XsetTextValue (value);
}

void XStringInputTextBox::xacceptInput (juce::TextEditor& textEditor)
{
    const juce::String text = textEditor.getText();
    // The marker is never reported; otherwise a changed text, or any text while mixed, is.
    if (text != C_multipleValueText && (text != lastValue || XisMixedState()))
    {
        lastValue = text;
        XnotifyPropertyChanged (juce::var (text));
    }
}

XMultilineInputTextBox::XMultilineInputTextBox()
{
    // The second argument turns on word wrap.
    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
}
