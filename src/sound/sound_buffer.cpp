/*
 * Holds one playable sound on a mixer voice, either decoded whole in advance or kept as a short
 * ring that a timer keeps filling. The creating methods drop the old sound, open a decoder and
 * write the first PCM. For a stream, Play arms the timer, and each valid run calls ReadStream,
 * which decodes into scratch_ and overwrites the part of the ring already played. Stop rewinds
 * decoder, ring and counters together, so the next Play starts from the beginning. Methods call
 * each other while holding lock_, so CLock has to let the same thread take it again.
 */
#include "sound/sound_buffer.h"

#include <algorithm>
#include <mutex>

#include "core/engine_log.h"
#include "platform/audio_mixer.h"
#include "platform/file_system.h"
#include "sound/sound_decode.h"
#include "sound/sound_manager.h"

namespace {

constexpr int kNoVoice = 7;
// Sound files read from disk are at most this long.
constexpr uint64_t kMaxFileBytes = 256u << 20;

}  // namespace

CSoundBuffer::~CSoundBuffer() {
    // No refill may run once the members it uses start to go.
    EndEvents();
    // Also takes the buffer out of the stream list, which holds plain pointers and would otherwise
    // keep one to a destroyed object.
    Release();
}

// Stop comes first because it needs the voice and the open decoder. volume_ and muted_ are left as
// they are, and Play hands them to whatever voice comes next.
void CSoundBuffer::DropSound() {
    Stop();
    voice_.reset();
    mp3_.Close();
    ogg_.Close();
    kind_ = kNone;
    ring_size_ = 0;
    write_offset_ = 0;
    end_counter_ = 0;
}

int CSoundBuffer::CreateStaticSoundBuffer(platform::AudioMixer* device, const uint8_t* data,
                                          uint32_t size) {
    // Unlisted before the buffer's lock is taken: the list's lock comes first.
    CSoundManager::UnregisterStream(this);
    std::lock_guard guard(lock_);
    DropSound();
    SWaveFormat format;
    std::vector<uint8_t> pcm;
    const int decoded = DecodeWholeSound(data, size, &format, &pcm);
    // The old sound is already gone at this point, so a failure leaves the buffer empty with kind_
    // at kNone.
    if (decoded != 0) {
        return decoded;
    }
    voice_ = device != nullptr
                 ? device->CreateVoice(format.ToAudioFormat(), static_cast<uint32_t>(pcm.size()))
                 : nullptr;
    if (!voice_) {
        GetEngineLog().Write("CSoundBuffer::CreateStatocSoundBufferのCreateSoundBuffer()で失敗");
        return kNoVoice;
    }
    // Cuts the PCM to whole frames: 10 bytes with a block_align of 4 become 10 / 4 * 4 = 8.
    const uint32_t whole =
        static_cast<uint32_t>(pcm.size()) / format.block_align * format.block_align;
    if (whole > 0) {
        voice_->Write(0, pcm.data(), whole);
    }
    kind_ = kStaticKind;
    bytes_per_second_ = static_cast<int>(format.bytes_per_second);
    return 0;
}

int CSoundBuffer::CreateStreamSoundBuffer(platform::AudioMixer* device, const uint8_t* data,
                                          uint32_t size) {
    CSoundManager::UnregisterStream(this);
    std::lock_guard guard(lock_);
    DropSound();
    // MP3 is tried only when Ogg refuses the data; the format below then comes from whichever
    // decoder is open.
    if (ogg_.OpenCopy(data, size) != 0 && mp3_.OpenStream(data, size) != 0) {
        GetEngineLog().Write("CSoundBuffer::CreateStreamSoundBuffer m_Mp3.Open error\n");
        return 1;
    }
    const SWaveFormat format = ogg_.IsOpen() ? *ogg_.GetFormat() : *mp3_.GetPcmFormat();
    // One second of PCM: 44100 Hz, 16-bit stereo gives 176400 bytes, twice what plays between two
    // refills.
    ring_size_ = format.bytes_per_second;
    voice_ = device != nullptr ? device->CreateVoice(format.ToAudioFormat(), ring_size_) : nullptr;
    if (!voice_) {
        GetEngineLog().Write("CSoundBuffer::CreateStreamSoundBufferのCreateSoundBuffer()で失敗");
        mp3_.Close();
        ogg_.Close();
        ring_size_ = 0;
        return kNoVoice;
    }
    RefillWholeRing();
    kind_ = kStreamKind;
    return 0;
}

