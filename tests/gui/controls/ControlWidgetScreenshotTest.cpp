/*
 * Renders real widgets on pages shown in a desktop window and checks their pictures. Each test
 * adds controls and records a Shot (name, control, pixel, colour predicate) for each one, then
 * builds the display with makeDisplay. It puts the display in a DocumentWindow and delivers posted
 * messages so pending updates run before any snapshot. The whole page and then each widget are
 * written as artefacts. Every widget picture must hold more than two distinct colours, and its
 * chosen pixel must pass the predicate. The window's content is cleared at the end because the
 * window does not own the display.
 */
#include "gui/controls/ControlWidgetTestSupport.h"
#include "gui/controls/XGUIControlButtonComponent.h"
#include "gui/controls/XGUIControlCTLTextEditorComponent.h"
#include "gui/controls/XGUIControlDialComponent.h"
#include "gui/controls/XGUIControlLedComponent.h"
#include "gui/controls/XGUIControlMeterComponent.h"
#include "gui/controls/XGUIControlPresetButtonComponent.h"
#include "controls/XControlButtonComponent.h"
#include "controls/XControlCTLTextBoxComponent.h"
#include "controls/XControlCTLTextEditorComponent.h"
#include "controls/XControlDialComponent.h"
#include "controls/XControlLedComponent.h"
#include "controls/XControlMeterComponent.h"
#include "controls/XControlMiniControlComponent.h"
#include "controls/XControlPresetButtonComponent.h"
#include "controls/XControlTextBoxComponent.h"
#include "controls/XControlTolvaControlComponent.h"

