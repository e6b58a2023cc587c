#include "ids/XKalimbreWebFileListConfig.h"

XKalimbreWebFileListConfig::XKalimbreWebFileListConfig() = default;

XKalimbreWebFileListConfig::~XKalimbreWebFileListConfig() = default;

void XKalimbreWebFileListConfig::XclearArrays()
{
    // Empties all four lists and releases their storage, not only their contents.
    for (auto& list : lists)
    {
        list.clear();
        list.minimiseStorageOverheads();
    }
}
