#pragma once

// Plays the game's five sound cues.
//
// Play returns at once; a new cue cuts the one playing. Any fault (no sound
// module, no audio device, a missing or unreadable file) gives silence and
// nothing else: never a dialog, a delay or a crash.

#include <QString>
#include <memory>

#include "game/looks.h"

namespace porukamin {

// The log category of everything the sound says, in the program and in its
// module: QT_LOGGING_RULES="porukamin.sound.debug=true".
inline constexpr char kSoundLogCategory[] = "porukamin.sound";

class CuePlayer {
  public:
    virtual ~CuePlayer() = default;

    // Starts the audio, loads the five cue files and opens the device, if
    // not done yet. Called once the window has painted its first frame;
    // Play does it too when it comes first.
    virtual void Preload() = 0;
    virtual void Play(Cue cue) = 0;
    // Ends any cue that is playing; does nothing when none is.
    virtual void Stop() = 0;
};

// A player for the cue files k00.wav..k04.wav in folder (the program's own
// folder in the game); name is the game's, as the sound server shows it.
std::unique_ptr<CuePlayer> CreateCuePlayer(const QString& folder, const QString& name);

}  // namespace porukamin
