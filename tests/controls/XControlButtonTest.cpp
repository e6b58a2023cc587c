/*
 * Tests the button control: the factory defaults for each button definition ID, byte-identical XML
 * round trips in the current and older forms, reading older attributes, property records and edits
 * per button kind, cloning, loading image files from the data folder, dropping bad image data, web
 * page entries and HTML fragments, and panel image lists. The helpers makeKind, loadedKind,
 * writtenXML, roundTripKind, editProperty, presentRecords and runWebPage come from the controltest
 * support fixture. The fixture also owns the web control hash that runWebPage fills and clears it
 * on teardown.
 */
#include "controls/ControlTestSupport.h"
#include "controls/XControlButtonComponent.h"
#include "foundation/XSystemSetting.h"
#include "containers/XControlPanelContainer.h"
#include "ids/XKalimbrePanelImageConfig.h"

namespace xcontrolbuttontest
{

using namespace controltest;

namespace
{
    using Button = XControlButtonComponent;

    // Fixtures 2 and 4 are reused below: 2 declares image data sizes of 3 and 2 before each ".",
    // and 4 holds only the older NAME and DEF_NAME attributes. The escaped text in the first must
    // come back byte for byte.
    const char* const C_buttonFixtures[] = {
        R"(<COMPONENT DEF_ID="112005" COMP_ID="4" BUTTON_TEXT="Off &amp; &quot;out&quot;" BUTTON_ON_TEXT="On" BUTTON_OFF_COLOR="Red" BUTTON_TYPE="5" REVERSE="TRUE"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" PARAM_ID="2"/></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112017" BUTTON_TEXT="Go" BUTTON_TYPE="1" VALUE="3"/>)",
        R"(<COMPONENT DEF_ID="112017" BUTTON_IMG_NAME="pics/off.png" BUTTON_ON_IMG_NAME="on.png" BUTTON_IMG_DATA="3.Ba8." BUTTON_ON_IMG_DATA="2.1." IMG_SYS="TRUE" BUTTON_TYPE="8"/>)",
        R"(<COMPONENT DEF_ID="112018" BUTTON_TYPE="12" BUTTON_MIN_HOLD_TIME="120" BUTTON_REPEAT_TIME="400" BUTTON_IMG_NAME="a.png" BUTTON_ON_IMG_NAME="b.png" ON_IMG_SYS="TRUE"/>)",
        R"(<COMPONENT DEF_ID="112020" NAME="Mute" DEF_NAME="ToggleRoundButton"/>)",
        R"(<COMPONENT DEF_ID="115000" THIRD_PARTY="TRUE" BUTTON_TYPE="9" BUTTON_TEXT="Power"><THIRD_PARTY_CONTROL IP="10.77.0.9" PORT="23"/></COMPONENT>)",
    };
}

class XControlButtonTest : public ControlTest
{
protected:
    // Page sets recorded in hash by runWebPage are removed before the base fixture tears down.
    void TearDown() override
    {
        deletePageSets (hash);
        ControlTest::TearDown();
    }

    XWebControlHash hash;
};

TEST_F (XControlButtonTest, TheFactoryMakesButtonsWithTheirDefaults)
{
    // Every listed definition ID gives a button with the same defaults.
    for (VelmarObjectID id : { 112005, 112017, 112018, 112019, 112020, 115000, 116000 })
    {
        auto button = makeKind<Button> (id);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->guiObjectID, 501303);
        EXPECT_EQ (button->buttonType, 1);
        EXPECT_TRUE (button->forceWrite);
        EXPECT_FALSE (button->onlineState);
        EXPECT_EQ (button->minHoldTime, 50);
        EXPECT_EQ (button->width, 60);
        EXPECT_TRUE (button->offImageIsSystem);
    }
}

TEST_F (XControlButtonTest, FixturesRoundTripByteIdentically)
{
    for (const char* fixture : C_buttonFixtures)
    {
        SCOPED_TRACE (fixture);
        roundTripKind<Button> (fixture);
        // The second pass uses the flags that writtenXML uses for the older form below.
        roundTripKind<Button> (fixture, false, true);
    }
}

