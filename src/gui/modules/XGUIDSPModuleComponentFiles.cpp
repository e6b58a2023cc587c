// The block's file work: export and import of the module's values and the FIR coefficients.
#include "gui/modules/XGUIDSPModuleComponent.h"
#include "foundation/XUserPrompt.h"
#include "foundation/XUtility.h"
#include "localisation/XTextTables.h"
#include <cfloat>

namespace
{
    enum { C_pleaseSelectLabel = 85, C_coefficientFileLabel = 847 };
    enum
    {
        C_parameterFileLiteral = 288, C_exportedLiteral = 289, C_importedLiteral = 290, C_cannotOpenLiteral = 401,
        C_noCoefficientLiteral = 402, C_coefficientCountLiteral = 403, C_tooManyCoefficientsLiteral = 404,
        C_reloadCoefficientLiteral = 405, C_selectCoefficientFileLiteral = 406, C_cannotSaveLiteral = 407,
        C_coefficientsImportedLiteral = 408
    };

    // Where the custom FIR filter keeps its coefficients: module type 0, every channel,
    // aux 0, parameter 6 (a binary value).
    constexpr juce::uint8 C_coefficientChannel = 255;
    constexpr juce::uint8 C_coefficientParameter = 6;

    // The file pattern offered by both the export and the import chooser.
    const juce::String C_valueFilePattern ("*.dspxml");

    // A token starts at a digit, a sign or a decimal point, and every other byte outside a token
    // is skipped. For example, in "x=1.5" the "x" and "=" are skipped and 1.5 is read.
    bool xisTokenStart (juce::uint8 c)
    {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    }

    // A tab is not a separator, so it stays inside a token rather than ending it.
    bool xisSeparator (juce::uint8 c)
    {
        return c == '\n' || c == '\r' || c == ' ' || c == ',';
    }
}

juce::Array<float> XGUIDSPModuleComponent::XparseCoefficients (const juce::MemoryBlock& data)
{
    juce::Array<float> coefficients;
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const size_t size = data.getSize();
    size_t i = 0;
    while (i < size)
    {
        if (! xisTokenStart (bytes[i]))
        {
            ++i;
            continue;
        }
        const size_t start = i;
        bool dropped = false;
        while (i < size && ! xisSeparator (bytes[i]))
        {
            // A byte of 0x80 or above drops the whole token, and scanning resumes after that byte.
            // For example, "1.5" followed by such a byte and then "2" yields only 2.
            if (bytes[i] >= 0x80)
            {
                dropped = true;
                break;
            }
            ++i;
        }
        if (dropped)
        {
            ++i;   // on after the offending byte
            continue;
        }
        // The token is copied into its own string so that the parser stops at its end. The parser
        // reads as much of a number as the text allows; for example, "1e3" gives 1000.
        const std::string token (reinterpret_cast<const char*> (bytes + start), i - start);
        juce::CharPointer_ASCII text (token.c_str());
        // For example, a token of 1e40 is stored as FLT_MAX, about 3.4e38.
        const double value = juce::CharacterFunctions::readDoubleValue (text);
        // Beyond the float range the value is held at its limit (NaN stays NaN).
        coefficients.add (static_cast<float> (std::isnan (value) ? value : juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, value)));
    }
    return coefficients;
}

// The model gets the property first. The load starts here only when the model does not handle the
// property and it is the coefficient property; true then means the property was handled.
bool XGUIDSPModuleComponent::XupdatePropertyAttributes (VelmarPropertyID property, juce::var& value)
{
    if (model != nullptr && model->XupdatePropertyAttributes (property, value))
        return true;
    if ((int) property != C_loadCoefficientsProperty)
        return false;
    xloadCoefficients();
    return true;
}

void XGUIDSPModuleComponent::xloadCoefficients()
{
    auto* module = XgetDSPModule();
    if (module == nullptr)
        return;
    // A band count without an entry in the tap table stores nothing (no file is asked for).
    const int bands = module->XgetBandCount();
    if (bands < 1 || bands > (int) std::size (XDSPModuleComponent::C_firTapTable))
    {
        xwarn (XLiteral::get (C_cannotSaveLiteral));
        return;
    }
    // The file may hold one more coefficient than the table entry for this band count; for
    // example, an entry of 127 allows 128 values.
    const int maxCount = XDSPModuleComponent::C_firTapTable[bands - 1] + 1;

    auto& prompt = XUserPrompt::XgetInstance();
    // The question shows the allowed count, and Cancel ends the load before any chooser opens.
    if (! prompt.XaskOkCancelAndWait (XUserPrompt::XICON_QUESTION, XLabelText::get (C_pleaseSelectLabel),
                                      XLiteral::get (C_reloadCoefficientLiteral) + juce::String (maxCount)
                                          + XLiteral::get (C_selectCoefficientFileLiteral),
                                      "Ok", "Cancel"))
        return;

    // The chooser answers later, so the callback uses this safe pointer to check that the block
    // still exists before touching it.
    juce::Component::SafePointer<juce::Component> alive (this);
    prompt.XchooseFileToOpen (XLabelText::get (C_coefficientFileLabel),
                              juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*",
                              [this, alive, maxCount] (const juce::File& file)
                              {
                                  // A chooser that was cancelled gives no path.
                                  if (alive != nullptr && file.getFullPathName().isNotEmpty())
                                      xloadCoefficientFile (file, maxCount);
                              });
}

