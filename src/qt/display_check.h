#pragma once

// The start-up of the toolkit's connection to a display. Where none can be
// reached, the toolkit ends the process with an abort and advice to
// reinstall; this program says so in one line instead and exits with
// status 1.

namespace porukamin {

// While one lives, the toolkit's messages are held back; a fatal one (no
// platform could be opened) prints one line and ends the process. At its
// end, the held messages are passed on as they came. Make one around the
// construction of the application object.
class DisplayCheck final {
  public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;
};

}  // namespace porukamin
