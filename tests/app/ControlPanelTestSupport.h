#pragma once
#include "app/ControlTestSupport.h"
#include "support/TestEnvironment.h"

// Panel configurations for Control: the example, and small ones written by the tests.
namespace paneltest
{
    inline juce::File exampleFile()
    {
        return juce::File (STARHARBOR_TEST_SOURCE_DIR).getSiblingFile ("examples").getChildFile ("ControlPanelConfig.xml");
    }

    inline juce::String header (int xmlType = 3)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<VELMAR>\n  <VELMAR_HEADER XML_TYPE=\"" + juce::String (xmlType)
             + "\" XML_CONSOLE_APP=\"OrvaneConsole\" XML_APP_VERSION=\"4_0_0\" XML_OEM_ID=\"0\"></VELMAR_HEADER>\n";
    }

    inline juce::String panel (const juce::String& pages, const juce::String& deviceAttributes = {}, int xmlType = 3)
    {
        return header (xmlType) + "<ORVANE_CONTROL_DEVICE DEF_ID=\"701003\" NAME=\"Runtime\"" + deviceAttributes + ">\n" + pages
             + "</ORVANE_CONTROL_DEVICE>\n</VELMAR>\n";
    }

    inline juce::String page (int order, const juce::String& name, const juce::String& extra = {}, const juce::String& body = {})
    {
        return "<ORVANE_PANEL DEF_ID=\"130020\" DISPLAY_ORDER=\"" + juce::String (order) + "\" NAME=\"" + name
             + "\" CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"480\"" + extra + ">\n" + body + "</ORVANE_PANEL>\n";
    }

    inline juce::String pageButton (int order, const juce::String& target, int x, int y)
    {
        return "<COMPONENT DEF_ID=\"112016\" DISPLAY_ORDER=\"" + juce::String (order) + "\" NAME=\"" + target + "\" X=\""
             + juce::String (x) + "\" Y=\"" + juce::String (y) + "\" WIDTH=\"110\" HEIGHT=\"50\" BUTTON_TYPE=\"1\" PAGE_NAME=\""
             + target + "\"></COMPONENT>\n";
    }

    // A Control on fakes whose start-up event has run (libraries, menu bar, own identity), with
    // its log written to the data folder.
    struct PanelFixture : XControlFixture
    {
        Control& start()
        {
            hosts.ips = { "10.77.0.1" };
            auto& ctl = make();
            configFile().deleteRecursively();   // what an earlier test in this process left
            XSystemSetting::C_Singleton.logToFile = true;
            fire();
            return ctl;
        }

        // Services up and the panel loaded, as the second start-up event does it.
        Control& startWithServices()
        {
            auto& ctl = start();
            fire();
            return ctl;
        }

        static juce::File dataFolder() { return juce::File (XSystemSetting::C_Singleton.dataFolder); }
        static juce::File configFile() { return dataFolder().getChildFile ("ControlPanelConfig.xml"); }

        static void writeConfig (const juce::String& text)
        {
            configFile().deleteRecursively();
            ASSERT_TRUE (configFile().replaceWithText (text, false, false, nullptr));
        }

        static void useExample()
        {
            configFile().deleteRecursively();
            ASSERT_TRUE (exampleFile().copyFileTo (configFile()));
        }

        // Every log file under the temporary home.
        static juce::String log()
        {
            juce::String text;
            for (const auto& f : XTestEnvironment::home().findChildFiles (juce::File::findFiles, true, "OrvaneSystem.log"))
                text << f.loadFileAsString();
            return text;
        }

        // Reload through the timer, as a peer's run request does it.
        void reload()
        {
            control->XrequestReload();
            ASSERT_EQ (control->XgetPendingEvent(), Control::XEVENT_RELOAD);
            fire();
        }

        std::vector<juce::String> alertMessages() const
        {
            std::vector<juce::String> messages;
            for (const auto& s : prompt.shown)
                messages.push_back (s.message);
            return messages;
        }
    };
}
