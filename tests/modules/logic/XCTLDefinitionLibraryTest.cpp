/*
 * Checks the control-logic definition library against C_library, a text table of every module
 * description. parseTable turns the table into Definition records with their Parameter records.
 * Each record is then compared with the definition the library manager returns for its ID: names,
 * flags, point counts and labels on every dimension, allowed group counts, and each parameter's
 * attributes. checkScriptTemplate checks the script default by its shape rather than its text. A
 * second test reads the embedded XML resource as raw bytes to check its line ends and one
 * parameter's range attributes. A third builds each module kind through the object factory and
 * checks its kind flags.
 */
#include "modules/logic/LogicModuleTestSupport.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XParameterDefinition.h"
#include "foundation/XResources.h"

namespace xctldefinitionlibrarytest
{

using namespace logictest;

namespace
{
    // The logic module library as the module descriptions give it, one definition per line:
    //   ID|NAME|DESC|CAT1|DISPLAY_ORDER|flags (S source, O output, H hidden, - none)|allowed
    //   counts|IO counts "G_g_T_t_DIR=n[label,label]" separated by ';'
    // and one parameter per indented line:
    //   ID|NAME|VT|DEFAULT (~ none)|D_MIN..D_MAX/D_STEP (- none)|MODTYPE|DUPLICATE_POLICY|extras
    // with extras separated by ';': U=unit, P=precision, NP (no preset), S=strings of
    // MAP_STR separated by ','.
    const char* const C_library = R"(
850000|ORVANLG0|Orvane Device Hardware Component|HIDDEN|1004|H|-|
  3|Serial Input Binary|4||-|0|CHANNEL|NP
  4|Serial Input Comparison Binary|4||-|0|CHANNEL|NP
  5|Logic Trigger Serial Output Binary|4||-|0|CHANNEL|NP
  6|Serial Output Binary|4||-|0|CHANNEL|NP
800000|LIN____C|Logic Input/Output|HIDDEN|100|-|IN_1|G_1_T_17_IN=1[Control];G_1_T_17_OUT=1[Read]
  0|State|1|0|0..1/1|9|MODULE|
800001|NIN____C|Numeric Input/Output|HIDDEN|101|-|IN_1|G_1_T_18_IN=1[Control];G_1_T_18_OUT=1[Read]
  0|Numeric Value|2|0.0|-|9|MODULE|
800006|BIN____C|Binary Input/Output|HIDDEN|100|-|IN_1|G_1_T_19_IN=1[Control];G_1_T_19_OUT=1[Read]
  0|Byte Stream|4|0|../1|9|MODULE|
800002|BTCPIN_C|TCP Server (Binary Input)|CTL_NETWORKIO|104|-|IN_1|G_1_T_19_IN=1[Tx];G_1_T_19_OUT=1[Rx]
  0|Tx Byte Stream Value|4||-|9|MODULE|
  1|Rx Byte Stream Value|4||-|9|MODULE|
  2|TCP Port|0|0|1024..49151/1|0|MODULE|
  3|Tx Dest.|0|0|0..1/1|0|MODULE|S=To all connected client,To last received client
  4|Connection Timeout|0|0|0..3/1|0|MODULE|S=10 sec,1 min,5 min,Never
800003|BUDPIN_C|UDP Server (Binary Input)|CTL_NETWORKIO|105|S|IN_1|G_1_T_19_OUT=1[]
  0|Byte Stream Value|4||-|9|MODULE|
  1|UDP Port|2||-|0|MODULE|
800004|BTCPOUTC|TCP Client Connection (Input/Output)|CTL_NETWORKIO|124|-|IN_1|G_0_T_19_IN=1[Tx];G_0_T_19_OUT=1[Rx];G_1_T_17_OUT=2[Connecting,Connected]
  0|Tx Stream Value|4||-|9|MODULE|
  1|Rx Stream Value|4||-|9|MODULE|
  2|Connecting|1|0|0..1/1|9|MODULE|
  3|Connected|1|0|0..1/1|9|MODULE|
  4|IP Address|3||-|0|MODULE|
  5|TCP Port|2||-|0|MODULE|
  6|Keep Connected|1|1|0..1|0|MODULE|S=Disconnect when idle,Keep Connected
800005|BUDPOUTC|UDP Client (Binary Output)|CTL_NETWORKIO|125|O|IN_1|G_1_T_19_IN=1[]
  0|Byte Stream Value|4||-|9|MODULE|
  1|IP Address|3||-|0|MODULE|
  2|UDP Remote Port|2||-|0|MODULE|
  3|UDP Local Port|2||-|0|MODULE|
800100|AND____C|Logic AND|CTL_LOGICS|1000|-|IN_2_TO_64 OUT_1|G_1_T_17_IN=1[];G_2_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|MODULE|
800101|OR_____C|Logic OR|CTL_LOGICS|1001|-|IN_2_TO_64 OUT_1|G_1_T_17_IN=1[];G_2_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|MODULE|
800102|NOT____C|Logic NOT|CTL_LOGICS|1002|-|IN_1_TO_64 OUT_1|G_1_T_17_IN=1[];G_1_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|CHANNEL|
800103|XOR____C|Logic Exclusive OR|CTL_LOGICS|1003|-|IN_2_TO_64 OUT_1|G_1_T_17_IN=1[];G_2_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|MODULE|
800104|LDELAY_C|Logic Delay|CTL_LOGICS|1004|-|IN_1_TO_64|G_1_T_17_IN=1[];G_1_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|CHANNEL|
  2|On Time|0|200|200..600000/200|0|MODULE|U=s;P=3
  3|Off Time|0|200|200..600000/200|0|MODULE|U=s;P=3
800105|LTIMER_C|Logic Timer|CTL_LOGICS|1005|-|IN_1|G_1_T_17_OUT=1[Timer Out]
  0|Out State|1|0|0..1/1|9|MODULE|
  1|Start Timer|1|0|0..1/1|0|MODULE|
  2|Trigger Time|0|200|200..600000/200|0|MODULE|U=s;P=3
800106|LTRIG__C|Logic Trigger Queue|CTL_LOGICS|1006|-|IN_1_TO_64 OUT_1|G_1_T_17_IN=1[];G_2_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|MODULE|
  2|Pulse Width|0|200|200..60000/200|0|MODULE|U=s;P=3
800107|LFLICK_C|Logic Flickering Filter|CTL_LOGICS|1007|-|IN_1_TO_64|G_1_T_17_IN=1[];G_1_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|CHANNEL|
  2|Filter Delay Time (s)|0|200|200..30000/200|0|MODULE|U=s;P=3
800108|LFLIPF_C|Logic SR-FlipFlop (Persistent)|CTL_LOGICS|1008|-|IN_1|G_1_T_17_IN=3[Set,Reset,Trigger];G_1_T_17_OUT=1[]
  0|Set State|1|0|0..1/1|9|MODULE|
  1|Reset State|1|0|0..1/1|9|MODULE|
  2|Trigger State|1|0|0..1/1|9|MODULE|
  4|State|1|0|0..1/1|5|MODULE|
800300|NCONST_C|Numeric Constant|CTL_NUMERICS|1300|S|IN_1_TO_64|G_1_T_18_OUT=1[]
  0|Numeric Constant Value|2|0.0|-|9|CHANNEL|
800301|NRCONV_C|Numeric Value Range Convertor|CTL_NUMERICS|1301|-|IN_1_TO_64|G_1_T_18_IN=1[];G_1_T_18_OUT=1[]
  0|In Value|2|0.0|-|9|CHANNEL|
  1|Out Value|2|0.0|-|9|CHANNEL|
  2|Input Range High Value|2|~|-|0|MODULE|
  3|Input Range Low Value|2|~|-|0|MODULE|
  4|Output Range High Value|2|~|-|0|MODULE|
  5|Output Range Low Value|2|~|-|0|MODULE|
800302|NIF____C|Numeric Value If Statement|CTL_NUMERICS|1302|-|IN_1_TO_64|G_0_T_18_IN=1[In Value];G_0_T_18_OUT=1[Condition #];G_1_T_17_OUT=1[]
  0|In Value|2|0.0|-|9|MODULE|
  1|Matched Condition #|2|0.0|-|9|MODULE|
  2|Out State|1|0|0..1/1|9|CHANNEL|
  3|Operator|0|0|0..5/1|0|CHANNEL|S=Equal,Not Equal,Great Than,Great Than or Equal,Less Than,Less Than or Equal
  4|Constant Value|2|0.0|-|0|CHANNEL|
800303|NDELAY_C|Numeric Value Delay|CTL_NUMERICS|1303|-|IN_1_TO_64|G_1_T_18_IN=1[];G_1_T_18_OUT=1[]
  0|In Value|2|0.0|-|9|CHANNEL|
  1|Out Value|2|0.0|-|9|CHANNEL|
  2|Delay|0|200|200..600000/200|0|MODULE|U=s;P=3
800304|NADD___C|Numeric Value Add|CTL_NUMERICS|1304|-|IN_1_TO_64|G_0_T_18_OUT=1[Result];G_1_T_18_IN=1[Value]
  0|Value|2|0.0|-|9|CHANNEL|
  1|Result|2|0.0|-|9|MODULE|
800305|NSUB___C|Numeric Value Subtract|CTL_NUMERICS|1305|-|IN_1_TO_64|G_0_T_18_IN=1[Value];G_0_T_18_OUT=1[Result];G_1_T_18_IN=1[Subtract]
  0|Value|2|0.0|-|9|MODULE|
  1|Subtract|2|0.0|-|9|CHANNEL|
  2|Result|2|0.0|-|9|MODULE|
800306|NMULT__C|Numeric Value Multiply|CTL_NUMERICS|1306|-|IN_1_TO_64|G_0_T_18_OUT=1[Result];G_1_T_18_IN=1[Value]
  0|Value|2|0.0|-|9|CHANNEL|
  1|Result|2|0.0|-|9|MODULE|
800307|NDIV___C|Numeric Value Division|CTL_NUMERICS|1307|-|IN_1_TO_64|G_0_T_18_IN=1[Dividend];G_0_T_18_OUT=2[Result,Remainder];G_1_T_18_IN=1[Divisor]
  0|Dividend|2|0.0|-|9|MODULE|
  1|Divisor|2|0.0|-|9|CHANNEL|
  2|Result|2|0.0|-|9|MODULE|
  3|Remainder|2|0.0|-|9|MODULE|
800309|NINC___C|Numeric Value Increment / Decrement|CTL_NUMERICS|1309|-|IN_1|G_0_T_17_IN=3[Reset,Inc,Dec];G_0_T_18_OUT=1[Output]
  0|Reset Value State|1|0|0..1/1|9|MODULE|
  1|Increment State|1|0|0..1/1|9|MODULE|
  2|Decrement State|1|0|0..1/1|9|MODULE|
  3|Result|2|0.0|-|9|MODULE|
  4|Inc Step|2|0.0|-|0|MODULE|
  5|Lower Limit|2|0.0|-|0|MODULE|
  6|Upper Limit|2|0.0|-|0|MODULE|
  7|Init Value|2|0.0|-|0|MODULE|
800311|NBUFFERC|Numeric Value Holder|CTL_NUMERICS|1311|-|IN_1_TO_64|G_0_T_17_IN=1[Enable Output];G_1_T_18_IN=1[];G_1_T_18_OUT=1[]
  0|Enable State|1|0|0..1/1|9|MODULE|
  1|In Value|2|0.0|-|9|CHANNEL|
  2|Out Value|2|0.0|-|9|CHANNEL|
  3|Trigger Mode|1|0|0..1/1|0|MODULE|S=Rising Edge Trigger,Level Trigger
800312|NINSEL_C|Numeric Value Input Selector|CTL_NUMERICS|1313|-|IN_1_TO_64|G_0_T_18_IN=1[Select Input];G_0_T_18_OUT=1[Output];G_1_T_18_IN=1[]
  0|Select Input|2|0.0|-|9|MODULE|
  1|In Value|2|0.0|-|9|CHANNEL|
  2|Out Value|2|0.0|-|9|MODULE|
800313|NOUTSELC|Numeric Value Output Selector|CTL_NUMERICS|1314|-|IN_1_TO_64|G_0_T_18_IN=2[Select Output,Input];G_1_T_18_OUT=1[]
  0|Select Input|2|0.0|-|9|MODULE|
  1|In Value|2|0.0|-|9|MODULE|
  2|Out Value|2|0.0|-|9|CHANNEL|
800314|NQUEUE_C|Numeric Value Queue|CTL_NUMERICS|1312|-|IN_1_TO_64|G_0_T_18_OUT=1[Output];G_1_T_18_IN=1[Input]
  0|In Value|2|0.0|-|9|CHANNEL|
  1|Out Value|2|0.0|-|9|MODULE|
800400|BCONST_C|Binary Data Constant|CTL_BINARYS|1400|S|IN_1_TO_64|G_1_T_19_OUT=1[]
  0|Byte Constant Value|4||-|9|CHANNEL|
800401|BEXTRA_C|Binary Data Extractor (Fixed Length)|CTL_BINARYS|1401|-|IN_1_TO_64|G_0_T_19_IN=1[];G_1_T_19_OUT=1[]
  0|Input Byte Stream|4||-|9|MODULE|
  1|Output Byte Stream|4||-|9|CHANNEL|
  2|From Byte|0|0|0..1024/1|0|CHANNEL|P=0
  3|To Byte|0|0|0..1024/1|0|CHANNEL|P=0
800402|BCOMB__C|Binary Data Combiner|CTL_BINARYS|1403|-|IN_1_TO_64|G_1_T_19_IN=1[];G_0_T_19_OUT=1[]
  0|Input Byte Stream|4||-|9|CHANNEL|
  1|Output Byte Stream|4||-|9|MODULE|
800403|BIF____C|Binary Data If Statement|CTL_BINARYS|1404|-|IN_1_TO_64|G_0_T_19_IN=1[In Data];G_0_T_18_OUT=1[Condition #];G_1_T_17_OUT=1[]
  0|Input Byte Stream|4||-|9|MODULE|
  1|Matched Condition #|2|0.0|-|9|MODULE|
  2|Out State|1|0|0..1/1|9|CHANNEL|
  3|Byte Constant Value|4||-|0|CHANNEL|
800404|BDELAY_C|Binary Data Delay|CTL_BINARYS|1405|-|IN_1_TO_64|G_1_T_19_IN=1[];G_1_T_19_OUT=1[]
  0|Input Byte Stream|4||-|9|CHANNEL|
  1|Output Byte Stream|4||-|9|CHANNEL|
  2|Delay|0|200|200..600000/200|0|MODULE|
800405|BBUFFERC|Binary Data Holder|CTL_BINARYS|1406|-|IN_1_TO_64|G_0_T_17_IN=1[Enable Output];G_1_T_19_IN=1[];G_1_T_19_OUT=1[]
  0|Enable State|1|0|0..1/1|9|MODULE|
  1|Input Byte Stream|4||-|9|CHANNEL|
  2|Output Byte Stream|4||-|9|CHANNEL|
  3|Trigger Mode|1|0|0..1/1|0|MODULE|
800406|BINSEL_C|Binary Data Input Selector|CTL_BINARYS|1408|-|IN_1_TO_64|G_0_T_18_IN=1[Select Input];G_0_T_19_OUT=1[Output];G_1_T_19_IN=1[]
  0|Select Input|2|0.0|-|9|MODULE|
  1|Input Byte Stream|4||-|9|CHANNEL|
  2|Output Byte Stream|4||-|9|MODULE|
800407|BOUTSELC|Binary Data Output Selector|CTL_BINARYS|1409|-|IN_1_TO_64|G_0_T_18_IN=1[Select Output];G_0_T_19_IN=1[Input];G_1_T_19_OUT=1[]
  0|Select Input|2|0.0|-|9|MODULE|
  1|Input Byte Stream|4||-|9|MODULE|
  2|Output Byte Stream|4||-|9|CHANNEL|
800408|BEXVAR_C|Binary Data Extractor (Variable Length)|CTL_BINARYS|1402|-|IN_1_TO_64|G_0_T_19_IN=1[];G_1_T_19_OUT=1[]
  0|Input Byte Stream|4||-|9|MODULE|
  1|Output Byte Stream|4||-|9|CHANNEL|
  2|Fixed/Variable|1|0|0..1/1|0|CHANNEL|S=Fixed Width,Variable Length
  3|Data Width|0|1|1..100/1|0|CHANNEL|P=0
  4|Terminate Byte|0|0|0..255/1|0|CHANNEL|P=0;S=@TERMINATORS
800409|BQUEUE_C|Binary Data Queue|CTL_BINARYS|1407|-|IN_1_TO_64|G_0_T_19_OUT=1[Output];G_1_T_19_IN=1[Input]
  0|Input Byte Stream|4||-|9|CHANNEL|
  1|Output Byte Stream|4||-|9|MODULE|
800501|LTON___C|Logic to Numeric Value Convertor|CTL_CONVERTORS|1501|-|IN_1_TO_64|G_1_T_17_IN=1[];G_1_T_18_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Out Value|2|0.0|-|9|CHANNEL|
  2|On Numeric Value|2|~|-|0|MODULE|
  3|Off Numeric Value|2|~|-|0|MODULE|
800502|LTOB___C|Logic to Binary Data Convertor|CTL_CONVERTORS|1502|-|IN_1_TO_64|G_1_T_17_IN=1[];G_1_T_19_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  1|Output Byte Stream|4||-|9|CHANNEL|
  2|On Byte Data|4||-|0|MODULE|
  3|Off Byte Data|4||-|0|MODULE|
800503|NTOL___C|Numeric Value to Logic Convertor|CTL_CONVERTORS|1505|-|IN_1_TO_64|G_1_T_18_IN=1[];G_1_T_17_OUT=1[]
  0|In Value|2|0.0|-|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|CHANNEL|
  2|Operator|0|0|0..5/1|0|MODULE|S=Equal,Not Equal,Great Than,Great Than or Equal,Less Than,Less Than or Equal
  3|Constant Value|2|0.0|-|0|MODULE|
800504|NTOB___C|Numeric Value to Binary Data Convertor|CTL_CONVERTORS|1507|-|IN_1_TO_64|G_1_T_18_IN=1[];G_1_T_19_OUT=1[]
  0|In Value|2|0.0|-|9|CHANNEL|
  1|Output Byte Stream|4||-|9|CHANNEL|
  2|Input Data Type|0|~|0..4/1|0|MODULE|P=0;S=8bit integer,16bit integer,32 bit integer,32 bit float,64bit double
  3|Output Swap Byte Order|0|~|0..1/1|0|MODULE|P=0;S=Do Not Swap,Swap byte Order
800505|NTOBS__C|Numeric Value to Binary String Convertor|CTL_CONVERTORS|1508|-|IN_1_TO_64|G_1_T_18_IN=1[];G_1_T_19_OUT=1[]
  0|In Value|2|0.0|-|9|CHANNEL|
  1|Output Byte Stream|4||-|9|CHANNEL|
  2|# of Decimal Points|0|~|0..10/1|0|MODULE|P=0
  3|Output # of Bytes|0|~|0..20/1|0|MODULE|P=0;S=Variable (value width),1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20
  4|Left Justification|1|0|0..1/1|0|MODULE|S=Right Justify,Left Justify
800506|BTOL___C|Binary Data to Logic Convertor|CTL_CONVERTORS|1509|-|IN_1_TO_64|G_1_T_19_IN=1[];G_1_T_17_OUT=1[]
  0|Input Byte Stream|4||-|9|CHANNEL|
  1|Out State|1|0|0..1/1|9|CHANNEL|
  2|Byte Constant Value|4||-|0|MODULE|
800507|BTON___C|Binary to Numeric Value Convertor|CTL_CONVERTORS|1510|-|IN_1_TO_64|G_1_T_19_IN=1[];G_1_T_18_OUT=1[]
  0|Input Byte Stream|4||-|9|CHANNEL|
  1|Out Value|2|0.0|-|9|CHANNEL|
  2|Input Swap Byte Order|0|~|0..1/1|0|MODULE|P=0;S=Do Not Swap,Swap byte Order
  3|Input Data Type|0|~|0..4/1|0|MODULE|P=0;S=8bit Integer,16bit Integer,32 bitInteger,32 bit float,64bit double
800508|BSTON__C|Binary String to Numeric Value Convertor|CTL_CONVERTORS|1511|-|IN_1_TO_64|G_1_T_19_IN=1[];G_1_T_18_OUT=1[]
  0|Input Byte Stream|4||-|9|CHANNEL|
  1|Out Value|2|0.0|-|9|CHANNEL|
  2|Input Data Type|0|~|0..4/1|0|MODULE|P=0;S=8bit Integer,16bit Integer,32 bitInteger,32 bit float,64bit double
800600|LFB____C|Logic Data Feedback|CTL_FEEDBACK|1600|SO|IN_1_TO_64|G_1_T_17_IN=1[];G_1_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  2|Initial State|1|0|0..1/1|0|CHANNEL|
800601|NFB____C|Numeric Data Feedback|CTL_FEEDBACK|1602|SO|IN_1_TO_64|G_1_T_18_IN=1[];G_1_T_18_OUT=1[]
  0|In Value|2|0.0|-|9|CHANNEL|
  2|Initial Value|2|0.0|-|0|CHANNEL|
800602|BFB____C|Binary Data Feedback|CTL_FEEDBACK|1604|SO|IN_1_TO_64|G_1_T_19_IN=1[];G_1_T_19_OUT=1[]
  0|Input Byte Stream|4||-|9|CHANNEL|
  2|Byte Initial Value|4||-|0|CHANNEL|
800603|LSTORE_C|Logic Data Persistent Storage|CTL_FEEDBACK|1601|-|IN_1_TO_64|G_1_T_17_IN=1[];G_1_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|CHANNEL|
  2|Stored State|1|0|0..1/1|5|CHANNEL|
800604|NSTORE_C|Numeric Data Persistent Storage|CTL_FEEDBACK|1603|-|IN_1_TO_64|G_1_T_18_IN=1[];G_1_T_18_OUT=1[]
  0|In Value|2|0.0|-|9|CHANNEL|
  2|Stored Value|2|0.0|-|5|CHANNEL|
800605|BSTORE_C|Binary Data Persistent Storage|CTL_FEEDBACK|1605|-|IN_1_TO_64|G_1_T_19_IN=1[];G_1_T_19_OUT=1[]
  0|Input Byte Stream|4||-|9|CHANNEL|
  2|Stored Value|4||-|5|CHANNEL|
800700|UIBTN__C|Toggle ON/OFF Button|CTL_UI|1702|-|IN_1|G_1_T_17_IN=1[];G_1_T_17_OUT=1[]
  0|In State|1|0|0..1/1|9|MODULE|
  1|Out State|1|0|0..1/1|9|MODULE|
  2|Button Type|0|0|0..1/1|0|MODULE|S=Toggle,Action
  3|Current State|1|0|0..1/1|9|MODULE|
  4|Pass through|1|0|0..1/1|0|MODULE|S=Input Pass to Output,Input update UI only
800701|UISLID_C|Slider|CTL_UI|1704|-|IN_1|G_1_T_18_IN=1[];G_1_T_18_OUT=1[]
  0|In Value|2|0.0|-|9|MODULE|
  1|Out Value|2|0.0|-|9|MODULE|
  2|Range High Value|2|~|-|0|MODULE|
  3|Range Low Value|2|~|-|0|MODULE|
  4|Current Value|0|0|0..1000/1|9|MODULE|U=%;P=1
  5|Pass through|1|0|0..1/1|0|MODULE|S=Input Pass to Output,Input update UI only
800702|UIMBTN_C|Momentary ON/OFF Button|CTL_UI|1700|-|IN_1|G_1_T_17_OUT=1[]
  0|Out State|1|0|0..1/1|9|MODULE|
  1|Current State|1|0|0..1/1|9|MODULE|
800703|UIRBTN_C|Radio Button|CTL_UI|1703|-|IN_1|G_1_T_18_IN=1[];G_1_T_18_OUT=1[]
  0|In Value|2|0.0|-|9|MODULE|
  1|Out Value|2|0.0|-|9|MODULE|
  2|Range High Value|2|~|-|0|MODULE|
  3|Range Low Value|2|~|-|0|MODULE|
  4|Current Value|0|0|0..1000/1|9|MODULE|U=%;P=1
  5|Pass through|1|0|0..1/1|0|MODULE|S=Input Pass to Output,Input update UI only
800800|ULUA___C|Lua Script|CTL_SCRIPT|1800|-|-|
  0|Script Body|3|@SCRIPT|-|0|MODULE|
  1|Script Error|1|0|0..1/1|9|MODULE|
  2|Debug Log|3||-|9|MODULE|
)";

    // One indented line of C_library. The default, range and extras stay as text and are parsed by
    // the test that uses them.
    struct Parameter
    {
        int id = 0;
        juce::String name, defaultText, range, extras;
        int valueType = 0, modType = 0;
        juce::String policy;
    };
    // One unindented line of C_library, together with the parameter lines that follow it, in
    // order.
    struct Definition
    {
        juce::uint32 id = 0;
        juce::String name, description, category, flags, allowed, io;
        int displayOrder = 0;
        std::vector<Parameter> parameters;
    };

    // The raw string opens and closes with a line break, which gives blank lines; these are
    // skipped. Indentation tells the two kinds of line apart, so it is tested on the untrimmed
    // line, and each parameter line joins the last definition read. A field index past the end
    // reads as an empty string, which StringArray's operator[] returns for indices out of range.
    std::vector<Definition> parseTable()
    {
        std::vector<Definition> table;
        for (const auto& line : juce::StringArray::fromLines (C_library))
        {
            if (line.trim().isEmpty())
                continue;
            const auto fields = juce::StringArray::fromTokens (line.trim(), "|", "");
            if (! line.startsWith (" "))
            {
                Definition d;
                // Parsed as a 64-bit value, then narrowed to the 32-bit ID the manager is queried
                // with.
                d.id = (juce::uint32) fields[0].getLargeIntValue();
                d.name = fields[1];
                d.description = fields[2];
                d.category = fields[3];
                d.displayOrder = fields[4].getIntValue();
                d.flags = fields[5];
                d.allowed = fields[6];
                d.io = fields[7];
                table.push_back (d);
                continue;
            }
            Parameter p;
            p.id = fields[0].getIntValue();
            p.name = fields[1];
            p.valueType = fields[2].getIntValue();
            p.defaultText = fields[3];
            p.range = fields[4];
            p.modType = fields[5].getIntValue();
            p.policy = fields[6];
            p.extras = fields[7];
            table.back().parameters.push_back (p);
        }
        return table;
    }

    // Labels of "Terminate Byte": hex, with the printable character for most of 32 to 126.
    juce::StringArray terminatorLabels()
    {
        // One label for each byte value from 0 to 255, in order, so a label's index is its byte.
        juce::StringArray labels;
        for (int n = 0; n < 256; ++n)
        {
            // toHexString gives no leading zero, so the label is padded to two digits; for
            // example, 10 gives "0x0a (<LF>)".
            auto label = "0x" + juce::String::toHexString (n).paddedLeft ('0', 2);
            if (n == 0)
                label << " (null)";
            else if (n == 10)
                label << " (<LF>)";
            else if (n == 13)
                label << " (<CR>)";
            else if (n >= 32 && n <= 126 && n != 34 && n != 38 && n != 39 && n != 40 && n != 41)
                label << " (" << juce::String::charToString ((juce::juce_wchar) n) << ")";
            labels.add (label);
        }
        return labels;
    }

    // Both ends are included, so range (2, 64) holds 63 values; it is empty when from is greater
    // than to.
    std::vector<int> range (int from, int to)
    {
        std::vector<int> values;
        for (int n = from; n <= to; ++n)
            values.push_back (n);
        return values;
    }

    // Checks the script default by shape. There must be 33 non-empty lines. The expected
    // statements must be found in their listed order, each once. The first seven must carry a
    // trailing "--" comment. The processing comment must sit between the last read of InTable and
    // the first write to OutTable.
    void checkScriptTemplate (const juce::String& script)
    {
        auto lines = juce::StringArray::fromTokens (script, "\n", "");
        // Splitting on "\n" leaves an empty last token when the text ends with a line break, and
        // removeEmptyStrings drops it.
        ASSERT_TRUE (script.endsWith ("\n"));
        // false keeps lines made only of blanks, so those count toward the 33.
        lines.removeEmptyStrings (false);
        EXPECT_EQ (lines.size(), 33);
        const juce::StringArray statements { "local InTable = ...", "local OutTable = {}", "local DebugMessage = ''",
                                             "LogicValue = InTable['1_Logic']", "NumericValue = InTable['2_Numeric']",
                                             "BinaryValue = InTable['3_Binary']",
                                             "OutTable['1_Logic'] = LogicValue;", "OutTable['2_Numeric'] = NumericValue;",
                                             "OutTable['3_Binary'] = BinaryValue;", "return OutTable, DebugMessage;" };
        juce::StringArray found;
        // -1 marks "not seen", so a missing processing comment fails the order check.
        int processingComment = -1, lastReading = -1, firstWriting = -1;
        for (int n = 0; n < lines.size(); ++n)
        {
            const auto& line = lines[n];
            // Comment lines are never matched against the statements; only the processing
            // comment's position is taken from them.
            if (line.startsWith ("--"))
            {
                if (line == "-- Your processing code start here --")
                    processingComment = n;
                continue;
            }
            for (int s = 0; s < statements.size(); ++s)
                if (line.startsWith (statements[s]))
                {
                    found.add (statements[s]);
                    // Statements 0 to 6, the locals, the three reads and the first write, must
                    // each be followed by a comment on the same line.
                    if (s < 7)
                    {
                        EXPECT_TRUE (line.substring (statements[s].length()).trimStart().startsWith ("--")) << line;
                    }
                    if (s == 5)
                        lastReading = n;
                    if (s == 6)
                        firstWriting = n;
                }
        }
        // found is compared with statements in order, so a statement that appears twice or out of
        // order fails as well.
        EXPECT_EQ (found, statements);
        EXPECT_TRUE (lastReading < processingComment && processingComment < firstWriting) << processingComment;
    }
}

class XCTLDefinitionLibraryTest : public LogicModuleTest {};

TEST_F (XCTLDefinitionLibraryTest, EveryDefinitionHasThePointsAndParametersItsModuleDescribes)
{
    const auto table = parseTable();
    // 59 definitions in the table; the library is expected to hold the same number, so it holds
    // none beyond the table.
    ASSERT_EQ (table.size(), 59u);
    auto* library = XDefinitionLibraryManager::C_Singleton.XgetLibrary (VELMAR_DEF_LIB_CTL);
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->XgetNumDefinitions(), 59);

