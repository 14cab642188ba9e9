/*
 * Sleeps until a timer or a message is ready, then ends due pauses before it takes messages.
 */
#include "windows/message_loop.h"

#include <vector>

#include "windows/pause_timers.h"

namespace porukamin::win {

int RunMessageLoop(PauseTimers& timers, const MessageFilter& filter) {
    std::vector<HANDLE> handles;
    for (;;) {
        // Collected anew each round: a resume or a dispatched message may start pauses, or end
        // them and close their handles.
        timers.CollectTimers(handles);
        const auto count = static_cast<DWORD>(handles.size());
        // MWMO_INPUTAVAILABLE also wakes for messages left queued by the break below, which the
        // wait would otherwise regard as already seen.
        const DWORD woke = MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE, QS_ALLINPUT,
                                                       MWMO_INPUTAVAILABLE);
        if (woke < WAIT_OBJECT_0 + count) {
            timers.FireDue();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            if (!filter(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // A long run of messages does not hold a pause up.
            if (timers.AnyFired()) {
                break;
            }
        }
    }
}

}  // namespace porukamin::win
