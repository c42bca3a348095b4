#include "transfer/bytes_rate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A clock the test moves by hand.
struct Clock {
    std::shared_ptr<uint32_t> now = std::make_shared<uint32_t>(1000);
    TBytesRate::TickSource Source() const {
        return [now = now] { return *now; };
    }
    void Set(uint32_t ticks) { *now = ticks; }
};

}  // namespace

TEST(BytesRate, TheRateComesWithTheFifthReadAndCoversTheLastFourReads) {
    Clock clock;
    TBytesRate rate = TBytesRate::Create(true, false, clock.Source());
    // Reads of 8 KB every 100 ms: the fifth is 400 ms after the first, with 32 KB since.
    const char* const withoutRate[] = {"8.0/10,240.0 KB", "16.0/10,240.0 KB", "24.0/10,240.0 KB", "32.0/10,240.0 KB"};
    for (uint32_t i = 0; i < 4; ++i) {
        clock.Set(1000 + 100 * i);
        EXPECT_EQ(rate.ProgressText(10485760, 8192 * (i + 1), 8192), withoutRate[i]) << "read " << i + 1;
    }
    clock.Set(1400);
    EXPECT_EQ(rate.ProgressText(10485760, 40960, 8192), "40.0/10,240.0 KB   -   80.00 KB/Sec");

    // Within 500 ms of that figure the figure stays, whatever the reads do.
    clock.Set(1500);
    EXPECT_EQ(rate.CurrentRate(0), "80.00");
    clock.Set(1900);
    EXPECT_EQ(rate.CurrentRate(100000), "80.00");
    // Past 500 ms it is computed again: from the read at 1300 to 2000 ms, the reads of 8192, 0,
    // 100000 and 4000 bytes since: 112192 bytes in 0.7 s.
    clock.Set(2000);
    EXPECT_EQ(rate.CurrentRate(4000), "156.52");
}

TEST(BytesRate, UnitsOfTheProgressText) {
    Clock clock;
    TBytesRate bytes = TBytesRate::Create(false, false, clock.Source());
    EXPECT_EQ(bytes.ProgressText(102400, 51200, 51200), "51200/102400 Bytes");
    TBytesRate kilobytes = TBytesRate::Create(true, false, clock.Source());
    EXPECT_EQ(kilobytes.ProgressText(10485760, 1572864, 8192), "1,536.0/10,240.0 KB");
    // Megabytes win over kilobytes.
    TBytesRate megabytes = TBytesRate::Create(true, true, clock.Source());
    EXPECT_EQ(megabytes.ProgressText(104857600, 1572864, 8192), "1.5/100.0 MB");
}

TEST(BytesRate, FailedReadsCountAsSamplesAndResetStartsAfresh) {
    Clock clock;
    TBytesRate rate = TBytesRate::Create(false, false, clock.Source());
    // A failed read (0 bytes) is a sample like any other: five of them give a rate of 0.
    for (uint32_t i = 0; i < 5; ++i) {
        clock.Set(5000 + 300 * i);
        rate.ProgressText(100, 0, 0);
    }
    EXPECT_EQ(rate.CurrentRate(0), "0.00");

    rate.Reset();
    for (uint32_t i = 0; i < 4; ++i) {
        clock.Set(10000 + 300 * i);
        EXPECT_EQ(rate.ProgressText(100, 10, 10), "10/100 Bytes") << "after reset, read " << i + 1;
    }
    clock.Set(11200);
    // 40 bytes in 1.2 s.
    EXPECT_EQ(rate.ProgressText(100, 10, 10), "10/100 Bytes   -   0.03 KB/Sec");
}

TEST(BytesRate, ReadsInTheSameTickGiveNoFigureAndTheClockMayWrap) {
    Clock clock;
    TBytesRate rate = TBytesRate::Create(false, false, clock.Source());
    clock.Set(7000);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rate.CurrentRate(1024), "") << "no time has passed";

    // A tick count that passes 2^32 between reads: 4 KB in the 1.2 s across the wrap.
    TBytesRate wrapping = TBytesRate::Create(false, false, clock.Source());
    std::string figure;
    for (uint32_t i = 0; i < 5; ++i) {
        clock.Set(0xFFFFFF00u + 300 * i);
        figure = wrapping.CurrentRate(1024);
    }
    EXPECT_EQ(figure, "3.33");
}
