#include "core/file_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"

namespace {

TEST(FileCache, OffHoldsNothing) {
    CFileCache cache;
    cache.SetLimit(0);
    EXPECT_EQ(cache.Insert("a.txt", "abcd", 4), 0);
    EXPECT_EQ(cache.Find("a.txt"), 0u);
    char out[4] = {'-', '-', '-', '-'};
    cache.CopyOut(CFileCache::kFoundBit, out, 4);
    EXPECT_EQ(std::string(out, 4), "----");
}

TEST(FileCache, FindsByNameWithoutCase) {
    platform::ManualClock clock(100);
    platform::ScopedClock scope(clock);
    CFileCache cache;
    EXPECT_EQ(cache.Insert("Pic.PNG", "abcd", 4), 0);
    EXPECT_EQ(cache.Find("pic.png"), CFileCache::kFoundBit + 0);
    EXPECT_EQ(cache.Insert("PIC.png", "zzzz", 4), 1);  // held already: nothing changes
    char out[4] = {};
    cache.CopyOut(cache.Find("pic.png"), out, 4);
    EXPECT_EQ(std::string(out, 4), "abcd");
    EXPECT_EQ(cache.GetTotal(), 4u);
}

TEST(FileCache, EvictsTheLeastUsedThenTheOldest) {
    platform::ManualClock clock(1);
    platform::ScopedClock scope(clock);
    CFileCache cache;
    cache.SetLimit(10);
    cache.Insert("a", "1111", 4);
    clock.Advance(1);
    cache.Insert("b", "2222", 4);
    clock.Advance(1);
    cache.Insert("c", "3333", 4);  // 12 > 10: the oldest unused entry goes
    EXPECT_EQ(cache.Find("a"), 0u);
    EXPECT_NE(cache.Find("b"), 0u);
    EXPECT_NE(cache.Find("c"), 0u);

    char out[4];
    cache.CopyOut(cache.Find("b"), out, 4);  // b is used once
    clock.Advance(1);
    cache.Insert("d", "4444", 4);  // c is newer than b but never used: c goes
    EXPECT_NE(cache.Find("b"), 0u);
    EXPECT_EQ(cache.Find("c"), 0u);
    EXPECT_NE(cache.Find("d"), 0u);
    EXPECT_EQ(cache.GetTotal(), 8u);

    // An entry larger than the limit is still kept: eviction runs before it is added.
    cache.Insert("huge", "0123456789ABCDEF", 16);
    EXPECT_NE(cache.Find("huge"), 0u);
    EXPECT_EQ(cache.GetCount(), 1u);
}

}  // namespace
