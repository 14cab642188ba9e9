// A library that loads but lacks the sound module's factory: opening it must
// give silence.

extern "C" __attribute__((visibility("default"))) int porukamin_sound_open(void) {
    return 1;
}
