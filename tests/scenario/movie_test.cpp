// The movie commands and the movie player, in small games played on the manual clock, with a
// red-then-blue movie that ffmpeg makes at test time and stores disguised behind "鍵.bmp".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/movie_fixture.h"
#include "game_fixture.h"
#include "graphics/blend_tables.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/draw.h"
#include "platform/movie_stream.h"

namespace {

using testing_support::GameScenario;
using testing_support::MovieFixture;

constexpr int kDisguiseSize = 300;

// Each test places its movie files first and then calls Play, which starts the game and runs a
// frame. Three signs are checked apart: MovieListed (the player is in the task list), IsEnded (the
// player is done) and IsMovieBlocking (the script waits for it).
class MovieTest : public GameScenario {
  protected:
    MovieTest() {
        BuildBlendTables();
        GetDirectDrawManager().SetPixelFormatCode(kSurfaceFormat8888);
        // This switch and the pixel format outlive the test object, so the destructor puts both
        // back for the tests that follow.
        platform::SetMovieDecoderThread(false);
        AddFile(core::kPictureArchive, "鍵.bmp", std::string(kDisguiseSize, 'K'));
        std::filesystem::create_directories(folder_.Path() + "movie");
    }
    ~MovieTest() override {
        platform::SetMovieDecoderThread(true);
        GetDirectDrawManager().SetPixelFormatCode(saved_format_);
    }

    // A fatal failure in SetUp keeps the test body from running, so an empty fixture movie is
    // reported here and not as a wrong colour later.
    void SetUp() override { ASSERT_FALSE(MovieFixture::RedBlue().empty()); }

    // The fixture movie in the movie folder, disguised as a picture.
    void PlaceDisguisedMovie(const std::string& name) {
        MovieFixture::Write(folder_.Path() + "movie/" + name,
                            MovieFixture::Disguise(MovieFixture::RedBlue(),
                                                   std::vector<uint8_t>(kDisguiseSize, 'K')));
    }

    // The last item of a script is not carried out, so "end" is added to keep the caller's own
    // last command from being that item. One frame has run on return, which is why the tests can
    // look at the screen at once.
    void Play(const std::string& script) {
        StartGameOnScreen(script + "end");
        Frame();
    }

    // Reads four bytes a pixel, which holds only for the 8888 format set in the constructor. The
    // mask drops the top byte; IsRed and IsBlue shift without masking and depend on that.
    uint32_t Screen(int x = 10, int y = 10) {
        CDirectDrawSurface& back = *app_.GetDraw().GetBackBuffer();
        uint32_t v;
        std::memcpy(&v, back.Lock() + y * back.GetPitch() + x * 4, 4);
        return v & 0xFFFFFF;
    }
    // Thresholds instead of exact values, because coding a movie shifts its colours a little:
    // 0xF81008 still counts as red, with 248 above 200 and 0x1008 below 0x4040.
    static bool IsRed(uint32_t c) { return (c >> 16) > 200 && (c & 0xFFFF) < 0x4040; }
    static bool IsBlue(uint32_t c) { return (c & 0xFF) > 200 && (c >> 8) < 0x4040; }

    bool MovieListed() { return app_.GetTaskList().Contains(&app_.GetMovie()) != 0; }
    // Hands the message straight to the window's dispatcher without running a frame, so a test can
    // tell what the message itself did from what the next frame does.
    void Send(uint32_t message, uintptr_t wparam = 0) {
        app_.GetWindow().GetDispatcher().Dispatch(nullptr, message, wparam, 0);
    }
    // Frames until the movie has left the task list; -1 when it is still there after `limit`.
    int FramesUntilStopped(int limit) {
        // The frame runs before the check, so the smallest result is 1, even for a movie that had
        // already left the list.
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (!MovieListed()) {
                return i;
            }
        }
        return -1;
    }

    // Every file under the install folder with its bytes and time of change.
    std::map<std::string, std::pair<std::vector<uint8_t>, std::filesystem::file_time_type>>
    InstallFolder() {
        std::map<std::string, std::pair<std::vector<uint8_t>, std::filesystem::file_time_type>>
            files;
        // The walk covers the movie folder and what lies below it. Comparing two of these maps
        // shows an added or removed file, changed bytes, and also a file rewritten with the same
        // bytes, through its time of change.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(folder_.Path() + "movie")) {
            files[entry.path().string()] = {MovieFixture::Read(entry.path().string()),
                                            entry.last_write_time()};
        }
        return files;
    }

    // The message boxes the movie player showed.
    std::vector<platform::RecordedMessageBox> MovieBoxes() const {
        std::vector<platform::RecordedMessageBox> boxes;
        // The boxes keep the order in which they were recorded, which the test of failing movies
        // relies on when it matches them to its cases.
        for (const auto& box : windows_.MessageBoxes()) {
            if (box.text_sjis.find("ムービー") != std::string::npos) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }

    // Member initialisers run before the constructor's body, so this holds the format from before
    // the constructor changes it.
    const SurfaceFormat saved_format_ = GetDirectDrawManager().GetPixelFormatCode();
};