    for (const auto& expected : table)
    {
        SCOPED_TRACE (expected.name);
        // The cast yields null for a missing ID and for a definition of another kind, and either
        // fails the assertion.
        auto* definition = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::C_Singleton.XgetDefinition (expected.id));
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (definition->name, expected.name);
        EXPECT_EQ (definition->description, expected.description);
        EXPECT_EQ (definition->category1, expected.category);
        EXPECT_EQ (definition->displayOrder, expected.displayOrder);
        // Each flag letter from the table maps to one boolean; "-" sets none of them, and "SO"
        // sets both source and output.
        EXPECT_EQ (definition->isSignalSource, expected.flags.contains ("S"));
        EXPECT_EQ (definition->isSignalOutput, expected.flags.contains ("O"));
        EXPECT_EQ (definition->hidden, expected.flags.contains ("H"));
        EXPECT_EQ (definition->image, "comp_velmar.png");
        EXPECT_EQ (definition->dragCursor, "cursor_dsp.cur");
        EXPECT_EQ (definition->dragType, "VelmarDSPTreeItem");

        // Points: every count and label of the 240 dimensions.
        std::map<int, int> counts;
        // Parses entries such as "G_1_T_17_IN=1[Control]" into the dimension index of
        // "G_1_T_17_IN", a count of 1 (getIntValue reads only the leading digits) and the label
        // "Control" at position 0. "[]" gives no labels.
        std::map<std::pair<int, int>, juce::String> labels;
        for (const auto& entry : juce::StringArray::fromTokens (expected.io, ";", ""))
        {
            if (entry.isEmpty())
                continue;
            const auto name = entry.upToFirstOccurrenceOf ("=", false, false);
            // The dimension's index comes from its name in C_dimensionName, so a misspelled name
            // in the table fails here instead of being skipped.
            const int index = XConnectivityObjectDefinition::C_dimensionName.indexOf (name);
            ASSERT_GE (index, 0) << name;
            counts[index] = entry.fromFirstOccurrenceOf ("=", false, false).getIntValue();
            const auto texts = juce::StringArray::fromTokens (entry.fromFirstOccurrenceOf ("[", false, false).dropLastCharacters (1), ",", "");
            for (int k = 0; k < texts.size(); ++k)
                labels[{ index, k }] = texts[k];
        }
        for (int index = 0; index < XConnectivityObjectDefinition::C_numDimensions; ++index)
        {
            // Dimensions the table does not name must have no points.
            EXPECT_EQ (definition->XgetPointCount (index), counts.count (index) ? counts[index] : 0)
                << XConnectivityObjectDefinition::C_dimensionName[index];
            for (int k = 0; k < definition->XgetPointCount (index); ++k)
            {
                const std::pair<int, int> key (index, k);
                // A point without a listed label must have an empty label.
                const auto label = labels.count (key) != 0 ? labels[key] : juce::String();
                EXPECT_EQ (definition->XgetPointLabel (index, k), label) << XConnectivityObjectDefinition::C_dimensionName[index] << " " << k;
            }
        }
        std::vector<int> inputs, outputs;
        // "IN_2_TO_64 OUT_1" gives inputs 2..64 and outputs {1}; "-" and other keys leave both
        // lists empty.
        for (const auto& key : juce::StringArray::fromTokens (expected.allowed, " ", ""))
        {
            if (key == "IN_1_TO_64")
                inputs = range (1, 64);
            else if (key == "IN_2_TO_64")
                inputs = range (2, 64);
            else if (key == "IN_1")
                inputs = { 1 };
            else if (key == "OUT_1")
                outputs = { 1 };
        }
        EXPECT_EQ (std::vector<int> (definition->inputGroupCounts.begin(), definition->inputGroupCounts.end()), inputs);
        EXPECT_EQ (std::vector<int> (definition->outputGroupCounts.begin(), definition->outputGroupCounts.end()), outputs);

