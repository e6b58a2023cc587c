/*
 * Holds a fixed catalogue of object properties indexed by property ID, from 0 to C_numProperties -
 * 1. Parallel arrays give each ID a group, a kind and several flags, and a table gives the sources
 * of its caption and tooltip, which are resolved through the text tables. XinitialiseCatalogue
 * fills the cached group names, property names and tooltips once and builds the option lists.
 * XgetFixedOptionList then hands out pointers into those lists, so it hands out empty lists until
 * initialisation has run. The caption and tooltip getters can also be called uncached; they check
 * the ID's range and return an empty string outside it.
 */
#include "editors/XObjectPropertyCatalogue.h"
#include "localisation/XTextTables.h"

namespace
{
    // Where a property's caption and tooltip come from: a label row followed by a literal suffix,
    // and a tooltip row (-1: none) followed by a literal suffix.
    struct PropertyTexts
    {
        // Row in the label text table. The caption is that row's text with labelSuffix appended,
        // so several IDs can share one row and differ only by their suffix.
        int labelRow;
        // Appended as a literal, not looked up; an empty suffix leaves the row's text as it is.
        const char* labelSuffix;
        // Row in the tooltip table, or -1 for a property without a tooltip. In that case
        // XgetPropertyTooltip returns an empty string and the suffix is ignored.
        int tooltipRow;
        // Appended to the tooltip row's text, and only when tooltipRow is not negative.
        const char* tooltipSuffix;
    };

