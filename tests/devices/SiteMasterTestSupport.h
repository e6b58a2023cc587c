/*
 * Test support for site-master compile tests: a Site builds a project holding one site master,
 * empties its web server, and lets a test add pages, DSP-bound buttons, schedule entries and
 * 3rd-party entries, all naming device project C_dspProjectID. compileSite runs the web-panel
 * compile on the server's current pages, with CompileMaps sending that project to C_dspUnitID. The
 * data-folder helpers then inspect the result: snapshot and changedPaths compare the folder before
 * and after a step, and xmllint and a Python html.parser script check the written files from
 * outside. A Site must pass ready() before its adders or pages() are used, because they
 * dereference server and master unchecked.
 */
#pragma once
#include "network/NetworkTestSupport.h"
#include "support/FoundationTestSupport.h"
#include "support/XProcessRunner.h"
#include "devices/XKalimbreSMDevice.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "containers/XProjectScheduleComponent.h"
#include "containers/XProjectScheduleContainer.h"
#include "containers/XProjectThirdPartyControlComponent.h"
#include "containers/XProjectThirdPartyControlContainer.h"
#include "controls/XControlButtonComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "ids/XDSPVelmarParameterID.h"
#include <map>
#include <sys/stat.h>

namespace sitetest
{
    // The device project number the fixture's controls and 3rd-party entries name, and the
    // unit the compile maps it to.
    constexpr juce::int16 C_dspProjectID = 3;
    constexpr juce::int64 C_dspUnitID = 0x1A2B;

    // A site master placed in a new project, with its three containers and no page.
    struct Site
    {
        std::unique_ptr<XProjectContainer> project;
        XKalimbreSMDevice* master = nullptr;
        XProjectWebServerContainer* server = nullptr;

        // Each step returns early on failure, leaving the later pointers null; ready() is how a
        // test learns the whole chain was built.
        Site (const juce::String& projectName = "Hall")
        {
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            if (project == nullptr)
                return;
            project->name = projectName;
            master = dynamic_cast<XKalimbreSMDevice*> (XBaseObject::XcreateObject (700070, project.get(), nullptr));
            if (master == nullptr)
                return;
            master->mapOnLoad = false;
            project->XaddChild (master);
            // The server is looked up only after the default children are made, and may still be
            // null, which the next lines and ready() allow for.
            master->XcreateDefaultChild();
            server = master->XgetWebServerContainer();
            // The default page goes: each test names its own.
            if (server != nullptr)
                server->XclearContainer();
        }

        bool ready() const { return project != nullptr && master != nullptr && server != nullptr; }

        // A page added to the web server, named after it joined (so that the name stays as given).
        XControlPanelWebContainer* addPage (const juce::String& name, const juce::String& password = {})
        {
            auto* page = dynamic_cast<XControlPanelWebContainer*> (XBaseObject::XcreateObject (130015, server, nullptr));
            EXPECT_NE (page, nullptr);
            if (page == nullptr)
                return nullptr;
            server->XaddChild (page);
            page->name = name;
            page->password = password;
            return page;
        }

        // A toggle button bound to parameter param of the fixture's DSP device.
        static XControlButtonComponent* addButton (XControlPanelWebContainer& page, juce::uint8 param)
        {
            auto* button = dynamic_cast<XControlButtonComponent*> (XBaseObject::XcreateObject (112005, &page, nullptr));
            EXPECT_NE (button, nullptr);
            if (button == nullptr)
                return nullptr;
            button->buttonType = 4;
            // The parameter names module "GAIN" with perm ID 7 of project C_dspProjectID; the
            // proxy key is regenerated last, after every identifying field is set, so it is built
            // from them.
            auto* id = new XDSPVelmarParameterID();
            id->moduleDefinitionName = "GAIN";
            id->modulePermID = 7;
            id->description.param = param;
            id->XsetDeviceProjectPermID ((juce::uint16) C_dspProjectID);
            id->XregenerateProxyKey();
            button->XaddDSPParameter (id);
            page.XaddChild (button);
            return button;
        }

        void addSchedule (int recurrence, juce::uint16 preset)
        {
            // Start and end take the same fixed timestamp, so entries differ only in recurrence
            // and preset.
            auto* entry = new XProjectScheduleComponent();
            entry->recurrence = recurrence;
            entry->presetID = preset;
            entry->dateTime = 1736067900000;
            entry->endDate = 1736067900000;
            master->XgetScheduleContainer()->XaddChild (entry);
        }

        void addThirdPartyControl (const juce::String& name)
        {
            auto* entry = new XProjectThirdPartyControlComponent();
            entry->parameterID.XsetDeviceProjectPermID ((juce::uint16) C_dspProjectID);
            entry->parameterID.XsetModuleDefinitionName ("GAIN");
            entry->parameterID.XsetModulePermID (7);
            master->XgetThirdPartyControlContainer()->XaddChild (entry);
            // Named after joining the container, in the same order addPage uses for pages.
            entry->name = name;
        }

        // The page list compileSite hands to the compile: a snapshot of the server's children at
        // call time.
        juce::Array<XBaseObject*> pages() const { return server->XgetChildrenSnapshot(); }
    };

