/*
 * Tests XFileConfinement, which maps names given relative to one folder onto files inside it and
 * refuses names that are malformed, absolute, climb out with '..' or lead out through a symbolic
 * link. Each test builds a fresh pair of folders whose links point both within the inner folder
 * and out of it, resolves names against the inner one, and checks the accepted file or that a
 * refused name leaves the output untouched.
 */
#include <gtest/gtest.h>
#include "foundation/XFileConfinement.h"
#include "support/TestEnvironment.h"
#include <sys/stat.h>

namespace xfileconfinementtest
{

namespace
{
    // Builds an inner folder with a subfolder and a file, links that stay inside or lead to the
    // outer folder, a link to a missing outer file and a named pipe; both folders are deleted on
    // destruction.
    struct Folders
    {
        Folders()
        {
            // A random hex tag keeps each test's folder names apart within the shared temporary
            // home.
            const auto tag = juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
            inside = XTestEnvironment::home().getChildFile ("confined-" + tag);
            outside = XTestEnvironment::home().getChildFile ("outside-" + tag);
            inside.getChildFile ("sub").createDirectory();
            outside.createDirectory();
            inside.getChildFile ("sub/kept.txt").replaceWithText ("k");
            outside.getChildFile ("secret.txt").replaceWithText ("s");
            // createSymbolicLink makes the link at its argument, pointing to the object it is
            // called on: inside/out leads to the outer folder.
            outside.createSymbolicLink (inside.getChildFile ("out"), true);
            // inside/dangling points at an outer file that is never created, so the link dangles.
            outside.getChildFile ("missing.txt").createSymbolicLink (inside.getChildFile ("dangling"), true);
            inside.getChildFile ("sub").createSymbolicLink (inside.getChildFile ("alias"), true);
            // inside/self points back at the confined folder itself.
            inside.createSymbolicLink (inside.getChildFile ("self"), true);
            ::mkfifo (inside.getChildFile ("pipe").getFullPathName().toRawUTF8(), 0600);
        }
        ~Folders()
        {
            // false keeps deletion from following the links, so removing one folder does not reach
            // through out or self.
            inside.deleteRecursively (false);
            outside.deleteRecursively (false);
        }
        juce::File inside, outside;
    };
}

TEST (XFileConfinement, RelativeNamesResolveOnlyInsideTheFolder)
{
    Folders f;
    const XFileConfinement confinement (f.inside);
    struct Case { const char* name; bool accepted; const char* expected; };
    const Case cases[] = {
        { "a.txt", true, "a.txt" },
        { "sub/kept.txt", true, "sub/kept.txt" },
        { "sub/new/deeper.txt", true, "sub/new/deeper.txt" },
        { "alias/kept.txt", true, "alias/kept.txt" },     // a link that stays inside
        { "pipe", true, "pipe" },                           // the kind of file is the caller's business
        { "", false, nullptr },
        { "/etc/passwd", false, nullptr },
        { "../x", false, nullptr },
        { "sub/../../x", false, nullptr },
        { "sub/./kept.txt", false, nullptr },
        { "sub//kept.txt", false, nullptr },
        { "sub/", false, nullptr },
        { "~/x", false, nullptr },
        { "~x", false, nullptr },
        { "sub\\kept.txt", false, nullptr },
        { "out/secret.txt", false, nullptr },               // a link leading out
        { "out/new.txt", false, nullptr },                  // a new file behind that link
        { "dangling", false, nullptr },                     // a dangling link leading out
        { "self", false, nullptr },                         // the folder itself
    };
    for (auto& c : cases)
    {
        // Seeded with a marker path so a refusal can be seen to leave the output as it was.
        juce::File file ("/unchanged");
        EXPECT_EQ (confinement.XresolveRelativeName (juce::String (c.name), file), c.accepted) << c.name;
        if (c.accepted)
            EXPECT_EQ (file, f.inside.getChildFile (c.expected)) << c.name;
        else
            EXPECT_EQ (file, juce::File ("/unchanged")) << c.name;
    }
}

TEST (XFileConfinement, ByteNamesRefuseNulAndBrokenUtf8)
{
    Folders f;
    const XFileConfinement confinement (f.inside);
    juce::File file;
    const juce::uint8 withNul[] = { 'a', 0, 'b' };
    // The length of 3 includes the nul byte in the middle.
    EXPECT_FALSE (confinement.XresolveRelativeName (withNul, 3, file));
    // 0xC3 starts a two-byte UTF-8 sequence that never completes.
    const juce::uint8 broken[] = { 'a', 0xC3 };
    EXPECT_FALSE (confinement.XresolveRelativeName (broken, 2, file));
    // A null pointer with length zero is an empty name and refused like one.
    EXPECT_FALSE (confinement.XresolveRelativeName (nullptr, 0, file));
    // A valid multi-byte UTF-8 name inside an existing subfolder is accepted and maps to the same
    // file as its JUCE string.
    const juce::String umlaut = juce::String::fromUTF8 ("sub/\xc3\xa4.txt");
    EXPECT_TRUE (confinement.XresolveRelativeName (reinterpret_cast<const juce::uint8*> (umlaut.toRawUTF8()),
                                                   (unsigned) umlaut.getNumBytesAsUTF8(), file));
    EXPECT_EQ (file, f.inside.getChildFile (umlaut));
}

TEST (XFileConfinement, PlainNamesHaveNoFolderPart)
{
    Folders f;
    const XFileConfinement confinement (f.inside);
    juce::File file;
    // A plain name has no folder part, so a path with a slash and '..' are both refused.
    EXPECT_TRUE (confinement.XresolvePlainName ("panel.xml", file));
    EXPECT_EQ (file, f.inside.getChildFile ("panel.xml"));
    EXPECT_FALSE (confinement.XresolvePlainName ("sub/kept.txt", file));
    EXPECT_FALSE (confinement.XresolvePlainName ("..", file));
}

TEST (XFileConfinement, AMissingFolderRefusesEverything)
{
    const XFileConfinement confinement (XTestEnvironment::home().getChildFile ("no-such-folder"));
    juce::File file;
    EXPECT_FALSE (confinement.XresolveRelativeName (juce::String ("a.txt"), file));
    // A default-built File has an empty path and resolves nothing either.
    EXPECT_FALSE (XFileConfinement (juce::File()).XresolveRelativeName (juce::String ("a.txt"), file));
    EXPECT_FALSE (confinement.XcontainsFile (juce::File ("/etc/passwd")));
}

} // namespace xfileconfinementtest
