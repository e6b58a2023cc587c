#pragma once
#include <atomic>

// Takes a busy flag for one scope when it is free and gives it back at the scope's end; a
// second caller finds it taken (Xheld() false) and leaves the flag to its holder.
class XBusyFlagHold
{
public:
    explicit XBusyFlagHold (std::atomic<bool>& flagToHold) noexcept
        : flag (flagToHold), held (! flagToHold.exchange (true)) {}
    ~XBusyFlagHold() { if (held) flag = false; }

    XBusyFlagHold (const XBusyFlagHold&) = delete;
    XBusyFlagHold& operator= (const XBusyFlagHold&) = delete;

    bool Xheld() const noexcept { return held; }

private:
    std::atomic<bool>& flag;
    const bool held;
};
