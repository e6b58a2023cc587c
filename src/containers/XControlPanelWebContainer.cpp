/*
 * Writes a web control page to disk. The page's name is checked and turned into an HTML file name,
 * then an HTML page and a matching object-list script are created fresh under the data folder's
 * "web" folder. Text goes through XWebFileText, which keeps appending after a failure but
 * remembers it, so the result is judged once, after flushing. Children are visited in renumbered
 * display order, and each sizable one writes its own element and script entry, raising the shared
 * object number. The page index rises only when both files were fully written.
 */
#include "containers/XControlPanelWebContainer.h"
#include "foundation/XFileConfinement.h"
#include "foundation/XLogger.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XXMLUtility.h"

const juce::String XControlPanelWebContainer::C_elementName ("WEB_PANEL");
const juce::String XControlPanelWebContainer::C_webFolderName ("web");
const juce::String XControlPanelWebContainer::C_scriptFolderName ("javascript");
const juce::String XControlPanelWebContainer::C_homePageName ("index.html");

namespace
{
    const juce::String C_logPrefix ("XControlPanelWebContainer::XgenerateContainerWebFiles: ");
    constexpr int C_streamBufferSize = 32768;

    const char* const C_styleSheets[] = { "XHome", "XSlider", "XLabel", "XButton", "XMeter", "XImage",
                                          "XOption", "XTextDial", "XPresetButton", "XRectangle", "XLed" };
    const char* const C_kindScripts[] = { "XSlider", "XLabel", "XButton", "XMeter", "XImage",
                                          "XOption", "XTextDial", "XPresetButton", "XRectangle", "XLed" };

    void xlogWeb (const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, C_logPrefix + text);
    }

    // An output file created empty (an old one deleted first), then opened.
    std::unique_ptr<juce::FileOutputStream> xcreateEmptyFile (const juce::File& file)
    {
        // A FileOutputStream opened on an existing file writes after the old contents, so the old
        // file is removed first to leave no stale tail behind the new text.
        if (file.existsAsFile())
            file.deleteFile();
        file.create();
        // Null when the file could not be created or could not be opened; the caller treats both
        // cases alike.
        if (! file.existsAsFile())
            return nullptr;
        auto stream = std::make_unique<juce::FileOutputStream> (file, C_streamBufferSize);
        if (! stream->openedOk())
            return nullptr;
        return stream;
    }

    // Appends text to one file and remembers whether every append went through.
    struct XWebFileText
    {
        juce::FileOutputStream* stream;
        bool written = true;

        XWebFileText& operator<< (const juce::String& text)
        {
            // The append is evaluated first, so later text is still attempted after a failure
            // while the flag stays false.
            written = XXMLUtility::XappendText (stream, text) && written;
            return *this;
        }

        // Everything buffered reached the file.
        bool XfinishedOk()
        {
            // Flushed before the status is checked: with a buffer of 32768 bytes, a write may only
            // fail once it actually reaches the file.
            stream->flush();
            return written && stream->getStatus().wasOk();
        }
    };
}

bool XControlPanelWebContainer::XallowComponentPaste (juce::uint32 mask)
{
    // Only the 0x40 bit decides; any other bits set in the mask make no difference.
    return (mask & 0x40u) != 0;
}

bool XControlPanelWebContainer::XupdateXML (juce::FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateContainerElement (stream, C_elementName, first, second, third);
}

bool XControlPanelWebContainer::XgetWebPageFileName (const juce::String& pageName, juce::String& fileName)
{
    if (pageName.isEmpty())
        return false;
    // For example, "Main Page" gives "Main_Page.html", while "Index" gives "Index.html", which is
    // then refused as the home page.
    const auto candidate = pageName.replaceCharacter (' ', '_') + ".html";
    // One plain name in the "web" folder, and not the site's home page.
    if (candidate.containsChar ('/') || candidate.equalsIgnoreCase (C_homePageName)
        || ! XFileConfinement::XisAllowedRelativeName (candidate))
        return false;
    fileName = candidate;
    return true;
}