    // The maps of a compile: the fixture's DSP device mapped to its unit.
    struct CompileMaps
    {
        // Both the compiled devices and the full map send project 3 to unit 0x1A2B; the
        // generic-parameter and DSP-type maps start empty.
        CompileMaps() { devices.set (C_dspProjectID, C_dspUnitID); all.set (C_dspProjectID, C_dspUnitID); }
        XDeviceIDMap devices, all;
        XGenericParameterMap generic;
        XDSPTypeMap types;
    };

    inline bool compileSite (Site& site, VelmarResultStatus& status, juce::String& message)
    {
        CompileMaps maps;
        // Fresh maps on each call, so one compile's entries never reach the next; status and
        // message are filled by the compile.
        return XKalimbreSMDevice::XgenericCompileWebPanels (site.project.get(), maps.devices, maps.all, maps.generic, maps.types,
                                                            site.pages(), status, message);
    }

    // No initialization guard here, unlike pushtest's dataFolder: the setting is read as it
    // stands.
    inline juce::File dataFolder() { return juce::File (XSystemSetting::C_Singleton.dataFolder); }
    inline juce::File webFile (const juce::String& name) { return dataFolder().getChildFile ("web").getChildFile (name); }

    // Every file under the data folder (the log left out) with its bytes.
    inline std::map<juce::String, juce::MemoryBlock> snapshot()
    {
        std::map<juce::String, juce::MemoryBlock> files;
        for (const auto& file : dataFolder().findChildFiles (juce::File::findFiles, true, "*"))
        {
            // Keys are relative to the data folder, so snapshots taken at different times line up
            // path by path.
            const auto path = file.getRelativePathFrom (dataFolder());
            // The log is left out so that its growth between snapshots never shows as a change.
            if (path == "OrvaneSystem.log")
                continue;
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            files[path] = bytes;
        }
        return files;
    }

    // The paths whose bytes differ between two snapshots, or that only one holds.
    inline juce::StringArray changedPaths (const std::map<juce::String, juce::MemoryBlock>& before,
                                           const std::map<juce::String, juce::MemoryBlock>& after)
    {
        juce::StringArray changed;
        // Example: before {a: x, b: y}, after {a: x2, c: z} gives a (bytes differ) and c (new)
        // here, b (gone) below, sorted to a, b, c.
        for (const auto& [path, bytes] : after)
            if (before.count (path) == 0 || before.at (path) != bytes)
                changed.add (path);
        for (const auto& [path, bytes] : before)
            if (after.count (path) == 0)
                changed.addIfNotAlreadyThere (path);
        changed.sort (false);
        return changed;
    }

    inline int permissionsOf (const juce::File& file)
    {
        struct stat st {};
        // Only the nine permission bits are kept, so a 0644 file gives 420; -1 when stat fails.
        return ::stat (file.getFullPathName().toRawUTF8(), &st) == 0 ? (int) (st.st_mode & 0777) : -1;
    }

    inline bool xmllintAccepts (const juce::File& file, juce::String& errors)
    {
        juce::ChildProcess lint;
        if (! lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }, juce::ChildProcess::wantStdErr))
            return false;
        errors = lint.readAllProcessOutput();
        // All three must hold: finished within 60 s, exit code 0 and nothing on stderr; errors is
        // filled even on failure, but stays untouched when xmllint cannot start.
        return lint.waitForProcessToFinish (60000) && lint.getExitCode() == 0 && errors.isEmpty();
    }

    // The page buttons of a home page as Python's html.parser reads them: value and target
    // (the target's percent-encoding decoded) of each, in page order.
    inline std::vector<std::pair<juce::String, juce::String>> pythonPageButtons (const juce::File& home)
    {
        // The script keeps input elements of class XPageButton; a target counts only when onclick
        // is exactly window.location='…' with characters from the listed set, else None. Strict
        // unquoting raises on a malformed escape, so the script exits non-zero and the EXPECT
        // below reports its output.
        const char* script =
            "import sys, json, re, urllib.parse\n"
            "from html.parser import HTMLParser\n"
            "class Buttons(HTMLParser):\n"
            "    def __init__(self):\n"
            "        super().__init__(convert_charrefs=True)\n"
            "        self.found = []\n"
            "    def handle_starttag(self, tag, attrs):\n"
            "        a = dict(attrs)\n"
            "        if tag == 'input' and a.get('class') == 'XPageButton':\n"
            "            m = re.fullmatch(r\"window\\.location='([A-Za-z0-9%._~/?=-]*)'\", a.get('onclick', ''))\n"
            "            self.found.append([a.get('value'), urllib.parse.unquote(m.group(1), errors='strict') if m else None])\n"
            "p = Buttons()\n"
            "p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
            "p.close()\n"
            "print(json.dumps(p.found))\n";
        int code = -1;
        const auto output = XrunProcess ({ XdebianPython(), "-c", script, home.getFullPathName() }, code);
        EXPECT_EQ (code, 0) << output.toString();
        std::vector<std::pair<juce::String, juce::String>> buttons;
        const auto parsed = juce::JSON::parse (output.toString());
        // Output that is not a JSON array leaves the list empty; a JSON null target becomes a void
        // var and is shown as "<no target>".
        if (auto* list = parsed.getArray())
            for (const auto& entry : *list)
                buttons.emplace_back (entry[0].toString(), entry[1].isVoid() ? juce::String ("<no target>") : entry[1].toString());
        return buttons;
    }
}
