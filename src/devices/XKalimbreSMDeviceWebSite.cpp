// The site master's web control site: home page, password file, web server configuration
// and the project file, around the pages' own files.
#include "devices/XKalimbreSMDevice.h"
#include "devices/XDSPBaseDevice.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XProjectContainer.h"
#include "foundation/XLogger.h"
#include "foundation/XOem.h"
#include "foundation/XSystemSetting.h"
#include "foundation/XUtility.h"
#include "foundation/XXMLUtility.h"
#include <set>

// The four file names of the site. The home page, the server configuration and the password file
// go into the web folder, and the project file goes into the data folder itself.
const juce::String XKalimbreSMDevice::C_projectFileName ("project.conf");
const juce::String XKalimbreSMDevice::C_homePageFileName ("index.html");
const juce::String XKalimbreSMDevice::C_webServerFileName ("webserver.conf");
const juce::String XKalimbreSMDevice::C_passwordFileName ("password.conf");

namespace
{
    // Prefix for every error line this file logs, so that failures in the site steps read as
    // coming from the page compile.
    const juce::String C_siteLog ("XKalimbreSMDevice::XgenericCompileWebPanels: ");
    const juce::String C_siteDeclaration ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n");
    // Page files all end in ".html": a temporary named by this ending never meets one.
    const juce::String C_siteTemporarySuffix (".tmp");

    // A temporary sibling in the same folder as the target: "index.html" gives "index.html.tmp".
    juce::File xsiteTemporaryFor (const juce::File& target)
    {
        return target.getSiblingFile (target.getFileName() + C_siteTemporarySuffix);
    }

    // A text for an XML element or attribute: the five XML characters as entities, line
    // breaks and tabs as character references.
    juce::String xsiteXMLText (const juce::String& text)
    {
        // Entity conversion runs first, so the "&" of the added "&#9;", "&#10;" and "&#13;"
        // references is not escaped a second time.
        return XXMLUtility::XconvertTextForXML (text).replace ("\t", "&#9;").replace ("\n", "&#10;").replace ("\r", "&#13;");
    }

    // Every UTF-8 byte outside the unreserved URL characters as %XX.
    juce::String xsitePercentEncoded (const juce::String& text)
    {
        juce::String out;
        // Works on UTF-8 bytes, not characters: "é" (bytes C3 A9) becomes "%C3%A9", and a space
        // becomes "%20".
        for (const char* p = text.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~')
                out << (char) c;
            else
                out << juce::String::formatted ("%%%02X", (unsigned) c);
        }
        return out;
    }

    juce::String xsiteEditionName()
    {
        // The modulo keeps any edition index inside the name table.
        return XOem::C_oemName[XOem::C_CurrentOEM % XOem::C_numEditions];
    }

    // Writes a text whole through a temporary file beside the target.
    bool xsiteWriteText (const juce::File& target, const juce::String& text, bool ownerOnly)
    {
        // True only when the replace reports done. The ownerOnly flag is passed through, and only
        // the password file sets it.
        return XUtility::XreplaceFileThroughTemporary (target, xsiteTemporaryFor (target), [&] (juce::FileOutputStream& out)
        {
            return XXMLUtility::XappendText (&out, text);
        }, ownerOnly) == XUtility::XREPLACE_DONE;
    }

    // The children of a page in display order, equal orders in child order, renumbered
    // 0 ... n-1 (the page's highest order n-1, or -1 without children).
    juce::Array<XBaseObject*> xsiteRenumberedChildren (XControlPanelWebContainer& page)
    {
        auto ordered = page.XgetChildrenSnapshot();
        // A stable sort keeps child order among equal orders. Children A(3), B(1), C(3) come out
        // as B, A, C, renumbered 0, 1, 2, with highest order 2.
        std::stable_sort (ordered.begin(), ordered.end(),
                          [] (const XBaseObject* a, const XBaseObject* b) { return a->displayOrder < b->displayOrder; });
        for (int i = 0; i < ordered.size(); ++i)
            ordered.getUnchecked (i)->displayOrder = i;
        // A page without children gets 0 - 1 = -1.
        page.highestDisplayOrder = ordered.size() - 1;
        return ordered;
    }

