#pragma once
#include "foundation/XJuceHeaders.h"

// Keeps file names that come from a peer or from a loaded file inside one folder. A name is
// relative, its parts joined by "/"; no part is empty, ".", ".." or begins with "~"; it holds
// no backslash and no NUL; and the path it names, symbolic links resolved (a dangling link
// included), stays inside the folder. Every peer-facing path rule goes through this class.
class XFileConfinement
{
public:
    explicit XFileConfinement (const juce::File& folder);

    // The file a relative name names inside the folder; false, with file unchanged, when the
    // name is refused or the folder does not exist.
    bool XresolveRelativeName (const juce::String& name, juce::File& file) const;
    // The same for a name given as bytes: valid UTF-8 without NUL.
    bool XresolveRelativeName (const juce::uint8* name, unsigned length, juce::File& file) const;
    // A plain file name of the folder itself (no "/").
    bool XresolvePlainName (const juce::String& name, juce::File& file) const;
    // Whether the file, existing or not yet, lies inside the folder with symbolic links resolved.
    bool XcontainsFile (const juce::File& file) const;

    const juce::File& XgetFolder() const { return folder; }

    // Whether a relative name has the allowed form (nothing on disk is looked at).
    static bool XisAllowedRelativeName (const juce::String& name);

    // The same resolutions inside the folder named by a path (a setting): false when the path
    // is empty or not absolute. With absoluteAllowed a name may also be an absolute path that
    // begins with the folder's path; its remainder follows the relative rule.
    static bool XresolveInFolder (const juce::String& folderPath, const juce::String& name, juce::File& file,
                                  bool absoluteAllowed = false);
    static bool XresolveInFolder (const juce::String& folderPath, const juce::uint8* name, unsigned length,
                                  juce::File& file);

private:
    juce::File folder;
};
