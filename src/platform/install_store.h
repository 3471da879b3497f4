// The installation's values, kept in an INI file of our own in place of a registry key.
//
// The file is $SORVELT_INSTALL_FILE, else $XDG_CONFIG_HOME/sorvelt/install.ini, else
// ~/.config/sorvelt/install.ini. A section "[Software\Maker\Title]" stands for a key and each
// "NAME=value" line below it for one value; key and value names are matched without regard to
// ASCII case, as the registry does. The file is UTF-8; values are handed out in Shift-JIS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class InstallStore {
  public:
    // Where the store lives, from the environment.
    static std::string DefaultPath();

    // Reads the values of `key` from the file; false when the file or the key is missing, and
    // when the file is no regular file or larger than any install file needs (1 MiB).
    bool Open(std::string_view key, const std::string& file_path = DefaultPath());
    void Close() { values_.clear(); }

    // A text value of at most `limit` bytes counting its ending zero; false when the value is
    // missing or longer.
    bool ReadText(std::string_view name, std::string& out, size_t limit) const;
    // A 32-bit number written in decimal or as 0x hexadecimal; false when missing or not a number.
    bool ReadNumber(std::string_view name, uint32_t& out) const;

  private:
    std::map<std::string, std::string> values_;  // upper-case name -> Shift-JIS value
};

}  // namespace platform
