/*
 * Builds small archives with the tools' writer, sometimes damages their bytes, and checks what
 * CArcFile makes of them. Write and Plain turn members into bytes, Save puts them in the fixture's
 * temporary folder, and Read turns a lookup into one text that can be compared. A key has to be
 * set before Open, which takes in the index; entry data is read from the file later, so some cases
 * change or remove the file between the two.
 */
#include "core/arc_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "core/archive_slots.h"
#include "core/byte_order.h"
#include "lib/archive_writer.h"
#include "lib/file_bytes.h"
#include "platform/headless/headless_window_system.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

class ArcFileTest : public testing::Test {
  protected:
    // Writes an archive of the members and answers its path.
    std::string Write(const std::vector<tools::ArchiveMember>& members, bool packed,
                      const char* key, const std::string& file = "test.arc") {
        std::vector<uint8_t> bytes;
        std::string error;
        // EXPECT and not ASSERT, because gtest's ASSERT macros compile only in functions returning
        // void; after a failure the test runs on with whatever bytes came back.
        EXPECT_TRUE(tools::BuildArchive(members, packed, key, bytes, error)) << error;
        return Save(bytes, file);
    }
    // The default name is the same for each call, so a later Save replaces the earlier file; two
    // archives needed together must get different names.
    std::string Save(const std::vector<uint8_t>& bytes, const std::string& file = "test.arc") {
        const std::string path = folder_.Path() + file;
        EXPECT_TRUE(tools::WriteBytes(path, bytes));
        return path;
    }
    // Keeps two failures apart: "(absent)" when the index gives no size for the name,
    // "(unreadable)" when it does but the data cannot be read.
    static std::string Read(CArcFile& arc, const char* name) {
        uint32_t size = 0;
        if (!arc.GetFileSize(name, &size)) {
            return "(absent)";
        }
        std::string out(size, '\0');
        return arc.ReadFile(name, out.data(), size) ? out : "(unreadable)";
    }
    // A plain archive with its index unscrambled, for patching by hand.
    std::vector<uint8_t> Plain(const std::vector<tools::ArchiveMember>& members,
                               bool packed = false) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(tools::BuildArchive(members, packed, "", bytes, error)) << error;
        return bytes;
    }
    static void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
        core::WriteLe32(bytes.data() + at, v);
    }
    static size_t EntryAt(size_t n) { return CArcFile::kHeaderSize + n * SArcEntry::kStoredSize; }

    testing_support::TempFolder folder_;
};

TEST_F(ArcFileTest, StoredAndPackedEntriesReadBack) {
    std::string big;
    // The rows repeat every 17, or 109 bytes, so the 3000 rows make 19232 bytes with many repeats
    // to pack.
    for (int i = 0; i < 3000; ++i) {
        big += "row " + std::to_string(i % 17) + ",";
    }
    for (bool packed : {false, true}) {
        const std::string path = Write({{"bg01.png", Bytes("picture")}, {"big.csv", Bytes(big)}},
                                       packed, core::kCommonArchiveKey);
        CArcFile arc;
        arc.SetKey(core::kCommonArchiveKey);
        ASSERT_EQ(arc.Open(path.c_str()), 1);
        EXPECT_FALSE(arc.GetFault().IsSet());
        EXPECT_EQ(arc.GetCount(), 2u);
        EXPECT_EQ(arc.IsPacked(), packed);
        EXPECT_EQ(Read(arc, "bg01.png"), "picture");
        EXPECT_EQ(Read(arc, "big.csv"), big);
        EXPECT_EQ(arc.Exists("big.csv"), 1);
        EXPECT_EQ(Read(arc, "none.png"), "(absent)");
        // Starts at 5 so that the check below proves a failed lookup writes 0.
        uint32_t size = 5;
        EXPECT_EQ(arc.GetFileSize("none.png", &size), 0);
        EXPECT_EQ(size, 0u);

        char small[3];
        EXPECT_EQ(arc.ReadFile("bg01.png", small, sizeof(small)), 0);  // buffer too short
        std::filesystem::remove(path);
        EXPECT_EQ(arc.Exists("bg01.png"), 0);  // indexed, but the file has gone
        // Exactly as long as "picture", so the vanished file is the only reason left to fail.
        char buffer[7];
        EXPECT_EQ(arc.ReadFile("bg01.png", buffer, sizeof(buffer)), 0);
    }
}

