// The calls the game makes on the page (page_calls.h), handed to the page's
// script, page.js, which keeps the page's state (and announce.js, which
// tells the screen reader).
mergeInto(LibraryManager.library, {
  porukamin_page_set_picture: function (place, art, name) {
    porukaminPage.setPicture(place, UTF8ToString(art), UTF8ToString(name));
  },
  porukamin_page_set_text: function (id, text) {
    porukaminPage.setText(UTF8ToString(id), UTF8ToString(text));
  },
  porukamin_page_show_text: function (id, attribute, text) {
    porukaminPage.showText(UTF8ToString(id), UTF8ToString(attribute), UTF8ToString(text));
  },
  porukamin_page_show_language: function (language, title) {
    porukaminPage.showLanguage(UTF8ToString(language), UTF8ToString(title));
  },
  porukamin_page_languages: function (buffer, size) {
    stringToUTF8(porukaminPage.languages(), buffer, size);
  },
  porukamin_page_set_prompt_visible: function (visible) {
    porukaminPage.setPromptVisible(visible !== 0);
  },
  porukamin_page_set_enabled: function (id, enabled) {
    porukaminPage.setEnabled(UTF8ToString(id), enabled !== 0);
  },
  porukamin_page_set_checked: function (id, checked) {
    porukaminPage.setChecked(UTF8ToString(id), checked !== 0);
  },
  porukamin_page_play_cue: function (file) {
    porukaminPage.playCue(UTF8ToString(file));
  },
  porukamin_page_stop_sound: function () {
    porukaminPage.stopSound();
  },
  porukamin_page_start_pause: function (wait, ms) {
    porukaminPage.startPause(wait, ms);
  },
  porukamin_page_open_message: function (wait, text) {
    porukaminPage.openMessage(wait, UTF8ToString(text));
  },
  porukamin_page_cancel_wait: function (wait) {
    porukaminPage.cancelWait(wait);
  },
  porukamin_page_show_ring: function (position, guessAwaited) {
    porukaminPage.showRing(position, guessAwaited !== 0);
  },
  porukamin_page_toggle_menu_bar: function () {
    porukaminPage.toggleMenuBar();
  },
  porukamin_page_show_ended: function () {
    porukaminPage.showEnded();
  },
  porukamin_page_announce: function (text) {
    porukaminAnnouncer.announce(UTF8ToString(text));
  },
  porukamin_page_withdraw_announcement: function () {
    porukaminAnnouncer.withdraw();
  },
  porukamin_page_trace: function (line) {
    porukaminPage.trace(UTF8ToString(line));
  },
  porukamin_page_preload: function (art) {
    porukaminPage.preload(UTF8ToString(art));
  },
  porukamin_page_load_cue: function (file) {
    porukaminPage.loadCue(UTF8ToString(file));
  },
  porukamin_page_trace_wanted: function () {
    return porukaminPage.traceWanted() ? 1 : 0;
  },
});
