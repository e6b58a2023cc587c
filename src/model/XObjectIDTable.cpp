/*
 * Holds the factory's fixed map from object IDs to what gets built, and answers lookups on it.
 * Each source row packs a list of inclusive ID ranges as text and shares one set of columns across
 * them. On the first lookup, xbuildRows splits every range into its own XRow and sorts the result
 * by first ID; XfindRow then finds an ID's range by binary search. The table never checks whether
 * a class can be built, since that depends on the creators XObjectFactory holds. An ID that no
 * range covers comes back as a row with XREFUSAL_UNKNOWN and no class.
 */
#include "model/XObjectIDTable.h"
#include "foundation/XLogger.h"

namespace
{
    using T = XObjectIDTable;
    // Short names for the column values, so that each table row fits on one line: N, NAME and
    // NAME_ID fill the scope column, the X-prefixed names fill the extra column, and OK fills the
    // refusal column.
    constexpr auto N = T::XSCOPE_NONE;
    constexpr auto NAME = T::XSCOPE_NAME;
    // Only 130001 and 130005 use NAME_ID.
    constexpr auto NAME_ID = T::XSCOPE_NAME_AND_ID;
    constexpr auto XNON = T::XEXTRA_NONE;
    // XIDN appears only on the proxy rows 300000-300012.
    constexpr auto XIDN = T::XEXTRA_DEVICE_IDENTITY;
    // XPRX appears only on the physical device rows 320000-320012.
    constexpr auto XPRX = T::XEXTRA_DEVICE_PROXY;
    // XPHD appears on 130012, on 200000-200238 and on every row of the design-device block, the
    // Dante ranges included.
    constexpr auto XPHD = T::XEXTRA_PHYSICAL_DEVICE;
    // XMOD appears on every row of the GUI blocks from 400000 to 501322 and nowhere else.
    constexpr auto XMOD = T::XEXTRA_MODEL_OBJECT;
    // XSHW is used only by 215000, and XEDT only by the editor rows in 220000-220019.
    constexpr auto XSHW = T::XEXTRA_CONTAINER_TO_SHOW;
    constexpr auto XEDT = T::XEXTRA_CONTAINER_TO_EDIT;
    // XIOB appears only on the XDeviceIOCard row.
    constexpr auto XIOB = T::XEXTRA_IO_BOARD_DEFINITION;
    // OK marks a row the factory accepts. Whether its object is actually built still depends on a
    // creator being registered for its class.
    constexpr auto OK = T::XREFUSAL_NONE;
    // NONE fills the GUI column of refused rows and of rows whose objects get no GUI counterpart
    // ID.
    constexpr VelmarObjectID NONE = VELMAR_NO_OBJECT_ID;
}

