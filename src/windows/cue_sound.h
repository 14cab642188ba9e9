#pragma once

// The five cues, played from the files beside the program through winmm's
// PlaySoundW. Each plays asynchronously; a new cue cuts the one playing.
//
// The files are played by name, not loaded into memory first: PlaySoundW
// reads a file within its size, whereas a sound in memory has no size but
// the one its own header claims, which a broken file could overstate. A
// missing or broken file plays nothing (SND_NODEFAULT: not even the
// system's default sound) and the game goes on.

#include <string>

#include "game/looks.h"

namespace porukamin::win {

class CueSound {
  public:
    explicit CueSound(std::wstring folder);
    ~CueSound();
    CueSound(const CueSound&) = delete;
    CueSound& operator=(const CueSound&) = delete;

    void Play(Cue cue);
    void Stop();

  private:
    std::wstring folder_;
};

}  // namespace porukamin::win