TEST_F(ArcFileTest, AMissingFileShowsABoxAndKeepsTheIndex) {
    platform::HeadlessWindowSystem windows;
    platform::ScopedWindowSystem use_windows(windows);
    const std::string path = Write({{"a.txt", Bytes("kept")}}, false, "");
    CArcFile arc;
    ASSERT_EQ(arc.Open(path.c_str()), 1);
    const std::string missing = folder_.Path() + "none.arc";
    EXPECT_EQ(arc.Open(missing.c_str()), 0);
    EXPECT_EQ(arc.GetPath(), path);
    EXPECT_EQ(Read(arc, "a.txt"), "kept");
    ASSERT_EQ(windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows.MessageBoxes()[0].text_sjis, missing + "ファイルが見当たりません\n");

    std::filesystem::remove(path);  // gone between opening and reading: the same box
    char buffer[4];
    EXPECT_EQ(arc.ReadFile("a.txt", buffer, sizeof(buffer)), 0);
    ASSERT_EQ(windows.MessageBoxes().size(), 2u);
    EXPECT_EQ(windows.MessageBoxes()[1].text_sjis, path + "ファイルが見当たりません\n");
}

TEST_F(ArcFileTest, TheIndexKeyRepeatsAcrossEntries) {
    const std::vector<tools::ArchiveMember> members = {{"a.txt", Bytes("1")},
                                                       {"b.txt", Bytes("2")}};
    const std::vector<uint8_t> plain = Plain(members);
    std::vector<uint8_t> scrambled;
    std::string error;
    ASSERT_TRUE(tools::BuildArchive(members, false, "AB", scrambled, error));
    ASSERT_EQ(plain.size(), scrambled.size());
    // The index is treated as one run of bytes, with the key's position carried over entry
    // borders. A stored byte is the plain one minus its key byte, modulo 256: the first name's 'a'
    // (0x61) under 'A' (0x41) is stored as 0x20.
    for (size_t i = 0; i < 2 * SArcEntry::kStoredSize; ++i) {
        const uint8_t key = i % 2 == 0 ? 'A' : 'B';
        // The sum is an int and must be cut back to a byte: a plain zero is stored under 'A' as
        // 0xBF, and 0xBF + 0x41 is 0x100.
        EXPECT_EQ(static_cast<uint8_t>(scrambled[8 + i] + key), plain[8 + i]) << i;
    }
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 8, scrambled.begin()));  // header as is

    const std::string path = Save(plain);
    CArcFile arc;
    ASSERT_EQ(arc.Open(path.c_str()), 1);  // no key: read as is
    EXPECT_EQ(Read(arc, "b.txt"), "2");
    // The new key counts from the next Open. That still succeeds, because the count lies in the
    // unscrambled header and bad names only cost their own entries.
    arc.SetKey("AB");
    ASSERT_EQ(arc.Open(path.c_str()), 1);  // the wrong key garbles every name
    EXPECT_EQ(Read(arc, "a.txt"), "(absent)");
    EXPECT_EQ(Read(arc, "b.txt"), "(absent)");
    EXPECT_TRUE(arc.GetFault().IsSet());
}

TEST_F(ArcFileTest, NamesMatchWithoutRegardToAsciiCaseOnly) {
    // In Shift-JIS 0x83 starts a two-byte character, so the 0x41 after it is no letter "A", and
    // folding case byte by byte would mix up different characters.
    const std::string path =
        Write({{"BG\x83\x41.png", Bytes("capital")}, {"sound.OGG", Bytes("ogg")}}, false,
              core::kCommonArchiveKey);
    CArcFile arc;
    arc.SetKey(core::kCommonArchiveKey);
    ASSERT_EQ(arc.Open(path.c_str()), 1);
    EXPECT_EQ(Read(arc, "bg\x83\x41.PNG"), "capital");
    EXPECT_EQ(Read(arc, "SOUND.ogg"), "ogg");
    // "\x83\x61" is another character, although 0x41 and 0x61 differ only like "A" and "a".
    EXPECT_EQ(Read(arc, "bg\x83\x61.png"), "(absent)");
}

TEST_F(ArcFileTest, IndexOddities) {
    std::vector<uint8_t> bytes =
        Plain({{"a.txt", Bytes("first")}, {"b.txt", Bytes("second")}, {"c.txt", Bytes("third")}});
    // Both names have five letters, so the zero byte after the old name still ends the new one.
    std::memcpy(&bytes[EntryAt(1)], "A.TXT", 5);             // same name as entry 0 in another case
    Put32(bytes, EntryAt(2) + SArcEntry::kStoredSizeAt, 0);  // stored size 0: absent
    const std::string path = Save(bytes);
    CArcFile arc;
    ASSERT_EQ(arc.Open(path.c_str()), 1);
    EXPECT_FALSE(arc.GetFault().IsSet());
    std::string buffer(8, '\0');
    EXPECT_EQ(Read(arc, "a.txt"), "second");  // the later entry wins
    EXPECT_EQ(arc.Find("c.txt"), nullptr);
    EXPECT_EQ(arc.Exists("c.txt"), 0);
    EXPECT_EQ(arc.ReadFile("c.txt", buffer.data(), 8), 0);
}

