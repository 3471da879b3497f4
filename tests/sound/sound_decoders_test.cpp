/*
 * Runs the WAVE, MP3 and Ogg Vorbis decoders on generated files and compares the samples with
 * those of sox or ffmpeg. Whole-file decoding goes through one helper, while the streaming tests
 * open a decoder and request PCM in pieces until it answers 99, the end. WAVE output must match
 * exactly; MP3 and Ogg are compared with the reference by correlation, as lossy decoders may
 * differ in rounding. A reference decode names the file that the preceding encode produced, so the
 * encode has to come first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sound/mp3.h"
#include "sound/mp3_header.h"
#include "sound/ogg_vorbis.h"
#include "sound/sound_decode.h"
#include "sound_files.h"

namespace {

using testing_support::AsSamples;
using testing_support::BestCorrelation;
using testing_support::SoundFiles;

// Returns the PCM as 16-bit samples and passes the decoder's result out through code, so callers
// can check failures as well as data.
std::vector<int16_t> DecodeWhole(const std::vector<uint8_t>& file, SWaveFormat* format, int* code) {
    std::vector<uint8_t> pcm;
    *code = DecodeWholeSound(file.data(), static_cast<uint32_t>(file.size()), format, &pcm);
    return AsSamples(pcm);
}

// Every WAVE coding decodes to exactly the samples sox decodes it to.
TEST(SoundDecoders, WaveCodingsMatchSoxBitForBit) {
    struct Case {
        const char* name;
        const char* options;
    };
    // Covers linear, ADPCM and companded codings, in mono and stereo and at several rates.
    const Case cases[] = {
        {"pcm16.wav", "-r 44100 -c 2 -e signed -b 16"},
        {"pcm8.wav", "-r 11025 -c 1 -e unsigned -b 8"},
        {"ima.wav", "-r 22050 -c 2 -e ima-adpcm"},
        {"ima_mono.wav", "-r 22050 -c 1 -e ima-adpcm"},
        {"ms.wav", "-r 22050 -c 2 -e ms-adpcm"},
        {"ms_mono.wav", "-r 44100 -c 1 -e ms-adpcm"},
        {"alaw.wav", "-r 8000 -c 1 -e a-law"},
        {"ulaw.wav", "-r 8000 -c 2 -e u-law"},
    };
    SoundFiles files;
    for (const Case& c : cases) {
        const std::vector<uint8_t> file =
            files.Sox(c.name, c.options, "synth 0.7 sine 300-3000 vol 0.8");
        const std::vector<int16_t> expected = files.SoxDecode(c.name);
        SWaveFormat format;
        int code = -1;
        const std::vector<int16_t> decoded = DecodeWhole(file, &format, &code);
        ASSERT_EQ(code, 0) << c.name;
        // Holds for the 8-bit, ADPCM, A-law and u-law inputs too: all of them are widened to 16
        // bits.
        EXPECT_EQ(format.bits_per_sample, 16) << c.name;
        // Stops at a wrong length, before the contents are compared.
        ASSERT_EQ(decoded.size(), expected.size()) << c.name;
        EXPECT_TRUE(decoded == expected) << c.name;
    }
}

// A WAVE whose data chunk claims more than the file holds gives what the file holds; the
// chunk codes come from what is missing.
TEST(SoundDecoders, WaveSizesAreCheckedAgainstTheData) {
    SoundFiles files;
    std::vector<uint8_t> file = files.Sox("cut.wav", "-r 44100 -c 2 -b 16", "synth 0.1 sine 440");
    const std::vector<int16_t> whole = files.SoxDecode("cut.wav");
    // An odd cut leaves a broken last sample frame, while the sizes in the header still describe
    // the full file.
    file.resize(file.size() - 1001);
    SWaveFormat format;
    int code = -1;
    const std::vector<int16_t> decoded = DecodeWhole(file, &format, &code);
    EXPECT_EQ(code, 0);
    // Whole stereo frames of 4 bytes survive, two samples each. For 0.1 s, 17640 bytes less 1001
    // leave 16639, which is 4159 frames and 3 spare bytes, so 8318 samples.
    EXPECT_EQ(decoded.size(), (whole.size() * 2 - 1001) / 4 * 2);
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), whole.begin()));

    // 36 bytes cover the 12-byte RIFF header and the 24-byte format chunk, so the format is found
    // but no data chunk follows.
    std::vector<uint8_t> no_data(file.begin(), file.begin() + 36);
    EXPECT_EQ(DecodeWhole(no_data, &format, &code).size(), 0u);
    EXPECT_EQ(code, 5);
    // Just the RIFF header remains; the missing format is reported ahead of the missing data.
    std::vector<uint8_t> no_format(file.begin(), file.begin() + 12);
    DecodeWhole(no_format, &format, &code);
    EXPECT_EQ(code, 4);
    // A complete file in a coding the decoder does not take, which gets a code of its own.
    std::vector<uint8_t> gsm =
        files.Sox("gsm.wav", "-r 8000 -c 1 -e gsm-full-rate", "synth 0.2 sine 440");
    DecodeWhole(gsm, &format, &code);
    EXPECT_EQ(code, 6);
}

TEST(SoundDecoders, Mp3HeadersAreParsedAndBadOnesRefused) {
    // Pads the given bytes with zeros to 400, enough to pass the length check. The first case has
    // a 417-byte frame, so the parser does not need the whole frame to be present.
    auto header = [](std::vector<uint8_t> front, SMp3Header* out) {
        front.resize(400, 0);
        return ParseMp3Header(front.data(), front.size(), out);
    };
    SMp3Header h;
    ASSERT_EQ(header({0xFF, 0xFB, 0x90, 0x00}, &h), kMp3Ok);  // MPEG-1 III 128 kbit/s 44100
    // 144000 * 128 / 44100 is 417.96, and the fraction is dropped.
    EXPECT_EQ(h.frame_bytes, 417u);
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.samples_per_frame, 1152u);
    ASSERT_EQ(header({0xFF, 0xFB, 0x90, 0xC0}, &h), kMp3Ok);
    EXPECT_EQ(h.channels, 1);                                 // channel mode 11
    ASSERT_EQ(header({0xFF, 0xF3, 0x80, 0x00}, &h), kMp3Ok);  // MPEG-2 III 64 kbit/s 22050
    EXPECT_EQ(h.sample_rate, 22050u);
    // MPEG-2 layer III has half the samples per frame, so the factor is 72000 instead of 144000:
    // 208 bytes.
    EXPECT_EQ(h.frame_bytes, 72000u * 64 / 22050);
    EXPECT_EQ(h.samples_per_frame, 576u);
    ASSERT_EQ(header({0xFF, 0xFF, 0x90, 0x00}, &h), kMp3Ok);  // MPEG-1 I 128 kbit/s 44100
    // The same index stands for 288 kbit/s in layer I. Its frames are counted in 4-byte slots, so
    // the division is rounded down before the multiplication: 78 slots give 312 bytes, where
    // multiplying first would give 313.
    EXPECT_EQ(h.frame_bytes, 12000u * 288 / 44100 * 4);       // index 9 of layer I

    EXPECT_EQ(header({0xFF, 0xFB, 0x9C, 0x00}, &h), kMp3BadRate);  // sample-rate index 3
    EXPECT_EQ(header({0xFF, 0xFB, 0xF0, 0x00}, &h), kMp3BadRate);  // bit-rate index 15
    EXPECT_EQ(header({0xFF, 0xFB, 0x00, 0x00}, &h), kMp3BadRate);  // bit-rate index 0
    // 0xF9 carries the reserved layer bits 00, 0xFE breaks the run of eleven sync bits, and 0xE3
    // carries version bits 00, which are MPEG-2.5.
    EXPECT_EQ(header({0xFF, 0xF9, 0x90, 0x00}, &h), kMp3BadLayer);
    EXPECT_EQ(header({0xFE, 0xFB, 0x90, 0x00}, &h), kMp3NoSync);
    EXPECT_EQ(header({0xFF, 0xE3, 0x90, 0x00}, &h), kMp3BadVersion);
    // An ID3v2 tag is skipped; one that leaves too little is refused.
    ASSERT_EQ(header({'I', 'D', '3', 3, 0, 0, 0, 0, 0,    10,   0,    0,
                      0,   0,   0,   0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x00},
                     &h),
              kMp3Ok);
    // The tag's 10-byte header plus its stated size of 10.
    EXPECT_EQ(h.first_frame, 20u);
    // Tag sizes use seven bits per byte, so 3, 0 means 384; with the header the tag takes 394 of
    // the 400 bytes.
    EXPECT_EQ(header({'I', 'D', '3', 3, 0, 0, 0, 0, 3, 0}, &h), kMp3TagTooLong);
    // The header bytes are the valid ones from the first case, so the length alone causes the
    // refusal.
    const uint8_t short_file[128] = {0xFF, 0xFB, 0x90, 0x00};
    EXPECT_EQ(ParseMp3Header(short_file, sizeof short_file, &h), kMp3TooShort);
}

// MP3 through the decoder: the length of what ffmpeg decodes and the same waveform.
TEST(SoundDecoders, Mp3DecodesLikeFfmpeg) {
    struct Case {
        const char* name;
        const char* options;
        uint16_t channels;
        uint32_t rate;
    };
    // The last two put a tag behind or in front of the audio, which must neither be decoded as
    // sound nor upset the length.
    const Case cases[] = {
        {"stereo.mp3", "-ac 2 -ar 44100 -b:a 128k", 2, 44100},
        {"mono.mp3", "-ac 1 -ar 44100 -b:a 64k", 1, 44100},
        {"low.mp3", "-ac 2 -ar 22050 -b:a 64k", 2, 22050},
        {"id3v1.mp3", "-ac 2 -ar 44100 -b:a 128k -write_id3v1 1 -metadata title=x", 2, 44100},
        {"id3v2.mp3", "-ac 2 -ar 44100 -b:a 128k -id3v2_version 3 -metadata title=x", 2, 44100},
    };
    SoundFiles files;
    for (const Case& c : cases) {
        const std::vector<uint8_t> file =
            files.Ffmpeg(c.name, std::string("-c:a libmp3lame ") + c.options, 1.5);
        const std::vector<int16_t> expected = files.FfmpegDecode(c.name);
        SWaveFormat format;
        int code = -1;
        const std::vector<int16_t> decoded = DecodeWhole(file, &format, &code);
        ASSERT_EQ(code, 0) << c.name;
        EXPECT_EQ(format.channels, c.channels) << c.name;
        EXPECT_EQ(format.samples_per_second, c.rate) << c.name;
        // Within two frames of ffmpeg's length (decoder delay and padding).
        EXPECT_NEAR(static_cast<double>(decoded.size()), static_cast<double>(expected.size()),
                    2.0 * 1152 * c.channels)
            << c.name;
        // Taken from the middle, away from the start and end, where delay and padding make the two
        // decoders differ.
        const size_t mid = expected.size() / 2;
        const std::vector<int16_t> a(expected.begin() + mid, expected.begin() + mid + 4000);
        EXPECT_GT(BestCorrelation(a, decoded, mid, 2400), 0.99) << c.name;
    }
}

// A stream converts ten frames at a time; a looping stream starts over at its end and keeps
// going, a non-looping one answers 99 with the rest of the request zeroed.
TEST(SoundDecoders, Mp3StreamServesChunksAndEnds) {
    SoundFiles files;
    const std::vector<uint8_t> file =
        files.Ffmpeg("long.mp3", "-c:a libmp3lame -ac 2 -ar 44100 -b:a 128k", 100.0);
    const std::vector<int16_t> expected = files.FfmpegDecode("long.mp3");
    CMp3 mp3;
    ASSERT_EQ(mp3.OpenStream(file.data(), static_cast<uint32_t>(file.size())), 0);
    std::vector<uint8_t> pcm;
    // A quarter of a second. Ten frames give 11520 * 4 = 46080 bytes, so requests do not line up
    // with the converted chunks and leftovers must carry over.
    std::vector<uint8_t> piece(44100);
    int result = 0;
    while ((result = mp3.CopyPcm(piece.data(), static_cast<uint32_t>(piece.size()), 0)) != 99) {
        pcm.insert(pcm.end(), piece.begin(), piece.end());
        // 110 seconds of PCM for a 100-second file: a stream that fails to end stops the test here
        // instead of looping forever.
        ASSERT_LT(pcm.size(), 4u * 44100 * 110);
    }
    // The request that answers 99 can still begin with real samples, so it is appended too.
    pcm.insert(pcm.end(), piece.begin(), piece.end());
    const std::vector<int16_t> decoded = AsSamples(pcm);
    // Up to two stereo frames may be missing. The allowance is added on the left because
    // subtracting from an unsigned size could wrap.
    EXPECT_GE(decoded.size() + 4 * 1152, expected.size());
    const size_t mid = expected.size() / 2;
    const std::vector<int16_t> a(expected.begin() + mid, expected.begin() + mid + 4000);
    EXPECT_GT(BestCorrelation(a, decoded, mid, 2400), 0.99);
    // The end is lasting: another request answers 99 again and is zeroed in full.
    EXPECT_EQ(mp3.CopyPcm(piece.data(), 64, 0), 99);
    EXPECT_EQ(std::count(piece.begin(), piece.begin() + 64, 0), 64);

    // Looping: after the end it starts over, never answering the end.
    mp3.Rewind();
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(mp3.CopyPcm(piece.data(), static_cast<uint32_t>(piece.size()), 1), 99) << i;
    }
    // Too short to stream (less than 32 chunks of PCM), and a 128-byte file.
    const std::vector<uint8_t> short_file =
        files.Ffmpeg("short.mp3", "-c:a libmp3lame -ac 2 -ar 44100 -b:a 128k", 2.0);
    // With ten-frame chunks of 46080 bytes, 32 chunks are about 8.4 seconds of this format: 2
    // seconds are refused where the 100 above were accepted.
    CMp3 small;
    EXPECT_EQ(small.OpenStream(short_file.data(), static_cast<uint32_t>(short_file.size())), 1);
    EXPECT_EQ(small.OpenStream(short_file.data(), 128), 1);
}

class OggTest : public testing::Test {
  protected:
    // The members are constructed before this body runs, so files_ is ready to make the file and
    // then its reference samples.
    OggTest() {
        // Six seconds: a rising tone, so every position sounds different.
        file_ = files_.Sox("tone.ogg", "-r 44100 -c 2 -C 3", "synth 6 sine 200-2000 vol 0.7");
        pcm_ = files_.SoxDecode("tone.ogg");
    }
    std::vector<int16_t> Read(COggVorbis& ogg, uint32_t bytes, int loop, int* result) {
        // The non-zero fill exposes bytes that ReadPcm leaves unwritten; without it the checks for
        // silence could pass on a buffer nobody cleared.
        std::vector<uint8_t> out(bytes, 0xAA);
        *result = ogg.ReadPcm(out.data(), bytes, loop);
        return AsSamples(out);
    }
    SoundFiles files_;
    std::vector<uint8_t> file_;
    std::vector<int16_t> pcm_;
};

TEST_F(OggTest, DecodesWholeAndFromTheCarry) {
    SWaveFormat format;
    int code = -1;
    const std::vector<int16_t> whole = DecodeWhole(file_, &format, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(whole.size(), pcm_.size());
    EXPECT_GT(BestCorrelation(std::vector<int16_t>(pcm_.begin() + 50000, pcm_.begin() + 54000),
                              whole, 50000, 8),
              0.999);

    COggVorbis ogg;
    ASSERT_EQ(ogg.OpenCopy(file_.data(), static_cast<uint32_t>(file_.size())), 0);
    // The size is in bytes, two for each sample of either channel.
    EXPECT_EQ(ogg.GetPcmBytes(), pcm_.size() * 2);
    int result = 0;
    // Here 1 means that data had to be decoded; the following request answers 0 as it is met from
    // what was left over.
    const std::vector<int16_t> first = Read(ogg, 1000, 0, &result);
    EXPECT_EQ(result, 1);
    // What the first block left over serves a small request without decoding.
    const std::vector<int16_t> next = Read(ogg, 100, 0, &result);
    EXPECT_EQ(result, 0);
    // A second decoder reads the same 1100 bytes in one request. The first 1000 bytes are 500
    // samples, so the small request has to match from sample 500: splitting requests neither loses
    // nor repeats data.
    COggVorbis fresh;
    fresh.Open(file_.data(), static_cast<uint32_t>(file_.size()));
    const std::vector<int16_t> straight = Read(fresh, 1100, 0, &result);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), straight.begin()));
    EXPECT_TRUE(std::equal(next.begin(), next.end(), straight.begin() + 500));
}

// At the end: loop 1 goes on from sample 0, a loop-back position from that time, neither
// answers 99 with the rest zeroed; a loop-back past the end ends instead of spinning.
TEST_F(OggTest, EndsLoopsAndLoopsBack) {
    const uint32_t total = static_cast<uint32_t>(pcm_.size() * 2);
    COggVorbis head;
    head.Open(file_.data(), static_cast<uint32_t>(file_.size()));
    int result = 0;
    // 8000 bytes from the very beginning, the length that remains after the end in the 12000-byte
    // request below.
    const std::vector<int16_t> start = Read(head, 8000, 0, &result);

    struct Case {
        int loop;
        int loop_back_ms;
        int result;
    };
    // The last case asks for a position at 60 s in a 6-second file, which has to count as the end.
    for (const Case c : {Case{1, 0, 1}, Case{0, 5000, 1}, Case{0, 0, 99}, Case{0, 60000, 99}}) {
        COggVorbis ogg;
        ogg.OpenCopy(file_.data(), static_cast<uint32_t>(file_.size()));
        ogg.SetLoopBack(c.loop_back_ms);
        // Stops 4000 bytes before the end, so the next request crosses it.
        Read(ogg, total - 4000, c.loop, &result);
        const std::vector<int16_t> over = Read(ogg, 12000, c.loop, &result);
        EXPECT_EQ(result, c.result) << c.loop << " " << c.loop_back_ms;
        // The first 4000 bytes, 2000 samples, are the tail of the file; what follows shows how the
        // end was handled.
        const std::vector<int16_t> after(over.begin() + 2000, over.end());
        if (c.loop == 1) {
            EXPECT_TRUE(std::equal(start.begin(), start.end(), after.begin()));
        } else if (c.loop_back_ms == 5000) {
            // 5000 ms is 5 * 44100 * 2 = sample 441000 in the interleaved reference.
            EXPECT_GT(
                BestCorrelation(std::vector<int16_t>(pcm_.begin() + 441000, pcm_.begin() + 443000),
                                after, 0, 8),
                0.99);
        } else {
            EXPECT_EQ(std::count(after.begin(), after.end(), 0), static_cast<long>(after.size()));
        }
    }
}

TEST_F(OggTest, RefusesWhatIsNotOggAndSurvivesACutFile) {
    COggVorbis ogg;
    EXPECT_EQ(ogg.Open(nullptr, 10), 1);
    // Long enough to be examined but with a foreign signature, which answers 2; null data and a
    // damaged Ogg file answer 1.
    const uint8_t wave[8] = {'R', 'I', 'F', 'F'};
    EXPECT_EQ(ogg.Open(wave, sizeof wave), 2);
    // 200 bytes begin like a real Ogg file but are too few to open it.
    EXPECT_EQ(ogg.OpenCopy(file_.data(), 200), 1);
    // Cut in the middle: decodes up to the cut, then answers the end.
    const uint32_t half = static_cast<uint32_t>(file_.size() / 2);
    ASSERT_EQ(ogg.OpenCopy(file_.data(), half), 0);
    int result = 0;
    // One second per request, so half of a 6-second file ends well within the 20 rounds allowed;
    // the limit catches a decoder that hangs at the cut.
    std::vector<uint8_t> out(44100 * 4);
    int rounds = 0;
    while ((result = ogg.ReadPcm(out.data(), static_cast<uint32_t>(out.size()), 0)) != 99) {
        ASSERT_LT(++rounds, 20);
    }
    // At least one request was met before the end, so the cut file did yield sound.
    EXPECT_GE(rounds, 1);
}

}  // namespace