// Fills the ring from its start, so it needs write_offset_ at 0 and the decoder at the beginning.
// Offset 0 then marks the oldest byte, and the first ReadStream overwrites from there up to the
// play cursor. scratch_ is zeroed first, so bytes the decoder does not reach stay zero.
void CSoundBuffer::RefillWholeRing() {
    scratch_.assign(ring_size_, 0);
    Decode(scratch_.data(), ring_size_, 0);
    voice_->Write(0, scratch_.data(), ring_size_);
}

int CSoundBuffer::Play(int loop) {
    std::lock_guard guard(lock_);
    if (!voice_) {
        return 1;
    }
    loop_ = loop;
    if (paused_) {
        paused_ = 0;  // on from where the pause left it
    } else {
        if (voice_->IsPlaying()) {
            return 2;
        }
        voice_->SetPosition(0);
    }
    // Sent on every start, because SetVolume only stores the value while the buffer is muted or
    // has no voice.
    voice_->SetVolume(muted_ ? platform::kSilentVolume : volume_);
    // A stream's voice loops whatever the caller asked, because its ring must go round. The
    // caller's choice reaches the decoder through loop_ in ReadStream instead.
    voice_->Play(loop != 0 || kind_ == kStreamKind);
    if (kind_ == kStreamKind) {
        // Arming cancels the pending refill first: the buffer never has two.
        SetEvent(kRefillMs, &CSoundBuffer::StreamTimerProc, reinterpret_cast<uintptr_t>(this));
    }
    return 0;
}

void CSoundBuffer::StreamTimerProc(uint32_t timer_id, uintptr_t user) {
    auto* self = reinterpret_cast<CSoundBuffer*>(user);
    std::lock_guard guard(self->lock_);
    // Stop, Release or a new arming came first while this refill waited for the lock.
    if (timer_id == 0 || timer_id != self->IsSet()) {
        return;
    }
    const int result = self->ReadStream();
    if (result == kEndOfData) {
        // The third end in a row stops the sound: the counter goes from 0 to 1, then to 2, and
        // then 2 > 1 holds. At 500 ms a refill, that leaves about a second for the last decoded
        // PCM in the ring to be heard.
        if (self->end_counter_ > 1) {
            uint32_t play = 0;
            uint32_t write = 0;
            // voice_ cannot be null here: ReadStream reports kEndOfData only after finding a
            // voice, and the lock has been held since.
            self->voice_->GetPosition(&play, &write);
            GetEngineLog().Printf("CSoundBufferStream SILENCE!! but... a = %d b = %d",
                                  static_cast<int>(play), static_cast<int>(write));
            self->Stop();
            return;
        }
        ++self->end_counter_;
    } else {
        // Only ends in a row count: a looping sound meets its end now and then.
        self->end_counter_ = 0;
    }
    self->SetEvent(kRefillMs, &CSoundBuffer::StreamTimerProc, user);
}

int CSoundBuffer::ReadStream() {
    std::lock_guard guard(lock_);
    if (!voice_) {
        GetEngineLog().Write("CSoundBuffer::ReadStream m_lpDSB がNULL");
        return kNoBuffer;
    }
    if (paused_) {
        return kPaused;
    }
    uint32_t play = 0;
    uint32_t write = 0;
    voice_->GetPosition(&play, &write);
    // Both cursors at 0 are taken as a voice that has not moved yet, so nothing is decoded and the
    // offset stays.
    if (play == 0 && write == 0) {
        return kNoCursor;
    }
    if (write_offset_ == ring_size_) {
        write_offset_ = 0;
    }
    // The played part runs from write_offset_ to the play cursor, across the ring's end if need
    // be. With a ring of 176400, an offset of 132300 and play at 44100, size is 88200 and first is
    // 44100; the offset then becomes 220500, which wraps to 44100.
    const uint32_t size =
        write_offset_ < play ? play - write_offset_ : play + ring_size_ - write_offset_;
    const uint32_t first = std::min(size, ring_size_ - write_offset_);
    scratch_.assign(size, 0);
    const int first_result = Decode(scratch_.data(), first, loop_);
    const int second_result =
        size > first ? Decode(scratch_.data() + first, size - first, loop_) : 0;
    // Both parts go out in one call, so Write has to carry on at the ring's start when size runs
    // past its end.
    voice_->Write(write_offset_, scratch_.data(), size);
    write_offset_ += size;
    // An offset of exactly ring_size_ is kept here and turned into 0 by the next refill.
    if (write_offset_ > ring_size_) {
        write_offset_ -= ring_size_;
    }
    return first_result == kEndOfData || second_result == kEndOfData ? kEndOfData : first_result;
}

