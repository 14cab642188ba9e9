#include "windows/cue_sound.h"

#include <windows.h>
// The multimedia API needs the types of windows.h first.
#include <mmsystem.h>

#include <utility>

#include "shared/wave_check.h"
#include "windows/late_libraries.h"

namespace porukamin::win {

namespace {

// The whole file, or nothing where it cannot be read.
std::vector<std::byte> ReadFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::vector<std::byte> bytes;
    LARGE_INTEGER size{};
    constexpr LONGLONG kLargest = LONGLONG{16} * 1024 * 1024;  // no cue is anywhere near this
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kLargest) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
            read != bytes.size()) {
            bytes.clear();
        }
    }
    CloseHandle(file);
    return bytes;
}

}  // namespace

CueSound::CueSound(std::wstring folder) : folder_(std::move(folder)) {}

CueSound::~CueSound() {
    Stop();
}

const std::vector<std::byte>& CueSound::Sound(Cue cue) {
    const auto i = static_cast<std::size_t>(cue);
    if (!loaded_[i]) {
        loaded_[i] = true;
        const std::string_view name = CueFileName(cue);
        std::vector<std::byte> bytes =
            ReadFile(folder_ + L"\\" + std::wstring(name.begin(), name.end()));
        if (IsWholeWave(bytes)) {
            sounds_[i] = std::move(bytes);
        }
    }
    return sounds_[i];
}

void CueSound::Preload() {
    for (int i = 0; i < kCueCount; ++i) {
        Sound(static_cast<Cue>(i));
    }
}

void CueSound::Play(Cue cue) {
    const std::vector<std::byte>& sound = Sound(cue);
    if (sound.empty()) {
        // Silence, and the cue that was playing is cut as by any new cue.
        Stop();
        return;
    }
    started_ = true;
    late::PlaySoundW(reinterpret_cast<LPCWSTR>(sound.data()), nullptr,
                     SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

void CueSound::Stop() {
    if (!started_) {
        return;  // nothing has played: winmm need not be loaded for this
    }
    late::PlaySoundW(nullptr, nullptr, 0);
}

}  // namespace porukamin::win
