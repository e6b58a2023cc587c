#pragma once
#include "model/XBaseObject.h"

// The factory's knowledge of object IDs: for every accepted ID the class built, the GUI
// counterpart ID given to the new object, the scope a container gets and what the extra
// pointer is; and the IDs it refuses. The rows are fixed data; which rows can be built depends
// on the creators that the subsystems register (XObjectFactory).
class XObjectIDTable
{
public:
    // Own name registry, and own 32-bit ID allocator, of a new container.
    enum XScope
    {
        XSCOPE_NONE = 0,
        XSCOPE_NAME = 1,
        XSCOPE_NAME_AND_ID = 2
    };

    // What the factory's extra pointer is for the kind.
    enum XExtra
    {
        XEXTRA_NONE = 0,
        XEXTRA_DEVICE_IDENTITY,     // XDeviceID of the discovered device, owned by the new proxy
        XEXTRA_DEVICE_PROXY,        // XDeviceProxy the physical device mirrors
        XEXTRA_PHYSICAL_DEVICE,     // XPhysicalDevice a design device is mapped to, or null
        XEXTRA_MODEL_OBJECT,        // the model object a GUI object shows (its XBaseObject part), or null
        XEXTRA_CONTAINER_TO_SHOW,   // XBaseContainer of the run-time display
        XEXTRA_CONTAINER_TO_EDIT,   // XBaseContainer of an editor, never null
        XEXTRA_IO_BOARD_DEFINITION  // XIOBoardDefinition of an IO card, or null
    };

    enum XRefusal
    {
        XREFUSAL_NONE = 0,
        XREFUSAL_NOT_IMPLEMENTED,   // one log line
        XREFUSAL_DSP_PROCESSOR,     // two log lines
        XREFUSAL_UNKNOWN            // two log lines; IDs that no row names
    };

    // One source row: its object IDs as a text of inclusive ranges ("1-2, 5-36, 39").
    struct XSourceRow
    {
        const char* objectIDs;
        const char* className;
        VelmarObjectID guiObjectID;
        XScope scope;
        XExtra extra;
        XRefusal refusal;
    };

    // One range of a row, as looked up.
    struct XRow
    {
        VelmarObjectID first = 0, last = 0;
        const char* className = nullptr;
        VelmarObjectID guiObjectID = VELMAR_NO_OBJECT_ID;
        XScope scope = XSCOPE_NONE;
        XExtra extra = XEXTRA_NONE;
        XRefusal refusal = XREFUSAL_UNKNOWN;
    };

    // The row of an ID, in the order the factory decides: 950000-1999999 first (Dante
    // devices), then 2000000-3999999 (refused), then the table. Unknown IDs give a row with
    // XREFUSAL_UNKNOWN and no class.
    static XRow XfindRow (VelmarObjectID objectID);

    // Every range of the table, sorted by first ID.
    static const std::vector<XRow>& XgetRows();

    static const XSourceRow C_sourceRows[];
    static const int C_numSourceRows;
};
