#pragma once
#include "foundation/XJuceHeaders.h"
#include <cstddef>
#include <memory>

// What the settings need of the runtime's own device identity: its element of
// "SystemDevice.xml" read and written, its names, and the host's addresses taken over. The
// device identities implement it.
class XSystemIdentity
{
public:
    virtual ~XSystemIdentity() = default;

    // Reads one DEVICE element.
    virtual bool XloadIdentityXML (juce::XmlElement* element) = 0;
    // Writes the attributes of the DEVICE element, passwords included.
    virtual bool XwriteIdentityXMLAttributes (juce::FileOutputStream* stream) = 0;
    virtual juce::String XgetIdentityName() const = 0;
    virtual void XsetIdentityName (const juce::String& name) = 0;
    virtual juce::String XgetIdentityModelName() const = 0;
    virtual void XsetIdentityModelName (const juce::String& modelName) = 0;
    // The address as dotted text.
    virtual juce::String XgetIdentityAddressText() const = 0;
    // The address from dotted text (with the broadcast address of the subnet), the MAC and the
    // identity number from MAC text when it is not empty, and the software's version.
    virtual void XtakeHostAddresses (const juce::String& ipAddress, const juce::String& macAddress,
                                     const juce::String& version) = 0;
};

// Owns the runtime's identity as an XSystemIdentity and hands it out as its own class, which
// must be complete only where it is handed out or handed over.
template <class Identity>
class XOwnedSystemIdentity
{
public:
    XOwnedSystemIdentity() = default;

    Identity* get() const noexcept { return static_cast<Identity*> (owned.get()); }
    Identity* operator->() const noexcept { return get(); }
    Identity& operator*() const noexcept { return *get(); }
    void reset() noexcept { owned.reset(); }
    void reset (Identity* identity) { owned.reset (identity); }

    // The identity as the settings see it.
    XSystemIdentity* XgetIdentity() const noexcept { return owned.get(); }
    // Takes over an identity that must be of class Identity (or null).
    void XadoptIdentity (XSystemIdentity* identity) { owned.reset (identity); }

    bool operator== (std::nullptr_t) const noexcept { return owned == nullptr; }
    bool operator!= (std::nullptr_t) const noexcept { return owned != nullptr; }
    explicit operator bool() const noexcept { return owned != nullptr; }

private:
    std::unique_ptr<XSystemIdentity> owned;

    JUCE_DECLARE_NON_COPYABLE (XOwnedSystemIdentity)
};
