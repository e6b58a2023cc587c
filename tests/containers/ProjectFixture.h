/*
 * Builds one project, through makeProject, that fills every part a project writes: its texts,
 * thirteen devices laid out in a grid of four columns, a link from the newer DSP to the control
 * device, presets added both through the preset list and as raw children, five schedule entries
 * and one logic module in the control schematic. Every value is set directly on public fields, so
 * the result is an in-memory state a test can write, read back or compare.
 */
#pragma once
#include "containers/ProjectTestSupport.h"

namespace projecttest
{
    // Texts with the XML specials and non-ASCII characters.
    inline const juce::String C_hardText = juce::String::fromUTF8 ("A&B \"q\" <tag> 'a' Zürich 東京");

    // A project holding one child per allowed element, presets of every kind of ID (valid,
    // 200, 1000, outside the slots), schedule entries with the two no-preset IDs and times
    // below zero and beyond 32 bits, a control schematic with a logic module, and texts
    // with the XML specials and non-ASCII characters.
    inline std::unique_ptr<XProjectContainer> buildRichProject()
    {
        auto project = makeProject();
        project->name = C_hardText + " project";
        project->title = C_hardText;
        project->number = "7/2";
        project->date = "2024-03-10";
        project->projectType = 1;
        project->projectID = "PRJ-" + C_hardText;
        project->companyName = C_hardText;
        project->companyAddress = "Street 1";
        project->author = "O'Brien";
        project->description = C_hardText;
        project->note = "n";
        project->key = "k&k";

        // The order fixes the child positions: the newer DSP is the tenth entry and the control
        // device the eleventh, which the indexes 9 and 10 below rely on when the project starts
        // without children.
        const std::pair<VelmarObjectID, juce::String> devices[] = {
            { C_systemBlockID, "block" }, { C_kalimbreDSPID, "older dsp" }, { C_miniID, "mini" }, { C_touchID, "touch" },
            { C_pcID, "pc" }, { C_siteMasterID, "site master" }, { C_danteID, "dante" }, { C_genericID, "generic" },
            { C_consoleID, "console" }, { C_orvaneDSPID, "dsp" }, { C_orvaneControlID, "control" }, { C_tolvaID, "tolva" },
            { C_thirdPartyDeviceID, "third party " + C_hardText },
        };
        // Counts the devices to lay them out four to a row: the sixth device (position 5) lands at
        // x = 40 + 300 = 340, y = 40 + 200 = 240.
        int position = 0;
        for (const auto& device : devices)
        {
            addChild<XNamedComponent> (*project, device.first, [&] (XNamedComponent& d)
            {
                // As a device read from a file has it.
                if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (&d))
                    connectivity->chOffsetDone = true;
                d.name = device.second;
                d.x = 40 + 300 * (position % 4);
                d.y = 40 + 200 * (position / 4);
                d.width = 250;
                d.height = 120;
            });
            ++position;
        }
        // The cast guards the index: if another class sits at 9, the links and the web option are
        // not set.
        if (auto* dsp = dynamic_cast<XOrvaneDSPDevice*> (project->children[9]))
        {
            // The DSP lists the control device by its component ID, next to the plain number 4000,
            // which is not taken from any child.
            dsp->associatedDeviceIDs = { project->children[10]->componentID, 4000 };
            dsp->webOption = true;
        }

        auto& presets = *project->presetList;
        juce::String main ("Main"), hard (C_hardText);
        presets.XaddProjectPresetData (0, main, true);
        presets.XaddProjectPresetData (5, hard, false);
        // Added as raw children of object ID 78101 with name and ID set directly; each ID is
        // narrowed to 16 bits, which 200, 1000 and 250 all fit.
        const std::pair<int, const char*> others[] = { { 200, "" }, { 1000, "Thousand" }, { 250, "Far" } };
        for (const auto& other : others)
            addChild<XProjectPreset> (presets, 78101, [&] (XProjectPreset& p)
            {
                p.presetID = (juce::uint16) other.first;
                p.name = other.second;
            });
        presets.lastOnlinePreset = 5;
        // After the presets: an addition drops a power-on preset that no preset carries.
        project->powerOnPreset = 5;
        // The last offline preset is 200, the preset with the empty name.
        presets.lastOfflinePreset = 200;

        struct EntryData
        {
            const char* name;
            int preset;
            juce::int64 time, end;
            int recurrence;
        };
        // Times in the entries: 1LL << 40 is 1099511627776, past 32 bits; the int64 limits cover
        // both ends of the range; the "negative" entry has an end of -86400000, before its start
        // of -1.
        const EntryData entries[] = {
            { "none", 200, 0, 0, 0 },
            { "thousand", 1000, 1710054000000, 1730615400000, 1 },
            { "negative", 0, -1, -86400000, 4 },
            { "far", 5, 1LL << 40, std::numeric_limits<juce::int64>::max(), 9 },
            { "hard", 5, std::numeric_limits<juce::int64>::min(), 2, 2 },
        };
        for (const auto& e : entries)
            addChild<XProjectScheduleComponent> (*project->scheduler, 78103, [&] (XProjectScheduleComponent& s)
            {
                // Only the entry named "hard" gets the hard text after a blank; every other entry
                // keeps its plain name.
                s.name = juce::String (e.name) + (juce::String (e.name) == "hard" ? " " + C_hardText : juce::String());
                // The preset is narrowed to 16 bits; 200, 1000, 0 and 5 all fit.
                s.presetID = (juce::uint16) e.preset;
                s.dateTime = e.time;
                s.endDate = e.end;
                s.recurrence = e.recurrence;
            });

        // The control schematic gets its own fields set and one logic module child with only a
        // name and x.
        project->controlSchematic->maxIOBuffer = 12;
        project->controlSchematic->title = C_hardText;
        addChild<XNamedComponent> (*project->controlSchematic, C_logicModuleID, [] (XNamedComponent& m)
        {
            m.name = "and gate";
            m.x = 100;
        });
        return project;
    }
}
