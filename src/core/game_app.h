// The game's one application object, on the engine base.
//
// It holds the installation values read at start-up, the seven archive readers and the error
// log, and offers every subsystem the whole-file loader and the path helpers. All data files
// are read from the archives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/arc_file.h"
#include "core/archive_slots.h"
#include "core/error_log.h"
#include "core/klv_app.h"

class CAlphaMap;
class CDIB;

class CGameApp : public CKLVApp {
  public:
    // Where the installation's values live.
    static constexpr char kInstallKey[] = "Software\\Fernquill\\Sorvelt";
    static constexpr size_t kPathSize = 260;

    CGameApp();
    ~CGameApp() override;

    // Installation and archives.
    // Reads the nine installation values; 0 after a message box when any is missing.
    int ReadInstallInfo(int);
    void CreateArchives();
    void DeleteArchives();
    // Opens one slot's archive with its cache off; logs a missing or damaged archive. Returns 1.
    int OpenArchive(int slot, const char* path, const char* key);
    // Opens slots 0 to 6 from the installation's paths. Returns 1.
    int OpenArchives();
    int IsArchiveMode() const { return archive_mode_; }
    void SetArchiveMode(int mode) { archive_mode_ = mode; }
    CArcFile* GetArchive(int slot);
    // The picture archive holding the name, else the second one, else the patch archive.
    CArcFile* FindPictureArchive(const char* name);
    // The modification time of that slot's archive as "2024/ 3/ 9(土) 07:05"; 0 and
    // "ファイル実行" when none was recorded.
    int GetArchiveTimeText(int slot, char* out, int size) const;
    void ClearArchiveTimes();

    // Loading.
    // Frees *buffer, then reads the whole file into a new zero-filled buffer that the caller
    // releases with FreeBuffer. 1 read; 0 after a log line.
    int LoadFile(const char* name, int slot, uint8_t** buffer, uint32_t* size);
    int FreeBuffer(uint8_t** buffer);
    uint32_t GetFileSize(const char* name, int slot);
    int FileExists(const char* name, int slot);
    // Reads a ".lib" table from the library archive, descrambles it and hands it to `parse`.
    // A missing table shows "<name> がありません。" and is skipped. Returns 1.
    int LoadLibTable(const char* name, const std::function<void(const char*, int)>& parse);
    // Picture loaders: each empties its target first, then reads the picture from the given
    // archive, or from FindPictureArchive's choice when none is given. Always 1: the target
    // itself shows whether the read succeeded.
    int LoadDib(const char* name, CDIB* image, CArcFile* archive);
    int LoadAlphaMap(const char* name, CAlphaMap* plane, CArcFile* archive);

    // Paths and names. Outputs are zero-filled to their size and cut where a character starts.
    int GetInstallPath(char* out, int size) const;
    // Install folder + name; 0 and an empty text when the name would leave the install folder
    // or the path does not fit.
    int MakeInstallPath(const char* name, int size, char* out) const;
    // Creates install folder + name (an existing folder is no error); 0 when the name would
    // leave the install folder or the folder cannot be made.
    int MakeFolder(const char* name) const;
    static int GetFileName(const char* path, char* out, int size);
    static int GetExtension(const char* path, char* out, int size);
    static int HasExtension(const char* path, const char* extension);
    // 0 when "movie.ini" exists in the install folder, else 1.
    int IsMovieEnabled() const;

    CErrorLog& GetErrorLog() { return error_log_; }
    const std::string& GetInstallFolder() const { return install_folder_; }
    const std::string& GetArchivePath(int slot) const;
    const std::string& GetMediaType() const { return media_type_; }
    uint32_t GetInstallType() const { return install_type_; }

  private:
    // Which archive a slot reads from: sounds fall back to the patch archive.
    CArcFile* ArchiveForLoad(const char* name, int slot);

    CErrorLog error_log_;
    int archive_mode_ = 0;
    std::unique_ptr<CArcFile> archives_[core::kArchiveSlotCount];
    int64_t archive_times_[core::kArchiveSlotCount] = {};  // seconds since 1970; 0: none
    std::string install_folder_;
    std::string archive_paths_[core::kArchiveSlotCount];
    std::string media_type_;
    uint32_t install_type_ = 0;
};