TEST_F(MovieTest, ADisguisedMoviePlaysRedThenBlueHoldsTheScriptAndEndsLeavingTheFolderAlone) {
    PlaceDisguisedMovie("red.bmp");
    // Taken before the game starts, so that loading the movie is covered by the comparison as well
    // as playing it.
    const auto before = InstallFolder();
    Play("<ImageMovieLoad red.bmp>after");
    EXPECT_TRUE(MovieListed());
    EXPECT_EQ(game_->IsMovieBlocking(), 1);
    EXPECT_TRUE(IsRed(Screen()));
    Frame(20);
    EXPECT_TRUE(IsRed(Screen()));
    // The position at which the script is held. It must be the same 20 frames later and greater
    // once the movie is over.
    const int held_at = game_->GetReadPosition();
    Frame(20);  // 1.35 s
    EXPECT_TRUE(IsBlue(Screen()));
    EXPECT_EQ(game_->GetReadPosition(), held_at);  // still held
    EXPECT_EQ(InstallFolder(), before);

    // Being above 0 rules out the -1 of a movie that never stops within 40 frames.
    EXPECT_GT(FramesUntilStopped(40), 0);
    EXPECT_EQ(app_.GetMovie().IsEnded(), 1);
    // The script is let go in the frames after the movie has left the list, not necessarily in the
    // same one.
    Frame(2);
    EXPECT_EQ(game_->IsMovieBlocking(), 0);
    EXPECT_GT(game_->GetReadPosition(), held_at);  // the script went on
    EXPECT_EQ(InstallFolder(), before);
    EXPECT_TRUE(MovieBoxes().empty());
}

TEST_F(MovieTest, ALoneMpgPlaysAsItIs) {
    MovieFixture::Write(folder_.Path() + "movie/plain.mpg", MovieFixture::RedBlue());
    Play("<ImageMovieLoad plain.mpg>after");
    EXPECT_TRUE(MovieListed());
    EXPECT_TRUE(IsRed(Screen()));
}

TEST_F(MovieTest, MovieIniSwitchesMoviesOffAndTheScriptGoesOn) {
    PlaceDisguisedMovie("red.bmp");
    // The file is empty: its presence alone switches movies off. The movie itself is a playable
    // one, so nothing else explains why it does not start.
    MovieFixture::Write(folder_.Path() + "movie.ini", {});
    Play("<ImageMovieLoad red.bmp>after");
    EXPECT_FALSE(MovieListed());
    EXPECT_EQ(app_.GetMovie().IsEnded(), 1);
    EXPECT_EQ(game_->IsMovieBlocking(), 0);
    EXPECT_TRUE(MovieBoxes().empty());
}

TEST_F(MovieTest, MissingShortAndBadlyNamedMoviesPlayNothing) {
    // A disguised file shorter than its disguise and the movie's own head together.
    MovieFixture::Write(folder_.Path() + "movie/short.bmp", std::vector<uint8_t>(500, 'K'));
    const struct {
        const char* name;
        const char* box;  // null: refused with a log line and no box
        const char* caption;
    } cases[] = {
        {"none.bmp", "ムービーファイルが見当たりません。", "ERROR"},
        {"short.bmp", "ムービー再生で初期化エラーが発生しました。", "ERROR.DxShow"},
        {"a_name_far_too_long_for_the_record.bmp", nullptr, nullptr},
        {"..", nullptr, nullptr},
        {"sub\\red.bmp", nullptr, nullptr},
    };
    // All the cases run in one script, so a failing movie must also let the script reach the next
    // command. A movie that held the script would leave the later cases without their box or log
    // line.
    std::string script;
    for (const auto& c : cases) {
        script += std::string("<ImageMovieLoad ") + c.name + ">";
    }
    Play(script + "after");
    EXPECT_FALSE(MovieListed());
    EXPECT_EQ(game_->IsMovieBlocking(), 0);
    // Index of the next expected box. It moves on only for cases that have one: "none.bmp" takes
    // box 0, "short.bmp" box 1, and the final count must be 2, so an extra box for a refused name
    // fails the test.
    size_t box = 0;
    for (const auto& c : cases) {
        if (c.box == nullptr) {
            EXPECT_NE(Log().find(c.name), std::string::npos) << c.name;
            continue;
        }
        // Stops the test before the index goes past the end of the list.
        ASSERT_LT(box, MovieBoxes().size()) << c.name;
        EXPECT_EQ(MovieBoxes()[box].text_sjis, c.box);
        EXPECT_EQ(MovieBoxes()[box].caption_sjis, c.caption);
        EXPECT_EQ(MovieBoxes()[box].flags, platform::MB_OK | platform::MB_ICONERROR);
        ++box;
    }
    EXPECT_EQ(MovieBoxes().size(), box);
    EXPECT_NE(Log().find("short.bmp"), std::string::npos);
}

