#include "images/ImagesTestSupport.h"
#include "ids/XDSPOrvaneNetlist.h"

namespace xnetlisttargetentriestest
{

class NetlistTargetEntriesTest : public ImagesTest {};

// Both entry forms side by side, as an outside reader takes them from the image: a "/CTL/" or
// "/D_B/" string up to its NUL, whatever it holds, a numeric one up to the next entry.
TEST_F (NetlistTargetEntriesTest, MixedFormsReadBackAsWritten)
{
    struct Entry
    {
        const char* target;
        const char* value;
        bool string;
    };
    const Entry entries[] = {
        { "/D_B/HW/2/0/0/0/1", "-3", false },
        { "/CTL/T/12/0/255/0/1", "a;b:c", true },
        { "/CTL/T/12/0/255/0/2", " ", true },
        { "/DSP/GAIN/11/0/0/0/0", "-6000", false },
        { "/DSP/SER/14/0/0/0/0", "Command", true },
        { "/D_B/SER/14/0/0/0/1", "0d0a", true },
        { "/CTL/T/12/1/255/0/3", "\xc3\xa9t\xc3\xa9", true },
        { "/D_B/HW/2/0/1/0/1", "7", false },
    };
    XDSPOrvaneNetlist netlist;
    netlist.XinitializeNetlistHeader (0x51, 1);
    for (const auto& e : entries)
    {
        if (e.string)
            ASSERT_TRUE (netlist.XwriteParameterTarget (e.target, juce::String::fromUTF8 (e.value)));
        else
            ASSERT_TRUE (netlist.XwriteParameterTarget (e.target, juce::String (e.value).getIntValue()));
    }
    const auto image = file ("mixed.dat");
    ASSERT_TRUE (image.replaceWithData (netlist.XgetBuffer(), netlist.XgetNetlistSize()));

    const auto decoded = decode ({ "orvane-netlist", image.getFullPathName(), "1" });
    const auto* read = decoded["entries"].getArray();
    ASSERT_NE (read, nullptr);
    ASSERT_EQ (read->size(), (int) std::size (entries));
    for (int i = 0; i < read->size(); ++i)
    {
        SCOPED_TRACE (entries[i].target);
        const auto& r = *(*read)[i].getArray();
        EXPECT_EQ (r[0].toString(), entries[i].target);
        // The reader gives the value's bytes one per character.
        juce::String bytes;
        for (const char* c = entries[i].value; *c != 0; ++c)
            bytes += juce::String::charToString ((juce::juce_wchar) (juce::uint8) *c);
        EXPECT_EQ (r[1].toString(), bytes);
        EXPECT_EQ ((bool) r[2], entries[i].string);
    }
    EXPECT_TRUE ((bool) decoded["ends_with_cr"]);
}

} // namespace xnetlisttargetentriestest
