/*
 * Exports controls as web page fragments and script object-list entries, and checks the results.
 * One test runs the exported script in node to confirm that quoted texts come back unchanged.
 * Others compare exact entry text for preset buttons and text boxes, including the failure paths.
 * exportAndRun frames the list file the way a page export does. exportOne and entryIs come from
 * the support header and split an entry into a head, the common fields and a tail. Each
 * XWebControlHash collects heap-allocated inner maps, so every test frees them with deleteMap.
 */
#include "controls/ControlKindsTestSupport.h"
#include "controls/XControlPresetButtonComponent.h"
#include "controls/XControlTextBoxComponent.h"
#include "controls/WebExportTestSupport.h"
#include "support/FoundationTestSupport.h"

namespace xcontrolkindswebtest
{

using namespace kindstest;
using namespace webtest;

namespace
{
    class XControlKindsWebTest : public KindsTest
    {
    protected:
        // Exports the controls as one page the way the page export frames it, runs the script
        // in node and gives back G_objectList as parsed JSON.
        juce::var exportAndRun (const std::vector<XControlBaseComponent*>& controls, juce::String& html,
                                XWebControlHash& map, bool& allWritten)
        {
            // Old files are deleted first so that output from an earlier run cannot pass for this
            // one.
            const auto pageFile = testFile ("page.html");
            const auto listFile = testFile ("XObjectList_0.js");
            pageFile.deleteFile();
            listFile.deleteFile();
            allWritten = true;
            {
                // The inner scope closes both streams before the files are read back.
                juce::FileOutputStream page (pageFile), list (listFile);
                int pageIndex = 0, objectIndex = 0;
                // The header sizes G_objectList to the number of controls and opens XscreenInit;
                // the footer closes it with a call to XobjectListInit.
                XXMLUtility::XappendText (&list, "var G_pageIndex = 0;\nvar G_objectList = new Array("
                                                     + juce::String ((int) controls.size()) + ");\nfunction XscreenInit()\n{\n");
                for (auto* control : controls)
                    allWritten = control->XgenerateWebFiles (&page, &list, map, pageIndex, objectIndex) && allWritten;
                XXMLUtility::XappendText (&list, "XobjectListInit();\n}\n");
            }
            html = pageFile.loadFileAsString();

            const auto runner = testFile ("run.js");
            // The runner defines an empty XobjectListInit so the script's final call resolves. It
            // evaluates the list file, runs XscreenInit and prints the filled entries as JSON,
            // dropping the undefined slots left by kinds that write no entry.
            runner.replaceWithText ("function XobjectListInit() {}\n"
                                    "eval(require('fs').readFileSync(process.argv[2], 'utf8'));\n"
                                    "XscreenInit();\n"
                                    "process.stdout.write(JSON.stringify(G_objectList.filter(function (e) { return e !== undefined; })));\n");
            juce::String output;
            const int code = XrunCommand ({ "node", runner.getFullPathName(), listFile.getFullPathName() }, &output);
            // On a non-zero exit the node output and the whole script are printed to help diagnose
            // the failure.
            EXPECT_EQ (code, 0) << output << "\n" << listFile.loadFileAsString();
            return juce::JSON::parse (output);
        }

        static void deleteMap (XWebControlHash& map)
        {
            // The inner maps are raw pointers owned by the outer map, so each is deleted before
            // the outer map is cleared.
            for (juce::HashMap<int, juce::HashMap<int, int>*>::Iterator i (map); i.next();)
                delete i.getValue();
            map.clear();
        }
    };

    // Holds a double quote, a backslash, a closing script tag, a newline, the U+2028 line
    // separator and a single quote. Each of these must survive quoting in the script.
    const juce::String C_hostile = juce::String ("q\"b\\s</script>l\nu") + juce::String::charToString ((juce::juce_wchar) 0x2028) + "'";

