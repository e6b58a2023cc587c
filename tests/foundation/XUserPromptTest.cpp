#include <gtest/gtest.h>
#include "foundation/XUserPrompt.h"
#include "localisation/XTextTables.h"
#include "support/ScriptedUserPrompt.h"
#include "support/TestEnvironment.h"

namespace userprompttest
{

namespace
{
    // Label row 79 by language: "Ok" in English; Italian has no cell of its own and shows the
    // English text; the Simplified Chinese and Spanish cells are the table's own wording.
    struct ButtonCase
    {
        juce::uint32 language;
        const char* caption;   // UTF-8
    };
    const ButtonCase C_okCases[] = {
        { 0, "Ok" },
        { 4, "Ok" },
        { 1, "\xe7\xa1\xae\xe5\xae\x9a" },
        { 6, "Aceptar" },
    };

    struct EnglishAfterwards
    {
        ~EnglishAfterwards() { XTextTables::XsetCurrentLanguage (0); }
    };

    // The framework's alert window on the desktop, or null.
    juce::AlertWindow* shownAlert()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                return alert;
        return nullptr;
    }

    juce::StringArray buttonCaptions (juce::Component& alert)
    {
        juce::StringArray captions;
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                captions.add (button->getButtonText());
        return captions;
    }
}

// The information box takes its one button's caption from the label table in the current
// language; what a caller passes itself is used as it is.
TEST (UserPrompt, TheInformationBoxButtonIsTheOkOfTheCurrentLanguage)
{
    const EnglishAfterwards english;
    for (const auto& c : C_okCases)
    {
        XScriptedUserPrompt scripted;
        XTextTables::XsetCurrentLanguage (c.language);
        XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, "Title", "Message");
        ASSERT_EQ (scripted.shown.size(), 1u);
        EXPECT_EQ (scripted.shown[0].okText, juce::String::fromUTF8 (c.caption)) << "language " << c.language;
        EXPECT_EQ (scripted.shown[0].message, "Message");
    }
    XScriptedUserPrompt scripted;
    XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_WARNING, "Title", "Message", "Close");
    ASSERT_EQ (scripted.shown.size(), 1u);
    EXPECT_EQ (scripted.shown[0].okText, "Close");
}

// The framework's own box, as the operator sees it: its one button bears the table's text, not
// the framework's "OK".
TEST (UserPrompt, TheFrameworkInformationBoxShowsTheOkOfTheCurrentLanguage)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X display (the test runner provides one)";
    const EnglishAfterwards english;
    XUserPrompt::XsetInstance (nullptr);
    for (const auto& c : C_okCases)
    {
        XTextTables::XsetCurrentLanguage (c.language);
        XUserPrompt::XgetInstance().XshowMessage (XUserPrompt::XICON_INFO, "Application Information", "Message");
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return shownAlert() != nullptr; }, 10000)) << "no box";
        auto* alert = shownAlert();
        EXPECT_EQ (buttonCaptions (*alert).joinIntoString ("|"), juce::String::fromUTF8 (c.caption)) << "language " << c.language;
        // The box deletes itself once dismissed.
        alert->exitModalState (0);
        ASSERT_TRUE (XpumpMessageLoopUntil ([] { return shownAlert() == nullptr; }, 10000)) << "the box stays";
    }
}

} // namespace userprompttest