    // Indexed directly by property ID, so the entries must stay in ID order; an entry inserted or
    // removed out of place shifts every later caption and tooltip. For example, ID 46 has label
    // row 161 with suffix "A" and tooltip row 85 with suffix "1.", so its caption is row 161's
    // text followed by "A" and its tooltip is row 85's text followed by "1.". ID 48 shares row 161
    // with suffix "B" but has tooltip row -1, so its tooltip is empty.
    const PropertyTexts propertyTexts[XObjectPropertyCatalogue::C_numProperties] =
    {
        { 113, "", 43, "" },                // 0 ID
        { 114, "", 44, "" },                // 1 NAME
        { 115, "", 45, "" },                // 2 TYPE
        { 116, "", 46, "" },                // 3 X
        { 117, "", 46, "" },                // 4 Y
        { 118, "", 47, "" },                // 5 WIDTH
        { 119, "", 47, "" },                // 6 HEIGHT
        { 121, "", 48, "" },                // 7 OBJECT_COLOR
        { 395, "", 49, "" },                // 8 BORDER_COLOR
        { 120, "", 50, "" },                // 9 TEXT_COLOR
        { 122, "", 51, "" },                // 10 NUM_OF_INPUT
        { 123, "", 52, "" },                // 11 NUM_OF_OUTPUT
        { 124, "", 53, "" },                // 12 NUM_OF_BANDS
        { 131, "", 56, "" },                // 13 DEVICE_NAME
        { 130, "", 57, "" },                // 14 MODULE_NAME
        { 129, "", 58, "" },                // 15 PARAMETER
        { 126, "", 59, "" },                // 16 MODULE_TYPE
        { 127, "", 60, "" },                // 17 CHANNEL_ID
        { 128, "", 61, "" },                // 18 AUX_ID
        { 627, "", 62, "" },                // 19 CONTROL_LIST
        { 134, "", 63, "" },                // 20 MANUFACTURER
        { 135, "", 64, "" },                // 21 SCREEN_NAME
        { 136, "", 65, "" },                // 22 FONT_SIZE
        { 138, "", 66, "" },                // 23 UI_MAX_VALUE
        { 139, "", 67, "" },                // 24 UI_MIN_VALUE
        { 140, "", 68, "" },                // 25 UI_STEP_SIZE
        { 141, "", 69, "" },                // 26 CONTROL_ACTION_VALUE
        { 141, "", 69, "" },                // 27 CONTROL_ACTION_VALUE_CHOICE
        { 780, "", 173, "" },               // 28 ACT_AS_ACTION_BUTTON
        { 142, "", 70, "" },                // 29 LED_THRESHOLD
        { 143, "", 71, "" },                // 30 LED_COLOR
        { 144, "", 72, "" },                // 31 IMAGE_FILE_NAME
        { 145, "", 73, "" },                // 32 INVERT
        { 146, "", 74, "" },                // 33 LABEL_TEXT
        { 147, "", 75, "" },                // 34 CABLE_ID
        { 148, "", 76, "" },                // 35 SOURCE_LABEL
        { 149, "", 77, "" },                // 36 DEST_LABEL
        { 150, "", 78, "" },                // 37 PROPAGATE_LABEL
        { 151, "", 79, "" },                // 38 CABLE_TYPE
        { 447, "", 80, "" },                // 39 CABLE_LENGTH
        { 559, "", 81, "" },                // 40 CABLE_DESCRIPTION
        { 796, "", 184, "" },               // 41 CABLE_COLOR
        { 152, "", 82, "" },                // 42 MODEL_PART
        { 200, "", 83, "" },                // 43 SAMPLING_RATE
        { 160, "", 84, "1." },              // 44 MIPS_CORE_1
        { 160, "", 84, "2." },              // 45 MIPS_CORE_2
        { 161, "A", 85, "1." },             // 46 DATA_MEM_A_CORE_1
        { 161, "A", 85, "2." },             // 47 DATA_MEM_A_CORE_2
        { 161, "B", -1, "" },               // 48 DATA_MEM_B_CORE_1
        { 161, "B", -1, "" },               // 49 DATA_MEM_B_CORE_2
        { 162, "A", -1, "" },               // 50 PROGRAM_MEM_A_CORE_1
        { 162, "A", -1, "" },               // 51 PROGRAM_MEM_A_CORE_2
        { 162, "B", -1, "" },               // 52 PROGRAM_MEM_B_CORE_1
        { 162, "B", -1, "" },               // 53 PROGRAM_MEM_B_CORE_2
        { 722, "A", -1, "" },               // 54 INSTRUCTION_MEM_A_CORE_1
        { 722, "A", -1, "" },               // 55 INSTRUCTION_MEM_A_CORE_2
        { 722, "B", -1, "" },               // 56 INSTRUCTION_MEM_B_CORE_1
        { 722, "B", -1, "" },               // 57 INSTRUCTION_MEM_B_CORE_2
        { 163, "", -1, "" },                // 58 EXTERNAL_MEM_CORE_1
        { 163, "", -1, "" },                // 59 EXTERNAL_MEM_CORE_2
        { 692, "", 92, "" },                // 60 DSP_CORE
        { 160, "", 88, "" },                // 61 MODULE_MIPS
        { 161, "A", 89, "" },               // 62 MODULE_DATA_MEM_A
        { 161, "B", -1, "" },               // 63 MODULE_DATA_MEM_B
        { 162, "A", -1, "" },               // 64 MODULE_PROGRAM_MEM_A
        { 162, "B", -1, "" },               // 65 MODULE_PROGRAM_MEM_B
        { 722, "A", -1, "" },               // 66 MODULE_INSTRUCTION_MEM_A
        { 722, "B", -1, "" },               // 67 MODULE_INSTRUCTION_MEM_B
        { 163, "", -1, "" },                // 68 MODULE_EXTERNAL_MEM
        { 829, "", 191, "" },               // 69 DEVICE_CONFIG_PASSWORD
        { 164, "", 93, "" },                // 70 PASSWORD
        { 208, "", 94, "" },                // 71 LINE_THICKNESS
        { 399, "", 95, "" },                // 72 FILL_AREA
        { 112, "", 96, "" },                // 73 IO_LABEL
        { 150, "", 97, "" },                // 74 IO_PROPAGATE_LABEL
        { 295, "", 98, "" },                // 75 NUM_OF_LEDS
        { 143, "", 99, "" },                // 76 METER_LED_COLOR
        { 762, "", 100, "" },               // 77 METER_LED_OFF_COLOR
        { 296, "", 101, "" },               // 78 ON_LABEL
        { 297, "", 102, "" },               // 79 OFF_LABEL
        { 527, "", 103, "" },               // 80 ON_IMAGE_NAME
        { 528, "", 104, "" },               // 81 OFF_IMAGE_NAME
        { 758, "", 105, "" },               // 82 OFF_COLOR
        { 529, "", 106, "" },               // 83 BUTTON_LABEL
        { 530, "", 107, "" },               // 84 BUTTON_IMAGE_NAME
        { 531, "", 108, "" },               // 85 PAGE_BUTTON_TYPE
        { 322, "", 109, "" },               // 86 DIAL_TYPE
        { 324, "", 110, "" },               // 87 METER_TYPE
        { 325, "", 111, "" },               // 88 BUTTON_TYPE
        { 400, "", 112, "" },               // 89 LINE_TYPE
        { 535, "", 113, "" },               // 90 MAX_VALUE_DISPLAY
        { 536, "", 114, "" },               // 91 MIN_VALUE_DISPLAY
        { 537, "", 115, "" },               // 92 OPTION_VALUE_DISPLAY
        { 760, "", 116, "" },               // 93 KNOB_COLOR
        { 761, "", 117, "" },               // 94 RAIL_COLOR
        { 763, "", 118, "" },               // 95 SHOW_VALUE_UNIT
        { 333, "", 119, "" },               // 96 ETHERNET
        { 334, "", 120, "" },               // 97 RS232
        { 335, "", 121, "" },               // 98 RS485
        { 336, "", 122, "" },               // 99 POT
        { 330, "", 123, "" },               // 100 ANALOG_AUDIO_INPUT
        { 330, "", 124, "" },               // 101 ANALOG_AUDIO_OUTPUT
        { 331, "", 125, "" },               // 102 LOGIC_INPUT
        { 331, "", 126, "" },               // 103 LOGIC_OUTPUT
        { 332, "", 127, "" },               // 104 CONTROL_INPUT
        { 332, "", 128, "" },               // 105 CONTROL_OUTPUT
        { 327, "", 129, "" },               // 106 DANTE_AUDIO_INPUT
        { 327, "", 130, "" },               // 107 DANTE_AUDIO_OUTPUT
        { 339, "", 131, "" },               // 108 NETWORK_LOGIC_INPUT
        { 339, "", 132, "" },               // 109 NETWORK_LOGIC_OUTPUT
        { 340, "", 133, "" },               // 110 NETWORK_CONTROL_INPUT
        { 340, "", 134, "" },               // 111 NETWORK_CONTROL_OUTPUT
        { 693, "", 135, "" },               // 112 POWER_ON_PRESET
        { 338, "1", 136, "" },              // 113 CARD_SLOT_1
        { 338, "2", 136, "" },              // 114 CARD_SLOT_2
        { 338, "3", 136, "" },              // 115 CARD_SLOT_3
        { 338, "4", 136, "" },              // 116 CARD_SLOT_4
        { 338, "5", 136, "" },              // 117 CARD_SLOT_5
        { 338, "6", 136, "" },              // 118 CARD_SLOT_6
        { 338, "7", 136, "" },              // 119 CARD_SLOT_7
        { 338, "8", 136, "" },              // 120 CARD_SLOT_8
        { 338, "9", -1, "" },               // 121 CARD_SLOT_9
        { 338, "10", -1, "" },              // 122 CARD_SLOT_10
        { 338, "11", -1, "" },              // 123 CARD_SLOT_11
        { 338, "12", -1, "" },              // 124 CARD_SLOT_12
        { 338, "13", -1, "" },              // 125 CARD_SLOT_13
        { 338, "14", -1, "" },              // 126 CARD_SLOT_14
        { 338, "15", -1, "" },              // 127 CARD_SLOT_15
        { 338, "16", -1, "" },              // 128 CARD_SLOT_16
        { 338, "17", -1, "" },              // 129 CARD_SLOT_17
        { 338, "18", -1, "" },              // 130 CARD_SLOT_18
        { 338, "19", -1, "" },              // 131 CARD_SLOT_19
        { 338, "20", -1, "" },              // 132 CARD_SLOT_20
        { 338, "21", -1, "" },              // 133 CARD_SLOT_21
        { 338, "22", -1, "" },              // 134 CARD_SLOT_22
        { 338, "23", -1, "" },              // 135 CARD_SLOT_23
        { 338, "24", -1, "" },              // 136 CARD_SLOT_24
        { 559, "", 137, "" },               // 137 THIRD_PARTY_DESCRIPTION
        { 429, "", 138, "" },               // 138 DEVICE_IP
        { 430, "", 139, "" },               // 139 PORT
        { 431, "", 140, "" },               // 140 PROTOCOL
        { 450, "", 141, "" },               // 141 KEEP_CONNECTED
        { 646, "", 142, "" },               // 142 PERIODIC_READ
        { 472, "", 143, "" },               // 143 NUM_OF_DECIMAL
        { 473, "", 144, "" },               // 144 DISPLAY_UNIT
        { 470, "", 145, "" },               // 145 DETAIL_CONFIG
        { 539, "", 146, "" },               // 146 HOME_URL
        { 540, "", 147, "" },               // 147 SHOW_MENU_BAR
        { 542, "", 148, "" },               // 148 BACK_BUTTON
        { 543, "", 149, "" },               // 149 FORWARD_BUTTON
        { 541, "", 150, "" },               // 150 RELOAD_BUTTON
        { 561, "", 151, "" },               // 151 AUTO_LOGOUT
        { 562, "", 152, "" },               // 152 TIMEOUT_LOGOUT
        { 649, "", 153, "" },               // 153 BG_COLOR
        { 650, "", 154, "" },               // 154 BG_IMAGE
        { 574, "", 155, "" },               // 155 TITLE
        { 490, "", 156, "" },               // 156 NUMBER
        { 572, "", 157, "" },               // 157 DATE
        { 573, "", 158, "" },               // 158 DOCUMENT_DETAILS
        { 653, "", 159, "" },               // 159 NETWORK_DELAY_MS
        { 655, "", 160, "" },               // 160 NON_CONTROLLABLE
        { 657, "", 161, "" },               // 161 DANTE_OPTION_CARD
        { 559, "", 162, "" },               // 162 CONTROL_DESCRIPTION
        { 658, "", 163, "" },               // 163 DISABLE_TEXT_INPUT
        { 718, "", 164, "" },               // 164 PROJECT_WEB_INTERFACE
        { 719, "", 165, "" },               // 165 PROJECT_SCHEDULER
        { 720, "", 166, "" },               // 166 PROJECT_CONTROLLER
        { 756, "", 167, "" },               // 167 NUM_OF_GROUPS
        { 835, "", 189, "" },               // 168 REMAP_TO_MAX_VALUE
        { 836, "", 189, "" },               // 169 REMAP_TO_MIN_VALUE
        { 472, "", 143, "" },               // 170 REMAP_NUM_OF_DECIMAL
        { 473, "", 144, "" },               // 171 REMAP_DISPLAY_UNIT
        { 837, "", 190, "" },               // 172 REMOTE_LOADING_PASSWORD
        { 839, "", 192, "" },               // 173 MIN_ON_HOLD_TIME_MS
        { 840, "", 193, "" },               // 174 ON_OFF_REPEAT_TIME_MS
        { 849, "", 197, "" },               // 175 WALL_CONTROL_TYPE
        { 845, "", 194, "" },               // 176 NUMBER_OF_TAPS
        { 846, "", 195, "" },               // 177 LOAD_COEFFICIENTS
        { 848, "", 196, "" },               // 178 NUM_OF_TAPS_IN_COEF_DATA
        { 859, "", 201, "" },               // 179 ADVANCE_MODE_ONLY
        { 861, "", 204, "" },               // 180 NUM_OF_DANTE
        { 862, "", 204, "" },               // 181 NUM_OF_NETWORK_LOGIC
        { 863, "", 204, "" },               // 182 NUM_OF_NETWORK_VOLTAGE
        { 875, "", 204, "" },               // 183 NUM_OF_AUDIO_IN
        { 876, "", 204, "" },               // 184 NUM_OF_AUDIO_OUT
        { 877, "", 204, "" },               // 185 NUM_OF_LOGIC_IN
        { 878, "", 204, "" },               // 186 NUM_OF_LOGIC_OUT
        { 879, "", 204, "" },               // 187 NUM_OF_VOLTAGE_IN
        { 880, "", 204, "" },               // 188 NUM_OF_VOLTAGE_OUT
        { 877, "", 204, "" },               // 189 NUM_OF_CTL_LOGIC_IN
        { 878, "", 204, "" },               // 190 NUM_OF_CTL_LOGIC_OUT
        { 881, "", 204, "" },               // 191 NUM_OF_NUMERIC_IN
        { 882, "", 204, "" },               // 192 NUM_OF_NUMERIC_OUT
        { 883, "", 204, "" },               // 193 NUM_OF_BINARY_IN
        { 884, "", 204, "" },               // 194 NUM_OF_BINARY_OUT
        { 886, "", 208, "" },               // 195 WIRE_TAG_LABEL
    };