        // Parameters: exactly those of the module, each with its attributes.
        EXPECT_EQ (definition->parameters.size(), (int) expected.parameters.size());
        for (const auto& p : expected.parameters)
        {
            SCOPED_TRACE (p.name);
            // Looked up by ID, since IDs skip numbers; the feedback modules, for example, have
            // only parameters 0 and 2.
            auto* parameter = definition->XgetParameterDefinition (p.id);
            ASSERT_NE (parameter, nullptr) << p.id;
            EXPECT_EQ (parameter->name, p.name);
            EXPECT_EQ (parameter->valueType, p.valueType);
            // The script default is checked by shape, because its exact text is not in the table.
            if (p.defaultText == "@SCRIPT")
                checkScriptTemplate (parameter->defaultValue.toString());
            else
            {
                // The expected default goes through the same conversions as the real one and is
                // compared as text. Both "~" and an empty field convert from an empty string.
                juce::var expectedDefault;
                XUtility::XconvertStringToVarDataValue (expectedDefault, (VelmarValueDataType) p.valueType,
                                                        p.defaultText == "~" ? juce::String() : p.defaultText);
                EXPECT_EQ (XUtility::XconvertVarDataValueToString (parameter->defaultValue, (VelmarValueDataType) p.valueType),
                           XUtility::XconvertVarDataValueToString (expectedDefault, (VelmarValueDataType) p.valueType));
            }
            // Defaults apply wherever the range leaves a part out. "200..600000/200" gives 200,
            // 600000 and 200; "../1" keeps 0..1 with step 1; "0..1" keeps step 1; "-" keeps 0, 1
            // and 1.
            int dMin = 0, dMax = 1, dStep = 1;
            if (p.range != "-")
            {
                const auto limits = p.range.upToFirstOccurrenceOf ("/", false, false);
                if (limits != "..")
                {
                    dMin = limits.upToFirstOccurrenceOf ("..", false, false).getIntValue();
                    dMax = limits.fromFirstOccurrenceOf ("..", false, false).getIntValue();
                }
                if (p.range.contains ("/"))
                    dStep = p.range.fromFirstOccurrenceOf ("/", false, false).getIntValue();
            }
            EXPECT_EQ ((std::vector<int> { parameter->dataMin, parameter->dataMax, parameter->dataStep }),
                       (std::vector<int> { dMin, dMax, dStep }));
            EXPECT_EQ ((int) parameter->modType, p.modType);
            // The policy is compared by its name, such as "CHANNEL" or "MODULE".
            EXPECT_EQ (XParameterDefinition::C_policyString[parameter->duplicatePolicy], p.policy);

            juce::String unit;
            int precision = 0;
            bool noPreset = false;
            juce::StringArray strings;
            // The terminator marker is tested before the general "S=" case; otherwise
            // "@TERMINATORS" would become a single value string.
            for (const auto& extra : juce::StringArray::fromTokens (p.extras, ";", ""))
            {
                if (extra.startsWith ("U="))
                    unit = extra.substring (2);
                else if (extra.startsWith ("P="))
                    precision = extra.substring (2).getIntValue();
                else if (extra == "NP")
                    noPreset = true;
                else if (extra == "S=@TERMINATORS")
                    strings = terminatorLabels();
                else if (extra.startsWith ("S="))
                    strings = juce::StringArray::fromTokens (extra.substring (2), ",", "");
            }
            EXPECT_EQ (parameter->unit, unit);
            EXPECT_EQ ((int) parameter->precision, precision);
            EXPECT_EQ (parameter->noPreset, noPreset);
            // mapString must be set exactly when the table lists value strings.
            EXPECT_EQ (parameter->mapString, ! strings.isEmpty());
            EXPECT_EQ (parameter->valueStrings.size(), strings.size());
            for (int n = 0; n < strings.size(); ++n)
                EXPECT_EQ (parameter->valueStrings[n], strings[n]) << n;
        }
    }
}

