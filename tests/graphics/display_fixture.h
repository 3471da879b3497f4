// A display device on a headless window, with the display layout chosen through the platform
// setting, pictures written into a temporary work folder and into a small archive.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "core/arc_file.h"
#include "core/engine_globals.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/surface_registry.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_window_system.h"
#include "platform/window.h"
#include "png_fixture.h"

namespace graphics_test {

// An RGB picture of width x 1 whose pixel x is colours[x].
inline std::vector<uint8_t> RowPng(const std::vector<uint32_t>& colours) {
    PngImage image;
    image.width = static_cast<int>(colours.size());
    for (uint32_t c : colours) {
        image.rows.push_back(static_cast<uint8_t>(c >> 16));
        image.rows.push_back(static_cast<uint8_t>(c >> 8));
        image.rows.push_back(static_cast<uint8_t>(c));
    }
    return WritePng(image);
}

// An archive with an unscrambled index holding one stored entry.
inline std::vector<uint8_t> OneEntryArchive(const char* name, const std::vector<uint8_t>& data) {
    const size_t header = CArcFile::kHeaderSize + SArcEntry::kStoredSize;
    std::vector<uint8_t> file(header + data.size());
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    put32(0, 1);
    put32(4, 0);
    std::memcpy(file.data() + 8, name, std::strlen(name));
    put32(8 + 32, static_cast<uint32_t>(data.size()));
    put32(8 + 36, static_cast<uint32_t>(data.size()));
    put32(8 + 40, static_cast<uint32_t>(header));
    std::copy(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(header));
    return file;
}

class DisplayFixture : public testing::Test {
  protected:
    void SetUp() override {
        window_ = system_.CreateWindow({});
        saved_work_dir_ = GetEngineGlobals().work_dir;
        GetEngineGlobals().work_dir = folder_.Path();
    }
    void TearDown() override {
        GetDirectDrawManager().ReleaseDevice();
        ClearSurfaceRegistry();
        GetEngineGlobals().work_dir = saved_work_dir_;
        unsetenv("SORVELT_DISPLAY_FORMAT");
    }
    // Opens the device of the given size in the layout named as the player would, with the
    // fixture's primary, which sets the display format.
    int Open(const char* layout, int width = 64, int height = 32) {
        setenv("SORVELT_DISPLAY_FORMAT", layout, 1);
        CDirectDrawManager& manager = GetDirectDrawManager();
        const int result = manager.Init(window_.get(), width, height, 0, 0);
        primary_.Release();
        return result != 0 ? result : manager.CreatePrimarySurface(&primary_);
    }
    platform::HeadlessDisplay& Display() {
        return dynamic_cast<platform::HeadlessDisplay&>(*GetDirectDrawManager().GetDirectDraw());
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((folder_.Path() + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string PathOf(const std::string& name) const { return folder_.Path() + name; }

    platform::HeadlessWindowSystem system_{platform::Size{1280, 1024}};
    platform::ScopedWindowSystem use_system_{system_};
    std::unique_ptr<platform::Window> window_;
    CDirectDrawSurface primary_;
    testing_support::TempFolder folder_;
    std::string saved_work_dir_;
};

}  // namespace graphics_test
