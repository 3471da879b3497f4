/*
 * Runs the built sorvelt-picture program as a child process and checks the pictures it writes and
 * its exit codes. A test puts an input file in the temporary folder, Run starts the tool on it,
 * and Read loads the results back through CDIB.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../support/bmp_bytes.h"
#include "../support/temp_folder.h"
#include "graphics/dib.h"
#include "lib/file_bytes.h"

namespace {

const std::string kPicture = std::string(SORVELT_BINARY_DIR) + "/tools/sorvelt-picture";

class PictureTool : public testing::Test {
  protected:
    // The shell splits the arguments at spaces, so paths must have none. A child that did not exit
    // normally, such as one ended by a signal, gives -1, which no exit code can equal.
    int Run(const std::string& arguments) {
        const int status =
            std::system((kPicture + " " + arguments + " >" + dir_ + "out.txt 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The picture is an output parameter because gtest's ASSERT macros need a function that
    // returns void.
    void Read(const std::string& name, CDIB& picture) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(tools::ReadBytes(dir_ + name, bytes)) << name;
        ASSERT_EQ(picture.ReadFromMemory(bytes.data(), bytes.size(), 1), kDibOk) << name;
    }

    testing_support::TempFolder folder_;
    std::string dir_ = folder_.Path();
};

TEST_F(PictureTool, WritesTheDumpAndTheAlphaPlane) {
    ASSERT_TRUE(tools::WriteBytes(dir_ + "in.bmp", testing_support::MakeBmp(6, 4, 32, false)));
    ASSERT_EQ(Run(dir_ + "in.bmp " + dir_ + "out.bmp " + dir_ + "alpha.bmp"), 0);
    CDIB dump, alpha;
    Read("out.bmp", dump);
    Read("alpha.bmp", alpha);
    ASSERT_EQ(dump.GetWidth(), 6);
    ASSERT_EQ(alpha.GetHeight(), 4);
    // At column 5, row 3 the expected bytes are the column, the row and their sum, so swapped
    // channels or a flipped picture would show.
    const uint8_t* p = dump.GetPixelPtr(5, 3);
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(p[2], 8);
    const uint8_t* a = alpha.GetPixelPtr(5, 3);
    EXPECT_EQ(a[0], 53);
    EXPECT_EQ(a[1], 53);
    EXPECT_EQ(a[2], 53);
}

TEST_F(PictureTool, ExitsWithTheReadersCode) {
    std::vector<uint8_t> sixteen = testing_support::MakeBmp(2, 2, 24, false);
    testing_support::Put16(sixteen, 28, 16);
    ASSERT_TRUE(tools::WriteBytes(dir_ + "deep.bmp", sixteen));
    EXPECT_EQ(Run(dir_ + "deep.bmp " + dir_ + "out.bmp"), kDibBadBmp);
    // Nine bytes that do not start with the PNG signature, under a .png name.
    ASSERT_TRUE(tools::WriteBytes(dir_ + "fake.png", {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Run(dir_ + "fake.png " + dir_ + "out.bmp"), kDibNotPng);
    EXPECT_EQ(Run(dir_ + "missing.png " + dir_ + "out.bmp"), kDibNoStore);
    EXPECT_EQ(Run(dir_ + "only-one-argument"), 2);
}

}  // namespace