TEST_F(ArcFileTest, DamageIsRefusedWithAFault) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        bool packed;
        // 0 when the whole archive is refused, 1 when only the damaged entry is dropped.
        int open_result;
        const char* b_contents;  // what reading "b.txt" then gives
    };
    // The first three cases break the index as a whole, the others only the entry "b.txt". Its
    // data is 6 bytes: an offset 2 before the end runs 4 bytes over, and 0xFFFFFFFF + 6 wraps to 5
    // in 32 bits, which would look like a place inside the file.
    const Case cases[] = {
        {"count beyond the file", [](auto& b) { Put32(b, CArcFile::kCountAt, 0x10000000); }, false,
         0, "old"},
        {"file shorter than its header", [](auto& b) { b.resize(6); }, false, 0, "old"},
        {"index cut short", [](auto& b) { b.resize(EntryAt(1) + 10); }, false, 0, "old"},
        {"name without its zero byte",
         [](auto& b) { std::memset(&b[EntryAt(1)], 'x', SArcEntry::kNameSize); }, false, 1,
         "(absent)"},
        {"data beyond the end",
         [](auto& b) { Put32(b, EntryAt(1) + SArcEntry::kOffsetAt, b.size() - 2); }, false, 1,
         "(absent)"},
        {"offset wrapping around",
         [](auto& b) { Put32(b, EntryAt(1) + SArcEntry::kOffsetAt, 0xFFFFFFFF); }, false, 1,
         "(absent)"},
        {"stored entry larger unpacked than stored",
         [](auto& b) { Put32(b, EntryAt(1) + SArcEntry::kUnpackedSizeAt, 0x7FFFFFFF); }, false, 1,
         "(absent)"},
        {"packed entry larger than its bytes could yield",
         [](auto& b) { Put32(b, EntryAt(1) + SArcEntry::kUnpackedSizeAt, 0xFFFFFFFF); }, true, 1,
         "(absent)"},
    };
    // Also holds a "b.txt", with other contents, so the text read back tells which archive's index
    // is in force.
    const std::string old_path = Write({{"b.txt", Bytes("old")}}, false, "", "old.arc");
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes =
            Plain({{"a.txt", Bytes("first")}, {"b.txt", Bytes("second")}}, c.packed);
        c.damage(bytes);
        const std::string path = Save(bytes);
        CArcFile arc;
        ASSERT_EQ(arc.Open(old_path.c_str()), 1);
        EXPECT_EQ(arc.Open(path.c_str()), c.open_result) << c.what;
        EXPECT_TRUE(arc.GetFault().IsSet()) << c.what;
        EXPECT_EQ(Read(arc, "b.txt"), c.b_contents)
            << c.what;  // a refused archive keeps the old index
        if (c.open_result == 1) {
            EXPECT_EQ(Read(arc, "a.txt"), "first") << c.what;  // the undamaged entry stays
        }
    }
}

TEST_F(ArcFileTest, AShortReadIsAFault) {
    for (bool packed : {false, true}) {
        const std::string path = Write({{"a.txt", Bytes(std::string(500, 'q'))}}, packed, "");
        CArcFile arc;
        ASSERT_EQ(arc.Open(path.c_str()), 1);
        // Cut only after Open, so the index passed its checks against the full length and the read
        // itself has to notice the lost byte.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
        EXPECT_EQ(Read(arc, "a.txt"), "(unreadable)");
        EXPECT_EQ(arc.GetFault().name, "a.txt");
    }
}

TEST_F(ArcFileTest, TheCacheServesARepeatedRead) {
    const std::string text(2000, 'z');
    std::vector<uint8_t> bytes = Plain({{"a.txt", Bytes(text)}}, true);
    const std::string path = Save(bytes);
    for (uint32_t limit : {0u, CFileCache::kDefaultLimit}) {
        // The round before left the changed bytes on disk.
        ASSERT_TRUE(tools::WriteBytes(path, bytes));
        CArcFile arc;
        arc.GetCache().SetLimit(limit);
        ASSERT_EQ(arc.Open(path.c_str()), 1);
        EXPECT_EQ(Read(arc, "a.txt"), text);
        // Overwrite the packed bytes with literals of another letter (same length).
        std::vector<uint8_t> changed = bytes;
        // With one member the data starts at EntryAt(1), so the index stays intact. Each nine
        // bytes become a 0xFF flag byte and eight letters.
        for (size_t i = EntryAt(1); i < changed.size(); ++i) {
            changed[i] = (i - EntryAt(1)) % 9 == 0 ? 0xFF : 'y';
        }
        ASSERT_TRUE(tools::WriteBytes(path, changed));
        const std::string again = Read(arc, "A.TXT");
        // With limit 0 the second read must go to the disk and see the change; otherwise the old
        // text comes back, even for a name in another case.
        EXPECT_EQ(again == text, limit != 0) << limit;
    }
}

}  // namespace