// The parameter is true for Enter and false for a click of the left button.
class MovieSkipTest : public MovieTest, public testing::WithParamInterface<bool> {};

TEST_P(MovieSkipTest, AReleaseOfTheLeftButtonOrOfEnterEndsASkippableMovieOnTheNextFrame) {
    PlaceDisguisedMovie("red.bmp");
    Play("<ImageMovieLoad red.bmp>after");
    // Still early in the red part, so the movie cannot have ended by itself when the button or key
    // is released.
    Frame(3);
    Send(platform::WM_RBUTTONUP);  // the right button does nothing to a movie
    EXPECT_EQ(app_.GetMovie().IsEnded(), 0);
    if (GetParam()) {
        Send(platform::WM_KEYUP, platform::VK_RETURN);
    } else {
        Send(platform::WM_LBUTTONDOWN);
        Send(platform::WM_LBUTTONUP);
    }
    // The release marks the movie as ended at once; the next frame takes it off the task list, and
    // one more frame frees the script.
    EXPECT_EQ(app_.GetMovie().IsEnded(), 1);
    EXPECT_EQ(FramesUntilStopped(1), 1);
    Frame();
    EXPECT_EQ(game_->IsMovieBlocking(), 0);
}

INSTANTIATE_TEST_SUITE_P(ClickAndEnter, MovieSkipTest, testing::Bool());

TEST_F(MovieTest, ALoopingMovieDoesNotHoldTheScriptIgnoresClicksAndComesBackToRed) {
    PlaceDisguisedMovie("red.bmp");
    Play("<ImageMovieLoad red.bmp,Loop>after");
    EXPECT_EQ(game_->IsMovieBlocking(), 0);
    EXPECT_TRUE(game_->IsMovieActive());
    // With the frame in Play this makes 46 frames, about 1.5 s at the 33 ms or so a frame of this
    // clock, which lies in the blue part.
    Frame(45);
    EXPECT_TRUE(IsBlue(Screen()));
    // The same release that ends a movie without Loop.
    Send(platform::WM_LBUTTONUP);
    Send(platform::WM_RBUTTONUP);
    EXPECT_EQ(app_.GetMovie().IsEnded(), 0);
    // 76 frames in all, about 2.5 s. A movie without Loop has left the task list before frame 82,
    // as the first test shows.
    Frame(30);  // past the end: the movie starts again
    EXPECT_TRUE(MovieListed());
    EXPECT_TRUE(IsRed(Screen()));
}

TEST_F(MovieTest, PauseFreezesTheMovieAndStopEndsIt) {
    PlaceDisguisedMovie("red.bmp");
    // Each <KW> holds the script until a click, so the first Click below resumes the movie and the
    // second one stops it.
    Play(
        "<ImageMovieLoad red.bmp,Loop><ImageMoviePause ON><KW><ImageMoviePause OFF><KW>"
        "<ImageMovieStop>after");
    Frame();  // the movie starts in the first frame, the pause comes in the second
    const int64_t paused_at = app_.GetMovie().GetStream().GetTime();
    // Long enough for a running movie to turn blue, so red here shows that the picture stood still
    // as well as the time.
    Frame(40);
    EXPECT_EQ(app_.GetMovie().GetStream().GetTime(), paused_at);
    EXPECT_TRUE(IsRed(Screen()));
    Click();
    Frame(40);
    EXPECT_GT(app_.GetMovie().GetStream().GetTime(), paused_at);
    // The paused frames must not count. Had they done so, the movie would be some 80 frames on and
    // back in red after looping.
    EXPECT_TRUE(IsBlue(Screen()));
    Click();
    Frame(2);
    EXPECT_FALSE(MovieListed());
}

// A looping movie saved whilst paused comes back paused on its first frame after a load, even
// when it had been stopped since.
TEST_F(MovieTest, ALoopingMovieComesBackFromASaveFilePausedAsItWasSaved) {
    PlaceDisguisedMovie("red.bmp");
    Play("<ImageMovieLoad red.bmp,Loop><ImageMoviePause ON><KW><ImageMovieStop>after<KW>");
    Frame();
    ASSERT_EQ(game_->SaveGame("save0.sav"), 1);
    Frame(30);
    Click();
    Frame(3);
    // The movie has to be gone before the load; otherwise finding it listed afterwards would prove
    // nothing about the save file.
    ASSERT_FALSE(MovieListed());
    ASSERT_EQ(game_->LoadGame("save0.sav"), 1);
    EXPECT_TRUE(game_->IsMovieActive());
    EXPECT_EQ(game_->IsMovieBlocking(), 0);
    // No frame has run since LoadGame, so the load itself must put the movie back in the task
    // list.
    EXPECT_TRUE(MovieListed());
    const int64_t paused_at = app_.GetMovie().GetStream().GetTime();
    Frame(40);
    EXPECT_EQ(app_.GetMovie().GetStream().GetTime(), paused_at);
    EXPECT_TRUE(IsRed(Screen()));
}

}  // namespace
