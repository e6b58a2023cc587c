#include "model/ModelTestSupport.h"
#include "model/XObjectIDTable.h"
#include "model/XComponentEditingAttributes.h"
#include "live/XDeviceProxy.h"
#include "ids/XKalimbreDeviceID.h"

namespace xobjectfactorytest
{

using namespace modeltest;

namespace
{
    // One expected row: an ID inside a range, the class the factory must build, the GUI
    // counterpart ID it must set and the scope number.
    struct Expected
    {
        VelmarObjectID id;
        const char* className;
        VelmarObjectID guiObjectID;
        int scope;
    };

    // First, inner and last ID of every range of the two ID tables.
    const Expected C_expected[] =
    {
    { 1, "XDSPCompilableComponent", 500000, 0 },
    { 2, "XDSPCompilableComponent", 500000, 0 },
    { 3, "XDSPAudioIOModuleComponent", 500001, 0 },
    { 4, "XDSPAudioIOModuleComponent", 500001, 0 },
    { 5, "XDSPCompilableComponent", 500000, 0 },
    { 20, "XDSPCompilableComponent", 500000, 0 },
    { 36, "XDSPCompilableComponent", 500000, 0 },
    { 39, "XDSPCompilableComponent", 500000, 0 },
    { 41, "XDSPCompilableComponent", 500000, 0 },
    { 42, "XDSPCompilableComponent", 500000, 0 },
    { 51, "XDSPCompilableComponent", 500000, 0 },
    { 53, "XDSPCompilableComponent", 500000, 0 },
    { 56, "XDSPCompilableComponent", 500000, 0 },
    { 60, "XDSPCompilableComponent", 500000, 0 },
    { 62, "XDSPCompilableComponent", 500000, 0 },
    { 63, "XDSPNetworkIOModuleComponent", 500001, 0 },
    { 64, "XDSPNetworkIOModuleComponent", 500001, 0 },
    { 65, "XDSPCompilableComponent", 500000, 0 },
    { 66, "XDSPCompilableComponent", 500000, 0 },
    { 68, "XDSPCompilableComponent", 500000, 0 },
    { 70, "XDSPCompilableComponent", 500000, 0 },
    { 71, "XDSPCompilableComponent", 500000, 0 },
    { 73, "XDSPLogicIOModuleComponent", 500001, 0 },
    { 74, "XDSPLogicIOModuleComponent", 500001, 0 },
    { 75, "XDSPCompilableComponent", 500000, 0 },
    { 76, "XDSPCompilableComponent", 500000, 0 },
    { 77, "XDSPCompilableComponent", 500000, 0 },
    { 79, "XDSPCompilableComponent", 500000, 0 },
    { 86, "XDSPCompilableComponent", 500000, 0 },
    { 87, "XDSPCompilableComponent", 500000, 0 },
    { 89, "XDSPCompilableComponent", 500000, 0 },
    { 92, "XDSPCompilableComponent", 500000, 0 },
    { 94, "XDSPCompilableComponent", 500000, 0 },
    { 97, "XDSPCompilableComponent", 500000, 0 },
    { 99, "XDSPCompilableComponent", 500000, 0 },
    { 100, "XDSPCompilableComponent", 500000, 0 },
    { 103, "XDSPCompilableComponent", 500000, 0 },
    { 104, "XDSPCompilableComponent", 500000, 0 },
    { 105, "XDSPCompilableComponent", 500000, 0 },
    { 107, "XDSPCompilableComponent", 500000, 0 },
    { 110, "XDSPCompilableComponent", 500000, 0 },
    { 114, "XDSPCompilableComponent", 500000, 0 },
    { 116, "XDSPAudioIOModuleComponent", 500001, 0 },
    { 117, "XDSPAudioIOModuleComponent", 500001, 0 },
    { 118, "XDSPLogicIOModuleComponent", 500001, 0 },
    { 119, "XDSPLogicIOModuleComponent", 500001, 0 },
    { 120, "XDSPCompilableComponent", 500000, 0 },
    { 121, "XDSPLogicIOModuleComponent", 500001, 0 },
    { 122, "XDSPControlIOModuleComponent", 500001, 0 },
    { 123, "XDSPControlIOModuleComponent", 500001, 0 },
    { 124, "XDSPCompilableComponent", 500000, 0 },
    { 125, "XDSPCompilableComponent", 500000, 0 },
    { 137, "XDSPCompilableComponent", 500002, 0 },
    { 138, "XDSPCompilableComponent", 500002, 0 },
    { 512, "XDSPCompilableComponent", 500000, 0 },
    { 517, "XDSPCompilableComponent", 500000, 0 },
    { 523, "XDSPCompilableComponent", 500000, 0 },
    { 525, "XDSPCompilableComponent", 500000, 0 },
    { 530, "XDSPCompilableComponent", 500000, 0 },
    { 535, "XDSPCompilableComponent", 500000, 0 },
    { 1001, "XDSPCompilableComponent", 500000, 0 },
    { 1003, "XDSPCompilableComponent", 500000, 0 },
    { 1006, "XDSPCompilableComponent", 500000, 0 },
    { 65505, "XDSPRelayPhysicalOutputCardComponent", 500002, 0 },
    { 65506, "XDSPSerialPhysicalIOCardComponent", 500002, 0 },
    { 65507, "XDSPSerialPhysicalIOCardComponent", 500002, 0 },
    { 65508, "XDSPNetworkControlPhysicalIOCardComponent", 500002, 0 },
    { 65509, "XDSPNetworkControlPhysicalIOCardComponent", 500002, 0 },
    { 65510, "XDSPNetworkLogicPhysicalIOCardComponent", 500002, 0 },
    { 65511, "XDSPNetworkLogicPhysicalIOCardComponent", 500002, 0 },
    { 65512, "XDSPAudioPhysicalIOCardComponent", 500002, 0 },
    { 65513, "XDSPAudioPhysicalIOCardComponent", 500002, 0 },
    { 65515, "XDSPAudioPhysicalIOCardComponent", 500002, 0 },
    { 65516, "XDSPCompilableComponent", 500000, 0 },
    { 65517, "XDSPActionTriggerCompilableComponent", 500000, 0 },
    { 65518, "XDSPCompilableComponent", 500000, 0 },
    { 65519, "XDSPCompilableComponent", 500000, 0 },
    { 65520, "XDSPTriggerActionIOCardComponent", 500003, 0 },
    { 65521, "XDSPControlPhysicalIOCardComponent", 500002, 0 },
    { 65522, "XDSPLogicPhysicalIOCardComponent", 500002, 0 },
    { 65523, "XDSPLogicPhysicalIOCardComponent", 500002, 0 },
    { 65524, "XDSPNetworkPhysicalIOCardComponent", 500002, 0 },
    { 65525, "XDSPNetworkPhysicalIOCardComponent", 500002, 0 },
    { 65526, "XDSPAudioPhysicalIOCardComponent", 500002, 0 },
    { 65527, "XDSPAudioPhysicalIOCardComponent", 500002, 0 },
    { 65528, "XDSPCompilableComponent", 500000, 0 },
    { 65529, "XDSPCompilableComponent", 500000, 0 },
    { 65531, "XDSPCompilableComponent", 500000, 0 },
    { 65532, "XSystemComponent", 501000, 0 },
    { 65533, "XSystemComponent", 501000, 0 },
    { 65534, "XSystemComponent", 501000, 0 },
    { 66000, "XSystemComponent", 501000, 0 },
    { 70000, "XSystemComponent", 501000, 0 },
    { 70004, "XSystemComponent", 501000, 0 },
    { 70009, "XSystemComponent", 501000, 0 },
    { 70010, "XDrawingLabelComponent", 501304, 0 },
    { 70011, "XDrawingRectangleComponent", 501311, 0 },
    { 70012, "XSystemComponent", 501000, 0 },
    { 70013, "XSystemComponent", 501000, 0 },
    { 70014, "XSystemComponent", 501000, 0 },
    { 70015, "XDrawingImageComponent", 501305, 0 },
    { 70016, "XDrawingLineComponent", 501314, 0 },
    { 70017, "XDrawingEllipseComponent", 501315, 0 },
    { 70018, "XSystemComponent", 501000, 0 },
    { 70019, "XSystemComponent", 501000, 0 },
    { 70020, "XSystemComponent", 501000, 0 },
    { 75000, "XSystemComponent", 501000, 0 },
    { 75007, "XSystemComponent", 501000, 0 },
    { 75014, "XSystemComponent", 501000, 0 },
    { 76000, "XSystemComponent", 501000, 0 },
    { 76014, "XSystemComponent", 501000, 0 },
    { 76029, "XSystemComponent", 501000, 0 },
    { 77000, "XSystemComponent", 501000, 0 },
    { 77002, "XSystemComponent", 501000, 0 },
    { 77004, "XSystemComponent", 501000, 0 },
    { 78000, "XSystemComponent", 501000, 0 },
    { 78100, "XProjectPresetContainer", 9999999, 0 },
    { 78101, "XProjectPreset", 9999999, 0 },
    { 78102, "XProjectScheduleContainer", 9999999, 1 },
    { 78103, "XProjectScheduleComponent", 9999999, 0 },
    { 78104, "XProjectThirdPartyControlContainer", 9999999, 1 },
    { 78105, "XProjectThirdPartyControlComponent", 9999999, 0 },
    { 80000, "XIO", 500100, 0 },
    { 80001, "XCompilableIO", 500101, 0 },
    { 80002, "XSystemIO", 501101, 0 },
    { 80003, "XCompilableIO", 500150, 0 },
    { 90000, "XLink", 500200, 0 },
    { 90001, "XCompilableLink", 500201, 0 },
    { 90002, "XSystemLink", 501201, 0 },
    { 90003, "XCompilableLink", 500250, 0 },
    { 112000, "XControlDialComponent", 501301, 0 },
    { 112001, "XControlDialComponent", 501301, 0 },
    { 112002, "XControlDialComponent", 501301, 0 },
    { 112003, "XControlMeterComponent", 501302, 0 },
    { 112004, "XControlMeterComponent", 501302, 0 },
    { 112005, "XControlButtonComponent", 501303, 0 },
    { 112006, "XControlLedComponent", 501306, 0 },
    { 112007, "XControlMeterComponent", 501302, 0 },
    { 112008, "XControlMeterComponent", 501302, 0 },
    { 112009, "XControlDialComponent", 501301, 0 },
    { 112010, "XControlGraphComponent", 501309, 0 },
    { 112011, "XControlDialComponent", 501301, 0 },
    { 112012, "XControlPresetButtonComponent", 501308, 0 },
    { 112013, "XControlDialComponent", 501301, 0 },
    { 112014, "XControlDialComponent", 501301, 0 },
    { 112015, "XControlPresetUpdateComponent", 501310, 0 },
    { 112016, "XDrawingPageButtonComponent", 501307, 0 },
    { 112017, "XControlButtonComponent", 501303, 0 },
    { 112018, "XControlButtonComponent", 501303, 0 },
    { 112020, "XControlButtonComponent", 501303, 0 },
    { 112021, "XControlDialComponent", 501301, 0 },
    { 112100, "XDrawingLabelComponent", 501304, 0 },
    { 112101, "XDrawingImageComponent", 501305, 0 },
    { 112102, "XDrawingRectangleComponent", 501311, 0 },
    { 112103, "XDrawingLineComponent", 501314, 0 },
    { 112104, "XDrawingEllipseComponent", 501315, 0 },
    { 112105, "XDrawingWebBrowserComponent", 501316, 0 },
    { 113000, "XControlMiniButtonComponent", 501312, 0 },
    { 113001, "XControlMiniDialComponent", 501313, 0 },
    { 113002, "XControlMeterComponent", 501302, 0 },
    { 113003, "XControlTolvaControlComponent", 501319, 0 },
    { 113004, "XControlCANButtonComponent", 501320, 0 },
    { 113005, "XControlCANDialComponent", 501321, 0 },
    { 114000, "XProjectThirdPartyControlComponent", 9999999, 0 },
    { 114001, "XProjectScheduleComponent", 9999999, 0 },
    { 115000, "XControlButtonComponent", 501303, 0 },
    { 115001, "XControlDialComponent", 501301, 0 },
    { 115002, "XControlMeterComponent", 501302, 0 },
    { 115003, "XControlLedComponent", 501306, 0 },
    { 116000, "XControlButtonComponent", 501303, 0 },
    { 116001, "XControlDialComponent", 501301, 0 },
    { 116002, "XControlMeterComponent", 501302, 0 },
    { 116003, "XControlLedComponent", 501306, 0 },
    { 116004, "XControlTextBoxComponent", 501317, 0 },
    { 116005, "XControlCTLTextBoxComponent", 501318, 0 },
    { 116006, "XControlCTLTextEditorComponent", 501322, 0 },
    { 130001, "XProjectContainer", 9999999, 2 },
    { 130003, "XControlPanelPCContainer", 9999999, 0 },
    { 130004, "XControlPanelMiniContainer", 9999999, 0 },
    { 130005, "XSchematicContainer", 9999999, 2 },
    { 130007, "XControlPanelPCContainer", 9999999, 0 },
    { 130008, "XControlPanelMiniContainer", 9999999, 0 },
    { 130009, "XControlPanelTouchContainer", 9999999, 0 },
    { 130010, "XControlPanelPCContainer", 9999999, 0 },
    { 130012, "XKalimbreTouchDevice", 400004, 1 },
    { 130013, "XControlPanelTouchContainer", 9999999, 0 },
    { 130014, "XProjectWebServerContainer", 9999999, 1 },
    { 130015, "XControlPanelWebContainer", 9999999, 0 },
    { 130016, "XProjectThirdPartyControlContainer", 9999999, 1 },
    { 130017, "XProjectScheduleContainer", 9999999, 1 },
    { 130019, "XControlPanelPCContainer", 9999999, 0 },
    { 130020, "XOrvaneControlPanelContainer", 9999999, 0 },
    { 130021, "XExpandableControlPanelContainer", 9999999, 0 },
    { 130022, "XControlSchematicContainer", 9999999, 0 },
    { 130023, "XTolvaPanelContainer", 9999999, 0 },
    { 130024, "XControlPanelCANContainer", 9999999, 0 },
    { 130025, "XCANControllerContainer", 9999999, 0 },
    { 200000, "XKalConsoleDevice", 400001, 1 },
    { 200119, "XKalConsoleDevice", 400001, 1 },
    { 200238, "XKalConsoleDevice", 400001, 1 },
    { 210000, "XControlPanelMiniContainer", 9999999, 0 },
    { 210002, "XControlPanelMiniContainer", 9999999, 0 },
    { 210005, "XControlPanelMiniContainer", 9999999, 0 },
    { 215000, "XControlDisplay", 9999999, 0 },
    { 220000, "XProjectEditor", 9999999, 0 },
    { 220001, "XSchematicEditor", 9999999, 0 },
    { 220002, "XControlPanelEditor", 9999999, 0 },
    { 220003, "XControlPanelEditor", 9999999, 0 },
    { 220004, "XControlPanelEditor", 9999999, 0 },
    { 220005, "XMiniControlPanelEditor", 9999999, 0 },
    { 220006, "XControlPanelEditor", 9999999, 0 },
    { 220009, "XControlPanelEditor", 9999999, 0 },
    { 220013, "XControlPanelEditor", 9999999, 0 },
    { 220014, "XSM3rdPartyControlEditor", 9999999, 0 },
    { 220015, "XSchedulerEditor", 9999999, 0 },
    { 220017, "XControlSchematicEditor", 9999999, 0 },
    { 220018, "XTolvaControlPanelEditor", 9999999, 0 },
    { 220019, "XMiniControlPanelEditor", 9999999, 0 },
    { 230000, "XModulePreset", 9999999, 0 },
    { 230003, "XDSP3rdPartyControlList", 9999999, 0 },
    { 231000, "XComponentEditingAttributes", 9999999, 0 },
    { 231001, "XContainerEditingAttributes", 9999999, 0 },
    { 231002, "XDSPComponentEditingAttributes", 9999999, 0 },
    { 280000, "XLocalAudioIO", 500102, 0 },
    { 280001, "XLocalLogicIO", 500103, 0 },
    { 280002, "XSystemNetworkAudioIO", 501105, 0 },
    { 280003, "XSystemNetworkLogicIO", 501106, 0 },
    { 280004, "XSystemAudioIO", 501102, 0 },
    { 280005, "XSystemLogicIO", 501103, 0 },
    { 280006, "XLocalControlIO", 500104, 0 },
    { 280007, "XSystemNetworkControlIO", 501107, 0 },
    { 280008, "XSystemControlIO", 501104, 0 },
    { 280009, "XSystemEthernetIO", 501111, 0 },
    { 280010, "XSystemRS232IO", 501108, 0 },
    { 280011, "XSystemRS485IO", 501109, 0 },
    { 280012, "XSystemPotIO", 501110, 0 },
    { 280013, "XSystemDanteConnectionDetailIO", 501112, 0 },
    { 280014, "XDSPPhysicalAudioIO", 501113, 0 },
    { 280015, "XDSPPhysicalLogicIO", 501114, 0 },
    { 280016, "XDSPPhysicalControlIO", 501115, 0 },
    { 280017, "XCtlLogicIO", 500151, 0 },
    { 280018, "XCtlNumericIO", 500152, 0 },
    { 280019, "XCtlByteStreamIO", 500153, 0 },
    { 290000, "XLocalAudioLink", 500202, 0 },
    { 290001, "XLocalLogicLink", 500203, 0 },
    { 290002, "XSystemNetworkAudioLink", 501205, 0 },
    { 290003, "XSystemNetworkLogicLink", 501206, 0 },
    { 290004, "XSystemAudioLink", 501202, 0 },
    { 290005, "XSystemLogicLink", 501203, 0 },
    { 290006, "XLocalControlLink", 500204, 0 },
    { 290007, "XSystemNetworkControlLink", 501207, 0 },
    { 290008, "XSystemControlLink", 501204, 0 },
    { 290009, "XSystemEthernetLink", 501211, 0 },
    { 290010, "XSystemRS232Link", 501208, 0 },
    { 290011, "XSystemRS485Link", 501209, 0 },
    { 290012, "XSystemPotLink", 501210, 0 },
    { 290013, "XSystemDanteConnectionDetailLink", 501212, 0 },
    { 290014, "XCtlLogicLink", 500251, 0 },
    { 290015, "XCtlNumericLink", 500252, 0 },
    { 290016, "XCtlByteStreamLink", 500253, 0 },
    { 300000, "XDeviceProxy", 9999999, 0 },
    { 300001, "XKalimbreDeviceProxy", 9999999, 0 },
    { 300002, "XKalimbreDSPDeviceProxy", 9999999, 0 },
    { 300003, "XKalimbreMiniDeviceProxy", 9999999, 0 },
    { 300004, "XKalimbreTouchDeviceProxy", 9999999, 0 },
    { 300005, "XKalimbrePCDeviceProxy", 9999999, 0 },
    { 300006, "XDanteDeviceProxy", 9999999, 0 },
    { 300007, "XOrvaneDSPDeviceProxy", 9999999, 0 },
    { 300008, "XKalimbreSMDeviceProxy", 9999999, 0 },
    { 300009, "XOrvaneControlDeviceProxy", 9999999, 0 },
    { 300010, "XIP232DeviceProxy", 9999999, 0 },
    { 300011, "XGlintaDeviceProxy", 9999999, 0 },
    { 300012, "XTolvaDeviceProxy", 9999999, 0 },
    { 310001, "XDSPVelmarProxy", 9999999, 0 },
    { 310002, "XDSP3rdPartyProxy", 9999999, 0 },
    { 310003, "XDSPGenericProxy", 9999999, 0 },
    { 320000, "XPhysicalDevice", 400000, 0 },
    { 320001, "XKalimbrePhysicalDevice", 400001, 0 },
    { 320002, "XKalimbreDSPPhysicalDevice", 400002, 0 },
    { 320003, "XKalimbreMiniPhysicalDevice", 400003, 0 },
    { 320004, "XKalimbreTouchPhysicalDevice", 400004, 0 },
    { 320005, "XKalimbrePCPhysicalDevice", 400005, 0 },
    { 320006, "XKalimbreSMPhysicalDevice", 400005, 0 },
    { 320007, "XDantePhysicalDevice", 400007, 0 },
    { 320008, "XOrvaneDSPPhysicalDevice", 400008, 0 },
    { 320009, "XOrvaneControlPhysicalDevice", 400009, 0 },
    { 320010, "XIP232PhysicalDevice", 400011, 0 },
    { 320011, "XGlintaPhysicalDevice", 400009, 0 },
    { 320012, "XTolvaPhysicalDevice", 400013, 0 },
    { 400000, "XDeviceGUIComponent", 9999999, 0 },
    { 400001, "XKalimbreDeviceGUIComponent", 9999999, 0 },
    { 400002, "XKalimbreDSPDeviceGUIComponent", 9999999, 0 },
    { 400003, "XKalimbreMiniDeviceGUIComponent", 9999999, 0 },
    { 400004, "XKalimbreTouchDeviceGUIComponent", 9999999, 0 },
    { 400005, "XKalimbrePCDeviceGUIComponent", 9999999, 0 },
    { 400006, "XKalimbreSMDeviceGUIComponent", 9999999, 0 },
    { 400007, "XDanteDeviceGUIComponent", 9999999, 0 },
    { 400008, "XOrvaneDSPDeviceGUIComponent", 9999999, 0 },
    { 400009, "XOrvaneControlDeviceGUIComponent", 9999999, 0 },
    { 400010, "X3rdPartyDeviceGUIComponent", 9999999, 0 },
    { 400011, "XIP232DeviceGUIComponent", 9999999, 0 },
    { 400012, "XGenericDeviceGUIComponent", 9999999, 0 },
    { 400013, "XTolvaDeviceGUIComponent", 9999999, 0 },
    { 410000, "XNVDeviceGUIComponent", 9999999, 0 },
    { 410001, "XNVKalimbreDeviceGUIComponent", 9999999, 0 },
    { 410002, "XNVKalimbreDSPDeviceGUIComponent", 9999999, 0 },
    { 410003, "XNVKalimbreMiniDeviceGUIComponent", 9999999, 0 },
    { 410004, "XNVKalimbreTouchDeviceGUIComponent", 9999999, 0 },
    { 410005, "XNVKalimbrePCDeviceGUIComponent", 9999999, 0 },
    { 410006, "XNVKalimbreSMDeviceGUIComponent", 9999999, 0 },
    { 410007, "XNVDanteDeviceGUIComponent", 9999999, 0 },
    { 410008, "XNVOrvaneDSPDeviceGUIComponent", 9999999, 0 },
    { 410009, "XNVOrvaneControlDeviceGUIComponent", 9999999, 0 },
    { 410010, "XNVIP232DeviceGUIComponent", 9999999, 0 },
    { 410011, "XNVTolvaDeviceGUIComponent", 9999999, 0 },
    { 420000, "XDVDanteOverviewGUIComponent", 9999999, 0 },
    { 420001, "XDVDanteDetailGUIComponent", 9999999, 0 },
    { 420002, "XDVDanteHorTransmitterGUIComponent", 9999999, 0 },
    { 420003, "XDVDanteVerReceiverGUIComponent", 9999999, 0 },
    { 500000, "XGUIDSPModuleComponent", 9999999, 0 },
    { 500001, "XGUIDSPIOModuleComponent", 9999999, 0 },
    { 500002, "XGUIDSPPhysicalIOCardComponent", 9999999, 0 },
    { 500003, "XGUIDSPPhysicalIOCardComponent", 9999999, 0 },
    { 500004, "XGUICTLModuleComponent", 9999999, 0 },
    { 500005, "XGUICTLIOModuleComponent", 9999999, 0 },
    { 500006, "XGUICTLFeedbackModuleComponent", 9999999, 0 },
    { 500100, "XGUIIO", 9999999, 0 },
    { 500101, "XGUIDSPIO", 9999999, 0 },
    { 500102, "XGUIDSPLocalAudioIO", 9999999, 0 },
    { 500103, "XGUIDSPLocalLogicIO", 9999999, 0 },
    { 500104, "XGUIDSPLocalControlIO", 9999999, 0 },
    { 500150, "XGUICTLIO", 9999999, 0 },
    { 500151, "XGUICTLLogicIO", 9999999, 0 },
    { 500152, "XGUICTLNumericIO", 9999999, 0 },
    { 500153, "XGUICTLByteStreamIO", 9999999, 0 },
    { 500200, "XGUILink", 9999999, 0 },
    { 500201, "XGUIDSPLink", 9999999, 0 },
    { 500202, "XGUIDSPLocalAudioLink", 9999999, 0 },
    { 500203, "XGUIDSPLocalLogicLink", 9999999, 0 },
    { 500204, "XGUIDSPLocalControlLink", 9999999, 0 },
    { 500250, "XGUICTLLink", 9999999, 0 },
    { 500251, "XGUICTLLogicLink", 9999999, 0 },
    { 500252, "XGUICTLNumericLink", 9999999, 0 },
    { 500253, "XGUICTLByteStreamLink", 9999999, 0 },
    { 501000, "XGUISystemComponent", 9999999, 0 },
    { 501101, "XGUISystemIO", 9999999, 0 },
    { 501102, "XGUISystemAudioIO", 9999999, 0 },
    { 501103, "XGUISystemLogicIO", 9999999, 0 },
    { 501104, "XGUISystemControlIO", 9999999, 0 },
    { 501105, "XGUISystemNetworkAudioIO", 9999999, 0 },
    { 501106, "XGUISystemNetworkLogicIO", 9999999, 0 },
    { 501107, "XGUISystemNetworkControlIO", 9999999, 0 },
    { 501108, "XGUISystemRS232IO", 9999999, 0 },
    { 501109, "XGUISystemRS485IO", 9999999, 0 },
    { 501110, "XGUISystemPotIO", 9999999, 0 },
    { 501111, "XGUISystemEthernetIO", 9999999, 0 },
    { 501112, "XGUISystemDanteConnectionDetailIO", 9999999, 0 },
    { 501113, "XGUIDSPPhysicalAudioIO", 9999999, 0 },
    { 501114, "XGUIDSPPhysicalLogicIO", 9999999, 0 },
    { 501115, "XGUIDSPPhysicalControlIO", 9999999, 0 },
    { 501201, "XGUISystemLink", 9999999, 0 },
    { 501202, "XGUISystemLink", 9999999, 0 },
    { 501204, "XGUISystemLink", 9999999, 0 },
    { 501205, "XGUISystemNetworkLink", 9999999, 0 },
    { 501206, "XGUISystemNetworkLink", 9999999, 0 },
    { 501207, "XGUISystemNetworkLink", 9999999, 0 },
    { 501208, "XGUISystemLink", 9999999, 0 },
    { 501209, "XGUISystemLink", 9999999, 0 },
    { 501211, "XGUISystemLink", 9999999, 0 },
    { 501212, "XGUISystemDanteConnectionDetailLink", 9999999, 0 },
    { 501301, "XGUIControlDialComponent", 9999999, 0 },
    { 501302, "XGUIControlMeterComponent", 9999999, 0 },
    { 501303, "XGUIControlButtonComponent", 9999999, 0 },
    { 501304, "XGUIDrawingLabelComponent", 9999999, 0 },
    { 501305, "XGUIDrawingImageComponent", 9999999, 0 },
    { 501306, "XGUIControlLedComponent", 9999999, 0 },
    { 501307, "XGUIDrawingPageButtonComponent", 9999999, 0 },
    { 501308, "XGUIControlPresetButtonComponent", 9999999, 0 },
    { 501309, "XGUIControlGraphComponent", 9999999, 0 },
    { 501310, "XGUIControlPresetUpdateComponent", 9999999, 0 },
    { 501311, "XGUIDrawingRectangleComponent", 9999999, 0 },
    { 501312, "XGUIControlMiniButtonComponent", 9999999, 0 },
    { 501313, "XGUIControlMiniDialComponent", 9999999, 0 },
    { 501314, "XGUIDrawingLineComponent", 9999999, 0 },
    { 501315, "XGUIDrawingEllipseComponent", 9999999, 0 },
    { 501316, "XGUIDrawingWebBrowserComponent", 9999999, 0 },
    { 501317, "XGUIControlTextBoxComponent", 9999999, 0 },
    { 501318, "XGUIControlCTLTextBoxComponent", 9999999, 0 },
    { 501319, "XGUIControlTolvaComponent", 9999999, 0 },
    { 501320, "XGUIControlCANButtonComponent", 9999999, 0 },
    { 501321, "XGUIControlCANDialComponent", 9999999, 0 },
    { 501322, "XGUIControlCTLTextEditorComponent", 9999999, 0 },
    { 600000, "XDeviceIOCard", 9999999, 0 },
    { 600014, "XDeviceIOCard", 9999999, 0 },
    { 600029, "XDeviceIOCard", 9999999, 0 },
    { 600100, "XDeviceIOCard", 9999999, 0 },
    { 600119, "XDeviceIOCard", 9999999, 0 },
    { 600139, "XDeviceIOCard", 9999999, 0 },
    { 601000, "XDeviceIOCard", 9999999, 0 },
    { 601047, "XDeviceIOCard", 9999999, 0 },
    { 601095, "XDeviceIOCard", 9999999, 0 },
    { 700000, "XKalimbreDSPDevice", 400002, 0 },
    { 700019, "XKalimbreDSPDevice", 400002, 0 },
    { 700039, "XKalimbreDSPDevice", 400002, 0 },
    { 700050, "XKalimbreDSPDevice", 400002, 0 },
    { 700053, "XKalimbreDSPDevice", 400002, 0 },
    { 700056, "XKalimbreDSPDevice", 400002, 0 },
    { 700057, "XDanteDevice", 400007, 0 },
    { 700058, "XDanteDevice", 400007, 0 },
    { 700059, "XDanteDevice", 400007, 0 },
    { 700070, "XKalimbreSMDevice", 400006, 0 },
    { 700071, "XKalimbreDSPDevice", 400002, 0 },
    { 700074, "XKalimbreDSPDevice", 400002, 0 },
    { 700077, "XKalimbreDSPDevice", 400002, 0 },
    { 700100, "XKalimbrePCDevice", 400005, 1 },
    { 700101, "XKalimbrePCDevice", 400005, 1 },
    { 700103, "XKalimbrePCDevice", 400005, 1 },
    { 700104, "XKalimbreTouchDevice", 400004, 1 },
    { 700110, "XKalimbreMiniDevice", 400003, 0 },
    { 700112, "XKalimbreMiniDevice", 400003, 0 },
    { 700114, "XKalimbreMiniDevice", 400003, 0 },
    { 700150, "XKalimbreDSPDevice", 400002, 0 },
    { 700156, "XKalimbreDSPDevice", 400002, 0 },
    { 700163, "XKalimbreDSPDevice", 400002, 0 },
    { 700164, "XKalimbreSMDevice", 400006, 0 },
    { 700165, "XOrvaneControlDevice", 400009, 1 },
    { 700166, "XOrvaneControlDevice", 400009, 1 },
    { 700170, "XKalimbrePCDevice", 400005, 1 },
    { 700171, "XKalimbrePCDevice", 400005, 1 },
    { 700172, "XKalimbreTouchDevice", 400004, 1 },
    { 700173, "XKalimbreMiniDevice", 400003, 0 },
    { 700175, "XKalimbreMiniDevice", 400003, 0 },
    { 700177, "XKalimbreMiniDevice", 400003, 0 },
    { 700200, "XKalimbrePCDevice", 400005, 1 },
    { 700201, "XKalimbrePCDevice", 400005, 1 },
    { 700202, "XKalimbreDSPDevice", 400002, 0 },
    { 700205, "XKalimbreDSPDevice", 400002, 0 },
    { 700209, "XKalimbreDSPDevice", 400002, 0 },
    { 700210, "XKalimbreMiniDevice", 400003, 0 },
    { 700211, "XKalimbreTouchDevice", 400004, 1 },
    { 700250, "XKalimbreDSPDevice", 400002, 0 },
    { 700255, "XKalimbreDSPDevice", 400002, 0 },
    { 700260, "XKalimbreDSPDevice", 400002, 0 },
    { 700270, "XKalimbreDSPDevice", 400002, 0 },
    { 700271, "XKalimbreDSPDevice", 400002, 0 },
    { 700300, "XKalimbreDSPDevice", 400002, 0 },
    { 700301, "XKalimbrePCDevice", 400005, 1 },
    { 700302, "XKalimbrePCDevice", 400005, 1 },
    { 700303, "XKalimbreTouchDevice", 400004, 1 },
    { 700350, "XKalimbrePCDevice", 400005, 1 },
    { 700351, "XKalimbrePCDevice", 400005, 1 },
    { 700352, "XKalimbreDSPDevice", 400002, 0 },
    { 700356, "XKalimbreDSPDevice", 400002, 0 },
    { 700360, "XKalimbreDSPDevice", 400002, 0 },
    { 700361, "XKalimbreTouchDevice", 400004, 1 },
    { 700362, "XKalimbreMiniDevice", 400003, 0 },
    { 700364, "XKalimbreMiniDevice", 400003, 0 },
    { 700366, "XKalimbreMiniDevice", 400003, 0 },
    { 700367, "XKalimbreDSPDevice", 400002, 0 },
    { 700372, "XKalimbreDSPDevice", 400002, 0 },
    { 700377, "XKalimbreDSPDevice", 400002, 0 },
    { 700400, "XKalimbrePCDevice", 400005, 1 },
    { 700401, "XKalimbrePCDevice", 400005, 1 },
    { 700402, "XKalimbreDSPDevice", 400002, 0 },
    { 700404, "XKalimbreDSPDevice", 400002, 0 },
    { 700407, "XKalimbreDSPDevice", 400002, 0 },
    { 700408, "XKalimbreMiniDevice", 400003, 0 },
    { 700409, "XKalimbreTouchDevice", 400004, 1 },
    { 700450, "XKalimbrePCDevice", 400005, 1 },
    { 700451, "XKalimbrePCDevice", 400005, 1 },
    { 700452, "XKalimbreTouchDevice", 400004, 1 },
    { 700453, "XKalimbreDSPDevice", 400002, 0 },
    { 700466, "XKalimbreDSPDevice", 400002, 0 },
    { 700479, "XKalimbreDSPDevice", 400002, 0 },
    { 700480, "XKalimbreMiniDevice", 400003, 0 },
    { 700481, "XKalimbreDSPDevice", 400002, 0 },
    { 700500, "XKalimbreDSPDevice", 400002, 0 },
    { 700550, "XKalimbreDSPDevice", 400002, 0 },
    { 700600, "XKalimbrePCDevice", 400005, 1 },
    { 700601, "XKalimbrePCDevice", 400005, 1 },
    { 700610, "XKalimbreDSPDevice", 400002, 0 },
    { 700620, "XKalimbreDSPDevice", 400002, 0 },
    { 700630, "XKalimbreDSPDevice", 400002, 0 },
    { 700640, "XKalimbreMiniDevice", 400003, 0 },
    { 700641, "XKalimbreMiniDevice", 400003, 0 },
    { 700642, "XKalimbreTouchDevice", 400004, 1 },
    { 700700, "XOrvaneDSPDevice", 400008, 0 },
    { 701000, "XKalimbrePCDevice", 400005, 1 },
    { 701001, "XOrvaneDSPDevice", 400008, 0 },
    { 701002, "XDanteDevice", 400007, 0 },
    { 701003, "XOrvaneControlDevice", 400009, 1 },
    { 701004, "XGenericDevice", 400012, 0 },
    { 701005, "X3rdPartyDevice", 400010, 0 },
    { 701006, "XGenericDevice", 400012, 0 },
    { 701007, "XGenericDevice", 400012, 0 },
    { 701008, "XOrvaneDSPDevice", 400008, 1 },
    { 701009, "XOrvaneDSPDevice", 400008, 1 },
    { 701011, "XOrvaneDSPDevice", 400008, 1 },
    { 701012, "XOrvaneControlDevice", 400009, 1 },
    { 701013, "XOrvaneControlDevice", 400009, 1 },
    { 701015, "XOrvaneControlDevice", 400009, 1 },
    { 701016, "XOrvaneDSPDevice", 400008, 1 },
    { 701018, "XOrvaneDSPDevice", 400008, 1 },
    { 701020, "XOrvaneDSPDevice", 400008, 1 },
    { 701021, "XTolvaDevice", 400013, 1 },
    { 701022, "XOrvaneDSPDevice", 400008, 1 },
    { 702000, "XDanteConnectionDetailDevice", 420001, 0 },
    { 702101, "XOrvaneDSPDevice", 400008, 0 },
    { 702102, "XOrvaneDSPDevice", 400008, 0 },
    { 800000, "XCTLLogicIOModuleComponent", 500005, 0 },
    { 800001, "XCTLNumericIOModuleComponent", 500005, 0 },
    { 800002, "XCTLBTCPIN_CComponent", 500004, 0 },
    { 800003, "XCTLBUDPIN_CComponent", 500004, 0 },
    { 800004, "XCTLBTCPOUTCComponent", 500004, 0 },
    { 800005, "XCTLBUDPOUTCComponent", 500004, 0 },
    { 800006, "XCTLBinaryIOModuleComponent", 500005, 0 },
    { 800100, "XCTLAND____CComponent", 500004, 0 },
    { 800101, "XCTLOR_____CComponent", 500004, 0 },
    { 800102, "XCTLNOT____CComponent", 500004, 0 },
    { 800103, "XCTLXOR____CComponent", 500004, 0 },
    { 800104, "XCTLLDELAY_CComponent", 500004, 0 },
    { 800105, "XCTLLTIMER_CComponent", 500004, 0 },
    { 800106, "XCTLLTRIG__CComponent", 500004, 0 },
    { 800107, "XCTLLFLICK_CComponent", 500004, 0 },
    { 800108, "XCTLLFLIPF_CComponent", 500004, 0 },
    { 800300, "XCTLNCONST_CComponent", 500004, 0 },
    { 800301, "XCTLNRCONV_CComponent", 500004, 0 },
    { 800302, "XCTLNIF____CComponent", 500004, 0 },
    { 800303, "XCTLNDELAY_CComponent", 500004, 0 },
    { 800304, "XCTLNADD___CComponent", 500004, 0 },
    { 800305, "XCTLNSUB___CComponent", 500004, 0 },
    { 800306, "XCTLNMULT__CComponent", 500004, 0 },
    { 800307, "XCTLNDIV___CComponent", 500004, 0 },
    { 800309, "XCTLNINC___CComponent", 500004, 0 },
    { 800311, "XCTLNBUFFERCComponent", 500004, 0 },
    { 800312, "XCTLNINSEL_CComponent", 500004, 0 },
    { 800313, "XCTLNOUTSELCComponent", 500004, 0 },
    { 800314, "XCTLNQUEUE_CComponent", 500004, 0 },
    { 800400, "XCTLBCONST_CComponent", 500004, 0 },
    { 800401, "XCTLBEXTRA_CComponent", 500004, 0 },
    { 800402, "XCTLBCOMB__CComponent", 500004, 0 },
    { 800403, "XCTLBIF____CComponent", 500004, 0 },
    { 800404, "XCTLBDELAY_CComponent", 500004, 0 },
    { 800405, "XCTLBBUFFERCComponent", 500004, 0 },
    { 800406, "XCTLBINSEL_CComponent", 500004, 0 },
    { 800407, "XCTLBOUTSELCComponent", 500004, 0 },
    { 800408, "XCTLBEXVAR_CComponent", 500004, 0 },
    { 800409, "XCTLBQUEUE_CComponent", 500004, 0 },
    { 800501, "XCTLLTON___CComponent", 500004, 0 },
    { 800502, "XCTLLTOB___CComponent", 500004, 0 },
    { 800503, "XCTLNTOL___CComponent", 500004, 0 },
    { 800504, "XCTLNTOB___CComponent", 500004, 0 },
    { 800505, "XCTLNTOBS__CComponent", 500004, 0 },
    { 800506, "XCTLBTOL___CComponent", 500004, 0 },
    { 800507, "XCTLBTON___CComponent", 500004, 0 },
    { 800508, "XCTLBSTON__CComponent", 500004, 0 },
    { 800600, "XCTLLFB____CComponent", 500006, 0 },
    { 800601, "XCTLNFB____CComponent", 500006, 0 },
    { 800602, "XCTLBFB____CComponent", 500006, 0 },
    { 800603, "XCTLLSTORE_CComponent", 500004, 0 },
    { 800604, "XCTLNSTORE_CComponent", 500004, 0 },
    { 800605, "XCTLBSTORE_CComponent", 500004, 0 },
    { 800700, "XCTLUIBTN__CComponent", 500004, 0 },
    { 800701, "XCTLUISLID_CComponent", 500004, 0 },
    { 800702, "XCTLUIMBTN_CComponent", 500004, 0 },
    { 800703, "XCTLUIRBTN_CComponent", 500004, 0 },
    { 800800, "XCTLULUA___CComponent", 500004, 0 },
    { 900001, "XDanteDevice", 400007, 0 },
    { 900003, "XDanteDevice", 400007, 0 },
    { 900006, "XDanteDevice", 400007, 0 },
    { 950000, "XDanteDevice", 400007, 0 },
    { 1474999, "XDanteDevice", 400007, 0 },
    { 1999999, "XDanteDevice", 400007, 0 },
    };

