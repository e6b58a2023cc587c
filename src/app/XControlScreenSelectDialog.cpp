/*
 * Builds the page picker. XsetScreensSelection paints each page into one shared image and shrinks
 * it to a fifth of the page size. For each page it adds a picture, a name label and a press handle
 * to the scroll screen, and xlayoutSelection arranges them in rows. The dialog and its two static
 * screens are created together on the first XgetInstance and destroyed together by
 * XdeleteInstance. resized passes the new width to the screen so the rows wrap again, and a press
 * on a handle or on Cancel is reported through XreportDialogButton.
 */
#include "app/XControlScreenSelectDialog.h"
#include "gui/look/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XControlScreenSelectDialog* XControlScreenSelectDialog::C_Singleton = nullptr;
XControlScreenSelectScreen* XControlScreenSelectDialog::C_selectScreen = nullptr;
XScrollWindow* XControlScreenSelectDialog::C_generalScroll = nullptr;

XControlScreenSelectScreen::~XControlScreenSelectScreen()
{
    xclear();
}

void XControlScreenSelectScreen::xclear()
{
    handles.clear();
    pictures.clear();
    labels.clear();
}

void XControlScreenSelectScreen::xlayoutSelection()
{
    // Nothing is laid out unless the picture and handle counts match, which keeps handles[i] in
    // range; labels[i] gives null out of range, so labels need no such check.
    if (handles.isEmpty() || handles.size() != pictures.size())
        return;
    const int tw = pictureWidth;
    const int th = pictureHeight;
    int x = 20, y = 20;
    for (int i = 0; i < pictures.size(); ++i)
    {
        pictures[i]->setBounds (x, y, tw, th);
        if (auto* label = labels[i])
            label->setBounds (x, y + th, tw, 20);
        handles[i]->XsetThumbPosition (x, y);
        x += tw + 20;
        // Wraps when another picture and its 20-pixel margin would not fit. With screenWidth 800
        // and pictures 150 wide, x runs 20, 190, 360, 530, then 700; 700 + 170 > 800, so the fifth
        // picture starts a new row.
        if (screenWidth < x + tw + 20)
        {
            y += th + 20;
            x = 20;
        }
    }
    // Labels fill the 20-pixel margin under their pictures; when the last picture wrapped, this
    // adds one empty row.
    setSize (screenWidth, y + th + 20);
}

XControlScreenSelectDialog* XControlScreenSelectDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XControlScreenSelectDialog();
    return C_Singleton;
}

void XControlScreenSelectDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XControlScreenSelectDialog::XControlScreenSelectDialog()
    : XGUISizableComponent (nullptr)
{
    C_selectScreen = new XControlScreenSelectScreen();
    C_generalScroll = new XScrollWindow();
    C_generalScroll->setScrollBarsShown (true, false);
    // The scroll window shows the screen without owning it (false), so the destructor must delete
    // the screen itself.
    C_generalScroll->setViewedComponent (C_selectScreen, false);
    addAndMakeVisible (C_generalScroll);
    cancelButton.setButtonText (XLabelText::get (80));
    cancelButton.addListener (this);
    addAndMakeVisible (cancelButton);
    setSize (800, 400);
}

XControlScreenSelectDialog::~XControlScreenSelectDialog()
{
    // Detaching first keeps the scroll window from holding the screen deleted on the next line.
    if (C_generalScroll != nullptr)
        C_generalScroll->setViewedComponent (nullptr, false);
    delete C_selectScreen;
    delete C_generalScroll;
    C_selectScreen = nullptr;
    C_generalScroll = nullptr;
}

void XControlScreenSelectDialog::XsetScreensSelection (const juce::Array<juce::Component*>& pages,
                                                       const juce::StringArray& names, int pagesWidth, int pagesHeight)
{
    if (auto* screen = C_selectScreen)
    {
        // One page-sized image is reused for every page; jmax keeps it at least 1×1 when a size is
        // zero or negative.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, pagesWidth), juce::jmax (1, pagesHeight), true);
        // A 1000×600 page gives 200×120 pictures.
        screen->pictureWidth = (int) (pagesWidth * 0.2);
        screen->pictureHeight = (int) (pagesHeight * 0.2);
        // Calling again replaces the whole selection rather than adding to it.
        screen->xclear();
        for (int i = 0; i < pages.size(); ++i)
        {
            auto* page = pages[i];
            if (page == nullptr)
                continue;
            // Clearing stops transparent areas of a page from showing the page painted before it.
            image.clear (image.getBounds());
            {
                // The Graphics context ends before the image is rescaled.
                juce::Graphics g (image);
                page->paintEntireComponent (g, true);
            }
            auto* picture = screen->pictures.add (new juce::ImageComponent());
            picture->setImage (image.rescaled (juce::jmax (1, screen->pictureWidth), juce::jmax (1, screen->pictureHeight)),
                               juce::RectanglePlacement::stretchToFit);
            screen->addAndMakeVisible (picture);

            auto* label = screen->labels.add (new juce::Label());
            const juce::String name = names[i];
            // A missing or empty name, including a names list shorter than the pages, shows as "No
            // Name".
            label->setText (name.isNotEmpty() ? name : juce::String ("No Name"), juce::dontSendNotification);
            label->setJustificationType (juce::Justification::centred);
            label->setFont (XLookAndFeel::C_fontSizeLarge);
            screen->addAndMakeVisible (label);

            auto* handle = screen->handles.add (new XGUIThumb (C_pageHandleKind, screen->handleColour, screen->pictureWidth,
                                                               screen->pictureHeight, this));
            // The index is the position in pages, so skipped null pages leave gaps in the reported
            // numbers.
            handle->index = i;
            screen->addAndMakeVisible (handle);
        }
        screen->xlayoutSelection();
    }
    setSize (pagesWidth - 20, pagesHeight - 20);
}

void XControlScreenSelectDialog::XperformThumbAction (VelmarThumbType, VelmarThumbAction action, double, double, int index)
{
    if (action != VELMAR_THUMB_START)
        return;
    // Report 0 is kept for Cancel, so page i reports i + 1.
    XreportDialogButton (*this, index + 1);
}

void XControlScreenSelectDialog::paint (juce::Graphics& g)
{
    XGUISizableComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XControlScreenSelectDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (C_generalScroll != nullptr)
        C_generalScroll->setSize (w, juce::jmax (0, h - 50));
    if (auto* screen = C_selectScreen)
    {
        screen->screenWidth = w;
        screen->xlayoutSelection();
    }
    cancelButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XControlScreenSelectDialog::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        XreportDialogButton (*this, 0);
}
