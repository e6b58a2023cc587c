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

private:
    juce::File folder;
};