    // Stands in for every class that no subsystem builds yet: records what the factory did.
    class StandIn : public XBaseObject, public XBaseContainer
    {
    public:
        // Runs the base initialize first, then records what the factory had set by then: objectID
        // and parent must already hold the requested values when initialize runs.
        void XobjectInitialize() override
        {
            XBaseObject::XobjectInitialize();
            idAtInitialize = objectID;
            parentAtInitialize = parent;
            // A value no row uses, so the later guiObjectID check fails unless the table value is
            // written after initialize returns.
            guiObjectID = 12345;   // the factory sets the table value afterwards
            // Counted so the test can require exactly one initialize per creation.
            ++initializeCount;
        }

        VelmarObjectID idAtInitialize = 0;
        const XBaseObject* parentAtInitialize = nullptr;
        int initializeCount = 0;
        // The extra pointer the creator received, compared with what the test passed.
        const void* extra = nullptr;
    };

    // Has the creator signature the factory calls, taking only the extra pointer; the factory
    // fills in the ID and parent, which StandIn records at initialize.
    XBaseObject* createStandIn (const void* extra)
    {
        auto* object = new StandIn();
        object->extra = extra;
        return object;
    }

    void registerStandIns()
    {
        for (const auto& row : XObjectIDTable::XgetRows())
            if (row.className != nullptr && XObjectFactory::XgetCreator (row.className) == nullptr)
                XObjectFactory::XregisterCreator (row.className, &createStandIn);
    }
}

TEST (XObjectIDTableTest, RangesAreOrderedAndDisjoint)
{
    // The whole table, one row per range, in stored order.
    const auto& rows = XObjectIDTable::XgetRows();
    ASSERT_FALSE (rows.empty());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // A range may hold a single ID (first equal to last) but may not be reversed.
        EXPECT_LE (rows[i].first, rows[i].last) << rows[i].first;
        if (i + 1 < rows.size())
        {
            // Each range must end before the next starts, so rows are in ascending order and an ID
            // matches at most one row.
            EXPECT_LT (rows[i].last, rows[i + 1].first) << rows[i].last << " overlaps " << rows[i + 1].first;
        }
    }
}

