/*
 * Checks that LzssUnpack gives back exactly what LzssPack was given, for random and repetitive
 * data, for chosen match lengths and distances, and across the wrap of the 4096-byte ring.
 * ExpectRoundTrip does the comparing for most tests, while others put limits on the packed size or
 * unpack only a part. Random data comes from fixed seeds, so a failing case repeats with the same
 * bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/lzss.h"
#include "lib/lzss_encoder.h"

namespace {

// Bytes range from 0 to alphabet - 1. A small alphabet such as 3 makes short repeats frequent,
// while 256 leaves few. alphabet must be above 0.
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed, int alphabet = 256) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(gen() % alphabet);
    }
    return bytes;
}

// Packs, then unpacks into a buffer of exactly the original size.
void ExpectRoundTrip(const std::vector<uint8_t>& data, const std::string& what) {
    const std::vector<uint8_t> packed = tools::LzssPack(data.data(), data.size());
    std::vector<uint8_t> out(data.size());
    EXPECT_EQ(core::LzssUnpack(packed.data(), packed.size(), out.data(), out.size()), data.size())
        << what;
    EXPECT_EQ(out, data) << what;
}

TEST(LzssRoundTrip, RandomAndRepetitiveData) {
    // 0 covers empty input, 4095 to 4097 surround the ring's size, and 70000 goes round it many
    // times.
    for (size_t size : {0, 1, 2, 3, 17, 18, 19, 4095, 4096, 4097, 70000}) {
        ExpectRoundTrip(RandomBytes(size, static_cast<uint32_t>(size)),
                        "random " + std::to_string(size));
        ExpectRoundTrip(RandomBytes(size, 7, 3), "three letters " + std::to_string(size));
        ExpectRoundTrip(std::vector<uint8_t>(size, 0), "zeros " + std::to_string(size));
        ExpectRoundTrip(std::vector<uint8_t>(size, 'a'), "one letter " + std::to_string(size));
    }
}

TEST(LzssRoundTrip, RepetitiveDataShrinks) {
    std::vector<uint8_t> text;
    // The 40 different lines take 350 bytes together (10 of 8 and 30 of 9), so each repeat lies
    // well within the ring.
    for (int i = 0; i < 2000; ++i) {
        const std::string line = "line " + std::to_string(i % 40) + "\r\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    EXPECT_LT(tools::LzssPack(text.data(), text.size()).size(), text.size() / 4);
    // Zeros match the ring's initial contents from the first byte on.
    EXPECT_LT(tools::LzssPack(std::vector<uint8_t>(1800, 0).data(), 1800).size(), 250u);
}

TEST(LzssRoundTrip, EveryMatchLengthAndDistance) {
    // A random run, then a repeat of its first `length` bytes from `distance` back.
    for (size_t length = 3; length <= 20; ++length) {
        for (size_t distance : {size_t{1}, size_t{2}, length, size_t{100}, size_t{4077},
                                size_t{4078}, size_t{4079}, size_t{4095}, size_t{4096}}) {
            std::vector<uint8_t> data =
                RandomBytes(distance + 40, static_cast<uint32_t>(length * 7919 + distance));
            // The data is distance + 40 bytes long here, so start is always 40 and the source
            // never begins before the data.
            const size_t start =
                data.size() - distance;  // copy from here on, overlapping for small distances
            for (size_t k = 0; k < length; ++k) {
                // Bytes are appended one by one because the source may run into the bytes just
                // added: at distance 1, k = 1 reads what k = 0 pushed, which repeats the last
                // byte.
                data.push_back(data[start + k]);
            }
            const std::vector<uint8_t> tail = RandomBytes(5, 3);
            data.insert(data.end(), tail.begin(), tail.end());
            ExpectRoundTrip(
                data, "length " + std::to_string(length) + " distance " + std::to_string(distance));
        }
    }
}

TEST(LzssRoundTrip, MatchesAcrossTheRingsWrapAround) {
    // Blocks that repeat every 3000 bytes over several turns of the 4096-byte ring.
    const std::vector<uint8_t> block = RandomBytes(3000, 11);
    std::vector<uint8_t> data;
    for (int i = 0; i < 9; ++i) {
        data.insert(data.end(), block.begin(), block.end());
        // The extra byte differs each time, so the repeat distance is 3001 and no match can run
        // unchanged from one block into the next.
        data.push_back(static_cast<uint8_t>(i));
    }
    ExpectRoundTrip(data, "blocks");
    // The limit is 6600 of 27009 bytes: one block in full, as random bytes do not shrink, and 400
    // bytes for each block on top.
    EXPECT_LT(tools::LzssPack(data.data(), data.size()).size(), 3000u + 9 * 400u);
}

TEST(LzssRoundTrip, UnpackingStopsAtAnyShorterSize) {
    // Four letters give plenty of matches, so that some of the sizes below end in the middle of
    // one.
    const std::vector<uint8_t> data = RandomBytes(300, 5, 4);
    const std::vector<uint8_t> packed = tools::LzssPack(data.data(), data.size());
    for (size_t size = 0; size <= data.size(); ++size) {
        std::vector<uint8_t> out(size);
        ASSERT_EQ(core::LzssUnpack(packed.data(), packed.size(), out.data(), size), size);
        // Compares just the first `size` bytes of data, since the range is set by out.
        EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin())) << size;
    }
}

}  // namespace
