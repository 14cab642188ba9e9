/*
 * Holds the program's one version record, built at compile time.
 */
#include "game/version_record.h"

#include "game/texts.h"

namespace porukamin {

const VersionRecord& ProgramVersion() {
    // Static, so the returned reference stays valid after the call. The version texts and the
    // three numbers are separate values and must change together.
    static constexpr VersionRecord kRecord{
        .FileDescription = texts::kTitle,
        .ProductName = "The Card Game Application, \"Porukamin\".",
        .LegalCopyright = "Copyright (C) 2026 The Porukamin developers. Free to play and share.",
        .Comments = "移動するカードを目で追い、指定されたカードを当てよう。",
        .FileVersion = "1.00",
        .ProductVersion = "1.00",
        .Major = 1,
        .Minor = 0,
        .Revision = 0,
    };
    return kRecord;
}

}  // namespace porukamin
