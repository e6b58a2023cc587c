#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the runtime benchmark asks of the display server itself, on connections of its own:
//   - when top-level windows are created and mapped, and every time one of them is drawn to
//     (the DAMAGE extension: one notice each time a window's damage goes from none to some, so
//     a paint of several rectangles counts about once);
//   - synthetic pointer input (the XTEST extension), as the server's own input.
// Times are steady-clock microseconds, the clock of the benchmark and of the device simulator.
// Kept apart from the framework's headers: the X headers bring their macros.
class XScreenProbe
{
public:
    explicit XScreenProbe (const std::string& displayName);
    ~XScreenProbe();

    bool works() const { return watcher.joinable() && input != nullptr; }

    // 0 until it happened (since the probe started).
    std::int64_t firstWindowCreatedAt() const { return createdAt.load(); }
    std::int64_t firstWindowMappedAt() const { return mappedAt.load(); }
    std::int64_t firstPaintAt() const { return firstDamageAt.load(); }

    // Draw notices on every watched window since the probe started.
    int paints() const { return damage.load(); }
    std::int64_t lastPaintAt() const { return lastDamageAt.load(); }

    // Pointer input at a screen point; each returns when the server has the request, with the
    // time just before it was sent.
    std::int64_t moveTo (int x, int y);
    std::int64_t press();
    std::int64_t release();

    static std::int64_t nowMicroseconds();

private:
    struct Connection;
    void watch();

    std::unique_ptr<Connection> events;
    std::unique_ptr<Connection> input;
    std::atomic<bool> stop { false };
    std::atomic<std::int64_t> createdAt { 0 }, mappedAt { 0 }, firstDamageAt { 0 }, lastDamageAt { 0 };
    std::atomic<int> damage { 0 };
    std::thread watcher;
};
