/*
 * Wraps a cue player so that the first exception out of it is logged and destroys it, and later
 * calls do nothing.
 */
#include "qt/sound/guarded_cue_player.h"

#include <QLoggingCategory>
#include <exception>
#include <utility>

namespace porukamin {

namespace {

Q_LOGGING_CATEGORY(lcSound, kSoundLogCategory, QtInfoMsg)

void LogDropped(const char* what) noexcept {
    // Writing the message may itself throw, and an exception leaving a noexcept function would end
    // the program.
    try {
        qCWarning(lcSound) << "silent from now on: the sound failed:" << what;
    } catch (...) {  // nothing more to be done: silent it is
    }
}

}  // namespace

GuardedCuePlayer::GuardedCuePlayer(std::unique_ptr<CuePlayer> player)
    : player_(std::move(player)) {}

void GuardedCuePlayer::Preload() {
    Guarded([](CuePlayer& player) { player.Preload(); });
}

void GuardedCuePlayer::Play(Cue cue) {
    Guarded([cue](CuePlayer& player) { player.Play(cue); });
}

void GuardedCuePlayer::Stop() {
    Guarded([](CuePlayer& player) { player.Stop(); });
}

void GuardedCuePlayer::Guarded(const std::function<void(CuePlayer&)>& call) noexcept {
    // Null once a call has thrown, or when the guard was given no player.
    if (!player_) {
        return;
    }
    try {
        call(*player_);
    } catch (const std::exception& error) {
        LogDropped(error.what());
        player_.reset();
    } catch (...) {
        LogDropped("an unknown exception");
        player_.reset();
    }
}

CuePlayer* MakeGuarded(const std::function<std::unique_ptr<CuePlayer>()>& make) noexcept {
    try {
        std::unique_ptr<CuePlayer> player = make();
        // The caller owns the raw pointer. Should new throw, a unique_ptr still holds the player
        // and frees it, and the handlers below turn the failure into null.
        return player ? new GuardedCuePlayer(std::move(player)) : nullptr;
    } catch (const std::exception& error) {
        LogDropped(error.what());
    } catch (...) {
        LogDropped("an unknown exception");
    }
    return nullptr;
}

}  // namespace porukamin
