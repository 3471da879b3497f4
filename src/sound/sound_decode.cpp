/*
 * Turns a complete sound image into PCM and its format by trying the known containers in turn:
 * RIFF WAVE, then MP3, then Ogg Vorbis. The decoders are local to the call, and the result is left
 * in the caller's vector.
 */
#include "sound/sound_decode.h"

#include "core/engine_log.h"
#include "sound/acm.h"
#include "sound/ogg_vorbis.h"
#include "sound/riff_wave.h"

namespace {

int Fail(int code, const char* line) {
    GetEngineLog().Write(line);
    return code;
}

// Shared by the WAVE codings and raw MP3; format is written only once the conversion has worked.
int Convert(CAcm& acm, SWaveFormat* format, std::vector<uint8_t>* pcm) {
    if (acm.ConvertAll(*pcm) != 0) {
        return Fail(9, "CSoundBuffer::Acmでの変換に失敗");
    }
    *format = *acm.GetPcmFormat();
    return 0;
}

}  // namespace

int DecodeWholeSound(const uint8_t* data, uint32_t size, SWaveFormat* format,
                     std::vector<uint8_t>* pcm) {
    pcm->clear();
    if (data == nullptr) {
        return Fail(2, "CSoundBuffer::CreateStaticSoundBuffer : mmioOpenの失敗");
    }
    SRiffWave wave;
    // A WAVE that lacks a chunk fails at once with its own code. Only an image that is no WAVE at
    // all goes on to the MP3 and Ogg attempts.
    switch (ReadRiffWave(data, size, &wave)) {
        case RiffResult::kNoFormat:
            return Fail(4, "CSoundBuffer::CreateStaticSoundBuffer : fmtチャンクが指定できない");
        case RiffResult::kNoData:
            return Fail(5, "CSoundBuffer::CreateStaticSoundBuffer : データチャンクなさげ");
        case RiffResult::kWave: {
            CAcm acm;
            if (acm.OpenFormat(wave, wave.data, wave.data_size) != 0) {
                return Fail(6, "CSoundBuffer::非対応のWAVE FORMAT");
            }
            // PCM of other widths, such as 8-bit, goes through Convert below.
            if (wave.format.format_tag == SWaveFormat::kPcm && wave.format.bits_per_sample == 16) {
                // PCM plays as it is stored, whole frames only.
                *format = *acm.GetPcmFormat();
                // With a block_align of 4, 10 bytes lose 10 % 4 = 2 and 8 are copied.
                const uint32_t whole = wave.data_size - wave.data_size % format->block_align;
                pcm->assign(wave.data, wave.data + whole);
                return 0;
            }
            return Convert(acm, format, pcm);
        }
        case RiffResult::kNotWave:
            break;
    }
    CAcm mp3;
    // Kept because it becomes the reported code if Ogg refuses the data too.
    const int mp3_result = mp3.Open(data, size);
    if (mp3_result == 0) {
        return Convert(mp3, format, pcm);
    }
    COggVorbis ogg;
    if (ogg.Open(data, size) == 0) {
        *format = *ogg.GetFormat();
        // Sized for the whole sound and zeroed, so anything ReadPcm does not fill stays zero.
        pcm->assign(ogg.GetPcmBytes(), 0);
        ogg.ReadPcm(pcm->data(), static_cast<uint32_t>(pcm->size()), 0);
        return 0;
    }
    return Fail(mp3_result, "CSoundBuffer::CreateStaticSoundBuffer : Waveファイルでない");
}
