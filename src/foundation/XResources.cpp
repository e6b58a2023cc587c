#include "foundation/XResources.h"
#include <cstring>

namespace BinaryData
{
    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
    {
        dataSizeInBytes = 0;
        if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
            return nullptr;

        int size = 0;
        const char* data = XgetNamedResourceByHash (resourceNameUTF8, size);
        if (data == nullptr)
            return nullptr;

        // A hash hit alone is not enough: the name must be one of the embedded names.
        for (int i = 0; i < namedResourceListSize; ++i)
        {
            if (std::strcmp (namedResourceList[i], resourceNameUTF8) == 0)
            {
                dataSizeInBytes = size;
                return data;
            }
        }
        return nullptr;
    }
}
