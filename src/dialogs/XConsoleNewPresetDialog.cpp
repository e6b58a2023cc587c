/*
 * Creates a project preset through a modal designer dialog whose widgets sit directly on the
 * dialog. XsetupDialog must run first: it records the preset container and slot count, lists the
 * free preset numbers and proposes a name. On OK, xapplyOk checks the chosen number, the name and
 * its uniqueness against the container. Only then does it ask the container to add the preset; a
 * failed check keeps the dialog open with a warning.
 */
#include "dialogs/XConsoleNewPresetDialog.h"
#include "containers/XProjectPresetContainer.h"
#include "gui/look/XGUIConstant.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XConsoleNewPresetDialog* XConsoleNewPresetDialog::C_Singleton = nullptr;

namespace
{
    constexpr int C_muteRow = 300, C_numberRow = 301, C_presetNameLabelRow = 302;
    constexpr int C_invalidNumberLiteral = 86, C_emptyNameLiteral = 87, C_duplicateNameLiteral = 88,
                  C_addFailedLiteral = 89;

    const juce::String& xdefaultNamePrefix()
    {
        static const juce::String prefix ("Preset ");
        return prefix;
    }

    bool xslotTaken (const XProjectPresetContainer& presets, int presetID)
    {
        // A slot counts as taken when the container reports a non-empty name for it, so free slots
        // are the ones with empty names.
        return presets.XgetPresetSlotName ((juce::uint16) presetID).isNotEmpty();
    }
}

XConsoleNewPresetDialog* XConsoleNewPresetDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleNewPresetDialog();
    return C_Singleton;
}

void XConsoleNewPresetDialog::XdeleteInstance()
{
    delete C_Singleton;
}

XConsoleNewPresetDialog::XConsoleNewPresetDialog()
    : XConsoleDesignerDialog ({ 480, 260, 0, true, 0, C_cancelResult })
{
    caption.setJustificationType (juce::Justification::centred);
    caption.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    caption.setColour (juce::Label::textColourId, juce::Colours::black);
    for (auto [label, row] : std::initializer_list<std::pair<juce::Label*, int>> { { &numberLabel, C_numberRow },
                                                                             { &nameLabel, C_presetNameLabelRow } })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        label->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label->setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);
        label->setText (XLabelText::get (row), juce::dontSendNotification);
    }
    numberList.setColour (juce::ComboBox::textColourId, juce::Colours::black);
    nameField.selectAllOnFocus = true;
    nameField.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    nameField.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    nameField.addListener (this);
    muteToggle.setButtonText (XLabelText::get (C_muteRow));
    muteToggle.setToggleState (false, juce::dontSendNotification);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &caption, &numberLabel, &numberList, &nameLabel,
                                                                        &nameField, &muteToggle })
        addAndMakeVisible (c);
    resized();
}

XConsoleNewPresetDialog::~XConsoleNewPresetDialog()
{
    nameField.removeListener (this);
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsoleNewPresetDialog::XsetupDialog (XProjectPresetContainer* presets, juce::uint32 slotCount,
                                            const juce::String& captionText)
{
    presetContainer = presets;
    // Both fields are stored before the null check, so a null container still replaces the
    // previous one and makes OK end with the cancel result.
    numSlots = slotCount;
    if (presets == nullptr)
        return;
    caption.setText (captionText, juce::dontSendNotification);
    nameField.clear();
    numberList.clear (juce::dontSendNotification);
    // The table has one slot per preset ID: a larger count reads no further.
    const int count = (int) juce::jmin (slotCount, (juce::uint32) XProjectPreset::C_numSlots);
    // Combo IDs are the 1-based preset numbers. With slots 0 and 1 taken, the first item is 3 and
    // the proposed name becomes "Preset 3".
    for (int i = 0; i < count; ++i)
        if (! xslotTaken (*presets, i))
            numberList.addItem (juce::String (i + 1), i + 1);
    if (numberList.getNumItems() > 0)
        numberList.setSelectedItemIndex (0, juce::dontSendNotification);
    // With no free slot nothing is selected, the selected ID is 0, and the proposed name ends in
    // 0.
    nameField.setText (xdefaultNamePrefix() + juce::String (numberList.getSelectedId()), false);
}

bool XConsoleNewPresetDialog::xapplyOk (int& result)
{
    result = C_cancelResult;
    if (presetContainer == nullptr)
        return true;
    const int number = numberList.getSelectedId();
    juce::String name = nameField.getText();
    const bool mute = muteToggle.getToggleState();
    // With no item selected the number is 0 and the cast wraps to 65535, which lands outside slot
    // counts such as 70 or 200.
    const auto presetID = (juce::uint16) (number - 1);
    // The slot is checked against the container's current names, not against the list built in
    // XsetupDialog.
    if (presetID >= numSlots || presetID >= XProjectPreset::C_numSlots || xslotTaken (*presetContainer, presetID))
    {
        XshowWarning (XLiteral::get (C_invalidNumberLiteral));
        return false;
    }
    // The empty check must come before the duplicate loop. Every free slot has an empty name, so
    // an empty name would otherwise be reported as a duplicate.
    if (name.isEmpty())
    {
        XshowWarning (XLiteral::get (C_emptyNameLiteral));
        return false;
    }
    for (int i = 0; i < XProjectPreset::C_numSlots; ++i)
    {
        if (presetContainer->XgetPresetSlotName ((juce::uint16) i) == name)
        {
            XshowWarning (XLiteral::get (C_duplicateNameLiteral));
            // Clearing the name means a second OK hits the empty-name warning until a new name is
            // typed.
            nameField.clear();
            return false;
        }
    }
    if (presetContainer->XaddProjectPresetData (presetID, name, mute))
    {
        result = presetID;
        return true;
    }
    XshowWarning (XLiteral::get (C_addFailedLiteral));
    // Returning true closes the dialog even though the add failed; result still holds the cancel
    // value set at the top.
    return true;
}

void XConsoleNewPresetDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return in the name field acts like a click on OK and runs the same checks.
    buttonClicked (&okButton);
}

void XConsoleNewPresetDialog::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XConsoleNewPresetDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The column is centred and at most 400 wide. At a width of 480 it spans x 40 to 440; narrower
    // dialogs keep a 20-pixel margin on each side.
    const int columnWidth = juce::jmin (w - 40, 400);
    const int left = (w - columnWidth) / 2;
    caption.setBounds (left, 20, columnWidth, 25);
    numberLabel.setBounds (left, 50, columnWidth, 20);
    numberList.setBounds (left, 75, columnWidth, 20);
    nameLabel.setBounds (left, 100, columnWidth, 20);
    nameField.setBounds (left, 125, columnWidth, 20);
    muteToggle.setBounds (left, 165, columnWidth, 20);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}