void XGUIDSPModuleComponent::xloadCoefficientFile (const juce::File& file, int maxCount)
{
    auto* module = XgetDSPModule();
    if (module == nullptr)
        return;

    juce::MemoryBlock data;
    juce::int64 size = 0;
    // The read is capped at the size limit. A missing, non-regular or too-large file produces a
    // warning that names the path.
    const auto read = XUtility::XreadRegularFile (file, C_maxCoefficientFileSize, data, size);
    if (read == XUtility::XREAD_NOT_FOUND || read == XUtility::XREAD_NOT_REGULAR || read == XUtility::XREAD_TOO_LARGE)
    {
        xwarn (XLiteral::get (C_cannotOpenLiteral) + file.getFullPathName());
        return;
    }
    // Any other read result that is not complete counts as no coefficients and gives the same
    // warning as a file without numbers.
    const auto coefficients = read == XUtility::XREAD_DONE ? XparseCoefficients (data) : juce::Array<float>();
    if (coefficients.isEmpty())
    {
        xwarn (XLiteral::get (C_noCoefficientLiteral));
        return;
    }
    // More than maxCount values are refused as a whole, and nothing is stored.
    if (coefficients.size() > maxCount)
    {
        xwarn (XLiteral::get (C_coefficientCountLiteral) + juce::String (coefficients.size())
               + XLiteral::get (C_tooManyCoefficientsLiteral));
        return;
    }

    // Each float is packed as 4 bytes, most significant first; for example, 1.0f (bits 0x3F800000)
    // becomes 3F 80 00 00.
    juce::MemoryBlock value ((size_t) coefficients.size() * 4);
    auto* out = static_cast<juce::uint8*> (value.getData());
    for (int i = 0; i < coefficients.size(); ++i)
    {
        juce::uint32 bits = 0;
        const float c = coefficients.getUnchecked (i);
        std::memcpy (&bits, &c, sizeof (bits));
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = (juce::uint8) (bits >> (24 - 8 * b));
    }
    // The tap count is taken before the block is moved into the stored value.
    const auto taps = (int) (value.getSize() / 4);
    // The coefficients are stored as one binary value at the location given above. If the module
    // refuses the store, a warning is shown instead of the success message.
    if (! module->XsetCurrentValue (0, C_coefficientChannel, 0, C_coefficientParameter, juce::var (std::move (value))))
    {
        xwarn (XLiteral::get (C_cannotSaveLiteral));
        return;
    }
    xinform (XLiteral::get (C_coefficientsImportedLiteral) + juce::String (taps));
}

// ---- module values ----

void XGUIDSPModuleComponent::xexportValues()
{
    // The chooser answers later. A destroyed block, a missing model or an empty path ends the
    // callback without exporting.
    juce::Component::SafePointer<juce::Component> alive (this);
    XUserPrompt::XgetInstance().XchooseFileToSave (
        XLiteral::get (C_parameterFileLiteral), juce::File::getSpecialLocation (juce::File::userHomeDirectory),
        C_valueFilePattern, [this, alive] (const juce::File& file)
        {
            auto* module = alive != nullptr ? XgetDSPModule() : nullptr;
            if (module == nullptr || file.getFullPathName().isEmpty())
                return;
            // An existing file is replaced only when the export succeeds.
            juce::String error;
            // On failure, the warning shows the module's own error text.
            if (module->XexportCurrentValueToFile (file, error))
                xinform (XLiteral::get (C_exportedLiteral) + file.getFileName());
            else
                xwarn (error);
        });
}

void XGUIDSPModuleComponent::ximportValues()
{
    juce::Component::SafePointer<juce::Component> alive (this);
    XUserPrompt::XgetInstance().XchooseFileToOpen (
        XLiteral::get (C_parameterFileLiteral), juce::File::getSpecialLocation (juce::File::userHomeDirectory),
        C_valueFilePattern, [this, alive] (const juce::File& file)
        {
            if (alive == nullptr || XgetDSPModule() == nullptr || file.getFullPathName().isEmpty())
                return;
            // Listeners are asked to destroy the block's child editor before the import runs.
            xcallListeners ([this] (XGUIComponentListener& l) { l.XguiComponentDestroyChildEditorRequestHandler (this); });
            // Listener code ran in between, so the block's liveness and its model are checked
            // again before use.
            auto* module = alive != nullptr ? XgetDSPModule() : nullptr;
            if (module == nullptr)
                return;
            juce::String error;
            if (! module->XimportCurrentValueFromFile (file, error))
            {
                xwarn (error);
                return;
            }
            // Offline views and the save prompt learn of the new values.
            module->XnotifyCurrentValueUpdated (0, true);
            module->XpropagateParentModifiedState (true);
            xinform (XLiteral::get (C_importedLiteral));
        });
}
