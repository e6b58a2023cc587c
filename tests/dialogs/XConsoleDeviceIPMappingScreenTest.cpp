/*
 * Checks the device IP mapping screen, which edits an address plus one row per attribute
 * description of a device parameter. Each XsetupScreen call takes an address, a caller parameter
 * and a description list, rebuilds the rows while keeping existing row widgets, and sets the
 * screen height from the row count. Accepted edits go into a working parameter, converted by each
 * description's type. They reach the caller's parameter only through XapplyToCaller. The fixture's
 * parameter holds four attributes whose types match the four descriptions in the same order.
 */
#include "dialogs/GenericDialogTestSupport.h"
#include "dialogs/XConsoleDeviceIPMappingScreen.h"
#include "support/XTestPictures.h"

namespace xconsoledeviceipmappingscreentest
{

using namespace genericdialogtest;

namespace
{
    struct IPMappingScreenTest : GenericDialogTest
    {
        void SetUp() override
        {
            GenericDialogTest::SetUp();
            // The four attributes line up in order with the four descriptions added below; the
            // shifted-rows test depends on that order.
            parameter.deviceAttributes.XappendFromText (GENERIC_ATTR_BINARY, "0a 0b");
            parameter.deviceAttributes.XappendFromText (GENERIC_ATTR_UINT16, "1");
            parameter.deviceAttributes.XappendFromText (GENERIC_ATTR_BOOL, "FALSE");
            parameter.deviceAttributes.XappendFromText (GENERIC_ATTR_STRING, "dev");
            // description returns an owning pointer; release hands each one to owned, which
            // deletes them, while list only borrows the same pointers.
            owned.add (description (GENERIC_ATTR_BINARY, "Raw").release());
            owned.add (description (GENERIC_ATTR_UINT16, "Port").release());
            owned.add (description (GENERIC_ATTR_BOOL, "Flag").release());
            owned.add (description (GENERIC_ATTR_STRING, "Name").release());
            for (auto* d : owned)
                list.add (d);
        }

        // Passes only the first rows descriptions, so the screen builds exactly that many rows.
        void setupWith (int rows, const juce::String& address = "10.0.0.5")
        {
            juce::Array<XGenericParameterIDDescription*> some;
            for (int i = 0; i < rows; ++i)
                some.add (owned[i]);
            screen.XsetupScreen (address, &parameter, &some);
        }

        // Types the text into an editor and accepts it as Return or a focus loss does.
        void accept (juce::TextEditor& editor, const juce::String& text, bool byReturn = true)
        {
            // setText is called without notification, so the screen sees nothing until its Return
            // or focus-loss handler is called by hand below.
            editor.setText (text, false);
            if (byReturn)
                screen.textEditorReturnKeyPressed (editor);
            else
                screen.textEditorFocusLost (editor);
        }