TEST (XObjectIDTableTest, EveryRangeGivesItsClassGuiCounterpartAndScope)
{
    // Registered first so every row below, including classes no subsystem builds, yields an object
    // to inspect.
    registerStandIns();
    // A plain base object as parent; the factory only records it, as the independence test shows.
    XBaseObject parent;
    int sentinel = 0;
    // The kinds built with a model or a container get one (the classes already built read it).
    TestSizable model;
    // Passed to the rows that show or edit a container.
    TestContainer shown;
    // Physical devices wrap a device proxy; device proxies take (and own) an identity.
    XDeviceProxy::Ptr deviceProxy (new XDeviceProxy (nullptr));

    for (const auto& e : C_expected)
    {
        // Failures name the ID being built, since the loop covers every range.
        SCOPED_TRACE (e.id);
        // Each listed ID must find a row that does not refuse it.
        const auto row = XObjectIDTable::XfindRow (e.id);
        ASSERT_EQ (row.refusal, XObjectIDTable::XREFUSAL_NONE);
        EXPECT_STREQ (row.className, e.className);
        EXPECT_EQ (row.guiObjectID, e.guiObjectID);
        // Scope is compared as a number against the 0, 1 and 2 in the expected table.
        EXPECT_EQ ((int) row.scope, e.scope);

        const void* extra = &sentinel;
        // extra is void*, so each object is first cast to the base the receiving class takes
        // (XBaseObject*, XBaseContainer*, XDeviceID*); with multiple inheritance a derived pointer
        // turned straight into void* can hold a different address than that base.
        if (row.extra == XObjectIDTable::XEXTRA_MODEL_OBJECT)
            extra = static_cast<XBaseObject*> (&model);
        else if (row.extra == XObjectIDTable::XEXTRA_CONTAINER_TO_SHOW || row.extra == XObjectIDTable::XEXTRA_CONTAINER_TO_EDIT)
            extra = static_cast<XBaseContainer*> (&shown);
        else if (row.extra == XObjectIDTable::XEXTRA_DEVICE_PROXY)
            extra = deviceProxy.get();
        else if (row.extra == XObjectIDTable::XEXTRA_PHYSICAL_DEVICE)
            extra = nullptr;   // a design device made for no physical device
        // Declared outside the if so the identity lives until the object built from it has been
        // checked.
        std::unique_ptr<XKalimbreDeviceID> identity;
        if (row.extra == XObjectIDTable::XEXTRA_DEVICE_IDENTITY)
        {
            // A fresh identity for every row, since a real proxy takes ownership of the one it
            // gets.
            identity = std::make_unique<XKalimbreDeviceID>();
            extra = static_cast<XDeviceID*> (identity.get());
        }
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (e.id, &parent, extra));
        ASSERT_NE (object, nullptr);
        // A real device proxy owns the identity it was given.
        if (dynamic_cast<XDeviceProxy*> (object.get()) != nullptr)
            identity.release();
        EXPECT_EQ (object->objectID, e.id);
        EXPECT_EQ (object->parent, &parent);
        EXPECT_EQ (object->guiObjectID, e.guiObjectID);

        if (auto* standIn = dynamic_cast<StandIn*> (object.get()))
        {
            EXPECT_EQ (standIn->idAtInitialize, e.id);
            EXPECT_EQ (standIn->parentAtInitialize, &parent);
            // One initialize per creation; a second call would give 2.
            EXPECT_EQ (standIn->initializeCount, 1);
            // The factory hands the creator exactly the pointer the test passed, including the
            // sentinel.
            EXPECT_EQ (standIn->extra, extra);
            // Scope decides the container parts: 1 or 2 gives a name registry, and only 2 adds an
            // ID allocator.
            EXPECT_EQ (standIn->nameRegistry != nullptr, e.scope >= 1);
            EXPECT_EQ (standIn->idAllocator != nullptr, e.scope == 2);
        }
    }
}

