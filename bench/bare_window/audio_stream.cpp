// The sound library's share of the reference: one playback stream through
// libpulse, opened corked and left open, as the game's sound keeps its
// stream between cues; nothing is played. The bare window opens this module
// (libbench_audio_stream.so) after its first frame, as the game opens its
// sound module.

#include <pulse/pulseaudio.h>

#include <cstdio>

extern "C" __attribute__((visibility("default"))) bool bench_open_audio_stream() {
    // Left open for the life of the process, as the game's is.
    pa_threaded_mainloop* loop = pa_threaded_mainloop_new();
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "bench_bare_window");
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(loop) < 0) {
        return false;
    }
    pa_threaded_mainloop_lock(loop);
    pa_context_set_state_callback(
        context,
        [](pa_context*, void* l) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
        },
        loop);
    while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) &&
           pa_context_get_state(context) != PA_CONTEXT_READY) {
        pa_threaded_mainloop_wait(loop);
    }
    bool open = false;
    if (pa_context_get_state(context) == PA_CONTEXT_READY) {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, 48000, 1};
        pa_stream* stream = pa_stream_new(context, "bench", &spec, nullptr);
        pa_stream_set_state_callback(
            stream,
            [](pa_stream*, void* l) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(l), 0);
            },
            loop);
        pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_START_CORKED, nullptr,
                                   nullptr);
        while (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) &&
               pa_stream_get_state(stream) != PA_STREAM_READY) {
            pa_threaded_mainloop_wait(loop);
        }
        open = pa_stream_get_state(stream) == PA_STREAM_READY;
    }
    pa_threaded_mainloop_unlock(loop);
    if (!open) {
        std::fprintf(stderr, "bench_bare_window: no audio stream opened\n");
    }
    return open;
}
