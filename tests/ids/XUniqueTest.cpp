/*
 * Tests two registries. XUnique32BitID hands out 32-bit IDs counting from 1, records the object
 * given for each in usedIDs, and reuses IDs held in releasedIDs before advancing nextID.
 * XUniqueName keys names by a hash of their upper-case form and generates a free variant of a
 * taken name. The name test turns on file logging in a temporary data folder so the duplicate
 * warning can be read back from the log.
 */
#include <gtest/gtest.h>
#include "ids/IdsTestSupport.h"
#include "ids/XUnique32BitID.h"
#include "ids/XUniqueName.h"
#include "foundation/XSystemSetting.h"

namespace xuniquetest
{

TEST (XUnique32BitID, HandsOutAndReusesIDs)
{
    int objects[8] {};
    {
        XUnique32BitID ids;
        EXPECT_EQ (ids.XnextID (&objects[0]), 1u);
        EXPECT_EQ (ids.XnextID (&objects[1]), 2u);
        EXPECT_EQ (ids.XnextID (&objects[2]), 3u);
        ids.XreleaseID (2);
        EXPECT_EQ (ids.XnextID (&objects[3]), 2u);
        // usedIDs maps each handed-out ID to the pointer passed to XnextID.
        EXPECT_EQ (ids.usedIDs[2], &objects[3]);
        EXPECT_EQ (ids.XnextID (&objects[4]), 4u);
    }
    {
        // Released IDs come back in slot order, then the counter goes on.
        XUnique32BitID ids;
        for (juce::uint32 i = 1; i <= 5; ++i)
            EXPECT_EQ (ids.XnextID (&objects[i]), i);
        ids.XreleaseID (4);
        ids.XreleaseID (2);
        ids.XreleaseID (2);   // held once
        EXPECT_EQ (ids.releasedIDs.size(), 2);
        EXPECT_EQ (ids.XnextID (nullptr), 2u);
        EXPECT_EQ (ids.XnextID (nullptr), 4u);
        EXPECT_EQ (ids.XnextID (nullptr), 6u);
    }
    {
        // 0 can be released but is never handed out.
        XUnique32BitID ids;
        ids.XreleaseID (0);
        EXPECT_EQ (ids.releasedIDs.size(), 1);
        EXPECT_EQ (ids.XnextID (nullptr), 1u);
        EXPECT_EQ (ids.XnextID (nullptr), 2u);
        // An ID never handed out is accepted and handed out; the counter follows it.
        ids.XreleaseID (10);
        EXPECT_EQ (ids.XnextID (nullptr), 10u);
        EXPECT_EQ (ids.nextID, 10u);
        EXPECT_EQ (ids.XnextID (nullptr), 11u);
    }
    {
        // The top of the range.
        XUnique32BitID ids;
        ids.nextID = 0xFFFFFFFEu;
        EXPECT_EQ (ids.XnextID (nullptr), 0xFFFFFFFEu);
        // After 0xFFFFFFFE the next call yields 0, and usedIDs ends with one entry, so that 0 is
        // not recorded.
        EXPECT_EQ (ids.XnextID (nullptr), 0u);
        EXPECT_EQ (ids.usedIDs.size(), 1);
    }
}

TEST (XUniqueName, RegistryAndGeneratedNames)
{
    XSystemSetting::XguardInitialized();
    XSystemSetting::C_Singleton.logToFile = true;
    const auto folder = idstest::tempFile ("uniquelog");
    folder.createDirectory();
    XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();

    XUniqueName names;
    names.XaddName ("MIXER");
    // Names compare without case, so Mixer is refused and logged as a duplicate of MIXER.
    names.XaddName ("Mixer");
    EXPECT_EQ (names.names.size(), 1);
    EXPECT_TRUE (folder.getChildFile ("OrvaneSystem.log").loadFileAsString()
                     .contains ("* XUniqueName::XaddName: Duplicate name already exists Name=\"Mixer\"\r\n"));
    // A generated name keeps the case it was asked with.
    EXPECT_EQ (names.XgenerateName ("mixer"), "mixer-1");

    // The key: the 64-bit hash of the upper-case name.
    std::uint64_t h = 0;
    // The expected key is a polynomial hash with multiplier 101 over the upper-case bytes,
    // wrapping at 64 bits.
    for (char c : std::string ("MIXER"))
        h = h * 101u + (unsigned char) c;
    EXPECT_EQ ((std::uint64_t) XUniqueName::XgenerateNameKey ("mIxEr"), h);
    EXPECT_TRUE (names.names.contains ((juce::int64) h));

    // Each row gives a name and the name generated once it is taken: a number after underscore,
    // space or hyphen is incremented, a number glued to letters or with a leading zero gets -1
    // appended, and the empty name becomes -1.
    const char* table[][2] = {
        { "Gain", "Gain-1" }, { "Gain_5", "Gain_6" }, { "Gain 9", "Gain 10" }, { "Gain-5", "Gain-6" },
        { "Gain_0", "Gain_1" }, { "Gain5", "Gain5-1" }, { "Gain_007", "Gain_007-1" }, { "", "-1" },
    };
    for (auto& row : table)
    {
        // Before XaddName the name is free, so it comes back unchanged.
        EXPECT_EQ (names.XgenerateName (row[0]), row[0]) << "free: " << row[0];
        names.XaddName (row[0]);
        EXPECT_EQ (names.XgenerateName (row[0]), row[1]) << row[0];
    }
}

} // namespace xuniquetest