// The embedded file itself, as the libraries read it: CR LF line ends throughout, and the range
// of BIF's "Out State" written out (the reader's defaults would hide its absence).
TEST_F (XCTLDefinitionLibraryTest, TheEmbeddedFileHasCRLFLineEndsAndTheOutStateRangeOfBIF)
{
    int size = 0;
    // The size comes back through the reference argument.
    const char* data = BinaryData::getNamedResource ("VelmarCTLComponentConf_xml", size);
    ASSERT_NE (data, nullptr);
    ASSERT_GT (size, 0);
    const std::string bytes (data, (size_t) size);

    // rfind starting at 0 matches only at the very beginning, so this is a prefix test.
    EXPECT_EQ (bytes.rfind ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<!--", 0), 0u);
    EXPECT_TRUE (bytes.size() >= 2 && bytes.compare (bytes.size() - 2, 2, "\r\n") == 0);
    int lines = 0, bareLineFeeds = 0, bareReturns = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '\n')
        {
            ++lines;
            // A line feed counts as bare when no carriage return comes right before it, including
            // at the first byte.
            bareLineFeeds += (i == 0 || bytes[i - 1] != '\r') ? 1 : 0;
        }
        else if (bytes[i] == '\r')
            bareReturns += (i + 1 == bytes.size() || bytes[i + 1] != '\n') ? 1 : 0;
    }
    EXPECT_GT (lines, 59);   // at least one line per definition
    EXPECT_EQ (bareLineFeeds, 0);
    EXPECT_EQ (bareReturns, 0);

    // The same bytes, decoded as UTF-8, must also parse as XML with a LIBRARY element.
    auto root = juce::parseXML (juce::String::fromUTF8 (data, size));
    ASSERT_NE (root, nullptr);
    auto* library = root->getChildByName ("LIBRARY");
    ASSERT_NE (library, nullptr);
    const juce::XmlElement* outState = nullptr;
    // If more than one parameter matches, the last one is kept.
    for (auto* definition : library->getChildWithTagNameIterator ("DEFINITION"))
        if (definition->getStringAttribute ("NAME") == "BIF____C")
            for (auto* parameter : definition->getChildWithTagNameIterator ("CTL_PARAMETER"))
                if (parameter->getStringAttribute ("ID") == "2")
                    outState = parameter;
    ASSERT_NE (outState, nullptr);
    EXPECT_EQ (outState->getStringAttribute ("NAME"), "Out State");
    // Each attribute must be present in the file itself and equal to the text given.
    for (auto [name, value] : { std::pair<const char*, const char*> { "D_MIN", "0" }, { "D_MAX", "1" }, { "D_STEP", "1" } })
    {
        EXPECT_TRUE (outState->hasAttribute (name)) << name;
        EXPECT_EQ (outState->getStringAttribute (name), value) << name;
    }
}

