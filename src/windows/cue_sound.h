#pragma once

// The five cues, read from the files beside the program and played from
// memory through winmm's PlaySoundW (SND_MEMORY | SND_ASYNC |
// SND_NODEFAULT). Each plays asynchronously; a new cue cuts the one playing.
//
// The program reads the files itself, so that a folder of any name works
// (some winmm implementations, Wine's among them, pass a file name through
// the ANSI code page and lose Japanese characters), and checks that each is
// a whole WAVE file of a cue before it is played (shared/wave_check.h): a
// sound in memory has no size but the ones its own chunks claim, and no
// rate but its format's (at 1 Hz a megabyte would play for days). A
// missing, broken or impossible file plays nothing, not even the system's
// default sound, and the game goes on.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/looks.h"

namespace porukamin::win {

class CueSound {
  public:
    // folder is the program's folder.
    explicit CueSound(std::wstring folder);
    ~CueSound();
    CueSound(const CueSound&) = delete;
    CueSound& operator=(const CueSound&) = delete;

    // Reads every cue now rather than at its first play.
    void Preload();
    void Play(Cue cue);
    void Stop();

  private:
    // The cue's file, empty where it is missing or broken.
    const std::vector<std::byte>& Sound(Cue cue);

    std::wstring folder_;
    // Kept while the program runs: a cue plays from here.
    std::array<std::vector<std::byte>, kCueCount> sounds_;
    std::array<bool, kCueCount> loaded_{};
    // Whether any cue has been asked for: until then nothing plays.
    bool started_ = false;
};

}  // namespace porukamin::win
