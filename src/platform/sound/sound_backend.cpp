/*
 * Opens the sound module at run time and wraps its C functions in a C++ class. Load resolves the
 * functions into a table, compares the version and only then builds the object, so the methods
 * call through the table without null tests. They hold no device state of their own: each call
 * goes straight to the module, with its int results turned into bool or DeviceState. Pairing Open
 * with Close and freeing chunks in between is left to the caller.
 */
#include "platform/sound/sound_backend.h"

#include <QByteArray>
#include <QLibrary>

namespace porukamin {

namespace {

// Function is deduced from the table's field, so the cast follows the declaration in the ABI
// header. A symbol carries no signature to check against it; only the version number can tell of a
// changed one.
template <typename Function>
bool Resolve(QLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// Stops at the first name that is missing and leaves the later fields null, so the table may be
// used only when this returns true.
bool ResolveAll(QLibrary& library, SoundBackend::Functions& f) {
    return Resolve(library, "porukamin_sound_abi_version", f.abi_version) &&
           Resolve(library, "porukamin_sound_open", f.open) &&
           Resolve(library, "porukamin_sound_close", f.close) &&
           Resolve(library, "porukamin_sound_last_error", f.last_error) &&
           Resolve(library, "porukamin_sound_load_wav", f.load_wav) &&
           Resolve(library, "porukamin_sound_free_chunk", f.free_chunk) &&
           Resolve(library, "porukamin_sound_chunk_ms", f.chunk_ms) &&
           Resolve(library, "porukamin_sound_play", f.play) &&
           Resolve(library, "porukamin_sound_halt", f.halt) &&
           Resolve(library, "porukamin_sound_playing_chunk", f.playing_chunk) &&
           Resolve(library, "porukamin_sound_pause", f.pause) &&
           Resolve(library, "porukamin_sound_sleep", f.sleep) &&
           Resolve(library, "porukamin_sound_device_state", f.device_state);
}

}  // namespace

std::unique_ptr<SoundBackend> SoundBackend::Load(const QString& path, QString* why) {
    // The library stays loaded for the life of the process, even after
    // this QLibrary is gone: SDL's threads and exit handlers live in it.
    QLibrary library(path);
    if (!library.load()) {
        *why = library.errorString();
        return nullptr;
    }
    Functions functions{};
    if (!ResolveAll(library, functions)) {
        *why = QStringLiteral("%1 lacks a sound backend function").arg(path);
        return nullptr;
    }
    // The versions must be equal: with 2 expected here, a module that reports 1 or 3 is refused.
    if (functions.abi_version() != PORUKAMIN_SOUND_ABI_VERSION) {
        *why = QStringLiteral("%1 is a backend of another version").arg(path);
        return nullptr;
    }
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<SoundBackend>(new SoundBackend(functions));
}

bool SoundBackend::Open() const {
    return functions_.open() != 0;
}

void SoundBackend::Close() const {
    functions_.close();
}

QString SoundBackend::LastError() const {
    // The text is copied into the QString, so it does not depend on the module's buffer
    // afterwards.
    return QString::fromUtf8(functions_.last_error());
}

SoundBackend::Chunk* SoundBackend::LoadWav(const QByteArray& bytes) const {
    return functions_.load_wav(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void SoundBackend::FreeChunk(Chunk* chunk) const {
    functions_.free_chunk(chunk);
}

int SoundBackend::ChunkMs(const Chunk* chunk) const {
    return functions_.chunk_ms(chunk);
}

bool SoundBackend::Play(Chunk* chunk) const {
    return functions_.play(chunk) != 0;
}

void SoundBackend::Halt() const {
    functions_.halt();
}

const SoundBackend::Chunk* SoundBackend::PlayingChunk() const {
    return functions_.playing_chunk();
}

bool SoundBackend::Pause() const {
    return functions_.pause() != 0;
}

bool SoundBackend::Sleep() const {
    return functions_.sleep() != 0;
}

DeviceState SoundBackend::State() const {
    switch (functions_.device_state()) {
        case PORUKAMIN_SOUND_DEVICE_PLAYING:
            return DeviceState::Playing;
        case PORUKAMIN_SOUND_DEVICE_PAUSED:
            return DeviceState::Paused;
        case PORUKAMIN_SOUND_DEVICE_ASLEEP:
            return DeviceState::Asleep;
        // A number this program does not know counts as no device.
        default:
            return DeviceState::None;
    }
}

}  // namespace porukamin