    juce::String xsiteProjectText (XProjectContainer& project)
    {
        juce::String text (C_siteDeclaration);
        text << "<VELMAR>\n<PROJECT NAME=\"" << xsiteXMLText (project.name) << "\">\n";
        // A child gets a DEVICE entry only if it is a DSP device both by XisDSPDevice and by its
        // actual type. Every other child is skipped.
        for (auto* child : project.XgetChildrenSnapshot())
        {
            auto* device = dynamic_cast<XBaseDevice*> (child);
            if (device == nullptr || ! device->XisDSPDevice() || dynamic_cast<XDSPBaseDevice*> (child) == nullptr)
                continue;
            // The ID is written as twelve zero-padded hex digits, so 0x1A becomes
            // "0x00000000001A".
            text << "    <DEVICE ID=\"0x" << juce::String::formatted ("%012llX", (unsigned long long) device->mappedDeviceID)
                 << "\"></DEVICE>\n";
        }
        text << "</PROJECT>\n</VELMAR>\n";
        return text;
    }
}

// Runs in order: check page names, delete the old site files, compile each page, write the server
// configuration, then the home page, then the password file, then the project file. Returns false
// on any site failure. A project file failure is only logged, and the result stays true.
bool XKalimbreSMDevice::XgenericCompileWebPanels (XProjectContainer* project, XDeviceIDMap& deviceMap, XDeviceIDMap& allDeviceMap,
                                                  XGenericParameterMap& genericMap, XDSPTypeMap& typeMap,
                                                  const juce::Array<XBaseObject*>& pageList, VelmarResultStatus& status,
                                                  juce::String& message)
{
    // The pages and their file names; a name that gives no file, or the file of another page
    // (they would overwrite each other's page and password entry), stops the site unchanged.
    juce::Array<XControlPanelWebContainer*> pages;
    // Kept parallel to pages: stems[i] is the file name of pages[i] with its five-character
    // ".html" ending dropped.
    juce::StringArray stems;
    std::set<juce::String> fileNames;
    for (auto* child : pageList)
    {
        auto* page = dynamic_cast<XControlPanelWebContainer*> (child);
        if (page == nullptr)
            continue;
        juce::String fileName;
        const bool named = XControlPanelWebContainer::XgetWebPageFileName (page->name, fileName);
        // Names are lowercased, so "Main.html" and "main.html" count as one file and stop the run.
        if (! named || ! fileNames.insert (fileName.toLowerCase()).second)
        {
            XLogger::Xlog (XLOG_ERROR, C_siteLog + (named ? "Two web pages named for one file \"" + fileName + "\""
                                                          : juce::String ("Web page name cannot name a page file"))
                                           + ". Web Panel NOT saved!");
            status = VELMAR_RESULT_ERROR;
            message << "\nError compiling web control page!";
            return false;
        }
        pages.add (page);
        stems.add (fileName.dropLastCharacters (5));
    }

    // The data folder comes from the settings singleton, so the singleton must be initialised
    // first.
    XSystemSetting::XguardInitialized();
    const juce::File dataFolder (XSystemSetting::C_Singleton.dataFolder);
    const auto webFolder = dataFolder.getChildFile (XControlPanelWebContainer::C_webFolderName);
    const auto homeFile = webFolder.getChildFile (C_homePageFileName);
    const auto serverFile = webFolder.getChildFile (C_webServerFileName);
    const auto passwordFile = webFolder.getChildFile (C_passwordFileName);

    // Every run starts from new site files.
    for (const auto& file : { homeFile, serverFile, passwordFile })
        if (file.existsAsFile())
            file.deleteFile();
    // Creating a folder that already exists is not an error. The isDirectory check catches a plain
    // file sitting where the folder should be.
    const bool folderReady = webFolder.createDirectory().wasOk() && webFolder.isDirectory();
    // A directory that carries a site file's name could not be replaced by a file, so the run
    // stops before any page is compiled.
    if (! folderReady || homeFile.isDirectory() || serverFile.isDirectory() || passwordFile.isDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, C_siteLog + "Cannot create web files. Web Panel NOT saved!");
        return false;
    }

    // The hash is filled by page generation and read by the server configuration. Every exit after
    // this point passes through xcleanupControlHash.
    XWebControlHash controlHash (101);
    // Logs and releases the hash but leaves status and message unchanged.
    auto cannotGenerate = [&]
    {
        XLogger::Xlog (XLOG_ERROR, C_siteLog + "Cannot generate web files. Web Panel NOT saved!");
        xcleanupControlHash (controlHash);
        return false;
    };

    try
    {
        // Escaped once and used in both the title and the header.
        const auto edition = XXMLUtility::XconvertTextForXML (xsiteEditionName());
        juce::String home;
        home << "<!DOCTYPE html>\n<html lang=\"en\">\n"
             << "<head>\n<meta charset=\"utf-8\" name=\"viewport\" content=\"width=device-width; initial-scale=1.0; maximum-scale=1.0;\">\n"
             << "<title>" << edition << " Web Control Home</title>\n"
             << "<link rel=\"stylesheet\" href=\"styles/XHome.css\" />\n"
             << "</head>\n<body bgcolor=\"black\">\n"
             << "<div class=\"XHeader\">\n<p>" << edition << " Web Control Home</p></div>\n"
             << "<div class=\"XButtonList\" align=\"center\">\n";
        // Only pages with a password get an entry, so a page with no password is absent from this
        // file.
        juce::String passwords ("<VELMAR>\n");

        // With no pages, a home page is still written, with a message in place of buttons.
        if (pageList.isEmpty())
        {
            home << "<div class=\"XMessage\">\n<p>No control page defined!</p></div>\n"
                 << "<div class=\"XMessage\">\n<p>Please use \""
                 << XXMLUtility::XconvertTextForXML (XSystemSetting::C_Singleton.applicationFolderName)
                 << "\" to setup web control page</p></div>\n";
        }

        // A single counter, declared outside the loop, is handed to each page's file generation in
        // turn.
        int pageCounter = 0;
        for (int i = 0; i < pages.size(); ++i)
        {
            auto* page = pages.getUnchecked (i);
            const auto& stem = stems[i];
            // A page must compile before it generates files. The first failing page stops the
            // whole site, and by then the old site files are already deleted and no new ones are
            // written.
            if (! page->XcompilePanel (deviceMap, allDeviceMap, genericMap, typeMap, status, message)
                || ! page->XgenerateContainerWebFiles (controlHash, pageCounter))
            {
                status = VELMAR_RESULT_ERROR;
                message << "\nError compiling web control page!";
                xcleanupControlHash (controlHash);
                return false;
            }
            // The label is the escaped page name. The link carries the percent-encoded stem, so
            // stem "Zone 1" gives "PAGE=Zone%201.html".
            home << "<div><input class=\"XPageButton\" type=\"button\" value=\"" << XXMLUtility::XconvertTextForXML (page->name)
                 << "\" onClick=\"window.location='cgi/XLogin.php?PAGE=" << xsitePercentEncoded (stem) << ".html'\"></div>\n";
            if (page->password.isNotEmpty())
                passwords << "<PAGE>\n  <PAGE_NAME>" << xsiteXMLText (stem) << ".html</PAGE_NAME>\n  <PASSWORD>"
                          << xsiteXMLText (page->password) << "</PASSWORD>\n</PAGE>\n";
        }
        home << "</div>\n</body>\n</html>\n";
        passwords << "</VELMAR>";

        // The web server configuration: each page's controls in display order.
        bool controlFailed = false;
        // The server file is written first. Returning false from the callback stops the write, and
        // controlFailed tells a control's failure (status set to error, message added) apart from
        // a plain write failure (only logged).
        const auto serverWritten = XUtility::XreplaceFileThroughTemporary (serverFile, xsiteTemporaryFor (serverFile), [&] (juce::FileOutputStream& out)
        {
            if (! XXMLUtility::XappendText (&out, C_siteDeclaration) || ! XXMLUtility::XappendText (&out, "<VELMAR>\n<DSP_DATA>\n"))
                return false;
            // Renumbering happens during the save, so each page's children's display orders and
            // its highest order are rewritten here.
            for (auto* page : pages)
                for (auto* child : xsiteRenumberedChildren (*page))
                    if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                        if (! sizable->XgenerateWebConfigFiles (&out, controlHash))
                        {
                            controlFailed = true;
                            return false;
                        }
            return XXMLUtility::XappendText (&out, "</DSP_DATA>\n</VELMAR>");
        });
        if (controlFailed)
        {
            status = VELMAR_RESULT_ERROR;
            message << "\nError generating config file!";
            xcleanupControlHash (controlHash);
            return false;
        }
        // The home and password files are written only after the server file is done.
        if (serverWritten != XUtility::XREPLACE_DONE || ! xsiteWriteText (homeFile, home, false)
            || ! xsiteWriteText (passwordFile, passwords, true))
            return cannotGenerate();
    }
    catch (...)
    {
        // Any exception thrown during generation ends as a generation failure.
        return cannotGenerate();
    }
    xcleanupControlHash (controlHash);

    // Written only after the site files succeed. A null project or a failed write is logged but
    // does not change the true result.
    const auto projectFile = dataFolder.getChildFile (C_projectFileName);
    if (projectFile.existsAsFile())
        projectFile.deleteFile();
    if (project == nullptr || ! xsiteWriteText (projectFile, xsiteProjectText (*project), false))
        XLogger::Xlog (XLOG_ERROR, "XProjectContainer::XgenerateProjectWebConfigFile: Cannot create web config file!");
    return true;
}