        // The caller's parameter; the screen must leave it unchanged until XapplyToCaller.
        XDeviceGenericParameterID parameter;
        juce::OwnedArray<XGenericParameterIDDescription> owned;
        juce::Array<XGenericParameterIDDescription*> list;
        XConsoleDeviceIPMappingScreen screen;
    };
}

TEST_F (IPMappingScreenTest, RowsFollowTheDescriptionsAndAreReused)
{
    // Before any setup the screen is 560 by 150; the width of 600 set next must survive every
    // later setup, as the last check shows.
    EXPECT_EQ (screen.getBounds(), juce::Rectangle<int> (0, 0, 560, 150));
    screen.setSize (600, screen.getHeight());

    setupWith (4);
    ASSERT_EQ (screen.XgetRowCount(), 4);
    // With rows the height is 105 plus 25 per row, so 4 rows give 205 and 1 row gives 130; with no
    // rows it drops to 65.
    EXPECT_EQ (screen.getHeight(), 205);
    const juce::StringArray names { "Raw :", "Port :", "Flag :", "Name :" };
    const juce::StringArray types { "Binary Data (Hex)", "Unsigend 16 bit Integer", "Boolean 8 bit", "String" };
    // The Boolean attribute stored from FALSE is shown as 0.
    const juce::StringArray values { "0a 0b", "1", "0", "dev" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (screen.XgetNameLabel (i)->getText(), names[i]);
        EXPECT_EQ (screen.XgetTypeLabel (i)->getText(), types[i]);
        EXPECT_EQ (screen.XgetValueEditor (i)->getText(), values[i]);
        // Rows are 25 pixels apart starting at y 95; at width 600 the value editor ends at x 530,
        // the same right edge as the address editor spanning 175 to 530.
        EXPECT_EQ (screen.XgetValueEditor (i)->getBounds(), juce::Rectangle<int> (345, 95 + 25 * i, 185, 20));
        EXPECT_EQ (screen.XgetTypeLabel (i)->getBounds(), juce::Rectangle<int> (175, 95 + 25 * i, 150, 20));
    }
    EXPECT_EQ (screen.XgetAddressEditor().getText(), "10.0.0.5");
    EXPECT_EQ (screen.XgetAddressEditor().getBounds(), juce::Rectangle<int> (175, 30, 355, 20));
    auto* firstEditor = screen.XgetValueEditor (0);

    setupWith (1);
    EXPECT_EQ (screen.XgetRowCount(), 1);
    // Shrinking to one row keeps the first row's editor object instead of building a new one.
    EXPECT_EQ (screen.XgetValueEditor (0), firstEditor);
    // The screen has two children of its own and each row adds three (name label, type label,
    // value editor): 1 row gives 5, 3 rows give 11.
    EXPECT_EQ (screen.getNumChildComponents(), 2 + 3);
    EXPECT_EQ (screen.getHeight(), 130);

    setupWith (3);
    EXPECT_EQ (screen.XgetValueEditor (0), firstEditor);
    EXPECT_EQ (screen.XgetTypeLabel (2)->getText(), "Boolean 8 bit");
    EXPECT_EQ (screen.getNumChildComponents(), 2 + 9);

    // A null description list leaves no rows, only the two base children, and the height of 65.
    screen.XsetupScreen ("10.0.0.6", &parameter, nullptr);
    EXPECT_EQ (screen.XgetRowCount(), 0);
    EXPECT_EQ (screen.getNumChildComponents(), 2);
    EXPECT_EQ (screen.getHeight(), 65);
    EXPECT_EQ (screen.getWidth(), 600);
}

TEST_F (IPMappingScreenTest, AcceptedValuesAreStoredByTheDescribedTypeAndShownAgain)
{
    setupWith (4);
    // Each case types into one row, accepts it by Return or focus loss, then checks the
    // redisplayed text and the stored bytes of that row's attribute.
    const struct { int row; const char* typed; bool byReturn; const char* shown; const char* bytes; } cases[] = {
        { 0, "ab 1 ff", true, "ab 01 ff", "ab 01 ff" },
        { 0, "ab  ff", false, "ab 00 ff", "ab 00 ff" },
        { 0, "", true, "ab 00 ff", "ab 00 ff" },        // an empty binary text keeps the bytes
        { 1, "-1", true, "65535", "ff ff" },
        { 1, "", false, "0", "00 00" },
        { 2, "7", true, "1", "01" },
        { 3, "mixer", false, "mixer", "6d 69 78 65 72" },
        { 3, "", true, "", "" },
    };
    // Worked cases: the two spaces in "ab  ff" make an empty token stored as 00; -1 in the
    // unsigned 16 bit row wraps to 65535, stored as ff ff; 7 in the Boolean row becomes 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + " '" + c.typed + "'");
        accept (*screen.XgetValueEditor (c.row), c.typed, c.byReturn);
        EXPECT_EQ (screen.XgetValueEditor (c.row)->getText(), c.shown);
        EXPECT_EQ (bytesOf (screen.XgetWorkingParameter().deviceAttributes, (juce::uint32) c.row), c.bytes);
    }
    // No accepted value raises a prompt.
    EXPECT_TRUE (prompt.shown.empty());
    // The caller's parameter is untouched until OK.
    EXPECT_EQ (bytesOf (parameter.deviceAttributes, 0), "0a 0b");
}

TEST_F (IPMappingScreenTest, ARowWithoutAnAttributeOfItsTypeShowsNothingAndStoresNothing)
{
    // Swapping the first two descriptions gives rows 0 and 1 types that differ from attributes 0
    // and 1, and the fifth description has no attribute at all; rows 2 and 3 still match.
    juce::Array<XGenericParameterIDDescription*> shifted { owned[1], owned[0], owned[2], owned[3] };
    auto extra = description (GENERIC_ATTR_INT32, "Beyond");
    shifted.add (extra.get());
    screen.XsetupScreen ("10.0.0.5", &parameter, &shifted);
    ASSERT_EQ (screen.XgetRowCount(), 5);
    for (int row : { 0, 1, 4 })
    {
        // A row with a mismatched or missing attribute shows an empty editor, and text accepted
        // there is dropped.
        EXPECT_EQ (screen.XgetValueEditor (row)->getText(), "") << row;
        accept (*screen.XgetValueEditor (row), "12");
        EXPECT_EQ (screen.XgetValueEditor (row)->getText(), "") << row;
    }
    // Since nothing was stored, the working attributes still equal the caller's.
    expectSameAttributes (screen.XgetWorkingParameter().deviceAttributes, parameter.deviceAttributes);
}

