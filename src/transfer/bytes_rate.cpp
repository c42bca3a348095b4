/*
 * Builds a transfer's progress line and a rate taken over a sliding window of the last five reads.
 * Each read's tick and byte count are pushed into two parallel arrays.
 */
#include "transfer/bytes_rate.h"

#include <utility>

#include "foundation/fixed_digits.h"
#include "foundation/size_text.h"
#include "foundation/steady_clock.h"
#include "foundation/text_utils.h"

namespace {

// Moves the window on by one sample; the oldest falls out.
void Push(uint32_t (&slots)[5], uint32_t sample) {
    for (int i = 0; i < 4; ++i) slots[i] = slots[i + 1];
    slots[4] = sample;
}

}  // namespace

TBytesRate::TBytesRate(bool showKB, bool showMB, TickSource ticks)
    : ShowKB(showKB), ShowMB(showMB), ticks_(ticks ? std::move(ticks) : TickSource(SteadyMilliseconds)) {}

TBytesRate TBytesRate::Create(bool showKB, bool showMB, TickSource ticks) {
    TBytesRate rate(showKB, showMB, std::move(ticks));
    rate.Reset();
    return rate;
}

void TBytesRate::Reset() {
    for (int i = 0; i < kSlots; ++i) ReadTimes[i] = ReadSizes[i] = 0;
    RateText.clear();
    LastRateTick = 0;
}

std::string TBytesRate::CurrentRate(int64_t lastRead) {
    const uint32_t now = ticks_();
    Push(ReadTimes, now);
    // The time from the fifth most recent read to now, and the bytes of the four reads since.
    const uint32_t span = now - ReadTimes[0];
    Push(ReadSizes, static_cast<uint32_t>(lastRead));
    const double bytes = static_cast<double>(ReadSizes[1]) + ReadSizes[2] + ReadSizes[3] + ReadSizes[4];
    // ReadTimes[0] is non-zero only once five reads have been pushed, and LastRateTick starting at
    // 0 lets the first rate appear once the clock is past 500. Example: four reads of 8192 bytes
    // over a 400 ms span give 32768 / 0.4 / 1024 = 80, shown as 80.00.
    if (ReadTimes[0] != 0 && span != 0 && now - LastRateTick > 500) {
        LastRateTick = now;
        const double kilobytesPerSecond = bytes / (span / 1000.0) / 1024.0;
        RateText = FixedDigits(kilobytesPerSecond, 2);
    }
    return RateText;
}

std::string TBytesRate::ProgressText(int64_t total, int64_t done, int64_t lastRead) {
    std::string text;
    if (ShowMB)
        text = FormatSizeMB(true, 1, done) + "/" + FormatSizeMB(true, 1, total) + " MB";
    else if (ShowKB)
        text = FormatSizeKB(true, 1, done) + "/" + FormatSizeKB(true, 1, total) + " KB";
    else
        text = IntText(done) + "/" + IntText(total) + " Bytes";
    const std::string rate = CurrentRate(lastRead);
    if (!rate.empty()) text += "   -   " + rate + " KB/Sec";
    return text;
}
