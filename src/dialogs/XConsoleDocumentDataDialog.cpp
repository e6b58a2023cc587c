#include "dialogs/XConsoleDocumentDataDialog.h"
#include "containers/XDocumentContainer.h"
#include "containers/XProjectContainer.h"
#include "gui/XGUIConstant.h"
#include "gui/XLookAndFeel.h"
#include "localisation/XTextTables.h"

XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::C_Singleton = nullptr;

namespace documentdatadialog
{
    constexpr int C_projectDataRow = 410, C_documentDataRow = 394;
    constexpr int C_companyNameRow = 403, C_companyAddressRow = 404, C_authorRow = 401;
    constexpr int C_titleRow = 396, C_numberRow = 397, C_dateRow = 398;
    constexpr int C_okRow = 79, C_cancelRow = 80;
    constexpr int C_documentTitleProperty = VELMAR_PROP_TITLE, C_documentNumberProperty = VELMAR_PROP_NUMBER, C_documentDateProperty = VELMAR_PROP_DATE;

    constexpr int C_width = 520, C_captionX = 30, C_captionWidth = 150, C_boxX = 185, C_rowHeight = 30;
    constexpr int C_projectTop = 15, C_addressHeight = 75, C_documentTop = 200;

    // Caption boxes: label row, top y.
    constexpr std::pair<int, int> C_captions[] = {
        { C_companyNameRow, C_projectTop + 25 }, { C_companyAddressRow, C_projectTop + 25 + C_rowHeight },
        { C_authorRow, C_projectTop + 25 + C_rowHeight + C_addressHeight + 5 },
        { C_titleRow, C_documentTop + 25 }, { C_numberRow, C_documentTop + 25 + C_rowHeight },
        { C_dateRow, C_documentTop + 25 + 2 * C_rowHeight } };

    void xfill (juce::TextEditor& box, bool enabled, const juce::String& text)
    {
        box.setText (enabled ? text : juce::String(), juce::dontSendNotification);
        box.setEnabled (enabled);
    }
}

XConsoleDocumentDataDialog* XConsoleDocumentDataDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleDocumentDataDialog();
    return C_Singleton;
}

void XConsoleDocumentDataDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

XConsoleDocumentDataDialog::XConsoleDocumentDataDialog()
{
    for (auto* box : { &companyNameBox, &companyAddressBox, &authorBox, &titleBox, &numberBox, &dateBox })
    {
        box->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        addAndMakeVisible (box);
    }
    companyAddressBox.setMultiLine (true, true);
    companyAddressBox.setReturnKeyStartsNewLine (true);

    okButton.setButtonText (XLabelText::get (documentdatadialog::C_okRow));
    cancelButton.setButtonText (XLabelText::get (documentdatadialog::C_cancelRow));
    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    setSize (documentdatadialog::C_width, 360);
}

XConsoleDocumentDataDialog::~XConsoleDocumentDataDialog()
{
    okButton.removeListener (this);
    cancelButton.removeListener (this);
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsoleDocumentDataDialog::XsetupDialog (XProjectContainer* projectContainer, XDocumentContainer* documentContainer)
{
    project = projectContainer;
    document = documentContainer;
    const bool p = project != nullptr, d = document != nullptr;
    documentdatadialog::xfill (companyNameBox, p, p ? project->companyName : juce::String());
    documentdatadialog::xfill (companyAddressBox, p, p ? project->companyAddress : juce::String());
    documentdatadialog::xfill (authorBox, p, p ? project->author : juce::String());
    documentdatadialog::xfill (titleBox, d, d ? document->title : juce::String());
    documentdatadialog::xfill (numberBox, d, d ? document->number : juce::String());
    documentdatadialog::xfill (dateBox, d, d ? document->date : juce::String());
}

void XConsoleDocumentDataDialog::XapplyChanges()
{
    if (project != nullptr)
    {
        bool changed = false;
        const std::pair<juce::String*, juce::TextEditor*> fields[] = {
            { &project->companyName, &companyNameBox }, { &project->companyAddress, &companyAddressBox },
            { &project->author, &authorBox } };
        for (const auto& [field, box] : fields)
        {
            if (*field != box->getText())
            {
                *field = box->getText();
                changed = true;
            }
        }
        if (changed)
            project->XpropagateParentModifiedState (true);
    }
    if (document != nullptr)
    {
        const std::tuple<int, const juce::String*, juce::TextEditor*> fields[] = {
            { documentdatadialog::C_documentTitleProperty, &document->title, &titleBox },
            { documentdatadialog::C_documentNumberProperty, &document->number, &numberBox },
            { documentdatadialog::C_documentDateProperty, &document->date, &dateBox } };
        for (const auto& [property, field, box] : fields)
        {
            if (*field == box->getText())
                continue;
            juce::var value (box->getText());
            document->XupdatePropertyAttributes ((VelmarPropertyID) property, value);
        }
    }
}

void XConsoleDocumentDataDialog::buttonClicked (juce::Button* button)
{
    const bool ok = button == &okButton;
    if (ok)
        XapplyChanges();
    XreportDialogButton (*this, ok ? C_okButton : C_cancelButton);
}

void XConsoleDocumentDataDialog::paint (juce::Graphics& g)
{
    using namespace documentdatadialog;
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (15.0f, (float) C_projectTop, (float) (w - 30), 170.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle (15.0f, (float) C_documentTop, (float) (w - 30), 115.0f, 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.drawText (XLabelText::get (C_projectDataRow), 20, C_projectTop + 2, 300, 15, juce::Justification::centredLeft, true);
    g.drawText (XLabelText::get (C_documentDataRow), 20, C_documentTop + 2, 300, 15, juce::Justification::centredLeft, true);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    for (const auto& [row, top] : C_captions)
        g.drawText (XLabelText::get (row), C_captionX, top, C_captionWidth, 22, juce::Justification::centredLeft, true);
}

void XConsoleDocumentDataDialog::resized()
{
    using namespace documentdatadialog;
    const int boxWidth = getWidth() - C_boxX - 30;
    juce::TextEditor* boxes[] = { &companyNameBox, &companyAddressBox, &authorBox, &titleBox, &numberBox, &dateBox };
    for (size_t i = 0; i < std::size (boxes); ++i)
        boxes[i]->setBounds (C_boxX, C_captions[i].second, boxWidth, i == 1 ? C_addressHeight : 22);
    okButton.setBounds (getWidth() / 2 - 90, getHeight() - 38, 80, 28);
    cancelButton.setBounds (getWidth() / 2 + 10, getHeight() - 38, 80, 28);
}
