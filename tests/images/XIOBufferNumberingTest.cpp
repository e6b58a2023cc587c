/*
 * Checks how the audio and logic I/O buffer number allocators hand out numbers. In the older
 * family, each kind of buffer gets a contiguous range laid out in a fixed order from the
 * constructor counts. An empty input number and an empty output number follow those ranges, and
 * generic numbers then come from a pool whose numbers can be released and handed out again.
 * Whenever a range or the pool is used up the answer is 0xFFFF, and the log names the method that
 * ran out. The newer family takes no counts, refuses its per-kind getters and starts its generic
 * pool at 4098.
 */
#include "images/ImagesTestSupport.h"
#include "ids/XUniqueAudioIOBufferID.h"
#include "ids/XUniqueLogicIOBufferID.h"

namespace xiobuffernumberingtest
{

class IOBufferNumberingTest : public ImagesTest {};

TEST_F (IOBufferNumberingTest, OlderFamilyAudioExample)
{
    // With counts (8, 16, 4) analog inputs take 0–7, network inputs 8–23, analog outputs 24–31 and
    // network outputs 32–47. The empty input and output numbers are 52 and 53, so the generic pool
    // starts at 54.
    XUniqueKalimbreAudioIOBufferID audio (8, 16, 4);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (audio.XgetNextAnalogInputID(), i);
    for (int i = 8; i < 24; ++i)
        EXPECT_EQ (audio.XgetNextNetworkInputID(), i);
    for (int i = 24; i < 32; ++i)
        EXPECT_EQ (audio.XgetNextAnalogOutputID(), i);
    for (int i = 32; i < 48; ++i)
        EXPECT_EQ (audio.XgetNextNetworkOutputID(), i);
    // After sixteen network outputs that range is used up, so one more request gives 0xFFFF.
    EXPECT_EQ (audio.XgetNextNetworkOutputID(), 0xFFFF);
    EXPECT_EQ (audio.XgetEmptyInputID(), 52);
    EXPECT_EQ (audio.XgetEmptyOutputID(), 53);

    // The largest number is one below the lowest free generic number; before any generic number is
    // taken the lowest free one is 54, so the answer is 53.
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 53);
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 53); // records nothing
    EXPECT_EQ (audio.XgetNextIOBufferID(), 54);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 55);
    // Releasing 54 twice frees it once and releasing 7 does nothing, so 54 is handed out again
    // before numbering moves on past 55 to 56.
    audio.XreleaseIOBufferID (54);
    audio.XreleaseIOBufferID (54);
    audio.XreleaseIOBufferID (7); // a per-kind number is never released
    EXPECT_EQ (audio.XgetNextIOBufferID(), 54);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 56);
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 56);
    audio.XreleaseIOBufferID (55);
    // With 55 free the lowest free number is 55, so the largest reads 54 even though 56 is still
    // held.
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 54);
    // The first loop used all eight analog inputs, so a ninth request fails.
    EXPECT_EQ (audio.XgetNextAnalogInputID(), 0xFFFF);
}

TEST_F (IOBufferNumberingTest, PerKindRangesRunOutAndZeroCountsAreEmpty)
{
    // Two analog inputs and no network inputs: the third analog request and the first network
    // request both give 0xFFFF and log the method name.
    XUniqueKalimbreAudioIOBufferID small (2, 0, 0);
    EXPECT_EQ (small.XgetNextAnalogInputID(), 0);
    EXPECT_EQ (small.XgetNextAnalogInputID(), 1);
    EXPECT_EQ (small.XgetNextAnalogInputID(), 0xFFFF);
    EXPECT_TRUE (logHas ("XUniqueKalimbreAudioIOBufferID::XgetNextAnalogInputID: Object ID exceed maximum count"));
    EXPECT_EQ (small.XgetNextNetworkInputID(), 0xFFFF);
    EXPECT_TRUE (logHas ("XUniqueKalimbreAudioIOBufferID::XgetNextNetworkInputID: Object ID exceed maximum count"));

    // The second count governs network inputs and outputs alike, so with 0 both are empty even
    // with eight analog inputs.
    XUniqueKalimbreAudioIOBufferID b0 (8, 0, 0);
    EXPECT_EQ (b0.XgetNextNetworkInputID(), 0xFFFF);
    EXPECT_EQ (b0.XgetNextNetworkOutputID(), 0xFFFF);

    // A count of 0 is an empty range, not [0, 0xFFFF].
    XUniqueKalimbreAudioIOBufferID none (0, 0, 0);
    EXPECT_EQ (none.XgetNextAnalogInputID(), 0xFFFF);
    EXPECT_EQ (none.XgetNextAnalogOutputID(), 0xFFFF);
    // With every count zero the empty input number is 0 and the generic pool starts at 2.
    EXPECT_EQ (none.XgetEmptyInputID(), 0);
    EXPECT_EQ (none.XgetNextIOBufferID(), 2);
    // Zero logic counts leave the logic input and trigger output ranges empty, and each refusal is
    // logged.
    XUniqueKalimbreLogicIOBufferID noLogic (0, 0, 0);
    EXPECT_EQ (noLogic.XgetNextLogicInputID(), 0xFFFF);
    EXPECT_EQ (noLogic.XgetNextTriggerOutputID(), 0xFFFF);
    EXPECT_TRUE (logHas ("XUniqueKalimbreLogicIOBufferID::XgetNextLogicInputID: Object ID exceed maximum count"));

    // Logic numbers: logic in, logic out, control in, control out, trigger out, empty, generic.
    XUniqueKalimbreLogicIOBufferID logic (2, 3, 1);
    // With (2, 3, 1) logic inputs take 0–1, logic outputs 2–3, control inputs 4–6, control outputs
    // 7–9 and the trigger output 10, so a second trigger fails. The empty numbers are 11 and 12,
    // and generic numbers start at 13.
    EXPECT_EQ (logic.XgetNextLogicInputID(), 0);
    EXPECT_EQ (logic.XgetNextLogicOutputID(), 2);
    EXPECT_EQ (logic.XgetNextControlInputID(), 4);
    EXPECT_EQ (logic.XgetNextControlOutputID(), 7);
    EXPECT_EQ (logic.XgetNextTriggerOutputID(), 10);
    EXPECT_EQ (logic.XgetNextTriggerOutputID(), 0xFFFF);
    EXPECT_EQ (logic.XgetEmptyInputID(), 11);
    EXPECT_EQ (logic.XgetEmptyOutputID(), 12);
    EXPECT_EQ (logic.XgetNextIOBufferID(), 13);
}