TEST_F (XCTLDefinitionLibraryTest, EveryLogicModuleKindIsMadeByTheFactoryWithItsDefinition)
{
    // Every definition ID in the table except 850000: 58 IDs.
    const VelmarObjectID built[] = { 800000, 800001, 800002, 800003, 800004, 800005, 800006, 800100, 800101, 800102, 800103,
                                     800104, 800105, 800106, 800107, 800108, 800600, 800601, 800602, 800603, 800604, 800605,
                                     800300, 800301, 800302, 800303, 800304, 800305, 800306, 800307, 800309, 800311, 800312,
                                     800313, 800314, 800400, 800401, 800402, 800403, 800404, 800405, 800406, 800407, 800408,
                                     800409, 800501, 800502, 800503, 800504, 800505, 800506, 800507, 800508, 800700, 800701,
                                     800702, 800703, 800800 };
    // Guards the list, so an ID dropped from or added to it shows up as a failure.
    EXPECT_EQ ((int) (sizeof (built) / sizeof (built[0])), 58);
    for (auto id : built)
    {
        // The factory's result is owned by unique_ptr, so each module is destroyed before the next
        // one is built.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* module = dynamic_cast<XCTLCompilableComponent*> (object.get());
        ASSERT_NE (module, nullptr) << id;
        EXPECT_NE (module->moduleDefinition, nullptr) << id;
        EXPECT_EQ (module->XgetDSPDeviceType(), VELMAR_DSP_TYPE_ORVANE);
        // Only the three feedback modules, 800600 to 800602, are feedback.
        EXPECT_EQ (module->XisFeedback(), id >= 800600 && id <= 800602) << id;
        // Sources are the modules flagged S in the table: 800003, 800300, 800400 and the three
        // feedback modules.
        EXPECT_EQ (module->XisSource(), id == 800003 || id == 800300 || id == 800400 || (id >= 800600 && id <= 800602)) << id;
        EXPECT_EQ (module->XdetermineOrvaneProcessType (VELMAR_VALUE_BINARY), ORVANE_PROCESS_CTL);
    }
}

} // namespace xctldefinitionlibrarytest
