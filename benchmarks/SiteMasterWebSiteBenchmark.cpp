/*
 * Builds one project in a temporary data folder, holding a site-master device whose web server
 * container carries 2,000 buttons, each bound to its own DSP parameter ID, and then times the
 * compilation of its web panels. WebSite does all the building in its constructor and keeps the
 * maps that compile() passes, together with a snapshot of the server's children, to
 * XgenericCompileWebPanels. The benchmark compiles once before timing and stops with an error if
 * that fails. It then times repeated compiles and releases the project before deleting the folder.
 */
#include <benchmark/benchmark.h>
#include "devices/XKalimbreSMDevice.h"
#include "containers/XControlPanelWebContainer.h"
#include "containers/XPageGroupContainers.h"
#include "containers/XProjectContainer.h"
#include "controls/XControlButtonComponent.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "foundation/XSystemSetting.h"
#include "ids/XDSPVelmarParameterID.h"

// The site master's web site of 50 pages of 40 bound buttons each, written into a temporary
// data folder: home page, password file, web server configuration, every page's files and
// the project file.
namespace
{
    constexpr int C_pages = 50;
    constexpr int C_controlsPerPage = 40;

    struct WebSite
    {
        WebSite()
        {
            XSystemSetting::XguardInitialized();
            // The temporary file's path is used as a folder: it becomes the data folder and is
            // then created as a directory.
            XSystemSetting::C_Singleton.dataFolder = folder.getFile().getFullPathName();
            folder.getFile().createDirectory();
            XDefinitionLibraryManager::C_Singleton.XinitLibraries (VELMAR_LIBRARY_MODE_CONTROL);
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            auto* master = dynamic_cast<XKalimbreSMDevice*> (XBaseObject::XcreateObject (700070, project.get(), nullptr));
            project->XaddChild (master);
            master->XcreateDefaultChild();
            server = master->XgetWebServerContainer();
            // Emptied before the pages are added, so the compiled site holds only the pages made
            // below.
            server->XclearContainer();
            for (int p = 0; p < C_pages; ++p)
            {
                auto* page = dynamic_cast<XControlPanelWebContainer*> (XBaseObject::XcreateObject (130015, server, nullptr));
                server->XaddChild (page);
                page->name = "Page " + juce::String (p);
                // Every fifth page is protected: pages 0, 5, …, 45 (ten in all) get "pw0", "pw5",
                // …; the other forty get an empty password.
                page->password = (p % 5 == 0) ? "pw" + juce::String (p) : juce::String();
                for (int c = 0; c < C_controlsPerPage; ++c)
                {
                    auto* button = dynamic_cast<XControlButtonComponent*> (XBaseObject::XcreateObject (112005, page, nullptr));
                    button->buttonType = 4;
                    auto* id = new XDSPVelmarParameterID();
                    id->moduleDefinitionName = "GAIN";
                    // Page p binds module p + 1 and button c binds parameter c, so page 0 uses
                    // module 1 and page 49 uses module 50, and no two buttons share a parameter.
                    id->modulePermID = (juce::uint16) (p + 1);
                    id->description.param = (juce::uint8) c;
                    id->XsetDeviceProjectPermID (3);
                    id->XregenerateProxyKey();
                    button->XaddDSPParameter (id);
                    page->XaddChild (button);
                }
            }
            // Maps device project ID 3, the one every parameter above names, so each binding has a
            // device.
            devices.set (3, 0x1A2B);
        }

        bool compile()
        {
            VelmarResultStatus status = VELMAR_RESULT_OK;
            juce::String message;
            // Only the returned flag reaches the caller; the status and message are dropped.
            return XKalimbreSMDevice::XgenericCompileWebPanels (project.get(), devices, devices, generic, types,
                                                                server->XgetChildrenSnapshot(), status, message);
        }

        juce::TemporaryFile folder;
        std::unique_ptr<XProjectContainer> project;
        XProjectWebServerContainer* server = nullptr;
        XDeviceIDMap devices;
        XGenericParameterMap generic;
        XDSPTypeMap types;
    };
}

static void BM_SiteMasterWebSiteOf50PagesOf40Controls (benchmark::State& state)
{
    WebSite site;
    // This untimed first compile also checks the setup; a site that was not written reports an
    // error instead of a time.
    if (! site.compile())
    {
        state.SkipWithError ("the web site was not written");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize (site.compile());
    // 50 × 40 = 2,000 controls per compile.
    state.SetItemsProcessed (state.iterations() * C_pages * C_controlsPerPage);
    site.project.reset();
    // Deleted recursively because the folder now holds the written files.
    site.folder.getFile().deleteRecursively();
}
BENCHMARK (BM_SiteMasterWebSiteOf50PagesOf40Controls)->Unit (benchmark::kMillisecond);