// The columns are the ID ranges, the class name handed to XObjectFactory::XgetCreator, the
// guiObjectID the new object receives, the container scope, what the extra pointer is, and the
// refusal. Source order does not matter for lookup, because the split ranges are sorted. GUI IDs
// are themselves IDs of this table: 137 yields XDSPCompilableComponent with GUI ID 500002, and
// 500002 falls in the 500002-500003 range of XGUIDSPPhysicalIOCardComponent. One class may appear
// in several rows with different columns, as XOrvaneDSPDevice does with and without a name scope.
const XObjectIDTable::XSourceRow XObjectIDTable::C_sourceRows[] =
{
    // ---- Refused IDs ----
    { "0, 120000, 130000, 130002, 130006, 130011, 130018, 220016, 230001, 230002, 240000-240040, 243000-243020, "
      "245000, 245001, 245010, 310000, 2000000-3999999", nullptr, NONE, N, XNON, T::XREFUSAL_NOT_IMPLEMENTED },
    { "610000-610016", nullptr, NONE, N, XNON, T::XREFUSAL_DSP_PROCESSOR },

    // ---- DSP modules, IO modules and IO cards ----
    { "1-2, 5-36, 39, 41-42, 51, 53-60, 62, 65-66, 68, 70-71, 75-77, 79, 86-87, 89, 92-97, 99-100, 103-105, "
      "107-114, 120, 124-125, 512-523, 525-535, 1001-1006, 65516, 65518-65519, 65528-65531",
      "XDSPCompilableComponent", 500000, N, XNON, OK },
    { "137-138", "XDSPCompilableComponent", 500002, N, XNON, OK },
    { "65517", "XDSPActionTriggerCompilableComponent", 500000, N, XNON, OK },
    { "3-4, 116-117", "XDSPAudioIOModuleComponent", 500001, N, XNON, OK },
    { "63-64", "XDSPNetworkIOModuleComponent", 500001, N, XNON, OK },
    { "73-74, 118-119, 121", "XDSPLogicIOModuleComponent", 500001, N, XNON, OK },
    { "122-123", "XDSPControlIOModuleComponent", 500001, N, XNON, OK },
    { "65505", "XDSPRelayPhysicalOutputCardComponent", 500002, N, XNON, OK },
    { "65506-65507", "XDSPSerialPhysicalIOCardComponent", 500002, N, XNON, OK },
    { "65508-65509", "XDSPNetworkControlPhysicalIOCardComponent", 500002, N, XNON, OK },
    { "65510-65511", "XDSPNetworkLogicPhysicalIOCardComponent", 500002, N, XNON, OK },
    { "65512-65515, 65526-65527", "XDSPAudioPhysicalIOCardComponent", 500002, N, XNON, OK },
    { "65520", "XDSPTriggerActionIOCardComponent", 500003, N, XNON, OK },
    { "65521", "XDSPControlPhysicalIOCardComponent", 500002, N, XNON, OK },
    { "65522-65523", "XDSPLogicPhysicalIOCardComponent", 500002, N, XNON, OK },
    { "65524-65525", "XDSPNetworkPhysicalIOCardComponent", 500002, N, XNON, OK },

    // ---- System components, drawing objects and project items ----
    { "65532-65534, 66000, 70000-70009, 70012-70014, 70018-70020, 75000-75014, 76000-76029, 77000-77004, 78000",
      "XSystemComponent", 501000, N, XNON, OK },
    { "70010, 112100", "XDrawingLabelComponent", 501304, N, XNON, OK },
    { "70011, 112102", "XDrawingRectangleComponent", 501311, N, XNON, OK },
    { "70015, 112101", "XDrawingImageComponent", 501305, N, XNON, OK },
    { "70016, 112103", "XDrawingLineComponent", 501314, N, XNON, OK },
    { "70017, 112104", "XDrawingEllipseComponent", 501315, N, XNON, OK },
    { "112016", "XDrawingPageButtonComponent", 501307, N, XNON, OK },
    { "112105", "XDrawingWebBrowserComponent", 501316, N, XNON, OK },
    { "78100", "XProjectPresetContainer", NONE, N, XNON, OK },
    { "78101", "XProjectPreset", NONE, N, XNON, OK },
    { "78102, 130017", "XProjectScheduleContainer", NONE, NAME, XNON, OK },
    { "78103, 114001", "XProjectScheduleComponent", NONE, N, XNON, OK },
    { "78104, 130016", "XProjectThirdPartyControlContainer", NONE, NAME, XNON, OK },
    { "78105, 114000", "XProjectThirdPartyControlComponent", NONE, N, XNON, OK },

    // ---- IO points and links of the general kinds ----
    { "80000", "XIO", 500100, N, XNON, OK },
    { "80001", "XCompilableIO", 500101, N, XNON, OK },
    { "80002", "XSystemIO", 501101, N, XNON, OK },
    { "80003", "XCompilableIO", 500150, N, XNON, OK },
    { "90000", "XLink", 500200, N, XNON, OK },
    { "90001", "XCompilableLink", 500201, N, XNON, OK },
    { "90002", "XSystemLink", 501201, N, XNON, OK },
    { "90003", "XCompilableLink", 500250, N, XNON, OK },

    // ---- Panel controls ----
    { "112000-112002, 112009, 112011, 112013-112014, 112021, 115001, 116001", "XControlDialComponent", 501301, N, XNON, OK },
    { "112003-112004, 112007-112008, 113002, 115002, 116002", "XControlMeterComponent", 501302, N, XNON, OK },
    { "112005, 112017-112020, 115000, 116000", "XControlButtonComponent", 501303, N, XNON, OK },
    { "112006, 115003, 116003", "XControlLedComponent", 501306, N, XNON, OK },
    { "112010", "XControlGraphComponent", 501309, N, XNON, OK },
    { "112012", "XControlPresetButtonComponent", 501308, N, XNON, OK },
    { "112015", "XControlPresetUpdateComponent", 501310, N, XNON, OK },
    { "113000", "XControlMiniButtonComponent", 501312, N, XNON, OK },
    { "113001", "XControlMiniDialComponent", 501313, N, XNON, OK },
    { "113003", "XControlTolvaControlComponent", 501319, N, XNON, OK },
    { "113004", "XControlCANButtonComponent", 501320, N, XNON, OK },
    { "113005", "XControlCANDialComponent", 501321, N, XNON, OK },
    { "116004", "XControlTextBoxComponent", 501317, N, XNON, OK },
    { "116005", "XControlCTLTextBoxComponent", 501318, N, XNON, OK },
    { "116006", "XControlCTLTextEditorComponent", 501322, N, XNON, OK },

    // ---- Containers, console and touch devices, display and editors ----
    { "130001", "XProjectContainer", NONE, NAME_ID, XNON, OK },
    { "130005", "XSchematicContainer", NONE, NAME_ID, XNON, OK },
    { "130003, 130007, 130010, 130019", "XControlPanelPCContainer", NONE, N, XNON, OK },
    { "130004, 130008, 210000-210005", "XControlPanelMiniContainer", NONE, N, XNON, OK },
    { "130009, 130013", "XControlPanelTouchContainer", NONE, N, XNON, OK },
    { "130012", "XKalimbreTouchDevice", 400004, NAME, XPHD, OK },
    { "130014", "XProjectWebServerContainer", NONE, NAME, XNON, OK },
    { "130015", "XControlPanelWebContainer", NONE, N, XNON, OK },
    { "130020", "XOrvaneControlPanelContainer", NONE, N, XNON, OK },
    { "130021", "XExpandableControlPanelContainer", NONE, N, XNON, OK },
    { "130022", "XControlSchematicContainer", NONE, N, XNON, OK },
    { "130023", "XTolvaPanelContainer", NONE, N, XNON, OK },
    { "130024", "XControlPanelCANContainer", NONE, N, XNON, OK },
    { "130025", "XCANControllerContainer", NONE, N, XNON, OK },
    { "200000-200238", "XKalConsoleDevice", 400001, NAME, XPHD, OK },
    { "215000", "XControlDisplay", NONE, N, XSHW, OK },
    { "220000", "XProjectEditor", NONE, N, XEDT, OK },
    { "220001", "XSchematicEditor", NONE, N, XEDT, OK },
    { "220002-220004, 220006-220013", "XControlPanelEditor", NONE, N, XEDT, OK },
    { "220005, 220019", "XMiniControlPanelEditor", NONE, N, XEDT, OK },
    { "220014", "XSM3rdPartyControlEditor", NONE, N, XEDT, OK },
    { "220015", "XSchedulerEditor", NONE, N, XEDT, OK },
    { "220017", "XControlSchematicEditor", NONE, N, XEDT, OK },
    { "220018", "XTolvaControlPanelEditor", NONE, N, XEDT, OK },

    // ---- Data sets attached to objects ----
    { "230000", "XModulePreset", NONE, N, XNON, OK },
    { "230003", "XDSP3rdPartyControlList", NONE, N, XNON, OK },
    { "231000", "XComponentEditingAttributes", NONE, N, XNON, OK },
    { "231001", "XContainerEditingAttributes", NONE, N, XNON, OK },
    { "231002", "XDSPComponentEditingAttributes", NONE, N, XNON, OK },

    // ---- IO point classes (280000 + IO type) ----
    { "280000", "XLocalAudioIO", 500102, N, XNON, OK },
    { "280001", "XLocalLogicIO", 500103, N, XNON, OK },
    { "280002", "XSystemNetworkAudioIO", 501105, N, XNON, OK },
    { "280003", "XSystemNetworkLogicIO", 501106, N, XNON, OK },
    { "280004", "XSystemAudioIO", 501102, N, XNON, OK },
    { "280005", "XSystemLogicIO", 501103, N, XNON, OK },
    { "280006", "XLocalControlIO", 500104, N, XNON, OK },
    { "280007", "XSystemNetworkControlIO", 501107, N, XNON, OK },
    { "280008", "XSystemControlIO", 501104, N, XNON, OK },
    { "280009", "XSystemEthernetIO", 501111, N, XNON, OK },
    { "280010", "XSystemRS232IO", 501108, N, XNON, OK },
    { "280011", "XSystemRS485IO", 501109, N, XNON, OK },
    { "280012", "XSystemPotIO", 501110, N, XNON, OK },
    { "280013", "XSystemDanteConnectionDetailIO", 501112, N, XNON, OK },
    { "280014", "XDSPPhysicalAudioIO", 501113, N, XNON, OK },
    { "280015", "XDSPPhysicalLogicIO", 501114, N, XNON, OK },
    { "280016", "XDSPPhysicalControlIO", 501115, N, XNON, OK },
    { "280017", "XCtlLogicIO", 500151, N, XNON, OK },
    { "280018", "XCtlNumericIO", 500152, N, XNON, OK },
    { "280019", "XCtlByteStreamIO", 500153, N, XNON, OK },

    // ---- Link classes ----
    { "290000", "XLocalAudioLink", 500202, N, XNON, OK },
    { "290001", "XLocalLogicLink", 500203, N, XNON, OK },
    { "290002", "XSystemNetworkAudioLink", 501205, N, XNON, OK },
    { "290003", "XSystemNetworkLogicLink", 501206, N, XNON, OK },
    { "290004", "XSystemAudioLink", 501202, N, XNON, OK },
    { "290005", "XSystemLogicLink", 501203, N, XNON, OK },
    { "290006", "XLocalControlLink", 500204, N, XNON, OK },
    { "290007", "XSystemNetworkControlLink", 501207, N, XNON, OK },
    { "290008", "XSystemControlLink", 501204, N, XNON, OK },
    { "290009", "XSystemEthernetLink", 501211, N, XNON, OK },
    { "290010", "XSystemRS232Link", 501208, N, XNON, OK },
    { "290011", "XSystemRS485Link", 501209, N, XNON, OK },
    { "290012", "XSystemPotLink", 501210, N, XNON, OK },
    { "290013", "XSystemDanteConnectionDetailLink", 501212, N, XNON, OK },
    { "290014", "XCtlLogicLink", 500251, N, XNON, OK },
    { "290015", "XCtlNumericLink", 500252, N, XNON, OK },
    { "290016", "XCtlByteStreamLink", 500253, N, XNON, OK },

    // ---- Device proxies ----
    { "300000", "XDeviceProxy", NONE, N, XIDN, OK },
    { "300001", "XKalimbreDeviceProxy", NONE, N, XIDN, OK },
    { "300002", "XKalimbreDSPDeviceProxy", NONE, N, XIDN, OK },
    { "300003", "XKalimbreMiniDeviceProxy", NONE, N, XIDN, OK },
    { "300004", "XKalimbreTouchDeviceProxy", NONE, N, XIDN, OK },
    { "300005", "XKalimbrePCDeviceProxy", NONE, N, XIDN, OK },
    { "300006", "XDanteDeviceProxy", NONE, N, XIDN, OK },
    { "300007", "XOrvaneDSPDeviceProxy", NONE, N, XIDN, OK },
    { "300008", "XKalimbreSMDeviceProxy", NONE, N, XIDN, OK },
    { "300009", "XOrvaneControlDeviceProxy", NONE, N, XIDN, OK },
    { "300010", "XIP232DeviceProxy", NONE, N, XIDN, OK },
    { "300011", "XGlintaDeviceProxy", NONE, N, XIDN, OK },
    { "300012", "XTolvaDeviceProxy", NONE, N, XIDN, OK },

    // ---- Parameter proxies ----
    { "310001", "XDSPVelmarProxy", NONE, N, XNON, OK },
    { "310002", "XDSP3rdPartyProxy", NONE, N, XNON, OK },
    { "310003", "XDSPGenericProxy", NONE, N, XNON, OK },

    // ---- Physical devices ----
    { "320000", "XPhysicalDevice", 400000, N, XPRX, OK },
    { "320001", "XKalimbrePhysicalDevice", 400001, N, XPRX, OK },
    { "320002", "XKalimbreDSPPhysicalDevice", 400002, N, XPRX, OK },
    { "320003", "XKalimbreMiniPhysicalDevice", 400003, N, XPRX, OK },
    { "320004", "XKalimbreTouchPhysicalDevice", 400004, N, XPRX, OK },
    { "320005", "XKalimbrePCPhysicalDevice", 400005, N, XPRX, OK },
    { "320006", "XKalimbreSMPhysicalDevice", 400005, N, XPRX, OK },
    { "320007", "XDantePhysicalDevice", 400007, N, XPRX, OK },
    { "320008", "XOrvaneDSPPhysicalDevice", 400008, N, XPRX, OK },
    { "320009", "XOrvaneControlPhysicalDevice", 400009, N, XPRX, OK },
    { "320010", "XIP232PhysicalDevice", 400011, N, XPRX, OK },
    { "320011", "XGlintaPhysicalDevice", 400009, N, XPRX, OK },
    { "320012", "XTolvaPhysicalDevice", 400013, N, XPRX, OK },

    // ---- GUI objects: device blocks, network view, Dante view ----
    { "400000", "XDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400001", "XKalimbreDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400002", "XKalimbreDSPDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400003", "XKalimbreMiniDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400004", "XKalimbreTouchDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400005", "XKalimbrePCDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400006", "XKalimbreSMDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400007", "XDanteDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400008", "XOrvaneDSPDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400009", "XOrvaneControlDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400010", "X3rdPartyDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400011", "XIP232DeviceGUIComponent", NONE, N, XMOD, OK },
    { "400012", "XGenericDeviceGUIComponent", NONE, N, XMOD, OK },
    { "400013", "XTolvaDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410000", "XNVDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410001", "XNVKalimbreDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410002", "XNVKalimbreDSPDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410003", "XNVKalimbreMiniDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410004", "XNVKalimbreTouchDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410005", "XNVKalimbrePCDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410006", "XNVKalimbreSMDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410007", "XNVDanteDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410008", "XNVOrvaneDSPDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410009", "XNVOrvaneControlDeviceGUIComponent", NONE, N, XMOD, OK },
    { "410010", "XNVIP232DeviceGUIComponent", NONE, N, XMOD, OK },
    { "410011", "XNVTolvaDeviceGUIComponent", NONE, N, XMOD, OK },
    { "420000", "XDVDanteOverviewGUIComponent", NONE, N, XMOD, OK },
    { "420001", "XDVDanteDetailGUIComponent", NONE, N, XMOD, OK },
    { "420002", "XDVDanteHorTransmitterGUIComponent", NONE, N, XMOD, OK },
    { "420003", "XDVDanteVerReceiverGUIComponent", NONE, N, XMOD, OK },

    // ---- GUI objects: modules, IO points, links ----
    { "500000", "XGUIDSPModuleComponent", NONE, N, XMOD, OK },
    { "500001", "XGUIDSPIOModuleComponent", NONE, N, XMOD, OK },
    { "500002-500003", "XGUIDSPPhysicalIOCardComponent", NONE, N, XMOD, OK },
    { "500004", "XGUICTLModuleComponent", NONE, N, XMOD, OK },
    { "500005", "XGUICTLIOModuleComponent", NONE, N, XMOD, OK },
    { "500006", "XGUICTLFeedbackModuleComponent", NONE, N, XMOD, OK },
    { "500100", "XGUIIO", NONE, N, XMOD, OK },
    { "500101", "XGUIDSPIO", NONE, N, XMOD, OK },
    { "500102", "XGUIDSPLocalAudioIO", NONE, N, XMOD, OK },
    { "500103", "XGUIDSPLocalLogicIO", NONE, N, XMOD, OK },
    { "500104", "XGUIDSPLocalControlIO", NONE, N, XMOD, OK },
    { "500150", "XGUICTLIO", NONE, N, XMOD, OK },
    { "500151", "XGUICTLLogicIO", NONE, N, XMOD, OK },
    { "500152", "XGUICTLNumericIO", NONE, N, XMOD, OK },
    { "500153", "XGUICTLByteStreamIO", NONE, N, XMOD, OK },
    { "500200", "XGUILink", NONE, N, XMOD, OK },
    { "500201", "XGUIDSPLink", NONE, N, XMOD, OK },
    { "500202", "XGUIDSPLocalAudioLink", NONE, N, XMOD, OK },
    { "500203", "XGUIDSPLocalLogicLink", NONE, N, XMOD, OK },
    { "500204", "XGUIDSPLocalControlLink", NONE, N, XMOD, OK },
    { "500250", "XGUICTLLink", NONE, N, XMOD, OK },
    { "500251", "XGUICTLLogicLink", NONE, N, XMOD, OK },
    { "500252", "XGUICTLNumericLink", NONE, N, XMOD, OK },
    { "500253", "XGUICTLByteStreamLink", NONE, N, XMOD, OK },

    // ---- GUI objects: system view ----
    { "501000", "XGUISystemComponent", NONE, N, XMOD, OK },
    { "501101", "XGUISystemIO", NONE, N, XMOD, OK },
    { "501102", "XGUISystemAudioIO", NONE, N, XMOD, OK },
    { "501103", "XGUISystemLogicIO", NONE, N, XMOD, OK },
    { "501104", "XGUISystemControlIO", NONE, N, XMOD, OK },
    { "501105", "XGUISystemNetworkAudioIO", NONE, N, XMOD, OK },
    { "501106", "XGUISystemNetworkLogicIO", NONE, N, XMOD, OK },
    { "501107", "XGUISystemNetworkControlIO", NONE, N, XMOD, OK },
    { "501108", "XGUISystemRS232IO", NONE, N, XMOD, OK },
    { "501109", "XGUISystemRS485IO", NONE, N, XMOD, OK },
    { "501110", "XGUISystemPotIO", NONE, N, XMOD, OK },
    { "501111", "XGUISystemEthernetIO", NONE, N, XMOD, OK },
    { "501112", "XGUISystemDanteConnectionDetailIO", NONE, N, XMOD, OK },
    { "501113", "XGUIDSPPhysicalAudioIO", NONE, N, XMOD, OK },
    { "501114", "XGUIDSPPhysicalLogicIO", NONE, N, XMOD, OK },
    { "501115", "XGUIDSPPhysicalControlIO", NONE, N, XMOD, OK },
    { "501201-501204, 501208-501211", "XGUISystemLink", NONE, N, XMOD, OK },
    { "501205-501207", "XGUISystemNetworkLink", NONE, N, XMOD, OK },
    { "501212", "XGUISystemDanteConnectionDetailLink", NONE, N, XMOD, OK },

    // ---- GUI objects: panel controls and drawing objects ----
    { "501301", "XGUIControlDialComponent", NONE, N, XMOD, OK },
    { "501302", "XGUIControlMeterComponent", NONE, N, XMOD, OK },
    { "501303", "XGUIControlButtonComponent", NONE, N, XMOD, OK },
    { "501304", "XGUIDrawingLabelComponent", NONE, N, XMOD, OK },
    { "501305", "XGUIDrawingImageComponent", NONE, N, XMOD, OK },
    { "501306", "XGUIControlLedComponent", NONE, N, XMOD, OK },
    { "501307", "XGUIDrawingPageButtonComponent", NONE, N, XMOD, OK },
    { "501308", "XGUIControlPresetButtonComponent", NONE, N, XMOD, OK },
    { "501309", "XGUIControlGraphComponent", NONE, N, XMOD, OK },
    { "501310", "XGUIControlPresetUpdateComponent", NONE, N, XMOD, OK },
    { "501311", "XGUIDrawingRectangleComponent", NONE, N, XMOD, OK },
    { "501312", "XGUIControlMiniButtonComponent", NONE, N, XMOD, OK },
    { "501313", "XGUIControlMiniDialComponent", NONE, N, XMOD, OK },
    { "501314", "XGUIDrawingLineComponent", NONE, N, XMOD, OK },
    { "501315", "XGUIDrawingEllipseComponent", NONE, N, XMOD, OK },
    { "501316", "XGUIDrawingWebBrowserComponent", NONE, N, XMOD, OK },
    { "501317", "XGUIControlTextBoxComponent", NONE, N, XMOD, OK },
    { "501318", "XGUIControlCTLTextBoxComponent", NONE, N, XMOD, OK },
    { "501319", "XGUIControlTolvaComponent", NONE, N, XMOD, OK },
    { "501320", "XGUIControlCANButtonComponent", NONE, N, XMOD, OK },
    { "501321", "XGUIControlCANDialComponent", NONE, N, XMOD, OK },
    { "501322", "XGUIControlCTLTextEditorComponent", NONE, N, XMOD, OK },

    // ---- IO cards ----
    { "600000-600029, 600100-600139, 601000-601095", "XDeviceIOCard", NONE, N, XIOB, OK },

    // ---- Design devices by device model ----
    { "700000-700039, 700050-700056, 700071-700077, 700150-700163, 700202-700209, 700250-700260, 700270-700271, "
      "700300, 700352-700360, 700367-700377, 700402-700407, 700453-700479, 700481, 700500, 700550, 700610-700630",
      "XKalimbreDSPDevice", 400002, N, XPHD, OK },
    { "700070, 700164", "XKalimbreSMDevice", 400006, N, XPHD, OK },
    { "700100-700103, 700170-700171, 700200-700201, 700301-700302, 700350-700351, 700400-700401, 700450-700451, "
      "700600-700601, 701000", "XKalimbrePCDevice", 400005, NAME, XPHD, OK },
    { "700104, 700172, 700211, 700303, 700361, 700409, 700452, 700642", "XKalimbreTouchDevice", 400004, NAME, XPHD, OK },
    { "700110-700114, 700173-700177, 700210, 700362-700366, 700408, 700480, 700640-700641",
      "XKalimbreMiniDevice", 400003, N, XPHD, OK },
    { "700165-700166, 701003, 701012-701015", "XOrvaneControlDevice", 400009, NAME, XPHD, OK },
    { "700700, 701001, 702101-702102", "XOrvaneDSPDevice", 400008, N, XPHD, OK },
    { "701008-701011, 701016-701020, 701022", "XOrvaneDSPDevice", 400008, NAME, XPHD, OK },
    { "701021", "XTolvaDevice", 400013, NAME, XPHD, OK },
    { "701004, 701006, 701007", "XGenericDevice", 400012, N, XPHD, OK },
    { "701005", "X3rdPartyDevice", 400010, N, XPHD, OK },
    { "700057-700059, 701002, 900001-900006, 950000-1999999", "XDanteDevice", 400007, N, XPHD, OK },
    { "702000", "XDanteConnectionDetailDevice", 420001, N, XPHD, OK },

    // ---- Logic modules ----
    { "800000", "XCTLLogicIOModuleComponent", 500005, N, XNON, OK },
    { "800001", "XCTLNumericIOModuleComponent", 500005, N, XNON, OK },
    { "800002", "XCTLBTCPIN_CComponent", 500004, N, XNON, OK },
    { "800003", "XCTLBUDPIN_CComponent", 500004, N, XNON, OK },
    { "800004", "XCTLBTCPOUTCComponent", 500004, N, XNON, OK },
    { "800005", "XCTLBUDPOUTCComponent", 500004, N, XNON, OK },
    { "800006", "XCTLBinaryIOModuleComponent", 500005, N, XNON, OK },
    { "800100", "XCTLAND____CComponent", 500004, N, XNON, OK },
    { "800101", "XCTLOR_____CComponent", 500004, N, XNON, OK },
    { "800102", "XCTLNOT____CComponent", 500004, N, XNON, OK },
    { "800103", "XCTLXOR____CComponent", 500004, N, XNON, OK },
    { "800104", "XCTLLDELAY_CComponent", 500004, N, XNON, OK },
    { "800105", "XCTLLTIMER_CComponent", 500004, N, XNON, OK },
    { "800106", "XCTLLTRIG__CComponent", 500004, N, XNON, OK },
    { "800107", "XCTLLFLICK_CComponent", 500004, N, XNON, OK },
    { "800108", "XCTLLFLIPF_CComponent", 500004, N, XNON, OK },
    { "800300", "XCTLNCONST_CComponent", 500004, N, XNON, OK },
    { "800301", "XCTLNRCONV_CComponent", 500004, N, XNON, OK },
    { "800302", "XCTLNIF____CComponent", 500004, N, XNON, OK },
    { "800303", "XCTLNDELAY_CComponent", 500004, N, XNON, OK },
    { "800304", "XCTLNADD___CComponent", 500004, N, XNON, OK },
    { "800305", "XCTLNSUB___CComponent", 500004, N, XNON, OK },
    { "800306", "XCTLNMULT__CComponent", 500004, N, XNON, OK },
    { "800307", "XCTLNDIV___CComponent", 500004, N, XNON, OK },
    { "800309", "XCTLNINC___CComponent", 500004, N, XNON, OK },
    { "800311", "XCTLNBUFFERCComponent", 500004, N, XNON, OK },
    { "800312", "XCTLNINSEL_CComponent", 500004, N, XNON, OK },
    { "800313", "XCTLNOUTSELCComponent", 500004, N, XNON, OK },
    { "800314", "XCTLNQUEUE_CComponent", 500004, N, XNON, OK },
    { "800400", "XCTLBCONST_CComponent", 500004, N, XNON, OK },
    { "800401", "XCTLBEXTRA_CComponent", 500004, N, XNON, OK },
    { "800402", "XCTLBCOMB__CComponent", 500004, N, XNON, OK },
    { "800403", "XCTLBIF____CComponent", 500004, N, XNON, OK },
    { "800404", "XCTLBDELAY_CComponent", 500004, N, XNON, OK },
    { "800405", "XCTLBBUFFERCComponent", 500004, N, XNON, OK },
    { "800406", "XCTLBINSEL_CComponent", 500004, N, XNON, OK },
    { "800407", "XCTLBOUTSELCComponent", 500004, N, XNON, OK },
    { "800408", "XCTLBEXVAR_CComponent", 500004, N, XNON, OK },
    { "800409", "XCTLBQUEUE_CComponent", 500004, N, XNON, OK },
    { "800501", "XCTLLTON___CComponent", 500004, N, XNON, OK },
    { "800502", "XCTLLTOB___CComponent", 500004, N, XNON, OK },
    { "800503", "XCTLNTOL___CComponent", 500004, N, XNON, OK },
    { "800504", "XCTLNTOB___CComponent", 500004, N, XNON, OK },
    { "800505", "XCTLNTOBS__CComponent", 500004, N, XNON, OK },
    { "800506", "XCTLBTOL___CComponent", 500004, N, XNON, OK },
    { "800507", "XCTLBTON___CComponent", 500004, N, XNON, OK },
    { "800508", "XCTLBSTON__CComponent", 500004, N, XNON, OK },
    { "800600", "XCTLLFB____CComponent", 500006, N, XNON, OK },
    { "800601", "XCTLNFB____CComponent", 500006, N, XNON, OK },
    { "800602", "XCTLBFB____CComponent", 500006, N, XNON, OK },
    { "800603", "XCTLLSTORE_CComponent", 500004, N, XNON, OK },
    { "800604", "XCTLNSTORE_CComponent", 500004, N, XNON, OK },
    { "800605", "XCTLBSTORE_CComponent", 500004, N, XNON, OK },
    { "800700", "XCTLUIBTN__CComponent", 500004, N, XNON, OK },
    { "800701", "XCTLUISLID_CComponent", 500004, N, XNON, OK },
    { "800702", "XCTLUIMBTN_CComponent", 500004, N, XNON, OK },
    { "800703", "XCTLUIRBTN_CComponent", 500004, N, XNON, OK },
    { "800800", "XCTLULUA___CComponent", 500004, N, XNON, OK },
};

