/*
 * Checks a name in two stages. XisAllowedRelativeName judges the text alone. XcontainsFile then
 * resolves symbolic links on disk and compares the real path with the folder's real path. The byte
 * overload and the folder-path helpers check their own input first and then pass the name to
 * XresolveRelativeName.
 */
#include "foundation/XFileConfinement.h"
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace
{
    // The path with every symbolic link resolved; empty when it cannot be resolved.
    juce::String resolvedPath (const juce::File& file)
    {
        // realpath fails for a missing path or a dangling link, and both uses below take the empty
        // result as refusal.
        char buffer[PATH_MAX];
        return ::realpath (file.getFullPathName().toRawUTF8(), buffer) != nullptr ? juce::String::fromUTF8 (buffer)
                                                                                : juce::String();
    }

    // Present on disk, a dangling symbolic link included.
    bool isPresent (const juce::File& file)
    {
        struct stat info {};
        // lstat does not follow the last link, so a dangling link counts as present; XcontainsFile
        // then refuses it because realpath fails on it.
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
    }
}

XFileConfinement::XFileConfinement (const juce::File& f) : folder (f) {}

bool XFileConfinement::XisAllowedRelativeName (const juce::String& name)
{
    if (name.isEmpty() || name.containsChar ('\\') || name.startsWithChar ('/'))
        return false;
    juce::StringArray parts;
    parts.addTokens (name, "/", {});
    // Each part is checked on its own, so "a/../b" fails on its middle part even though it would
    // lead back inside.
    for (auto& part : parts)
        if (part.isEmpty() || part == "." || part == ".." || part.startsWithChar ('~'))
            return false;
    return true;
}

bool XFileConfinement::XresolveRelativeName (const juce::String& name, juce::File& file) const
{
    if (! XisAllowedRelativeName (name) || folder == juce::File())
        return false;
    const juce::File candidate = folder.getChildFile (name);
    if (! XcontainsFile (candidate))
        return false;
    file = candidate;
    return true;
}

bool XFileConfinement::XresolveRelativeName (const juce::uint8* name, unsigned length, juce::File& file) const
{
    // A NUL byte would cut the name short once it is used as a C string. The UTF-8 check reads at
    // most INT_MAX bytes, the largest length an int can hold.
    if (name == nullptr || length == 0 || std::memchr (name, 0, length) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (name), (int) juce::jmin (length, (unsigned) INT_MAX)))
        return false;
    return XresolveRelativeName (juce::String::fromUTF8 (reinterpret_cast<const char*> (name), (int) length), file);
}

namespace
{
    bool usableFolderPath (const juce::String& folderPath)
    {
        return folderPath.isNotEmpty() && juce::File::isAbsolutePath (folderPath);
    }
}

bool XFileConfinement::XresolveInFolder (const juce::String& folderPath, const juce::String& name, juce::File& file,
                                         bool absoluteAllowed)
{
    if (! usableFolderPath (folderPath))
        return false;
    const juce::File folderFile (folderPath);
    juce::String relative = name;
    // With folder "/data/x", the name "/data/x/a/b" becomes "a/b". The name "/data/xy/a" is
    // refused because the prefix includes the trailing slash.
    if (absoluteAllowed && name.startsWithChar ('/'))
    {
        const auto prefix = folderFile.getFullPathName() + "/";
        if (! name.startsWith (prefix))
            return false;
        relative = name.substring (prefix.length());
    }
    return XFileConfinement (folderFile).XresolveRelativeName (relative, file);
}

bool XFileConfinement::XresolveInFolder (const juce::String& folderPath, const juce::uint8* name, unsigned length,
                                         juce::File& file)
{
    return usableFolderPath (folderPath) && XFileConfinement (juce::File (folderPath)).XresolveRelativeName (name, length, file);
}

bool XFileConfinement::XresolvePlainName (const juce::String& name, juce::File& file) const
{
    return ! name.containsChar ('/') && XresolveRelativeName (name, file);
}

bool XFileConfinement::XcontainsFile (const juce::File& file) const
{
    const juce::String realFolder = resolvedPath (folder);
    if (realFolder.isEmpty())
        return false;

    // The deepest part of the path that is on disk decides where the path leads.
    juce::File present = file;
    // Walks up to the deepest part of the path that exists, stopping at the folder or at the root,
    // so a file not yet created is judged by where its parent leads.
    while (! isPresent (present) && present != folder && present.getParentDirectory() != present)
        present = present.getParentDirectory();
    const juce::String realPresent = resolvedPath (present);
    if (realPresent.isEmpty())
        return false;

    const juce::File resolved (realPresent);
    const juce::File resolvedFolder (realFolder);
    // A path that exists must lie strictly below the folder, so the folder itself is refused. A
    // missing path may hang off the folder directly: for folder /d and a missing /d/new/f, the
    // walk stops at /d and the check passes.
    if (present == file)
        return resolved.isAChildOf (resolvedFolder);
    return resolved == resolvedFolder || resolved.isAChildOf (resolvedFolder);
}