int CSoundBuffer::Decode(uint8_t* destination, uint32_t bytes, int loop) {
    if (mp3_.IsOpen()) {
        return mp3_.CopyPcm(destination, bytes, loop);
    }
    if (ogg_.IsOpen()) {
        return ogg_.ReadPcm(destination, bytes, loop);
    }
    return 0;
}

void CSoundBuffer::Stop() {
    std::lock_guard guard(lock_);
    // A paused voice is not playing but still needs the rewind, hence the second test.
    if (!voice_ || (!voice_->IsPlaying() && !paused_)) {
        return;
    }
    // The decoder goes back before RefillWholeRing runs below, which reads from it to put the
    // opening of the sound into the ring.
    if (mp3_.IsOpen()) {
        mp3_.Rewind();
    }
    if (ogg_.IsOpen()) {
        ogg_.ClearCarry();
        ogg_.TimeSeek(0);
    }
    write_offset_ = 0;
    end_counter_ = 0;
    KillEvent();
    voice_->Stop();
    voice_->SetPosition(0);
    paused_ = 0;
    if (kind_ == kStreamKind) {
        RefillWholeRing();
    }
}

int CSoundBuffer::Pause() {
    std::lock_guard guard(lock_);
    if (!voice_ || !voice_->IsPlaying()) {
        return 1;
    }
    // The refill timer stays armed. ReadStream sees paused_ and touches neither ring nor decoder,
    // so Play can go on from the same place.
    paused_ = 1;
    voice_->Stop();
    return 0;
}

void CSoundBuffer::Release() {
    // Done before lock_ is taken, because RestoreAllStreams holds the list's lock while it takes
    // each buffer's. With the opposite order here, two threads could wait for each other forever.
    CSoundManager::UnregisterStream(this);
    std::lock_guard guard(lock_);
    DropSound();
}

int CSoundBuffer::SetVolume(int volume) {
    if (volume > 0 || volume < platform::kSilentVolume) {
        return 1;
    }
    std::lock_guard guard(lock_);
    volume_ = volume;
    if (voice_ && !muted_) {
        voice_->SetVolume(volume);
    }
    return 0;
}

void CSoundBuffer::SetMute(int flag) {
    std::lock_guard guard(lock_);
    muted_ = flag;
    if (voice_) {
        voice_->SetVolume(muted_ ? platform::kSilentVolume : volume_);
    }
}

int CSoundBuffer::SetPan(int pan) {
    std::lock_guard guard(lock_);
    if (!voice_) {
        return 1;
    }
    voice_->SetPan(pan);
    return 0;
}

void CSoundBuffer::SetLoopPosition(int ms) {
    std::lock_guard guard(lock_);
    loop_back_ms_ = ms;
    ogg_.SetLoopBack(ms);
}

int CSoundBuffer::IsPlaying() {
    std::lock_guard guard(lock_);
    return voice_ && voice_->IsPlaying() ? 1 : 0;
}

int CSoundBuffer::IsPaused() {
    std::lock_guard guard(lock_);
    return paused_;
}

int CSoundBuffer::GetLoop() {
    std::lock_guard guard(lock_);
    return loop_;
}

int CSoundBuffer::GetKind() {
    std::lock_guard guard(lock_);
    return kind_;
}

int CSoundBuffer::GetVolume() {
    std::lock_guard guard(lock_);
    return volume_;
}

int CSoundBuffer::IsMuted() {
    std::lock_guard guard(lock_);
    return muted_;
}

uint32_t CSoundBuffer::GetWriteOffset() {
    std::lock_guard guard(lock_);
    return write_offset_;
}

int CSoundBuffer::GetEndCounter() {
    std::lock_guard guard(lock_);
    return end_counter_;
}

int CSoundBuffer::RestoreLost() {
    std::lock_guard guard(lock_);
    return voice_ ? 0 : 1;
}

int CSoundBuffer::LoadFile(platform::AudioMixer* device, const char* name) {
    platform::InputFile file;
    if (name == nullptr || !file.Open(name) || file.Size() > kMaxFileBytes) {
        return 1;
    }
    std::vector<uint8_t> bytes(file.Size());
    bytes.resize(file.ReadAt(0, bytes.data(), bytes.size()));
    // A file that is too long or cannot be opened returns above with the old sound intact. From
    // here on the old sound is dropped even if decoding fails, while file_name_ changes only on
    // success.
    if (CreateStaticSoundBuffer(device, bytes.data(), static_cast<uint32_t>(bytes.size())) != 0) {
        return 1;
    }
    std::lock_guard guard(lock_);
    file_name_ = name;
    kind_ = kStaticKind;
    return 0;
}
