#pragma once

// With AddressSanitizer, the leak check runs where the program calls this
// rather than at the very end of the process; in other builds this does
// nothing.
//
// At the very end, Qt's D-Bus thread (its accessibility bridge starts one) may
// still be ending: Qt waits for it in a static destructor, but the thread
// frees its per-thread data only after that, and when the libraries' own
// clean-up runs first, the data stays behind and is reported, now and then,
// as a leak of Qt's. Called once the application object is gone, the check
// finds everything the program made already freed, and Qt's threads and
// globals still in place.

#if defined(__SANITIZE_ADDRESS__)
#define PORUKAMIN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PORUKAMIN_LEAK_CHECK 1
#endif
#endif

#ifdef PORUKAMIN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace porukamin {

// Checks for leaks now, and ends the process as a leak at exit would if it
// finds one; the check at exit is then skipped.
inline void CheckLeaksNow() {
#ifdef PORUKAMIN_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

}  // namespace porukamin
