/*
 * Provides combo boxes that edit a property value: boolean, colour, number and string. The base
 * keeps the option names and IDs, puts a placeholder as item 0 so item i stands for option i - 1,
 * and mirrors the input box's size, position, visibility and enabled state. Each subclass's
 * XsetValue shows a value, or the placeholder in the mixed state. xacceptInput turns the
 * operator's choice back into a value and notifies only on a change or in the mixed state.
 * lastIndex lets comboBoxChanged ignore selections the code made itself.
 */
#include "gui/widgets/XPropertyComboBox.h"
#include "foundation/XUtility.h"

XBaseComboBox::XBaseComboBox() : comboBox (juce::String())
{
    comboBox.addListener (this);
}

XBaseComboBox::~XBaseComboBox()
{
    comboBox.removeListener (this);
}

void XBaseComboBox::XsetVisible (bool visible)
{
    XPropertyInputBox::XsetVisible (visible);
    comboBox.setVisible (visible);
}

void XBaseComboBox::XsetSizeAndPosition (int newX, int newY, int newWidth, int newHeight)
{
    XPropertyInputBox::XsetSizeAndPosition (newX, newY, newWidth, newHeight);
    XapplyBounds (comboBox);
}

void XBaseComboBox::XsetSize (int newWidth, int newHeight)
{
    XPropertyInputBox::XsetSize (newWidth, newHeight);
    XapplyBounds (comboBox);
}

void XBaseComboBox::XsetPosition (int newX, int newY)
{
    XPropertyInputBox::XsetPosition (newX, newY);
    XapplyBounds (comboBox);
}

void XBaseComboBox::XsetEnable (bool enable)
{
    comboBox.setEnabled (enable);
    // The background colour also shows whether the box is enabled.
    comboBox.setColour (juce::ComboBox::backgroundColourId,
                        enable ? C_enabledBackgroundColour : C_disabledBackgroundColour);
}

void XBaseComboBox::XsetMultipleDataValue()
{
    // lastIndex goes to 0 first, so the async notification for the placeholder is ignored.
    lastIndex = 0;
    comboBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void XBaseComboBox::XsetOptions (const juce::StringArray& names, const juce::Array<int>& ids)
{
    // Identical lists are not rebuilt, which keeps the current selection.
    if (names == optionNames && ids == optionIDs)
        return;
    comboBox.clear (juce::sendNotificationAsync);
    optionNames = names;
    optionIDs = ids;
    // The placeholder comes first so that it has index 0. Options with ID 0 or an empty name are
    // left out.
    comboBox.addItem (C_multipleValueText, C_placeholderID);
    for (int i = 0; i < names.size(); ++i)
    {
        const int id = ids[i];
        if (id != 0 && names[i].isNotEmpty())
            comboBox.addItem (names[i], id);
    }
    // Id 0 clears the selection, so nothing is shown until a value is set.
    comboBox.setSelectedId (0, juce::sendNotificationAsync);
    lastIndex = 0;
}

void XBaseComboBox::comboBoxChanged (juce::ComboBox*)
{
    const int index = comboBox.getSelectedItemIndex();
    // Ignores no selection (-1), the placeholder (0), and the index already recorded.
    if (index <= 0 || index == lastIndex)
        return;
    lastIndex = index;
    xacceptInput (comboBox);
}

void XBaseComboBox::xselectItem (int itemIndex)
{
    if (itemIndex == lastIndex)
        return;
    // Records the index before selecting, so the async change notification finds it equal and
    // never reaches xacceptInput.
    lastIndex = itemIndex;
    comboBox.setSelectedItemIndex (itemIndex, juce::sendNotificationAsync);
}

int XBaseComboBox::xselectedOption() const
{
    const int index = comboBox.getSelectedItemIndex();
    // Item 3 gives option 2. The placeholder, no selection, or an index past the names gives -1.
    if (index < 1 || index > optionNames.size())
        return -1;
    return index - 1;
}

//==============================================================================
juce::StringArray XBooleanComboBox::C_booleanString;
juce::Array<int> XBooleanComboBox::C_booleanID;
bool XBooleanComboBox::C_initialized = false;

XBooleanComboBox::XBooleanComboBox()
{
    // The shared tables are filled once, by the first instance.
    if (! C_initialized)
    {
        C_initialized = true;
        C_booleanString = { "True", "False" };
        C_booleanID = { 1, 2 };
    }
    XsetOptions (C_booleanString, C_booleanID);
    lastValue = false;
    // A new box shows False, item 2.
    if (! XisMixedState())
        xselectItem (2);
}

void XBooleanComboBox::XsetValue (bool value)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        return;
    }
    // An unchanged value is skipped only while an item other than the placeholder is shown.
    if (value == lastValue && lastIndex != 0)
        return;
    lastValue = value;
    // True is item 1 and False item 2.
    xselectItem (value ? 1 : 2);
}