namespace controlwidgetscreenshottest
{

using namespace widgettest;

// One page with every button type, dial style, meter type and the LED, shown in a window; each
// widget's picture is kept in the build's test-artefacts folder (control-widgets/) and checked
// for content and for one pixel of a known colour.
TEST_F (WidgetTest, ScreenshotsOfEveryWidgetKindAndStyle)
{
    // Without an X display there is no window to show, so the test is skipped instead of failing.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";

    // One widget to photograph: the file name, its control, the pixel to test and the colour that
    // pixel must have.
    struct Shot
    {
        juce::String name;
        XControlBaseComponent* control;
        juce::Point<int> pixel;
        std::function<bool (juce::Colour)> expected;
    };
    std::vector<Shot> shots;
    // Each rough hue needs its channel to lead both others by a margin, 50 for green and blue, 80
    // for red.
    auto greenish = [] (juce::Colour c) { return c.getGreen() > c.getRed() + 50 && c.getGreen() > c.getBlue() + 50; };
    auto bluish = [] (juce::Colour c) { return c.getBlue() > c.getRed() + 50 && c.getBlue() > c.getGreen() + 50; };
    auto reddish = [] (juce::Colour c) { return c.getRed() > c.getGreen() + 80 && c.getRed() > c.getBlue() + 80; };
    auto anything = [] (juce::Colour) { return true; };
    // Makes a predicate that allows each of red, green and blue to be off by the tolerance; alpha
    // is not compared.
    auto near = [] (juce::Colour want, int tolerance)
    {
        return [want, tolerance] (juce::Colour c)
        {
            return std::abs (c.getRed() - want.getRed()) <= tolerance && std::abs (c.getGreen() - want.getGreen()) <= tolerance
                   && std::abs (c.getBlue() - want.getBlue()) <= tolerance;
        };
    };
    // The centre of a dial's main handle, where the handle's own colour is.
    const juce::Point<int> handleCentre (-1, -1);

    // Buttons: all thirteen types, on (value at the maximum) so the covers stay off.
    for (juce::int32 type = 1; type <= 13; ++type)
    {
        // Ten buttons per row in 75-pixel columns and 50-pixel rows: type 11 lands at (10, 60).
        auto* button = addControl<XControlButtonComponent> (C_buttonModelID, 10 + 75 * ((type - 1) % 10), 10 + 50 * ((type - 1) / 10), 70, 44);
        button->buttonType = type;
        // The configured value and the network value are both 100, the maximum, so the button
        // shows its on state.
        button->configuredValue = 100;
        button->offText = "Off";
        button->onText = "On";
        button->componentColour = "navy";
        button->offColor = "grey";
        bind (*button, 1);
        button->XupdateNetworkDSPValue (100);
        // Image types show the embedded blank picture (no image named): any content.
        std::function<bool (juce::Colour)> expected = anything;
        // Picks the expected hue by type; image types keep the accept-anything predicate set just
        // above.
        if (type == 1)
            expected = greenish;
        else if (type == 2 || type == 5 || type == 9 || type == 10 || type == 13)
            expected = bluish;
        else if (type == 4)
            expected = reddish;
        // (35, 6) sits in the middle of the 70-pixel width, near the top edge.
        shots.push_back ({ "button-type-" + juce::String (type), button, { 35, 6 }, expected });
    }

    // Dials: every style on the Level parameter at 60.
    for (juce::int32 style = 1; style <= 12; ++style)
    {
        // Six of the styles get a 125 by 70 box; the rest get 90 by 130.
        const bool wide = style == 3 || style == 6 || style == 10 || style == 7 || style == 8 || style == 5;
        // Six dials per row: style 7 starts the second row at (10, 260).
        auto* dial = addControl<XControlDialComponent> (C_dialModelID, 10 + 130 * ((style - 1) % 6), 120 + 140 * ((style - 1) / 6),
                                                        wide ? 125 : 90, wide ? 70 : 130);
        dial->dialType = style;
        dial->knobColor = "orange";
        dial->railColor = "white";
        dial->configuredValue = 60;
        bind (*dial, 1);
        dial->XupdateNetworkDSPValue (60);
        // A known pixel: the black body inside a corner; the orange knob of the second look.
        std::function<bool (juce::Colour)> expected = near (juce::Colours::black, 30);
        // The default test pixel sits near the top-left corner.
        juce::Point<int> pixel (4, 4);
        // Styles 9 to 11 are checked at their handle, which the sentinel point stands for until
        // the widget exists.
        if (style >= 9 && style <= 11)
        {
            expected = near (juce::Colours::orange, 40);
            pixel = handleCentre;
        }
        // Style 7 is only required to have content.
        if (style == 7)
            expected = anything;
        shots.push_back ({ "dial-style-" + juce::String (style), dial, pixel, expected });
    }

    // Meters: the four types at 60 of 0..100; the lowest segment is lit.
    for (juce::int32 type = 1; type <= 4; ++type)
    {
        // Types 1 and 3 are upright (50 by 160); types 2 and 4 lie flat (120 by 60).
        const bool vertical = type == 1 || type == 3;
        auto* meter = addControl<XControlMeterComponent> (C_meterModelID, 10 + 130 * (type - 1), 420, vertical ? 50 : 120, vertical ? 160 : 60);
        meter->meterType = type;
        bind (*meter, 1);
        // The shown raw, double and text values are set directly, with no network update.
        meter->displayRawValue = 60;
        meter->displayDouble = 60.0;
        meter->displayString = "60";
        // The lowest segment is tested at (20, 130) upright, from 160 - 22 - 8, or at (8, 33)
        // flat, from 60 - 22 - 5.
        const juce::Point<int> lowest = vertical ? juce::Point<int> (20, 160 - 22 - 8) : juce::Point<int> (8, 60 - 22 - 5);
        shots.push_back ({ "meter-type-" + juce::String (type), meter, lowest, near (XGUIConstant::C_componentMeterLedOnColour, 20) });
    }

    // LEDs: lit and dark.
    for (int i = 0; i < 2; ++i)
    {
        auto* led = addControl<XControlLedComponent> (C_ledModelID, 540 + 130 * i, 420, 120, 30);
        // With a threshold of 50, a raw value of 60 lights the LED and a value of 10 leaves it
        // dark.
        led->threshold = 50;
        led->ledColor = "lime";
        bind (*led, 1);
        led->displayRawValue = i == 0 ? 60 : 10;
        shots.push_back ({ juce::String ("led-") + (i == 0 ? "lit" : "dark"), led, { 12, 15 },
                           i == 0 ? near (juce::Colours::lime, 20) : near (juce::Colour (0xff004c00), 20) });
    }

    // The display is made only after every control is added, so each of them gets a widget; the
    // bounds fit the whole layout.
    auto& d = makeDisplay();
    d.setBounds (0, 0, 1000, 620);
    juce::DocumentWindow window ("Widgets", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    // The window only hosts the display and does not own it, and it resizes itself to fit the
    // display.
    window.setContentNonOwned (&d, true);
    window.setVisible (true);
    // Runs posted messages so pending updates happen before any snapshot.
    XdeliverPostedMessages();

    ASSERT_TRUE (testpictures::writeArtefact (d.createComponentSnapshot (d.getLocalBounds()), "control-widgets", "page.png"));
    for (auto& shot : shots)
    {
        SCOPED_TRACE (shot.name);
        auto* widget = widgetOf<XGUIControlComponent> (*shot.control);
        ASSERT_NE (widget, nullptr);
        // Taken at scale 1, so each test pixel is in the widget's own coordinates.
        const auto image = widget->createComponentSnapshot (widget->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE (testpictures::writeArtefact (image, "control-widgets", shot.name + ".png"));
        // More than two distinct colours rules out a blank or single-fill picture.
        EXPECT_GT (distinctColours (image), 2);
        auto at = shot.pixel;
        // The sentinel is replaced by the centre of the dial's main handle, read from the live
        // widget; only dials use it.
        if (at == handleCentre)
        {
            auto* dial = dynamic_cast<XGUIControlDialComponent*> (widget);
            ASSERT_NE (dial, nullptr);
            ASSERT_NE (dial->mainHandle, nullptr);
            at = dial->mainHandle->getBounds().getCentre();
        }
        const auto pixel = image.getPixelAt (at.x, at.y);
        // On failure, the pixel actually found is printed with its alpha.
        EXPECT_TRUE (shot.expected (pixel)) << pixel.toDisplayString (true).toStdString();
    }
    window.clearContentComponent();
}

// The text widgets on one page: a text box, logic text boxes in ASCII and hex form and a
// script editor holding an edit that waits for Submit (pink). Pictures as above.
TEST_F (WidgetTest, ScreenshotsOfTheTextWidgets)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";

    // A plain text box bound to parameter 5, given a string through the network update path.
    auto* box = addControl<XControlTextBoxComponent> (116004, 10, 10, 160, 30);
    box->componentColour = "navy";
    box->textColour = "white";
    bind (*box, 5);
    box->XupdateNetworkDSPValue (juce::String ("Hello, panel"));

    // Three bytes shared by both logic text boxes, shown in two forms.
    juce::MemoryBlock data ("OK?", 3);
    std::vector<XControlCTLTextBoxComponent*> logic;
    // The first box (hexConversion 2) becomes the ASCII picture and the second (hexConversion 1)
    // the hex picture; each box is placed 170 pixels right of the one before.
    for (juce::int32 hex : { 2, 1 })
    {
        auto* l = addControl<XControlCTLTextBoxComponent> (116005, 180 + 170 * (int) logic.size(), 10, 160, 30);
        l->componentColour = "darkgreen";
        l->textColour = "white";
        l->textValueType = 4;
        l->hexConversion = hex;
        bind (*l, 5);
        // The bytes are set straight into the DSP value as a var that holds the memory block.
        l->dspValue = juce::var (data);
        logic.push_back (l);
    }

    auto* script = addControl<XControlCTLTextEditorComponent> (116006, 10, 60, 420, 220);
    script->componentColour = "dimgrey";
    bind (*script, 5);
    juce::var code ("-- logic script\\rlocal level = 10\\rif level > 5 then\\r  print(level)\\rend");
    // Loads the script into the editor through the object update path.
    script->xupdateObjectDSPValue (code);

    auto& d = makeDisplay();
    d.setBounds (0, 0, 520, 300);
    juce::DocumentWindow window ("Text widgets", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&d, true);
    window.setVisible (true);
    auto* editor = widgetOf<XGUIControlCTLTextEditorComponent> (*script);
    ASSERT_NE (editor, nullptr);
    // Typing Return at the end makes an edit that waits for Submit, which is what turns the editor
    // pink.
    editor->codeEditor->moveCaretToEnd (false);
    editor->codeEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Delivered after the key press so the editor repaints in its waiting state before the
    // snapshot.
    XdeliverPostedMessages();

    auto near = [] (juce::Colour want, int tolerance)
    {
        return [want, tolerance] (juce::Colour c)
        {
            return std::abs (c.getRed() - want.getRed()) <= tolerance && std::abs (c.getGreen() - want.getGreen()) <= tolerance
                   && std::abs (c.getBlue() - want.getBlue()) <= tolerance;
        };
    };
    struct Shot { juce::String name; XControlBaseComponent* control; juce::Point<int> pixel; std::function<bool (juce::Colour)> expected; };
    const Shot shots[] = {
        { "text-box", box, { 4, 4 }, near (juce::Colours::navy, 20) },
        { "logic-text-box-ascii", logic[0], { 4, 4 }, near (juce::Colours::darkgreen, 20) },
        { "logic-text-box-hex", logic[1], { 4, 4 }, near (juce::Colours::darkgreen, 20) },
        { "script-editor", script, { 12, 17 }, near (juce::Colours::pink, 40) },
    };
    // Same flow as the first test, with no sentinel pixel: every point is taken as given.
    ASSERT_TRUE (testpictures::writeArtefact (d.createComponentSnapshot (d.getLocalBounds()), "control-widgets", "text-page.png"));
    for (auto& shot : shots)
    {
        SCOPED_TRACE (shot.name);
        auto* widget = widgetOf<XGUIControlComponent> (*shot.control);
        ASSERT_NE (widget, nullptr);
        const auto image = widget->createComponentSnapshot (widget->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE (testpictures::writeArtefact (image, "control-widgets", shot.name + ".png"));
        EXPECT_GT (distinctColours (image), 2);
        const auto pixel = image.getPixelAt (shot.pixel.x, shot.pixel.y);
        EXPECT_TRUE (shot.expected (pixel)) << pixel.toDisplayString (true).toStdString();
    }
    window.clearContentComponent();
}

// The wall-controller items of every action kind, the small-panel and CAN-panel slots unbound
// and bound, the preset button (active, and pressed) and the preset update widget.
TEST_F (WidgetTest, ScreenshotsOfSlotAndPresetWidgets)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";

    struct Shot
    {
        juce::String name;
        XControlBaseComponent* control;
        juce::Point<int> pixel;
        std::function<bool (juce::Colour)> expected;
    };
    std::vector<Shot> shots;
    auto near = [] (juce::Colour want, int tolerance)
    {
        return [want, tolerance] (juce::Colour c)
        {
            return std::abs (c.getRed() - want.getRed()) <= tolerance && std::abs (c.getGreen() - want.getGreen()) <= tolerance
                   && std::abs (c.getBlue() - want.getBlue()) <= tolerance;
        };
    };
    // Pink here only needs red to lead green by 10 and blue to exceed green.
    auto pinkish = [] (juce::Colour c) { return c.getRed() > c.getGreen() + 10 && c.getBlue() > c.getGreen(); };
    auto greenish = [] (juce::Colour c) { return c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40; };
    auto reddish = [] (juce::Colour c) { return c.getRed() > c.getGreen() + 80 && c.getRed() > c.getBlue() + 80; };
    auto bluish = [] (juce::Colour c) { return c.getBlue() > c.getRed() + 50 && c.getBlue() > c.getGreen() + 50; };

    // Indexed by action type 0 to 5 for both the labels and the picture names.
    const char* actionNames[] = { "none", "toggle", "action", "slider", "list", "momentary" };
    for (juce::int32 action = 0; action <= 5; ++action)
    {
        // Three items per row in 200-pixel columns and 70-pixel rows.
        auto* item = addControl<XControlTolvaControlComponent> (113003, 10 + 200 * (action % 3), 10 + 70 * (action / 3), 190, 60);
        item->controllerId = (juce::uint8) action;
        item->tolvaLabel = action == 0 ? juce::String ("Item 1") : "Lobby " + juce::String (actionNames[action]);
        item->actionType = action;
        // (184, 5) is near the top-right of the 190-pixel item; type 0 must be near light grey and
        // every other type near pale green.
        shots.push_back ({ juce::String ("wall-item-") + actionNames[action], item, { 184, 5 },
                           near (action == 0 ? juce::Colours::lightgrey : juce::Colours::palegreen, 12) });
    }

    const VelmarObjectID slotIDs[] = { 113000, 113001, 113004, 113005 };
    const char* slotNames[] = { "mini-button", "mini-dial", "can-button", "can-dial" };
    // Two slots per kind, unbound then bound, side by side: slot n of the eight lands at x = 10 +
    // 70 * n.
    for (int kind = 0; kind < 4; ++kind)
        for (int bound = 0; bound < 2; ++bound)
        {
            auto* slot = addControl (slotIDs[kind], 10 + 70 * (2 * kind + bound), 160, 64, 48);
            // Only mini controls have a label to set; the other slot kinds skip it.
            if (auto* mini = dynamic_cast<XControlMiniControlComponent*> (slot))
                mini->miniLabel = bound == 1 ? "Volume" : "Mute";
            if (bound == 1)
                bind (*slot, 1);
            shots.push_back ({ juce::String (slotNames[kind]) + (bound == 1 ? "-bound" : "-unbound"), slot, { 3, 3 },
                               bound == 1 ? std::function<bool (juce::Colour)> (greenish) : pinkish });
        }

    for (int i = 0; i < 2; ++i)
    {
        // Two presets, 0 and 1, both bound to parameter 6; the second is pressed later, once its
        // widget exists.
        auto* preset = addControl<XControlPresetButtonComponent> (112012, 10 + 130 * i, 230, 120, 44);
        preset->presetId = (juce::uint16) i;
        preset->presetName = i == 0 ? "Morning" : "Evening";
        preset->componentColour = "navy";
        bind (*preset, 6);
        shots.push_back ({ i == 0 ? "preset-button-active" : "preset-button-pressed", preset, { 1, 22 },
                           i == 0 ? std::function<bool (juce::Colour)> (reddish) : pinkish });
    }
    auto* update = addControl (112015, 270, 230, 80, 44);
    update->componentColour = "navy";
    bind (*update, 6);
    shots.push_back ({ "preset-update", update, { 40, 22 }, bluish });

    auto& d = makeDisplay();
    d.setBounds (0, 0, 620, 290);
    // Unbound slots are offline; the pictures show them without the cover.
    for (auto& shot : shots)
        shot.control->XnotifyOnlineStatusChanged (true);
    // The update widget was pushed last, so size() - 2 is the second preset, the "pressed"
    // picture.
    widgetOf<XGUIControlPresetButtonComponent> (*shots[shots.size() - 2].control)->pressed = true;
    juce::DocumentWindow window ("Slots", juce::Colours::lightgrey, 0);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&d, true);
    window.setVisible (true);
    XdeliverPostedMessages();

    ASSERT_TRUE (testpictures::writeArtefact (d.createComponentSnapshot (d.getLocalBounds()), "control-widgets", "slots-page.png"));
    for (auto& shot : shots)
    {
        SCOPED_TRACE (shot.name);
        auto* widget = widgetOf<XGUIControlComponent> (*shot.control);
        ASSERT_NE (widget, nullptr);
        const auto image = widget->createComponentSnapshot (widget->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE (testpictures::writeArtefact (image, "control-widgets", shot.name + ".png"));
        EXPECT_GT (distinctColours (image), 2);
        const auto pixel = image.getPixelAt (shot.pixel.x, shot.pixel.y);
        EXPECT_TRUE (shot.expected (pixel)) << pixel.toDisplayString (true).toStdString();
    }
    // Detaches the display, which the window does not own, before the window goes away.
    window.clearContentComponent();
}

} // namespace controlwidgetscreenshottest