    // A group caption: a label row (-1: none) followed by a literal text.
    struct GroupTexts
    {
        // Row in the label table, or -1 when the caption is the literal text alone.
        int labelRow;
        // Appended after the row's text; when labelRow is -1 it is the whole caption.
        const char* suffix;
    };

    // Indexed by the group numbers stored in C_PropertyGroup, so entries stay in group order.
    // Group 36 has no label row, so its caption is its literal text alone. Groups 25 and 26 share
    // row 102 and differ only in the appended core suffix.
    const GroupTexts groupTexts[XObjectPropertyCatalogue::C_numGroups] =
    {
        { 90, "" },               // 0
        { 111, "" },              // 1
        { 91, "" },               // 2
        { 92, "" },               // 3
        { 93, "" },               // 4
        { 94, "" },               // 5
        { 755, "" },              // 6
        { 326, "" },              // 7
        { 328, "" },              // 8
        { 329, "" },              // 9
        { 337, "" },              // 10
        { 860, "" },              // 11
        { 323, "" },              // 12
        { 112, "" },              // 13
        { 294, "" },              // 14
        { 95, "" },               // 15
        { 293, "" },              // 16
        { 759, "" },              // 17
        { 96, "" },               // 18
        { 98, "" },               // 19
        { 292, "" },              // 20
        { 99, "" },               // 21
        { 100, "" },              // 22
        { 694, "" },              // 23
        { 101, "" },              // 24
        { 102, " (Core 1)" },     // 25
        { 102, " (Core 2)" },     // 26
        { 104, "" },              // 27
        { 106, "" },              // 28
        { 109, "" },              // 29
        { 97, "" },               // 30
        { 207, "" },              // 31
        { 427, "" },              // 32
        { 538, "" },              // 33
        { 571, "" },              // 34
        { 648, "" },              // 35
        { -1, "SuperUser" },      // 36
        { 695, "" },              // 37
        { 717, "" },              // 38
        { 844, "" },              // 39
    };
}

