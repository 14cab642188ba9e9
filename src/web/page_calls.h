#pragma once

// What the C++ side asks of the page: the functions of page_library.js,
// which hand each call to the page's script (page.js). Strings are UTF-8.

extern "C" {

// The place's picture (an art file, or "" for none) and accessible name.
void porukamin_page_set_picture(int place, const char* art, const char* name);
void porukamin_page_set_text(const char* id, const char* text);
// One of the markup's texts in the player's language: an element's text, or
// its attribute when one is named.
void porukamin_page_show_text(const char* id, const char* attribute, const char* text);
// Every text is in the player's language now: the page's language tag and
// title; the page shows its texts.
void porukamin_page_show_language(const char* language, const char* title);
// The languages the player reads, most wanted first, as a comma-separated
// list in buffer (cut at size): the one the page's address asks for, or
// else the browser's.
void porukamin_page_languages(char* buffer, int size);
void porukamin_page_set_prompt_visible(int visible);
void porukamin_page_set_enabled(const char* id, int enabled);
void porukamin_page_set_checked(const char* id, int checked);
void porukamin_page_play_cue(const char* file);
void porukamin_page_stop_sound();
// A timer that calls porukamin_wait_ended(wait) after ms milliseconds.
void porukamin_page_start_pause(int wait, int ms);
// The message box, which calls porukamin_wait_ended(wait) once closed.
void porukamin_page_open_message(int wait, const char* text);
// Cancels a pause or closes a message box without calling back.
void porukamin_page_cancel_wait(int wait);
// Draws the ring at a table position (0: nowhere) and gives the focus to the
// ring's place, or back to the table once no guess is awaited.
void porukamin_page_show_ring(int position, int guess_awaited);
void porukamin_page_toggle_menu_bar();
void porukamin_page_show_ended();
// Fetches and decodes an art file ahead of its first show.
void porukamin_page_preload(const char* art);
// Fetches and decodes a cue file ahead of its first play.
void porukamin_page_load_cue(const char* file);
// Tells the screen reader, through the page's live region (announce.js).
void porukamin_page_announce(const char* text);
// Empties the live region without a word.
void porukamin_page_withdraw_announcement();
void porukamin_page_trace(const char* line);
int porukamin_page_trace_wanted();
}