TEST_F (XControlButtonTest, ReadingTheOlderFormsAndTheDefaults)
{
    auto older = loadedKind<Button> (C_buttonFixtures[4]);
    // The older DEF_NAME "ToggleRoundButton" gives kind 6, and NAME fills both the off and on
    // texts.
    EXPECT_EQ (older->buttonType, 6);
    EXPECT_EQ (older->offText, "Mute");
    EXPECT_EQ (older->onText, "Mute");
    EXPECT_FALSE (older->offImageIsSystem);
    const auto own = writtenXML (*older);
    // The current form writes neither NAME nor DEF_NAME.
    EXPECT_FALSE (own.contains ("NAME=\"Mute\" ") || own.contains (" NAME=") || own.contains ("DEF_NAME"));
    const auto olderForm = writtenXML (*older, false, true);
    EXPECT_TRUE (olderForm.contains (" NAME=\"Mute\""));
    EXPECT_TRUE (olderForm.contains (" DEF_NAME=\"ToggleRoundButton\">"));

    // A DEF_NAME that names no button kind gives kind 0.
    EXPECT_EQ (loadedKind<Button> (R"(<COMPONENT DEF_ID="112005" DEF_NAME="Dial"/>)")->buttonType, 0);
    // BUTTON_TEXT wins over NAME for the off text, and the on text is not filled from NAME.
    auto labelled = loadedKind<Button> (R"(<COMPONENT DEF_ID="112005" BUTTON_TEXT="A" NAME="Mute"/>)");
    EXPECT_EQ (labelled->offText, "A");
    EXPECT_EQ (labelled->onText, "");

    auto image = loadedKind<Button> (C_buttonFixtures[2]);
    EXPECT_EQ (image->offImageData.getSize(), 3u);
    EXPECT_EQ (image->onImageData.getSize(), 2u);
    auto plain = loadedKind<Button> (R"(<COMPONENT DEF_ID="112005" BUTTON_TYPE="4" BUTTON_ON_TEXT="On"/>)");
    const auto written = writtenXML (*plain);
    // For kind 4 the on text is written before the type, and the element ends right after it; hold
    // and repeat times are left out, while the kind 12 fixture carries them.
    EXPECT_TRUE (written.contains (" BUTTON_ON_TEXT=\"On\" BUTTON_TYPE=\"4\">")) << written;
    EXPECT_FALSE (written.contains ("HOLD_TIME") || written.contains ("REPEAT_TIME"));

    // A kind 7 button writes only the off image's name, data and location.
    image->buttonType = 7;
    const auto seven = writtenXML (*image);
    EXPECT_TRUE (seven.contains ("BUTTON_IMG_NAME") && seven.contains ("BUTTON_IMG_DATA") && seven.contains (" IMG_SYS=\"TRUE\""));
    EXPECT_FALSE (seven.contains ("BUTTON_ON_IMG"));
}

