/*
 * A fixture that fills the schematic with one module of each kind: IO cards feeding the IO
 * modules, wires between the modules, stored presets, third-party names and editing attributes,
 * for tests that need a full document. card and buildEveryKind build on make and link from
 * ModuleTest, so every object is a child of the schematic and has its points built before it is
 * wired.
 */
#pragma once
#include "modules/ModuleTestSupport.h"

namespace moduletest
{
    // A newer-family schematic with every module kind: processing modules (banded, FIR, room
    // combiner, expansion ports), the CPU module, the four IO module kinds, IO cards of every
    // kind linked to the IO modules, presets 0, 5 and the current values, a 3rd-party list and
    // editing attributes.
    class EveryKindTest : public ModuleTest
    {
    protected:
        // Makes a card through the factory and sets its slot number and point count; cards listed
        // in pairs share a slot number.
        XDSPPhysicalIOCardComponent* card (VelmarObjectID id, juce::uint16 componentID, juce::uint32 slot, juce::uint32 points)
        {
            auto* c = make<XDSPPhysicalIOCardComponent> (id, componentID);
            c->XsetCardSlotNumber (slot, points);
            return c;
        }

        void buildEveryKind()
        {
            auto* analogIn = card (65527, 40, 1, 2);
            auto* analogOut = card (65526, 41, 1, 2);
            card (65525, 42, 31, 2);
            card (65524, 43, 31, 2);
            auto* logicIn = card (65523, 44, 2, 2);
            card (65522, 45, 2, 2);
            card (65505, 46, 3, 2);
            auto* controlIn = card (65521, 47, 4, 2);
            card (65507, 48, 5, 2);
            card (65506, 49, 5, 2);
            card (65511, 50, 33, 2);
            card (65510, 51, 33, 2);
            card (65509, 52, 34, 2);
            card (65508, 53, 34, 2);
            card (65520, 54, 32, 8);
            card (65513, 55, 6, 2);
            card (65514, 56, 7, 2);
            // The override holds an ampersand and quotes, so written documents must escape it.
            analogOut->nameOverride = "Stage & \"Left\"";

            // The IO modules are built with two groups each, so the links below find points 0 and
            // 1.
            auto* audioIn = make<XDSPIOModuleComponent> (C_orvaneAudioIn, 10, VELMAR_DSP_TYPE_ORVANE, 2);
            auto* audioOut = make<XDSPIOModuleComponent> (C_orvaneAudioOut, 11, VELMAR_DSP_TYPE_ORVANE, 2);
            auto* networkIn = make<XDSPIOModuleComponent> (C_danteIn, 12, VELMAR_DSP_TYPE_ORVANE, 2);
            auto* networkOut = make<XDSPIOModuleComponent> (C_danteOut, 13, VELMAR_DSP_TYPE_ORVANE, 2);
            auto* logic = make<XDSPIOModuleComponent> (C_orvaneLogicIn, 14, VELMAR_DSP_TYPE_ORVANE, 2);
            auto* control = make<XDSPIOModuleComponent> (122, 15, VELMAR_DSP_TYPE_ORVANE, 2);
            auto* gain = make (C_gain, 20);
            auto* peq = make (C_peq, 21, VELMAR_DSP_TYPE_ORVANE, 2, 2);
            auto* fir = make (C_firFilter, 22);
            auto* room = make (C_roomCombiner, 23, VELMAR_DSP_TYPE_ORVANE, 4);
            auto* mixer = make (C_mixer, 24, VELMAR_DSP_TYPE_ORVANE, 2, 2);
            make<XDSPActionTriggerCompilableComponent> (C_orvaneCpu, 25, VELMAR_DSP_TYPE_ORVANE, 64);
            make (C_customFir, 26);
            make (137, 27);
            make (138, 28);

            // Each link runs from an output point to an input point, so all modules must exist
            // with their points built first.
            link (analogIn, 0, audioIn, 0);
            link (analogIn, 1, audioIn, 1);
            link (audioOut, 0, analogOut, 0);
            link (logicIn, 0, logic, 0);
            link (controlIn, 1, control, 1);
            link (audioIn, 0, gain, 0);
            link (gain, 0, peq, 0);
            link (audioIn, 1, peq, 1);
            link (peq, 0, mixer, 0);
            link (peq, 1, mixer, 1);
            link (mixer, 0, audioOut, 0);
            link (mixer, 1, fir, 0);
            link (fir, 0, room, 0);
            link (networkIn, 0, networkOut, 0);

            // Order matters: preset 0 is stored after the first value only, and preset 5 after the
            // second value and the PEQ value, so the two presets differ.
            gain->XsetCurrentValue (0, 0, 0, 0, juce::var (-2500));
            gain->XsetCurrentValueToPreset (0);
            gain->XsetCurrentValue (0, 0, 0, 1, juce::var (true));
            gain->XsetCurrentValueToPreset (5);
            peq->XsetCurrentValue (0, 1, 1, 2, juce::var (2500));
            peq->XsetCurrentValueToPreset (5);
            // Both calls share the name registry and the count, so the two third-party names are
            // made unique together.
            XUniqueName names;
            juce::uint32 count = 0;
            gain->Xset3rdPartyConfig (0, "Main & Level", names, count);
            gain->Xset3rdPartyConfig (1, "Main Mute", names, count);
            // The PEQ gets editing attributes, an invalid flag, a MIPS figure and a position, so
            // these fields appear in its written form.
            auto* attributes = dynamic_cast<XDSPComponentEditingAttributes*> (peq->XcreateEditingAttributes());
            attributes->x = 20;
            attributes->graphMinimum = -60.0;
            peq->XsetModuleValid (false);
            peq->mipsFigure = 1.25;
            peq->x = 200;
            peq->y = 40;
            peq->width = 120;
            peq->height = 80;
        }
    };
}