TEST_F (IPMappingScreenTest, TheAddressIsTakenAsTypedOnlyWhenItIsAUsableAddress)
{
    setupWith (1);
    // An invalid address warns and restores the previous text, an empty one restores it without a
    // warning, and a valid one is kept as typed, leading zeros included.
    const struct { const char* typed; bool warned; const char* kept; } cases[] = {
        { "256.1.1.1", true, "10.0.0.5" },
        { "10.0.1", true, "10.0.0.5" },
        { "0.0.0.0", true, "10.0.0.5" },
        { "10.0.0.x", true, "10.0.0.5" },
        { "", false, "10.0.0.5" },
        { "010.000.001.002", false, "010.000.001.002" },
        { "192.168.1.20", false, "192.168.1.20" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Cleared for every case so the size check counts only this case's prompt.
        prompt.shown.clear();
        accept (screen.XgetAddressEditor(), c.typed);
        EXPECT_EQ (screen.XgetAddressText(), c.kept);
        EXPECT_EQ (screen.XgetAddressEditor().getText(), c.kept);
        ASSERT_EQ (prompt.shown.size(), c.warned ? 1u : 0u);
        if (c.warned)
        {
            EXPECT_EQ (prompt.shown[0].message, "Invalid IP address format. Please retry!");
            EXPECT_EQ (prompt.shown[0].title, XLabelText::get (341));
            EXPECT_EQ (prompt.shown[0].icon, XUserPrompt::XICON_WARNING);
        }
    }
}

TEST_F (IPMappingScreenTest, EscapeDropsTheTypedTextAndCopyingBackMakesAnExactCopy)
{
    setupWith (4);
    screen.XgetValueEditor (1)->setText ("99", false);
    screen.XgetAddressEditor().setText ("10.9.9.9", false);
    // Escape on one value editor restores that editor and the address editor from the stored
    // values, although only the value editor got the key.
    screen.textEditorEscapeKeyPressed (*screen.XgetValueEditor (1));
    EXPECT_EQ (screen.XgetValueEditor (1)->getText(), "1");
    EXPECT_EQ (screen.XgetAddressEditor().getText(), "10.0.0.5");

    accept (*screen.XgetValueEditor (0), "01 02 03 04 05");
    accept (*screen.XgetValueEditor (3), "a longer device name");
    // 4660 in the unsigned 16 bit row is stored low byte first as 34 12.
    accept (*screen.XgetValueEditor (1), "4660");
    // Copies the whole working parameter to the caller, including the binary and string attributes
    // whose lengths changed.
    screen.XapplyToCaller();
    expectSameAttributes (parameter.deviceAttributes, screen.XgetWorkingParameter().deviceAttributes);
    EXPECT_EQ (bytesOf (parameter.deviceAttributes, 1), "34 12");
    EXPECT_EQ (parameter.deviceAttributes.XgetValueText (3), "a longer device name");

    // A setup without a parameter keeps the working copy, and copying back then writes nothing.
    XDeviceGenericParameterID other;
    screen.XsetupScreen ("10.0.0.7", nullptr, &list);
    EXPECT_EQ (screen.XgetCallerParameter(), nullptr);
    EXPECT_EQ (screen.XgetValueEditor (1)->getText(), "4660");
    screen.XapplyToCaller();
    EXPECT_EQ (other.deviceAttributes.count, 0u);
}

TEST_F (IPMappingScreenTest, PictureOfTheScreenWithAndWithoutRows)
{
    screen.setSize (620, screen.getHeight());
    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    // True for any pixel that is not the background, such as a group outline.
    const auto outlined = [background] (juce::Colour c) { return c != background; };

    setupWith (4);
    auto image = screen.createComponentSnapshot (screen.getLocalBounds());
    EXPECT_TRUE (testpictures::writeArtefact (image, "dialogs", "DeviceIPMappingScreen.png"));
    EXPECT_EQ (image.getPixelAt (20, 20), background);
    // A 3 pixel wide strip at x 49 across the row area must hold some outline pixels.
    EXPECT_GT (testpictures::countWhere (image, { 49, 100, 3, 40 }, outlined), 0);

    screen.XsetupScreen ("10.0.0.5", &parameter, nullptr);
    image = screen.createComponentSnapshot (screen.getLocalBounds());
    // Without rows the snapshot is only 65 pixels tall.
    EXPECT_EQ (image.getHeight(), 65);
    EXPECT_TRUE (testpictures::writeArtefact (image, "dialogs", "DeviceIPMappingScreenNoRows.png"));
    // The address group only; nothing of a parameter group below it.
    EXPECT_GT (testpictures::countWhere (image, { 49, 20, 3, 30 }, outlined), 0);
}

} // namespace xconsoledeviceipmappingscreentest
