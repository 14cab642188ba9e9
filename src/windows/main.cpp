// ﾎﾟﾙｶﾐﾝ for Windows: the game window over the game core, its pauses on
// waitable timers in the program's own message loop.

#include <windows.h>

#include "windows/cue_sound.h"
#include "windows/game_window.h"
#include "windows/message_loop.h"
#include "windows/pause_timers.h"
#include "windows/program_folder.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show) {
    using namespace porukamin::win;
    // The cues and every file the game names without a folder are found
    // beside the program, whatever folder it was started from.
    EnterProgramFolder();

    PauseTimers timers;
    CueSound sound(ProgramFolder());
    GameWindow window(instance, timers, sound);
    if (!window.Create()) {
        return 1;
    }
    window.Show(show);
    return RunMessageLoop(timers,
                          [&window](MSG& message) { return window.FilterMessage(message); });
}
