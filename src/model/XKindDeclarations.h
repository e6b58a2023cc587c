#pragma once

// The declaration forms of the point and cable kinds, shared by the model's kinds and those of
// the layers above.

// The members a point kind fixes: its initialisation (which sets its IO type), its cable kind,
// its element code and its kind name. Written inside the kind's class; leaves it public.
#define XDECLARE_IO_KIND_MEMBERS(ClassName, ioType, linkObjectID, elementCode)             \
    public:                                                                                 \
        void XobjectInitialize() override;                                                  \
        VelmarObjectID XgetLinkObjectID() override { return linkObjectID; }                 \
        juce::String XgetElementCode() const override { return elementCode; }               \
        juce::String XgetKindName() const override { return #ClassName; }                    \
        static constexpr VelmarIOType C_ioType = ioType;

// A kind's initialisation: its base's, then its IO type.
#define XDEFINE_IO_KIND(ClassName, BaseClass)   \
    void ClassName::XobjectInitialize()         \
    {                                           \
        BaseClass::XobjectInitialize();         \
        pointType = C_ioType;                   \
    }

// A cable kind: its base with the element name it is written under.
#define XDECLARE_LINK_KIND(ClassName, BaseClass, elementName)                          \
    class ClassName : public BaseClass                                                 \
    {                                                                                  \
    public:                                                                            \
        juce::String XgetElementName() const override { return elementName; }          \
    };