// One group number per property ID. Each number indexes groupTexts and C_GroupName, so it must
// stay below C_numGroups. For example, ID 44 maps to group 25 and ID 45 to group 26, so the two
// core variants of one property land under different group captions.
const juce::int32 XObjectPropertyCatalogue::C_PropertyGroup[C_numProperties] =
{
    0, 0, 0, 2, 2, 2, 2, 3, 3, 3,   // 0-9
    4, 4, 5, 28, 28, 28, 28, 28, 28, 28,   // 10-19
    1, 29, 3, 19, 19, 19, 19, 19, 12, 15,   // 20-29
    15, 30, 18, 13, 22, 21, 21, 21, 22, 22,   // 30-39
    22, 22, 1, 23, 25, 26, 25, 26, 25, 26,   // 40-49
    25, 26, 25, 26, 25, 26, 25, 26, 25, 26,   // 50-59
    24, 24, 24, 24, 24, 24, 24, 24, 24, 27,   // 60-69
    27, 31, 31, 20, 20, 16, 16, 16, 14, 14,   // 70-79
    14, 14, 14, 29, 29, 12, 12, 12, 12, 12,   // 80-89
    19, 19, 19, 17, 17, 19, 7, 7, 7, 7,   // 90-99
    8, 9, 8, 9, 8, 9, 8, 9, 8, 9,   // 100-109
    8, 9, 37, 10, 10, 10, 10, 10, 10, 10,   // 110-119
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,   // 120-129
    10, 10, 10, 10, 10, 10, 10, 32, 32, 32,   // 130-139
    32, 32, 32, 19, 19, 32, 33, 33, 33, 33,   // 140-149
    33, 27, 27, 35, 35, 34, 34, 34, 34, 36,   // 150-159
    36, 10, 28, 17, 38, 38, 38, 6, 19, 19,   // 160-169
    19, 19, 27, 14, 14, 14, 39, 39, 39, 14,   // 170-179
    11, 11, 11, 4, 4, 4, 4, 4, 4, 4,   // 180-189
    4, 4, 4, 4, 4, 21,   // 190-195
};

// Kind of each property ID. XgetFixedOptionList compares it with kindNumberChoice and
// kindTextChoice to decide which option lists an ID can get; no other kind value is read in this
// file.
const juce::int32 XObjectPropertyCatalogue::C_PropertyType[C_numProperties] =
{
    2, 0, 0, 2, 2, 2, 2, 4, 4, 4,   // 0-9
    5, 5, 5, 0, 0, 0, 2, 2, 2, 13,   // 10-19
    0, 0, 5, 0, 0, 0, 0, 6, 6, 2,   // 20-29
    4, 11, 7, 1, 0, 0, 0, 0, 0, 0,   // 30-39
    0, 4, 0, 5, 14, 14, 14, 14, 14, 14,   // 40-49
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14,   // 50-59
    2, 14, 14, 14, 14, 14, 14, 14, 14, 0,   // 60-69
    0, 5, 7, 0, 0, 5, 4, 4, 1, 1,   // 70-79
    11, 11, 4, 1, 11, 5, 5, 5, 5, 5,   // 80-89
    0, 0, 0, 4, 4, 8, 5, 5, 5, 5,   // 90-99
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5,   // 100-109
    5, 5, 6, 6, 6, 6, 6, 6, 6, 6,   // 110-119
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,   // 120-129
    6, 6, 6, 6, 6, 6, 6, 0, 0, 2,   // 130-139
    5, 8, 8, 5, 0, 12, 0, 8, 8, 8,   // 140-149
    8, 8, 8, 4, 11, 0, 0, 0, 12, 2,   // 150-159
    8, 6, 0, 8, 6, 6, 6, 5, 0, 0,   // 160-169
    5, 0, 0, 2, 2, 5, 5, 12, 2, 8,   // 170-179
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5,   // 180-189
    5, 5, 5, 5, 5, 0,   // 190-195
};

