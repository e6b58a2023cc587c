/*
 * Fuzzes controls loaded from randomly mutated XML elements. Each round takes a seed element,
 * applies one to four random mutations, loads it into a fresh control with a listener attached,
 * then drives every value path, loads the property records and checks that the written XML parses
 * again and rewrites identically. The fixed random seed makes a failing round reproducible, and
 * SCOPED_TRACE prints the mutated element. A final check requires more than 100 of the 400 loads
 * to succeed.
 */
#include "controls/ControlTestSupport.h"

namespace xcontrolfuzztest
{

using namespace controltest;

namespace
{
    const char* const C_seeds[] = {
        R"(<COMPONENT DEF_ID="112000" COMP_ID="3" MAX="80" MIN="-5" STEP="2" VALUE="7" CTRL_DESC="d" NET_DELAY="250" SHOW_UNIT="FALSE" HAS_DYN_NAME="TRUE" DYN_NAME_1="x"><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" MOD_ID="7" DEVICE_PHYSICAL_ID="4660" PARAM_ID="2"/><DSP_CONTROL MOD_DEF_NAME="CTLTST_0" PARAM_ID="6"/></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" THIRD_PARTY="TRUE" MAX="100" MIN="0"><THIRD_PARTY_CONTROL IP="10.77.0.9" PORT="5000" DSP_MAX="20" DSP_MIN="-80" NUM_DEC="2" WRITE_RAW="01 02" STRING_FORMAT="1"/></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" GENERIC="TRUE" CTRL_DESC="Zone"><GENERIC_CONTROL IP="10.77.0.10" PROTOCOL="5" DSP_MAX="10" DSP_MIN="0"><KEY_ATTR TYPE="1" VALUE="0102"/></GENERIC_CONTROL></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" TO_ALL_DEVICES="TRUE" ALL_DEVICE_ID="17 18 19" ALL_DSP_TYPE="1 0 1"><DSP_CONTROL MOD_DEF_NAME="CPU____0" PARAM_ID="1"/></COMPONENT>)",
        R"(<COMPONENT DEF_ID="112000" GRAPH_TYPE="100" MOD_DEF_NAME="CTLTST_0" DEVICE_PERM_ID="6"><GRAPH_CONTROL GRAPH_TYPE="7" GRAPH_NUM_BAND="31"/></COMPONENT>)",
    };

    // The values cover empty text, booleans, the 32-bit limits and one past them, huge numbers,
    // NaN, exponent form, leading or embedded whitespace, entity text and several words.
    const char* const C_values[] = {
        "", "0", "-1", "1", "TRUE", "FALSE", "2147483647", "-2147483648", "2147483648", "-2147483649",
        "99999999999999999999999", "18446744073709551616", "-9223372036854775809", "NaN", "1e308", "  12abc",
        "\t-7 8\n9", "100", "255", "256", "65535", "65536", "&amp;&lt;", "a b c d e f",
    };

    // The names mix the seed attributes with variants such as 3RD_PARTY and out-of-range DYN_NAME
    // indices.
    const char* const C_names[] = {
        "MAX", "MIN", "STEP", "VALUE", "NET_DELAY", "THIRD_PARTY", "3RD_PARTY", "GENERIC", "TO_ALL_DEVICES",
        "ALL_DEVICE_ID", "ALL_DSP_TYPE", "GRAPH_TYPE", "MOD_DEF_NAME", "PARAM_ID", "DEVICE_PERM_ID", "HAS_DYN_NAME",
        "DYN_NAME_0", "DYN_NAME_256", "GRAPH_NUM_BAND", "DSP_MAX", "DSP_MIN", "NUM_DEC", "PROTOCOL", "PORT", "MOD_ID",
        "SHOW_UNIT", "ALWAYS_ONLINE", "ONLINE_DISABLE", "CTRL_DESC",
    };

    const char* const C_children[] = { "DSP_CONTROL", "THIRD_PARTY_CONTROL", "3RD_PARTY_CONTROL", "GENERIC_CONTROL", "GRAPH_CONTROL", "dsp_control" };

