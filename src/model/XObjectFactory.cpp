/*
 * Turns an object ID into a live object. XcreateObject looks the ID up in XObjectIDTable, logs and
 * returns null for refused IDs and for classes no creator builds, and otherwise calls the creator
 * registered under the row's class name. Creators live in one process-wide map, filled from the
 * subsystems' tables on first use and changed later only through XregisterCreator. A read-write
 * lock lets lookups run together, while registration runs alone.
 */
#include "model/XObjectFactory.h"
#include "containers/XBaseContainer.h"
#include "foundation/XLogger.h"
#include "ids/XUniqueName.h"
#include "ids/XUnique32BitID.h"

namespace
{
    struct XCreatorRegistry
    {
        // Runs once, inside the first xregistry call. A class listed in more than one table keeps
        // the creator of the last table that lists it, because set replaces any earlier entry.
        XCreatorRegistry()
        {
            for (int t = 0; t < XObjectFactory::C_numSubsystemTables; ++t)
            {
                const auto* table = XObjectFactory::C_subsystemTables[t];
                for (int i = 0; i < table->numRows; ++i)
                    creators.set (table->rows[i].className, table->rows[i].create);
            }
        }

        juce::ReadWriteLock lock;
        juce::HashMap<juce::String, XObjectCreator> creators;
    };

    XCreatorRegistry& xregistry()
    {
        // A function-local static, so the map is built on first use and C++ initializes it once,
        // even when threads reach it together.
        static XCreatorRegistry registry;
        return registry;
    }

    const juce::String C_notImplemented ("XBaseObject->XcreateObject: Not Yet Implemented object ID ");
    const juce::String C_dspProcessor ("XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID ");
    const juce::String C_unknown ("XBaseObject->XcreateObject: Unknown object ID ");
}

XObjectCreator XObjectFactory::XgetCreator (const juce::String& className)
{
    auto& registry = xregistry();
    const juce::ScopedReadLock sl (registry.lock);
    // operator[] yields a default, null creator for a name that was never registered or has been
    // removed.
    return registry.creators[className];
}

void XObjectFactory::XregisterCreator (const juce::String& className, XObjectCreator create)
{
    auto& registry = xregistry();
    const juce::ScopedWriteLock sl (registry.lock);
    if (create == nullptr)
        registry.creators.remove (className);
    else
        registry.creators.set (className, create);
}

XBaseObject* XBaseObject::XcreateObject (VelmarObjectID objectID, const XBaseObject* parent, const void* extra)
{
    const auto row = XObjectIDTable::XfindRow (objectID);
    const juce::String idText (objectID);

    // The default branch treats any other refusal value as not implemented and logs one line.
    switch (row.refusal)
    {
        case XObjectIDTable::XREFUSAL_NONE:
            break;
        case XObjectIDTable::XREFUSAL_DSP_PROCESSOR:
            XLogger::Xlog (XLOG_ERROR, C_dspProcessor + idText);
            XLogger::Xlog (XLOG_ERROR, C_notImplemented + idText);
            return nullptr;
        case XObjectIDTable::XREFUSAL_UNKNOWN:
            XLogger::Xlog (XLOG_ERROR, C_unknown + idText);
            XLogger::Xlog (XLOG_ERROR, C_notImplemented + idText);
            return nullptr;
        case XObjectIDTable::XREFUSAL_NOT_IMPLEMENTED:
        default:
            XLogger::Xlog (XLOG_ERROR, C_notImplemented + idText);
            return nullptr;
    }

    // A tabled class that no subsystem builds yet.
    const auto create = XObjectFactory::XgetCreator (row.className);
    if (create == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_notImplemented + idText);
        return nullptr;
    }

    auto* object = create (extra);
    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, C_notImplemented + idText);
        return nullptr;
    }

    // objectID and parent are set before XobjectInitialize so it can read them; guiObjectID is set
    // only after it returns.
    object->objectID = objectID;
    object->parent = parent;
    object->XobjectInitialize();
    object->guiObjectID = row.guiObjectID;

    if (row.scope != XObjectIDTable::XSCOPE_NONE)
    {
        // Scope reaches only objects that are XBaseContainer. For example, 130001 (NAME_ID) gets
        // both a name registry and an ID allocator, while 130017 (NAME) gets only a name registry.
        if (auto* container = dynamic_cast<XBaseContainer*> (object))
        {
            container->nameRegistry = std::make_unique<XUniqueName>();
            if (row.scope == XObjectIDTable::XSCOPE_NAME_AND_ID)
                container->idAllocator = std::make_unique<XUnique32BitID>();
        }
    }
    return object;
}