// Per-ID flag, true only for IDs 0, 2, 13 to 18, 41 and 60; it is not read in this file.
const bool XObjectPropertyCatalogue::C_PropertyAdvance[C_numProperties] =
{
    true, false, true, false, false, false, false, false, false, false,   // 0-9
    false, false, false, true, true, true, true, true, true, false,   // 10-19
    false, false, false, false, false, false, false, false, false, false,   // 20-29
    false, false, false, false, false, false, false, false, false, false,   // 30-39
    false, true, false, false, false, false, false, false, false, false,   // 40-49
    false, false, false, false, false, false, false, false, false, false,   // 50-59
    true, false, false, false, false, false, false, false, false, false,   // 60-69
    false, false, false, false, false, false, false, false, false, false,   // 70-79
    false, false, false, false, false, false, false, false, false, false,   // 80-89
    false, false, false, false, false, false, false, false, false, false,   // 90-99
    false, false, false, false, false, false, false, false, false, false,   // 100-109
    false, false, false, false, false, false, false, false, false, false,   // 110-119
    false, false, false, false, false, false, false, false, false, false,   // 120-129
    false, false, false, false, false, false, false, false, false, false,   // 130-139
    false, false, false, false, false, false, false, false, false, false,   // 140-149
    false, false, false, false, false, false, false, false, false, false,   // 150-159
    false, false, false, false, false, false, false, false, false, false,   // 160-169
    false, false, false, false, false, false, false, false, false, false,   // 170-179
    false, false, false, false, false, false, false, false, false, false,   // 180-189
    false, false, false, false, false, false,   // 190-195
};

// Gate of XgetFixedOptionList: an ID whose entry is false gets no option list, even when a switch
// case for it exists, because the function returns before checking the kind.
const bool XObjectPropertyCatalogue::C_SystemDefinedLimits[C_numProperties] =
{
    false, false, false, false, false, false, false, true, true, true,   // 0-9
    false, false, false, false, false, false, false, false, false, false,   // 10-19
    false, false, true, false, false, false, false, false, true, false,   // 20-29
    true, true, false, false, false, false, false, false, false, false,   // 30-39
    false, true, false, false, false, false, false, false, false, false,   // 40-49
    false, false, false, false, false, false, false, false, false, false,   // 50-59
    false, false, false, false, false, false, false, false, false, false,   // 60-69
    false, true, false, false, false, true, false, false, false, false,   // 70-79
    false, false, false, false, false, true, true, true, true, true,   // 80-89
    false, false, false, false, false, false, true, true, true, true,   // 90-99
    true, true, true, true, true, true, true, true, true, true,   // 100-109
    true, true, false, false, false, false, false, false, false, false,   // 110-119
    false, false, false, false, false, false, false, false, false, false,   // 120-129
    false, false, false, false, false, false, false, false, false, false,   // 130-139
    true, false, false, true, false, false, false, false, false, false,   // 140-149
    false, false, false, true, false, false, false, false, false, false,   // 150-159
    false, false, false, false, true, true, true, false, false, false,   // 160-169
    true, false, false, false, false, true, true, false, false, false,   // 170-179
    false, false, false, true, true, true, true, true, true, true,   // 180-189
    true, true, true, true, true, false,   // 190-195
};

// Per-ID flag, false only for IDs 19, 137, 145, 155 to 158, 164 to 166, 177, 178 and 195; it is
// not read in this file.
const bool XObjectPropertyCatalogue::C_EnableMultipleEdit[C_numProperties] =
{
    true, true, true, true, true, true, true, true, true, true,   // 0-9
    true, true, true, true, true, true, true, true, true, false,   // 10-19
    true, true, true, true, true, true, true, true, true, true,   // 20-29
    true, true, true, true, true, true, true, true, true, true,   // 30-39
    true, true, true, true, true, true, true, true, true, true,   // 40-49
    true, true, true, true, true, true, true, true, true, true,   // 50-59
    true, true, true, true, true, true, true, true, true, true,   // 60-69
    true, true, true, true, true, true, true, true, true, true,   // 70-79
    true, true, true, true, true, true, true, true, true, true,   // 80-89
    true, true, true, true, true, true, true, true, true, true,   // 90-99
    true, true, true, true, true, true, true, true, true, true,   // 100-109
    true, true, true, true, true, true, true, true, true, true,   // 110-119
    true, true, true, true, true, true, true, true, true, true,   // 120-129
    true, true, true, true, true, true, true, false, true, true,   // 130-139
    true, true, true, true, true, false, true, true, true, true,   // 140-149
    true, true, true, true, true, false, false, false, false, true,   // 150-159
    true, true, true, true, false, false, false, true, true, true,   // 160-169
    true, true, true, true, true, true, true, false, false, true,   // 170-179
    true, true, true, true, true, true, true, true, true, true,   // 180-189
    true, true, true, true, true, false,   // 190-195
};

// Group captions indexed like groupTexts. They stay empty strings until XinitialiseCatalogue fills
// them.
juce::String XObjectPropertyCatalogue::C_GroupName[C_numGroups];
// Property captions by ID, filled once by XinitialiseCatalogue from XgetPropertyCaption.
juce::String XObjectPropertyCatalogue::C_PropertyName[C_numProperties];
// Tooltips by ID; an entry stays empty where the tooltip row is -1.
juce::String XObjectPropertyCatalogue::C_PropertyTooltip[C_numProperties];
// Static storage, so it starts false; XinitialiseCatalogue sets it.
bool XObjectPropertyCatalogue::C_initialized;

