#include "windows/cue_sound.h"

#include <windows.h>
// The multimedia API needs the types of windows.h first.
#include <mmsystem.h>

#include <utility>

#include "windows/wide_text.h"

namespace porukamin::win {

CueSound::CueSound(std::wstring folder) : folder_(std::move(folder)) {}

CueSound::~CueSound() {
    Stop();
}

void CueSound::Play(Cue cue) {
    const std::wstring path = folder_ + L"\\" + Wide(CueFileName(cue));
    PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

void CueSound::Stop() {
    PlaySoundW(nullptr, nullptr, 0);
}

}  // namespace porukamin::win