    // A fragment written out with "@" for the web id.
    juce::String withWebID (const char* fragment, const juce::String& webID)
    {
        // Replaces every "@", so all ids in the fragment carry the same web id.
        return juce::String (fragment).replace ("@", webID);
    }

    // The preset button's five writes.
    const char* const C_presetFragment = "   <!-- Preset Button -->\n"
                                         "   <div class=\"XPresetObject\" id=\"@_Obj\" >\n"
                                         "   <div class=\"XPresetNumber\" id=\"@_Number\"></div>\n"
                                         "   <div class=\"XPresetName\" id=\"@_Name\"></div>\n"
                                         "   <div class=\"XPresetAction\" id=\"@_Action\"></div>\n"
                                         "   </div>\n";

    // The text box's seven writes, the value line's end left to the case.
    juce::String textBoxFragment (const juce::String& webID, const char* valueEnd)
    {
        // Ends the input line just after its type attribute; valueEnd closes it, as "></div>" or
        // "readonly></div>".
        return withWebID ("   <!-- Text Box -->\n"
                          "   <div class=\"XLedObject\" id=\"@_Obj\" >\n"
                          "   <div class=\"XLedOnMask\" id=\"@_OnMask\"></div>\n"
                          "   <div class=\"XLedOffMask\" id=\"@_OffMask\"></div>\n"
                          "   <div class=\"XLedValueHolder\" id=\"@_ValueHolder\">\n"
                          "   <input class=\"XLedValue\" id=\"@_Value\" type=\"text\" ",
                          webID)
               + valueEnd + "\n"
               + withWebID ("   <div class=\"XControlOff\" id=\"@_Off\"></div>\n"
                            "   </div>\n",
                            webID);
    }