TEST (XObjectIDTableTest, TheTablesQuirks)
{
    // Same class, different GUI counterpart or scope; same class for two IDs.
    EXPECT_EQ (XObjectIDTable::XfindRow (137).guiObjectID, 500002);
    // 137 builds the common DSP class and 65520 a trigger card, yet their GUI IDs are 500002 and
    // 500003, where most XDSPCompilableComponent rows take 500000.
    EXPECT_EQ (XObjectIDTable::XfindRow (65520).guiObjectID, 500003);
    // 65533 falls inside the system component range that starts at 65532.
    EXPECT_STREQ (XObjectIDTable::XfindRow (65533).className, "XSystemComponent");
    // Label IDs in two separate ranges, 70010 and 112100, build the same class.
    EXPECT_STREQ (XObjectIDTable::XfindRow (70010).className, XObjectIDTable::XfindRow (112100).className);
    // 130012 sits among the container IDs yet builds a touch device with the touch device GUI ID
    // 400004.
    EXPECT_EQ (XObjectIDTable::XfindRow (130012).guiObjectID, 400004);
    // 320006 takes 400005, the GUI ID of 320005, while the design device at 700164 takes 400006.
    EXPECT_EQ (XObjectIDTable::XfindRow (320006).guiObjectID, 400005);
    EXPECT_EQ (XObjectIDTable::XfindRow (700164).guiObjectID, 400006);
    // 320011 shares 400009 with 320009.
    EXPECT_EQ (XObjectIDTable::XfindRow (320011).guiObjectID, 400009);
    // 701008 and 701001 both build XOrvaneDSPDevice, yet only 701008 gets a name registry.
    EXPECT_EQ (XObjectIDTable::XfindRow (701008).scope, XObjectIDTable::XSCOPE_NAME);
    EXPECT_EQ (XObjectIDTable::XfindRow (701001).scope, XObjectIDTable::XSCOPE_NONE);
    EXPECT_EQ (XObjectIDTable::XfindRow (702000).guiObjectID, 420001);
    // 1234567 lies in the range whose first, inner and last IDs are listed as 950000, 1474999 and
    // 1999999.
    EXPECT_STREQ (XObjectIDTable::XfindRow (1234567).className, "XDanteDevice");
    // 500002 and 500003 are separate rows for one class.
    EXPECT_EQ (XObjectIDTable::XfindRow (500003).className, XObjectIDTable::XfindRow (500002).className);

    // Of all containers only the project and schematic containers get an ID allocator.
    int withIDs = 0;
    for (const auto& row : XObjectIDTable::XgetRows())
        if (row.scope == XObjectIDTable::XSCOPE_NAME_AND_ID)
        {
            ++withIDs;
            // Any other row with this scope names itself in the failure.
            EXPECT_TRUE (row.first == 130001 || row.first == 130005) << row.first;
        }
    // Exactly two rows have name-and-ID scope.
    EXPECT_EQ (withIDs, 2);

    // The extra pointer of the kinds that take one.
    EXPECT_EQ (XObjectIDTable::XfindRow (300011).extra, XObjectIDTable::XEXTRA_DEVICE_IDENTITY);
    // A physical device row takes a device proxy.
    EXPECT_EQ (XObjectIDTable::XfindRow (320003).extra, XObjectIDTable::XEXTRA_DEVICE_PROXY);
    // 200100 lies in the range from 200000 to 200238 and takes a physical device, which the loop
    // above passes as null.
    EXPECT_EQ (XObjectIDTable::XfindRow (200100).extra, XObjectIDTable::XEXTRA_PHYSICAL_DEVICE);
    // A GUI link row takes the model object it shows.
    EXPECT_EQ (XObjectIDTable::XfindRow (501212).extra, XObjectIDTable::XEXTRA_MODEL_OBJECT);
    EXPECT_EQ (XObjectIDTable::XfindRow (215000).extra, XObjectIDTable::XEXTRA_CONTAINER_TO_SHOW);
    EXPECT_EQ (XObjectIDTable::XfindRow (220019).extra, XObjectIDTable::XEXTRA_CONTAINER_TO_EDIT);
    // IO card rows take a board definition; the loop above passes them the sentinel.
    EXPECT_EQ (XObjectIDTable::XfindRow (601095).extra, XObjectIDTable::XEXTRA_IO_BOARD_DEFINITION);
    // 800800, the last control component, takes no extra.
    EXPECT_EQ (XObjectIDTable::XfindRow (800800).extra, XObjectIDTable::XEXTRA_NONE);
}

