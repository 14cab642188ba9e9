#pragma once

// The program's version record. Its values are written once, in
// version_record.json, from which the build makes version_record.cpp and the
// Windows version resource. Everything that shows the program's name or
// version reads it through ProgramVersion().

#include <cstdint>
#include <string_view>

namespace porukamin {

struct VersionRecord {
    std::string_view FileDescription;
    std::string_view ProductName;
    std::string_view LegalCopyright;
    std::string_view Comments;
    std::string_view FileVersion;
    std::string_view ProductVersion;
    std::int16_t Major;
    std::int16_t Minor;
    std::int16_t Revision;
};

const VersionRecord& ProgramVersion();

}  // namespace porukamin
