#include "editors/LibraryTestSupport.h"
#include "support/XEditorHostWindow.h"
#include "support/XTestPictures.h"
#include "editors/XEditorSidePanels.h"
#include "editors/XObjectPropertyDisplay.h"
#include "editors/XObjectPropertyPanel.h"
#include "foundation/XResources.h"
#include "gui/surface/XGUISizableComponent.h"
#include "gui/look/XLookAndFeel.h"
#include "gui/surface/XSelectableDisplay.h"
#include "gui/widgets/XWindows.h"

namespace propertypaneltest
{

using namespace librarytest;

namespace
{
    constexpr auto C_name = VELMAR_PROP_NAME;
    constexpr auto C_x = VELMAR_PROP_X;
    constexpr auto C_y = VELMAR_PROP_Y;

    // A block that publishes its name and position.
    class Block : public XGUISizableComponent
    {
    public:
        Block (juce::String blockName, int atX, int atY) : XGUISizableComponent (nullptr), name (std::move (blockName)), at (atX, atY) {}

        bool XloadPropertyAttributes (XPropertyDataList& list, bool, bool) override
        {
            list.XaddPropertyData (C_name, false, name);
            list.XaddPropertyData (C_x, false, at.x);
            list.XaddPropertyData (C_y, false, at.y);
            return true;
        }

        juce::String name;
        juce::Point<int> at;
    };

    juce::Image resourceImage (const char* name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }

    juce::MouseEvent click (juce::Component& target, juce::Point<float> at)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &target, &target, juce::Time::getCurrentTime(), at,
                                 juce::Time::getCurrentTime(), 1, false);
    }

    bool near (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) < 8 && std::abs (a.getGreen() - b.getGreen()) < 8
               && std::abs (a.getBlue() - b.getBlue()) < 8;
    }

    struct PropertyPanelFixture : LibraryFixture
    {
        void SetUp() override
        {
            LibraryFixture::SetUp();
            project.reset (XBaseObject::XcreateObject (130001, nullptr, nullptr));
            ASSERT_NE (project, nullptr);
            editor = std::make_unique<XSelectableDisplay> (dynamic_cast<XBaseContainer*> (project.get()));
        }

        void TearDown() override
        {
            XEditorSidePanels::XdeletePanels();
            editor.reset();
            project.reset();
            LibraryFixture::TearDown();
        }

        // The panel showing the given blocks as the editor's selection.
        XObjectPropertyPanel& show (juce::Array<XGUISizableComponent*> blocks)
        {
            editor->selectedComponents = blocks;
            XEditorSidePanels::XupdateForEditor (*editor, true);
            return *XObjectPropertyPanel::C_Singleton;
        }

        std::unique_ptr<XBaseObject> project;
        std::unique_ptr<XSelectableDisplay> editor;
    };
}