// Each option list is a names array and an IDs array of equal length with matching indexes: name i
// is the text offered and ID i is the value that goes with it.
juce::StringArray XObjectPropertyCatalogue::C_fontSizeString;
// The font-size IDs equal the sizes themselves: thirteen entries from 7 to 72.
juce::Array<int> XObjectPropertyCatalogue::C_fontSizeID;
juce::StringArray XObjectPropertyCatalogue::C_meterNumLEDString;
// The IDs equal the LED counts 8, 12, 16, 24 and 32.
juce::Array<int> XObjectPropertyCatalogue::C_meterNumLEDID;
juce::StringArray XObjectPropertyCatalogue::C_controlPageButtonTypeString;
juce::Array<int> XObjectPropertyCatalogue::C_controlPageButtonTypeID;
juce::StringArray XObjectPropertyCatalogue::C_controlDialTypeString;
// Dial-type IDs do not follow the display order: the first name shown carries ID 2, and "Round
// Dial", seventh in the list, carries ID 1.
juce::Array<int> XObjectPropertyCatalogue::C_controlDialTypeID;
juce::StringArray XObjectPropertyCatalogue::C_controlMeterTypeString;
juce::Array<int> XObjectPropertyCatalogue::C_controlMeterTypeID;
juce::StringArray XObjectPropertyCatalogue::C_controlButtonTypeString;
// Button types are likewise out of sequence: ID 7 is fourth in the list and IDs 4 to 6 come after
// it, so a position must not be used as an ID.
juce::Array<int> XObjectPropertyCatalogue::C_controlButtonTypeID;
juce::StringArray XObjectPropertyCatalogue::C_controlLineTypeString;
juce::Array<int> XObjectPropertyCatalogue::C_controlLineTypeID;
juce::StringArray XObjectPropertyCatalogue::C_controlLineThicknessString;
juce::Array<int> XObjectPropertyCatalogue::C_controlLineThicknessID;
juce::StringArray XObjectPropertyCatalogue::C_device64IOString;
// Built by appendCountList with 64: 65 entries, "None" with ID 1, then counts 1 to 64 with IDs 2
// to 65.
juce::Array<int> XObjectPropertyCatalogue::C_device64IOID;
juce::StringArray XObjectPropertyCatalogue::C_device128IOString;
// Built by appendCountList with 128: 129 entries with IDs 1 to 129.
juce::Array<int> XObjectPropertyCatalogue::C_device128IOID;
juce::StringArray XObjectPropertyCatalogue::C_deviceEthernetIOString;
// Built by appendCountList with 8: nine entries with IDs 1 to 9.
juce::Array<int> XObjectPropertyCatalogue::C_deviceEthernetIOID;
juce::StringArray XObjectPropertyCatalogue::C_3rdPartyTransportString;
juce::Array<int> XObjectPropertyCatalogue::C_3rdPartyTransportID;
juce::StringArray XObjectPropertyCatalogue::C_firNumOfTapString;
juce::Array<int> XObjectPropertyCatalogue::C_firNumOfTapID;
juce::StringArray XObjectPropertyCatalogue::C_wallControlTypeString;
// Wall-control IDs are out of sequence too: "Momentary ON/OFF Button" is third in the list but has
// ID 6.
juce::Array<int> XObjectPropertyCatalogue::C_wallControlTypeID;
juce::StringArray XObjectPropertyCatalogue::C_numOfDecimalString;
// Four entries: "None" and the counts 1 to 3, with IDs 1 to 4.
juce::Array<int> XObjectPropertyCatalogue::C_numOfDecimalID;
juce::StringArray XObjectPropertyCatalogue::C_masterEnableString;
// Two texts taken from the label table, with IDs 1 and 2, filled in xbuildOptionLists.
juce::Array<int> XObjectPropertyCatalogue::C_masterEnableID;
juce::StringArray XObjectPropertyCatalogue::C_miniButtonActionString;
// Same shape: two label-table texts with IDs 1 and 2.
juce::Array<int> XObjectPropertyCatalogue::C_miniButtonActionID;

// Rebuilt from the text tables on every call. C_PropertyName, in contrast, is filled only once, so
// it keeps the text from the time of initialisation.
juce::String XObjectPropertyCatalogue::XgetPropertyCaption (int propertyID)
{
    // isPositiveAndBelow rejects negative IDs and any ID at or past C_numProperties, which keeps
    // the table index in bounds; such IDs get an empty caption.
    if (! juce::isPositiveAndBelow (propertyID, C_numProperties))
        return {};

    const auto& texts = propertyTexts[propertyID];
    // For example, ID 113 gives row 338's text followed by "1"; IDs 113 to 136 share that row and
    // differ only in the slot number appended.
    return XLabelText::get (texts.labelRow) + texts.labelSuffix;
}

// Checked against C_numGroups the same way; out-of-range groups get an empty caption.
juce::String XObjectPropertyCatalogue::XgetGroupCaption (int group)
{
    if (! juce::isPositiveAndBelow (group, C_numGroups))
        return {};

    const auto& texts = groupTexts[group];
    // A row of -1 means there is no table text, so the literal suffix is the whole caption, as for
    // group 36.
    if (texts.labelRow < 0)
        return texts.suffix;
    // For example, group 25 gives row 102's text followed by " (Core 1)".
    return XLabelText::get (texts.labelRow) + texts.suffix;
}

// Checked like the caption. Returns an empty string both for an out-of-range ID and for an entry
// whose tooltip row is -1.
juce::String XObjectPropertyCatalogue::XgetPropertyTooltip (int propertyID)
{
    if (! juce::isPositiveAndBelow (propertyID, C_numProperties))
        return {};

    const auto& texts = propertyTexts[propertyID];
    if (texts.tooltipRow < 0)
        return {};
    // For example, ID 44 gives tooltip row 84 followed by "1.", and ID 45 gives the same row
    // followed by "2.".
    return XTooltips::get (texts.tooltipRow) + texts.tooltipSuffix;
}

// The cached arrays and every option list are empty until this runs; after it, they are filled
// once.
void XObjectPropertyCatalogue::XinitialiseCatalogue()
{
    // The option lists grow by add, so a second run would double every list; the flag makes later
    // calls return at once.
    if (C_initialized)
        return;
    // Set before the work rather than after, so a call that arrives while the arrays are being
    // filled also returns at once.
    C_initialized = true;

    // Uses the same getters as uncached callers, so the cached texts match what they returned at
    // the moment of this call.
    for (int g = 0; g < C_numGroups; ++g)
        C_GroupName[g] = XgetGroupCaption (g);

    for (int p = 0; p < C_numProperties; ++p)
    {
        C_PropertyName[p] = XgetPropertyCaption (p);
        C_PropertyTooltip[p] = XgetPropertyTooltip (p);
    }

    // Built last; its two text lists also read the label table.
    xbuildOptionLists();
}

