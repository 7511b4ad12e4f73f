#include "platform/windows/frame_sleep.h"

#include <algorithm>

namespace zirk {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;
#endif
constexpr int64_t SleepUnitsPerSecond = 10000000;  // a timer's or a delay's interval is in 100 ns
constexpr int64_t MicrosecondsPerSecond = 1000000;
// The sleep wakes early by its mean lateness (over about this many sleeps, at most a quarter
// frame) and by a margin: the delay's lateness is tens of microseconds, the timer's about its
// millisecond resolution under Wine and a fraction of one on Windows.
constexpr int64_t LatenessSmoothing = 16;
constexpr int64_t MaxLatenessMicroseconds = 4000;
constexpr int64_t DelayMarginMicroseconds = 200;
constexpr int64_t TimerMarginMicroseconds = 500;

template <typename Function>
Function NtdllFunction(const char* name) {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
}

bool UnderWine() { return NtdllFunction<void (*)()>("wine_get_version") != nullptr; }

}  // namespace

void FrameSleep::Open(int64_t counterFrequency) {
    frequency_ = counterFrequency;
    lateness_ = 0;
    if (frequency_ <= 0) return;
    if (UnderWine()) delay_ = NtdllFunction<DelayExecution>("NtDelayExecution");
    if (delay_ != nullptr) {
        margin_ = DelayMarginMicroseconds * frequency_ / MicrosecondsPerSecond;
        return;
    }
    if (timer_ == nullptr) {
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    }
    margin_ = TimerMarginMicroseconds * frequency_ / MicrosecondsPerSecond;
}

void FrameSleep::Close() {
    if (timer_ != nullptr) {
        CloseHandle(timer_);
        timer_ = nullptr;
    }
    delay_ = nullptr;
}

FrameSleep::Woke FrameSleep::SleepUntil(int64_t frameEnd, int64_t now, HANDLE input) {
    if (delay_ == nullptr && timer_ == nullptr) return Woke::Due;  // not opened, or no fine sleep
    const int64_t wake = frameEnd - lateness_ - margin_;
    if (wake <= now) return Woke::Due;
    LARGE_INTEGER interval;
    interval.QuadPart = -((wake - now) * SleepUnitsPerSecond / frequency_);  // relative
    if (interval.QuadPart == 0) return Woke::Due;
    if (delay_ != nullptr) {
        delay_(FALSE, &interval);
        Learn(wake);
        return Woke::Due;
    }
    if (!SetWaitableTimer(timer_, &interval, 0, nullptr, nullptr, FALSE)) return Woke::Due;
    const HANDLE handles[2] = {timer_, input};
    const DWORD woke = WaitForMultipleObjects(input != nullptr ? 2 : 1, handles, FALSE, INFINITE);
    if (woke == WAIT_OBJECT_0 + 1) return Woke::Input;
    if (woke == WAIT_OBJECT_0) Learn(wake);
    return Woke::Due;
}

void FrameSleep::Learn(int64_t wake) {
    LARGE_INTEGER woke;
    QueryPerformanceCounter(&woke);
    const int64_t late = std::clamp<int64_t>(woke.QuadPart - wake, 0, MaxLatenessMicroseconds * frequency_ / MicrosecondsPerSecond);
    lateness_ += (late - lateness_) / LatenessSmoothing;
}

}  // namespace zirk
