#include "app/Control.h"
#include "app/XControlFileRequests.h"
#include "app/XControlScreenSelectDialog.h"
#include "foundation/XLogger.h"
#include "foundation/XSystemSetting.h"
#include "gui/XGenericDialogs.h"
#include "localisation/XTextTables.h"

// Control's pages: loading them from the panel configuration, changing, locking and the page
// passwords.

bool Control::XloadControlPanelFromConfig()
{
    // Not while a peer's file request is writing or removing the file.
    const juce::ScopedLock fileLock (XControlFileRequests::XgetLock());
    XremoveAllPages();
    if (menuBar != nullptr)
        menuBar->screensButton.setVisible (false);

    const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/" + "ControlPanelConfig.xml");
    if (XSystemSetting::C_Singleton.dataFolder.isEmpty() || ! file.existsAsFile())
    {
        addAndMakeVisible (statusLabel);
        return false;
    }
    removeChildComponent (&statusLabel);
    if (! environment.services->XloadControlPanel (*this))
    {
        addAndMakeVisible (statusLabel);
        return false;
    }

    if (menuBar != nullptr)
    {
        menuBar->pageCount = pages.size();
        menuBar->pageName = {};
        menuBar->currentPage = -1;
        menuBar->screensButton.setVisible (! pages.isEmpty());
    }
    if (pages.isEmpty())
        return true;
    for (int i = 0; i < pages.size(); ++i)
        if (xisPageOpen (i))
        {
            currentPage = i;
            xchangePage (i);
            return true;
        }
    currentPage = -1;
    xwaitForAnyPageLogin();
    return true;
}

void Control::XaddPage (juce::Component* page, const juce::String& name, const juce::String& password,
                        bool autoLogout, bool timeoutLogout)
{
    auto* entry = pages.add (new XPage());
    entry->display.reset (page);
    entry->name = name;
    entry->password = password;
    entry->autoLogout = autoLogout;
    entry->timeoutLogout = timeoutLogout;
    if (page != nullptr)
        page->setBounds (getLocalBounds());
}

void Control::XremoveAllPages()
{
    for (auto* page : pages)
        if (page->display != nullptr)
            removeChildComponent (page->display.get());
    pages.clear();
    currentPage = -1;
}

bool Control::xisPageOpen (int page) const
{
    if (page < 0 || page >= pages.size())
        return false;
    const auto* p = pages[page];
    return p->password.isEmpty() || p->password == p->enteredPassword;
}

void Control::xchangePage (int page)
{
    if (page < 0 || page >= pages.size())
    {
        XLogger::Xlog (XLOG_ERROR, "Control->xchangePage: Invalid Page Number" + juce::String (page));
        return;
    }
    if (currentPage >= 0 && currentPage < pages.size())
    {
        auto* shown = pages[currentPage];
        if (shown->autoLogout)
            shown->enteredPassword = {};
        if (shown->display->getParentComponent() == this)
            removeChildComponent (shown->display.get());
    }
    currentPage = page;
    auto* entry = pages[page];
    if (entry->display->getParentComponent() != this)
        addAndMakeVisible (entry->display.get());
    if (XisMenuBarShown())
        menuBar->toFront (false);
    if (entry->timeoutLogout)
        autoLockRemaining = C_autoLockTimeMs;
    removeChildComponent (&statusLabel);
    if (menuBar != nullptr)
    {
        menuBar->lockButton.setVisible (entry->enteredPassword.isNotEmpty());
        menuBar->XsetCurrentPage (page, entry->name);
    }
    entry->visited = true;
}

int Control::xsearchNextUnlockedPage (int first) const
{
    for (int i = juce::jmax (0, first); i < pages.size(); ++i)
        if (xisPageOpen (i))
            return i;
    if (first >= 2)
        for (int i = 0; i <= first - 2 && i < pages.size(); ++i)
            if (xisPageOpen (i))
                return i;
    return -1;
}

void Control::xshowPageChoice (bool lessMenuBar)
{
    juce::Array<juce::Component*> displays;
    juce::StringArray names;
    for (auto* page : pages)
    {
        displays.add (page->display.get());
        names.add (page->name);
    }
    auto* dialog = XControlScreenSelectDialog::XgetInstance();
    dialog->XsetScreensSelection (displays, names, getWidth(), getHeight() - (lessMenuBar ? menuBarHeight : 0));
    xshowDialog (dialog, dialog, 3, lessMenuBar);
}

void Control::xwaitForAnyPageLogin()
{
    if (currentDialog != nullptr || pages.isEmpty())
        return;
    xshowPageChoice (true);
}

void Control::xlockPage()
{
    // Without a page shown there is nothing to lock.
    if (currentPage < 0 || currentPage >= pages.size())
        return;
    xenableMenuButtons (false);
    if (currentPage >= 0 && currentPage < pages.size())
        pages[currentPage]->enteredPassword = {};
    const int next = xsearchNextUnlockedPage (currentPage + 1);
    if (next >= 0)
        xchangePage (next);
    else if (currentPage >= 0 && currentPage < pages.size())
    {
        removeChildComponent (pages[currentPage]->display.get());
        currentPage = -1;
        xwaitForAnyPageLogin();
    }
    xenableMenuButtons (true);
}

void Control::XmenuPageChangeHandler (int page)
{
    if (page < 0 || page >= pages.size())
    {
        XLogger::Xlog (XLOG_ERROR, "MainControl->XmenuPageChangeHandler: Invalid Page Number" + juce::String (page));
        return;
    }
    if (! xisPageOpen (page))
    {
        loginTargetPage = page;
        xpromptForPassword (6, XLiteral::get (28));
        return;
    }
    xchangePage (page);
}

void Control::XpageChangeRequestHandler (const juce::String& pageName)
{
    for (int i = 0; i < pages.size(); ++i)
        if (pages[i]->name == pageName)
        {
            XmenuPageChangeHandler (i);
            return;
        }
}

void Control::XdisplaySwipeRequest (int swipeType)
{
    switch (swipeType)
    {
        case 0: xshowMenuBar(); break;
        case 1: xhideMenuBar(); break;
        case 2:
            if (! XisMenuBarShown() && currentPage >= 0 && currentPage < pages.size() - 1)
                XmenuPageChangeHandler (currentPage + 1);
            break;
        case 3:
            if (! XisMenuBarShown() && currentPage > 0)
                XmenuPageChangeHandler (currentPage - 1);
            break;
        default: break;
    }
}