bool XControlPanelWebContainer::XgenerateContainerWebFiles (XWebControlHash& controlHash, int& pageIndex)
{
    if (name.isEmpty())
    {
        xlogWeb ("Web page name is null or empty string. Web Panel NOT saved!");
        return false;
    }
    juce::String pageFileName;
    if (! XgetWebPageFileName (name, pageFileName))
    {
        xlogWeb ("Web page name cannot name a page file. Web Panel NOT saved!");
        return false;
    }

    try
    {
        // Page index 3 gives "XObjectList_3.js", the same name the page's script tag loads further
        // down.
        const auto scriptName = "XObjectList_" + juce::String (pageIndex) + ".js";
        juce::File pageFile, scriptFile;
        std::unique_ptr<juce::FileOutputStream> pageStream, scriptStream;
        // The script file is created only once the page file has opened, and neither is created
        // unless both paths resolve.
        if (xresolveDataFolderFile (C_webFolderName + "/" + pageFileName, pageFile)
            && xresolveDataFolderFile (C_webFolderName + "/" + C_scriptFolderName + "/" + scriptName, scriptFile))
        {
            pageStream = xcreateEmptyFile (pageFile);
            if (pageStream != nullptr)
                scriptStream = xcreateEmptyFile (scriptFile);
        }
        if (pageStream == nullptr || scriptStream == nullptr)
        {
            xlogWeb ("Cannot create web files. Web Panel NOT saved!");
            return false;
        }

        XWebFileText page { pageStream.get() };
        XWebFileText script { scriptStream.get() };
        const auto pageName = XXMLUtility::XconvertTextForXML (name);
        const auto indexText = juce::String (pageIndex);

        page << "<!DOCTYPE html>\n<html lang=\"en\">\n"
             << "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; "
                "maximum-scale=1.0;\">\n"
             << "<title>" + XXMLUtility::XconvertTextForXML (XOem::C_oemName[XOem::C_CurrentOEM % XOem::C_numEditions])
                    + " Web Control - " + pageName + "</title>\n";
        for (const auto* sheet : C_styleSheets)
            page << "<link rel=\"stylesheet\" href=\"styles/" + juce::String (sheet) + ".css\" type=\"text/css\" />\n";
        page << "<script src=\"javascript/XBaseCore.js\"> </script>\n"
             << "<script src=\"javascript/" + scriptName + "\"> </script>\n";
        for (const auto* kind : C_kindScripts)
            page << "<script src=\"javascript/" + juce::String (kind) + ".js\"> </script>\n";
        page << "</head>\n"
             << "<body bgcolor=\"black\" onload=\"XscreenInit()\">\n"
             << "<div class=\"XPageHeader\">\nPage - " + pageName + "\n</div>\n"
             << "<input class=\"XHomeButton\" type=\"button\" value=\"Home\" onClick=\"window.location='index.html'\">\n"
             << "<div>\n";

        const int count = children.size();
        // The array is sized by the count of all children, although only sizable children add
        // entries to it.
        script << "var G_pageIndex = " + indexText + ";\n"
               << "var G_objectList = new Array(" + juce::String (count) + ");\n"
               << "function XscreenInit()\n{\n";

        // Display orders 0 ... n-1 in their former order, equal ones in child order.
        xrenumberDisplayOrders();
        // Children whose order falls outside 0 to count-1 are left out. Slots that no child fills
        // stay null, and dynamic_cast of a null pointer gives null, so the loop skips them.
        std::vector<XBaseObject*> byOrder ((size_t) count, nullptr);
        for (auto* child : children)
            if (child->displayOrder >= 0 && child->displayOrder < count)
                byOrder[(size_t) child->displayOrder] = child;

        int objectNumber = 0;
        for (auto* child : byOrder)
        {
            auto* sizable = dynamic_cast<XSizableComponent*> (child);
            if (sizable == nullptr)
                continue;
            // The script position and entry count before the child let its output be cut back off
            // if it adds no entry.
            const auto scriptPosition = scriptStream->getPosition();
            const int entriesBefore = objectNumber;
            // The object logs its own cause; the files stay as far as they were written.
            if (! sizable->XgenerateWebFiles (pageStream.get(), scriptStream.get(), controlHash, pageIndex, objectNumber))
                return false;
            // Members written outside an entry of their own would break the script: a kind
            // without a web form of its own leaves nothing in it.
            if (objectNumber == entriesBefore && scriptStream->getPosition() != scriptPosition)
                script.written = scriptStream->setPosition (scriptPosition) && scriptStream->truncate().wasOk() && script.written;
        }

        // XscreenInit, which the body's onload runs, ends by calling XobjectListInit.
        script << "XobjectListInit();\n}\n";
        // No child made an entry, so the page instead tells the user to set it up in the
        // application.
        if (objectNumber <= 0)
        {
            page << "<div class=\"XMessage\">\n<p>No control object defined!</p></div>\n"
                 << "<div class=\"XMessage\">\n<p>Please use \""
                        + XXMLUtility::XconvertTextForXML (XSystemSetting::C_Singleton.applicationFolderName)
                        + "\" to setup web control page</p></div>\n";
        }
        page << "</div>\n</body>\n" << "</html>\n";

        // A write that did not reach the disk is no page.
        const bool pageWritten = page.XfinishedOk();
        // Both streams are finished in separate statements, so the script is flushed and checked
        // even when the page already failed.
        const bool scriptWritten = script.XfinishedOk();
        if (! pageWritten || ! scriptWritten)
        {
            xlogWeb ("Cannot write web files. Web Panel NOT saved!");
            return false;
        }
        // Raised only here, so a failed page leaves its index for the next attempt.
        ++pageIndex;
        return true;
    }
    catch (...)
    {
        // Any exception, from file handling or from child code, ends the page as a failure with
        // the page index unchanged.
        xlogWeb ("Exception detected");
        return false;
    }
}