namespace
{
    // Names are all added before any ID. Name i pairs with ID i as long as both arrays had the
    // same length before the call, which holds when each list is built by one call.
    void appendList (juce::StringArray& names, juce::Array<int>& ids,
                     std::initializer_list<std::pair<const char*, int>> entries)
    {
        for (const auto& entry : entries)
            names.add (entry.first);
        for (const auto& entry : entries)
            ids.add (entry.second);
    }

    // "None" with ID 1, then the counts 1 to maxCount, each with the count plus one as ID.
    void appendCountList (juce::StringArray& names, juce::Array<int>& ids, int maxCount)
    {
        // "None" is entry 0, and its ID is 1, from the first step of the ID loop (n = 0 gives 0 +
        // 1). For maxCount 3 the names are "None", "1", "2", "3" and the IDs are 1, 2, 3, 4, so
        // each count's ID is the count plus one.
        names.add ("None");
        for (int n = 1; n <= maxCount; ++n)
            names.add (juce::String (n));
        // Starts at 0, one step before the names loop's 1, to cover "None", so both arrays end
        // with maxCount + 1 entries.
        for (int n = 0; n <= maxCount; ++n)
            ids.add (n + 1);
    }
}

// Appends to every list without clearing it first, so it depends on XinitialiseCatalogue's
// once-only guard.
void XObjectPropertyCatalogue::xbuildOptionLists()
{
    // Each name is written in one pair with its ID, so the two arrays cannot drift apart when
    // entries are added or reordered.
    appendList (C_fontSizeString, C_fontSizeID,
                { { "7", 7 }, { "8", 8 }, { "9", 9 }, { "10", 10 }, { "12", 12 }, { "14", 14 }, { "15", 15 },
                  { "16", 16 }, { "20", 20 }, { "24", 24 }, { "32", 32 }, { "48", 48 }, { "72", 72 } });

    appendList (C_meterNumLEDString, C_meterNumLEDID,
                { { "8", 8 }, { "12", 12 }, { "16", 16 }, { "24", 24 }, { "32", 32 } });

    appendList (C_controlPageButtonTypeString, C_controlPageButtonTypeID,
                { { "Text Label Button", 1 }, { "Image Button", 2 } });

    // The pairs are in display order; each ID travels with its name, so moving an entry changes
    // its position but not its ID.
    appendList (C_controlDialTypeString, C_controlDialTypeID,
                { { "Vertical Slider", 2 },
                  { "Vertical Custom Slider", 9 },
                  { "Horizontal Slider", 3 },
                  { "Horizontal Custom Slider", 10 },
                  { "Compact Dial", 8 },
                  { "Text Dial", 4 },
                  { "Round Dial", 1 },
                  { "Custom Round Dial", 11 },
                  { "Up/Down Dial", 5 },
                  { "Up/Donn Dial with Scale", 6 },
                  { "Option Box", 7 },
                  { "Radio Button", 12 } });

    appendList (C_controlMeterTypeString, C_controlMeterTypeID,
                { { "Vertical Meter", 1 }, { "Horizontal Meter", 2 },
                  { "Vertical Peak Meter", 3 }, { "Horizontal Peak Meter", 4 } });

    appendList (C_controlButtonTypeString, C_controlButtonTypeID,
                { { "Push/Action Button", 1 },
                  { "Colour Push/Action Button", 2 },
                  { "Round Colour Push/Action Button", 3 },
                  { "Image Push/Action Button", 7 },
                  { "Custom Push/Action Button", 9 },
                  { "Toggle Button", 4 },
                  { "Colour Toggle Button", 5 },
                  { "Round Colour Toggle Button", 6 },
                  { "Image Toggle Button", 8 },
                  { "Custom Toggle Button", 10 },
                  { "Round Colour Momentary ON/OFF Button", 11 },
                  { "Image Momentary ON/OFF Button", 12 },
                  { "Custom Momentary ON/OFF Button", 13 } });

    appendList (C_controlLineTypeString, C_controlLineTypeID,
                { { "Horizontal line", 1 },
                  { "Horizontal with left arrow", 2 },
                  { "Horizontal with right arrow", 3 },
                  { "Horizontal with arrows", 4 },
                  { "Vertical line", 5 },
                  { "Vertical with up arrow", 6 },
                  { "Vertical with down arrow", 7 },
                  { "Vertical with arrows", 8 },
                  { "Upward line", 9 },
                  { "Upward with left arrow", 10 },
                  { "Upward with right arrow", 11 },
                  { "Upward with arrows", 12 },
                  { "Downward line", 13 },
                  { "Downward with left arrow", 14 },
                  { "Downward with right arrow", 15 },
                  { "Downward with arrows", 16 } });

    appendList (C_controlLineThicknessString, C_controlLineThicknessID,
                { { "1", 1 }, { "2", 2 }, { "3", 3 }, { "4", 4 }, { "5", 5 },
                  { "6", 6 }, { "7", 7 }, { "8", 8 }, { "9", 9 }, { "10", 10 } });

    // Count lists: 64, 128 and 8 counts, each with "None" first and every ID one above its count.
    appendCountList (C_device64IOString, C_device64IOID, 64);
    appendCountList (C_device128IOString, C_device128IOID, 128);
    appendCountList (C_deviceEthernetIOString, C_deviceEthernetIOID, 8);

    appendList (C_3rdPartyTransportString, C_3rdPartyTransportID,
                { { "TCP/IP", 1 }, { "UDP/IP", 2 } });

    appendList (C_firNumOfTapString, C_firNumOfTapID,
                { { "128 Taps", 1 }, { "256 Taps", 2 }, { "384 Taps", 3 }, { "512 Taps", 4 },
                  { "640 Taps", 5 }, { "768 Taps", 6 }, { "1024 Taps", 7 }, { "2048 Taps", 8 },
                  { "3072 Taps", 9 }, { "4096 Taps", 10 } });

    // "None" here is an ordinary entry with ID 1, not the one from appendCountList.
    appendList (C_wallControlTypeString, C_wallControlTypeID,
                { { "None", 1 }, { "Toggle Button", 2 }, { "Momentary ON/OFF Button", 6 },
                  { "Action Button", 3 }, { "Slider", 4 }, { "Selection List", 5 } });

    // Zero to three decimals, shown as "None", "1", "2", "3", with IDs 1 to 4.
    appendCountList (C_numOfDecimalString, C_numOfDecimalID, 3);

    // The two text choices exchange the option text, so they take the label rows in the
    // current language.
    C_masterEnableString.add (XLabelText::get (269));
    C_masterEnableString.add (XLabelText::get (721));
    // The IDs follow the text order: row 269's text is ID 1 and row 721's text is ID 2.
    C_masterEnableID.add (1);
    C_masterEnableID.add (2);

    // Row 781's text is ID 1. Row 780, the second choice with ID 2, is also the caption row of
    // property 28 in propertyTexts.
    C_miniButtonActionString.add (XLabelText::get (781));
    C_miniButtonActionString.add (XLabelText::get (780));
    C_miniButtonActionID.add (1);
    C_miniButtonActionID.add (2);
}