    std::unique_ptr<XDSPVelmarParameterID> keyedAddress (juce::uint64 device, juce::uint8 param)
    {
        auto address = ownAddress (device, "GAIN___0", param);
        // The key is regenerated after construction; the entry tests that use these addresses
        // expect one map entry for each.
        address->XregenerateProxyKey();
        return address;
    }
}

TEST_F (XControlKindsWebTest, HostileTextsComeBackUnchangedFromTheScript)
{
    auto preset = make<XControlPresetButtonComponent> (C_presetButtonID);
    preset->componentID = 9;
    preset->presetName = C_hostile;
    preset->presetId = 5;
    preset->componentColour = C_hostile;
    preset->toAllDevices = true;
    preset->allDeviceIds.add (1);
    preset->allDeviceIds.add (0x2A);
    // The module name is hostile too, so it must come back unchanged through modName.
    auto address = ownAddress (0x2A, C_hostile, 3);
    address->XregenerateProxyKey();
    preset->parameterIds.add (address.release());

    auto box = make<XControlTextBoxComponent> (C_textBoxID);
    box->componentID = 10;
    box->textColour = C_hostile;
    box->nonControllable = true;

    // Kinds without a web form of their own write nothing loose into the script.
    std::vector<std::unique_ptr<XControlBaseComponent>> silent;
    // Nine kinds, each with a hostile border colour and its own address. The parameter number is
    // the id mod 7, so the parameters vary.
    for (auto id : { C_graphID, C_tolvaID, C_miniButtonID, C_miniDialID, C_canButtonID, C_canDialID, C_presetUpdateID,
                     C_ctlTextBoxID, C_ctlTextEditorID })
    {
        silent.push_back (make<XControlBaseComponent> (id));
        silent.back()->borderColour = C_hostile;
        silent.back()->parameterIds.add (ownAddress (0x77, "GAIN___0", (juce::uint8) id % 7).release());
    }

    std::vector<XControlBaseComponent*> page { preset.get() };
    for (auto& s : silent)
        page.push_back (s.get());
    page.push_back (box.get());

    XWebControlHash map;
    juce::String html;
    bool allWritten = false;
    const auto list = exportAndRun (page, html, map, allWritten);
    EXPECT_TRUE (allWritten);
    ASSERT_TRUE (list.isArray());
    // Only the preset button and the text box write entries, so after filtering two remain.
    ASSERT_EQ (list.size(), 2);

    const auto& first = list[0];
    EXPECT_EQ (first["objType"].toString(), "PresetButton");
    EXPECT_EQ (first["objName"].toString(), "X_9");
    EXPECT_EQ (first["presetNameString"].toString(), C_hostile);
    EXPECT_EQ ((int) first["presetID"], 5);
    EXPECT_EQ (first["objColor"].toString(), C_hostile);
    EXPECT_TRUE ((bool) first["toAllDevice"]);
    EXPECT_EQ ((juce::int64) first["deviceList"][1], 0x2A);
    EXPECT_EQ (first["modName"][0].toString(), C_hostile);

    const auto& second = list[1];
    // The text box entry has no type field; it holds only the common fields.
    EXPECT_FALSE (second.hasProperty ("objType"));
    EXPECT_EQ (second["textColor"].toString(), C_hostile);

    EXPECT_TRUE (html.contains ("   <div class=\"XPresetObject\" id=\"X_9_Obj\" >\n"));
    EXPECT_TRUE (html.contains ("   <input class=\"XLedValue\" id=\"X_10_Value\" type=\"text\" readonly></div>\n"));
    EXPECT_TRUE (html.contains ("   <div class=\"XControlOff\" id=\"X_10_Off\"></div>\n   </div>\n"));
    // None of the silent controls, left at web id X_0, writes a text-box fragment.
    EXPECT_FALSE (html.contains ("<!-- Text Box -->\n   <div class=\"XLedObject\" id=\"X_0"));

    // The script lines name devices in hexadecimal with twelve digits.
    const auto script = testFile ("XObjectList_0.js").loadFileAsString();
    // Device ids are written in hexadecimal padded to twelve digits, so 1 becomes 0x000000000001.
    EXPECT_TRUE (script.contains ("toAllDevice:true, deviceList:[0x000000000001, 0x00000000002A],\n")) << script;

    // Every parameter of the page, also those of the silent kinds, gets one line of the
    // server configuration, which is well-formed.
    const auto conf = testFile ("webserver.conf");
    conf.deleteFile();
    {
        juce::FileOutputStream out (conf);
        XXMLUtility::XappendText (&out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WEB_SERVER>\n<DSP_DATA>\n");
        for (auto* control : page)
            EXPECT_TRUE (control->XgenerateWebConfigFiles (&out, map));
        XXMLUtility::XappendText (&out, "</DSP_DATA>\n</WEB_SERVER>\n");
    }
    EXPECT_TRUE (xmllintAccepts (conf));
    EXPECT_TRUE (conf.loadFileAsString().contains ("<DSP DEV=\"0x000000000077\""));
    deleteMap (map);
}

TEST_F (XControlKindsWebTest, PresetButtonEntries)
{
    struct Case
    {
        const char* name;
        bool bound, toAll;
        std::vector<juce::int64> devices;
        bool written;
        const char* deviceLine;     // null: none
    };
    // An unbound preset fails. With all devices on but an empty list, or with devices given but
    // all devices off, no device line is written.
    const Case cases[] = {
        { "without bindings the page fails", false, false, {}, false, nullptr },
        { "to all devices with an empty list", true, true, {}, true, nullptr },
        { "one device", true, false, { 1 }, true, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto preset = make<XControlPresetButtonComponent> (C_presetButtonID);
        preset->toAllDevices = c.toAll;
        for (auto d : c.devices)
            preset->allDeviceIds.add (d);
        if (c.bound)
            preset->parameterIds.add (ownAddress (1, "GAIN___0", 1).release());
        XWebControlHash map;
        const auto pageFile = testFile ("p.html");
        const auto listFile = testFile ("p.js");
        pageFile.deleteFile();
        listFile.deleteFile();
        bool written = false;
        // Starting at 3, the index must reach 4 whether or not the write succeeds.
        int pageIndex = 0, objectIndex = 3;
        {
            juce::FileOutputStream page (pageFile), list (listFile);
            written = preset->XgenerateWebFiles (&page, &list, map, pageIndex, objectIndex);
        }
        EXPECT_EQ (written, c.written);
        EXPECT_EQ (objectIndex, 4);
        const auto script = listFile.loadFileAsString();
        // With no component id set, the web id is X_0.
        EXPECT_TRUE (script.startsWith ("G_objectList[3] =\n{\nobjType:\"PresetButton\", objName:\"X_0\", \n")) << script;
        EXPECT_EQ (script.contains ("deviceList"), c.deviceLine != nullptr);
        if (c.written)
            EXPECT_TRUE (script.endsWith (",\npresetID:1000, presetNameString:\"\"\n\n};\n")) << script;
        else
            EXPECT_TRUE (pageFile.loadFileAsString().isEmpty());
        deleteMap (map);
    }

    // Without streams nothing is written and the page fails.
    auto preset = make<XControlPresetButtonComponent> (C_presetButtonID);
    XWebControlHash map;
    int pageIndex = 0, objectIndex = 0;
    // With both streams null the call reports failure without writing anything.
    EXPECT_FALSE (preset->XgenerateWebFiles (nullptr, nullptr, map, pageIndex, objectIndex));
}

TEST_F (XControlKindsWebTest, TextBoxEntryHasOnlyTheCommonFields)
{
    auto box = make<XControlTextBoxComponent> (C_textBoxID);
    box->componentID = 3;
    const auto pageFile = testFile ("t.html");
    const auto listFile = testFile ("t.js");
    XWebControlHash map;
    int pageIndex = 0, objectIndex = 0;
    {
        juce::FileOutputStream page (pageFile), list (listFile);
        EXPECT_TRUE (box->XgenerateWebFiles (&page, &list, map, pageIndex, objectIndex));
    }
    const auto script = listFile.loadFileAsString();
    // A text box entry starts with the common fields, beginning at x, and has no type line.
    EXPECT_TRUE (script.startsWith ("G_objectList[0] =\n{\nx:")) << script;
    EXPECT_TRUE (script.endsWith ("\n};\n")) << script;
    EXPECT_FALSE (script.contains ("objType"));
    const auto html = pageFile.loadFileAsString();
    // The whole fragment: an empty valueEnd leaves " ></div>" on the input line.
    EXPECT_EQ (html, "   <!-- Text Box -->\n"
                     "   <div class=\"XLedObject\" id=\"X_3_Obj\" >\n"
                     "   <div class=\"XLedOnMask\" id=\"X_3_OnMask\"></div>\n"
                     "   <div class=\"XLedOffMask\" id=\"X_3_OffMask\"></div>\n"
                     "   <div class=\"XLedValueHolder\" id=\"X_3_ValueHolder\">\n"
                     "   <input class=\"XLedValue\" id=\"X_3_Value\" type=\"text\" ></div>\n"
                     "   <div class=\"XControlOff\" id=\"X_3_Off\"></div>\n"
                     "   </div>\n");
}

TEST_F (XControlKindsWebTest, PresetButtonWholeEntryAndFragment)
{
    struct Case
    {
        const char* name;
        juce::uint16 componentID;
        const char* webID;
        int objectIndex;
        juce::uint16 presetId;
        const char* presetName;
        bool toAll;
        std::vector<juce::int64> devices;
        const char* head;       // opening and type line
        const char* tail;       // own fields and closing, after the common fields
    };
    // The device line appears only when all devices is on and the list is not empty. A device id
    // longer than twelve hex digits is written in full, with no padding.
    const Case cases[] = {
        { "to all devices 0x1 and 0x2A: the device line", 9, "X_9", 3, 5, "Intro", true, { 0x1, 0x2A },
          "G_objectList[3] =\n{\nobjType:\"PresetButton\", objName:\"X_9\", \n",
          ",\ntoAllDevice:true, deviceList:[0x000000000001, 0x00000000002A],\npresetID:5, presetNameString:\"Intro\"\n\n};\n" },
        { "to all devices with an empty list: no device line", 12, "X_12", 0, 12, "Scene2", true, {},
          "G_objectList[0] =\n{\nobjType:\"PresetButton\", objName:\"X_12\", \n",
          ",\npresetID:12, presetNameString:\"Scene2\"\n\n};\n" },
        { "devices but not to all: no device line", 7, "X_7", 1, 1, "A", false, { 1, 2 },
          "G_objectList[1] =\n{\nobjType:\"PresetButton\", objName:\"X_7\", \n",
          ",\npresetID:1, presetNameString:\"A\"\n\n};\n" },
        { "preset 1000 with an empty name", 0, "X_0", 0, 1000, "", false, {},
          "G_objectList[0] =\n{\nobjType:\"PresetButton\", objName:\"X_0\", \n",
          ",\npresetID:1000, presetNameString:\"\"\n\n};\n" },
        { "highest ids and a device of more than twelve digits", 65535, "X_65535", 41, 65535, "Last", true,
          { 0xFEDCBA9876543LL, 0x10 },
          "G_objectList[41] =\n{\nobjType:\"PresetButton\", objName:\"X_65535\", \n",
          ",\ntoAllDevice:true, deviceList:[0xFEDCBA9876543, 0x000000000010],\npresetID:65535, presetNameString:\"Last\"\n\n};\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto preset = make<XControlPresetButtonComponent> (C_presetButtonID);
        ASSERT_NE (preset, nullptr);
        preset->componentID = c.componentID;
        preset->presetId = c.presetId;
        preset->presetName = c.presetName;
        preset->toAllDevices = c.toAll;
        for (auto d : c.devices)
            preset->allDeviceIds.add (d);
        preset->parameterIds.add (keyedAddress (0x2A, 1).release());

        XWebControlHash map;
        // Returns the written flag, the next object index, and the script and HTML each control
        // produced.
        const auto share = exportOne (*preset, c.objectIndex, map);
        EXPECT_TRUE (share.written);
        EXPECT_EQ (share.objectIndex, c.objectIndex + 1);
        // The head and tail must enclose the common fields exactly.
        EXPECT_TRUE (entryIs (share.script, c.head, c.tail));
        EXPECT_EQ (share.html, withWebID (C_presetFragment, c.webID));
        // The single keyed address gives exactly one map entry.
        EXPECT_EQ (map.size(), 1);
        deleteMap (map);
    }
}

TEST_F (XControlKindsWebTest, TextBoxWholeEntryAndFragment)
{
    struct Case
    {
        const char* name;
        juce::uint16 componentID;
        const char* webID;
        int objectIndex;
        bool nonControllable, bound;
        const char* head;
        const char* valueEnd;
    };
    // Setting nonControllable adds readonly to the input. Binding adds a map entry but no fields
    // of the kind's own.
    const Case cases[] = {
        { "controllable", 3, "X_3", 0, false, false, "G_objectList[0] =\n{\n", "></div>" },
        { "non-controllable: read-only value", 4, "X_4", 6, true, false, "G_objectList[6] =\n{\n", "readonly></div>" },
        { "bound, still no own fields", 0, "X_0", 2, false, true, "G_objectList[2] =\n{\n", "></div>" },
        { "bound and non-controllable", 65535, "X_65535", 17, true, true, "G_objectList[17] =\n{\n", "readonly></div>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto box = make<XControlTextBoxComponent> (C_textBoxID);
        ASSERT_NE (box, nullptr);
        box->componentID = c.componentID;
        box->nonControllable = c.nonControllable;
        if (c.bound)
            box->parameterIds.add (keyedAddress (0x33, 2).release());

        XWebControlHash map;
        const auto share = exportOne (*box, c.objectIndex, map);
        EXPECT_TRUE (share.written);
        EXPECT_EQ (share.objectIndex, c.objectIndex + 1);
        juce::String common;
        // The common fields are captured so the nonControl flag can be checked inside them.
        EXPECT_TRUE (entryIs (share.script, c.head, "\n};\n", &common));
        EXPECT_TRUE (common.contains (juce::String ("\nnonControl:") + (c.nonControllable ? "true" : "false") + ",\n")) << common;
        EXPECT_EQ (share.html, textBoxFragment (c.webID, c.valueEnd));
        EXPECT_EQ (map.size(), c.bound ? 1 : 0);
        deleteMap (map);
    }
}

// When the common entry refuses (a missing page stream, list stream or object definition),
// the kind returns false having written only its opening (and the preset button its type
// line), with the object index advanced: no own fields, no closing, no HTML, nothing recorded.
// A preset button without bindings stops after the common fields.
TEST_F (XControlKindsWebTest, PresetButtonAndTextBoxFailures)
{
    // Either stream missing, no object definition, or, for the preset button only, no bindings.
    enum Fault { noPageStream, noListStream, noDefinition, noBindings };
    struct Case
    {
        const char* name;
        bool preset;
        Fault fault;
        const char* script;     // the list stream's whole text (head only); for noBindings the head
    };
    const Case cases[] = {
        { "preset button, no page stream", true, noPageStream, "G_objectList[5] =\n{\nobjType:\"PresetButton\", objName:\"X_8\", \n" },
        { "preset button, no list stream", true, noListStream, "" },
        { "preset button, no object definition", true, noDefinition,
          "G_objectList[5] =\n{\nobjType:\"PresetButton\", objName:\"X_8\", \n" },
        { "preset button without bindings", true, noBindings, "G_objectList[5] =\n{\nobjType:\"PresetButton\", objName:\"X_8\", \n" },
        { "text box, no page stream", false, noPageStream, "G_objectList[5] =\n{\n" },
        { "text box, no list stream", false, noListStream, "" },
        { "text box, no object definition", false, noDefinition, "G_objectList[5] =\n{\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Made by the factory, or by the kind's constructor alone, which gives no definition.
        std::unique_ptr<XControlBaseComponent> control;
        // A kind made by its constructor alone has no definition; every other case goes through
        // the factory.
        if (c.fault == noDefinition)
            control = c.preset ? std::unique_ptr<XControlBaseComponent> (new XControlPresetButtonComponent())
                               : std::unique_ptr<XControlBaseComponent> (new XControlTextBoxComponent());
        else
            control = make<XControlBaseComponent> (c.preset ? C_presetButtonID : C_textBoxID);
        ASSERT_NE (control, nullptr);
        // Confirms that only the constructor-made controls lack a definition.
        ASSERT_EQ (control->definition == nullptr, c.fault == noDefinition);
        control->componentID = 8;
        if (auto* preset = dynamic_cast<XControlPresetButtonComponent*> (control.get()))
        {
            preset->toAllDevices = true;
            preset->allDeviceIds.add (1);
            preset->presetName = "Intro";
        }
        if (c.fault != noBindings)
            control->parameterIds.add (keyedAddress (0x2A, 1).release());

        XWebControlHash map;
        // The last two flags pass a null page stream or a null list stream to the export.
        const auto share = exportOne (*control, 5, map, c.fault != noPageStream, c.fault != noListStream);
        EXPECT_FALSE (share.written);
        // The index moves from 5 to 6 on every failure.
        EXPECT_EQ (share.objectIndex, 6);
        if (c.fault == noBindings)
            EXPECT_TRUE (entryIs (share.script, c.script, ""));
        else
            EXPECT_EQ (share.script, c.script);
        EXPECT_EQ (share.html, "");
        // No failing case records anything in the map.
        EXPECT_EQ (map.size(), 0);
        deleteMap (map);
    }
}

} // namespace xcontrolkindswebtest