TEST_F (IOBufferNumberingTest, NewerFamilyAndExhaustion)
{
    // The newer family has fixed empty numbers 0x1000 and 0x1001, and its per-kind getters refuse
    // with a program-error log line.
    XUniqueOrvaneAudioIOBufferID audio;
    XUniqueOrvaneLogicIOBufferID logic;
    EXPECT_EQ (audio.XgetEmptyInputID(), 0x1000);
    EXPECT_EQ (audio.XgetEmptyOutputID(), 0x1001);
    EXPECT_EQ (audio.XgetNextAnalogInputID(), 0xFFFF);
    EXPECT_EQ (logic.XgetNextTriggerOutputID(), 0xFFFF);
    EXPECT_TRUE (logHas ("XUniqueOrvaneAudioIOBufferID::XgetNextAnalogInputID: Should not be called. Error"));
    EXPECT_TRUE (logHas ("XUniqueOrvaneLogicIOBufferID::XgetNextTriggerOutputID: Should not be called. Error"));

    // Generic numbers run from 4098 up to 0xFFF3; the request after that gives 0xFFFF, and the
    // largest also reads 0xFFFF with its own log line.
    EXPECT_EQ (audio.XgetNextIOBufferID(), 4098);
    for (int n = 4099; n <= 0xFFF3; ++n)
        ASSERT_EQ (audio.XgetNextIOBufferID(), n);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 0xFFFF);
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 0xFFFF);
    EXPECT_TRUE (logHas ("XUniqueAudioIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"));
    EXPECT_TRUE (logHas ("XUniqueAudioIOBufferID::XgetLargestIOBufferID: Object ID exceed maximum count"));
    // Releasing 30000 from the full pool makes it the lowest free number, so the largest reads
    // 29999 and the next request gets 30000.
    audio.XreleaseIOBufferID (30000);
    EXPECT_EQ (audio.XgetLargestIOBufferID(), 29999);
    EXPECT_EQ (audio.XgetNextIOBufferID(), 30000);

    // A generic start above 0xFFF3 leaves no generic number at all.
    XUniqueKalimbreLogicIOBufferID full (0x7FF8, 0, 0);
    // 0x7FF8 logic inputs and 0x7FF8 logic outputs end at 0xFFEF, the empty numbers take 0xFFF0
    // and 0xFFF1, and generic numbers start at 0xFFF2. Only 0xFFF2 and 0xFFF3 are left before
    // 0xFFFF.
    EXPECT_EQ (full.XgetGenericStart(), 0xFFF2);
    EXPECT_EQ (full.XgetNextIOBufferID(), 0xFFF2);
    EXPECT_EQ (full.XgetNextIOBufferID(), 0xFFF3);
    EXPECT_EQ (full.XgetNextIOBufferID(), 0xFFFF);
    // 0x7FFA doubled is 0xFFF4, so the start is 0xFFF6, beyond 0xFFF3, and even the first generic
    // request fails.
    XUniqueKalimbreLogicIOBufferID beyond (0x7FFA, 0, 0);
    EXPECT_EQ (beyond.XgetNextIOBufferID(), 0xFFFF);
    EXPECT_TRUE (logHas ("XUniqueLogicIOBufferID::XgetNextIOBufferID: Object ID exceed maximum count"));
}

} // namespace xiobuffernumberingtest
