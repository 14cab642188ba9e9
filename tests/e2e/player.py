"""Playing through the trace: the quick way to bring the game to a moment."""

import play_model
from play_model import target_place
from screen import MENU_ITEM_COUNTS, MENU_START


class Player:
    """Drives the game the quick way: menus by mouse, message boxes by the
    Return key, and guesses at the place that the trace says holds the
    target. Its texts are those of the language the play model reads."""

    def __init__(self, screen, window, program):
        self.screen = screen
        self.window = window
        self.program = program
        # Read while every entry is enabled: greyed captions are faint.
        self.spans = window.menu_entry_spans()
        self.centres = [((a + b) // 2, window.menu_height // 2) for a, b in self.spans]

    def choose(self, entry, index, checked_line):
        """Chooses item index of the settings submenu of entry and closes
        the confirmation."""
        mark = self.program.count()
        self.window.click_menu(entry, self.centres)
        popup = self.screen.wait_popup()
        count = MENU_ITEM_COUNTS[entry]
        self.screen.click_at(popup.x + popup.width // 2,
                             popup.y + round((index + 0.5) * popup.height / count))
        self.program.wait_line(checked_line, mark, timeout=10)
        self.answer_box()

    def answer_box(self):
        box = self.screen.wait_message_box(self.window)
        self.screen.keys(box.id, "Return")
        self.screen.wait_closed(box)

    def start(self):
        mark = self.program.count()
        self.window.click_menu(MENU_START, self.centres)
        return self.program.wait_line("mnuSTART disabled", mark, timeout=10)

    def to_prompt(self, start):
        """From the start of a play (trace index), answers the memorise
        message and waits for the prompt; returns the place of the target
        and the index of the prompt line."""
        self.program.wait_line("message " + play_model.MEMORISE_TEXT, start, timeout=15)
        self.answer_box()
        prompt = self.program.wait_line("prompt shown", start, timeout=60)
        return target_place(self.program.lines()[start:prompt + 1]), prompt

    def find_at_first_click(self, place, after):
        """Clicks the target's place and answers the find message."""
        self.window.click_place(place)
        self.program.wait_line("message " + play_model.FIRST_TRY_FIND, after, timeout=10)
        self.answer_box()

    def play_series_to_rating(self, plays=5):
        """Plays a whole series with a find at every first click; returns the
        index of the rating message line, its box still open."""
        start = self.start()
        for play in range(1, plays + 1):
            place, prompt = self.to_prompt(start)
            self.find_at_first_click(place, prompt)
            if play < plays:
                self.program.wait_line("message " + play_model.PLAY_OVER_TEXT, prompt, timeout=10)
                self.answer_box()
                start = self.program.wait_line("mnuSTART disabled", prompt, timeout=10)
        rating = self.program.wait_line(
            lambda t: t.startswith("message " + play_model.RATING_PREFIX), start, timeout=15)
        self.screen.wait_message_box(self.window)
        return rating
