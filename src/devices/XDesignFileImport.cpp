/*
 * Replaces the children of a single-schematic device with a schematic read from a design file. The
 * schematic is created, read and checked for its DSP type before any old child is removed.
 */
#include "devices/XDesignFileImport.h"
#include "compiler/XSchematicContainer.h"
#include "containers/XBaseContainer.h"
#include "localisation/XTextTables.h"

namespace
{
    constexpr VelmarObjectID C_schematicObjectID = 130005;
    constexpr int C_rowErrorLoadingDesignFile = 140;
    constexpr int C_rowErrorLoadingDesign = 260;
    constexpr int C_rowDesignNotSuitable = 261;
}

bool XDesignFileImport::XreplaceSchematic (XBaseObject& owner, XBaseContainer& children, bool allowed,
                                           const juce::File& file, int dspType, juce::String& message)
{
    auto* object = allowed ? XBaseObject::XcreateObject (C_schematicObjectID, &owner, nullptr) : nullptr;
    // The unique_ptr owns the new schematic until it is handed to the container, so every early
    // return frees it.
    std::unique_ptr<XSchematicContainer> loaded (dynamic_cast<XSchematicContainer*> (object));
    if (loaded == nullptr)
    {
        // This covers an object that was created but is not a schematic, which the cast left
        // outside the unique_ptr.
        delete object;
        message = XLiteral::get (C_rowErrorLoadingDesignFile);
        return false;
    }
    if (! loaded->XloadSchematicXML (file))
    {
        message = XLiteral::get (C_rowErrorLoadingDesign);
        return false;
    }
    if ((int) loaded->XgetDSPType() != dspType)
    {
        message = XLiteral::get (C_rowDesignNotSuitable);
        return false;
    }

    // The loop walks a snapshot because removing children changes the container's own list.
    for (auto* child : children.XgetChildrenSnapshot())
        children.XremoveChild (child);
    auto* schematic = loaded.release();
    if (! children.XaddChild (schematic))
    {
        // Ownership was released before adding, so a refused schematic must be deleted here; the
        // old children are already gone at this point.
        delete schematic;
        message = XLiteral::get (C_rowErrorLoadingDesign);
        return false;
    }
    return true;
}