// Both out-parameters are cleared first, so a false return always leaves them null. On true they
// point into static lists that stay alive for the rest of the program and are not owned by the
// caller. Two gates apply: the ID must be in range and flagged in C_SystemDefinedLimits, and then
// its kind chooses between the number-choice and text-choice cases.
bool XObjectPropertyCatalogue::XgetFixedOptionList (int propertyID, const juce::StringArray*& names,
                                                    const juce::Array<int>*& ids)
{
    names = nullptr;
    ids = nullptr;

    // The range check runs first, so the flag array is never read with an out-of-range index.
    if (! juce::isPositiveAndBelow (propertyID, C_numProperties) || ! C_SystemDefinedLimits[propertyID])
        return false;

    // Sets both out-parameters and returns true, so each case below needs only one return.
    const auto use = [&] (const juce::StringArray& n, const juce::Array<int>& i)
    {
        names = &n;
        ids = &i;
        return true;
    };

    // For number choices, named cases come first; the count ranges below catch the rest.
    if (C_PropertyType[propertyID] == kindNumberChoice)
    {
        switch (propertyID)
        {
            case VELMAR_PROP_FONT_SIZE:             return use (C_fontSizeString, C_fontSizeID);
            case VELMAR_PROP_LINE_THICKNESS:        return use (C_controlLineThicknessString, C_controlLineThicknessID);
            case VELMAR_PROP_NUM_OF_LEDS:           return use (C_meterNumLEDString, C_meterNumLEDID);
            case VELMAR_PROP_PAGE_BUTTON_TYPE:      return use (C_controlPageButtonTypeString, C_controlPageButtonTypeID);
            case VELMAR_PROP_DIAL_TYPE:             return use (C_controlDialTypeString, C_controlDialTypeID);
            case VELMAR_PROP_METER_TYPE:            return use (C_controlMeterTypeString, C_controlMeterTypeID);
            case VELMAR_PROP_BUTTON_TYPE:           return use (C_controlButtonTypeString, C_controlButtonTypeID);
            case VELMAR_PROP_LINE_TYPE:             return use (C_controlLineTypeString, C_controlLineTypeID);
            // Falls through, so both directions share the 128-count list.
            case VELMAR_PROP_DANTE_AUDIO_INPUT:
            case VELMAR_PROP_DANTE_AUDIO_OUTPUT:    return use (C_device128IOString, C_device128IOID);
            case VELMAR_PROP_ETHERNET:              return use (C_deviceEthernetIOString, C_deviceEthernetIOID);
            case VELMAR_PROP_PROTOCOL:              return use (C_3rdPartyTransportString, C_3rdPartyTransportID);
            case VELMAR_PROP_NUM_OF_DECIMAL:
            case VELMAR_PROP_REMAP_NUM_OF_DECIMAL:  return use (C_numOfDecimalString, C_numOfDecimalID);
            case VELMAR_PROP_WALL_CONTROL_TYPE:     return use (C_wallControlTypeString, C_wallControlTypeID);
            case VELMAR_PROP_NUMBER_OF_TAPS:        return use (C_firNumOfTapString, C_firNumOfTapID);
            default: break;
        }

        // These three ID ranges take the 64-count list. They rely on the property constants being
        // consecutive within each range, so an ID placed inside a range joins it.
        if ((propertyID >= VELMAR_PROP_RS232 && propertyID <= VELMAR_PROP_CONTROL_OUTPUT)
            || (propertyID >= VELMAR_PROP_NETWORK_LOGIC_INPUT && propertyID <= VELMAR_PROP_NETWORK_CONTROL_OUTPUT)
            || (propertyID >= VELMAR_PROP_NUM_OF_AUDIO_IN && propertyID <= VELMAR_PROP_NUM_OF_BINARY_OUT))
            return use (C_device64IOString, C_device64IOID);

        // A number-choice ID with no case and outside every range gets no list, even when it is
        // flagged.
        return false;
    }

    // Text choices can only get one of the two label-based lists.
    if (C_PropertyType[propertyID] == kindTextChoice)
    {
        switch (propertyID)
        {
            case VELMAR_PROP_PROJECT_WEB_INTERFACE:
            case VELMAR_PROP_PROJECT_SCHEDULER:
            case VELMAR_PROP_PROJECT_CONTROLLER:    return use (C_masterEnableString, C_masterEnableID);
            case VELMAR_PROP_ACT_AS_ACTION_BUTTON:  return use (C_miniButtonActionString, C_miniButtonActionID);
            default: break;
        }
    }

    // Any other kind ends here, with both out-parameters still null.
    return false;
}

// Decided by ID alone against three IDs; it does not check the range or read the kind or flag
// tables.
bool XObjectPropertyCatalogue::XisPasswordProperty (int propertyID)
{
    return propertyID == VELMAR_PROP_DEVICE_CONFIG_PASSWORD
        || propertyID == VELMAR_PROP_PASSWORD
        || propertyID == VELMAR_PROP_REMOTE_LOADING_PASSWORD;
}
