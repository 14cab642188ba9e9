/*
 * Turns alsa-lib's error callbacks into debug lines of the sound log category. Without
 * PORUKAMIN_HAVE_ALSA the same function has an empty body, so a caller needs no condition of its
 * own.
 */
#include "qt/sound/alsa_messages.h"

#ifdef PORUKAMIN_HAVE_ALSA

#include <alsa/asoundlib.h>

#include <QLoggingCategory>
#include <cstdarg>
#include <cstdio>

#include "qt/sound/cue_player.h"

namespace porukamin {

namespace {

Q_LOGGING_CATEGORY(lcAlsa, kSoundLogCategory, QtInfoMsg)

void LogAlsaMessage(const char* file, int line, const char* function, int error, const char* format,
                    ...) {
    // A longer message is cut to 511 characters; vsnprintf still ends it with a null.
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    qCDebug(lcAlsa, "%s:%d (%s) %s%s%s", file, line, function, message, error != 0 ? ": " : "",
            error != 0 ? snd_strerror(error) : "");
}

}  // namespace

void RouteAlsaMessagesToLog() {
    snd_lib_error_set_handler(&LogAlsaMessage);
}

}  // namespace porukamin

#else

namespace porukamin {

void RouteAlsaMessagesToLog() {}

}  // namespace porukamin

#endif
