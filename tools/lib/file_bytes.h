// Whole files in and out for the tools (host paths, UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tools