void XBooleanComboBox::xacceptInput (juce::ComboBox&)
{
    const int option = xselectedOption();
    if (option < 0 || optionNames[option] == C_multipleValueText)
        return;
    const bool value = comboBox.getSelectedItemIndex() == 1;
    // In the mixed state, any choice is reported, even one equal to lastValue.
    if (value != lastValue || XisMixedState())
    {
        lastValue = value;
        XnotifyPropertyChanged (juce::var (value));
    }
}

//==============================================================================
XColourThumb::XColourThumb (const juce::String& colourName)
{
    // The swatch is a 350 x 150 rectangle filled with the named colour, or black for a name that
    // is not known.
    setRectangle (juce::Parallelogram<float> ({ 0.0f, 0.0f }, { 350.0f, 0.0f }, { 0.0f, 150.0f }));
    setFill (juce::Colours::findColourForName (colourName, juce::Colours::black));
}

juce::StringArray XColorComboBox::C_colourString;
juce::Array<int> XColorComboBox::C_colourID;
bool XColorComboBox::C_initialized = false;

XColorComboBox::XColorComboBox()
{
    if (! C_initialized)
    {
        C_initialized = true;
        for (int i = 0; i < XUtility::C_numColours; ++i)
        {
            C_colourString.add (XUtility::C_colourNameString[i]);
            C_colourID.add (XUtility::C_colourID[i]);
        }
    }
    // The options are set directly instead of by XsetOptions, because each item is added to the
    // menu with a swatch image.
    optionNames = C_colourString;
    optionIDs = C_colourID;
    comboBox.addItem (C_multipleValueText, C_placeholderID);
    for (int i = 0; i < C_colourString.size(); ++i)
    {
        const auto swatch = std::make_unique<XColourThumb> (C_colourString[i]);
        comboBox.getRootMenu()->addItem (C_colourID[i], C_colourString[i], true, false, swatch->createCopy());
    }
    // Nothing is selected at first, and no notification is sent.
    comboBox.setSelectedId (0, juce::dontSendNotification);
    lastIndex = 0;
}

void XColorComboBox::XsetValue (const juce::String& value)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        return;
    }
    if (value == lastValue && lastIndex != 0)
        return;
    lastValue = value;
    // Matches names ignoring case, so "red" selects "Red". An unknown name updates lastValue but
    // leaves the selection as it is.
    for (int i = 0; i < optionNames.size(); ++i)
        if (optionNames[i].equalsIgnoreCase (value))
        {
            xselectItem (i + 1);
            return;
        }
}

void XColorComboBox::xacceptInput (juce::ComboBox&)
{
    const int option = xselectedOption();
    if (option < 0)
        return;
    const juce::String name = optionNames[option];
    if (name == C_multipleValueText)
        return;
    if (name != lastValue || XisMixedState())
    {
        lastValue = name;
        XnotifyPropertyChanged (juce::var (name));
    }
}

//==============================================================================
void XNumberComboBox::XsetValue (int value)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        return;
    }
    if (value == lastValue && lastIndex != 0)
        return;
    lastValue = value;
    // Looks the value up by ID: with IDs {10, 20, 30}, the value 20 is option 1 and item 2. An
    // unknown value leaves the selection unchanged.
    const int option = optionIDs.indexOf (value);
    if (option >= 0 && option < optionNames.size())
        xselectItem (option + 1);
}

void XNumberComboBox::xacceptInput (juce::ComboBox&)
{
    const int option = xselectedOption();
    if (option < 0)
        return;
    const int id = option < optionIDs.size() ? optionIDs[option] : 0;
    // A placeholder ID is never reported as a value.
    if (id == C_placeholderID)
        return;
    if (id != lastValue || XisMixedState())
    {
        lastValue = id;
        XnotifyPropertyChanged (juce::var (id));
    }
}

//==============================================================================
void XStringComboBox::XsetValue (const juce::String& value)
{
    if (XisMixedState())
    {
        XsetMultipleDataValue();
        return;
    }
    if (value == lastValue && lastIndex != 0)
        return;
    lastValue = value;
    // Names must match exactly; an unknown name shows the placeholder.
    const int option = optionNames.indexOf (value);
    if (option >= 0)
    {
        xselectItem (option + 1);
        return;
    }
    lastIndex = 0;
    comboBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void XStringComboBox::xacceptInput (juce::ComboBox&)
{
    const int option = xselectedOption();
    if (option < 0)
        return;
    const juce::String name = optionNames[option];
    if (name == C_multipleValueText)
        return;
    if (name != lastValue || XisMixedState())
    {
        lastValue = name;
        XnotifyPropertyChanged (juce::var (name));
    }
}