// Counts source rows, not ranges. A row such as the first refused one expands into many XRow
// entries when the table is built.
const int XObjectIDTable::C_numSourceRows = (int) (sizeof (C_sourceRows) / sizeof (C_sourceRows[0]));

namespace
{
    // Expands each source row into one XRow per comma-separated piece of its ID text. All pieces
    // share the row's class, GUI ID, scope, extra and refusal, and the result is sorted by first
    // ID. This runs once, through the static in XgetRows.
    std::vector<XObjectIDTable::XRow> xbuildRows()
    {
        std::vector<XObjectIDTable::XRow> rows;
        for (int i = 0; i < XObjectIDTable::C_numSourceRows; ++i)
        {
            // A reference into the static array, whose strings remain valid for the whole program.
            const auto& source = XObjectIDTable::C_sourceRows[i];
            // Splits only at commas and treats no characters as quotes. For example, the piece
            // 240000-240040 becomes one range and a lone 39 becomes a single-ID range.
            for (auto& piece : juce::StringArray::fromTokens (source.objectIDs, ",", ""))
            {
                // trim strips the space after each comma, including the one that starts a
                // continued string literal, before the text is parsed.
                const auto text = piece.trim();
                // Starts from XRow's defaults; every field is then filled from the piece or from
                // its source row.
                XObjectIDTable::XRow row;
                // Takes the text before the first dash, or the whole piece when there is none, and
                // parses it as an integer; for 65518-65519 this gives 65518.
                row.first = text.upToFirstOccurrenceOf ("-", false, false).getIntValue();
                // With a dash, the text after it becomes the last ID, giving 65519 in that
                // example. Without one the range is a single ID, so last equals first. Ranges are
                // inclusive at both ends.
                row.last = text.containsChar ('-') ? text.fromFirstOccurrenceOf ("-", false, false).getIntValue()
                                                   : row.first;
                // The pointer is copied, not the text, so rows point into the string literals of
                // C_sourceRows. Refused rows keep their null class.
                row.className = source.className;
                // The GUI counterpart ID that XcreateObject stamps on the new object; NONE for
                // rows without one.
                row.guiObjectID = source.guiObjectID;
                // In XcreateObject, this decides whether a container gets its own name registry
                // and ID allocator.
                row.scope = source.scope;
                // Only records what the caller's extra pointer means for this class; the factory
                // passes the pointer to the creator unchanged.
                row.extra = source.extra;
                // Refused rows carry their refusal into every range, so 2000000-3999999 and
                // 610000-610016 each become one refused range.
                row.refusal = source.refusal;
                // Pieces are pushed in source order, and ranges that repeat an ID are kept, not
                // merged.
                rows.push_back (row);
            }
        }
        // XfindRow's binary search relies on this order by first ID. std::sort is not stable, so
        // ranges with the same first ID would come out in no set order.
        std::sort (rows.begin(), rows.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
        return rows;
    }
}

// The expanded, sorted ranges; every call returns the same vector.
const std::vector<XObjectIDTable::XRow>& XObjectIDTable::XgetRows()
{
    // Built on the first call from any caller and kept for the life of the program. C++ runs this
    // initialization once even when threads arrive together, and later calls only read the vector.
    static const std::vector<XRow> rows = xbuildRows();
    return rows;
}

// Returns the row by value; its className still points into C_sourceRows.
XObjectIDTable::XRow XObjectIDTable::XfindRow (VelmarObjectID objectID)
{
    // The first lookup triggers the one-time build of the sorted ranges.
    const auto& rows = XgetRows();

    // The Dante device range and the generic protocol range are decided before the table.
    if (objectID >= 950000 && objectID <= 1999999)
    {
        // A linear scan over all ranges for the one whose first ID is 950000. After splitting,
        // that is the 950000-1999999 piece of the XDanteDevice row, so every ID in the span
        // returns XDanteDevice with GUI ID 400007 and a physical device as extra. If no range
        // starts at 950000, the lookup continues with the binary search.
        for (const auto& row : rows)
            if (row.first == 950000)
                return row;
    }

    // upper_bound finds the first range whose first ID is greater than the ID; the comparator
    // takes the ID on the left, as upper_bound requires. For 67 that is the range starting at 68.
    auto it = std::upper_bound (rows.begin(), rows.end(), objectID,
                                [] (VelmarObjectID id, const XRow& row) { return id < row.first; });
    // If it equals begin, every range starts above the ID, so none can contain it and the ID falls
    // through to unknown.
    if (it != rows.begin())
    {
        // Steps back to the range with the largest first ID not above the ID. That is the only
        // range this lookup checks, so a range starting inside an earlier, longer one decides the
        // IDs it shares with it.
        --it;
        // The ID must also be no greater than that range's last. For example, 67 steps back to
        // 65-66, fails this test and becomes unknown, while 66 passes and gives
        // XDSPCompilableComponent. 0 finds the refused range 0 and is refused as not implemented.
        if (objectID >= it->first && objectID <= it->last)
            return *it;
    }

    // XRow's defaults give no class, no GUI ID, no scope, no extra and XREFUSAL_UNKNOWN, so
    // XcreateObject logs the unknown-ID lines for this row.
    XRow unknown;
    // first and last are set to the requested ID so the returned row still names it. Any ID above
    // 3999999, the end of the last refused range, ends up here.
    unknown.first = unknown.last = objectID;
    return unknown;
}
