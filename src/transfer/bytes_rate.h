// The one-line progress text of a transfer: bytes done of the total and, once there are enough
// reads to go on, the current rate over the last five reads, refreshed at most twice a second.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TBytesRate {
public:
    // Milliseconds of a running clock (the system's tick count in the program).
    using TickSource = std::function<uint32_t()>;

    // showMB takes precedence over showKB; neither shows plain bytes.
    static TBytesRate Create(bool showKB, bool showMB, TickSource ticks = {});

    // Empties both windows and the rate.
    void Reset();
    // "done/total" in the chosen unit, then "   -   RATE KB/Sec" once a rate is known. Called
    // once after every read, also a failed one (lastRead 0).
    std::string ProgressText(int64_t total, int64_t done, int64_t lastRead);
    // Takes in one read and gives the rate in KB/s with two decimals (empty until the fifth
    // read); the figure is recomputed at most every 500 ms and kept in between.
    std::string CurrentRate(int64_t lastRead);

private:
    static constexpr int kSlots = 5;

    TBytesRate(bool showKB, bool showMB, TickSource ticks);

    uint32_t ReadTimes[kSlots] = {};  // tick counts of the last five reads, oldest first; 0: empty
    uint32_t ReadSizes[kSlots] = {};  // byte counts of the last five reads, oldest first
    bool ShowKB = false;
    bool ShowMB = false;
    std::string RateText;
    uint32_t LastRateTick = 0;
    TickSource ticks_;
};