TEST_F (XControlButtonTest, PropertyRecordsByKind)
{
    // For each kind, the expected present record ids, then whether slot 7, the object colour, is
    // present.
    struct Case { juce::int32 type; std::string records; bool objectColour; };
    const Case cases[] = {
        { 1, "23 24 25 26 32 79 88 95", false },
        { 4, "23 24 25 32 78 79 88 95", false },
        { 5, "23 24 25 32 78 79 82 88 95", true },
        { 7, "23 24 25 26 32 81 88 95", true },
        { 12, "23 24 25 32 80 81 88 95 173 174", true },
        { 13, "23 24 25 32 78 79 82 88 95 173 174", true },
        { 0, "23 24 25 32 79 88 95", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto button = makeKind<Button> (112005);
        button->buttonType = c.type;
        XPropertyDataList list;
        button->XloadPropertyAttributes (list, true, true);
        EXPECT_EQ (presentRecords (list), c.records);
        // Slot 7 is looked up by index, so this relies on the list's slots being indexed by record
        // id.
        EXPECT_EQ (list.slots[7].present, c.objectColour);
    }
    // An action button bound to a parameter with value texts offers them as a choice.
    auto action = makeKind<Button> (112017);
    // ownParameter (2) carries the value texts Off, Low, Mid and High, so record 27 appears in
    // place of 26 as a choice.
    action->XaddDSPParameter (ownParameter (2).release());
    action->configuredValue = 2;
    XPropertyDataList list;
    action->XloadPropertyAttributes (list, true, true);
    EXPECT_EQ (presentRecords (list), "23 24 25 27 32 79 88 95");
    // Configured value 2 picks the third text, "Mid".
    EXPECT_EQ (list.slots[27].value.toString(), "Mid");
    EXPECT_EQ (list.slots[27].optionNames.joinIntoString ("|"), "Off|Low|Mid|High");
}

TEST_F (XControlButtonTest, PropertyEdits)
{
    auto button = makeKind<Button> (112005);
    button->buttonType = 4;
    button->XaddDSPParameter (ownParameter (1).release());
    button->minValue = 10;

    // The edit is taken yet minHoldTime reads 50 afterwards, and an edit to 50 is then refused as
    // no change.
    EXPECT_TRUE (editProperty (*button, 173, 20));
    EXPECT_EQ (button->minHoldTime, 50);
    EXPECT_FALSE (editProperty (*button, 173, 50));
    EXPECT_TRUE (editProperty (*button, 174, 300));
    // "DEFAULT" clears the colour to an empty string.
    EXPECT_TRUE (editProperty (*button, 82, "DEFAULT"));
    EXPECT_EQ (button->offColor, "");
    EXPECT_TRUE (editProperty (*button, 81, "x.png"));
    EXPECT_TRUE (button->offImageChanged);

    // Kind 4 to 1: the action value from the range, the range unset, writes forced.
    button->forceWrite = false;
    EXPECT_TRUE (editProperty (*button, 88, 1));
    EXPECT_EQ (button->configuredValue, 10);
    EXPECT_EQ (button->maxValue, 2147483647);
    EXPECT_EQ (button->minValue, -2147483647);
    EXPECT_TRUE (button->forceWrite);
    button->maxValue = 5;
    // Moving to kind 2 unsets the maximum set just before it, and keeps the configured value of
    // 10.
    EXPECT_TRUE (editProperty (*button, 88, 2));
    EXPECT_EQ (button->configuredValue, 10);
    EXPECT_EQ (button->maxValue, 2147483647);
    // Kind 4 sets the configured value to -1 and clears forced writes.
    EXPECT_TRUE (editProperty (*button, 88, 4));
    EXPECT_EQ (button->configuredValue, -1);
    EXPECT_FALSE (button->forceWrite);
    // Choosing the kind the button already has is refused.
    EXPECT_FALSE (editProperty (*button, 88, 4));

    button->buttonType = 1;
    // Record 26 parses its text as the configured value; a repeat, a non-number or an unknown
    // record id is refused.
    EXPECT_TRUE (editProperty (*button, 26, "55"));
    EXPECT_EQ (button->configuredValue, 55);
    EXPECT_FALSE (editProperty (*button, 26, "55"));
    EXPECT_FALSE (editProperty (*button, 26, "x"));
    EXPECT_FALSE (editProperty (*button, 999, 1));
}

TEST_F (XControlButtonTest, AClonedButtonKeepsItsOwnDefinitionName)
{
    auto source = loadedKind<Button> (C_buttonFixtures[2]);
    source->definitionName = "ToggleButton";
    auto target = makeKind<Button> (112005);
    // The target takes the image data and the kind, but keeps its own empty definition name.
    source->XobjectClone (target.get(), false);
    EXPECT_EQ (target->offImageData, source->offImageData);
    EXPECT_EQ (target->buttonType, 8);
    EXPECT_EQ (target->definitionName, "");
    auto dial = makeControl();
    // A target that is no button is refused with a log line.
    source->XobjectClone (dial.get(), false);
    EXPECT_TRUE (log->lines().contains ("XControlButtonComponent::XobjectClone: Invalid object type!"));
}

TEST_F (XControlButtonTest, ImagesFromThePanelFileStayInTheDataFolder)
{
    // The data folder comes from the system settings, so they must be set up before it is read.
    XSystemSetting::XguardInitialized();
    const juce::File data (XSystemSetting::C_Singleton.dataFolder);
    data.getChildFile ("pics").createDirectory();
    data.getChildFile ("pics/ok.png").replaceWithData ("PNG", 3);
    auto outside = XmakeTestFolder ("outside");
    outside.getChildFile ("secret.png").replaceWithData ("SECRET", 6);
    data.getChildFile ("pics/link.png").deleteFile();
    // The link lies inside the data folder but points at the file outside it.
    outside.getChildFile ("secret.png").createSymbolicLink (data.getChildFile ("pics/link.png"), true);
    juce::MemoryBlock big;
    // One byte over the limit; the matching message shows the limit is 2097152 bytes.
    big.setSize ((size_t) XControlButtonComponent::C_maxImageBytes + 1, true);
    data.getChildFile ("big.png").replaceWithData (big.getData(), big.getSize());
    // Exactly the limit, which is accepted.
    big.setSize ((size_t) XControlButtonComponent::C_maxImageBytes, true);
    data.getChildFile ("edge.png").replaceWithData (big.getData(), big.getSize());

    auto button = loadedKind<Button> (R"(<COMPONENT DEF_ID="112017" BUTTON_TYPE="8" BUTTON_IMG_NAME="../secret.png"/>)");
    juce::String message;
    struct Case { juce::String name; bool ok; juce::String message; };
    // Relative names resolve under the data folder, and an absolute path inside it is accepted. A
    // name that leaves the folder, an absolute path outside it, the outward link, a directory or
    // an empty name is refused with "Image File Not Found:" and the name as given.
    const Case cases[] = {
        { "pics/ok.png", true, "" },
        { data.getChildFile ("pics/ok.png").getFullPathName(), true, "" },
        { "../secret.png", false, "Image File Not Found:../secret.png" },
        { outside.getChildFile ("secret.png").getFullPathName(), false, "Image File Not Found:" + outside.getChildFile ("secret.png").getFullPathName() },
        { "pics/link.png", false, "Image File Not Found:pics/link.png" },
        { "pics", false, "Image File Not Found:pics" },
        { "", false, "Image File Not Found:" },
        { "big.png", false, "Image File larger than 2M image size limit, size =2097153" },
        { "edge.png", true, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A successful load leaves the message untouched, so "unchanged" shows that it wrote
        // nothing.
        message = "unchanged";
        button->offImageData.replaceAll ("old", 3);
        const bool ok = button->XloadButtonImageDataFromFile (c.name, message);
        EXPECT_EQ (ok, c.ok);
        EXPECT_EQ (message, c.ok ? juce::String ("unchanged") : c.message);
        if (! ok)
        {
            // A refused load keeps the off image bytes the button already had.
            EXPECT_EQ (button->offImageData, juce::MemoryBlock ("old", 3));
        }
    }
    EXPECT_TRUE (button->XloadButtonImageDataFromFile ("pics/ok.png", message));
    EXPECT_EQ (button->offImageData, juce::MemoryBlock ("PNG", 3));

    // A name the designer picks opens as given.
    EXPECT_TRUE (editProperty (*button, 80, outside.getChildFile ("secret.png").getFullPathName()));
    // The property edit stored the outside path as the on image name, and the load reads that
    // file.
    EXPECT_TRUE (button->XloadButtonOnImageDataFromFile (button->onImageName, message));
    EXPECT_EQ (button->onImageData, juce::MemoryBlock ("SECRET", 6));
}

// The size before the "." is checked before anything is allocated: a size the text cannot
// carry, a negative one or one past the image limit drops that image with a log line and
// leaves the rest of the button as read.
TEST_F (XControlButtonTest, ImageDataWithABadSizeIsDroppedAndTheButtonStillLoads)
{
    // Past the negative and the overflowing sizes, 2097153 is one byte over the limit. The small
    // size 5 is dropped too, as the checks below expect.
    const char* const sizes[] = { "-1.AAAA", "-2147483648.AB", "2147483647.AAAA", "4294967296.AAAA",
                                  "99999999999999999999.AAAA", "2097153.AAAA", "5.AAAA" };
    for (const char* bad : sizes)
    {
        SCOPED_TRACE (bad);
        const juce::String element = juce::String (R"(<COMPONENT DEF_ID="112017" BUTTON_TYPE="8" BUTTON_TEXT="Go" BUTTON_IMG_DATA="3.Ba8." BUTTON_ON_IMG_DATA=")")
                                   + bad + "\"/>";
        auto button = loadedKind<Button> (element);
        ASSERT_NE (button, nullptr);
        // A bad on image leaves the valid off image, the text and the kind as read.
        EXPECT_EQ (button->offImageData.getSize(), 3u);
        EXPECT_TRUE (button->onImageData.isEmpty());
        EXPECT_EQ (button->offText, "Go");
        EXPECT_EQ (button->buttonType, 8);

        auto off = loadedKind<Button> (juce::String (R"(<COMPONENT DEF_ID="112017" BUTTON_IMG_DATA=")") + bad + "\"/>");
        ASSERT_NE (off, nullptr);
        EXPECT_TRUE (off->offImageData.isEmpty());
    }
    int logged = 0;
    for (const auto& line : log->lines())
        if (line.contains ("XControlButtonComponent::XloadXMLAttribute: Invalid BUTTON_ON_IMG_DATA ignored")
            || line.contains ("XControlButtonComponent::XloadXMLAttribute: Invalid BUTTON_IMG_DATA ignored"))
            ++logged;
    // Each bad size is loaded twice, once as the on image and once as the off image, and each load
    // logs one line.
    EXPECT_EQ (logged, 2 * (int) std::size (sizes));
}

TEST_F (XControlButtonTest, WebEntriesOfEveryKindWithHostileTexts)
{
    const auto hostile = hostileText();
    juce::OwnedArray<Button> buttons;
    juce::Array<XControlBaseComponent*> controls;
    for (int type = 0; type <= 13; ++type)
    {
        auto* button = buttons.add (makeKind<Button> (112005).release());
        // Component IDs 100 + kind give the web names X_100 to X_113 checked below.
        button->componentID = (juce::uint16) (100 + type);
        button->buttonType = type;
        button->offText = hostile;
        button->onText = hostile + "on";
        button->offColor = hostile + "c";
        button->offImageName = hostile + "i";
        button->onImageName = hostile + "j";
        // Kind 7 is given -1 so that its action value can be told apart from the other kinds' 5.
        button->configuredValue = type == 7 ? -1 : 5;
        button->reverse = type % 2 == 0;
        controls.add (button);
    }
    juce::String html;
    const auto result = runWebPage (controls, hash, 0, &html);
    const auto& entries = result["entries"];
    ASSERT_EQ (entries.size(), 14);
    // The expected web type per kind, by index; kind 0 has none.
    const char* const types[] = { "", "ActionButton", "ToggleColorButton", "ToggleRoundButton", "ToggleButton", "ToggleColorButton",
                                  "ToggleRoundButton", "ActionImageButton", "ToggleImageButton", "ActionSimpleButton",
                                  "ToggleSimpleButton", "ToggleRoundButton", "ToggleImageButton", "ToggleSimpleButton" };
    const auto webLabel = XUtility::XconvertLabelStringToWebLabelString (hostile);
    for (int type = 0; type <= 13; ++type)
    {
        SCOPED_TRACE (type);
        const auto& e = entries[type];
        EXPECT_EQ (e["objType"].toString(), types[type]);
        EXPECT_EQ (e["objName"].toString(), "X_" + juce::String (100 + type));
        const bool action = XControlButtonComponent::XisActionType (type);
        // Kind 0 entries carry no label, so nothing more is checked for them.
        EXPECT_EQ (e.hasProperty ("objLabel"), type != 0);
        if (type == 0)
            continue;
        EXPECT_EQ (e["objLabel"].toString(), webLabel);
        // Action kinds publish their configured value; the other kinds publish an on label, an off
        // colour and the reverse flag.
        if (action)
            EXPECT_EQ ((int) e["actionValue"], type == 7 ? -1 : 5);
        else
        {
            EXPECT_EQ (e["objOnLabel"].toString(), XUtility::XconvertLabelStringToWebLabelString (hostile + "on"));
            EXPECT_EQ (e["objOffColor"].toString(), hostile + "c");
            EXPECT_EQ ((bool) e["reverse"], type % 2 == 0);
        }
        // Only kinds 7, 8 and 12 publish an image, and kind 7 publishes no on image, matching the
        // XML it writes.
        EXPECT_EQ (e.hasProperty ("image"), type == 7 || type == 8 || type == 12);
        if (e.hasProperty ("image"))
        {
            EXPECT_EQ (e["image"].toString(), hostile + "i");
        }
        EXPECT_EQ (e.hasProperty ("onImage"), type == 8 || type == 12);
    }
    EXPECT_EQ (html.indexOf ("X_100_"), -1);   // kind 0: no fragment
    // The full fragment of the kind 1 button, in the exact indentation and order expected.
    EXPECT_TRUE (html.contains ("   <!-- Action Button -->\n   <div class=\"XButtonObject\" id=\"X_101_Obj\" >\n"
                                "   <div class=\"XButtonOffMask\" id=\"X_101_OffMask\"></div>\n"
                                "   <div class=\"XButtonName\" id=\"X_101_Name\"></div>\n"
                                "   <div class=\"XButtonAction\" id=\"X_101_Action\"></div>\n"
                                "   <div class=\"XControlOff\" id=\"X_101_Off\"></div>\n   </div>\n"));
    EXPECT_TRUE (html.contains ("   <!-- Toggle Button -->\n   <div class=\"XButtonObject\" id=\"X_104_Obj\" >"));
    EXPECT_TRUE (html.contains ("   <!-- Momentary Button -->\n   <div class=\"XButtonObject\" id=\"X_112_Obj\" >"));
    // The kind 2 button expects the Action Button fragment comment.
    EXPECT_TRUE (html.contains ("   <!-- Action Button -->\n   <div class=\"XButtonObject\" id=\"X_102_Obj\" >"));
}

TEST_F (XControlButtonTest, EveryButtonKindOffersItsOffThenOnPictureToAnImageList)
{
    auto button = makeKind<Button> (112005);
    for (const int type : { 1, 4, 7, 8, 12 })
    {
        button->buttonType = type;
        // XgetPanelImages points at the button's own fields, off then on, the same for every kind
        // tested.
        const auto images = button->XgetPanelImages();
        ASSERT_EQ (images.size(), 2) << type;
        EXPECT_EQ (images[0].name, &button->offImageName);
        EXPECT_EQ (images[0].bytes, &button->offImageData);
        EXPECT_EQ (images[0].systemImage, &button->offImageIsSystem);
        EXPECT_EQ (images[1].name, &button->onImageName);
        EXPECT_EQ (images[1].bytes, &button->onImageData);
        EXPECT_EQ (images[1].systemImage, &button->onImageIsSystem);
    }

    // On an older-family page: the background first, then each button's off and on pictures.
    std::unique_ptr<XBaseObject> pageObject (XBaseObject::XcreateObject (130007, nullptr, nullptr));
    auto* page = dynamic_cast<XControlPanelContainer*> (pageObject.get());
    ASSERT_NE (page, nullptr);
    page->backgroundImageName = "wall.png";
    page->backgroundImageData.append ("BG", 2);
    auto plain = makeKind<Button> (112005);
    plain->buttonType = 1;
    auto pictured = makeKind<Button> (112005);
    pictured->buttonType = 8;
    pictured->offImageName = "off.png";
    pictured->offImageData.append ("OFF", 3);
    pictured->onImageName = "on.png";
    pictured->onImageData.append ("ON", 2);
    pictured->onImageIsSystem = false;
    auto* first = plain.get();
    auto* second = pictured.get();
    ASSERT_TRUE (page->XaddChild (plain.release()));
    ASSERT_TRUE (page->XaddChild (pictured.release()));

    XKalimbrePanelImageConfig::Ptr images (new XKalimbrePanelImageConfig());
    auto status = VELMAR_RESULT_OK;
    juce::String message;
    // Images are renamed PanelImage_1 upward in order: the background, then each child in the
    // order it was added, off before on.
    page->XgenerateImageList (images.get(), status, message);
    EXPECT_EQ (status, VELMAR_RESULT_OK) << message;
    EXPECT_EQ (page->backgroundImageName, "PanelImage_1");
    EXPECT_EQ (first->offImageName, "PanelImage_2");
    EXPECT_EQ (first->onImageName, "PanelImage_3");
    EXPECT_EQ (second->offImageName, "PanelImage_4");
    EXPECT_EQ (second->onImageName, "PanelImage_5");
    // Generating the list sets the on image to a system image again.
    EXPECT_TRUE (second->onImageIsSystem);
    ASSERT_EQ (images->XgetNumOfImages(), 5);
    // Index 3 and 4 are zero-based and point at the second button's own data, not at copies.
    EXPECT_EQ (images->XgetImage (3), &second->offImageData);
    EXPECT_EQ (images->XgetImage (4), &second->onImageData);
}

} // namespace xcontrolbuttontest
