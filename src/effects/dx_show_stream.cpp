#include "effects/dx_show_stream.h"

#include <algorithm>

#include "graphics/direct_draw_manager.h"

namespace {

// The stream's layout for the display's format; 8888 for any other.
platform::MoviePixelLayout LayoutOf(SurfaceFormat format) {
    switch (format) {
        case kSurfaceFormat555:
            return platform::MoviePixelLayout::k555;
        case kSurfaceFormat565:
            return platform::MoviePixelLayout::k565;
        case kSurfaceFormat888:
            return platform::MoviePixelLayout::k888;
        default:
            return platform::MoviePixelLayout::k8888;
    }
}

}  // namespace

int CDxShowStream::Open(std::unique_ptr<platform::MovieSource> source,
                        platform::MovieAudioSink* audio) {
    Close();
    SurfaceFormat format = GetDirectDrawManager().GetPixelFormatCode();
    if (!graphics::IsPixelFormat(format)) {
        format = kSurfaceFormat8888;
    }
    platform::MovieStream::Options options;
    options.layout = LayoutOf(format);
    options.audio = audio;
    stream_.SetVolume(volume_);
    if (!stream_.Open(std::move(source), options)) {
        return 0;
    }
    if (frame_.Create(stream_.Width(), stream_.Height(), kSurfaceSystemMemory, format) != 0) {
        stream_.Close();
        return 0;
    }
    return 1;
}

void CDxShowStream::Close() {
    stream_.Close();
    frame_.Release();
}

int CDxShowStream::Update() {
    if (!frame_.HasPixels()) {
        return 0;
    }
    // The decoded frame becomes the frame surface's memory, and the memory it showed goes
    // back to the decoder: no copy on the window thread.
    std::unique_ptr<uint8_t[]> bytes = stream_.TakeFrameBytes();
    if (!bytes) {
        return 0;
    }
    // Open made the surface in the stream's size and layout, so the sizes agree.
    const size_t size = stream_.FrameBytes();
    const bool swapped = frame_.SwapPixels(bytes, size);
    stream_.ReturnFrameBytes(std::move(bytes), size);
    return swapped ? 1 : 0;
}

int CDxShowStream::ResetSample() {
    // The frame surface lives in memory and keeps its pixels through a display change.
    return IsOpen() ? 1 : 0;
}

int CDxShowStream::SetVolume(int volume) {
    volume_ = std::clamp(volume, kSilent, 0);
    stream_.SetVolume(volume_);
    return 0;
}

void CDxShowStream::Play() {
    stream_.SetVolume(volume_);
    stream_.Play();
}