TEST (XObjectFactoryTest, RefusedIDsWriteTheirExactLines)
{
    registerStandIns();
    // The three refusal messages; the ID is appended to each.
    const juce::String notImplemented ("XBaseObject->XcreateObject: Not Yet Implemented object ID ");
    const juce::String processor ("XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID ");
    const juce::String unknown ("XBaseObject->XcreateObject: Unknown object ID ");

    struct Case { VelmarObjectID id; int kind; };   // 1 not implemented, 2 processor, 3 unlisted
    // Kind 1 covers IDs the table lists but refuses, including 0; kind 2 the processor range
    // 610000 to 610016; kind 3 IDs in no row, mostly one step outside a range (524 between 523 and
    // 525, 949999 below 950000, 610017 past 610016, 800308 and 800310 in gaps of the control
    // range), plus -1 and 2147483647.
    const Case cases[] = {
        { 0, 1 }, { 120000, 1 }, { 130000, 1 }, { 130002, 1 }, { 130006, 1 }, { 130011, 1 }, { 130018, 1 },
        { 220016, 1 }, { 230001, 1 }, { 230002, 1 }, { 240000, 1 }, { 240020, 1 }, { 240040, 1 },
        { 243000, 1 }, { 243010, 1 }, { 243020, 1 }, { 245000, 1 }, { 245001, 1 }, { 245010, 1 },
        { 310000, 1 }, { 2000000, 1 }, { 2999999, 1 }, { 3999999, 1 },
        { 610000, 2 }, { 610008, 2 }, { 610016, 2 },
        { -1, 3 }, { 524, 3 }, { 1000, 3 }, { 949999, 3 }, { 4000000, 3 }, { 800308, 3 }, { 800310, 3 },
        { 245002, 3 }, { 610017, 3 }, { 240041, 3 }, { 2147483647, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // A fresh capture per case, so each ID's lines are compared alone.
        LogCapture log;
        // Every refused ID yields null.
        EXPECT_EQ (XBaseObject::XcreateObject (c.id, nullptr, nullptr), nullptr);
        const juce::String id (c.id);
        juce::StringArray expected;
        // A processor or unlisted ID logs its own line first; every case then ends with the "Not
        // Yet Implemented" line, so ID 524 logs "Unknown object ID 524" and then "Not Yet
        // Implemented object ID 524".
        if (c.kind == 2)
            expected.add (processor + id);
        if (c.kind == 3)
            expected.add (unknown + id);
        expected.add (notImplemented + id);
        // Equal line lists mean no extra or missing log output.
        EXPECT_EQ (toLines (log.lines()), toLines (expected));
    }
}

TEST (XObjectFactoryTest, ObjectsAreIndependentAndParentsAreOnlyRecorded)
{
    registerStandIns();
    TestContainer container;
    // Initialized before being used as a parent.
    container.XobjectInitialize();

    // Two creations of the project container ID, whose scope gives each a name registry and an ID
    // allocator.
    std::unique_ptr<XBaseObject> a (XBaseObject::XcreateObject (130001, &container, nullptr));
    std::unique_ptr<XBaseObject> b (XBaseObject::XcreateObject (130001, &container, nullptr));
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    // Each call builds a new object.
    EXPECT_NE (a.get(), b.get());
    // A parent is recorded on the new object but gains no children.
    EXPECT_EQ (container.children.size(), 0);

    auto* ca = dynamic_cast<XBaseContainer*> (a.get());
    auto* cb = dynamic_cast<XBaseContainer*> (b.get());
    // Scope 2 makes both parts present.
    ASSERT_NE (ca->nameRegistry, nullptr);
    ASSERT_NE (ca->idAllocator, nullptr);
    // Each object gets its own registry and allocator rather than a shared one.
    EXPECT_NE (ca->nameRegistry.get(), cb->nameRegistry.get());
    EXPECT_NE (ca->idAllocator.get(), cb->idAllocator.get());
}

TEST (XObjectFactoryTest, EditingAttributesAreBuiltByTheModel)
{
    for (VelmarObjectID id : { 231000, 231001 })
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* record = dynamic_cast<XComponentEditingAttributes*> (object.get());
        ASSERT_NE (record, nullptr) << id;
        EXPECT_EQ (record->objectID, id);
        // A fresh record starts with these defaults: no GUI ID, display order -1, zero position
        // and size, scale 1.
        EXPECT_EQ (record->guiObjectID, VELMAR_NO_OBJECT_ID);
        EXPECT_EQ (record->displayOrder, -1);
        EXPECT_EQ (record->x, 0);
        EXPECT_EQ (record->height, 0);
        EXPECT_EQ (record->scale, 1.0);
        // Only 231001 builds the container subclass.
        EXPECT_EQ (id == 231001, dynamic_cast<XContainerEditingAttributes*> (object.get()) != nullptr);
    }
}

TEST (XObjectFactoryTest, ATabledClassThatNoSubsystemBuildsIsRefused)
{
    // A null creator leaves this tabled class with none, so its ID is refused with the single "Not
    // Yet Implemented" line; no "Unknown" line appears because the ID has a row.
    XObjectFactory::XregisterCreator ("XControlDisplay", nullptr);
    LogCapture log;
    EXPECT_EQ (XBaseObject::XcreateObject (215000, nullptr, nullptr), nullptr);
    EXPECT_EQ (toLines (log.lines()), toLines (juce::StringArray ("XBaseObject->XcreateObject: Not Yet Implemented object ID 215000")));
}

} // namespace xobjectfactorytest