// The title row, the turned title and the arrows, in the language of the run.
TEST_F (PropertyPanelFixture, PropertyPanelTitleAndArrowsFollowTheTables)
{
    const auto right = resourceImage ("RightArrowIcon_png");
    const auto left = resourceImage ("LeftArrowIcon_png");
    ASSERT_TRUE (right.isValid());
    ASSERT_TRUE (left.isValid());
    ASSERT_NE (right, left);

    for (juce::uint32 language : { 0u, 3u })
    {
        SCOPED_TRACE (language);
        XTextTables::XsetCurrentLanguage (language);
        XEditorSidePanels::XdeletePanels();
        XEditorSidePanels::XcreatePanels();
        auto& panel = *XObjectPropertyPanel::C_Singleton;

        const auto title = XLabelText::get (239);
        if (language == 0)
        {
            EXPECT_EQ (title, "Object Property");
        }
        EXPECT_EQ (panel.titleLabel.getText(), title);
        EXPECT_EQ (panel.titleLabel.getTooltip(), XTooltips::get (172));
        EXPECT_TRUE (panel.titleLabel.getTooltip().contains ("<-->"));
        EXPECT_EQ (panel.titleLabel.findColour (juce::Label::backgroundColourId), XGUIConstant::C_propertyPanelTitleBackgroundColour);
        EXPECT_EQ (panel.titleLabel.findColour (juce::Label::textColourId), XGUIConstant::C_propertyPanelTitleTextColour);
        EXPECT_EQ (panel.titleLabel.getFont().getHeight(), XLookAndFeel::C_fontSizeTitle);
        EXPECT_EQ (panel.titleLabel.getJustificationType(), juce::Justification (juce::Justification::centred));

        EXPECT_EQ (panel.sideTitle.text, title);
        EXPECT_EQ (panel.sideTitle.rotation, 1);
        EXPECT_EQ (panel.sideTitle.alignment, 0);
        EXPECT_EQ (panel.sideTitle.fontHeight, 20.0f);
        EXPECT_EQ (panel.sideTitle.backgroundColour, XGUIConstant::C_propertyPanelTitleBackgroundColour);
        EXPECT_EQ (panel.sideTitle.textColour, XGUIConstant::C_propertyPanelTitleTextColour);

        // The panel stands on the right: its arrow points right to fold it, left to unfold it.
        using State = juce::Image (juce::ImageButton::*)() const;
        for (State image : { State (&juce::ImageButton::getNormalImage), State (&juce::ImageButton::getOverImage),
                             State (&juce::ImageButton::getDownImage) })
        {
            EXPECT_EQ ((panel.minimiseButton.*image)(), right);
            EXPECT_EQ ((panel.restoreButton.*image)(), left);
        }
        EXPECT_EQ (panel.minimiseButton.getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
        EXPECT_TRUE (panel.minimiseButton.isVisible());
        EXPECT_FALSE (panel.restoreButton.isVisible());

        EXPECT_EQ (panel.sizeConstrainer->getMinimumWidth(), 100);
        EXPECT_EQ (panel.sizeConstrainer->getMaximumWidth(), 350);
        EXPECT_EQ (panel.scrollWindow->getViewedComponent(), panel.sheet.get());
        EXPECT_EQ (panel.scrollWindow->getScrollBarThickness(), 12);
    }
    // German has its own help text.
    EXPECT_TRUE (XTooltips::get (172).startsWith ("Jedes Objekt"));
}

// The panel's width and height reach the sheet at once; the sheet is never laid out narrower
// than 200, and a narrower panel scrolls it sideways.
TEST_F (PropertyPanelFixture, PropertyPanelWidthsReachTheSheet)
{
    Block a ("Amp", 10, 20);
    auto& panel = show ({ &a });
    auto& sheet = *panel.sheet;

    struct Case { int width; int height; int sheetWidth; bool sideways; };
    const Case cases[] = {
        { 100, 400, 200, true }, { 150, 600, 200, true }, { 199, 500, 200, true },
        { 200, 500, 200, false }, { 280, 450, 280, false }, { 350, 700, 350, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        panel.setSize (c.width, c.height);
        EXPECT_EQ (sheet.sheetWidth, c.sheetWidth);
        EXPECT_EQ (sheet.sheetHeight, c.height);
        EXPECT_EQ (sheet.getX(), 0);
        EXPECT_EQ (sheet.getWidth(), c.sheetWidth);
        EXPECT_EQ (panel.scrollWindow->getBounds(), juce::Rectangle<int> (0, 20, c.width, c.height - 20));
        EXPECT_EQ (panel.titleLabel.getBounds(), juce::Rectangle<int> (20, 0, c.width - 20, 20));
        EXPECT_EQ (panel.restoreArea.getBounds(), juce::Rectangle<int> (0, 20, c.width, c.height - 20));
        EXPECT_EQ (panel.sideTitle.getBoundsInParent(), juce::Rectangle<int> (0, 20, 20, c.height - 20));
        EXPECT_EQ (panel.resizeBorder->getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (panel.scrollWindow->canScrollHorizontally(), c.sideways);
        if (c.sideways)
        {
            // Scrolled to its end, the sheet's right edge meets the panel's.
            panel.scrollWindow->setViewPosition (1000, 0);
            EXPECT_GT (panel.scrollWindow->getViewPositionX(), 0);
            EXPECT_EQ (panel.scrollWindow->getViewPositionX() + panel.scrollWindow->getViewWidth(), sheet.getWidth());
            panel.scrollWindow->setViewPosition (0, 0);
        }
    }
}

// Every resize lays the sheet out again at once: captions and widgets take the widths of the
// new sheet width, whether the panel is sized by its host or dragged by its border.
TEST_F (PropertyPanelFixture, PropertyPanelResizingLaysTheSheetOutAgain)
{
    Block a ("Amp", 10, 20);
    auto& panel = show ({ &a });
    auto& sheet = *panel.sheet;
    auto* widget = sheet.XgetPropertyWidget (C_x);
    ASSERT_NE (widget, nullptr);
    ASSERT_NE (widget->XgetPropertyUI(), nullptr);

    // Widths of the panel; the caption and widget spans of the row that follow.
    struct Case { int panelWidth; int captionRight; int widgetX; int widgetWidth; };
    const Case cases[] = {
        { 150, 87, 87, 91 }, { 200, 87, 87, 91 }, { 260, 107, 107, 131 }, { 350, 125, 125, 203 }, { 400, 125, 125, 253 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panelWidth);
        panel.setSize (c.panelWidth, 500);
        const int top = sheet.rowTop[C_x];
        EXPECT_GT (top, 0);
        EXPECT_EQ (sheet.captionLabels[C_x].getBounds(), juce::Rectangle<int> (5, top, c.captionRight - 5, 18));
        EXPECT_EQ (widget->XgetPropertyUI()->getBounds(), juce::Rectangle<int> (c.widgetX, top, c.widgetWidth, 18));
    }

    // A drag of the left border by 100 makes a 200 panel 300 wide and the caption a third of it.
    juce::Component parent;
    parent.setSize (800, 500);
    parent.addAndMakeVisible (panel);
    panel.setBounds (600, 0, 200, 500);
    juce::Component& border = *panel.resizeBorder;
    const juce::Point<float> from (1.5f, 250.0f), to (-98.5f, 250.0f);
    auto event = [&] (juce::Point<float> at) {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &border, &border, juce::Time::getCurrentTime(), from,
                                 juce::Time::getCurrentTime(), 1, at != from);
    };
    border.mouseDown (event (from));
    border.mouseDrag (event (to));
    border.mouseUp (event (to));
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (500, 0, 300, 500));
    EXPECT_EQ (sheet.sheetWidth, 300);
    EXPECT_EQ (sheet.captionLabels[C_x].getWidth(), 96 + 20);
    EXPECT_EQ (widget->XgetPropertyUI()->getBounds().withY (0), juce::Rectangle<int> (121, 0, 157, 18));
    parent.removeChildComponent (&panel);
}

// While minimised the transparent area takes every click below the title row, so the sheet's
// widgets get none of them, and a click released on it restores the panel.
TEST_F (PropertyPanelFixture, PropertyPanelMinimisedTakesEveryClickBelowTheTitle)
{
    Block a ("Amp", 10, 20);
    auto& panel = show ({ &a });
    juce::Component parent;
    parent.setSize (800, 600);
    parent.addAndMakeVisible (panel);
    panel.setBounds (580, 0, 220, 600);

    const juce::Point<int> below[] = { { 1, 21 }, { 10, 300 }, { 30, 45 }, { 120, 45 }, { 205, 560 }, { 200, 300 } };
    // Expanded, the points reach the sheet, its widgets or the scroll bars; below the sheet's
    // rows (it is as tall as its content) they reach the panel.
    for (auto p : below)
    {
        auto* hit = panel.getComponentAt (p);
        const bool belowSheet = p.y >= panel.scrollWindow->getY() + panel.sheet->getBottom();
        EXPECT_TRUE (hit != nullptr && (hit == panel.scrollWindow.get() || panel.scrollWindow->isParentOf (hit)
                                        || hit == panel.resizeBorder.get() || (belowSheet && hit == &panel)))
            << p.toString();
    }

    for (auto p : below)
    {
        SCOPED_TRACE (p.toString());
        panel.buttonClicked (&panel.minimiseButton);
        ASSERT_TRUE (panel.minimised);
        auto* hit = panel.getComponentAt (p);
        ASSERT_EQ (hit, &panel.restoreArea);
        hit->mouseDown (click (*hit, (p - hit->getPosition()).toFloat()));
        EXPECT_TRUE (panel.minimised);
        hit->mouseUp (click (*hit, (p - hit->getPosition()).toFloat()));
        EXPECT_FALSE (panel.minimised);
        EXPECT_TRUE (panel.minimiseButton.isVisible());
        EXPECT_FALSE (panel.restoreArea.isVisible());
        EXPECT_FALSE (panel.sideTitle.isVisible());
    }

    // The title row keeps its arrow and title, minimised or not; the sheet stays in place.
    panel.xminimizePanel (true);
    EXPECT_EQ (panel.getComponentAt (5, 5), &panel.restoreButton);
    EXPECT_EQ (panel.getComponentAt (100, 5), &panel.titleLabel);
    EXPECT_TRUE (panel.scrollWindow->isVisible());
    EXPECT_EQ (panel.sheet->sheetWidth, 220);
    panel.buttonClicked (&panel.restoreButton);
    EXPECT_EQ (panel.getComponentAt (5, 5), &panel.minimiseButton);
    parent.removeChildComponent (&panel);
}

// Pictures of the panel beside an editor: expanded with two blocks' properties, then minimised
// to its strip.
TEST_F (PropertyPanelFixture, PropertyPanelScreenshotsExpandedAndMinimised)
{
    Block a ("Amp", 10, 20), b ("Mixer", 10, 60);
    editor->editorTiles = true;
    editor->setSize (1200, 900);
    editor->selectedComponents = { &a, &b };
    {
        XEditorHostWindow host;
        host.setSize (760, 480);
        host.XsetEditor (editor.get());
        auto& panel = *XObjectPropertyPanel::C_Singleton;
        ASSERT_EQ (panel.getBounds(), juce::Rectangle<int> (540, 0, 220, 480));

        auto expanded = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (expanded, "editors", "property-panel-expanded.png"));
        // Title row, then the sheet's background below it.
        EXPECT_TRUE (near (expanded.getPixelAt (755, 3), XGUIConstant::C_propertyPanelTitleBackgroundColour));
        EXPECT_TRUE (near (expanded.getPixelAt (548, 120), XGUIConstant::C_propertyPanelBackgroundColour));
        // Light title text on the title row.
        EXPECT_GT (testpictures::countWhere (expanded, { 560, 0, 200, 20 }, [] (juce::Colour c) { return c.getBrightness() > 0.7f; }), 20);

        panel.xminimizePanel (true);
        auto minimised = host.createComponentSnapshot (host.getLocalBounds());
        EXPECT_TRUE (testpictures::writeArtefact (minimised, "editors", "property-panel-minimised.png"));
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (740, 0, 20, 480));
        // The strip is the turned title from top to bottom, with light text in it.
        EXPECT_TRUE (near (minimised.getPixelAt (742, 470), XGUIConstant::C_propertyPanelTitleBackgroundColour));
        EXPECT_TRUE (near (minimised.getPixelAt (758, 40), XGUIConstant::C_propertyPanelTitleBackgroundColour));
        EXPECT_GT (testpictures::countWhere (minimised, { 740, 20, 20, 460 }, [] (juce::Colour c) { return c.getBrightness() > 0.7f; }), 20);
        // The editor takes the width the panel gave up.
        EXPECT_EQ (host.editorViewport.getRight(), 740);
        EXPECT_FALSE (near (minimised.getPixelAt (600, 300), XGUIConstant::C_propertyPanelBackgroundColour));
    }
}

} // namespace propertypaneltest