    // Each step targets the top element or, half the time, one of its children; setting an
    // attribute is twice as likely as removing one, copying a child or adding a new child with one
    // attribute.
    void mutate (juce::XmlElement& element, juce::Random& random)
    {
        const int steps = 1 + random.nextInt (4);
        for (int s = 0; s < steps; ++s)
        {
            juce::XmlElement* target = &element;
            if (element.getNumChildElements() > 0 && random.nextBool())
                target = element.getChildElement (random.nextInt (element.getNumChildElements()));
            switch (random.nextInt (5))
            {
                case 0:
                case 1:
                    target->setAttribute (C_names[random.nextInt ((int) std::size (C_names))], C_values[random.nextInt ((int) std::size (C_values))]);
                    break;
                case 2:
                    if (target->getNumAttributes() > 0)
                        target->removeAttribute (target->getAttributeName (random.nextInt (target->getNumAttributes())));
                    break;
                case 3:
                    // Only children of the top element are copied, and each copy includes its own
                    // children.
                    if (element.getNumChildElements() > 0)
                        element.addChildElement (new juce::XmlElement (*element.getChildElement (random.nextInt (element.getNumChildElements()))));
                    break;
                default:
                {
                    auto* child = element.createNewChildElement (C_children[random.nextInt ((int) std::size (C_children))]);
                    child->setAttribute (C_names[random.nextInt ((int) std::size (C_names))], C_values[random.nextInt ((int) std::size (C_values))]);
                    break;
                }
            }
        }
    }
}

class XControlFuzzTest : public ControlTest {};

TEST_F (XControlFuzzTest, MutatedControlElementsNeverBreakTheControl)
{
    juce::Random random (24240);
    int loadedOk = 0;
    for (int round = 0; round < 400; ++round)
    {
        // The seeds are used in turn, 80 rounds each.
        auto element = parseElement (C_seeds[round % (int) std::size (C_seeds)]);
        ASSERT_NE (element, nullptr);
        mutate (*element, random);
        SCOPED_TRACE (element->toString().toStdString());

        auto control = makeControl();
        RecordingListener widget;
        control->XaddControlComponentListener (&widget);
        // A failed load is counted but the round goes on, so every following call must also cope
        // with a half-loaded control.
        const bool ok = control->XloadXML (element.get());
        loadedOk += ok ? 1 : 0;

        // Every value path works on whatever was loaded.
        control->XupdateNetworkDSPValue (random.nextInt());
        control->XupdateNetworkDSPValue (random.nextDouble() * 1e12 - 5e11);
        control->XupdateNetworkDSPValue (juce::String ("t"));
        juce::var report (random.nextInt());
        control->xupdateObjectDSPValue (report);
        control->XgetDSPDisplayStringFromDSPValue (random.nextInt());
        control->XconvertDisplayDoubleToDSPRawValue (random.nextDouble() * 1e300);
        control->XconvertDisplayDoubleToDisplayRawValue (-1e300);
        XPropertyDataList list;
        control->XloadPropertyAttributes (list, true, true);

        // What was written reads back and writes the same again.
        const auto written = writtenXML (*control, true);
        // The written form must parse again, and a control loaded from it must write the same text
        // as the original.
        auto again = parseElement (written);
        ASSERT_NE (again, nullptr) << written;
        auto copy = makeControl();
        copy->XloadXML (again.get());
        EXPECT_EQ (writtenXML (*copy, false), writtenXML (*control, false));

        auto clone = makeControl();
        control->XobjectClone (clone.get(), false);
        // Each round ends with a clone and with clearing the parameters, so both paths run on
        // every mutated state.
        control->XclearAllDSPControlParameters();
    }
    // This keeps the mutations from making every element unloadable, which would leave the loaded
    // paths untested.
    EXPECT_GT (loadedOk, 100);
}

} // namespace xcontrolfuzztest
