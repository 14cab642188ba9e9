#pragma once

// The plain C interface of the sound backend module (libporukamin_sound.so).
//
// The game opens the module at run time, after its window is up: SDL2_mixer
// and the many libraries it pulls in then cost nothing at start-up, and the
// game runs silent when the module or SDL2_mixer is missing.
//
// Every function is called from the game's one thread. A chunk is a decoded
// cue, ready to play.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever a function below changes its meaning.
#define PORUKAMIN_SOUND_ABI_VERSION 2

typedef struct PorukaminSoundChunk PorukaminSoundChunk;

int porukamin_sound_abi_version(void);

// Opens the default audio device, paused, with a single mixing channel.
// Returns 1 on success, 0 when no audio device can be opened. Opens nest:
// each successful open needs one close.
int porukamin_sound_open(void);
// Halts and closes the device. The chunks must have been freed before.
void porukamin_sound_close(void);
// Why the last call failed, for a diagnostic line.
const char* porukamin_sound_last_error(void);

// Decodes a complete WAV file held in memory into the device's format. The
// bytes may be released once it returns. NULL when they are not playable.
PorukaminSoundChunk* porukamin_sound_load_wav(const void* bytes, size_t size);
void porukamin_sound_free_chunk(PorukaminSoundChunk* chunk);
// How long the chunk plays, in whole milliseconds rounded up.
int porukamin_sound_chunk_ms(const PorukaminSoundChunk* chunk);

// Plays the chunk from its start, cutting any chunk that was playing; opens
// the device again first if it sleeps. Returns 0 when that failed.
int porukamin_sound_play(PorukaminSoundChunk* chunk);
// Ends the chunk that plays, if any.
void porukamin_sound_halt(void);
// The chunk still playing, or NULL.
const PorukaminSoundChunk* porukamin_sound_playing_chunk(void);

// Pauses the device if nothing plays; returns 1 when it is at rest
// (paused or asleep) afterwards.
int porukamin_sound_pause(void);
// Closes a paused device until the next play: a paused SDL device still
// wakes its mixer thread for every buffer. Returns 1 when it sleeps.
int porukamin_sound_sleep(void);

#define PORUKAMIN_SOUND_DEVICE_NONE 0     // not opened, or opening failed
#define PORUKAMIN_SOUND_DEVICE_PLAYING 1  // open and running
#define PORUKAMIN_SOUND_DEVICE_PAUSED 2   // open and paused
#define PORUKAMIN_SOUND_DEVICE_ASLEEP 3   // closed until the next play
int porukamin_sound_device_state(void);

#ifdef __cplusplus
}
#endif
